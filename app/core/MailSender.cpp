/*
 * Builds one MIME mail and passes it to libcurl, whose functions are called through a table
 * obtained at run time. MailSender::send checks the server settings, builds headers, body and
 * attachments, sets the transfer options and then blocks in easy_perform, during which
 * MailProgress turns the upload counts into Progress signals. The small text functions shape what
 * goes into headers and envelope. The header and recipient lists, the MIME tree and the error
 * buffer are used by curl during the transfer, so they are locals of send that live until it
 * returns.
 */
#include "core/MailSender.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>
#include <net/CurlLibrary.h>
#include <memory>
#include <mutex>
#include <string>

namespace stratik {
namespace {

const char* const kNotConfigured = "No mail server is configured for error reports.";
constexpr int kSmtpsPort = 465;

// The address libcurl is given: the host as configured (a scheme of its own is
// kept) or smtps:// on the SMTPS port, else smtp://.
QByteArray serverUrl(const QString& host, int port)
{
    const QString scheme = port == kSmtpsPort ? QStringLiteral("smtps://") : QStringLiteral("smtp://");
    const QString base = host.contains(QStringLiteral("://")) ? host : scheme + host;
    return (base + u':' + QString::number(port)).toUtf8();
}

// Header values and envelope addresses come from what the user typed: no line
// break may reach the SMTP conversation.
QString singleLine(QString text)
{
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

QString envelopeAddress(const QString& address)
{
    // Callers add their own angle brackets, so typed ones are removed. Trimming comes last, to
    // take off the blanks that line breaks have become; a blank address ends up empty, which send
    // treats as not given.
    QString clean = singleLine(address);
    clean.remove(u'<').remove(u'>');
    return clean.trimmed();
}

bool isPlainAscii(const QString& text)
{
    // Control characters such as a tab count as not plain too, so they travel encoded. Empty text
    // is plain.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 2047 encoded words of at most 45 UTF-8 bytes each, split between characters.
QByteArray encodedWords(const QString& text)
{
    // 45 bytes become 60 Base64 characters, and with the 12 characters of the wrapping a word has
    // 72, within the 75 that RFC 2047 allows.
    QByteArrayList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character: converted singly, its halves would not give
        // valid text.
        qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        i += length - 1;
        // The word is closed before the character that would overfill it: with 44 bytes collected,
        // a two-byte character starts the next word.
        if (chunk.size() + bytes.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // Mail readers drop the blank between neighbouring encoded words, so the text comes back in
    // one piece.
    return words.join(' ');
}

QByteArray headerText(const QString& text)
{
    const QString clean = singleLine(text);
    return isPlainAscii(clean) ? clean.toLatin1() : encodedWords(clean);
}

QByteArray crlfText(QString text)
{
    // Every break is first reduced to "\n"; expanding at once would turn an existing "\r\n" into
    // "\r\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toUtf8();
}

// One deleter for the three kinds of curl object. It carries the function table because the
// freeing functions are reached only through it; unique_ptr does not call it for a null pointer.
struct CurlCleanup {
    const net::CurlLibrary* curl = nullptr;
    void operator()(CURL* handle) const { curl->easy_cleanup(handle); }
    void operator()(curl_mime* mime) const { curl->mime_free(mime); }
    void operator()(curl_slist* list) const { curl->slist_free_all(list); }
};

void appendTo(std::unique_ptr<curl_slist, CurlCleanup>& list, const QByteArray& line)
{
    // On failure slist_append returns null and the old list stays valid and owned. On success the
    // old pointer is released before reset, which would otherwise free nodes that the grown list
    // still contains.
    curl_slist* grown = list.get_deleter().curl->slist_append(list.get(), line.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

} // namespace

// The callback curl runs inside easy_perform; sender is the MailSender set as
// CURLOPT_XFERINFODATA.
struct MailProgress {
    static int onTransfer(void* sender, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
    {
        auto* self = static_cast<MailSender*>(sender);
        if (uploadTotal > 0) {
            const int percent = static_cast<int>(std::min<curl_off_t>(100, uploaded * 100 / uploadTotal));
            // Curl calls far more often than the percentage changes, so only a rise is signalled:
            // 50 of 200 bytes gives 25 once.
            if (percent > self->lastPercent_) {
                self->lastPercent_ = percent;
                emit self->Progress(percent);
            }
        }
        // Any other value, apart from curl's own continue code, would abort the transfer.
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
    // Backslashes are doubled before quotes are escaped, or the backslashes added for the quotes
    // would be doubled too.
    QString quoted = cleanName;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return '"' + quoted.toLatin1() + "\" " + angle;
}

MailSender::MailSender(QObject* parent) : QObject(parent) {}

void MailSender::setServer(const MailServer& server) { server_ = server; }

void MailSender::send(const MailMessage& message)
{
    // Starting below zero lets a first 0 percent be signalled, and a second mail on the same
    // sender starts afresh.
    lastPercent_ = -1;
    const QString host = server_.host.trimmed();
    const QString recipient = envelopeAddress(message.toAddress);
    if (host.isEmpty() || recipient.isEmpty()) {
        emit SendFailed(QString::fromLatin1(kNotConfigured));
        return;
    }

    // Port 465 speaks TLS from its first byte: a plain conversation there would wait
    // for a greeting that never comes.
    if (server_.port == kSmtpsPort && host.startsWith(QStringLiteral("smtp://"), Qt::CaseInsensitive)) {
        emit SendFailed(QStringLiteral("Port 465 expects smtps://, a connection encrypted from its start, but the "
                                       "mail server is given as %1: write it as smtps://%2, or without a scheme.")
                            .arg(host, host.mid(7)));
        return;
    }

    std::string why;
    const net::CurlLibrary* api = net::curlLibrary(&why);
    if (!api) {
        emit SendFailed(QStringLiteral("The mail library could not be loaded: ") + QString::fromStdString(why));
        return;
    }
    const CurlCleanup cleanup{api};
    // Curl's global set-up must come before the first handle and run once for the process,
    // whichever sender or thread gets here first.
    static std::once_flag curlReady;
    std::call_once(curlReady, [api] { api->global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, CurlCleanup> curl(api->easy_init(), cleanup);
    if (!curl) {
        emit SendFailed(QStringLiteral("The mail library could not be started."));
        return;
    }
    CURL* handle = curl.get();

    std::unique_ptr<curl_slist, CurlCleanup> headers(nullptr, cleanup);
    appendTo(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    appendTo(headers, "From: " + mailbox(message.fromName, message.fromAddress));
    appendTo(headers, "To: " + mailbox(message.toName, message.toAddress));
    if (!envelopeAddress(message.replyTo).isEmpty())
        appendTo(headers, "Reply-To: " + mailbox(QString(), message.replyTo));
    appendTo(headers, "Subject: " + headerText(message.subject));
    appendTo(headers, "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@stratik>");

    std::unique_ptr<curl_mime, CurlCleanup> mime(api->mime_init(handle), cleanup);
    curl_mimepart* text = api->mime_addpart(mime.get());
    const QByteArray body = crlfText(message.body);
    api->mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    api->mime_type(text, "text/plain; charset=UTF-8");
    api->mime_encoder(text, "quoted-printable");
    for (const QString& path : message.attachments) {
        curl_mimepart* file = api->mime_addpart(mime.get());
        // An unreadable attachment ends the attempt here, before any connection is made.
        if (api->mime_filedata(file, QFile::encodeName(path).constData()) != CURLE_OK) {
            emit SendFailed(QStringLiteral("The attachment %1 cannot be read.").arg(path));
            return;
        }
        // mime_filedata has already set a name taken from the path, so the UTF-8 name must be set
        // after it to replace it.
        api->mime_filename(file, QFileInfo(path).fileName().toUtf8().constData());
        api->mime_type(file, "application/octet-stream");
        api->mime_encoder(file, "base64");
    }

    std::unique_ptr<curl_slist, CurlCleanup> recipients(nullptr, cleanup);
    appendTo(recipients, "<" + recipient.toUtf8() + ">");

    const QByteArray url = serverUrl(host, server_.port);
    // Without a sender address this is "<>", the null sender of SMTP.
    const QByteArray from = "<" + envelopeAddress(message.fromAddress).toUtf8() + ">";
    const QByteArray account = server_.account.toUtf8();
    const QByteArray password = server_.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(server_.caFile);
    // Zeroed so that an empty first byte later shows that curl wrote no message of its own.
    char error[CURL_ERROR_SIZE] = {};

    api->easy_setopt(handle, CURLOPT_URL, url.constData());
    // serverUrl keeps whatever scheme the host carries; any but these two makes the transfer fail.
    api->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // A password goes out only inside TLS: a server that offers no STARTTLS (or
    // anyone in between who strips it) gets no AUTH. Without an account the mail
    // is still encrypted where the server allows it.
    api->easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(account.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!caFile.isEmpty())
        api->easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    api->easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    api->easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    api->easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    api->easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());
    if (!account.isEmpty()) {
        api->easy_setopt(handle, CURLOPT_USERNAME, account.constData());
        api->easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    api->easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    api->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    // Less than one byte a second for 60 seconds gives up. No limit is set on the whole transfer,
    // so a large attachment may take its time on a slow line.
    api->easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api->easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
    // Curl calls the progress function only when this is 0.
    api->easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    api->easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &MailProgress::onTransfer);
    api->easy_setopt(handle, CURLOPT_XFERINFODATA, this);

    const CURLcode result = api->easy_perform(handle);
    if (result == CURLE_USE_SSL_FAILED) {
        emit SendFailed(QStringLiteral("The mail server %1 offers no encrypted connection (STARTTLS), so the "
                                       "account's password was not sent.").arg(host));
        return;
    }
    if (result != CURLE_OK) {
        const QString reason = error[0] ? QString::fromUtf8(error) : QString::fromUtf8(api->easy_strerror(result));
        emit SendFailed(reason);
        return;
    }
    // The counts may stop short of 100 or come without a total; followers still see 100 before the
    // success signal, and not twice.
    if (lastPercent_ < 100)
        emit Progress(100);
    emit SendSuccesful();
}

} // namespace stratik
