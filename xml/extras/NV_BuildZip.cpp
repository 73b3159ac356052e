/*
 * Keeps the entries in a linked list whose tail pointer makes appending cheap, and deletes them
 * with the container. Both public add methods share one helper. The map remembers which entry
 * wrote which file, for extraction to consult first.
 */
#include "NV_BuildZip.h"

#include "NV_DataEntry.h"

NV_BuildZip::~NV_BuildZip() {
    while (head_) {
        NV_ZipEntry* next = head_->next;
        delete head_;
        head_ = next;
    }
}

NV_DataEntry* NV_BuildZip::add(const char* name, const void* bytes, int64_t length, bool adopt, bool compressed) {
    auto* entry = new NV_DataEntry(compressed);
    entry->container = this;
    if (name) entry->name.setString(name);
    // setContent takes a 32-bit length, so a longer block is not stored and the entry stays empty.
    if (bytes && length > 0 && length <= 0xFFFFFFFFll)
        entry->setContent(const_cast<void*>(bytes), uint32_t(length), adopt, compressed);
    if (tail_) tail_->next = entry;
    else head_ = entry;
    tail_ = entry;
    ++count_;
    return entry;
}

NV_DataEntry* NV_BuildZip::addEntry(const char* name, const void* bytes, int64_t length, bool adopt) {
    return add(name, bytes, length, adopt, false);
}

NV_DataEntry* NV_BuildZip::addCompressedEntry(const char* name, const void* bytes, int64_t length, bool adopt) {
    return add(name, bytes, length, adopt, true);
}

NV_ZipEntry* NV_BuildZip::entryAt(int index) const {
    if (index < 0) return nullptr;
    NV_ZipEntry* entry = head_;
    for (int i = 0; entry && i < index; ++i) entry = entry->next;
    return entry;
}

bool NV_BuildZip::mayExtractTo(const std::string& file, const NV_ZipEntry* entry) const {
    const auto found = extracted_.find(file);
    // The entry that wrote a file may write it again, so repeated extraction works.
    return found == extracted_.end() || found->second == entry;
}
