// Filling a node object from XML text or a file, and writing its subtree back.
#include "CNorvaneXml.h"

#include "BstrText.h"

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

#include <cerrno>
#include <string>

#include <text/codepage.h>

#include <climits>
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

// The charset the XML declaration at the start of a text names; "" without one.
std::string declaredCharset(std::u16string_view text)
{
    auto space = [](char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t i = !text.empty() && text[0] == 0xFEFF ? 1 : 0;
    while (i < text.size() && space(text[i])) ++i;
    if (text.substr(i, 5) != u"<?xml" || i + 5 >= text.size() || !space(text[i + 5])) return "";
    const size_t close = text.find(u"?>", i);
    const std::u16string_view declaration = text.substr(i, close == std::u16string_view::npos ? 1000 : close - i);
    size_t at = declaration.find(u"encoding");
    if (at == std::u16string_view::npos) return "";
    at += 8;
    while (at < declaration.size() && space(declaration[at])) ++at;
    if (at >= declaration.size() || declaration[at] != '=') return "";
    ++at;
    while (at < declaration.size() && space(declaration[at])) ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return "";
    const char16_t quote = declaration[at++];
    std::string name;
    for (; at < declaration.size() && declaration[at] != quote; ++at) {
        if (declaration[at] >= 0x80) return "";
        name += static_cast<char>(declaration[at]);
    }
    return name;
}

// The code page of the bytes LoadXml parses: the charset the text's declaration
// names, as a file in that charset holds it, so that the text's characters and
// its references reach the tree alike. 0, for UTF-8: without a declaration, or
// naming UTF-8, a 16- or 32-bit charset or one not known here.
int loadCodePage(const std::string& charset)
{
    const int codePage = charset.empty() ? 0 : CharsetConvert::codePageForName(charset);
    if (codePage == 65001 || CharsetConvert::isWideCodePage(codePage) ||
        !text::isSupportedCodePage(static_cast<unsigned>(codePage)))
        return 0;
    return codePage;
}

// The BSTR's text in that code page; *lossy when the code page lacks one of its characters.
StringBuffer textIn(int codePage, BSTR xml, bool* lossy)
{
    std::u16string_view units(static_cast<const char16_t*>(xml), SysStringLen(xml));
    if (!units.empty() && units[0] == 0xFEFF)
        units.remove_prefix(1); // the mark of the UTF-16, not a character of the text
    const std::optional<std::string> bytes = text::fromUtf16(static_cast<unsigned>(codePage), units, lossy);
    if (!bytes || bytes->size() >= INT_MAX) throw std::bad_alloc();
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

HRESULT CNorvaneXml::LoadXml(BSTR xmlData, LONG* success)
{
    if (success)
        *success = 0;
    return inEagerContext("LoadXml", !xmlData || !success, [&] {
        const std::string charset =
            declaredCharset(std::u16string_view(static_cast<const char16_t*>(xmlData), SysStringLen(xmlData)));
        const int codePage = loadCodePage(charset);
        bool lossy = false;
        StringBuffer text = codePage ? textIn(codePage, xmlData, &lossy) : textOf(xmlData);
        if (lossy) {
            logError("The text holds a character the charset it declares cannot hold");
            logItems({{"charset", charset.c_str()}});
            return leaveContext(true);
        }
        if (autoFix_)
            text.dropControlChars();
        TreeNode* root = nullptr;
        if (validatingParser_) {
            StringBuffer errorText;
            root = parseValidating(text, errorText);
            if (!root)
                logError(errorText.getString());
        } else {
            ProgressMonitor monitor(kLoadProgressCode, kLoadProgressValue, this, 100);
            root = TreeNode::parseText(text, &monitor, &log()); // which logs why it refuses a text
            if (!root)
                logError("Norvane parser failed to parse the XML text");
        }
        if (!root)
            return leaveContext(true);
        setNode(root); // the old tree goes unless another object holds it
        *success = 1;
        return leaveContext(false);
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
                StringBuffer errorText;
                root = parseValidating(*text, errorText);
                if (!root)
                    logError(errorText.getString());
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
        return returnText("GetXml", xml.getString(), xml.getSize(), xmlData);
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
        if (!node_->convertToEncoding(charset.getString(), converter, &log()))
            return leaveContext(true);
        *success = 1;
        return leaveContext(false);
    }, "Unexpected error.", FaultIn::OpenContextLogOnly);
}
