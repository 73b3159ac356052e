/*
 * Moves the program-wide pick lists between memory and an XML file. Reading checks the path,
 * parses it, looks for damage in the text and then fills each list from the tree or from its
 * fallback, so the lists are replaced even when reading fails. Writing builds a fresh tree from
 * those same lists and saves it as the last step. The writer does not look at defaultsKept, so a
 * caller has to test it before overwriting a file that could not be read.
 */
#include "core/DefaultsFile.h"

#include "core/DocumentFile.h"
#include "core/WholeFile.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Strings.h"
#include "core/XmlNode.h"

#include <QFile>
#include <QFileInfo>

namespace stratik {

std::array<QStringList, 19> headerPickLists;
bool defaultsRead = false;
bool defaultsKept = false;

namespace {

// Lines of a stored list; the outer line breaks were dropped by the parser.
QStringList lines(const QString& content)
{
    // Splitting an empty string would give one empty entry instead of none.
    if (content.isEmpty())
        return {};
    QStringList pieces = content.split(QLatin1Char('\n'));
    for (QString& piece : pieces)
        if (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
    return pieces;
}

// Only a missing element brings the built-in list; one that is present but empty gives an empty
// list.
QStringList typeList(const XmlNode& root, const QString& tag, QStringList builtIn)
{
    XmlNode element = root.childWithTag(tag);
    return element ? decodeTypeList(element.content()) : builtIn;
}

} // namespace

QStringList builtInElevationTypes() { return {"MSL", "MLLW", "MHW"}; }
QStringList builtInHammerTypes() { return {"rope & cathead", "downhole", "auto trip"}; }
QStringList builtInBitTypes() { return {"soil bit", "tricone bit", "rock bit"}; }

QString encodeList(const QStringList& entries)
{
    // MSL and MHW become "\r\nMSL\r\nMHW\r\n". An entry must not hold a line break, since decoding
    // would split it in two.
    QString out = QStringLiteral("\r\n");
    for (const QString& entry : entries)
        out += entry + QStringLiteral("\r\n");
    return out;
}

QStringList decodeHeaderList(const QString& content)
{
    QStringList entries = lines(content);
    for (QString& entry : entries)
        entry = TrimWhitespace(entry);
    return entries;
}

QStringList decodeTypeList(const QString& content) { return lines(content); }

QString defaultsFilePath() { return programFolder() + QStringLiteral("/defaults.ini"); }

bool readDefaultsFile(const QString& path, QString* reason)
{
    defaultsRead = true;
    QString createError;
    XmlNode root = XmlNode::create(&createError);
    // A folder or FIFO in the file's place is named as what it is, not as bad XML.
    QFile file;
    QString unreadable;
    // exists() follows links, so a link whose target is gone needs the second test; otherwise it
    // would pass for a missing file.
    const bool exists = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    const bool readable = exists && openRegularFile(file, path, &unreadable);
    file.close();
    // The order matters: the parser is given only a path that opened as a regular file.
    bool loaded = root && readable && root.loadFile(path);
    bool cutShort = true;
    const QString damage = loaded ? unclosedAtEndOfFile(path, &cutShort) : QString();
    if (!root) {
        // Not the file's fault: it is not called damaged.
        if (reason)
            *reason = createError.endsWith(u'.') ? createError.chopped(1) : createError;
    } else if (exists && !readable) {
        if (reason)
            *reason = unreadable;
    } else if (loaded && root.tag() != QStringLiteral("Defaults")) {
        loaded = false;
        if (reason)
            *reason = QStringLiteral("its root element is \"") + root.tag() + QStringLiteral("\", not \"Defaults\"");
    } else if (!damage.isEmpty()) {
        loaded = false;
        if (reason)
            *reason = (cutShort ? QStringLiteral("the file is cut short (") : QStringLiteral("the file is damaged (")) +
                      damage + u')';
    } else if (!loaded && exists && reason) {
        *reason = QStringLiteral("it is not an XML file, or its XML is damaged");
    }
    // A tree that parsed but was refused is dropped too, so the code below takes its fallbacks.
    if (!loaded)
        root = XmlNode();
    for (int i = 1; i <= 18; ++i) {
        // Lists are matched by position, not by ID: with five ComboList elements, lists 1 to 5 are
        // filled and 6 to 18 emptied.
        XmlNode list = root ? root.nthChildWithTag(QStringLiteral("ComboList"), i - 1) : XmlNode();
        headerPickLists[i] = list ? decodeHeaderList(list.content()) : QStringList();
    }
    elevationTypeList = typeList(root, QStringLiteral("ElevationTypes"), builtInElevationTypes());
    hammerTypeList = typeList(root, QStringLiteral("HammerTypes"), builtInHammerTypes());
    bitTypeList = typeList(root, QStringLiteral("BitTypes"), builtInBitTypes());
    // An empty file holds no lists to lose.
    defaultsKept = !loaded && (!createError.isEmpty() || (exists && !readable) || QFileInfo(path).size() > 0);
    // A zero-byte file returns true although *reason may hold text, so the return value decides,
    // not the text.
    return !defaultsKept;
}

bool writeDefaultsFile(const QString& path, const std::array<QString, 19>& ids, QString* error)
{
    XmlNode root = XmlNode::create(error);
    if (!root || !root.setTag(QStringLiteral("Defaults"))) {
        if (error && error->isEmpty())
            *error = root.errorText();
        return false;
    }
    // Index order has to stay, because reading goes by position.
    for (int i = 1; i <= 18; ++i) {
        XmlNode list = root.newChild(QStringLiteral("ComboList"), encodeList(headerPickLists[i]));
        if (!list || !list.addAttribute(QStringLiteral("ID"), ids[i])) {
            if (error)
                *error = root.errorText();
            return false;
        }
    }
    const std::pair<const char*, const QStringList*> types[] = {
        {"ElevationTypes", &elevationTypeList}, {"HammerTypes", &hammerTypeList}, {"BitTypes", &bitTypeList}};
    for (const auto& [tag, list] : types) {
        if (!root.newChild(QLatin1String(tag), encodeList(*list))) {
            if (error)
                *error = root.errorText();
            return false;
        }
    }
    // The file is written only here, so the early returns above leave it as it was.
    return root.save(path, error);
}

} // namespace stratik
