#include "charset/ValidatingParser.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <text/utf.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/StringBuffer.h"
#include "core/TreeNode.h"

namespace {

constexpr const char* kLoadFailed = "Failed to load XML document";
constexpr const char* kNoRoot = "Failed to get root element of XML document";

// Entities are substituted, but nothing outside the text is ever loaded.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_NOERROR |
                              XML_PARSE_NOWARNING;

// What one parse learns besides the document: its first error and any entity it refused.
struct ParseState {
  std::string firstError;
  std::string refusedEntity;
};

xmlParserInputPtr refuseExternalEntity(const char* url, const char*, xmlParserCtxtPtr ctxt) {
  // The document type's own parser (while validating) has no state: it simply gets nothing.
  if (ctxt && ctxt->_private) {
    auto* state = static_cast<ParseState*>(ctxt->_private);
    if (state->refusedEntity.empty()) state->refusedEntity = url ? url : "";
  }
  return nullptr;
}

// libxml2 goes on after a fatal error and reports what follows; the first error is the reason.
void keepFirstParseError(void* userData, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  auto* state = static_cast<ParseState*>(ctxt->_private);
  if (state->firstError.empty() && error && error->level >= XML_ERR_ERROR && error->message) {
    state->firstError = error->message;
  }
}

// Installs the refusing entity loader for the life of one parse.
class ExternalEntityGuard {
 public:
  ExternalEntityGuard() : previous_(xmlGetExternalEntityLoader()) { xmlSetExternalEntityLoader(refuseExternalEntity); }
  ~ExternalEntityGuard() { xmlSetExternalEntityLoader(previous_); }
  ExternalEntityGuard(const ExternalEntityGuard&) = delete;
  ExternalEntityGuard& operator=(const ExternalEntityGuard&) = delete;

 private:
  xmlExternalEntityLoader previous_;
};

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct XmlCharFree {
  void operator()(xmlChar* text) const { xmlFree(text); }
};
using OwnedText = std::unique_ptr<xmlChar, XmlCharFree>;

const char* chars(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = "\t\n\r ";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void appendReason(StringBuffer& errorText, const char* message) {
  const std::string reason(trimmed(message ? message : ""));
  errorText.append(reason.empty() ? kLoadFailed : reason.c_str());
}

// The first validity error, formatted; libxml2 reports each error through this callback.
void keepFirstValidityError(void* context, const char* format, ...) {
  auto* first = static_cast<std::string*>(context);
  if (!first->empty()) return;
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  *first = message;
}

void ignoreValidityWarning(void*, const char*, ...) {}

std::string qualifiedName(const xmlNs* ns, const xmlChar* name) {
  std::string result;
  if (ns && ns->prefix) result.append(chars(ns->prefix)).push_back(':');
  result.append(chars(name));
  return result;
}

// Namespace declarations first (libxml2 keeps them apart), then the attributes in document order.
void addAttributes(TreeNode& node, const xmlNode* element) {
  for (const xmlNs* ns = element->nsDef; ns; ns = ns->next) {
    const std::string name = ns->prefix ? "xmlns:" + std::string(chars(ns->prefix)) : "xmlns";
    node.addAttribute(name.c_str(), std::string(trimmed(ns->href ? chars(ns->href) : "")).c_str());
  }
  for (const xmlAttr* attr = element->properties; attr; attr = attr->next) {
    OwnedText value(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attr)));
    node.addAttribute(qualifiedName(attr->ns, attr->name).c_str(),
                      std::string(trimmed(value ? chars(value.get()) : "")).c_str());
  }
}

void importChildren(TreeNode& parent, const xmlNode* element);

void importNode(TreeNode& parent, const xmlNode* node) {
  switch (node->type) {
    case XML_TEXT_NODE:
      parent.appendContent(std::string(trimmed(node->content ? chars(node->content) : "")).c_str());
      return;
    case XML_CDATA_SECTION_NODE:
      parent.appendContent(node->content ? chars(node->content) : "");
      return;
    case XML_ELEMENT_NODE: {
      auto* child = new TreeNode(qualifiedName(node->ns, node->name).c_str(), nullptr);
      addAttributes(*child, node);
      parent.appendChild(child);
      importChildren(*child, node);
      return;
    }
    case XML_COMMENT_NODE:
      parent.appendChild(new TreeNode("#comment", node->content ? chars(node->content) : nullptr));
      return;
    case XML_PI_NODE:
      parent.appendChild(new TreeNode(chars(node->name), node->content ? chars(node->content) : nullptr));
      return;
    default:
      return;  // entity references are substituted; nothing else occurs inside an element
  }
}

void importChildren(TreeNode& parent, const xmlNode* element) {
  for (const xmlNode* child = element->children; child; child = child->next) importNode(parent, child);
}

// The text as UTF-8: bytes that are not valid UTF-8 are read as Windows-1252, as everywhere.
std::string asUtf8(std::string_view text) {
  if (text::isValidUtf8(text)) return std::string(text);
  return text::utf16ToUtf8(text::utf8ToUtf16(text));
}

TreeNode* parseAndImport(const char* text, int length, StringBuffer& errorText) {
  const std::string utf8 = asUtf8(std::string_view(text ? text : "", text && length > 0 ? length : 0));
  xmlInitParser();  // once per process; later calls return at once
  std::unique_ptr<xmlParserCtxt, ContextFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    errorText.append(kLoadFailed);
    return nullptr;
  }
  ParseState state;
  ctxt->_private = &state;
  ctxt->sax->serror = keepFirstParseError;
  ExternalEntityGuard guard;
  // The declared encoding is overridden: the text is UTF-8 by now, whatever it says.
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlCtxtReadMemory(ctxt.get(), utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", kParseOptions));
  if (!doc || !ctxt->wellFormed) {
    appendReason(errorText, state.firstError.c_str());
    return nullptr;
  }
  if (!state.refusedEntity.empty()) {
    errorText.append(("External entity not loaded: " + state.refusedEntity).c_str());
    return nullptr;
  }
  if (doc->intSubset) {
    std::string firstError;
    std::unique_ptr<xmlValidCtxt, void (*)(xmlValidCtxt*)> valid(xmlNewValidCtxt(), xmlFreeValidCtxt);
    if (!valid) {
      errorText.append(kLoadFailed);
      return nullptr;
    }
    valid->userData = &firstError;
    valid->error = keepFirstValidityError;
    valid->warning = ignoreValidityWarning;
    if (!xmlValidateDocument(valid.get(), doc.get())) {
      appendReason(errorText, firstError.c_str());
      return nullptr;
    }
  }
  const xmlNode* element = xmlDocGetRootElement(doc.get());
  if (!element) {
    errorText.append(kNoRoot);
    return nullptr;
  }
  std::unique_ptr<TreeNode> root(new TreeNode(qualifiedName(element->ns, element->name).c_str(), nullptr));
  addAttributes(*root, element);
  importChildren(*root, element);
  return root.release();
}

}  // namespace

TreeNode* ValidatingParser::buildTree(const char* text, int length, StringBuffer& errorText) {
  try {
    return parseAndImport(text, length, errorText);
  } catch (...) {
    errorText.append(kLoadFailed);
    return nullptr;
  }
}
