#pragma once

#include <QString>

class QWidget;

// Keys as the window system delivers them, each with the time it was typed: a person
// types about 150 ms apart, a scanner sends a whole code and its Enter about 3 ms
// apart. The times are the keys' own (nothing waits), on one clock that only moves
// forward; a scan begins after a pause.
//
// Each key goes to the widget with the focus (the keyboard's), else to `alvo`; in
// the text, "\r" is Enter.
namespace Teclado {

void pessoa(const QString& teclas, QWidget* alvo = nullptr);
void leitor(const QString& teclas, QWidget* alvo = nullptr);
// The rest of a scan already begun: at a scanner's pace from the last key on.
void rajada(const QString& teclas, QWidget* alvo = nullptr);
// A key with a modifier or without text (Qt::Key_F6, Qt::Key_Escape...), typed by a person.
void tecla(int key, QWidget* alvo = nullptr);
// Time passes on the keys' clock.
void pausa(int ms);

} // namespace Teclado
