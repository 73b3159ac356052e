#pragma once
// A node object of the XML component (NorvaneXml, reached through COM) as the
// program uses it: one owning handle per node, texts as QString.
#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

struct INorvaneXml;

namespace stratik {

class XmlNode {
public:
    XmlNode() = default;
    XmlNode(const XmlNode& other);
    XmlNode(XmlNode&& other) noexcept;
    XmlNode& operator=(XmlNode other) noexcept;
    ~XmlNode();

    // A new, empty node object; a null handle (and the reason in *error) when the
    // component cannot be created.
    static XmlNode create(QString* error = nullptr);

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }

    // Replaces the tree by the file's; false when it is missing or does not parse.
    bool loadFile(const QString& path);
    // The same for a file's bytes the caller has read: parsed in place, not read again.
    bool loadBytes(const QByteArray& bytes);
    // Loads bytes through the validating parser (libxml2), which refuses what is not
    // well-formed XML (an attribute given twice, say): false, with its reason in
    // *reason, when it refuses them.
    bool loadBytesValidated(const QByteArray& bytes, QString* reason = nullptr);
    // Writes the whole tree to path through the program's writer (the old file
    // stays whole when a step fails); false with *reason set to the failure in
    // the writer's words ("No space left on device while syncing the file to
    // disk", "The file is read-only"), or to the component's log when it gave
    // none, and *systemError to the system's error number (0 when none).
    bool save(const QString& path, QString* reason = nullptr, int* systemError = nullptr);

    QString tag() const;
    bool setTag(const QString& tag);
    QString content() const;
    // Value of the attribute, "" when the node has none of that name.
    QString attr(const QString& name) const;
    // Values and contents are stored without the characters XML cannot hold
    // (ui::storableText); false on failure.
    bool addAttribute(const QString& name, const QString& value);
    // Replaces the attribute of that name (adds it when missing); false on failure.
    bool updateAttribute(const QString& name, const QString& value);
    // Removes the attribute of that name (nothing when there is none) / every attribute.
    bool removeAttribute(const QString& name);
    bool removeAllAttributes();
    // Sets the element's text content; false on failure.
    bool setContent(const QString& content);

    // A new last child; null on failure.
    XmlNode newChild(const QString& tag, const QString& content = {});
    // First child with the tag / the n-th (0-based); null when there is none.
    XmlNode childWithTag(const QString& tag) const;
    XmlNode nthChildWithTag(const QString& tag, int n) const;
    int countWithTag(const QString& tag) const;
    int numChildren() const;
    XmlNode child(int index) const;
    // Every child with the tag, in document order, found in one pass over the children
    // (where nthChildWithTag in a loop would start again from the first each time).
    QList<XmlNode> childrenWithTag(const QString& tag) const;
    // The element's attributes as (name, value), in document order.
    QList<std::pair<QString, QString>> attributes() const;

    // Exchanges the subtrees of the two nodes, each keeping its place.
    bool swapTree(const XmlNode& other);
    // Moves child (and its subtree) from wherever it is to the end of this node's children.
    bool addChildTree(const XmlNode& child);
    // Detaches this node (and its subtree) from its tree.
    bool removeFromTree();

    // The component's error log of this node object, for messages.
    QString errorText() const;

private:
    explicit XmlNode(INorvaneXml* adopted) : node_(adopted) {}
    INorvaneXml* node_ = nullptr;
};

} // namespace stratik
