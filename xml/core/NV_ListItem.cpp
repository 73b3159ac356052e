/*
 * Compares items by data address; a null other never matches.
 */
#include "core/NV_ListItem.h"

NV_ListItem::~NV_ListItem() = default;

bool NV_ListItem::sameData(const NV_ListItem* other) const
{
    return other && other->data == data;
}
