#pragma once
// LocalHttpServer: a cpp-httplib server on 127.0.0.1 with a free port, for tests and
// benchmarks that need a real HTTP peer. Register handlers on server() before start();
// start() binds a free port, runs the server on its own thread and waits (with a deadline)
// until it accepts connections; stop() (or the destructor) ends it and joins the thread.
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

    // False when no port could be bound or the server did not come up within the deadline.
    bool start(double deadlineSeconds = 5.0);
    void stop();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path (which should begin with '/').
    std::string url(const std::string& path) const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace pftest
