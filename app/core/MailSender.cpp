#include "core/MailSender.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace stratik {
namespace {

const char* const kNotConfigured = "No mail server is configured for error reports.";

// Header values and envelope addresses come from what the user typed: no line
// break may reach the SMTP conversation.
QString singleLine(QString text)
{
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

QString envelopeAddress(const QString& address)
{
    QString clean = singleLine(address);
    clean.remove(u'<').remove(u'>');
    return clean.trimmed();
}

bool isPlainAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 2047 encoded words of at most 45 UTF-8 bytes each, split between characters.
QByteArray encodedWords(const QString& text)
{
    QByteArrayList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        i += length - 1;
        if (chunk.size() + bytes.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return words.join(' ');
}

QByteArray headerText(const QString& text)
{
    const QString clean = singleLine(text);
    return isPlainAscii(clean) ? clean.toLatin1() : encodedWords(clean);
}

QByteArray crlfText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toUtf8();
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void appendTo(std::unique_ptr<curl_slist, CurlCleanup>& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

} // namespace

struct MailProgress {
    static int onTransfer(void* sender, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
    {
        auto* self = static_cast<MailSender*>(sender);
        if (uploadTotal > 0) {
            const int percent = static_cast<int>(std::min<curl_off_t>(100, uploaded * 100 / uploadTotal));
            if (percent > self->lastPercent_) {
                self->lastPercent_ = percent;
                emit self->Progress(percent);
            }
        }
        return 0;
    }
};

QByteArray mailbox(const QString& name, const QString& address)
{
    const QByteArray angle = "<" + envelopeAddress(address).toUtf8() + ">";
    const QString cleanName = singleLine(name);
    if (cleanName.isEmpty())
        return angle;
    if (!isPlainAscii(cleanName))
        return encodedWords(cleanName) + ' ' + angle;
    QString quoted = cleanName;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return '"' + quoted.toLatin1() + "\" " + angle;
}

MailSender::MailSender(QObject* parent) : QObject(parent) {}

void MailSender::setServer(const MailServer& server) { server_ = server; }

void MailSender::send(const MailMessage& message)
{
    lastPercent_ = -1;
    const QString host = server_.host.trimmed();
    const QString recipient = envelopeAddress(message.toAddress);
    if (host.isEmpty() || recipient.isEmpty()) {
        emit SendFailed(QString::fromLatin1(kNotConfigured));
        return;
    }

    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl) {
        emit SendFailed(QStringLiteral("The mail library could not be started."));
        return;
    }
    CURL* handle = curl.get();

    std::unique_ptr<curl_slist, CurlCleanup> headers;
    appendTo(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    appendTo(headers, "From: " + mailbox(message.fromName, message.fromAddress));
    appendTo(headers, "To: " + mailbox(message.toName, message.toAddress));
    if (!envelopeAddress(message.replyTo).isEmpty())
        appendTo(headers, "Reply-To: " + mailbox(QString(), message.replyTo));
    appendTo(headers, "Subject: " + headerText(message.subject));
    appendTo(headers, "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@stratik>");

    std::unique_ptr<curl_mime, CurlCleanup> mime(curl_mime_init(handle));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray body = crlfText(message.body);
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const QString& path : message.attachments) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        if (curl_mime_filedata(file, QFile::encodeName(path).constData()) != CURLE_OK) {
            emit SendFailed(QStringLiteral("The attachment %1 cannot be read.").arg(path));
            return;
        }
        curl_mime_filename(file, QFileInfo(path).fileName().toUtf8().constData());
        curl_mime_type(file, "application/octet-stream");
        curl_mime_encoder(file, "base64");
    }

    std::unique_ptr<curl_slist, CurlCleanup> recipients;
    appendTo(recipients, "<" + recipient.toUtf8() + ">");

    const QString base = host.contains(QStringLiteral("://")) ? host : QStringLiteral("smtp://") + host;
    const QByteArray url = (base + u':' + QString::number(server_.port)).toUtf8();
    const QByteArray from = "<" + envelopeAddress(message.fromAddress).toUtf8() + ">";
    const QByteArray account = server_.account.toUtf8();
    const QByteArray password = server_.password.toUtf8();
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());
    if (!account.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, account.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &MailProgress::onTransfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);

    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        const QString reason = error[0] ? QString::fromUtf8(error) : QString::fromUtf8(curl_easy_strerror(result));
        emit SendFailed(reason);
        return;
    }
    if (lastPercent_ < 100)
        emit Progress(100);
    emit SendSuccesful();
}

} // namespace stratik
