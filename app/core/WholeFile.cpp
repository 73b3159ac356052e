#include "core/WholeFile.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>
#include <vector>

namespace stratik {
namespace {

struct Scanner {
    const char* p;
    const char* end;

    bool startsWith(const char* s) const
    {
        const size_t n = std::strlen(s);
        return size_t(end - p) >= n && std::memcmp(p, s, n) == 0;
    }
    // Moves past the next occurrence of s; false when there is none.
    bool skipPast(const char* s)
    {
        const size_t n = std::strlen(s);
        for (const char* at = p; size_t(end - at) >= n;) {
            const void* hit = std::memchr(at, s[0], size_t(end - at) - n + 1);
            if (!hit)
                break;
            at = static_cast<const char*>(hit);
            if (std::memcmp(at, s, n) == 0) {
                p = at + n;
                return true;
            }
            ++at;
        }
        p = end;
        return false;
    }
};

bool isNameEnd(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

QString elementText(const char* name, size_t length)
{
    return QStringLiteral("the \"") + QString::fromUtf8(name, qsizetype(length)) +
           QStringLiteral("\" element is not closed");
}

QString scan(const char* begin, const char* end)
{
    Scanner s{begin, end};
    std::vector<std::pair<const char*, size_t>> open; // names of the elements not yet ended
    while (s.p < end) {
        const void* lt = std::memchr(s.p, '<', size_t(end - s.p));
        if (!lt)
            break;
        s.p = static_cast<const char*>(lt);
        if (s.startsWith("<!--")) {
            s.p += 4;
            if (!s.skipPast("-->"))
                return QStringLiteral("a comment is not closed");
        } else if (s.startsWith("<![CDATA[")) {
            s.p += 9;
            if (!s.skipPast("]]>"))
                return QStringLiteral("a CDATA section is not closed");
        } else if (s.startsWith("<?")) {
            s.p += 2;
            if (!s.skipPast("?>"))
                return QStringLiteral("a processing instruction is not closed");
        } else if (s.startsWith("<!")) {
            // A declaration (DOCTYPE) may hold an internal subset in brackets and quoted texts.
            int depth = 0;
            char quote = 0;
            for (++s.p; s.p < end; ++s.p) {
                const char c = *s.p;
                if (quote) {
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    break;
                }
            }
            if (s.p >= end)
                return QStringLiteral("a declaration is not closed");
            ++s.p;
        } else if (s.startsWith("</")) {
            s.p += 2;
            if (!s.skipPast(">"))
                return QStringLiteral("an end tag is not closed");
            if (!open.empty())
                open.pop_back();
        } else {
            const char* name = ++s.p;
            while (s.p < end && !isNameEnd(*s.p))
                ++s.p;
            const size_t nameLength = size_t(s.p - name);
            bool closed = false, empty = false;
            while (s.p < end) {
                const char c = *s.p++;
                if (c == '"' || c == '\'') {
                    const void* q = std::memchr(s.p, c, size_t(end - s.p));
                    if (!q)
                        return QStringLiteral("an attribute value of the \"") +
                               QString::fromUtf8(name, qsizetype(nameLength)) + QStringLiteral("\" element is not closed");
                    s.p = static_cast<const char*>(q) + 1;
                } else if (c == '>') {
                    closed = true;
                    empty = s.p - 2 >= name && s.p[-2] == '/';
                    break;
                }
            }
            if (!closed)
                return QStringLiteral("the start tag of the \"") + QString::fromUtf8(name, qsizetype(nameLength)) +
                       QStringLiteral("\" element is not closed");
            if (!empty)
                open.emplace_back(name, nameLength);
        }
    }
    if (!open.empty())
        return elementText(open.front().first, open.front().second);
    return {};
}

} // namespace

QString unclosedAtEnd(const QByteArray& xml)
{
    const bool le = xml.startsWith("\xFF\xFE"), be = xml.startsWith("\xFE\xFF");
    if (le || be) {
        QStringDecoder decode(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QByteArray utf8 = QString(decode(xml)).toUtf8();
        return scan(utf8.constData(), utf8.constData() + utf8.size());
    }
    return scan(xml.constData(), xml.constData() + xml.size());
}

QString unclosedAtEndOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return unclosedAtEnd(file.readAll());
}

} // namespace stratik
