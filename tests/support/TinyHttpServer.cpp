/*
 * Accepts loopback connections one after another on a background thread, reads one request from
 * each, and answers from an in-memory table of bodies. The constructor opens the listener and
 * starts the thread; test code then calls the public methods from its own thread while loop()
 * passes each client to handle(). The two sides share the body table, the request log and the hold
 * settings under mutex_, while the simple flags are atomic. A hold has to be set before the
 * request it should stop, and release() has to come after holdAfter(), which clears the release
 * flag.
 */
#include "TinyHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

constexpr int kMaxRequest = 8192;
constexpr auto kConnectionLimit = std::chrono::seconds(20);

using Clock = std::chrono::steady_clock;

bool sendAll(int fd, const char* data, qint64 size, Clock::time_point deadline) {
    while (size > 0) {
        if (Clock::now() > deadline)
            return false;
        // Polling in slices of 100 ms brings control back to the deadline check even if the client
        // stops reading.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and end the whole test process. send() may take only part of the data, so the loop
        // advances by n.
        const ssize_t n = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// True when the client has closed its side (or the socket failed).
bool clientGone(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char c;
    // MSG_PEEK leaves a waiting byte in place. A result of 0 is an orderly close and a negative
    // one an error.
    return ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

} // namespace

TinyHttpServer::TinyHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0)
        throw std::runtime_error("TinyHttpServer: socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname() reads back below.
    a.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0)
        throw std::runtime_error("TinyHttpServer: bind");
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, because loop() uses listener_ at once.
    thread_ = std::thread([this] { loop(); });
}

TinyHttpServer::~TinyHttpServer() {
    // Set before the join, or loop() would never end. The listener is closed only after the join,
    // since the thread still polls it until then.
    stopping_ = true;
    release();
    if (thread_.joinable())
        thread_.join();
    ::close(listener_);
}

QString TinyHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

void TinyHttpServer::serve(const QString& path, const QByteArray& body) {
    std::lock_guard lock(mutex_);
    bodies_.insert(path, body);
}

void TinyHttpServer::holdAfter(const QString& path, qint64 bytes) {
    std::lock_guard lock(mutex_);
    heldPath_ = path;
    heldAfter_ = bytes;
    // Each call arms the hold afresh for one reply, replacing any earlier path.
    holdUsed_ = false;
    releasedFlag_ = false;
}

void TinyHttpServer::release() {
    {
        std::lock_guard lock(mutex_);
        // The flag stays set until the next holdAfter(), so a release that arrives before the
        // reply reaches its hold is not lost.
        releasedFlag_ = true;
    }
    released_.notify_all();
}

QStringList TinyHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TinyHttpServer::loop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms timeout bounds how long an idle server takes to notice stopping_.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        handle(client);
        ::close(client);
    }
}

void TinyHttpServer::handle(int client) {
    const Clock::time_point deadline = Clock::now() + kConnectionLimit;
    QByteArray request;
    while (!request.contains("\r\n\r\n")) {
        if (request.size() > kMaxRequest || Clock::now() > deadline || stopping_)
            return;
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[1024];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
    const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QString path = QString::fromLatin1(first.value(1));
    qint64 from = 0;
    QString logLine = QStringLiteral("GET ") + path;
    for (const QByteArray& l : lines) {
        const QByteArray line = l.trimmed();
        if (line.toLower().startsWith("range:")) {
            logLine += QStringLiteral(" ") + QString::fromLatin1(line);
            const QByteArray range = line.mid(6).trimmed();
            // Only the open-ended form counts: "bytes=400-" has 10 characters, so mid(6, 3) yields
            // 400. A range such as "bytes=0-99" leaves from at 0 and gets the whole body.
            if (ranges_ && range.startsWith("bytes=") && range.endsWith('-'))
                from = range.mid(6, range.size() - 7).toLongLong();
        }
    }

    QByteArray body;
    bool found = false;
    qint64 holdAt = -1;
    {
        std::lock_guard lock(mutex_);
        // Logged before any reply is sent, so a client that has its answer will find its request
        // in requests().
        requests_ << logLine;
        found = bodies_.contains(path);
        body = bodies_.value(path);
        // Only a reply from the first byte uses up the hold, so a resumed download passes straight
        // through.
        if (found && path == heldPath_ && !holdUsed_ && from == 0) {
            holdUsed_ = true;
            holdAt = heldAfter_;
        }
    }
    if (!found) {
        const QByteArray reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot Found";
        sendAll(client, reply.constData(), reply.size(), deadline);
        return;
    }
    if (from > body.size())
        from = body.size();
    QByteArray head;
    if (from > 0) {
        // The last position is inclusive: resuming a 1000-byte body at 400 gives "bytes
        // 400-999/1000" and a Content-Length of 600.
        head = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + QByteArray::number(from) + "-" +
               QByteArray::number(body.size() - 1) + "/" + QByteArray::number(body.size()) + "\r\n";
    } else {
        head = "HTTP/1.1 200 OK\r\n";
    }
    head += "Content-Length: " + QByteArray::number(body.size() - from) +
            "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    if (!sendAll(client, head.constData(), head.size(), deadline))
        return;
    const char* data = body.constData() + from;
    qint64 left = body.size() - from;
    // A hold at or beyond the end of the body has no effect.
    if (holdAt >= 0 && holdAt < left) {
        if (!sendAll(client, data, holdAt, deadline))
            return;
        data += holdAt;
        left -= holdAt;
        holding_ = true;
        std::unique_lock lock(mutex_);
        while (!releasedFlag_ && !stopping_ && Clock::now() < deadline) {
            // The mutex is let go while the socket is checked. A client's departure signals
            // nothing on released_, so the wait is cut into 50 ms steps, which also bounds the
            // delay if release() notifies during this gap.
            lock.unlock();
            if (clientGone(client)) {
                holding_ = false;
                return;
            }
            lock.lock();
            released_.wait_for(lock, std::chrono::milliseconds(50));
        }
        holding_ = false;
        // Ended by shutdown or the deadline: the client gets fewer bytes than Content-Length
        // promised.
        if (!releasedFlag_)
            return;
    }
    sendAll(client, data, left, deadline);
}
