#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A small HTTP/1.1 server on 127.0.0.1 for the download tests, in a thread of its
// own: it serves fixed bodies by path (404 for any other path), one connection at a
// time, each closed after its reply, and answers "Range: bytes=N-" with 206. A
// body can be held after some bytes until release() or until the client goes away,
// so that a test can act in the middle of a transfer. Bounded: requests of at most
// 8 KB, replies from memory, every connection and every hold ends within 20 s, and
// the server ends with the object.
class TinyHttpServer {
public:
    TinyHttpServer();
    ~TinyHttpServer();
    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;

    unsigned port() const { return port_; }
    QString url(const QString& path) const;

    void serve(const QString& path, const QByteArray& body);
    // The body of `path` stops after `bytes` bytes of the first reply that starts
    // at the beginning, until release() (then the rest follows) or the client leaves.
    void holdAfter(const QString& path, qint64 bytes);
    void release();
    // The server ignores Range headers (always 200 with the whole body).
    void setRangesSupported(bool supported) { ranges_ = supported; }

    // "GET /path" lines of the requests received, with " Range: ..." when present.
    QStringList requests() const;
    // True once the held reply has reached its hold.
    bool holding() const { return holding_; }

private:
    void loop();
    void handle(int client);

    int listener_ = -1;
    unsigned port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> ranges_{true};
    std::atomic<bool> holding_{false};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasedFlag_ = false;
    QHash<QString, QByteArray> bodies_;
    QString heldPath_;
    qint64 heldAfter_ = -1;
    bool holdUsed_ = false;
    QStringList requests_;
};
