/*
 * Wraps one counted reference to a node of the XML component, so that callers work with QString
 * and bool instead of COM pointers, BSTRs and HRESULTs. Arguments go out through bstr, or through
 * storable where text is stored, and string results come back through take, which also frees them.
 * A null handle is a legal state: reads on it give an empty text, zero or an empty list, and
 * changes give false. Copies of a handle share one node, so a change made through one shows in the
 * other.
 */
#include "core/XmlNode.h"

#include <QStringList>

#include <NorvaneXml.h>
#include <com/bstr.h>
#include <ui/StorableText.h>

#include <utility>

namespace stratik {
namespace {

// The length goes along with the pointer, so a text with a NUL inside keeps its full size in
// UTF-16 units. Callers use the result as a temporary, which lives until the call it is passed to
// has returned.
com::Bstr bstr(const QString& text)
{
    return com::Bstr(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                         static_cast<size_t>(text.size())));
}

// A text to store: the component refuses characters XML cannot hold, which a
// file written before the boxes dropped them may still have given a control.
com::Bstr storable(const QString& text) { return bstr(ui::storableText(text)); }

// Takes the BSTR result of a call and frees it.
QString take(BSTR b)
{
    // A null BSTR, left when a getter was skipped or set nothing, has length 0 and may be freed,
    // so it becomes an empty text.
    QString text = QString::fromUtf16(b ? b : u"", SysStringLen(b));
    SysFreeString(b);
    return text;
}

} // namespace

XmlNode::XmlNode(const XmlNode& other) : node_(other.node_)
{
    if (node_)
        node_->AddRef();
}

// The reference changes hands without AddRef; the source must end up null, or both destructors
// would release the same reference.
XmlNode::XmlNode(XmlNode&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}

// The parameter already holds its own reference, copied or moved in, so the swap hands it the old
// node and its destructor releases that. Assigning a handle to itself thus keeps the node alive.
XmlNode& XmlNode::operator=(XmlNode other) noexcept
{
    std::swap(node_, other.node_);
    return *this;
}

XmlNode::~XmlNode()
{
    if (node_)
        node_->Release();
}

XmlNode XmlNode::create(QString* error)
{
    INorvaneXml* node = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_NorvaneXml, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml,
                                  reinterpret_cast<void**>(&node));
    if (FAILED(hr) || !node) {
        // Cast to unsigned, a failed result prints as its usual eight hex digits: -2147467262
        // gives 0x80004002.
        if (error)
            *error = QStringLiteral("The XML component NorvaneXml is not available (error 0x%1).")
                         .arg(static_cast<uint32_t>(hr), 8, 16, QLatin1Char('0'));
        return {};
    }
    return XmlNode(node);
}

bool XmlNode::loadFile(const QString& path)
{
    LONG ok = 0;
    // Two answers must agree: the call has to return exactly S_OK and the component has to set ok,
    // which starts at 0 so that an untouched value counts as failure.
    return node_ && node_->LoadXmlFile(bstr(path).get(), &ok) == S_OK && ok != 0;
}

bool XmlNode::loadBytesValidated(const QByteArray& bytes, QString* reason)
{
    if (!node_)
        return false;
    LONG was = 0;
    // The parser choice is a setting of the node object, not of one load, so the old value is put
    // back whether or not the load worked.
    node_->get_ValidatingParser(&was);
    node_->put_ValidatingParser(1);
    const bool loaded = loadBytes(bytes);
    node_->put_ValidatingParser(was);
    if (!loaded && reason)
        *reason = errorText().trimmed();
    return loaded;
}

bool XmlNode::loadBytes(const QByteArray& bytes)
{
    INorvaneXmlBytes* loader = nullptr;
    if (!node_ || node_->QueryInterface(IID_INorvaneXmlBytes, reinterpret_cast<void**>(&loader)) != S_OK || !loader)
        return false;
    LONG ok = 0;
    // A QByteArray's bytes are followed by a NUL, as the component asks.
    const bool loaded = loader->LoadXmlBytes(bytes.constData(), bytes.size(), &ok) == S_OK && ok != 0;
    loader->Release();
    return loaded;
}

bool XmlNode::save(const QString& path, QString* reason, int* systemError)
{
    if (systemError)
        *systemError = 0;
    if (node_ && node_->SaveXml(bstr(path).get()) == S_OK)
        return true;
    LONG error = 0;
    QString words;
    // The writer's words come through a second interface. When that is not offered or has no
    // words, the reason falls back to the component's log.
    INorvaneXmlFileStatus* status = nullptr;
    if (node_ && node_->QueryInterface(IID_INorvaneXmlFileStatus, reinterpret_cast<void**>(&status)) == S_OK &&
        status) {
        BSTR text = nullptr;
        if (status->GetLastFileError(&error, &text) == S_OK)
            words = take(text);
        status->Release();
    }
    if (systemError)
        *systemError = error;
    if (reason)
        *reason = words.isEmpty() ? errorText() : words;
    return false;
}

QString XmlNode::tag() const
{
    BSTR b = nullptr;
    if (node_)
        node_->get_Tag(&b);
    return take(b);
}

bool XmlNode::setTag(const QString& tag) { return node_ && node_->put_Tag(bstr(tag).get()) == S_OK; }

QString XmlNode::content() const
{
    BSTR b = nullptr;
    if (node_)
        node_->get_Content(&b);
    return take(b);
}

QString XmlNode::attr(const QString& name) const
{
    BSTR b = nullptr;
    if (node_)
        node_->GetAttrValue(bstr(name).get(), &b);
    return take(b);
}

bool XmlNode::addAttribute(const QString& name, const QString& value)
{
    return node_ && node_->AddAttribute(bstr(name).get(), storable(value).get()) == S_OK;
}

bool XmlNode::updateAttribute(const QString& name, const QString& value)
{
    return node_ && node_->UpdateAttribute(bstr(name).get(), storable(value).get()) == S_OK;
}

bool XmlNode::removeAttribute(const QString& name)
{
    return node_ && node_->RemoveAttribute(bstr(name).get()) == S_OK;
}

bool XmlNode::removeAllAttributes() { return node_ && node_->RemoveAllAttributes() == S_OK; }

bool XmlNode::setContent(const QString& content)
{
    return node_ && node_->put_Content(storable(content).get()) == S_OK;
}

XmlNode XmlNode::newChild(const QString& tag, const QString& content)
{
    INorvaneXml* child = nullptr;
    if (node_ && node_->NewChild(bstr(tag).get(), storable(content).get(), &child) == S_OK)
        return XmlNode(child);
    return {};
}

XmlNode XmlNode::childWithTag(const QString& tag) const
{
    INorvaneXml* child = nullptr;
    if (node_ && node_->GetChildWithTag(bstr(tag).get(), &child) == S_OK)
        return XmlNode(child);
    return {};
}

XmlNode XmlNode::nthChildWithTag(const QString& tag, int n) const
{
    INorvaneXml* child = nullptr;
    if (node_ && n >= 0 && node_->GetNthChildWithTag(bstr(tag).get(), n, &child) == S_OK)
        return XmlNode(child);
    // A result other than S_OK may still have come with a node; no handle would own it here, so
    // its reference is dropped.
    if (child)
        child->Release();
    return {};
}

int XmlNode::countWithTag(const QString& tag) const
{
    LONG n = 0;
    if (node_)
        node_->NumChildrenHavingTag(bstr(tag).get(), &n);
    return n;
}

int XmlNode::numChildren() const
{
    LONG n = 0;
    if (node_)
        node_->get_NumChildren(&n);
    return n;
}

XmlNode XmlNode::child(int index) const
{
    INorvaneXml* child = nullptr;
    if (node_ && node_->GetChild(index, &child) == S_OK)
        return XmlNode(child);
    if (child)
        child->Release();
    return {};
}

QList<XmlNode> XmlNode::childrenWithTag(const QString& tag) const
{
    QList<XmlNode> out;
    const int n = numChildren();
    // A child that does not match is released when c leaves scope; a match is moved into the list
    // and takes its reference along. The tag comparison is exact, including case.
    for (int i = 0; i < n; ++i)
        if (XmlNode c = child(i); c.tag() == tag)
            out.append(std::move(c));
    return out;
}

QList<std::pair<QString, QString>> XmlNode::attributes() const
{
    QList<std::pair<QString, QString>> out;
    LONG n = 0;
    if (!node_ || node_->get_NumAttributes(&n) != S_OK)
        return out;
    for (LONG i = 0; i < n; ++i) {
        BSTR name = nullptr, value = nullptr;
        // Both pointers start as null, so a name or value that cannot be fetched becomes an empty
        // text and the pair keeps its place.
        node_->GetAttributeName(i, &name);
        node_->GetAttributeValue(i, &value);
        out.append({take(name), take(value)});
    }
    return out;
}

bool XmlNode::swapTree(const XmlNode& other)
{
    return node_ && other.node_ && node_->SwapTree(other.node_) == S_OK;
}

bool XmlNode::addChildTree(const XmlNode& child)
{
    return node_ && child.node_ && node_->AddChildTree(child.node_) == S_OK;
}

bool XmlNode::removeFromTree() { return node_ && node_->RemoveFromTree() == S_OK; }

QString XmlNode::errorText() const
{
    BSTR b = nullptr;
    if (node_)
        node_->get_ErrorLogText(&b);
    return take(b).trimmed();
}

} // namespace stratik
