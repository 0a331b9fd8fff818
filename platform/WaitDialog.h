#pragma once

#include "DbWait.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The window of a long wait (a report's rows, its pages into a file or onto a
// printer): what is being done, how far it has gone, and "Parar", which asks to stop
// (as do Esc and the window's close button; Enter does not, so that a scanner's burst
// stops nothing). It is modal over the window that started the work; the work goes on
// between the calls that update it, which let the window's events run.
class WaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit WaitDialog(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    // How far the work has gone; a total of 0 or less when it is not known (the bar
    // then only shows that the work goes on).
    void setProgress(qint64 done, qint64 total);
    void setDetail(const QString& text);
    // Shows the window and lets its events run; true once the user asked to stop.
    bool keepUp();
    bool stopRequested() const { return stop_; }

    QLabel* LblTexto = nullptr;
    QProgressBar* Barra = nullptr;
    QLabel* LblDetalhe = nullptr;
    QPushButton* BtnParar = nullptr;

signals:
    void stopAsked();

protected:
    void reject() override;

private:
    void askStop();
    bool stop_ = false;
};

// The back office's way of waiting for a slow statement (Db::setWaiter): it runs on a
// thread of its own; when its first rows have not come after a moment, the wait
// window shows the rows the server has read so far and the time gone, and "Parar"
// ends the statement's connection (Db::Stopped is thrown then).
void waitWithDialog(const Db::SlowStatement& statement);
// How long a statement may run before the window shows.
inline constexpr int kWaitDialogDelayMs = 400;
