#pragma once
// Local sockets for fetch tests: a port nobody listens on, a listener that never answers, and a
// one-shot HTTP server with a canned reply. Also a main-loop pump, since fetch completions
// arrive through the main-loop queue.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/engine/Threads.h"

namespace QuilloryTest {

inline int ListenOnLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// A port that was just free: connecting to it is refused.
inline int ClosedPort() {
    int port = 0;
    int fd = ListenOnLoopback(port);
    ::close(fd);
    return port;
}

// Accepts connections into its backlog and never answers.
class SilentListener {
public:
    SilentListener() { fd = ListenOnLoopback(port); }
    ~SilentListener() { ::close(fd); }
    int Port() const { return port; }

private:
    int fd = -1;
    int port = 0;
};

// Answers one request with `response` (a full HTTP reply), `delay` after reading it (a slow
// service), then closes.
class OneShotHttpServer {
public:
    explicit OneShotHttpServer(std::string response, std::chrono::milliseconds delay = {})
        : response(std::move(response)) {
        fd = ListenOnLoopback(port);
        thread = std::thread([this, delay] {
            int client = ::accept(fd, nullptr, nullptr);
            if (client < 0) return;
            char buf[4096];
            std::string request;
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            received = request;
            std::this_thread::sleep_for(delay);
            ::send(client, this->response.data(), this->response.size(), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        });
    }
    ~OneShotHttpServer() {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        if (thread.joinable()) thread.join();
    }
    int Port() const { return port; }
    std::string Url(const std::string& path = "/config.json") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    const std::string& Received() const { return received; }

    static std::string Reply(int status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    std::string response;
    std::string received;
    int fd = -1;
    int port = 0;
    std::thread thread;
};

inline std::string LoopbackUrl(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/config.json"; }

// Drains the main-loop queue until `done` holds or the time runs out.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        Brackle::Engine::MainLoopQueue::Shared().Drain();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Brackle::Engine::MainLoopQueue::Shared().Drain();
    return done();
}

}  // namespace QuilloryTest
