#pragma once
// The entries of an in-memory zip container, in the order added. Owns them.
#include <cstdint>
#include <map>
#include <string>

class NV_DataEntry;
class NV_ZipEntry;

class NV_BuildZip {
public:
    NV_BuildZip() = default;
    virtual ~NV_BuildZip();               // deletes every entry
    NV_BuildZip(const NV_BuildZip&) = delete;
    NV_BuildZip& operator=(const NV_BuildZip&) = delete;

    // Appends a plain entry holding the bytes (copied, or the malloc() block taken
    // when adopt is set); no bytes or a length <= 0 give an empty entry.
    NV_DataEntry* addEntry(const char* name, const void* bytes, int64_t length, bool adopt);
    // The same for raw deflate data.
    NV_DataEntry* addCompressedEntry(const char* name, const void* bytes, int64_t length, bool adopt);

    int count() const { return count_; }
    // The index-th entry from the head, or null.
    NV_ZipEntry* entryAt(int index) const;

    // Extraction's record of which entry wrote which file (a key naming the folder
    // and the name): true when entry may write it, that is no other entry did.
    bool mayExtractTo(const std::string& file, const NV_ZipEntry* entry) const;
    void extractedTo(const std::string& file, const NV_ZipEntry* entry) { extracted_[file] = entry; }

private:
    NV_DataEntry* add(const char* name, const void* bytes, int64_t length, bool adopt, bool compressed);

    NV_ZipEntry* head_ = nullptr;
    NV_ZipEntry* tail_ = nullptr;
    int count_ = 0;
    std::map<std::string, const NV_ZipEntry*> extracted_;
};
