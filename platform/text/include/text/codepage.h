#pragma once
// Code-page conversion with the semantics of the system calls MultiByteToWideChar
// and WideCharToMultiByte. The system code page (CP_ACP) is UTF-8; bytes that are
// not valid UTF-8 are read as Windows-1252 so that nothing is lost.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr unsigned CP_ACP = 0;
inline constexpr unsigned CP_UTF16LE = 1200;
inline constexpr unsigned CP_UTF16BE = 1201;
inline constexpr unsigned CP_WINDOWS_1252 = 1252;
inline constexpr unsigned CP_ISO_8859_1 = 28591;
inline constexpr unsigned CP_ISO_8859_15 = 28605;
inline constexpr unsigned CP_UTF8 = 65001;

inline constexpr uint32_t MB_ERR_INVALID_CHARS = 0x8;  // fail instead of replacing bad input
inline constexpr uint32_t WC_ERR_INVALID_CHARS = 0x80; // fail on unpaired surrogates (UTF-8 only)

// Converts srcLen bytes (-1: up to and including the NUL) of codePage into UTF-16.
// With dstLen 0 returns the units needed; else the units written. 0 on failure
// (unknown code page, bad arguments, dst too small, bad input with MB_ERR_INVALID_CHARS).
int MultiByteToWideChar(unsigned codePage, uint32_t flags, const char* src, int srcLen,
                        char16_t* dst, int dstLen);

// Converts srcLen UTF-16 units (-1: up to and including the NUL) into codePage.
// Characters the page lacks become defaultChar (null: "?") and set *usedDefaultChar.
// With dstLen 0 returns the bytes needed; else the bytes written; 0 on failure.
int WideCharToMultiByte(unsigned codePage, uint32_t flags, const char16_t* src, int srcLen,
                        char* dst, int dstLen, const char* defaultChar, bool* usedDefaultChar);

namespace text {

// iconv's name for a code page, or null when the page is unknown. CP_ACP has none
// (it is decoded here, not by iconv).
const char* codePageCharset(unsigned codePage);

// True when bytes of codePage can be converted (the page is known and iconv has it).
bool isSupportedCodePage(unsigned codePage);

// Bytes of codePage as UTF-16; invalid input becomes U+FFFD (CP_ACP: Windows-1252).
// nullopt for an unknown code page, or for invalid input when strict.
std::optional<std::u16string> toUtf16(unsigned codePage, std::string_view bytes, bool strict = false);

// UTF-16 as bytes of codePage; unmappable characters become "?" (and set *lossy).
// nullopt for an unknown code page.
std::optional<std::string> fromUtf16(unsigned codePage, std::u16string_view text, bool* lossy = nullptr);

// Called with each character a page lacks (or a lone surrogate); appends what
// stands for it to out and answers true, or answers false to stop the conversion.
using Lacking = std::function<bool(char32_t character, std::string& out)>;
// UTF-16 appended to out as bytes of codePage, each character the page lacks
// given to `lacking`. False for an unknown code page or when `lacking` stopped
// (out then holds what was converted before).
bool fromUtf16(unsigned codePage, std::u16string_view text, std::string& out, const Lacking& lacking);

// Converts bytes from one code page to another as MultiByteToWideChar then
// WideCharToMultiByte would. False (out untouched) when either page is unknown.
bool convertCodePage(unsigned fromCodePage, unsigned toCodePage, std::string_view in, std::string& out);

} // namespace text
