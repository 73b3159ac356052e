// Coded and binary content, compression, encryption and HTTP post of the current
// node. The byte work is done by the extras (zip container, AES front, HTTP
// client); what these operations store in the node is base64 text.
#include "CNorvaneXml.h"

#include "BstrText.h"
#include "HeldText.h"
#include "MarkupNames.h"

#include "ClsAesInterop.h"
#include "ClsZip.h"
#include "ClsZipEntry.h"
#include "HttpRequestData.h"
#include "NorvaneHTTP.h"
#include "PipelineHelp.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

constexpr char kDecodeFailed[] = "Failed to decode base64 data";
constexpr char kUnzipFailed[] = "Failed to unzip data";
constexpr char kDecryptFailed[] = "Failed to decrypt data";
constexpr char kEncryptFailed[] = "Failed to encrypt data";
constexpr char kNoZipEntry[] = "Failed to get Zip entry";
constexpr char kNoCompressedEntry[] = "Failed append compressed data";
constexpr char kTooLarge[] = "The decompressed data is larger than a node's content can hold";
constexpr char kTooLargeForArray[] = "The decompressed data is larger than a byte array can hold";
static_assert(kInflateRatio == 100 && kInflateFloor == 64u << 20, "the text below names the limits");
constexpr char kBomb[] =
    "The data decompress to more than 100 times their compressed size and past 64 MiB: refused as a decompression bomb";
constexpr char kUnexpected[] = "Unexpected error.";

static_assert(kTreeElementsPerByte == 4 && kTreeFloorElements == 262144, "the text below names the bound");
constexpr char kTreeBomb[] = "The data decompress to more than 4 elements for each compressed byte and past 262144 "
                             "elements: refused as a decompression bomb";

bool contentEmpty(TreeNode* node) { return !node->hasContent() || node->contentBuffer().getSize() == 0; }

// The content's bytes, borrowed (valid while the content is unchanged).
void borrowContent(TreeNode* node, DataBuffer& out)
{
    StringBuffer& content = node->contentBuffer();
    out.borrowData(content.data(), unsigned(content.getSize()));
}

// The byte count as the coders take it; more than a text can hold throws std::bad_alloc.
int codedSize(const DataBuffer& bytes)
{
    if (bytes.getSize() > 0x7FFFFFFFu) throw std::bad_alloc();
    return int(bytes.getSize());
}

void setBase64Content(TreeNode* node, const DataBuffer& bytes)
{
    StringBuffer text;
    ContentCoding().encodeBase64(bytes.getData(), codedSize(bytes), text);
    node->setContent(text.getString());
}

using WordEncoder = void (ContentCoding::*)(const void* bytes, int n, const char* charset, StringBuffer& text) const;

// The content's bytes become the node's content as coded words of charset.
void setWordContent(TreeNode* node, BSTR charset, const VARIANT& content, WordEncoder encode)
{
    DataBuffer bytes;
    bytes.appendVariant(content);
    StringBuffer text;
    (ContentCoding().*encode)(bytes.getData(), codedSize(bytes), textOf(charset).getString(), text);
    node->setContent(text.getString());
}

// The bytes the node's base64 content stands for; false when it gives none.
bool decodeContent(TreeNode* node, DataBuffer& out)
{
    if (contentEmpty(node))
        return false;
    const StringBuffer& content = node->contentBuffer();
    int count = 0;
    unsigned char* bytes = ContentCoding().decodeBase64(content.getString(), content.getSize(), &count);
    if (!bytes || count <= 0) {
        std::free(bytes);
        return false;
    }
    out.adoptData(bytes, unsigned(count));
    return true;
}

// Raw deflate data of bytes through a one-entry container; the entry is taken back
// by index (node compression) or as appendData returned it (binary content).
enum class Compressed { Ok, NoEntry, Failed };

Compressed compressBytes(const char* entryName, const DataBuffer& bytes, bool byIndex, DataBuffer& out)
{
    ClsZip zip;
    std::unique_ptr<ClsZipEntry> added(zip.appendData(entryName, bytes.getData(), bytes.getSize()));
    std::unique_ptr<ClsZipEntry> indexed(byIndex && added ? zip.getEntryByIndex(0) : nullptr);
    ClsZipEntry* entry = byIndex ? indexed.get() : added.get();
    if (!entry)
        return Compressed::NoEntry;
    return entry->copyCompressed(out) ? Compressed::Ok : Compressed::Failed;
}

// Inflates compressed bytes (entry entryName of a one-entry container) into plain,
// which is to hold no more than capacity bytes; every inflate also stops at the
// ratio of inflateLimit. The log text of the failure, or null on success.
const char* inflateBytes(const char* entryName, const DataBuffer& compressed, unsigned int capacity,
                         const char* tooLargeText, DataBuffer& plain)
{
    plain.setLimit(capacity);
    ClsZip zip;
    std::unique_ptr<ClsZipEntry> entry(zip.appendCompressed(entryName, compressed));
    if (!entry)
        return kNoCompressedEntry;
    if (entry->inflate(plain))
        return nullptr;
    if (!plain.limitReached())
        return kUnzipFailed;
    return inflateLimit(compressed.getSize(), capacity) < capacity ? kBomb : tooLargeText;
}

// Decodes the node's base64 content and inflates it into plain, which becomes a
// content (a BSTR must still hold it); the log text of the failure, or null.
// compressedSize, when given, receives the size of the compressed bytes.
const char* inflateContent(TreeNode* node, DataBuffer& plain, uint64_t* compressedSize = nullptr)
{
    DataBuffer compressed;
    if (!decodeContent(node, compressed))
        return kDecodeFailed;
    if (compressedSize)
        *compressedSize = compressed.getSize();
    return inflateBytes("x", compressed, unsigned(StringBuffer::maxBstrLength), kTooLarge, plain);
}

// Detaches every child; a child that no node object refers to is deleted.
void removeAllChildren(TreeNode* node)
{
    while (node->numChildren() > 0) {
        NodeRef child(node->getChild(node->numChildren() - 1));
        child->detach();
    }
}

} // namespace

// ---------------------------------------------------------------- coded words

HRESULT CNorvaneXml::QEncodeContent(BSTR charset, VARIANT content)
{
    return guarded("QEncodeContent", [&] {
        if (holdsNul({charset}))
            return fail("QEncodeContent", kNulInText);
        setWordContent(node_.get(), charset, content, &ContentCoding::encodeQWord);
        return S_OK;
    });
}

HRESULT CNorvaneXml::BEncodeContent(BSTR charset, VARIANT content)
{
    return guarded("BEncodeContent", [&] {
        if (holdsNul({charset}))
            return fail("BEncodeContent", kNulInText);
        setWordContent(node_.get(), charset, content, &ContentCoding::encodeBWord);
        return S_OK;
    });
}

HRESULT CNorvaneXml::DecodeContent(VARIANT* content)
{
    if (!content)
        return E_POINTER;
    VariantInit(content);
    return guarded("DecodeContent", [&] {
        DataBuffer bytes;
        if (!contentEmpty(node_.get())) {
            const StringBuffer& text = node_->contentBuffer();
            if (text.contains("?Q?"))
                ContentCoding().decodeQWords(text, bytes);
            else if (text.contains("?B?"))
                ContentCoding().decodeBWords(text, bytes);
            else
                bytes.setData(text.getString(), unsigned(text.getSize()));
        }
        bytes.toVariant(content);
        return S_OK;
    });
}

// ---------------------------------------------------------------- binary content

HRESULT CNorvaneXml::SetBinaryContent(LONG zipFlag, LONG encryptFlag, BSTR password, VARIANT content)
{
    log().enterContext("SetBinaryContent", true);
    return guarded("SetBinaryContent", [&] {
        if (encryptFlag && holdsNul({password})) {
            logError(kNulInText);
            return leaveContext(true);
        }
        DataBuffer data;
        data.appendVariant(content);
        if (zipFlag) {
            DataBuffer compressed;
            if (compressBytes("data.dat", data, false, compressed) != Compressed::Ok) {
                logError("Failed to append data to Zip object");
                return leaveContext(true);
            }
            data.takeFrom(compressed);
        }
        if (encryptFlag) {
            ClsAesInterop aes;
            aes.setPassword(textOf(password).getString());
            DataBuffer enciphered;
            if (!aes.encrypt(data, enciphered)) {
                logError(kEncryptFailed);
                return leaveContext(true);
            }
            data.takeFrom(enciphered);
        }
        setBase64Content(node_.get(), data);
        return leaveContext(false);
    }, kUnexpected, FaultIn::OpenContext);
}

HRESULT CNorvaneXml::GetBinaryContent(LONG unzipFlag, LONG decryptFlag, BSTR password, VARIANT* content)
{
    if (content)
        VariantInit(content);
    log().enterContext("GetBinaryContent", true);
    return guarded("GetBinaryContent", [&] {
        if (!content) {
            logError("Parameter is NULL");
            return leaveContext(true);
        }
        if (decryptFlag && holdsNul({password})) {
            logError(kNulInText);
            return leaveContext(true);
        }
        DataBuffer data;
        if (!decodeContent(node_.get(), data)) {
            logError(kDecodeFailed);
            return leaveContext(true);
        }
        if (decryptFlag) {
            ClsAesInterop aes;
            aes.setPassword(textOf(password).getString());
            DataBuffer plain;
            if (!aes.decrypt(data, plain)) {
                logError(kDecryptFailed);
                return leaveContext(true);
            }
            data.takeFrom(plain);
        }
        if (unzipFlag) {
            DataBuffer plain;  // returned as a byte array, whose count is 32 bits
            if (const char* failure = inflateBytes("data.dat", data, 0xFFFFFFFFu, kTooLargeForArray, plain)) {
                logError(failure);
                return leaveContext(true);
            }
            data.takeFrom(plain);
        }
        data.toVariant(content);
        return leaveContext(false);
    }, kUnexpected, FaultIn::OpenContext);
}

// ---------------------------------------------------------------- compression

// The operations that rewrite the current node's content in their eager context: an
// empty content is left as it is, and step (run otherwise) answers the log text of
// its failure, or null.
template <class Step>
HRESULT CNorvaneXml::rewriteContent(const char* op, bool argumentMissing, Step step)
{
    return inEagerContext(op, argumentMissing, [&] {
        if (contentEmpty(node_.get()))
            return leaveContext(false);
        if (const char* failure = step()) {
            logError(failure);
            return leaveContext(true);
        }
        return leaveContext(false);
    });
}

HRESULT CNorvaneXml::CompressNode()
{
    return rewriteContent("CompressNode", false, [&]() -> const char* {
        DataBuffer content, compressed;
        borrowContent(node_.get(), content);
        if (compressBytes("x", content, true, compressed) != Compressed::Ok)
            return kNoZipEntry;
        if (compressed.getSize() > 0)
            setBase64Content(node_.get(), compressed);
        return nullptr;
    });
}

HRESULT CNorvaneXml::CompressSubtree()
{
    enterContext("CompressSubtree");
    StringBuffer tracking;
    return guarded("CompressSubtree", [&] {
        StringBuffer xml;
        TreeNode::serialize(node_.get(), xml);
        tracking.appendChar('a');
        DataBuffer text, compressed;
        text.borrowData(xml.data(), unsigned(xml.getSize()));
        const Compressed result = compressBytes("x", text, true, compressed);
        tracking.append("bc");
        if (result != Compressed::Ok) {
            logError(kNoZipEntry);
            return leaveContext(true);
        }
        tracking.appendChar('d');
        if (compressed.getSize() > 0) {
            setBase64Content(node_.get(), compressed);
            node_->cdata = true;
            tracking.appendChar('e');
            removeAllChildren(node_.get());
            tracking.appendChar('f');
        }
        tracking.appendChar('g');
        return leaveContext(false);
    }, "Unexpected exception in CompressSubtree", FaultIn::OpenContext, &tracking);
}

HRESULT CNorvaneXml::DecompressNode()
{
    std::string notText;
    return rewriteContent("DecompressNode", false, [&]() -> const char* {
        DataBuffer plain;
        if (const char* failure = inflateContent(node_.get(), plain))
            return failure;
        if (plain.getSize() == 0)
            return nullptr;
        // The content is a text of the document: one it cannot hold would be
        // written into a file no reader takes.
        const std::string_view text(reinterpret_cast<const char*>(plain.getData()), plain.getSize());
        if (const std::optional<char32_t> unfit = TreeCharset::of(node_.get()).firstUnfit(text)) {
            notText = *unfit == 0xFFFD ? "The decompressed data are no text in the document's charset"
                                       : "The decompressed text holds a character XML cannot hold: " + characterCode(*unfit);
            return notText.c_str();
        }
        node_->setContentBytes(text.data(), int(text.size()));
        return nullptr;
    });
}

HRESULT CNorvaneXml::DecompressSubtree()
{
    return rewriteContent("DecompressSubtree", false, [&]() -> const char* {
        DataBuffer plain;
        uint64_t compressedSize = 0;
        if (const char* failure = inflateContent(node_.get(), plain, &compressedSize))
            return failure;
        if (plain.getSize() == 0)
            return nullptr;
        const uint64_t allowed = treeElementLimit(compressedSize);
        if (elementStarts(plain.getData(), plain.getSize(), allowed) > allowed)
            return kTreeBomb;
        // Written in this tree's charset, read by its characters. The parsed root
        // takes the old data and children in the swap; it goes with this reference
        // unless a node object still refers into it.
        std::string utf8;
        TreeCharset::of(node_.get()).toUtf8({reinterpret_cast<const char*>(plain.getData()), plain.getSize()},
                                            TreeCharset::As::Name, utf8);
        if (utf8.size() >= 0x7FFFFFFFu)
            return kTooLarge;
        NodeRef parsed(TreeNode::parseUtf8Text(StringBuffer(utf8.data(), int(utf8.size())), nullptr));
        if (!parsed)
            return "Failed to parse the decompressed XML";
        // The flag travels as the CDATA section of the serialised content.
        const bool cdata = parsed->cdata;
        if (!node_->swapWith(parsed.get()))
            return "The decompressed XML holds a name the document's charset cannot hold";
        node_->cdata = cdata;
        return nullptr;
    });
}

// ---------------------------------------------------------------- encryption

HRESULT CNorvaneXml::EncryptNode(BSTR password)
{
    if (holdsNul({password}))
        return fail("EncryptNode", kNulInText);
    return rewriteContent("EncryptNode", !password, [&]() -> const char* {
        ClsAesInterop aes;
        aes.setPassword(textOf(password).getString());
        DataBuffer content, enciphered;
        borrowContent(node_.get(), content);
        if (!aes.encrypt(content, enciphered))
            return kEncryptFailed;
        setBase64Content(node_.get(), enciphered);
        return nullptr;
    });
}

HRESULT CNorvaneXml::DecryptNode(BSTR password)
{
    if (holdsNul({password}))
        return fail("DecryptNode", kNulInText);
    return rewriteContent("DecryptNode", !password, [&]() -> const char* {
        DataBuffer enciphered, plain;
        if (!decodeContent(node_.get(), enciphered))
            return kDecodeFailed;
        ClsAesInterop aes;
        aes.setPassword(textOf(password).getString());
        if (!aes.decrypt(enciphered, plain))
            return kDecryptFailed;
        node_->setContentBytes(reinterpret_cast<const char*>(plain.getData()), int(plain.getSize()));
        return nullptr;
    });
}

// ---------------------------------------------------------------- HTTP

HRESULT CNorvaneXml::HttpPost(BSTR url, INorvaneXml** response)
{
    if (response)
        *response = nullptr;
    enterContext("HttpPost");
    return guarded("HttpPost", [&] {
        if (!url || !response) {
            logError("URL or response parameter is null");
            return leaveContext(true);
        }
        TrimmedText address(url);
        if (address.isEmpty()) {
            logError("URL parameter is empty");
            return leaveContext(true);
        }
        StringBuffer xml;
        TreeNode::serialize(node_.get(), xml);
        HttpRequestData data;
        data.addParam(httpParamName_ ? httpParamName_->getString() : "xml", xml.getString());
        std::unique_ptr<NorvaneHTTP> http(NorvaneHTTP::createHttp());
        if (!http) {
            logError("Failed to create HTTP object");
            return leaveContext(true);
        }
        StringBuffer reply;
        if (!http->postForm(address.getString(), data, reply, &log())) {
            logError("HTTP Post failed.");
            return leaveContext(true);
        }
        TreeNode* root = TreeNode::parseText(reply, nullptr);
        if (!root) {
            reply.trim();
            log().logData("response", reply.getString());
            logError("Failed to parse response");
            return leaveContext(false);
        }
        if (FAILED(returnNode(root, response))) {
            logError(kUnexpected);
            return leaveContext(true);
        }
        return leaveContext(false);
    }, kUnexpected, FaultIn::OpenContext);
}
