#include "tests/harness/LocalHttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace pftest {

// Without TCP_NODELAY the body, written after the head, waits for the peer's delayed ACK (40 ms).
LocalHttpServer::LocalHttpServer() {
    server_.set_tcp_nodelay(true);
    // The library's own options (address reuse), and the socket kept so bind() can lengthen
    // its queue.
    server_.set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });
}

LocalHttpServer::~LocalHttpServer() {
    stop();
}

bool LocalHttpServer::bind() {
    if (port_ > 0) return true;
    int port = server_.bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    // Listening again on a listening socket only changes the length of its queue.
    if (listenSocket_ == INVALID_SOCKET || ::listen(listenSocket_, SOMAXCONN) != 0) {
        if (listenSocket_ != INVALID_SOCKET) ::close(listenSocket_);
        listenSocket_ = INVALID_SOCKET;
        return false;
    }
    port_ = port;
    return true;
}

bool LocalHttpServer::start(double deadlineSeconds) {
    if (thread_.joinable()) return true;
    if (!bind()) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadlineSeconds);
    while (!server_.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void LocalHttpServer::stop() {
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    } else if (listenSocket_ != INVALID_SOCKET) {
        // Bound but never served: the library closes only a running server's socket.
        ::close(listenSocket_);
    }
    listenSocket_ = INVALID_SOCKET;
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace pftest
