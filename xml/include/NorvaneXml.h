#pragma once
// NorvaneXml: the XML node object as an in-process COM server (libNorvaneXml.so).
//
// A client needs only this header and <com/com.h>: create a node object with
//   CoCreateInstance(CLSID_NorvaneXml, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml, &p)
// and call it through INorvaneXml. Every object returned by an operation is a new
// node object on a node of the same tree (never a copy) and carries one reference
// the caller releases. Every BSTR result is the caller's to free; a result without
// text is an empty BSTR, never null. Operations return S_OK or E_FAIL; an E_FAIL
// leaves COM error info (GetErrorInfo) whose description is the log's summary.
#include <com/com.h>

// ---- Identifiers ----
// Plain constexpr (internal linkage): inline variables would become unique symbols
// that keep the library from unloading.
constexpr GUID LIBID_NORVANEXMLLib = {0x101F9C56, 0xA0F3, 0x455C, {0xAB, 0xBB, 0x19, 0x11, 0x68, 0xAB, 0xCF, 0x94}};
constexpr CLSID CLSID_NorvaneXml = {0xCE2E4226, 0x494A, 0x4DB2, {0x9B, 0x45, 0x7C, 0x85, 0x86, 0xCC, 0x01, 0xA3}};
constexpr IID IID_INorvaneXml = {0x2A401274, 0xF2E0, 0x462F, {0x8D, 0xFC, 0x50, 0xF8, 0xD8, 0x67, 0x57, 0x18}};
constexpr IID DIID__INorvaneXmlEvents = {0xAB8A032C, 0x31A4, 0x4708, {0xA7, 0x53, 0x81, 0x58, 0xD5, 0xB5, 0xC0, 0xB9}};
constexpr CLSID CLSID_XmlFactory = {0x7FAB24D9, 0xF81A, 0x49A3, {0xA0, 0xE9, 0xA3, 0x19, 0x8D, 0xED, 0xF4, 0x54}};
constexpr IID IID_IXmlFactory = {0x624CD0C7, 0xACD8, 0x4E28, {0x83, 0x93, 0x21, 0x37, 0xF8, 0xD7, 0x6D, 0xCE}};

// ProgIDs registered by DllRegisterServer.
constexpr const char16_t* kProgIdNorvaneXml = u"NorvaneXml.NorvaneXml";
constexpr const char16_t* kProgIdXmlFactory = u"NorvaneXml.XmlFactory";

// DISPID of the one event method of _INorvaneXmlEvents: ParsePercentDone([in] long percentDone).
constexpr DISPID DISPID_ParsePercentDone = 1;
// DISPID of IXmlFactory::NewXml.
constexpr DISPID DISPID_NewXml = 1;

// DISPIDs of INorvaneXml (a property's get and put share one).
enum NorvaneXmlDispId : DISPID {
    DISPID_Version = 0x1,
    DISPID_NumAttributes = 0x4,
    DISPID_Tag = 0x5,
    DISPID_Content = 0x6,
    DISPID_NumChildren = 0x7,
    DISPID_ValidatingParser = 0x8,
    DISPID_Cdata = 0x9,
    DISPID_LoadXml = 0xa,
    DISPID_LoadXmlFile = 0xb,
    DISPID_SaveXml = 0xc,
    DISPID_GetXml = 0xd,
    DISPID_AppendToContent = 0xe,
    DISPID_AddAttribute = 0xf,
    DISPID_RemoveAttribute = 0x10,
    DISPID_RemoveAllAttributes = 0x11,
    DISPID_GetAttributeName = 0x12,
    DISPID_GetAttributeValue = 0x13,
    DISPID_GetAttrValue = 0x14,
    DISPID_HasAttrWithValue = 0x15,
    DISPID_SwapNode = 0x16,
    DISPID_SwapTree = 0x17,
    DISPID_AddChildTree = 0x18,
    DISPID_GetChild = 0x19,
    DISPID_ExtractChildByIndex = 0x1a,
    DISPID_ExtractChildByName = 0x1b,
    DISPID_NumChildrenHavingTag = 0x1c,
    DISPID_GetNthChildWithTag = 0x1d,
    DISPID_NewChild = 0x1e,
    DISPID_FindOrAddNewChild = 0x1f,
    DISPID_SearchForTag = 0x20,
    DISPID_SearchForContent = 0x21,
    DISPID_SearchAllForContent = 0x22,
    DISPID_SearchForAttribute = 0x23,
    DISPID_GetParent = 0x24,
    DISPID_AutoFix = 0x25,
    DISPID_Clear = 0x26,
    DISPID_FirstChild = 0x27,
    DISPID_LastChild = 0x28,
    DISPID_NextSibling = 0x29,
    DISPID_PreviousSibling = 0x2a,
    DISPID_TreeId = 0x2b,
    DISPID_GetChildWithTag = 0x2c,
    DISPID_Standalone = 0x2d,
    DISPID_Encoding = 0x2e,
    DISPID_GetRoot = 0x2f,
    DISPID_SaveXmlLog = 0x30,
    DISPID_ConvertToEncoding = 0x31,
    DISPID_HttpPost = 0x32,
    DISPID_CompressSubtree = 0x33,
    DISPID_CompressNode = 0x34,
    DISPID_DecompressSubtree = 0x35,
    DISPID_DecompressNode = 0x36,
    DISPID_EncryptNode = 0x37,
    DISPID_DecryptNode = 0x38,
    DISPID_HttpParamName = 0x3b,
    DISPID_ErrorLogHtml = 0x3c,
    DISPID_ErrorLogXml = 0x3d,
    DISPID_ErrorLogText = 0x3e,
    DISPID_ErrorLogClear = 0x3f,
    DISPID_GetChild2 = 0x40,
    DISPID_GetChildWithTag2 = 0x41,
    DISPID_RemoveFromTree = 0x42,
    DISPID_GetParent2 = 0x43,
    DISPID_FirstChild2 = 0x44,
    DISPID_LastChild2 = 0x45,
    DISPID_NextSibling2 = 0x46,
    DISPID_PreviousSibling2 = 0x47,
    DISPID_GetRoot2 = 0x48,
    DISPID_QEncodeContent = 0x49,
    DISPID_BEncodeContent = 0x4a,
    DISPID_UpdateAttribute = 0x4b,
    DISPID_DecodeContent = 0x4c,
    DISPID_SetBinaryContent = 0x4d,
    DISPID_GetBinaryContent = 0x4e,
};

// ---- INorvaneXml: one node of an XML tree (dual interface, vtable slots 7 to 88) ----
// Property accessors are named get_X / put_X. The comment gives the vtable slot.
struct INorvaneXml : IDispatch {
    virtual HRESULT get_Version(BSTR* version) = 0;                        // 7: "2.8.0"
    virtual HRESULT get_NumAttributes(LONG* count) = 0;                    // 8
    virtual HRESULT get_Tag(BSTR* tag) = 0;                                // 9
    virtual HRESULT put_Tag(BSTR tag) = 0;                                 // 10: trimmed, " "->"_", drops LF CR < > /
    virtual HRESULT get_Content(BSTR* content) = 0;                        // 11
    virtual HRESULT put_Content(BSTR content) = 0;                         // 12: drops control chars but TAB LF CR
    virtual HRESULT get_NumChildren(LONG* count) = 0;                      // 13
    virtual HRESULT get_ValidatingParser(LONG* flag) = 0;                  // 14
    virtual HRESULT put_ValidatingParser(LONG flag) = 0;                   // 15
    virtual HRESULT get_Cdata(LONG* flag) = 0;                             // 16
    virtual HRESULT put_Cdata(LONG flag) = 0;                              // 17
    virtual HRESULT LoadXml(BSTR xmlData, LONG* success) = 0;              // 18: unparsable text: E_FAIL
    virtual HRESULT LoadXmlFile(BSTR fileName, LONG* success) = 0;         // 19: unreadable file: S_OK, 0
    virtual HRESULT SaveXml(BSTR fileName) = 0;                            // 20: atomic; failure leaves old file
    virtual HRESULT GetXml(BSTR* xmlData) = 0;                             // 21
    virtual HRESULT AppendToContent(BSTR str) = 0;                         // 22
    virtual HRESULT AddAttribute(BSTR name, BSTR value) = 0;               // 23
    virtual HRESULT RemoveAttribute(BSTR name) = 0;                        // 24
    virtual HRESULT RemoveAllAttributes() = 0;                             // 25
    virtual HRESULT GetAttributeName(LONG index, BSTR* name) = 0;          // 26
    virtual HRESULT GetAttributeValue(LONG index, BSTR* value) = 0;        // 27
    virtual HRESULT GetAttrValue(BSTR name, BSTR* value) = 0;              // 28
    virtual HRESULT HasAttrWithValue(BSTR name, BSTR value, LONG* result) = 0; // 29
    virtual HRESULT SwapNode(INorvaneXml* node) = 0;                       // 30
    virtual HRESULT SwapTree(INorvaneXml* tree) = 0;                       // 31
    virtual HRESULT AddChildTree(INorvaneXml* tree) = 0;                   // 32
    virtual HRESULT GetChild(LONG index, INorvaneXml** child) = 0;         // 33
    virtual HRESULT ExtractChildByIndex(LONG index, INorvaneXml** child) = 0; // 34
    virtual HRESULT ExtractChildByName(BSTR tag, BSTR attrName, BSTR attrValue,
                                       INorvaneXml** child) = 0;          // 35
    virtual HRESULT NumChildrenHavingTag(BSTR tag, LONG* count) = 0;       // 36
    virtual HRESULT GetNthChildWithTag(BSTR tag, LONG n, INorvaneXml** child) = 0; // 37
    virtual HRESULT NewChild(BSTR tag, BSTR content, INorvaneXml** child) = 0;     // 38
    virtual HRESULT FindOrAddNewChild(BSTR tag, INorvaneXml** child) = 0;  // 39
    virtual HRESULT SearchForTag(INorvaneXml* after, BSTR tag, INorvaneXml** found) = 0; // 40
    virtual HRESULT SearchForContent(INorvaneXml* after, BSTR tag, BSTR contentPattern,
                                     INorvaneXml** found) = 0;            // 41
    virtual HRESULT SearchAllForContent(INorvaneXml* after, BSTR contentPattern,
                                        INorvaneXml** found) = 0;         // 42
    virtual HRESULT SearchForAttribute(INorvaneXml* after, BSTR tag, BSTR attr,
                                       BSTR valuePattern, INorvaneXml** found) = 0; // 43
    virtual HRESULT GetParent(INorvaneXml** parent) = 0;                   // 44
    virtual HRESULT get_AutoFix(LONG* flag) = 0;                           // 45
    virtual HRESULT put_AutoFix(LONG flag) = 0;                            // 46
    virtual HRESULT Clear() = 0;                                           // 47
    virtual HRESULT FirstChild(INorvaneXml** child) = 0;                   // 48
    virtual HRESULT LastChild(INorvaneXml** child) = 0;                    // 49
    virtual HRESULT NextSibling(INorvaneXml** sibling) = 0;                // 50
    virtual HRESULT PreviousSibling(INorvaneXml** sibling) = 0;            // 51
    virtual HRESULT get_TreeId(LONG* id) = 0;                              // 52
    virtual HRESULT GetChildWithTag(BSTR tag, INorvaneXml** child) = 0;    // 53
    virtual HRESULT get_Standalone(BSTR* value) = 0;                       // 54
    virtual HRESULT put_Standalone(BSTR value) = 0;                        // 55
    virtual HRESULT get_Encoding(BSTR* value) = 0;                         // 56
    virtual HRESULT put_Encoding(BSTR value) = 0;                          // 57
    virtual HRESULT GetRoot(INorvaneXml** root) = 0;                       // 58
    virtual HRESULT SaveXmlLog(BSTR fileName) = 0;                         // 59
    virtual HRESULT ConvertToEncoding(BSTR encoding, LONG* success) = 0;   // 60
    virtual HRESULT HttpPost(BSTR url, INorvaneXml** response) = 0;        // 61
    virtual HRESULT CompressSubtree() = 0;                                 // 62
    virtual HRESULT CompressNode() = 0;                                    // 63
    virtual HRESULT DecompressSubtree() = 0;                               // 64
    virtual HRESULT DecompressNode() = 0;                                  // 65
    virtual HRESULT EncryptNode(BSTR password) = 0;                        // 66
    virtual HRESULT DecryptNode(BSTR password) = 0;                        // 67
    virtual HRESULT get_HttpParamName(BSTR* name) = 0;                     // 68
    virtual HRESULT put_HttpParamName(BSTR name) = 0;                      // 69
    virtual HRESULT get_ErrorLogHtml(BSTR* html) = 0;                      // 70
    virtual HRESULT get_ErrorLogXml(BSTR* xml) = 0;                        // 71
    virtual HRESULT get_ErrorLogText(BSTR* text) = 0;                      // 72: lines end in CR LF
    virtual HRESULT ErrorLogClear() = 0;                                   // 73
    virtual HRESULT GetChild2(LONG index, INorvaneXml* child) = 0;         // 74: repoints child
    virtual HRESULT GetChildWithTag2(BSTR tag, INorvaneXml* child) = 0;    // 75
    virtual HRESULT RemoveFromTree() = 0;                                  // 76
    virtual HRESULT GetParent2(INorvaneXml* parent, LONG* found) = 0;      // 77
    virtual HRESULT FirstChild2(INorvaneXml* child, LONG* found) = 0;      // 78
    virtual HRESULT LastChild2(INorvaneXml* child, LONG* found) = 0;       // 79
    virtual HRESULT NextSibling2(INorvaneXml* sibling, LONG* found) = 0;   // 80
    virtual HRESULT PreviousSibling2(INorvaneXml* sibling, LONG* found) = 0; // 81
    virtual HRESULT GetRoot2(INorvaneXml* root) = 0;                       // 82
    virtual HRESULT QEncodeContent(BSTR charset, VARIANT content) = 0;     // 83
    virtual HRESULT BEncodeContent(BSTR charset, VARIANT content) = 0;     // 84
    virtual HRESULT UpdateAttribute(BSTR name, BSTR value) = 0;            // 85
    virtual HRESULT DecodeContent(VARIANT* content) = 0;                   // 86
    virtual HRESULT SetBinaryContent(LONG zipFlag, LONG encryptFlag, BSTR password,
                                     VARIANT content) = 0;                // 87
    virtual HRESULT GetBinaryContent(LONG unzipFlag, LONG decryptFlag, BSTR password,
                                     VARIANT* content) = 0;               // 88
};

// ---- INorvaneXmlFileStatus: why the object's last file operation failed ----
// Reached by QueryInterface on any node object; INorvaneXml's own results stay
// S_OK or E_FAIL. An IUnknown-based interface (no dispatch).
constexpr IID IID_INorvaneXmlFileStatus = {0x5B1C7E42, 0x3D0A, 0x4F6B, {0x9E, 0x21, 0x7A, 0x44, 0xC2, 0x90, 0x1D, 0x6E}};
struct INorvaneXmlFileStatus : IUnknown {
    // After the object's last SaveXml: the system's error number (errno) of its
    // failure, 0 when it succeeded or failed for no system reason; and the failure
    // in words, with the step ("No space left on device while syncing the file to
    // disk", "The file is read-only"), "" after a success. text may be null; a text
    // given is the caller's to free.
    virtual HRESULT GetLastFileError(LONG* systemError, BSTR* text) = 0;  // 3
};

// ---- INorvaneXmlBytes: a file's bytes the caller has read, parsed as LoadXmlFile would ----
// Reached by QueryInterface on any node object. A caller that checks a file's
// bytes itself reads them once and hands them over, instead of having the file
// read a second time. An IUnknown-based interface (no dispatch).
constexpr IID IID_INorvaneXmlBytes = {0x5B1C7E43, 0x3D0A, 0x4F6B, {0x9E, 0x21, 0x7A, 0x44, 0xC2, 0x90, 0x1D, 0x6F}};
struct INorvaneXmlBytes : IUnknown {
    // Replaces the object's tree by the one the bytes hold, parsed as LoadXmlFile
    // parses a file holding them (own or validating parser, AutoFix, events).
    // bytes holds length bytes followed by a NUL, and stays the caller's; they are
    // read in place. Unparsable bytes: E_FAIL with success 0, the old tree kept.
    virtual HRESULT LoadXmlBytes(const char* bytes, int64_t length, LONG* success) = 0;  // 3
};

// ---- IXmlFactory: makes node objects (dual interface) ----
struct IXmlFactory : IDispatch {
    // New node object on a fresh one-node tree tagged "unnamed"; the caller owns it.
    // On failure *root is null and the creation's failure is returned.
    virtual HRESULT NewXml(INorvaneXml** root) = 0;                        // 7
};

// ---- Exports of libNorvaneXml.so (C linkage) ----
// DllGetClassObject(clsid, iid, ppv): class factory of NorvaneXml or XmlFactory;
//   CLASS_E_CLASSNOTAVAILABLE for another class, E_POINTER for a null ppv.
// DllCanUnloadNow(): S_OK when no object lives and no lock is held, else S_FALSE.
// DllRegisterServer(): writes both classes into the registry (HKEY_CLASSES_ROOT)
//   with this library's path; returns the first failure.
// DllUnregisterServer(): removes what DllRegisterServer wrote.
