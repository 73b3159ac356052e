#pragma once
// One item of an NV_List: an untyped data pointer (not owned) and its links.

class NV_ListItem {
public:
    explicit NV_ListItem(void* data) : data(data) {}
    virtual ~NV_ListItem();

    // True when both items hold the same data pointer.
    virtual bool sameData(const NV_ListItem* other) const;

    void* data;
    NV_ListItem* next = nullptr;
    NV_ListItem* previous = nullptr;
};
