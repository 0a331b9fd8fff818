/*
 * Runs a slow database statement on a worker thread while the calling thread shows a modal wait
 * window and keeps its events running. A stop asked for by the button, Esc or the close command
 * takes one path: a flag is set, the texts change and a signal goes out, but the window stays up.
 * waitWithDialog answers that signal by ending the statement's connection, then waits for the
 * worker before it returns or throws the outcome.
 */
#include "WaitDialog.h"


#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

WaitDialog::WaitDialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WaitDialog"));
    setWindowTitle(QStringLiteral("Aguarde"));
    setModal(true);
    auto* coluna = new QVBoxLayout(this);
    LblTexto = new QLabel(text, this);
    LblTexto->setObjectName(QStringLiteral("LblTexto"));
    coluna->addWidget(LblTexto);
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    // A range of 0 to 0 makes the bar a busy indicator, until setProgress is given a known total.
    Barra->setRange(0, 0);
    Barra->setMinimumWidth(360);
    coluna->addWidget(Barra);
    LblDetalhe = new QLabel(this);
    LblDetalhe->setObjectName(QStringLiteral("LblDetalhe"));
    coluna->addWidget(LblDetalhe);
    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    BtnParar = new QPushButton(QStringLiteral("Parar"), this);
    BtnParar->setObjectName(QStringLiteral("BtnParar"));
    BtnParar->setAutoDefault(false);
    BtnParar->setFocusPolicy(Qt::NoFocus);
    botoes->addWidget(BtnParar);
    coluna->addLayout(botoes);
    connect(BtnParar, &QPushButton::clicked, this, [this] { askStop(); });
}

void WaitDialog::setText(const QString& text) { LblTexto->setText(text); }

void WaitDialog::setProgress(qint64 done, qint64 total) {
    if (total <= 0) {
        Barra->setRange(0, 0);
        return;
    }
    // The bar counts in thousandths, whatever the size of the work.
    Barra->setRange(0, 1000);
    // 250 of 2000 gives 250 * 1000 / 2000 = 125 thousandths; a count past the total is held at
    // 1000.
    Barra->setValue(static_cast<int>(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
}

void WaitDialog::setDetail(const QString& text) { LblDetalhe->setText(text); }

// Clicks are seen only while processEvents runs, so long work on this thread must call this often.
// Slots run inside the call and may change the caller's state.
bool WaitDialog::keepUp() {
    if (!isVisible())
        show();
    QCoreApplication::processEvents();
    return stop_;
}

// QDialog's own reject is not called, as it would hide the window while the work still runs.
void WaitDialog::reject() { askStop(); }

void WaitDialog::askStop() {
    if (stop_)
        return;
    // Set before the signal, so that a slot already sees stopRequested() true and a second click
    // or Esc emits nothing more.
    stop_ = true;
    BtnParar->setEnabled(false);
    setText(QStringLiteral("Parando..."));
    emit stopAsked();
}

namespace {

// The rows the server's tables have given so far, all connections together (a
// statement's own count is told only once it ends); -1 when it cannot be told.
qint64 serverRowsRead(Db::Connection& monitor) {
    try {
        // The escaped underscores are matched as themselves, not as LIKE's one-character wildcard.
        // The counters cover the whole server, so reads made for other connections are in the sum
        // too.
        const Db::ResultSet r = monitor.select(
            QStringLiteral("select sum(VARIABLE_VALUE) as n from information_schema.GLOBAL_STATUS "
                           "where VARIABLE_NAME like 'HANDLER\\_READ\\_%'"));
        return r.empty() || r.rows[0][u"n"].isNull() ? -1 : r.rows[0][u"n"].toInt();
    } catch (const Db::Error&) {
        // A failed count costs the window only its row figure; the wait goes on and shows the time
        // alone.
        return -1;
    }
}

} // namespace

void waitWithDialog(const Db::SlowStatement& statement) {
    std::atomic<bool> done{false};
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            statement.run();
        } catch (...) {
            error = std::current_exception();
        }
        // Set last, and after a failure too: error is complete by then, and the event loop below
        // ends only when it sees this flag.
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    // Most statements answer at once: no window for them.
    while (!done && clock.elapsed() < kWaitDialogDelayMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    bool stopped = false;
    if (!done) {
        QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                            : QApplication::activeWindow();
        WaitDialog dialog(QStringLiteral("Lendo os dados do banco de dados..."), parent);
        // The statement's own connection is busy on the worker thread, so the counts are read
        // through a second one.
        Db::Connection monitor(statement.settings);
        const qint64 antes = serverRowsRead(monitor);
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(50);
        int ticks = 0;
        QObject::connect(&dialog, &WaitDialog::stopAsked, &dialog, [&] {
            // The loop is not left here: the worker must first come back from the ended
            // connection, which a later tick sees through done.
            stopped = true;
            Db::stopConnection(statement.settings, statement.connectionId);
        });
        QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
            if (done) {
                loop.quit();
                return;
            }
            // Ticks 1, 11, 21 and so on ask the server, about twice a second, while done is
            // checked every 50 ms. After a stop no more counts are asked for.
            if (stopped || ++ticks % 10 != 1)
                return;
            const qint64 agora = serverRowsRead(monitor);
            const QString tempo = QStringLiteral("%1 s").arg(clock.elapsed() / 1000);
            dialog.setDetail(antes < 0 || agora < 0 ? tempo
                                                    : QStringLiteral("%1 registros lidos pelo servidor (%2)")
                                                          .arg(QLocale().toString(agora - antes), tempo));
        });
        dialog.show();
        tick.start();
        loop.exec();
        tick.stop();
    }
    worker.join();
    // A stop wins over whatever the worker brought back, be it the error of the ended connection
    // or a finished statement.
    if (stopped)
        throw Db::Stopped();
    if (error)
        std::rethrow_exception(error);
}
