#pragma once
// A fixed-size table from 32-bit keys to object pointers (no growth, no rehash).
#include <cstdint>

class NV_List;

class HashTable {
public:
    struct Entry {
        uint32_t key;
        void* value;
    };

    explicit HashTable(uint32_t bucketCount);
    virtual ~HashTable();
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // The entry with that key, or null.
    Entry* find(uint32_t key) const;
    // The value stored under key, or null.
    void* lookup(uint32_t key) const;
    // Stores value under key, replacing an existing value.
    void put(uint32_t key, void* value);
    // Forgets the key; the value is not touched.
    void remove(uint32_t key);

private:
    NV_List& bucketOf(uint32_t key) const;

    uint32_t bucketCount_;
    NV_List* buckets_;
};
