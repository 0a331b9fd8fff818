#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QKeyEvent;
class QShowEvent;

namespace Kordane {

// The dialog of the report windows: Enter moves to the next field (it presses no
// button, so a stray Enter of a scanner never starts a report) and Esc closes it.
class JanelaDeRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit JanelaDeRelatorio(QWidget* parent = nullptr) : QDialog(parent) {}

    // A date field of these windows: dd/mm/yyyy with a calendar.
    static QDateEdit* campoData(QWidget* pai, const char* nome, QDate data = QDate());

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace Kordane
