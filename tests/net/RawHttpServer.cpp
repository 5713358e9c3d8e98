/*
 * Serves scripted HTTP replies on a loopback port, whole or broken on purpose. One thread accepts
 * connections and starts another for each; that thread reads one request, records it, asks the
 * handler for a reply, sends it in the chosen mode and closes. The record, the handler and the
 * list of threads are shared under one mutex. The waits are short and look at the stop flag, so
 * the destructor can join all threads even while a client hangs.
 */
#include "tests/net/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace {

// Bounds how long a waiting thread takes to notice the stop flag, and so how long the destructor
// waits for it.
constexpr int kPollMs = 50;
// Head and body together may take 1048576 bytes; a larger request is dropped unrecorded and
// without a reply.
constexpr size_t kMaxRequestBytes = 1 << 20;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

// Gives the first matching line's value without its leading spaces. A missing header and an empty
// one both give "", so hasHeader() is needed to tell them apart.
std::string RawHttpServer::Request::header(const std::string& name) const {
    const std::string wanted = lower(name);
    for (const std::string& line : headerLines) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || lower(line.substr(0, colon)) != wanted) continue;
        size_t start = colon + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        return line.substr(start);
    }
    return "";
}

bool RawHttpServer::Request::hasHeader(const std::string& name) const {
    const std::string wanted = lower(name);
    for (const std::string& n : headerNames())
        if (lower(n) == wanted) return true;
    return false;
}

std::vector<std::string> RawHttpServer::Request::headerNames() const {
    std::vector<std::string> names;
    for (const std::string& line : headerLines) names.push_back(line.substr(0, line.find(':')));
    return names;
}

// When a step fails, no thread is started and the constructor returns without throwing, so a user
// has to check that the server listens.
RawHttpServer::RawHttpServer(Handler handler) : handler_(std::move(handler)) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so servers can run side by side; getsockname() then
    // tells which port it was.
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        close(fd);
        return;
    }
    // The socket is stored before the thread starts, because acceptLoop() reads it at once.
    listenFd_ = fd;
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// The order matters. Once the acceptor is joined no connection can be added, so the list is
// complete when it is taken. The joins happen outside the lock, since serve() needs the mutex to
// finish. The listening socket closes last, when no thread polls it any more.
RawHttpServer::~RawHttpServer() {
    stop_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(connections_);
    }
    for (std::thread& t : threads) t.join();
    if (listenFd_ >= 0) close(listenFd_);
}

std::string RawHttpServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<RawHttpServer::Request> RawHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t RawHttpServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

std::vector<RawHttpServer::Request> RawHttpServer::requestsTo(const std::string& prefix) const {
    std::vector<Request> out;
    // Goes through the copy that requests() returns, so the mutex is not held during the search.
    // The match is by prefix: "/kov/" also finds "/kov/login".
    for (const Request& r : requests())
        if (r.target.compare(0, prefix.size(), prefix) == 0) out.push_back(r);
    return out;
}

void RawHttpServer::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

void RawHttpServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        const int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // The thread stays in the list after it has finished and is joined only by the destructor.
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

bool RawHttpServer::readRequest(int fd, Request& request) {
    std::string data;
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    char buffer[8192];
    while (!stop_) {
        // The head, its four-byte blank line and the announced body must all be there. With a head
        // of 100 bytes and a length of 41 that is 145 bytes.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
        if (data.size() > kMaxRequestBytes) return false;
        // The head is parsed once, when its end first shows up; later rounds only collect the
        // body.
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            size_t at = 0;
            const std::string head = data.substr(0, headEnd);
            size_t lineEnd = head.find("\r\n");
            const std::string requestLine = head.substr(0, lineEnd);
            const size_t sp1 = requestLine.find(' ');
            const size_t sp2 = requestLine.find(' ', sp1 + 1);
            request.method = requestLine.substr(0, sp1);
            request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
            at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
            while (at < head.size()) {
                size_t end = head.find("\r\n", at);
                if (end == std::string::npos) end = head.size();
                request.headerLines.push_back(head.substr(at, end - at));
                at = end + 2;
            }
            const std::string length = request.header("Content-Length");
            wanted = length.empty() ? 0 : static_cast<size_t>(std::strtoul(length.c_str(), nullptr, 10));
        }
    }
    if (headEnd == std::string::npos) return false;
    // Bytes beyond the announced length are cut off, as each connection serves a single request.
    request.body = data.substr(headEnd + 4, wanted);
    return true;
}

bool RawHttpServer::sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size() && !stop_) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        // MSG_NOSIGNAL turns a client that has hung up into an error return; the default signal
        // would end the whole test program. send() may take only a part, so the loop goes on from
        // there.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return sent == data.size();
}

void RawHttpServer::serve(int fd) {
    Request request;
    if (readRequest(fd, request)) {
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the handler runs, so a request already counts when its reply goes
            // out. The handler is copied and called outside the lock, which lets it query this
            // server without a deadlock.
            requests_.push_back(request);
            handler = handler_;
        }
        const Reply reply = handler ? handler(request) : Reply();
        const std::string status =
            "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        switch (reply.mode) {
            case Mode::kNormal:
            case Mode::kTruncated: {
                const std::string body = reply.hugeBytes ? std::string(reply.hugeBytes, 'x') : reply.body;
                // A truncated reply promises 100 bytes more than it sends: a body of 16 bytes
                // announces 116, and then the connection closes.
                const size_t announced = body.size() + (reply.mode == Mode::kTruncated ? 100 : 0);
                sendAll(fd, status + "Content-Type: " + reply.contentType + "\r\nContent-Length: " +
                                std::to_string(announced) + "\r\nConnection: close\r\n\r\n" + body);
                break;
            }
            case Mode::kGarbage:
                sendAll(fd, std::string("\x01\x02 not http at all \xff\xfe\r\n\r\n", 26));
                break;
            case Mode::kSilent:
                // Reads and discards until the client gives up or the server stops, so that the
                // client's own time-out ends the exchange.
                while (!stop_) {
                    pollfd p{fd, POLLIN, 0};
                    char c;
                    if (poll(&p, 1, kPollMs) > 0 && recv(fd, &c, 1, 0) <= 0) break;
                }
                break;
            case Mode::kSlowLoris: {
                // One header line that never ends.
                if (!sendAll(fd, status + "X-Slow: ")) break;
                while (!stop_) {
                    if (!sendAll(fd, "a")) break;
                    // One byte about every 100 milliseconds, so a limit on the gap between two
                    // reads is not reached. The pause is split in two so that a stop is noticed
                    // halfway.
                    for (int w = 0; w < 2 && !stop_; ++w) usleep(kPollMs * 1000);
                }
                break;
            }
        }
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
}
