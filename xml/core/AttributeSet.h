#pragma once
// All attributes of one element, packed: one byte string of the names and values
// back to back, and where each piece ends in it (name, value, name, value...), so
// attribute i is found at once. Order is the order of addition; names may repeat,
// and lookups find the first. Storage grows geometrically; past 2 GiB, or when
// memory runs out, adding throws std::bad_alloc and leaves the set as it was.
#include <cstddef>
#include <new>

class DeclaredEntities;
class StringBuffer;
namespace bulk {
class ReleaseBatch;
}

class AttributeSet {
public:
    AttributeSet();
    virtual ~AttributeSet();

    AttributeSet(const AttributeSet&) = delete;
    AttributeSet& operator=(const AttributeSet&) = delete;

    // Sets placed in a bulk block give their pieces back there.
    void operator delete(AttributeSet* set, std::destroying_delete_t);

    int count() const { return pieceCount_ / 2; }
    // The bytes of every name and value together.
    int textBytes() const { return pieceCount_ > 0 ? ends_[pieceCount_ - 1] : 0; }
    // Name and value of attribute i as pointers into the packed bytes (not
    // NUL-terminated) with their lengths; false when i is out of range.
    bool entry(int i, const char** name, int* nameLength, const char** value, int* valueLength) const;
    // Index of the first attribute with that name, or -1.
    int find(const char* name, int nameLength) const;
    // Appends name=value without looking for the name; an empty name is ignored.
    void add(const char* name, int nameLength, const char* value, int valueLength);
    // Removes every attribute with that name; the others keep their order.
    void remove(const char* name, int nameLength);
    void removeAll();
    // Writes each attribute as ' name="escaped value"' (references to kept
    // entities as they stand).
    void write(StringBuffer& out, const DeclaredEntities* kept = nullptr) const;
    void writeKeeping(StringBuffer& out, const DeclaredEntities& kept) const;

    // Bytes a set of `pieceCount` names and values of `byteCount` bytes in all
    // takes in a bulk block (the set and its packed data: two pieces).
    static std::size_t bulkSize(int pieceCount, int byteCount);
    // Constructs a set at `at`, a bulkSize part of a bulk block, holding packed
    // attributes: names and values back to back in `bytes`, ends[k] where piece k ends.
    static AttributeSet* placeInBulk(void* at, const int* ends, int pieceCount, const char* bytes, int byteCount);
    // A set placed in a bulk block that still keeps its data there gives both
    // pieces to batch, and is then gone (its destructor would do no more); false,
    // with nothing done, for any other set.
    bool giveBackPlaced(bulk::ReleaseBatch& batch);

private:
    void dropStorage();
    void makeRoom(long long pieceCount, long long byteCount);

    int pieceStart(int k) const { return k > 0 ? ends_[k - 1] : 0; }

    int* ends_;                 // ends_[k]: the offset just past piece k
    char* bytes_;
    int pieceCount_;
    int pieceCapacity_;
    int byteCount_;
    int byteCapacity_;
    bool bulkPlaced_ = false;   // the set itself lies in a bulk block
    bool bulkStorage_ = false;  // lengths and bytes lie together in a bulk block
};
