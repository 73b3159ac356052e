// Coded and binary content, compression, encryption and HTTP. These operations
// hold their slots and report that they are not available yet.
#include "CNorvaneXml.h"

HRESULT CNorvaneXml::HttpPost(BSTR, INorvaneXml** response)
{
    if (response)
        *response = nullptr;
    return notImplemented("HttpPost");
}

HRESULT CNorvaneXml::CompressSubtree() { return notImplemented("CompressSubtree"); }
HRESULT CNorvaneXml::CompressNode() { return notImplemented("CompressNode"); }
HRESULT CNorvaneXml::DecompressSubtree() { return notImplemented("DecompressSubtree"); }
HRESULT CNorvaneXml::DecompressNode() { return notImplemented("DecompressNode"); }
HRESULT CNorvaneXml::EncryptNode(BSTR) { return notImplemented("EncryptNode"); }
HRESULT CNorvaneXml::DecryptNode(BSTR) { return notImplemented("DecryptNode"); }
HRESULT CNorvaneXml::QEncodeContent(BSTR, VARIANT) { return notImplemented("QEncodeContent"); }
HRESULT CNorvaneXml::BEncodeContent(BSTR, VARIANT) { return notImplemented("BEncodeContent"); }

HRESULT CNorvaneXml::DecodeContent(VARIANT* content)
{
    if (content)
        VariantInit(content);
    return notImplemented("DecodeContent");
}

HRESULT CNorvaneXml::SetBinaryContent(LONG, LONG, BSTR, VARIANT)
{
    return notImplemented("SetBinaryContent");
}

HRESULT CNorvaneXml::GetBinaryContent(LONG, LONG, BSTR, VARIANT* content)
{
    if (content)
        VariantInit(content);
    return notImplemented("GetBinaryContent");
}
