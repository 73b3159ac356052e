/*
 * Converts texts between UTF-8 or UTF-16 and the charset of a node's tree, with a shortcut for
 * UTF-8 trees.
 */
#include "HeldText.h"

#include "core/TreeNode.h"

#include <climits>
#include <new>

bool holdIn(const TreeNode* node, StringBuffer& text, TreeCharset::As as, char32_t* lacking)
{
    const TreeCharset charset = TreeCharset::of(node);
    if (charset.isUtf8()) return true;
    std::string held;
    if (!charset.fromUtf8({text.getString(), static_cast<std::size_t>(text.getSize())}, as, held, lacking))
        return false;
    // Checked before text is cleared, because StringBuffer takes its sizes as int; on this throw
    // text still has its old bytes.
    if (held.size() >= static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
    text.clear();
    text.appendBytes(held.data(), static_cast<int>(held.size()));
    return true;
}

BSTR heldBstr(const TreeNode* node, const char* bytes, std::size_t n, TreeCharset::As as)
{
    const TreeCharset charset = TreeCharset::of(node);
    if (charset.isUtf8()) return StringBuffer::toBstr(bytes, n);
    std::u16string units;
    // Null bytes count as an empty text, whatever n says.
    charset.toUtf16({bytes ? bytes : "", bytes ? n : 0}, as, units);
    if (units.size() > StringBuffer::maxBstrLength) return nullptr;
    return SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
}
