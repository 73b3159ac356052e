// UTF-8 <-> UTF-16 and code-page conversion of 1 MB of XML-like text, ours against
// a direct iconv call; prints MB/s of each and the ratio (above 1: ours is faster).
#include "text/codepage.h"
#include "text/utf.h"

#include <iconv.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::string sampleText()
{
    // The line holds a two-byte character (the u umlaut) and a three-byte one (the en dash). Both
    // exist in Windows-1252, so the same text can go through every conversion timed here.
    const std::string line =
        "<Layer Top=\"12.5\" Bottom=\"17\" Soil=\"SM\">Silty sand, gr\xC3\xBCn, dense \xE2\x80\x93 moist</Layer>\n";
    // Whole lines are appended until the size reaches 1,048,576 bytes, so the text ends a little
    // past that and never inside a character.
    std::string text;
    while (text.size() < (1u << 20)) text += line;
    return text;
}

// Megabytes of input per second for fn, best of five rounds of 20 runs.
template <class F>
double throughput(size_t bytes, F fn)
{
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) fn();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The rate counts input bytes: 20 runs over 1,000,000 bytes in 0.01 s give 2,000 MB/s.
        best = std::max(best, 20.0 * bytes / seconds / 1e6);
    }
    return best;
}

size_t iconvInto(iconv_t cd, const std::string& in, std::string& out)
{
    // Four times the input is enough for each pair used here: the worst growth is one Windows-1252
    // byte becoming three bytes of UTF-8.
    out.resize(in.size() * 4);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    // A call with null buffers puts the descriptor back in its initial state, so one descriptor
    // can serve every run.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    return out.size() - dstLeft;
}

void report(const char* name, double ours, double peer)
{
    std::printf("%-22s ours %8.1f MB/s   iconv %8.1f MB/s   ratio %.2f\n", name, ours, peer, ours / peer);
}

} // namespace

int main()
{
    const std::string utf8 = sampleText();
    const std::u16string utf16 = text::utf8ToUtf16(utf8);
    std::string latin;
    text::convertCodePage(CP_UTF8, 1252, utf8, latin);
    std::string sink;
    size_t keep = 0;

    iconv_t toUtf16 = iconv_open("UTF-16LE", "UTF-8");
    iconv_t fromUtf16 = iconv_open("UTF-8", "UTF-16LE");
    iconv_t fromLatin = iconv_open("UTF-8", "CP1252");
    // The same UTF-16 text as raw bytes, two per code unit, since iconv counts in bytes.
    const std::string utf16Bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);

    report("UTF-8 to UTF-16", throughput(utf8.size(), [&] { keep += text::utf8ToUtf16(utf8).size(); }),
           throughput(utf8.size(), [&] { keep += iconvInto(toUtf16, utf8, sink); }));
    report("UTF-16 to UTF-8", throughput(utf16Bytes.size(), [&] { keep += text::utf16ToUtf8(utf16).size(); }),
           throughput(utf16Bytes.size(), [&] { keep += iconvInto(fromUtf16, utf16Bytes, sink); }));
    report("Windows-1252 to UTF-8", throughput(latin.size(), [&] {
               text::convertCodePage(1252, CP_UTF8, latin, sink);
               keep += sink.size();
           }),
           throughput(latin.size(), [&] { keep += iconvInto(fromLatin, latin, sink); }));

    iconv_close(toUtf16);
    iconv_close(fromUtf16);
    iconv_close(fromLatin);
    // Using the summed sizes in the exit status keeps the conversions from being optimised away;
    // any output at all gives 0.
    return keep == 0;
}
