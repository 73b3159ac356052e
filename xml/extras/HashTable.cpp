/*
 * Keeps entries in linked lists, one per bucket, picked by the key modulo the bucket count. The
 * table owns its Entry objects but not the values they point to.
 */
#include "HashTable.h"

#include "core/NV_List.h"

// A count of 0 becomes 1, which keeps the modulo in bucketOf() valid.
HashTable::HashTable(uint32_t bucketCount)
    : bucketCount_(bucketCount ? bucketCount : 1), buckets_(new NV_List[bucketCount_]) {}

HashTable::~HashTable() {
    for (uint32_t i = 0; i < bucketCount_; ++i) {
        for (NV_ListItem* item = buckets_[i].first(); item; item = item->next) delete static_cast<Entry*>(item->data);
        buckets_[i].removeAll();
    }
    delete[] buckets_;
}

NV_List& HashTable::bucketOf(uint32_t key) const { return buckets_[key % bucketCount_]; }

HashTable::Entry* HashTable::find(uint32_t key) const {
    for (NV_ListItem* item = bucketOf(key).first(); item; item = item->next) {
        auto* entry = static_cast<Entry*>(item->data);
        if (entry->key == key) return entry;
    }
    return nullptr;
}

// A stored null looks the same as a missing key here; find() tells them apart.
void* HashTable::lookup(uint32_t key) const {
    Entry* entry = find(key);
    return entry ? entry->value : nullptr;
}

void HashTable::put(uint32_t key, void* value) {
    if (Entry* entry = find(key)) {
        // The old value is not freed, and the key keeps its single entry.
        entry->value = value;
        return;
    }
    bucketOf(key).prepend(new Entry{key, value});
}

void HashTable::remove(uint32_t key) {
    Entry* entry = find(key);
    if (!entry) return;
    bucketOf(key).removeData(entry);
    delete entry;
}
