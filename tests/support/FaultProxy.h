#pragma once

#include <atomic>
#include <memory>
#include <thread>

// A TCP relay on 127.0.0.1 between the programs and a database server, that a fault
// test can make misbehave like a network that fails at the worst moment:
// - dropAfterCommit(): the next COMMIT reaches the server and the server's answer
//   comes back to the relay, which then cuts the connection instead of passing the
//   answer on (the commit is stored; the program never hears so);
// - refuse(true): connections are accepted and closed at once (a server that does
//   not answer), until refuse(false).
class FaultProxy {
public:
    explicit FaultProxy(unsigned serverPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    unsigned port() const { return port_; }
    void dropAfterCommit() { dropAfterCommit_ = true; }
    void refuse(bool on) { refuse_ = on; }
    // Commits whose answer the relay cut.
    int commitsCut() const { return commitsCut_; }

private:
    void acceptLoop();
    void relay(int client);

    unsigned serverPort_;
    unsigned port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> dropAfterCommit_{false};
    std::atomic<bool> refuse_{false};
    std::atomic<int> commitsCut_{0};
    std::atomic<int> active_{0};
    std::thread acceptor_;
};
