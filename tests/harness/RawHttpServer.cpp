/*
 * Serves raw TCP connections with one accepting thread and one worker thread per connection. The
 * worker reads the head, then the announced body, records both and passes an Exchange to the
 * handler, which writes the answer. Waits are cut into short slices that check stopping_, so
 * stop() can join the threads without waiting for long deadlines. Sockets stay in openFds_ until
 * the workers are joined, and the mutex guards the lists the threads share.
 */
#include "tests/harness/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace pftest {

namespace {

// Reads until `until` is found or the deadline passes; false on EOF, error or time-out.
bool readUntil(int fd, std::string& buffer, size_t wanted, double seconds,
               const std::atomic<bool>& stopping) {
    // A wanted of 0 means "up to the blank line that ends the head"; any other value is a total
    // buffer size. Bytes already in the buffer count, and it may end up longer than asked, as
    // reads come in chunks.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (buffer.size() < wanted || wanted == 0) {
        if (wanted == 0 && buffer.find("\r\n\r\n") != std::string::npos) return true;
        if (stopping.load() || std::chrono::steady_clock::now() > deadline) return false;
        pollfd p{fd, POLLIN, 0};
        // Waits at most 20 ms at a time, so that stopping and the deadline are noticed while the
        // peer is silent.
        int r = ::poll(&p, 1, 20);
        if (r < 0) return false;
        if (r == 0) continue;
        char chunk[4096];
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

size_t contentLength(const std::string& head) {
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The leading CRLF makes the name match only at the start of a line. The searched text is 17
    // characters long, so the number is read from at + 17: "Content-Length: 12" gives 12. Without
    // the header the length is 0.
    size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    return static_cast<size_t>(std::strtoul(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

bool RawHttpServer::Exchange::send(const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // The kernel may take just part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that would end the test program.
        ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool RawHttpServer::Exchange::pause(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (stopping_.load()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_.load();
}

RawHttpServer::RawHttpServer(Handler handler) : handler_(std::move(handler)) {}

RawHttpServer::~RawHttpServer() {
    stop();
}

bool RawHttpServer::start() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) return false;
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then reads the chosen port back.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void RawHttpServer::acceptLoop() {
    while (!stopping_.load()) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        ++connections_;
        // Held while the worker is created, so the socket and its thread enter the lists together.
        std::lock_guard<std::mutex> lock(mutex_);
        openFds_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void RawHttpServer::serve(int fd) {
    Exchange exchange(fd, stopping_);
    std::string buffer;
    if (readUntil(fd, buffer, 0, 5.0, stopping_)) {
        size_t end = buffer.find("\r\n\r\n") + 4;
        exchange.head = buffer.substr(0, end);
        // The read that completed the head may have brought the first body bytes along; they count
        // towards the length.
        std::string rest = buffer.substr(end);
        size_t length = contentLength(exchange.head);
        // The result is ignored on purpose: a body cut short is still recorded and handed over as
        // far as it came.
        if (length > 0) readUntil(fd, rest, length, 5.0, stopping_);
        exchange.body = rest;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(exchange.head + exchange.body);
        }
        // Called without the lock, so a handler may take its time or call requests().
        handler_(exchange);
    }
    ::shutdown(fd, SHUT_RDWR);
}

void RawHttpServer::stop() {
    if (!acceptThread_.joinable()) return;
    stopping_ = true;
    // The accepting thread ends first, so that no worker can be added after the list is taken.
    acceptThread_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock but joined without it, because a worker needs the same mutex to
        // record its request and would otherwise block the join.
        workers.swap(workers_);
    }
    for (auto& t : workers) t.join();
    // Closed after the joins: a number closed earlier could be given to a new socket while a
    // worker still used it.
    for (int fd : openFds_) ::close(fd);
    openFds_.clear();
    ::close(listenFd_);
    listenFd_ = -1;
}

std::string RawHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> RawHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

}  // namespace pftest
