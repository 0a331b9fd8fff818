/*
 * Sends Qt key events straight to widgets with made-up timestamps, so typing speed is simulated
 * without waiting. The calls share one clock, g_agora, in milliseconds, so a key's time depends on
 * what was typed or paused before it.
 */
#include "Teclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace Teclado {

namespace {

quint64 g_agora = 1'000'000;

void envia(QWidget* alvo, int key, const QString& texto, int intervaloMs) {
    g_agora += static_cast<quint64>(intervaloMs);
    // A QPointer, because the press may delete its widget, as an Enter that closes a dialog can;
    // it then reads null instead of dangling.
    QPointer<QWidget> destino = QApplication::focusWidget() ? QApplication::focusWidget() : alvo;
    if (!destino)
        destino = QApplication::activeWindow();
    if (!destino)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
    press.setTimestamp(g_agora);
    QApplication::sendEvent(destino, &press);
    // The release goes where the keyboard's focus is now.
    QWidget* soltura = QApplication::focusWidget() ? QApplication::focusWidget() : destino.data();
    if (!soltura)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    release.setTimestamp(g_agora + 1);
    QApplication::sendEvent(soltura, &release);
}

void digita(const QString& teclas, QWidget* alvo, int intervaloMs) {
    for (QChar c : teclas) {
        if (c == u'\r')
            envia(alvo, Qt::Key_Return, QStringLiteral("\r"), intervaloMs);
        else
            envia(alvo, c.toUpper().unicode(), QString(c), intervaloMs); // Qt's key codes of Latin-1
    }
}

} // namespace

void pessoa(const QString& teclas, QWidget* alvo) { digita(teclas, alvo, 150); }

void leitor(const QString& teclas, QWidget* alvo) {
    // With the clock at 1000300, the scan's first key is stamped 1001303 and the second 1001306.
    pausa(1000);
    rajada(teclas, alvo);
}

void rajada(const QString& teclas, QWidget* alvo) { digita(teclas, alvo, 3); }

void tecla(int key, QWidget* alvo) { envia(alvo, key, QString(), 150); }

void pausa(int ms) { g_agora += static_cast<quint64>(ms); }

} // namespace Teclado
