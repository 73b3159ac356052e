/*
 * Runs a minimal mail server on a background thread, so a test can send real SMTP to it and look
 * at what arrived. The constructor opens the listener and starts serve(), which takes one
 * connection at a time and hands it to session(); that stores each message in mails_ under mutex_.
 * The destructor raises stop_ and joins the thread. The free functions at the end take a stored
 * message apart: mimeParts() finds the boundary through mailHeaders() and headerValue() and
 * decodes the part bodies.
 */
#include "SmtpSink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kIdleMs = 5000; // a silent client is dropped after this

// MSG_NOSIGNAL makes a write to a client that has gone return an error instead of raising SIGPIPE,
// which would end the test process.
bool sendLine(int fd, const char* line)
{
    const QByteArray data = QByteArray(line) + "\r\n";
    return ::send(fd, data.constData(), data.size(), MSG_NOSIGNAL) == data.size();
}

// Reads one CRLF line (without its end) from fd; false on timeout or close.
bool readLine(int fd, QByteArray& buffer, QByteArray& line)
{
    // Bytes after the first line end stay in buffer for the next call, so the same buffer must
    // serve the whole connection: one recv may bring several lines or half of one.
    for (;;) {
        const int end = buffer.indexOf("\r\n");
        if (end >= 0) {
            line = buffer.left(end);
            buffer.remove(0, end + 2);
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kIdleMs) <= 0)
            return false;
        char chunk[4096];
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0)
            return false;
        buffer.append(chunk, got);
    }
}

QByteArray between(const QByteArray& line, char open, char close)
{
    const int from = line.indexOf(open);
    const int to = line.indexOf(close, from + 1);
    // MAIL FROM:<x> gives x; a missing bracket leaves -1 and gives an empty result.
    return from >= 0 && to > from ? line.mid(from + 1, to - from - 1) : QByteArray();
}

QByteArray decodeQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (text.mid(i + 1, 2) == "\r\n") {
            i += 2; // soft line break
        } else {
            // "=3D" becomes byte 0x3D, an equals sign; the loop's own step passes the third
            // character.
            out += char(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return out;
}

} // namespace

SmtpSink::SmtpSink()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname reads back below.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because serve() uses the listener at once.
    thread_ = std::thread([this] { serve(); });
}

SmtpSink::~SmtpSink()
{
    // Must come before the join, which waits for serve() to see it; the listener is closed only
    // once the thread no longer polls it.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::vector<SmtpSink::Mail> SmtpSink::mails() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return mails_;
}

int SmtpSink::closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd); // bound but never listened to: connections are refused
    return ntohs(address.sin_port);
}

void SmtpSink::serve()
{
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // The short wait bounds how long an idle server takes to notice stop_.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++sessions_;
        session(fd);
        ::close(fd);
    }
}

void SmtpSink::session(int fd)
{
    QByteArray buffer;
    QByteArray line;
    Mail mail;
    sendLine(fd, "220 localhost test SMTP ready");
    while (!stop_ && readLine(fd, buffer, line)) {
        const QByteArray verb = line.left(4).toUpper();
        if (verb == "EHLO") {
            sendLine(fd, "250-localhost");
            sendLine(fd, "250 8BITMIME");
        } else if (verb == "HELO") {
            sendLine(fd, "250 localhost");
        } else if (verb == "MAIL") {
            // A connection may carry several mails; recipients and text of the one before must not
            // leak into this one.
            mail = Mail{};
            mail.mailFrom = between(line, '<', '>');
            sendLine(fd, "250 OK");
        } else if (verb == "RCPT") {
            mail.rcptTo << between(line, '<', '>');
            sendLine(fd, "250 OK");
        } else if (verb == "DATA") {
            sendLine(fd, "354 End data with <CR><LF>.<CR><LF>");
            // A lone dot ends the message. Senders double a dot that starts a line, so "..a" is
            // stored as ".a".
            while (readLine(fd, buffer, line) && line != ".")
                mail.data += (line.startsWith('.') ? line.mid(1) : line) + "\r\n";
            {
                std::lock_guard<std::mutex> lock(mutex_);
                mails_.push_back(mail);
            }
            sendLine(fd, "250 OK queued");
        } else if (verb == "QUIT") {
            sendLine(fd, "221 Bye");
            return;
        } else if (verb == "RSET" || verb == "NOOP") {
            sendLine(fd, "250 OK");
        } else {
            sendLine(fd, "502 Command not implemented");
        }
    }
}

QByteArray mailHeaders(const QByteArray& data)
{
    const int end = data.indexOf("\r\n\r\n");
    return end < 0 ? data : data.left(end + 2);
}

QByteArray headerValue(const QByteArray& headers, const QByteArray& name)
{
    QByteArray unfolded = headers;
    // A line starting with a space or tab continues the header above it.
    unfolded.replace("\r\n ", " ").replace("\r\n\t", " ");
    for (const QByteArray& line : unfolded.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // The colon keeps "Subject" from matching a longer name that starts the same; the first
        // match wins.
        if (trimmed.toLower().startsWith(name.toLower() + ':'))
            return trimmed.mid(name.size() + 1).trimmed();
    }
    return QByteArray();
}

QList<MimePart> mimeParts(const QByteArray& data)
{
    QList<MimePart> parts;
    const QByteArray type = headerValue(mailHeaders(data), "Content-Type");
    const int at = type.indexOf("boundary=");
    if (at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9);
    boundary = boundary.left(boundary.indexOf(';') < 0 ? boundary.size() : boundary.indexOf(';'));
    boundary.replace('"', "");
    const QByteArray marker = "--" + boundary;
    int from = data.indexOf(marker);
    while (from >= 0) {
        const int start = from + marker.size();
        if (data.mid(start, 2) == "--")
            break;
        // The line end before a marker belongs to the marker, so it is left out of the body.
        // Without a further marker the part is dropped.
        const int next = data.indexOf("\r\n" + marker, start);
        if (next < 0)
            break;
        const QByteArray chunk = data.mid(start + 2, next - start - 2);
        const int split = chunk.indexOf("\r\n\r\n");
        MimePart part;
        part.headers = split < 0 ? chunk : chunk.left(split + 2);
        QByteArray body = split < 0 ? QByteArray() : chunk.mid(split + 4);
        const QByteArray encoding = headerValue(part.headers, "Content-Transfer-Encoding").toLower();
        if (encoding == "base64")
            body = QByteArray::fromBase64(body);
        else if (encoding == "quoted-printable")
            body = decodeQuotedPrintable(body);
        part.body = body;
        parts << part;
        from = next + 2;
    }
    return parts;
}
