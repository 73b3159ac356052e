#pragma once
// What the template's page element places besides its frame: the key blocks (the
// "Key" element's text boxes and symbol legends) and the legends a template puts
// freely on any page. Called on every page, after the frame and header fields and
// before the column pass. The key page is laid out before it is drawn: where its
// blocks do not fit above the foot of its frame, they print smaller as a whole, or go
// on on further key sheets, never off the page.
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace draw {
class DrawingSurface;
}

namespace stratik {

class XmlNode;
struct PageContext;
struct PrintJobState;

// Where each block of the key stands when a key sheet begins: by block title, the
// first item left of each block of that title (see KeyBlockFlow::next).
using KeyFlowState = QHash<QString, QHash<int, int>>;

struct KeyPlan {
    // The key's text and symbol sizes are printed at scale times their own.
    double scale = 1;
    // No block runs below this y (page inches): the foot of the key's frame.
    double limit = 0;
    // Where the blocks go on at the top of a later sheet (template inches).
    double sheetTop = 0;
    // The state each sheet starts from; one entry per sheet.
    std::vector<KeyFlowState> sheets{KeyFlowState()};
    // An item taller than a whole sheet runs past the foot.
    bool forced = false;
};

// The ways the key page can be printed: at its own size (on one sheet or more), and,
// where that takes more than one sheet, on one sheet at the largest scale that holds
// it: at a legible size (the smallest text 4 points or more) when one does, which is
// then the plan to print, else smaller, which needs the user's consent.
struct KeyLayouts {
    KeyPlan normal;
    std::optional<KeyPlan> oneSheet;
    // oneSheet's smallest text, points.
    double smallestText = 0;
    // The plan to print without asking; none: normal or oneSheet is for the user to choose.
    std::optional<KeyPlan> chosen;
};

// Lays out the key blocks of root's Key element for job (its page offsets set).
KeyLayouts planKey(const PrintJobState& job, const XmlNode& root);

// The key blocks of pageNode, stacked in order; on the key page (page 0) the blocks of
// the page's key sheet as the job's key plan flows them (laid out here at the key's own
// size where the job has none).
void printKeyBlocks(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                    const XmlNode& root, const XmlNode& pageNode, int page);

// The page's own text and symbol legends (on the key page, on its first sheet only).
void printPageLegends(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                      const XmlNode& root, const XmlNode& pageNode, int page);

} // namespace stratik
