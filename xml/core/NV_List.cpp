/*
 * Links items in both directions and keeps first_, last_ and count_ in step with every change. In
 * an empty list both ends are null.
 */
#include "core/NV_List.h"

NV_List::NV_List() : count_(0), first_(nullptr), last_(nullptr) {}

NV_List::~NV_List()
{
    removeAll();
}

void NV_List::prepend(void* data)
{
    auto* item = new NV_ListItem(data);
    item->next = first_;
    if (first_) first_->previous = item;
    else last_ = item;
    first_ = item;
    ++count_;
}

// The item must belong to this list, which is not checked. A missing neighbour means the item was
// an end, so first_ or last_ moves instead.
void NV_List::removeItem(NV_ListItem* item)
{
    if (!item) return;
    if (item->previous) item->previous->next = item->next;
    else first_ = item->next;
    if (item->next) item->next->previous = item->previous;
    else last_ = item->previous;
    --count_;
    delete item;
}

void NV_List::removeData(void* data)
{
    for (NV_ListItem* item = first_; item; item = item->next) {
        if (item->data == data) {
            removeItem(item);
            // Leaves at once, since the item is now deleted and its next link must not be read.
            return;
        }
    }
}

void NV_List::removeAll()
{
    NV_ListItem* item = first_;
    while (item) {
        NV_ListItem* next = item->next;
        delete item;
        item = next;
    }
    count_ = 0;
    first_ = last_ = nullptr;
}
