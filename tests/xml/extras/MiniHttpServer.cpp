/*
 * Accepts loopback connections one at a time on a background thread, reads one request from each,
 * stores it and sends back a canned response. The constructor binds and listens before it starts
 * the thread, so the port is known as soon as the object exists. The test's thread and the
 * server's thread share the request and reply strings under one mutex. A test sets the reply
 * first, lets the client post, then reads what arrived.
 */
#include "MiniHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

MiniHttpServer::MiniHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free port, which getsockname reads back once bind has
    // assigned it.
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

MiniHttpServer::~MiniHttpServer() {
    // An idle loop sees the flag after at most one 50 ms poll. The listener is closed only after
    // the join, since the thread polls and accepts on it until then.
    stop_ = true;
    thread_.join();
    close(listener_);
}

std::string MiniHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void MiniHttpServer::reply(int status, const std::string& body, const std::string& contentType) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    replyBody_ = body;
    contentType_ = contentType;
}

std::string MiniHttpServer::requestLine() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestLine_;
}

std::string MiniHttpServer::body() {
    std::lock_guard<std::mutex> lock(mutex_);
    return body_;
}

std::string MiniHttpServer::header(const std::string& lowerName) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The newline ties the name to the start of a line, so "type" does not match inside
    // "content-type". The first header matches too, because headers_ begins with the CRLF that
    // ends the request line.
    const std::string key = "\n" + lowerName + ":";
    const size_t at = headers_.find(key);
    if (at == std::string::npos) return "";
    size_t start = at + key.size();
    while (start < headers_.size() && headers_[start] == ' ') ++start;
    // The last header has no CR behind it: end is then npos, and the huge count makes substr run
    // to the end of the string.
    const size_t end = headers_.find('\r', start);
    return headers_.substr(start, end - start);
}

void MiniHttpServer::serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept(listener_, nullptr, nullptr);
        if (client >= 0) {
            handle(client);
            close(client);
        }
    }
}

void MiniHttpServer::handle(int client) {
    std::string data;
    char chunk[4096];
    size_t headerEnd = std::string::npos, contentLength = 0;
    for (;;) {
        const ssize_t n = recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        data.append(chunk, size_t(n));
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string lower = data.substr(0, headerEnd);
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            const size_t at = lower.find("\ncontent-length:");
            // 16 is the length of the search key, newline and colon included; stoul skips the
            // blank that may follow.
            if (at != std::string::npos) contentLength = std::stoul(lower.substr(at + 16));
        }
        // The 4 is the CRLF CRLF after the headers: with headerEnd at 100 and a length of 20,
        // reading stops at 124 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    }
    std::string status, body, type;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const size_t lineEnd = data.find("\r\n");
        requestLine_ = data.substr(0, lineEnd);
        headers_ = data.substr(lineEnd, headerEnd == std::string::npos ? std::string::npos : headerEnd - lineEnd);
        // Header names compared in lower case.
        for (size_t i = 0; i < headers_.size(); ++i) {
            if (headers_[i] != '\n') continue;
            for (size_t j = i + 1; j < headers_.size() && headers_[j] != ':'; ++j)
                headers_[j] = char(std::tolower(static_cast<unsigned char>(headers_[j])));
        }
        body_ = headerEnd == std::string::npos ? "" : data.substr(headerEnd + 4);
        status = std::to_string(status_);
        body = replyBody_;
        type = contentType_;
    }
    const std::string response = "HTTP/1.1 " + status + " Status\r\nContent-Type: " + type + "\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    send(client, response.data(), response.size(), MSG_NOSIGNAL);
}
