/*
 * Lets a test answer real web requests with prepared replies and then look at what arrived. The
 * acceptor thread starts a thread for each connection, where serve reads a request, records it,
 * asks the handler for a reply, waits out its delay and sends it. Socket waits and delays are cut
 * into steps of 10 or 20 ms, so that each thread soon notices stopping_ and the destructor can
 * join it.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP/1.0 server on 127.0.0.1 (never any other address) for tests of
// web requests. It listens on a port the system picks, answers each
// connection on a thread of its own from the reply function, and stops (every
// thread joined) when it goes out of scope.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        // The whole head as received, with the request line but without the blank line that ends
        // it.
        std::string headers{};
    };
    struct Reply {
        int status = 200;
        std::string body;
        // Waited before the reply is sent (cut short when the server stops).
        int delayMs = 0;
        std::string contentType = "text/plain";
        // More header lines, each ending in "\r\n" (a redirect's Location).
        std::string headers{};
    };
    using Handler = std::function<Reply(const Request&)>;

    // The socket is listening before the constructor returns, so url() can be used at once; an
    // early client waits in the queue until the acceptor runs.
    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::runtime_error("no socket");
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname reads back below.
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0) {
            ::close(fd_);
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the socket and port are set. The thread keeps a pointer to this
        // object.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackHttpServer() {
        stopping_ = true;
        // The acceptor goes first because it alone adds to connections_. After that the list no
        // longer changes and can be walked without a lock. The socket is closed last, when no
        // thread polls it any more.
        acceptor_.join();
        for (auto& t : connections_) t.join();
        ::close(fd_);
    }

    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Returns a copy, as other threads may still be adding requests. A request is recorded before
    // its handler runs, so it shows up here even while its reply is delayed.
    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // A loopback port on which nothing listens: bound, then closed at once.
    static int closedPort() {
        // The system may hand the port out again later, so the result is best used right away.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            // A finished thread stays in the list until the destructor joins it.
            connections_.emplace_back([this, c] { serve(c); });
        }
    }

    // Reads until the deadline, the server stops or the peer closes.
    bool readMore(int c, std::string& in) {
        // The five seconds start anew with each call, and a call returns after the first piece it
        // receives. Callers loop until they have enough.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            in.append(buf, static_cast<size_t>(n));
            return true;
        }
        return false;
    }

    void serve(int c) {
        std::string in;
        size_t end;
        // The end of the head may be split between two reads, so the whole text is searched again
        // each time. A peer that stops before the blank line gets no reply, and its request isn't
        // recorded.
        while ((end = in.find("\r\n\r\n")) == std::string::npos)
            if (!readMore(c, in)) return finish(c);
        Request r;
        std::string head = in.substr(0, end);
        // For "GET /a HTTP/1.0" the spaces are at 3 and 6, so the path is the 6 - 3 - 1 = 2
        // characters from 4 on.
        size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
        r.method = head.substr(0, sp1);
        r.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
        r.headers = head;
        size_t length = 0;
        // The leading line break keeps the key from matching inside another header's name. With
        // neither spelling present the body length stays 0.
        for (const char* key : {"\r\nContent-Length: ", "\r\ncontent-length: "})
            if (size_t at = head.find(key); at != std::string::npos)
                length = std::strtoul(head.c_str() + at + std::char_traits<char>::length(key), nullptr, 10);
        // The body starts at end + 4, after the blank line. If the peer stops early, the part that
        // came is still recorded; bytes beyond the length are dropped.
        while (in.size() < end + 4 + length)
            if (!readMore(c, in)) break;
        r.body = in.substr(end + 4, length);
        {
            // The lock ends with this block, so a handler may call requests() itself and a slow
            // one doesn't hold up other connections.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(r);
        }
        // Runs on the connection's thread, possibly beside other calls, so a handler that keeps
        // state must guard it.
        Reply reply = handler_(r);
        for (int waited = 0; waited < reply.delayMs && !stopping_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string out = "HTTP/1.0 " + std::to_string(reply.status) + " X\r\nContent-Type: " + reply.contentType +
                          "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                          "\r\nConnection: close\r\n" + reply.headers + "\r\n" + reply.body;
        // One send may take just part of the text; sent marks where the next one goes on.
        for (size_t sent = 0; sent < out.size() && !stopping_;) {
            pollfd p{c, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE and by
            // default end the test process. MSG_DONTWAIT keeps a full buffer from blocking the
            // thread, so stopping_ is still noticed.
            ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        finish(c);
    }

    void finish(int c) { ::close(c); }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    // Written by the destroying thread while the others read it, hence atomic.
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    // Guards requests_; mutable so that the const requests() can lock it.
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};
