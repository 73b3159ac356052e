#pragma once
// The node object: a cursor on one node of a shared XML tree, reached through the
// dual interface INorvaneXml. The tree lives while any node object points into it
// (each holds a NodeRef); every node an operation hands back is a new node object on
// the same tree.
#include <NorvaneXml.h>

#include "ComIdentity.h"

#include "core/FireComEvent.h"
#include "core/NodeRef.h"
#include "core/TreeCharset.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class ConnectionPoint;
class Logger;
class ProgressMonitor;
class StringBuffer;

struct TextFault;

class CNorvaneXml final : public INorvaneXml,
                          public INorvaneXmlFileStatus,
                          public INorvaneXmlBytes,
                          public ISupportErrorInfo,
                          public IConnectionPointContainer,
                          public FireComEvent {
public:
    // Class factory entry: a new object (aggregated when outer is given) answering riid.
    static HRESULT createInstance(IUnknown* outer, REFIID riid, void** ppv);
    // The implementation behind an INorvaneXml pointer of this component; null for any
    // other implementation. Leaves the reference count as it was.
    static CNorvaneXml* fromInterface(INorvaneXml* p);

    // ---- IUnknown (delegates to the controlling unknown) ----
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // ---- IDispatch ----
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override;

    // ---- INorvaneXmlFileStatus ----
    HRESULT GetLastFileError(LONG* systemError, BSTR* text) override;

    // ---- INorvaneXmlBytes ----
    HRESULT LoadXmlBytes(const char* bytes, int64_t length, LONG* success) override;

    // ---- ISupportErrorInfo ----
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

    // ---- IConnectionPointContainer ----
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

    // ---- FireComEvent: parse progress becomes ParsePercentDone ----
    void fireEvent(int eventCode, int value, int percentDone, const char* context) override;

    // ---- INorvaneXml: content, attributes and the log ----
    HRESULT get_Version(BSTR* version) override;
    HRESULT get_NumAttributes(LONG* count) override;
    HRESULT get_Tag(BSTR* tag) override;
    HRESULT put_Tag(BSTR tag) override;
    HRESULT get_Content(BSTR* content) override;
    HRESULT put_Content(BSTR content) override;
    HRESULT get_Cdata(LONG* flag) override;
    HRESULT put_Cdata(LONG flag) override;
    HRESULT get_TreeId(LONG* id) override;
    HRESULT get_Standalone(BSTR* value) override;
    HRESULT put_Standalone(BSTR value) override;
    HRESULT get_Encoding(BSTR* value) override;
    HRESULT put_Encoding(BSTR value) override;
    HRESULT get_HttpParamName(BSTR* name) override;
    HRESULT put_HttpParamName(BSTR name) override;
    HRESULT get_ErrorLogHtml(BSTR* html) override;
    HRESULT get_ErrorLogXml(BSTR* xml) override;
    HRESULT get_ErrorLogText(BSTR* text) override;
    HRESULT AppendToContent(BSTR str) override;
    HRESULT AddAttribute(BSTR name, BSTR value) override;
    HRESULT UpdateAttribute(BSTR name, BSTR value) override;
    HRESULT RemoveAttribute(BSTR name) override;
    HRESULT RemoveAllAttributes() override;
    HRESULT GetAttributeName(LONG index, BSTR* name) override;
    HRESULT GetAttributeValue(LONG index, BSTR* value) override;
    HRESULT GetAttrValue(BSTR name, BSTR* value) override;
    HRESULT HasAttrWithValue(BSTR name, BSTR value, LONG* result) override;
    HRESULT SaveXmlLog(BSTR fileName) override;
    HRESULT ErrorLogClear() override;

    // ---- INorvaneXml: navigation and tree editing ----
    HRESULT get_NumChildren(LONG* count) override;
    HRESULT GetChild(LONG index, INorvaneXml** child) override;
    HRESULT ExtractChildByIndex(LONG index, INorvaneXml** child) override;
    HRESULT ExtractChildByName(BSTR tag, BSTR attrName, BSTR attrValue, INorvaneXml** child) override;
    HRESULT NumChildrenHavingTag(BSTR tag, LONG* count) override;
    HRESULT GetNthChildWithTag(BSTR tag, LONG n, INorvaneXml** child) override;
    HRESULT NewChild(BSTR tag, BSTR content, INorvaneXml** child) override;
    HRESULT FindOrAddNewChild(BSTR tag, INorvaneXml** child) override;
    HRESULT SearchForTag(INorvaneXml* after, BSTR tag, INorvaneXml** found) override;
    HRESULT SearchForContent(INorvaneXml* after, BSTR tag, BSTR contentPattern,
                             INorvaneXml** found) override;
    HRESULT SearchAllForContent(INorvaneXml* after, BSTR contentPattern, INorvaneXml** found) override;
    HRESULT SearchForAttribute(INorvaneXml* after, BSTR tag, BSTR attr, BSTR valuePattern,
                               INorvaneXml** found) override;
    HRESULT GetParent(INorvaneXml** parent) override;
    HRESULT FirstChild(INorvaneXml** child) override;
    HRESULT LastChild(INorvaneXml** child) override;
    HRESULT NextSibling(INorvaneXml** sibling) override;
    HRESULT PreviousSibling(INorvaneXml** sibling) override;
    HRESULT GetChildWithTag(BSTR tag, INorvaneXml** child) override;
    HRESULT GetRoot(INorvaneXml** root) override;
    HRESULT SwapNode(INorvaneXml* node) override;
    HRESULT SwapTree(INorvaneXml* tree) override;
    HRESULT AddChildTree(INorvaneXml* tree) override;
    HRESULT RemoveFromTree() override;
    HRESULT Clear() override;
    HRESULT GetChild2(LONG index, INorvaneXml* child) override;
    HRESULT GetChildWithTag2(BSTR tag, INorvaneXml* child) override;
    HRESULT GetParent2(INorvaneXml* parent, LONG* found) override;
    HRESULT FirstChild2(INorvaneXml* child, LONG* found) override;
    HRESULT LastChild2(INorvaneXml* child, LONG* found) override;
    HRESULT NextSibling2(INorvaneXml* sibling, LONG* found) override;
    HRESULT PreviousSibling2(INorvaneXml* sibling, LONG* found) override;
    HRESULT GetRoot2(INorvaneXml* root) override;

    // ---- INorvaneXml: loading and saving ----
    HRESULT get_ValidatingParser(LONG* flag) override;
    HRESULT put_ValidatingParser(LONG flag) override;
    HRESULT get_AutoFix(LONG* flag) override;
    HRESULT put_AutoFix(LONG flag) override;
    HRESULT LoadXml(BSTR xmlData, LONG* success) override;
    HRESULT LoadXmlFile(BSTR fileName, LONG* success) override;
    HRESULT SaveXml(BSTR fileName) override;
    HRESULT GetXml(BSTR* xmlData) override;
    HRESULT ConvertToEncoding(BSTR encoding, LONG* success) override;

    // ---- INorvaneXml: coded content, compression, encryption, HTTP ----
    HRESULT HttpPost(BSTR url, INorvaneXml** response) override;
    HRESULT CompressSubtree() override;
    HRESULT CompressNode() override;
    HRESULT DecompressSubtree() override;
    HRESULT DecompressNode() override;
    HRESULT EncryptNode(BSTR password) override;
    HRESULT DecryptNode(BSTR password) override;
    HRESULT QEncodeContent(BSTR charset, VARIANT content) override;
    HRESULT BEncodeContent(BSTR charset, VARIANT content) override;
    HRESULT DecodeContent(VARIANT* content) override;
    HRESULT SetBinaryContent(LONG zipFlag, LONG encryptFlag, BSTR password, VARIANT content) override;
    HRESULT GetBinaryContent(LONG unzipFlag, LONG decryptFlag, BSTR password, VARIANT* content) override;

    // The current node (never null while the object lives).
    TreeNode* node() const { return node_.get(); }

private:
    // A data entry of a failure: a name with a text or a number.
    struct LogItem {
        LogItem(const char* n, const char* t) : name(n), text(t) {}
        LogItem(const char* n, int v) : name(n), number(v), isNumber(true) {}
        const char* name;
        const char* text = nullptr;
        int number = 0;
        bool isNumber = false;
    };

    friend class ComIdentity<CNorvaneXml>;
    // INorvaneXml (and IDispatch), ISupportErrorInfo and IConnectionPointContainer.
    void* ownInterface(REFIID riid);

    explicit CNorvaneXml(IUnknown* outer);
    virtual ~CNorvaneXml();
    CNorvaneXml(const CNorvaneXml&) = delete;
    CNorvaneXml& operator=(const CNorvaneXml&) = delete;

    // A new node object (aggregated when outer is given) on a fresh "unnamed" tree,
    // holding the creation's reference; null when out of memory.
    static CNorvaneXml* createNodeObject(IUnknown* outer);
    // A new node object on node (one reference, the caller's); null when out of memory.
    static INorvaneXml* wrapNode(TreeNode* node);
    // Appends a new child (tag, content: UTF-8, as a BSTR's byte text) to the
    // current node, its texts in the tree's charset; its object, or null (with the
    // tag's character in *lacking when the charset lacks it).
    INorvaneXml* newChildObject(const char* tag, const char* content, char32_t* lacking = nullptr);
    // Points this object at node (the old tree goes when nobody else holds it); null
    // changes nothing.
    void setNode(TreeNode* node);
    // A fresh "unnamed" root becomes the current node.
    void startNewTree();
    // Loads the tree of a text with the parser chosen, as LoadXml and LoadXmlBytes do:
    // AutoFix first drops text's control characters; the validating parser reads
    // text (converted to UTF-8 first where convertToUtf8); ours reads it through
    // ownParse (text may be null where neither the validating parser nor AutoFix is
    // on). A refused text leaves the tree as it was and says why. Closes the context.
    HRESULT loadParsed(StringBuffer* text, bool convertToUtf8,
                       const std::function<TreeNode*(ProgressMonitor*)>& ownParse, LONG* success);
    // The validating parser's tree of text (converted to UTF-8 first where
    // convertToUtf8); null, with the parser's reason logged, when it refuses the text.
    TreeNode* validatingTree(StringBuffer& text, bool convertToUtf8);

    // ---- the log and the failure sequence ----
    Logger& log();
    // Trims the log, then opens a context (eager operations).
    void enterContext(const char* name);
    void logError(const char* message);
    void logItems(std::initializer_list<LogItem> items);
    // Closes the context; when failed, installs COM error info and returns E_FAIL.
    HRESULT leaveContext(bool failed);
    // The whole failure sequence in a context named after the operation: E_FAIL.
    HRESULT fail(const char* context, const char* message, std::initializer_list<LogItem> items = {});
    // Installs COM error info with the log's last-error summary as description.
    void setErrorInfoFromLog();
    // Logs why a text cannot be stored (MarkupNames.h): its message and the character.
    void logTextFault(const TextFault& fault);
    // The failure sequence for such a text: E_FAIL.
    HRESULT refuse(const char* context, const TextFault& fault);

    // Where guarded logs an escaped exception: in a new context named after the
    // operation, or in the eager context the operation opened itself before the call.
    // OpenContextLogOnly closes that context as succeeded (S_OK): for the operations
    // whose callers learn of a fault only from the log.
    enum class FaultIn { NewContext, OpenContext, OpenContextLogOnly };

    // Runs body, turning an escaped exception into the failure sequence with fault:
    // error info and E_FAIL. With a progress text, that is logged as "tracking" data
    // before the fault, to show how far body got; details are logged after it.
    template <class Body>
    HRESULT guarded(const char* op, Body&& body, const char* fault = "Unexpected error.",
                    FaultIn where = FaultIn::NewContext, const StringBuffer* progress = nullptr,
                    std::initializer_list<LogItem> details = {})
    {
        try {
            return body();
        } catch (...) {
            if (where == FaultIn::NewContext)
                return fail(op, fault, details);
            return faultInOpenContext(fault, progress, details, where == FaultIn::OpenContext);
        }
    }
    // An operation in an eager context of its own, opened here: a missing argument
    // fails with "Parameter is NULL", otherwise body runs under guarded (fault, where)
    // and closes the context itself.
    template <class Body>
    HRESULT inEagerContext(const char* op, bool argumentMissing, Body&& body, const char* fault = "Unexpected error.",
                           FaultIn where = FaultIn::OpenContext)
    {
        enterContext(op);
        return guarded(
            op,
            [&] {
                if (argumentMissing) {
                    logError("Parameter is NULL");
                    return leaveContext(true);
                }
                return body();
            },
            fault, where);
    }
    // Logs message in the open context (after progress, when given, before details)
    // and closes it; failed: error info and E_FAIL, otherwise S_OK.
    HRESULT faultInOpenContext(const char* message, const StringBuffer* progress,
                               std::initializer_list<LogItem> details, bool failed);

    // ---- helpers shared by the operation groups ----
    HRESULT returnNode(TreeNode* node, INorvaneXml** result);   // wrap; null node: S_OK, null
    // returnNode, then closes the eager context (as failed when no object could be made).
    HRESULT returnNodeInContext(TreeNode* node, INorvaneXml** result);
    // *result = a new BSTR of n bytes (-1: up to the NUL); S_OK. A text a BSTR cannot
    // hold (or no memory): the failure sequence in context, *result null, E_FAIL.
    HRESULT returnText(const char* context, const char* bytes, long long n, BSTR* result);
    // The same for a name's or a text's n bytes held in the current node's tree.
    HRESULT returnHeld(const char* context, const char* bytes, long long n, TreeCharset::As as, BSTR* result);
    // The failure sequence for a name whose character the tree's charset lacks: E_FAIL.
    HRESULT refuseName(const char* context, char32_t lacking);
    // Logs that refusal in the open context.
    void logNameNotHeld(char32_t lacking);
    HRESULT childAt(const char* context, LONG index, TreeNode** child);
    HRESULT pointAt(INorvaneXml* target, TreeNode* node, LONG* found);
    // The operations that hand back one node as a new object: find(node) picks it, or
    // fails itself with the failure sequence.
    template <class Find>
    HRESULT nodeObject(const char* op, INorvaneXml** result, Find find, const char* fault = "Unexpected error.");
    // A node next to another (a child, a sibling, the parent, the root), or null.
    using Neighbour = TreeNode* (*)(const TreeNode*);
    // The operations that hand back a neighbour of the current node as a new object,
    // and those that point a caller's object at it.
    HRESULT neighbourObject(const char* op, Neighbour neighbour, INorvaneXml** result, const char* fault);
    HRESULT pointAtNeighbour(const char* op, Neighbour neighbour, INorvaneXml* target, LONG* found);
    // The searches: search(start after, or null) runs in the eager context op.
    template <class Search>
    HRESULT searchObject(const char* op, INorvaneXml* after, INorvaneXml** found, Search search);
    // SwapNode, SwapTree, AddChildTree: step runs on the node of the caller's other object.
    template <class Step>
    HRESULT withOtherNode(const char* op, INorvaneXml* other, Step step);
    // Compressing, decompressing and ciphering the content: step runs on a content that
    // is not empty and answers the log text of its failure, or null.
    template <class Step>
    HRESULT rewriteContent(const char* op, bool argumentMissing, Step step);
    void parseProgress(int percent);

    ComIdentity<CNorvaneXml> identity_;
    std::unique_ptr<Logger> log_;  // made on first use: most node objects never log
    bool validatingParser_ = false;
    bool autoFix_ = false;
    // The last file operation's failure: the system's error number and the words.
    int fileError_ = 0;
    std::string fileErrorText_;
    void setFileError(int error, std::string text);
    NodeRef node_;
    std::unique_ptr<StringBuffer> httpParamName_; // null means the default "xml"
    std::unique_ptr<ConnectionPoint> events_;     // made on first use
    std::unique_ptr<ConnectionPoint> propertyNotify_;
};
