// Life, COM plumbing and the shared failure sequence of the node object.
#include "CNorvaneXml.h"

#include "ConnectionPoint.h"
#include "ComEnumerator.h"
#include "NorvaneXmlDispatch.h"
#include "ServerModule.h"

#include "core/Logger.h"
#include "core/RichErrorInfo.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <new>

namespace {

constexpr char kLogName[] = "NorvaneXml2_8_0";
constexpr char kErrorSource[] = "NorvaneXml.NorvaneXml";

// Asked of an INorvaneXml to learn whether this component implements it: only the
// node object answers it (with its own INorvaneXml), so a foreign implementation
// says E_NOINTERFACE. Private to the component, never published.
constexpr IID IID_NorvaneXmlNodeObject = {0x1E5F629E, 0xA7DF, 0x411D, {0xA9, 0x5A, 0xB3, 0x61, 0xD3, 0xBC, 0x58, 0xB8}};

} // namespace

// ---------------------------------------------------------------- life

CNorvaneXml::CNorvaneXml(IUnknown* outer) : identity_(this, outer)
{
    ServerModule::objectCreated();
}

CNorvaneXml::~CNorvaneXml()
{
    node_.reset(); // the tree may go with it, before the module counts this object gone
    ServerModule::objectDestroyed();
}

HRESULT CNorvaneXml::createInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    *ppv = nullptr;
    CNorvaneXml* object = createNodeObject(outer);
    if (!object)
        return E_OUTOFMEMORY;
    HRESULT hr = object->identity_.QueryInterface(riid, ppv);
    object->identity_.Release(); // the creation's own reference
    return hr;
}

CNorvaneXml* CNorvaneXml::createNodeObject(IUnknown* outer)
{
    CNorvaneXml* object = new (std::nothrow) CNorvaneXml(outer);
    if (!object)
        return nullptr;
    try {
        object->startNewTree();
    } catch (...) {
        delete object;
        return nullptr;
    }
    return object;
}

// The question goes to an object that may be written in any language, with no C++
// type information beside its vtable: the sanitizer's vptr check would misread it.
__attribute__((no_sanitize("vptr"))) CNorvaneXml* CNorvaneXml::fromInterface(INorvaneXml* p)
{
    void* own = nullptr;
    if (!p || p->QueryInterface(IID_NorvaneXmlNodeObject, &own) != S_OK || !own)
        return nullptr;
    auto* node = static_cast<INorvaneXml*>(own);
    node->Release(); // the caller's reference keeps the object alive
    return static_cast<CNorvaneXml*>(node);
}

INorvaneXml* CNorvaneXml::wrapNode(TreeNode* node)
{
    CNorvaneXml* object = new (std::nothrow) CNorvaneXml(nullptr);
    if (!object)
        return nullptr;
    object->node_.reset(node);
    return static_cast<INorvaneXml*>(object); // the creation's reference is the caller's
}

INorvaneXml* CNorvaneXml::newChildObject(const char* tag, const char* content, char32_t* lacking)
{
    CNorvaneXml* object = new (std::nothrow) CNorvaneXml(nullptr);
    if (!object)
        return nullptr;
    // Made as a tree of its own, which holds UTF-8: appending moves its texts
    // into this tree's charset.
    TreeNode* child = new (std::nothrow) TreeNode(tag, content);
    if (!child || !node_->appendChild(child, lacking)) {
        delete child;
        delete object;
        return nullptr;
    }
    object->node_.reset(child);
    return static_cast<INorvaneXml*>(object);
}

void CNorvaneXml::startNewTree()
{
    node_.reset(new TreeNode("unnamed", nullptr));
}

void CNorvaneXml::setNode(TreeNode* node)
{
    if (node)
        node_.reset(node);
}

// ---------------------------------------------------------------- IUnknown

void* CNorvaneXml::ownInterface(REFIID riid)
{
    if (riid == IID_INorvaneXml || riid == IID_IDispatch || riid == IID_NorvaneXmlNodeObject)
        return static_cast<INorvaneXml*>(this);
    if (riid == IID_INorvaneXmlFileStatus)
        return static_cast<INorvaneXmlFileStatus*>(this);
    if (riid == IID_INorvaneXmlBytes)
        return static_cast<INorvaneXmlBytes*>(this);
    if (riid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(this);
    if (riid == IID_IConnectionPointContainer)
        return static_cast<IConnectionPointContainer*>(this);
    return nullptr;
}

HRESULT CNorvaneXml::QueryInterface(REFIID riid, void** ppv)
{
    // Answered here as well as by the identity: an aggregating object need not pass
    // the private IID on, and its inner node object must still be recognised.
    if (ppv && riid == IID_NorvaneXmlNodeObject) {
        *ppv = static_cast<INorvaneXml*>(this);
        AddRef();
        return S_OK;
    }
    return identity_.controlling()->QueryInterface(riid, ppv);
}
ULONG CNorvaneXml::AddRef() { return identity_.controlling()->AddRef(); }
ULONG CNorvaneXml::Release() { return identity_.controlling()->Release(); }

// ---------------------------------------------------------------- IDispatch

HRESULT CNorvaneXml::GetTypeInfoCount(UINT* count) { return dispatchTypeInfoCount(count); }

HRESULT CNorvaneXml::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return dispatchNoTypeInfo(info); }

HRESULT CNorvaneXml::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return dispatchGetIDsOfNames<INorvaneXml>(norvaneXmlDispatchTable(), names, count, ids);
}

HRESULT CNorvaneXml::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* excepInfo, UINT* argErr)
{
    return dispatchInvoke<INorvaneXml>(norvaneXmlDispatchTable(), this, id, flags, params, result,
                                       excepInfo, argErr);
}

// ---------------------------------------------------------------- error info, events

HRESULT CNorvaneXml::InterfaceSupportsErrorInfo(REFIID riid)
{
    return riid == IID_INorvaneXml ? S_OK : S_FALSE;
}

HRESULT CNorvaneXml::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    IConnectionPoint* events = nullptr;
    IConnectionPoint* notify = nullptr;
    FindConnectionPoint(DIID__INorvaneXmlEvents, &events);
    FindConnectionPoint(IID_IPropertyNotifySink, &notify);
    *ppEnum = new ::EnumConnectionPoints({events, notify});
    events->Release();
    notify->Release();
    return S_OK;
}

HRESULT CNorvaneXml::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP)
{
    if (!ppCP)
        return E_POINTER;
    *ppCP = nullptr;
    std::unique_ptr<ConnectionPoint>* point = nullptr;
    if (riid == DIID__INorvaneXmlEvents)
        point = &events_;
    else if (riid == IID_IPropertyNotifySink)
        point = &propertyNotify_;
    else
        return CONNECT_E_NOCONNECTION;
    if (!*point)
        *point = std::make_unique<ConnectionPoint>(riid, static_cast<IConnectionPointContainer*>(this));
    *ppCP = point->get();
    (*ppCP)->AddRef();
    return S_OK;
}

void CNorvaneXml::fireEvent(int, int, int percentDone, const char*)
{
    parseProgress(percentDone);
}

void CNorvaneXml::parseProgress(int percent)
{
    if (events_)
        events_->fireLong(DISPID_ParsePercentDone, percent);
}

// ---------------------------------------------------------------- log and failures

Logger& CNorvaneXml::log()
{
    if (!log_) {
        log_ = std::make_unique<Logger>();
        log_->setName(kLogName);
    }
    return *log_;
}

void CNorvaneXml::enterContext(const char* name)
{
    Logger& l = log();
    l.trimLog();
    l.enterContext(name, true);
}

void CNorvaneXml::logError(const char* message) { log().logError(message); }

void CNorvaneXml::logItems(std::initializer_list<LogItem> items)
{
    for (const LogItem& item : items) {
        if (item.isNumber)
            log().logDataInt(item.name, item.number);
        else
            log().logData(item.name, item.text ? item.text : "");
    }
}

HRESULT CNorvaneXml::leaveContext(bool failed)
{
    log().leaveContext();
    if (!failed)
        return S_OK;
    setErrorInfoFromLog();
    return E_FAIL;
}

HRESULT CNorvaneXml::fail(const char* context, const char* message, std::initializer_list<LogItem> items)
{
    enterContext(context);
    logError(message);
    logItems(items);
    return leaveContext(true);
}

HRESULT CNorvaneXml::faultInOpenContext(const char* message, const StringBuffer* progress,
                                        std::initializer_list<LogItem> details, bool failed)
{
    if (progress)
        log().logData("tracking", progress->getString());
    logError(message);
    logItems(details);
    return leaveContext(failed);
}

void CNorvaneXml::setErrorInfoFromLog()
{
    StringBuffer summary;
    log().appendLastErrorText(summary);
    RichErrorInfo info;
    info.setGuid(IID_INorvaneXml);
    info.setSource(kErrorSource);
    info.setErrorInfo(summary); // when no error object can be made, the E_FAIL stands alone
}

