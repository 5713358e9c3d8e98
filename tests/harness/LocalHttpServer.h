#pragma once
// LocalHttpServer: a cpp-httplib server on 127.0.0.1 with a free port, for tests and
// benchmarks that need a real HTTP peer. Register handlers on server() before start();
// start() binds a free port, runs the server on its own thread and waits (with a deadline)
// until it accepts connections; stop() (or the destructor) ends it and joins the thread.
// bind() alone binds and listens without serving: connections made meanwhile wait in the
// kernel's queue until start() accepts them (a server that is late to accept).
//
// The listening socket's queue holds SOMAXCONN connections, not cpp-httplib's 5: with a
// shorter one, a burst of connections that arrives before the accepting thread runs loses
// its last SYNs, and the client's kernel sends them again only after a second.
//
// Handlers run on the server's threads: what they share with the test needs a lock or atomics.

#include <string>
#include <thread>

#include <httplib.h>

namespace pftest {

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server() { return server_; }

    // False when no port could be bound or its queue not set. Idempotent.
    bool bind();
    // Binds (unless bind() did) and serves. False when no port could be bound or the server
    // did not come up within the deadline.
    bool start(double deadlineSeconds = 5.0);
    void stop();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path (which should begin with '/').
    std::string url(const std::string& path) const;

private:
    httplib::Server server_;
    std::thread thread_;
    socket_t listenSocket_ = INVALID_SOCKET;
    int port_ = -1;
};

}  // namespace pftest
