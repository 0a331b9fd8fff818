#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

// A download over HTTP or HTTPS (libcurl) into a file, off the window thread, with
// pause and stop. The transfer runs in a thread of its own and reports through the
// signals, which reach the receivers in their own thread. Destroying the object
// ends a running transfer and waits for it, so a window may be closed at any moment.
// No proxy is used; a reply of 400 or more is a failure, never saved as the file.
class HttpDownload : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Completed, Paused, Stopped, Failed };
    Q_ENUM(Outcome)

    struct Request {
        QString url;
        QString file;        // the bytes go here; created readable by its owner only
        bool resume = false; // go on after the bytes already in the file, when the server allows it
        int bufferSize = 65536;
        qint64 maxBytes = qint64(256) * 1024 * 1024;
        // Fetched into memory once the file is complete (a signature published beside
        // it); a missing one is no failure.
        QString companionUrl;
        qint64 companionMaxBytes = 4096;
    };

    explicit HttpDownload(QObject* parent = nullptr);
    ~HttpDownload() override;

    // False when a transfer is running already.
    bool start(const Request& request);
    // Ends the running transfer: a paused one keeps the bytes received (for a later
    // start with resume), a stopped one removes the file.
    void pause();
    void stop();
    bool running() const { return running_; }

    // The state of one transfer, shared with its thread (internal).
    struct Transfer;

signals:
    // The server answered.
    void connected();
    // Bytes in the file so far and the whole size (-1 while unknown).
    void progress(qint64 received, qint64 total);
    // The end of the transfer. `error`: why it failed, in Portuguese. `companion`:
    // the companion file's bytes, empty when there is none.
    void finished(HttpDownload::Outcome outcome, const QString& error, const QByteArray& companion);

private:
    enum Action { None = 0, Pause = 1, Stop = 2, Abort = 3 };
    void run(std::shared_ptr<Transfer> t);
    void request(Action a);

    std::thread worker_;
    std::shared_ptr<Transfer> transfer_;
    std::atomic<bool> running_{false};
};
