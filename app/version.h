#pragma once
// The program's version: the About box shows it; document files and templates carry it.
namespace stratik {
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 9;
inline constexpr int kVersionRevision = 70;
const char* versionText(); // "2.9.70"
} // namespace stratik
