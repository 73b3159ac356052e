// UTF-8 <-> UTF-16 and code-page conversion of XML-sized text, ours against a
// direct iconv call. Run: bench_text; the ratio is in the time columns.
#include "text/codepage.h"
#include "text/utf.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>

namespace {

std::string sampleText()
{
    std::string line = "<Layer Top=\"12.5\" Bottom=\"17\" Soil=\"SM\">Silty sand, gr\xC3\xBCn, dense \xE2\x80\x93 moist</Layer>\n";
    std::string text;
    while (text.size() < 1 << 20) text += line;
    return text;
}

std::u16string iconvToUtf16(iconv_t cd, const std::string& in)
{
    std::u16string out(in.size(), u'\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = out.size() * 2;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.resize(out.size() - dstLeft / 2);
    return out;
}

void Utf8ToUtf16_Ours(benchmark::State& state)
{
    const std::string text = sampleText();
    for (auto _ : state) benchmark::DoNotOptimize(text::utf8ToUtf16(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Utf8ToUtf16_Iconv(benchmark::State& state)
{
    const std::string text = sampleText();
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state) benchmark::DoNotOptimize(iconvToUtf16(cd, text));
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Utf16ToUtf8_Ours(benchmark::State& state)
{
    const std::u16string text = text::utf8ToUtf16(sampleText());
    for (auto _ : state) benchmark::DoNotOptimize(text::utf16ToUtf8(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}

void Windows1252ToUtf8_Ours(benchmark::State& state)
{
    std::string latin;
    text::convertCodePage(CP_UTF8, 1252, sampleText(), latin);
    std::string out;
    for (auto _ : state) {
        text::convertCodePage(1252, CP_UTF8, latin, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * latin.size()));
}

void Windows1252ToUtf8_Iconv(benchmark::State& state)
{
    std::string latin;
    text::convertCodePage(CP_UTF8, 1252, sampleText(), latin);
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    std::string out;
    for (auto _ : state) {
        out.resize(latin.size() * 3);
        char* src = latin.data();
        size_t srcLeft = latin.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.resize(out.size() - dstLeft);
        benchmark::DoNotOptimize(out);
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * latin.size()));
}

} // namespace

BENCHMARK(Utf8ToUtf16_Ours);
BENCHMARK(Utf8ToUtf16_Iconv);
BENCHMARK(Utf16ToUtf8_Ours);
BENCHMARK(Windows1252ToUtf8_Ours);
BENCHMARK(Windows1252ToUtf8_Iconv);
BENCHMARK_MAIN();
