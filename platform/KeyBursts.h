#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;
class QWidget;

// A barcode scanner is a keyboard that types a whole code, and its Enter, within a
// few milliseconds; nobody types that fast. Every key press of the application is
// timed here, by the time the window system gave it (when it was typed, however
// long the program took to read it), so that the keys of such a burst can be told
// from deliberate ones: a message box takes none of them (KeyBurstShield), a
// quantity takes no code and a barcode field takes each code alone (ScanGuard).
namespace KeyBursts {

// A key this close to the one before it comes from a scanner (or a held key's
// repeats): milliseconds.
constexpr int kIntervaloMs = 40;
// A scanned code: this many keys or more (its Enter included) in one burst.
constexpr int kTeclasDoCodigo = 4;
// A message box also drops the keys that still follow one another this closely when
// it opens (the rest of what was being typed): milliseconds.
constexpr int kPausaCaixaMs = 300;

// Starts timing the application's keys. Both programs call it at start; the guards
// below call it too.
void watch();

// For the key press being delivered now: it follows the one before it at a
// scanner's pace, or it repeats a held key.
bool inBurst(const QKeyEvent* press);

} // namespace KeyBursts

// While it lives, no key of a scanner's burst reaches `window` (a message box), at
// whatever moment the burst comes; from the moment it opens it also drops the keys
// that still follow one another within kPausaCaixaMs. Only a key typed after a pause
// answers it. (The first key of a burst comes after a pause like a deliberate one;
// it is a digit or letter of the code, which answers no box.)
class KeyBurstShield {
public:
    explicit KeyBurstShield(QWidget* window);
    ~KeyBurstShield();
    KeyBurstShield(const KeyBurstShield&) = delete;
    KeyBurstShield& operator=(const KeyBurstShield&) = delete;

    QWidget* window() const { return window_; }
    // Whether the press (to this window) is dropped; updates the opening's state.
    bool drops(const QKeyEvent* press, qint64 intervaloMs);

private:
    QWidget* window_;
    bool abrindo_ = true;
};

// Watches what is typed into a field:
// - a quantity (Uso::Quantidade) tells whether its text came from a scanner: since
//   the program last wrote the text, kTeclasDoCodigo keys or more of one burst were
//   typed into it;
// - a barcode field (Uso::CodigoDeBarras) takes each scan alone: a burst that begins
//   after something else was left in it (a refused code, a digit typed by hand)
//   replaces it.
class ScanGuard : public QObject {
public:
    enum class Uso { Quantidade, CodigoDeBarras };

    ScanGuard(QLineEdit* campo, Uso uso);

    // The quantity's text is (part of) a scanned code; with `enter` (the Enter key
    // being delivered to the field), that key counts as one more of the burst. It
    // stays so (whatever the window writes into the field meanwhile, a reformat when
    // it is left) until the user types over what the program wrote, or esquece().
    bool lido(const QKeyEvent* enter = nullptr) const;
    // What the scanner typed is dealt with (refused, or written over by the program).
    void esquece();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* campo_;
    Uso uso_;
    int corrida_ = 0;  // keys of the current burst typed into the field
    bool lido_ = false;
    QString rajada_;   // what the current burst typed, until it makes a scan
};
