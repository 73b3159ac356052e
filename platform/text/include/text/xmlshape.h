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
        // Found only where the whole text must read back as it stands (strict):
        AttributeTwice, ValueUnquoted, LessThanInValue, TextOutsideRoot,
    };
    Kind kind = None;
    std::string element;  // the element concerned, "" when it has no plain name
    std::string endTag;   // EndTagMismatch: the end tag's name, "" when not plain
    std::string attribute; // AttributeTwice: the attribute's name, "" when not plain
    std::size_t line = 0; // 1-based line where the damaged part starts

    explicit operator bool() const { return kind != None; }
    // Open at the end, as opposed to broken inside.
    bool cutShort() const { return kind >= CommentOpen && kind <= ElementOpen; }
};

// The first damage of the text (8-bit; UTF-16 is the caller's to convert).
// strict also finds what the parser reads without a word but a save would not
// write back as it stands: an attribute given twice (one value is lost), a
// value not in quotes or holding a '<', text outside the root element.
XmlDamage findXmlDamage(std::string_view xml, bool strict = false);

// The first character below U+0020 other than tab, LF and CR, which a text of a
// program file cannot hold; line 0 when there is none.
struct ControlCharacter {
    unsigned char code = 0;
    std::size_t line = 0; // 1-based
};
// The same walk, noting in *control the first such character up to where the
// walk stopped (the whole text when it found no damage).
XmlDamage findXmlDamage(std::string_view xml, bool strict, ControlCharacter* control);

// The damage in words, for messages: "the \"Dataset\" element at line 3 is not
// closed"; "" for None.
std::string describe(const XmlDamage& damage);

} // namespace text
