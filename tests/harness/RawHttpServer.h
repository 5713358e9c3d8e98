#pragma once
// RawHttpServer: a listening socket on 127.0.0.1 with a free port whose answers the test
// writes byte by byte, for what a well-behaved server never does (bodies cut short, garbage,
// a byte a second, no answer at all). Every connection gets its own thread: the request head
// (and a body announced by Content-Length) is read with a deadline, recorded, and handed to
// the test's handler with the connection, which then writes whatever it likes.
//
// stop() (or the destructor) closes the listening socket, tells the handlers to give up
// (Exchange::pause returns false), and joins every thread. Thread-safe accessors.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pftest {

class RawHttpServer {
public:
    class Exchange {
    public:
        Exchange(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}
        std::string head;  // the request line and header lines, CRLFs included
        std::string body;  // the bytes announced by its Content-Length, if any
        // Writes all of data; false when the peer is gone.
        bool send(const std::string& data);
        // Sleeps; false (at once) when the server is stopping.
        bool pause(double seconds);

    private:
        int fd_;
        const std::atomic<bool>& stopping_;
    };
    using Handler = std::function<void(Exchange& exchange)>;

    explicit RawHttpServer(Handler handler);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    bool start();
    void stop();

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // The requests received so far (head + body), in arrival order.
    std::vector<std::string> requests() const;
    int connections() const { return connections_.load(); }

private:
    void acceptLoop();
    void serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;   // guarded by mutex_
    std::vector<int> openFds_;           // guarded by mutex_
    std::vector<std::string> requests_;  // guarded by mutex_
};

}  // namespace pftest
