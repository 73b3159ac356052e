/*
 * Turns a toolbar key into an icon through one table that pairs the key with a desktop theme name
 * and a small XPM drawing compiled into the program. Both key lookups go through find(), so a key
 * that is not in the table gives a null icon from either. toolbarIcon prefers the theme and hands
 * the drawing over as the fallback, ownToolbarIcon uses the drawing alone, and documentIcon skips
 * the table and reuses the kNew drawing. The pixmaps are built inside the calls and not as static
 * objects, because QPixmap needs the running GUI application.
 */
#include "main/ToolbarIcons.h"

#include <QPixmap>

namespace stratik {
namespace {

// 16 x 16 drawings; "." is transparent.
const char* const kNew[] = {
    "16 16 3 1", ". c None", "k c #000000", "w c #FFFFFF",
    "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....", "..kwwwwwwkwwk...",
    "..kwwwwwwkkkkk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................"};
// The first string is the XPM header: 16 columns, 16 rows, 4 colours, 1 character per pixel. Four
// colour lines must therefore follow, and then sixteen rows of sixteen characters; a further
// colour also needs the count in the header raised.
const char* const kOpen[] = {
    "16 16 4 1", ". c None", "k c #000000", "y c #F0C040", "d c #B08020",
    "................", "................", ".kkkk...........", "kyyyyk..........",
    "kyyyyykkkkkkk...", "kyyyyyyyyyyyk...", "kyyykkkkkkkkkkk.", "kyykdddddddddk..",
    "kyykddddddddk...", "kykddddddddk....", "kykdddddddk.....", "kkddddddddk.....",
    "kkkkkkkkkkk.....", "................", "................", "................"};
const char* const kSave[] = {
    "16 16 5 1", ". c None", "k c #000000", "b c #3050A0", "w c #FFFFFF", "g c #A0A0A0",
    "kkkkkkkkkkkkkkk.", "kbkwwwwwwwwwkbk.", "kbkwwwwwwwwwkbk.", "kbkwwwwwwwwwkbk.",
    "kbkwwwwwwwwwkbk.", "kbkwwwwwwwwwkbk.", "kbbkkkkkkkkkbbk.", "kbbbbbbbbbbbbbk.",
    "kbbkkkkkkkkkbbk.", "kbbkggkwwwwkbbk.", "kbbkggkwwwwkbbk.", "kbbkggkwwwwkbbk.",
    "kbbkggkwwwwkbbk.", ".kkkkkkkkkkkkkk.", "................", "................"};
const char* const kCopy[] = {
    "16 16 3 1", ". c None", "k c #000000", "w c #FFFFFF",
    "kkkkkkk.........", "kwwwwwk.........", "kwkkkwk.........", "kwwwwwk.........",
    "kwkkkwkkkkkkk...", "kwwwwwkwwwwwk...", "kwkkkwkwkkkwk...", "kwwwwwkwwwwwk...",
    "kkkkkkkwkkkwk...", "......kwwwwwk...", "......kwkkkwk...", "......kwwwwwk...",
    "......kkkkkkk...", "................", "................", "................"};
const char* const kCut[] = {
    "16 16 3 1", ". c None", "k c #000000", "r c #C03030",
    "....k.....k.....", "....k.....k.....", "....k.....k.....", ".....k...k......",
    ".....k...k......", "......k.k.......", ".......k........", "......k.k.......",
    ".....rr.rr......", "...rrr...rrr....", "..rr..r.r..rr...", "..r...r.r...r...",
    "..rr..r.r..rr...", "...rrr...rrr....", "................", "................"};
const char* const kPaste[] = {
    "16 16 5 1", ". c None", "k c #000000", "d c #A07030", "g c #C0C0C0", "w c #FFFFFF",
    ".....kkkk.......", "..kkkggggkkk....", ".kdddkkkkdddk...", ".kddddddddddk...",
    ".kdddkkkkkkkkkk.", ".kdddkwwwwwwwwk.", ".kdddkwkkkkkkwk.", ".kdddkwwwwwwwwk.",
    ".kdddkwkkkkkkwk.", ".kdddkwwwwwwwwk.", ".kdddkwkkkkkkwk.", ".kdddkwwwwwwwwk.",
    ".kkkkkwkkkkwwwk.", ".....kwwwwwwwwk.", ".....kkkkkkkkkk.", "................"};
const char* const kPrint[] = {
    "16 16 4 1", ". c None", "k c #000000", "w c #FFFFFF", "g c #A0A0A0",
    "....kkkkkkkk....", "....kwwwwwwk....", "....kwkkkkwk....", "....kwwwwwwk....",
    "..kkkkkkkkkkkk..", ".kggggggggggggk.", ".kggggggggggggk.", ".kgggggggggggkk.",
    ".kggggggggggggk.", ".kkkkkkkkkkkkkk.", "..kgkwwwwwwkgk..", "...kkwkkkkwkk...",
    "....kwwwwwwk....", "....kkkkkkkk....", "................", "................"};
const char* const kPreview[] = {
    "16 16 4 1", ". c None", "k c #000000", "w c #FFFFFF", "b c #80B0E0",
    "kkkkkkkkkk......", "kwwwwwwwwk......", "kwkkkkkkwk......", "kwwwwwwwwk......",
    "kwkkkkkwwk......", "kwwwkkkkkwk.....", "kwwkbbbbbkk.....", "kwwkbbbbbbk.....",
    "kwwkbbbbbbk.....", "kwwkbbbbbbk.....", "kkkkkkbbbkkk....", "......kkkk.kk...",
    "............kk..", ".............kk.", "..............k.", "................"};
const char* const kSpelling[] = {
    "16 16 3 1", ". c None", "k c #000000", "g c #208020",
    "..k...kkk...kk..", ".k.k..k..k.k..k.", "k...k.kkk..k....", "kkkkk.k..k.k....",
    "k...k.k..k.k..k.", "k...k.kkk...kk..", "................", "..............gg",
    ".............gg.", "............gg..", "...........gg...", "..gg......gg....",
    "...gg....gg.....", "....gg..gg......", ".....gggg.......", "......gg........"};

// One row of the table. The pointers refer to string literals and static arrays, so an entry owns
// nothing.
struct IconEntry {
    const char* key;
    const char* themeName;
    // Points to the first string of an XPM array. No length is kept, since the header string tells
    // QPixmap how many strings follow.
    const char* const* drawing;
};

// The keys must match those that frmMain::buildToolBar passes to toolbarIcon; a button whose key
// has no row here gets a null icon.
const IconEntry kIcons[] = {
    {"New", "document-new", kNew},          {"Open", "document-open", kOpen},
    {"Save", "document-save", kSave},       {"Copy", "edit-copy", kCopy},
    {"Cut", "edit-cut", kCut},              {"Paste", "edit-paste", kPaste},
    {"Print", "document-print", kPrint},    {"Preview", "document-print-preview", kPreview},
    {"Spelling", "tools-check-spelling", kSpelling},
};

// Scans the table and returns a pointer into it, which stays valid as long as the program runs.
// The comparison respects letter case, so "new" finds nothing although "New" does.
const IconEntry* find(const QString& key)
{
    for (const IconEntry& entry : kIcons)
        if (key == QLatin1String(entry.key))
            return &entry;
    return nullptr;
}

} // namespace

QIcon ownToolbarIcon(const QString& key)
{
    const IconEntry* entry = find(key);
    return entry ? QIcon(QPixmap(entry->drawing)) : QIcon();
}

QIcon toolbarIcon(const QString& key)
{
    const IconEntry* entry = find(key);
    // The return keeps the null pointer from being read for the theme name below.
    if (!entry)
        return {};
    // fromTheme returns its second argument when the theme has no such name. That argument is
    // built on each call, even when the theme's image wins.
    return QIcon::fromTheme(QLatin1String(entry->themeName), QIcon(QPixmap(entry->drawing)));
}

// Needs no check for null, because it names its drawing directly and not through a key.
QIcon documentIcon() { return QIcon::fromTheme(QStringLiteral("text-x-generic"), QIcon(QPixmap(kNew))); }

} // namespace stratik
