#include "tests/harness/LocalHttpServer.h"

#include <chrono>

namespace pftest {

// Without TCP_NODELAY the body, written after the head, waits for the peer's delayed ACK (40 ms).
LocalHttpServer::LocalHttpServer() {
    server_.set_tcp_nodelay(true);
}

LocalHttpServer::~LocalHttpServer() {
    stop();
}

bool LocalHttpServer::start(double deadlineSeconds) {
    if (thread_.joinable()) return port_ > 0;
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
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
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace pftest
