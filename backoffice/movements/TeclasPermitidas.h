#pragma once

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QWidget>

namespace Kordane {

// The key filter of an input that takes only some characters ("0123456789,."):
// other typed characters are dropped without a word; Backspace, Enter and the keys
// that type nothing (arrows, Delete, Tab, the F-keys) pass.
class TeclasPermitidas : public QObject {
public:
    static void em(QWidget* campo, const QString& caracteres) {
        campo->installEventFilter(new TeclasPermitidas(campo, caracteres));
    }

    static bool aceita(const QKeyEvent* tecla, const QString& caracteres) {
        const QString texto = tecla->text();
        if (texto.isEmpty())
            return true;
        const QChar c = texto.front();
        return c.unicode() < 0x20 || c.unicode() == 0x7F || caracteres.contains(c);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && !aceita(static_cast<QKeyEvent*>(event), caracteres_))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    TeclasPermitidas(QObject* dono, QString caracteres) : QObject(dono), caracteres_(std::move(caracteres)) {}
    QString caracteres_;
};

inline bool ehEnter(const QKeyEvent* tecla) { return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter; }

// The keys of the till's small windows that reach the window itself: Esc closes it,
// Enter does nothing there (no default button is pressed). False for any other key.
inline bool EscFechaAJanela(QDialog* janela, QKeyEvent* tecla) {
    if (tecla->key() == Qt::Key_Escape) {
        janela->close();
        return true;
    }
    if (ehEnter(tecla)) {
        tecla->accept();
        return true;
    }
    return false;
}

} // namespace Kordane
