#pragma once
// Writes a tree as XML text: no indentation, a line feed after every end tag,
// long text contents broken at spaces after column 80; white space at either end
// of a text content read from references is written as references (so a reader
// does not trim it).
class DeclaredEntities;
class StringBuffer;
class TreeNode;

class XmlWriter {
public:
    // Appends the text of node and its subtree (with node's declaration and prolog).
    // Where that prolog declares entities, texts "&name;" naming them are written
    // as the references they were read from.
    static void serialize(const TreeNode* node, StringBuffer& out);
    // What serialize appends for node, from the tree: its names, values and
    // contents with their markup, and a sixteenth more for escapes and line
    // breaks. serialize sizes its output by it once instead of growing it.
    static long long sizeOf(const TreeNode* node);

private:
    static void writeStartTag(const TreeNode* node, StringBuffer& out, const DeclaredEntities* kept);
    static void writeContent(const TreeNode* node, StringBuffer& out, const DeclaredEntities* kept);
    static void writeEndTag(const TreeNode* node, StringBuffer& out);
};
