#pragma once
// A small SMTP server on 127.0.0.1 (a free port) for tests: accepts sessions on a
// thread of its own, records every mail and answers 250 to everything it knows.
// No TLS, no authentication.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class SmtpSink {
public:
    struct Mail {
        QByteArray mailFrom;   // the address inside MAIL FROM:<...>
        QList<QByteArray> rcptTo;
        QByteArray data;       // the message as sent after DATA, dots unstuffed, CRLF ends
    };

    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    int port() const { return port_; }
    int sessions() const { return sessions_; }
    std::vector<Mail> mails() const;

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();

private:
    void serve();
    void session(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> sessions_{0};
    mutable std::mutex mutex_;
    std::vector<Mail> mails_;
    std::thread thread_;
};

// One part of a MIME message: its header block and its decoded body.
struct MimePart {
    QByteArray headers;
    QByteArray body;
};

// The top-level headers of a mail.
QByteArray mailHeaders(const QByteArray& data);
// The value of one header ("Subject") in a header block, unfolded.
QByteArray headerValue(const QByteArray& headers, const QByteArray& name);
// The parts of a multipart mail, bodies decoded from base64 or quoted-printable.
QList<MimePart> mimeParts(const QByteArray& data);
