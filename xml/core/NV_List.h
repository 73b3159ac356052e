#pragma once
// A doubly linked list that owns its items, not the data they point to. Walk it
// from first() through the items' next links.
#include "core/NV_ListItem.h"

class NV_List {
public:
    NV_List();
    virtual ~NV_List();                 // removeAll

    NV_List(const NV_List&) = delete;
    NV_List& operator=(const NV_List&) = delete;

    void prepend(void* data);           // a new first item holding data
    void removeItem(NV_ListItem* item); // unlinks and destroys the item
    void removeData(void* data);        // removes the first item holding data; nothing when absent
    void removeAll();

    int count() const { return count_; }
    NV_ListItem* first() const { return first_; }
    NV_ListItem* last() const { return last_; }

private:
    int count_;
    NV_ListItem* first_;
    NV_ListItem* last_;
};
