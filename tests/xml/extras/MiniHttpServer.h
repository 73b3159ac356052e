#pragma once
// A one-thread HTTP server on 127.0.0.1 (free port) for the post tests: answers
// every request with the configured status and body and keeps what it received.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class MiniHttpServer {
public:
    MiniHttpServer();
    ~MiniHttpServer();

    int port() const { return port_; }
    std::string url(const std::string& path = "/post") const;

    void reply(int status, const std::string& body, const std::string& contentType = "text/xml");
    // The last request: its request line, headers (lower-case names) and body.
    std::string requestLine();
    std::string header(const std::string& lowerName);
    std::string body();

private:
    void serve();
    void handle(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    int status_ = 200;
    std::string replyBody_ = "<ok/>";
    std::string contentType_ = "text/xml";
    std::string requestLine_, headers_, body_;
};
