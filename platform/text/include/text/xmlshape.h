#pragma once
// The shape of an XML text as the XML component's forgiving parser reads it,
// checked on its own: the parser closes what a file leaves open, lets a comment
// or CDATA section swallow the rest, moves a DOCTYPE met inside an element to
// the top and keeps only the last of two root elements. A program file read
// that way loses what it held, so it is checked before it is used, and a
// composed text before it is written.
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

struct XmlDamage {
    enum Kind {
        None,
        // Still open at the end of the text (the text is cut short):
        CommentOpen, CdataOpen, ProcessingInstructionOpen, DeclarationOpen, EndTagOpen, AttributeOpen,
        StartTagOpen, ElementOpen,
        // Broken inside the text:
        EndTagBroken, EndTagMismatch, DoctypeInside, SecondRoot,
    };
    Kind kind = None;
    std::string element;  // the element concerned, "" when it has no plain name
    std::string endTag;   // EndTagMismatch: the end tag's name, "" when not plain
    std::size_t line = 0; // 1-based line where the damaged part starts

    explicit operator bool() const { return kind != None; }
    // Open at the end, as opposed to broken inside.
    bool cutShort() const { return kind >= CommentOpen && kind <= ElementOpen; }
};

// The first damage of the text (8-bit; UTF-16 is the caller's to convert).
XmlDamage findXmlDamage(std::string_view xml);

// The damage in words, for messages: "the \"Dataset\" element at line 3 is not
// closed"; "" for None.
std::string describe(const XmlDamage& damage);

} // namespace text
