/*
 * Relays TCP connections from a loopback port to a database server and breaks them on request. One
 * thread accepts clients and gives each a detached thread, which copies bytes both ways until a
 * side closes, a cut is due or the proxy stops. The switches are atomics, because the test sets
 * them while those threads run. The destructor has to outwait every relay, since they use the
 * object's members.
 */
#include "FaultProxy.h"

#include <QByteArray>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

// Returns a connected socket that the caller must close, or -1 with nothing left open.
int connectTo(unsigned port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// send may take only part of the data, so it repeats until all is gone. MSG_NOSIGNAL turns a
// closed peer into an error return; otherwise SIGPIPE could end the test program.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A client packet of the protocol that is the text command COMMIT (COM_QUERY).
bool isCommit(const QByteArray& bytes) {
    // A packet starts with three bytes of length and one of sequence number, so the command is
    // byte 4 and its text starts at byte 5.
    if (bytes.size() < 5 || static_cast<unsigned char>(bytes[4]) != 0x03)
        return false;
    return bytes.mid(5).trimmed().toUpper().startsWith("COMMIT");
}

} // namespace

FaultProxy::FaultProxy(unsigned serverPort) : serverPort_(serverPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one; getsockname then reads which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("FaultProxy: no port");
    port_ = ntohs(addr.sin_port);
    // Started last: the loop needs the listening socket.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FaultProxy::~FaultProxy() {
    // Set first, so that the loops end at their next 50 ms poll timeout at the latest.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    while (active_ > 0)
        QThread::msleep(5);
}

void FaultProxy::acceptLoop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        if (refuse_) {
            ::close(client);
            continue;
        }
        // Counted before the thread starts, so the destructor cannot see zero while a relay is
        // about to begin.
        ++active_;
        std::thread([this, client] {
            relay(client);
            --active_;
        }).detach();
    }
}

void FaultProxy::relay(int client) {
    const int server = connectTo(serverPort_);
    if (server < 0) {
        ::close(client);
        return;
    }
    std::vector<char> buffer(1 << 16);
    bool cutAfterAnswer = false;
    while (!stopping_) {
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(p, 2, 50) <= 0)
            continue;
        if (p[0].revents) {
            const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            if (dropAfterCommit_ && isCommit(QByteArray(buffer.data(), n))) {
                // Cleared at once, so one request cuts one commit. The packet is still forwarded
                // below.
                dropAfterCommit_ = false;
                cutAfterAnswer = true;
            }
            if (!writeAll(server, buffer.data(), static_cast<size_t>(n)))
                break;
        }
        if (p[1].revents) {
            const ssize_t n = ::recv(server, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            if (cutAfterAnswer) {
                // The server has answered the commit: it is stored. The answer is lost.
                ++commitsCut_;
                break;
            }
            if (!writeAll(client, buffer.data(), static_cast<size_t>(n)))
                break;
        }
    }
    ::close(client);
    ::close(server);
}
