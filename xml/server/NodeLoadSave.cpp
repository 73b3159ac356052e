// Filling a node object from XML text or a file, and writing its subtree back.
#include "CNorvaneXml.h"

#include "BstrText.h"
#include "HeldText.h"

#include "charset/CharsetConvert.h"
#include "charset/ValidatingParser.h"
#include "core/FileSys.h"
#include "core/Logger.h"
#include "core/ProgressMonitor.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "MarkupNames.h"

#include <file/ReplaceFile.h>
#include <text/xmlshape.h>

#include <text/codepage.h>
#include <text/utf.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Caller values that loads hand to their progress monitor.
constexpr int kLoadProgressCode = 103;
constexpr int kLoadProgressValue = 0;

// Builds a tree through the validating parser; null with the reason in errorText.
TreeNode* parseValidating(const StringBuffer& text, StringBuffer& errorText)
{
    return ValidatingParser::buildTree(text.getString(), text.getSize(), errorText);
}

// The bytes of a file as the validating parser reads them, in UTF-8: converted
// from the charset their declaration names (bytes that are no characters of it
// stand for U+FFFD); left as they are without one, or in one not known here.
void toUtf8(StringBuffer& bytes)
{
    const std::string_view text(bytes.getString(), static_cast<std::size_t>(bytes.getSize()));
    const TreeCharset declared = TreeCharset::named(TreeCharset::declaredIn(text));
    const unsigned source = declared.convertedFrom() ? declared.convertedFrom() : declared.codePage();
    if (source == CP_UTF8 || CharsetConvert::isWideCodePage(static_cast<int>(source)))
        return;
    const std::optional<std::u16string> units = text::toUtf16(source, text);
    if (!units)
        return;
    const std::string utf8 = text::utf16ToUtf8(*units);
    if (utf8.size() >= INT_MAX)
        throw std::bad_alloc();
    bytes.clear();
    bytes.appendBytes(utf8.data(), static_cast<int>(utf8.size()));
}

// The BSTR's text in the charset the parser reads it in: *asBytes when that is
// a charset it reads as bytes (0 for none) and which holds all its characters;
// otherwise UTF-8.
StringBuffer textToParse(BSTR xml, unsigned codePage, bool* asBytes)
{
    *asBytes = false;
    std::u16string_view units(static_cast<const char16_t*>(xml), SysStringLen(xml));
    if (!units.empty() && units[0] == 0xFEFF)
        units.remove_prefix(1); // the mark of the UTF-16, not a character of the text
    bool lossy = false;
    const std::optional<std::string> bytes =
        codePage ? text::fromUtf16(codePage, units, &lossy) : std::optional<std::string>();
    if (!bytes || lossy)
        return textOf(xml);
    if (bytes->size() >= INT_MAX)
        throw std::bad_alloc();
    *asBytes = true;
    return StringBuffer(bytes->data(), static_cast<int>(bytes->size()));
}

} // namespace

HRESULT CNorvaneXml::get_ValidatingParser(LONG* flag)
{
    if (flag)
        *flag = validatingParser_ ? 1 : 0;
    return S_OK;
}

HRESULT CNorvaneXml::put_ValidatingParser(LONG flag)
{
    validatingParser_ = flag != 0;
    return S_OK;
}

HRESULT CNorvaneXml::get_AutoFix(LONG* flag)
{
    if (flag)
        *flag = autoFix_ ? 1 : 0;
    return S_OK;
}

HRESULT CNorvaneXml::put_AutoFix(LONG flag)
{
    autoFix_ = flag != 0;
    return S_OK;
}

TreeNode* CNorvaneXml::validatingTree(StringBuffer& text, bool convertToUtf8)
{
    if (convertToUtf8)
        toUtf8(text);
    StringBuffer errorText;
    TreeNode* root = parseValidating(text, errorText);
    if (!root)
        logError(errorText.getString());
    return root;
}

HRESULT CNorvaneXml::loadParsed(StringBuffer* text, bool convertToUtf8,
                                const std::function<TreeNode*(ProgressMonitor*)>& ownParse, LONG* success)
{
    if (text && autoFix_)
        text->dropControlChars();
    TreeNode* root = nullptr;
    if (validatingParser_) {
        root = validatingTree(*text, convertToUtf8);
    } else {
        ProgressMonitor monitor(kLoadProgressCode, kLoadProgressValue, this, 100);
        // Which logs why it refuses a text.
        root = ownParse(&monitor);
        if (!root)
            logError("Norvane parser failed to parse the XML text");
    }
    if (!root)
        return leaveContext(true);
    setNode(root); // the old tree goes unless another object holds it
    *success = 1;
    return leaveContext(false);
}

HRESULT CNorvaneXml::LoadXml(BSTR xmlData, LONG* success)
{
    if (success)
        *success = 0;
    return inEagerContext("LoadXml", !xmlData || !success, [&] {
        const TreeCharset declared = TreeCharset::named(
            TreeCharset::declaredIn(std::u16string_view(static_cast<const char16_t*>(xmlData), SysStringLen(xmlData))));
        // In a charset the parser reads as bytes, the text is parsed as a file in
        // it would be; one that lacks a character of the text (which may stand in
        // a name, a comment or a text), and every other charset, are parsed from
        // UTF-8 and the tree then moved into the charset. The validating parser
        // reads UTF-8 and builds a tree without declaration.
        const bool bytesCharset = !validatingParser_ && !declared.isUtf8() && !declared.convertedFrom();
        bool asBytes = false;
        StringBuffer text = textToParse(xmlData, bytesCharset ? declared.codePage() : 0, &asBytes);
        return loadParsed(&text, false, [&](ProgressMonitor* monitor) {
            return asBytes ? TreeNode::parseText(text, monitor, &log()) : TreeNode::parseUtf8Text(text, monitor, &log());
        }, success);
    }, "Unexpected error in LoadXml");
}

HRESULT CNorvaneXml::LoadXmlFile(BSTR fileName, LONG* success)
{
    if (success)
        *success = 0;
    enterContext("LoadXmlFile");
    if (!fileName || !success) {
        logError("Parameter is NULL");
        return leaveContext(true);
    }
    if (holdsNul({fileName})) {
        // The name would be cut at the NUL: another file would be read.
        logError(kNulInFileName);
        return leaveContext(true);
    }
    TrimmedText path(fileName);
    return guarded("LoadXmlFile", [&] {
        TreeNode* root = nullptr;
        if (validatingParser_) {
            std::unique_ptr<StringBuffer> text(StringBuffer::createFromFile(path.getString(), &log()));
            if (!text) {
                logError("MSXML parser failed to parse file");
            } else {
                if (autoFix_)
                    text->dropControlChars();
                root = validatingTree(*text, true);
            }
        } else {
            ProgressMonitor monitor(kLoadProgressCode, kLoadProgressValue, this, 100);
            root = TreeNode::parseFile(path.getString(), &log(), autoFix_, &monitor);
            if (!root)
                logError("Norvane parser failed to parse file");
        }
        if (root) {
            setNode(root); // the old tree goes unless another object holds it
            log().logInfo("Loaded XML File");
            *success = 1;
        }
        // A file that does not parse is told by the flag alone: the call succeeds.
        logItems({{"filename", path.getString()}});
        return leaveContext(false);
    }, "Unexpected error in LoadXmlFile", FaultIn::OpenContext, nullptr, {{"filename", path.getString()}});
}

HRESULT CNorvaneXml::LoadXmlBytes(const char* bytes, int64_t length, LONG* success)
{
    if (success)
        *success = 0;
    return inEagerContext("LoadXmlBytes", !bytes || !success || length < 0, [&] {
        // As a file read into a StringBuffer: its size and a NUL must fit an int.
        if (length > 0x7FFFFFFF - 401) {
            logError("File is too large");
            return leaveContext(true);
        }
        const int n = static_cast<int>(length);
        // AutoFix and the validating parser change the text before parsing: they work
        // on a copy; ours alone parses the bytes in place.
        const std::unique_ptr<StringBuffer> copy(validatingParser_ || autoFix_ ? new StringBuffer(bytes, n) : nullptr);
        return loadParsed(copy.get(), true, [&](ProgressMonitor* monitor) {
            return copy ? TreeNode::parseText(*copy, monitor, &log()) : TreeNode::parseText(bytes, n, monitor, &log());
        }, success);
    }, "Unexpected error in LoadXmlBytes");
}

HRESULT CNorvaneXml::SaveXml(BSTR fileName)
{
    setFileError(0, {});
    // Nothing was written when a fault is caught: that is a failure, not a success.
    return inEagerContext("SaveXml", !fileName, [&] {
        if (holdsNul({fileName})) {
            // The name would be cut at the NUL: another file would be written.
            logError(kNulInFileName);
            setFileError(EINVAL, kNulInFileName);
            return leaveContext(true);
        }
        TrimmedText path(fileName);
        StringBuffer xml;
        TreeNode::serialize(node_.get(), xml);
        // Read back before it replaces the file: no save writes a text that the
        // parser would read otherwise (a DOCTYPE kept from a damaged file, say).
        if (const text::XmlDamage damage = text::findXmlDamage({xml.getString(), size_t(xml.getSize())})) {
            const std::string words = "The XML to be written would not read back whole: " + text::describe(damage);
            logError(words.c_str());
            logItems({{"filename", path.getString()}});
            setFileError(0, words);
            return leaveContext(true);
        }
        StringBuffer errorText;
        platform::file::Failure failure;
        FileSys files; // keeps the old file whole when any step fails
        if (!files.writeFileQuiet(path.getString(), xml.getString(), xml.getSize(), &errorText, &failure)) {
            logError("Failed to write file");
            logError(failure.text.empty() ? errorText.getString() : failure.text.c_str());
            setFileError(failure.error, failure.text);
            return leaveContext(true);
        }
        return leaveContext(false);
    });
}

void CNorvaneXml::setFileError(int error, std::string text)
{
    fileError_ = error;
    fileErrorText_ = std::move(text);
}

HRESULT CNorvaneXml::GetLastFileError(LONG* systemError, BSTR* text)
{
    if (text)
        *text = nullptr;
    if (!systemError)
        return E_POINTER;
    *systemError = fileError_;
    if (text && !(*text = newBstr(fileErrorText_.c_str())))
        return E_OUTOFMEMORY;
    return S_OK;
}

HRESULT CNorvaneXml::GetXml(BSTR* xmlData)
{
    if (xmlData)
        *xmlData = nullptr;
    return guarded("GetXml", [&] {
        if (!xmlData)
            return fail("GetXml", "Parameter is NULL");
        StringBuffer xml;
        TreeNode::serialize(node_.get(), xml);
        // The characters of the text, its references as written.
        return returnHeld("GetXml", xml.getString(), xml.getSize(), TreeCharset::As::Name, xmlData);
    });
}

HRESULT CNorvaneXml::ConvertToEncoding(BSTR encoding, LONG* success)
{
    if (success)
        *success = 0;
    // A caught fault is only logged: the call still succeeds, with success 0.
    return inEagerContext("ConvertToEncoding", !encoding || !success, [&] {
        StringBuffer charset = textOf(encoding);
        charset.trim();
        CharsetConvert converter(&log());
        // A pair of known charsets that has no converter would leave every text as it is
        // under a declaration that no longer matches: refuse it before touching the tree.
        StringBuffer declared;
        if (!node_->getEncoding(declared))
            declared.setString("us-ascii");
        const bool known = converter.setFromCharset(declared.getString(), nullptr) &&
                           converter.setToCharset(charset.getString(), nullptr);
        if (known && (CharsetConvert::isWideCodePage(converter.fromCodePage()) ||
                      CharsetConvert::isWideCodePage(converter.toCodePage()))) {
            // The tree holds 8-bit texts under 8-bit markup: 16- or 32-bit texts in it
            // would save a document that is neither.
            logError("Converting a tree to or from UTF-16 or UTF-32 is not supported");
            logItems({{"fromCharset", declared.getString()}, {"toCharset", charset.getString()}});
            return leaveContext(true);
        }
        if (known && !converter.canConvert(&log()))
            return leaveContext(true);
        // A charset name that is not known leaves the tree as it is.
        char32_t lacking = 0;
        if (!node_->convertToEncoding(charset.getString(), converter, &log(), &lacking)) {
            if (lacking) {
                logError(kTreeNotInEncoding);
                logItems({{"toCharset", charset.getString()}, {"character", characterCode(lacking).c_str()}});
            }
            return leaveContext(true);
        }
        *success = 1;
        return leaveContext(false);
    }, "Unexpected error.", FaultIn::OpenContextLogOnly);
}
