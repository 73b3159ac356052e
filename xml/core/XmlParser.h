#pragma once
// The component's forgiving, single-pass XML reader: builds a tree from whatever
// it is given, logging only an unclosed comment, an unfinished DOCTYPE and a '<'
// inside an end tag. End tags close the innermost open element whatever their
// name; comments are dropped; DOCTYPE and processing instructions go to the prolog.
#include "core/ParseEngine.h"

#include <string>
#include <vector>

class LogBase;
class ProgressMonitor;
class TreeNode;

class XmlParser {
public:
    XmlParser(ParseEngine& engine, ProgressMonitor* monitor, LogBase* log);
    virtual ~XmlParser();

    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // Parses the engine's text; the root of the last top-level element, or null.
    // The caller owns the tree.
    TreeNode* parseDocument();

private:
    void readText();
    void readCdata();
    bool readBang();
    bool readDeclaration();
    void readProcessingInstruction();
    void readEndTag();
    bool readStartTag();
    void readAttribute();
    void close(TreeNode* element);
    void takeDocumentParts(TreeNode* top);
    TreeNode* finish();

    ParseEngine& engine_;
    ProgressMonitor* monitor_;
    LogBase* log_;
    TreeNode* current_ = nullptr;
    TreeNode* pending_ = nullptr;   // declaration not yet given to a root
    TreeNode* result_ = nullptr;
    StringBuffer prolog_;
    // The tag and attributes of the start tag being read, packed as an AttributeSet keeps them.
    // The attribute bytes never outgrow the start tag they come from, so the
    // buffer is sized once per tag and filled without further checks.
    std::string tag_;
    std::vector<int> attributeLengths_;
    std::vector<char> attributeBytes_;
    int attributeUsed_ = 0;
};
