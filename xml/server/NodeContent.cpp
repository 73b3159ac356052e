// The current node's own data: tag, content, CDATA flag, attributes, the tree's
// XML declaration, the object's settings and its log.
#include "CNorvaneXml.h"

#include "BstrText.h"
#include "HeldText.h"
#include "MarkupNames.h"

#include "charset/CharsetConvert.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <text/codepage.h>

#include <cstring>

namespace {

constexpr char16_t kVersion[] = u"2.8.0";

// Takes a NUL-terminated list of single bytes and drops every occurrence of each one, so the order
// of the list does not matter and a multi-byte character cannot be listed.
void removeAll(StringBuffer& text, const char* bytes)
{
    for (; *bytes; ++bytes)
        text.removeCharAll(*bytes);
}

// Encoding and Standalone: trimmed, without space, LF, CR, '>', '<' and '/'.
class DeclarationValue : public TrimmedText {
public:
    // The removal works inside the text as well as at its ends: "<y es/>" becomes "yes", which
    // put_Standalone then accepts.
    explicit DeclarationValue(BSTR value) : TrimmedText(value) { removeAll(*this, " \n\r></"); }
};

// *out = a new BSTR of what write puts in a text; a null out is ignored (S_OK).
template <class Write>
HRESULT writtenText(BSTR* out, Write write)
{
    // With a null out the function returns before write runs, so nothing is rendered for a caller
    // who wants no result.
    if (!out)
        return S_OK;
    StringBuffer text;
    write(text);
    *out = text.toBstr();
    return S_OK;
}

} // namespace

// Logs into whatever context is open and opens none itself; the caller must have entered one, as
// refuse does.
void CNorvaneXml::logTextFault(const TextFault& fault)
{
    logError(fault.message);
    // A fault with a negative position is logged by its message alone. Position 0 is the first
    // character and still gets the item line.
    if (fault.position >= 0)
        logItems({{"character", fault.character.c_str()}, {"position", fault.position}});
}

// Opens the context, logs the fault and closes it as failed, all in one step. A caller therefore
// returns this result directly and must not have entered the same context before.
HRESULT CNorvaneXml::refuse(const char* context, const TextFault& fault)
{
    enterContext(context);
    logTextFault(fault);
    return leaveContext(true);
}

// A negative n means that bytes ends at its NUL; otherwise exactly n bytes are taken, including
// any NUL among them. The result pointer is written without a check, so the caller must have ruled
// out null.
HRESULT CNorvaneXml::returnText(const char* context, const char* bytes, long long n, BSTR* result)
{
    *result = n < 0 ? newBstr(bytes) : newBstr(bytes, static_cast<std::size_t>(n));
    if (*result)
        return S_OK;
    // The logged size has to fit an int: an unmeasured text is logged as -1, and 3000000000 bytes
    // as 2147483647.
    return fail(context, "The text is too large for a BSTR, or memory ran out",
                {{"size", int(n < 0 ? -1 : n > 0x7FFFFFFF ? 0x7FFFFFFF : n)}});
}

// The counterpart of returnText for texts kept in the tree: these are in the tree's charset, so
// the conversion needs the node and has to know whether the bytes are a name or a text. As in
// returnText, result must not be null.
HRESULT CNorvaneXml::returnHeld(const char* context, const char* bytes, long long n, TreeCharset::As as, BSTR* result)
{
    // heldBstr takes an explicit size, so a negative length is measured first. From here on n
    // cannot be negative, which is why the logged size below is limited only at the top.
    if (n < 0)
        n = static_cast<long long>(std::strlen(bytes));
    *result = heldBstr(node_.get(), bytes, static_cast<std::size_t>(n), as);
    if (*result)
        return S_OK;
    return fail(context, "The text is too large for a BSTR, or memory ran out",
                {{"size", int(n > 0x7FFFFFFF ? 0x7FFFFFFF : n)}});
}

// Names both the character and the charset that lacks it. The charset is read from the node at
// this moment, so this must run before anything changes the declaration. Like logTextFault, it
// needs an open context.
void CNorvaneXml::logNameNotHeld(char32_t lacking)
{
    StringBuffer charset;
    node_->getEncoding(charset);
    logError(kNameNotHeld);
    logItems({{"character", characterCode(lacking).c_str()}, {"charset", charset.getString()}});
}

HRESULT CNorvaneXml::refuseName(const char* context, char32_t lacking)
{
    enterContext(context);
    logNameNotHeld(lacking);
    return leaveContext(true);
}

// ---------------------------------------------------------------- properties
// Property accessors check nothing and succeed, unless a text cannot cross the
// interface (too large for a BSTR, or no memory): that fails as a method does.
// A null result pointer is never written through.

HRESULT CNorvaneXml::get_Version(BSTR* version)
{
    // Each call allocates a new BSTR, which the caller owns and must free.
    if (version)
        *version = SysAllocString(kVersion);
    return S_OK;
}

HRESULT CNorvaneXml::get_NumAttributes(LONG* count)
{
    if (count)
        *count = node_->numAttributes();
    return S_OK;
}

HRESULT CNorvaneXml::get_Tag(BSTR* tag)
{
    if (!tag)
        return S_OK;
    *tag = nullptr;
    // The length of -1 has the tag measured up to its NUL. The result was set to null above, so a
    // failed conversion leaves the caller with null and not with an old pointer.
    return returnHeld("get_Tag", node_->getTag(), -1, TreeCharset::As::Name, tag);
}

// Cleans the text first, then checks it as a name, then converts it to the tree's charset. The
// node is changed only by the last step, so a refused tag leaves the old one in place.
HRESULT CNorvaneXml::put_Tag(BSTR tag)
{
    return guarded("put_Tag", [&] {
        if (auto fault = textFault({tag}, true))
            return refuse("put_Tag", *fault);
        StringBuffer text = textOf(tag);
        // Trimming must come before the replacement, or outer spaces would turn into underscores
        // too: " my tag " becomes "my_tag", not "_my_tag_".
        text.trim();
        text.replaceChar(' ', '_');
        removeAll(text, "\n\r></");
        // The check runs on the cleaned text, so "a<b" passes as "ab", while a text of which
        // nothing is left is refused. It also runs before holdIn, which rewrites the text in the
        // tree's charset.
        if (!isXmlName(text))
            return fail("put_Tag", kBadTagName, {{"tag", text.getString()}});
        char32_t lacking = 0;
        if (!holdIn(node_.get(), text, TreeCharset::As::Name, &lacking))
            return refuseName("put_Tag", lacking);
        node_->setTag(text.getString());
        return S_OK;
    });
}

HRESULT CNorvaneXml::get_Content(BSTR* content)
{
    if (!content)
        return S_OK;
    *content = nullptr;
    // The whole content: decompressed or decrypted bytes may hold a NUL.
    if (!node_->hasContent())
        return returnText("get_Content", "", 0, content);
    const StringBuffer& text = node_->contentBuffer();
    return returnHeld("get_Content", text.getString(), text.getSize(), TreeCharset::As::Text, content);
}

HRESULT CNorvaneXml::put_Content(BSTR content)
{
    return guarded("put_Content", [&] {
        if (auto fault = textFault({content}, true)) // control characters are dropped below
            return refuse("put_Content", *fault);
        StringBuffer text = textOf(content);
        text.dropControlChars();
        // The result is not checked, unlike that for the tag: a character the charset lacks does
        // not refuse content. The conversion must follow the removal of control characters and
        // come before setContent, since the node keeps its texts in the tree's charset.
        holdIn(node_.get(), text, TreeCharset::As::Text);
        node_->setContent(text.getString());
        return S_OK;
    });
}

HRESULT CNorvaneXml::get_Cdata(LONG* flag)
{
    if (flag)
        *flag = node_->cdata ? 1 : 0;
    return S_OK;
}

HRESULT CNorvaneXml::put_Cdata(LONG flag)
{
    // Any nonzero value sets the flag, so -1, the COM value for true, is accepted and reads back
    // as 1.
    node_->cdata = flag != 0;
    return S_OK;
}

HRESULT CNorvaneXml::get_TreeId(LONG* id)
{
    if (id)
        *id = node_->treeId();
    return S_OK;
}

HRESULT CNorvaneXml::get_Standalone(BSTR* value)
{
    return writtenText(value, [&](StringBuffer& text) { node_->getStandalone(text); });
}

HRESULT CNorvaneXml::put_Standalone(BSTR value)
{
    return guarded("put_Standalone", [&] {
        if (auto fault = textFault({value}))
            return refuse("put_Standalone", *fault);
        DeclarationValue text(value);
        if (!text.equals("yes") && !text.equals("no"))
            return fail("put_Standalone", kBadStandalone, {{"standalone", text.getString()}});
        node_->setStandalone(text.getString());
        return S_OK;
    });
}

HRESULT CNorvaneXml::get_Encoding(BSTR* value)
{
    return writtenText(value, [&](StringBuffer& text) { node_->getEncoding(text); });
}

// The checks run from the name alone to the whole tree: its form, whether it is known, whether it
// can be converted here, and finally whether the tree's texts fit. Each has its own message, and
// the tree is first touched by redeclareEncoding.
HRESULT CNorvaneXml::put_Encoding(BSTR value)
{
    return guarded("put_Encoding", [&] {
        if (auto fault = textFault({value}))
            return refuse("put_Encoding", *fault);
        // A charset name is refused as it is given, not made into another by
        // removing what it holds.
        TrimmedText text(value);
        if (!xmlchars::isEncodingName(text.getString(), text.getSize()))
            return fail("put_Encoding", kBadEncodingName, {{"encoding", text.getString()}});
        const int codePage = CharsetConvert::codePageForName(text.getString());
        // Code page 0 stands for a name that is not known. A known name may still have no
        // conversion here, which the next check reports separately.
        if (codePage == 0)
            return fail("put_Encoding", kUnknownEncoding, {{"encoding", text.getString()}});
        if (!text::isSupportedCodePage(static_cast<unsigned>(codePage)))
            return fail("put_Encoding", kEncodingNotConverted, {{"encoding", text.getString()}});
        // The tree's texts follow the charset its declaration names.
        char32_t lacking = 0;
        if (!node_->redeclareEncoding(text.getString(), &lacking))
            return fail("put_Encoding", kTreeNotInEncoding,
                        {{"encoding", text.getString()}, {"character", characterCode(lacking).c_str()}});
        return S_OK;
    });
}

HRESULT CNorvaneXml::get_HttpParamName(BSTR* name)
{
    // A null httpParamName_ means that no name was ever set, and only then is the default
    // returned. Once a name has been put, even an empty one, the default no longer applies.
    if (name)
        *name = httpParamName_ ? httpParamName_->toBstr() : SysAllocString(u"xml");
    return S_OK;
}

HRESULT CNorvaneXml::put_HttpParamName(BSTR name)
{
    return guarded("put_HttpParamName", [&] {
        // setString below receives a plain C string, so a name with a NUL inside would be cut
        // there without notice.
        if (holdsNul({name}))
            return fail("put_HttpParamName", kNulInText);
        if (!httpParamName_)
            httpParamName_ = std::make_unique<StringBuffer>();
        httpParamName_->setString(textOf(name).getString());
        return S_OK;
    });
}

HRESULT CNorvaneXml::get_ErrorLogHtml(BSTR* html)
{
    // Looks at log_ itself instead of calling log(): without a log nothing is rendered and the
    // call still succeeds. The XML and plain text forms below do the same.
    return writtenText(html, [&](StringBuffer& text) {
        if (log_)
            log_->renderHtml(text);
    });
}

HRESULT CNorvaneXml::get_ErrorLogXml(BSTR* xml)
{
    return writtenText(xml, [&](StringBuffer& text) {
        if (log_)
            log_->renderXml(text);
    });
}

HRESULT CNorvaneXml::get_ErrorLogText(BSTR* text)
{
    return writtenText(text, [&](StringBuffer& rendered) {
        if (log_)
            log_->renderText(rendered);
    });
}

// ---------------------------------------------------------------- methods

HRESULT CNorvaneXml::AppendToContent(BSTR str)
{
    return guarded("AppendToContent", [&] {
        // The second argument that put_Content passes is left out here, as no step below drops
        // control characters.
        if (auto fault = textFault({str}))
            return refuse("AppendToContent", *fault);
        StringBuffer text = textOf(str);
        // Returns before the node is touched, so appending nothing to a node without content does
        // not give it any.
        if (text.isEmpty())
            return S_OK;
        // The slower path is needed only when the charset keeps references and an '&' is already
        // held. Held "&#6" and appended "5;" would otherwise meet as "&#65;". The search goes by
        // size, so a NUL in the content does not end it early.
        if (TreeCharset::of(node_.get()).keepsReferences() && node_->hasContent() &&
            std::memchr(node_->getContent(), '&', static_cast<std::size_t>(node_->contentBuffer().getSize()))) {
            // An '&' held before could join with the appended text into a reference
            // or an escape: the whole content is held anew.
            const StringBuffer& held = node_->contentBuffer();
            std::string whole;
            // The held bytes are in the tree's charset and the new text is in UTF-8, so the old
            // part is brought back to UTF-8 before the two are joined.
            TreeCharset::of(node_.get()).toUtf8({held.getString(), static_cast<std::size_t>(held.getSize())},
                                                TreeCharset::As::Text, whole);
            whole.append(text.getString(), static_cast<std::size_t>(text.getSize()));
            StringBuffer joined(whole.data(), static_cast<int>(whole.size()));
            holdIn(node_.get(), joined, TreeCharset::As::Text);
            // Replaces the content instead of appending, because joined already contains the old
            // part.
            node_->setContent(joined.getString());
            return S_OK;
        }
        // With no '&' held, nothing can join across the seam, so converting the new piece alone is
        // enough.
        holdIn(node_.get(), text, TreeCharset::As::Text);
        node_->appendContent(text.getString());
        return S_OK;
    });
}

HRESULT CNorvaneXml::AddAttribute(BSTR name, BSTR value)
{
    return guarded("AddAttribute", [&] {
        if (!name || !value)
            return fail("AddAttribute", "Parameter is NULL");
        if (auto fault = textFault({name, value}))
            return refuse("AddAttribute", *fault);
        TrimmedText trimmed(name);
        if (!isXmlName(trimmed))
            return fail("AddAttribute", kBadAttributeName, {{"name", trimmed.getString()}});
        char32_t lacking = 0;
        // XML allows no character reference in a name, so a name with a character the charset
        // lacks has to be refused. The value below is converted as text and does not refuse the
        // call.
        if (!holdIn(node_.get(), trimmed, TreeCharset::As::Name, &lacking))
            return refuseName("AddAttribute", lacking);
        StringBuffer text = textOf(value);
        holdIn(node_.get(), text, TreeCharset::As::Text);
        node_->addAttribute(trimmed.getString(), text.getString());
        return S_OK;
    });
}

HRESULT CNorvaneXml::UpdateAttribute(BSTR name, BSTR value)
{
    return guarded("UpdateAttribute", [&] {
        if (auto fault = textFault({name, value}))
            return refuse("UpdateAttribute", *fault);
        // The name is not trimmed here, unlike in AddAttribute: " id" is refused as a name instead
        // of being read as "id".
        StringBuffer attrName = textOf(name);
        if (!isXmlName(attrName))
            return fail("UpdateAttribute", kBadAttributeName, {{"name", attrName.getString()}});
        char32_t lacking = 0;
        if (!holdIn(node_.get(), attrName, TreeCharset::As::Name, &lacking))
            return refuseName("UpdateAttribute", lacking);
        StringBuffer text = textOf(value);
        holdIn(node_.get(), text, TreeCharset::As::Text);
        node_->updateAttribute(attrName.getString(), text.getString());
        return S_OK;
    });
}

HRESULT CNorvaneXml::RemoveAttribute(BSTR name)
{
    return guarded("RemoveAttribute", [&] {
        if (!name)
            return fail("RemoveAttribute", "Parameter is NULL");
        TrimmedText trimmed(name);
        if (holdIn(node_.get(), trimmed, TreeCharset::As::Name)) // one the charset cannot hold is not there
            node_->removeAttribute(trimmed.getString());
        return S_OK;
    });
}

HRESULT CNorvaneXml::RemoveAllAttributes()
{
    return guarded("RemoveAllAttributes", [&] {
        node_->removeAllAttributes();
        return S_OK;
    });
}

HRESULT CNorvaneXml::GetAttributeName(LONG index, BSTR* name)
{
    // Cleared before the guarded part, so every failing way out leaves the caller with null.
    if (name)
        *name = nullptr;
    return guarded("GetAttributeName", [&] {
        if (!name)
            return fail("GetAttributeName", "Parameter is NULL");
        StringBuffer text;
        node_->getAttributeName(index, text);
        // An attribute name has at least one character, so an empty text shows that the index has
        // no attribute.
        if (text.isEmpty())
            return fail("GetAttributeName", "No attribute at this index", {{"index", int(index)}});
        return returnHeld("GetAttributeName", text.getString(), text.getSize(), TreeCharset::As::Name, name);
    });
}

HRESULT CNorvaneXml::GetAttributeValue(LONG index, BSTR* value)
{
    if (value)
        *value = nullptr;
    return guarded("GetAttributeValue", [&] {
        if (!value)
            return fail("GetAttributeValue", "Parameter is NULL");
        StringBuffer text;
        // A missing attribute gives an empty text and success, unlike in GetAttributeName. The
        // caller cannot tell it from an attribute whose value is empty.
        if (!node_->getAttributeValue(index, text))
            text.clear();
        return returnHeld("GetAttributeValue", text.getString(), text.getSize(), TreeCharset::As::Text, value);
    });
}

HRESULT CNorvaneXml::GetAttrValue(BSTR name, BSTR* value)
{
    if (value)
        *value = nullptr;
    return guarded("GetAttrValue", [&] {
        if (!name || !value)
            return fail("GetAttrValue", "Parameter is NULL");
        TrimmedText trimmed(name);
        StringBuffer text;
        // The name must be converted first, since the node's names are in the tree's charset. One
        // that cannot be held skips the lookup and gives an empty text, as a missing attribute
        // does.
        if (!holdIn(node_.get(), trimmed, TreeCharset::As::Name) || !node_->getAttrValue(trimmed.getString(), text))
            text.clear();
        return returnHeld("GetAttrValue", text.getString(), text.getSize(), TreeCharset::As::Text, value);
    });
}

HRESULT CNorvaneXml::HasAttrWithValue(BSTR name, BSTR value, LONG* result)
{
    if (result)
        *result = 0;
    return guarded("HasAttrWithValue", [&] {
        if (!name || !result)
            return fail("HasAttrWithValue", "Parameter is NULL");
        TrimmedText trimmed(name);
        // Only the name is trimmed; spaces around the value count in the comparison. Both are
        // converted in place before hasAttrWithValue reads them, so the order of the conditions
        // below matters.
        StringBuffer text = textOf(value);
        *result = holdIn(node_.get(), trimmed, TreeCharset::As::Name) && holdIn(node_.get(), text, TreeCharset::As::Text) &&
                          node_->hasAttrWithValue(trimmed.getString(), text.getString())
                      ? 1
                      : 0;
        return S_OK;
    });
}

HRESULT CNorvaneXml::SaveXmlLog(BSTR fileName)
{
    // The context is entered without trimming: the log being saved stays whole.
    log().enterContext("SaveXmlLog", true);
    // The context is already open here, so every way out below has to close it with leaveContext
    // instead of going through refuse, which would enter a second one.
    if (!fileName) {
        logError("Parameter is NULL");
        return leaveContext(true);
    }
    // The path is passed on as a C string, which would end at the NUL and name another file.
    if (holdsNul({fileName})) {
        logError(kNulInFileName);
        return leaveContext(true);
    }
    // A caught fault is only logged: the call still succeeds.
    return guarded("SaveXmlLog", [&] {
        TrimmedText path(fileName);
        if (!log().saveXmlLog(true, path.getString())) {
            // Reported, not swallowed: the caller must learn that no log file exists.
            logError("Failed to write file");
            logItems({{"filename", path.getString()}});
            return leaveContext(true);
        }
        // The context is closed only after the write, so the log is saved while this call's own
        // context is still open.
        return leaveContext(false);
    }, "Unexpected error in SaveXmlLog.", FaultIn::OpenContextLogOnly);
}

HRESULT CNorvaneXml::ErrorLogClear()
{
    // Without a log there is nothing to clear, and none is created for it.
    if (log_)
        log_->clearLog();
    return S_OK;
}
