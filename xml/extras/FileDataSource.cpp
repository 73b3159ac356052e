/*
 * Reads chunks with fread and forgets the file pointer, without closing it, once the end or an
 * error shows. Later reads then succeed with 0 bytes, and atEnd() is true.
 */
#include "FileDataSource.h"

bool FileDataSource::read(void* buffer, size_t capacity, size_t& got) {
    got = 0;
    if (!buffer || capacity == 0) return false;
    if (!file) return true;
    const size_t n = std::fread(buffer, 1, capacity, file);
    if (n > 0) {
        reportProgress(n);
        got = n;
        total += int64_t(n);
        return true;
    }
    const bool failed = std::ferror(file) != 0;
    file = nullptr;
    return !failed;
}

bool FileDataSource::atEnd() {
    if (!file) return true;
    if (std::feof(file)) {
        file = nullptr;
        return true;
    }
    return false;
}
