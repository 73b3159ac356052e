/*
 * Holds one zip entry's bytes, either plain or as raw deflate data, and converts between the two
 * as callers need. To write an archive, writeLocalRecord comes first: it makes the data plain,
 * streams them through a ZipPipeline and keeps the checksum, size and offset that
 * writeCentralRecord later puts into the directory. Sizes that cost a full pass over the data are
 * cached until the data change. Extraction reaches the target folder through descriptors, writes a
 * replacement file and commits it only after every byte was written.
 */
#include "NV_DataEntry.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <file/ReplaceFile.h>

#include "DataPipeline.h"
#include "DeflateProcessor.h"
#include "MemoryDataSource.h"
#include "NullDataSink.h"
#include "PipelineHelp.h"
#include "ZipPipeline.h"
#include "NV_BuildZip.h"
#include "core/LogBase.h"
#include "core/ProgressMonitor.h"

namespace {

constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;

// Zip fields are little-endian: 0x1234 is written as the bytes 34 12.
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

void reportProgress(ProgressMonitor* progress, uint64_t n) {
    if (progress) progress->consume(uint32_t(n), "");
}

// Entry names that could write outside the folder they are extracted to.
bool isUnsafeName(const char* name) {
    // Absolute names, backslashes and, below, drive prefixes such as C: are refused, since some
    // systems take them as paths of their own.
    if (name[0] == '/' || std::strchr(name, '\\')) return true;
    if (std::strlen(name) >= 2 && name[1] == ':') return true;
    for (const char* p = name; *p;) {  // ".." as a whole path part
        const char* end = std::strchr(p, '/');
        const size_t len = end ? size_t(end - p) : std::strlen(p);
        // Only a whole part counts: a/../b is refused, a..b is not.
        if (len == 2 && p[0] == '.' && p[1] == '.') return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

// Opens the folder given for extraction, making it (and its parents) when missing.
int openBaseFolder(const char* folder) {
    const std::string path = folder && *folder ? folder : ".";
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    // Makes the parents from the top down; the search starts at 1 to skip a leading slash. Results
    // of mkdir are ignored because it also fails for folders that exist, and the open at the end
    // decides.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0777);
    ::mkdir(path.c_str(), 0777);
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Opens the folder of the entry's file inside base, part by part, making the
// missing ones; a part that is a link or no folder is not entered, so nothing
// is ever written outside base. The folder's descriptor and the file's name in
// it, or -1 with the reason in why.
int openEntryFolder(int base, const std::string& name, std::string& fileName, std::string& why) {
    // A duplicate, so that the loop can close each folder it leaves while base stays the caller's.
    // For a/b/c.txt it opens a, then b, and leaves c.txt as the file name.
    int dir = ::fcntl(base, F_DUPFD_CLOEXEC, 0);
    size_t at = 0;
    for (size_t slash; dir >= 0 && (slash = name.find('/', at)) != std::string::npos; at = slash + 1) {
        const std::string part = name.substr(at, slash - at);
        if (part.empty() || part == ".") continue;
        int next = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && ::mkdirat(dir, part.c_str(), 0777) == 0)
            next = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved here because close may change errno.
        const int error = errno;
        ::close(dir);
        dir = next;
        if (dir < 0)
            why = error == ELOOP || error == ENOTDIR ? "A folder of the entry's path is a link or a file"
                                                     : std::strerror(error);
    }
    fileName = name.substr(at);
    return dir;
}

// The key under which the container records the file written: its folder and name.
std::string extractedKey(int dir, const std::string& fileName) {
    // Device and inode identify the folder however it was reached, so ./a.txt and a.txt give the
    // same key.
    struct stat info {};
    ::fstat(dir, &info);
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + "/" + fileName;
}

} // namespace

NV_DataEntry::NV_DataEntry(bool compressed) : compressed_(compressed) {
    dosFromFileTime(localFileTimeNow(), dosDate_, dosTime_);
}

bool NV_DataEntry::makePlain() {
    if (!compressed_) return true;
    // Inflates into a separate buffer, so data_ is replaced only after success.
    DataBuffer plain;
    PipelineHelp help;
    help.log = log;
    if (!help.inflateMemoryToMemory(data_.getData(), data_.getSize(), plain)) return false;
    data_.takeFrom(plain);
    compressed_ = false;
    plainSizeValid_ = compressedSizeValid_ = false;
    return true;
}

// The header is written twice. Checksum and compressed size are known only after the data have
// been streamed, so zeros hold its place until then. The file must therefore be seekable and end
// with this record. offset is the caller's running position in the archive.
bool NV_DataEntry::writeLocalRecord(FILE* file, uint64_t& offset, ProgressMonitor* progress) {
    if (!makePlain()) return false;
    if (name.isEmpty()) {
        reportProgress(progress, progressSize());
        return false;
    }
    const off_t start = ftello(file);
    uint8_t header[kLocalHeaderSize] = {};
    const uint32_t nameLength = uint32_t(name.getSize());
    if (start < 0 || std::fwrite(header, 1, sizeof header, file) != sizeof header ||
        std::fwrite(name.getString(), 1, nameLength, file) != nameLength) {
        if (log) log->logError("Failed to write the zip record.");
        return false;
    }

    const bool hasData = data_.getSize() > 0;
    // An empty entry has nothing to deflate and is recorded with method 0, whatever method says.
    const uint16_t recordMethod = hasData ? method : 0;
    crc = 0;
    text = false;
    lastCompressedSize = 0;
    if (hasData) {
        ZipPipeline pipeline;
        pipeline.setSource(data_.getData(), data_.getSize());
        pipeline.setDestinationFile(file);
        pipeline.compress = method != 0;
        pipeline.level = level;
        pipeline.log = log;
        pipeline.progress = progress;
        if (!pipeline.run(crc, text)) return false;
        lastCompressedSize = pipeline.compressedSize();
        levelOfCompressedSize = level;
        // With method 0 the size just taken is not a deflated size, so compressedSize must not use
        // it as its cached result.
        compressedSizeValid_ = method != 0;
    }

    std::memset(header, 0, sizeof header);
    put32(header, 0x04034B50);
    put16(header + 4, 20);
    put16(header + 8, recordMethod);
    put16(header + 10, dosTime_);
    put16(header + 12, dosDate_);
    put32(header + 14, crc);
    put32(header + 18, uint32_t(lastCompressedSize));
    // The plain size, because makePlain has run.
    put32(header + 22, data_.getSize());
    put16(header + 26, nameLength);
    // Fills in the real header, then returns to the end, where the next record goes.
    if (fseeko(file, start, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, file) != sizeof header ||
        fseeko(file, 0, SEEK_END) != 0) {
        if (log) log->logError("Failed to write the zip record.");
        return false;
    }
    localOffset = offset;
    // A name of 5 bytes and 100 data bytes add 30 + 5 + 100 = 135.
    offset += kLocalHeaderSize + nameLength + lastCompressedSize;
    return true;
}

bool NV_DataEntry::writeCentralRecord(FILE* file, uint64_t& offset) {
    // An entry without a name gets no local record, so it is left out of the directory too, and
    // that is no failure.
    if (name.isEmpty()) return true;
    const bool hasData = data_.getSize() > 0;
    uint32_t stored;
    // For plain data with a method other than 0 this is the size kept by writeLocalRecord, which
    // must have run before.
    if (compressed_) stored = method != 0 ? data_.getSize() : uint32_t(uncompressedSize());
    else stored = method != 0 ? uint32_t(lastCompressedSize) : data_.getSize();
    const uint32_t nameLength = uint32_t(name.getSize());
    const uint32_t commentLength = comment ? uint32_t(comment->getSize()) : 0;

    uint8_t header[kCentralHeaderSize] = {};
    put32(header, 0x02014B50);
    put16(header + 4, 20);
    put16(header + 6, 20);
    // Has to agree with the method in the local record, hence the same rule for empty data.
    put16(header + 10, hasData ? method : 0);
    put16(header + 12, dosTime_);
    put16(header + 14, dosDate_);
    put32(header + 16, crc);
    put32(header + 20, stored);
    put32(header + 24, uint32_t(uncompressedSize()));
    put16(header + 28, nameLength);
    put16(header + 32, commentLength);
    put16(header + 36, text ? 1 : 0);
    put32(header + 38, 128);
    put32(header + 42, uint32_t(localOffset));
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header ||
        std::fwrite(name.getString(), 1, nameLength, file) != nameLength ||
        (commentLength && std::fwrite(comment->getString(), 1, commentLength, file) != commentLength)) {
        if (log) log->logError("Failed to write the zip record.");
        return false;
    }
    offset += kCentralHeaderSize + nameLength + commentLength;
    return true;
}

// Plain data are deflated in a trial run into a sink whose total is all that is used. The result
// is kept together with its level, since another level may give another size.
uint64_t NV_DataEntry::compressedSize() {
    if (compressed_ || method == 0) return data_.getSize();
    if (compressedSizeValid_ && levelOfCompressedSize == level) return lastCompressedSize;
    MemoryDataSource source;
    source.data = data_.getData();
    source.size = data_.getSize();
    DeflateProcessor deflater;
    deflater.level = level;
    NullDataSink counter;
    deflater.setSource(&source);
    deflater.allocWorkBuffer(60000);
    deflater.output = &counter;
    DataPipeline pipeline;
    pipeline.log = log;
    pipeline.addProcessor(&deflater);
    pipeline.run();
    lastCompressedSize = uint64_t(counter.total);
    levelOfCompressedSize = level;
    compressedSizeValid_ = true;
    return lastCompressedSize;
}

uint64_t NV_DataEntry::uncompressedSize() {
    if (!compressed_) return data_.getSize();
    if (!plainSizeValid_) {
        DataBuffer scratch;
        PipelineHelp help;
        help.log = log;
        // The inflated bytes are thrown away and only their number is kept. A failed inflation
        // counts as 0, and that is kept as well until the data change.
        plainSize_ = help.inflateMemoryToMemory(data_.getData(), data_.getSize(), scratch) ? scratch.getSize() : 0;
        plainSizeValid_ = true;
    }
    return plainSize_;
}

bool NV_DataEntry::copyCompressed(DataBuffer& out) {
    if (compressed_) {
        if (data_.getSize()) out.append(data_.getData(), data_.getSize());
        return true;
    }
    ZipPipeline pipeline;
    pipeline.setSource(data_.getData(), data_.getSize());
    pipeline.setDestinationBuffer(&out);
    pipeline.level = level;
    pipeline.log = log;
    // run reports a checksum and a text flag, which bare deflate data have no place for.
    uint32_t ignoredCrc;
    bool ignoredText;
    return pipeline.run(ignoredCrc, ignoredText);
}

bool NV_DataEntry::inflateTo(DataBuffer& out) {
    // Empty data are no valid deflate stream, so an empty entry marked as compressed must not
    // reach the inflater.
    if (data_.getSize() == 0) return true;
    if (!compressed_) {
        out.append(data_.getData(), data_.getSize());
        return true;
    }
    PipelineHelp help;
    help.log = log;
    return help.inflateMemoryToMemory(data_.getData(), data_.getSize(), out);
}

// Returns 1 when the file was written and 0 for a skipped, refused or failed entry. Nothing on
// disk is touched until the name has passed its checks.
int NV_DataEntry::extractToFile(const char* folder, bool dropPath, LogBase* extractLog, ProgressMonitor* progress,
                                uint64_t sizeCap) {
    StringBuffer fileName(name.getString());
    // Comes before the name check, so with dropPath ../a.txt becomes a.txt and passes. A name
    // ending in a slash becomes empty and is skipped.
    if (dropPath) {
        const char* slash = std::strrchr(fileName.getString(), '/');
        if (slash) fileName.setString(slash + 1);
    }
    if (fileName.isEmpty()) {
        reportProgress(progress, progressSize());
        return 0;
    }
    if (isUnsafeName(fileName.getString())) {
        if (extractLog) {
            extractLog->logError("Unsafe file name in zip entry");
            extractLog->logData("filename", fileName.getString());
        }
        reportProgress(progress, progressSize());
        return 0;
    }
    // Plain data are measured before anything is opened. The plain size of compressed data is not
    // known yet, so there the cap goes to the inflater as maxOutput.
    if (!compressed_ && data_.getSize() > sizeCap) {
        if (extractLog) extractLog->logError("The zip entry is larger than allowed");
        reportProgress(progress, progressSize());
        return 0;
    }
    StringBuffer path(folder && *folder ? folder : ".");
    if (path.lastChar() != '/') path.appendChar('/');
    path.appendBuffer(fileName);
    // Every refusal names the entry's file and leaves what was there as it was.
    auto refuse = [&](const char* error, const std::string& reason) {
        if (extractLog) {
            extractLog->logError(error);
            extractLog->logData("filename", path.getString());
            if (!reason.empty()) extractLog->logData("reason", reason.c_str());
        }
        reportProgress(progress, progressSize());
        return 0;
    };
    std::string why, leaf;
    const int base = openBaseFolder(folder);
    const int dir = base >= 0 ? openEntryFolder(base, fileName.getString(), leaf, why) : -1;
    if (base < 0) why = std::strerror(errno);
    // dir is a descriptor of its own and stays open.
    if (base >= 0) ::close(base);
    if (dir < 0) return refuse("Failed to create file", why);
    const std::string key = extractedKey(dir, leaf);
    // Entries with different names can lead to one file, for instance when dropPath removes their
    // folders. Without this check the later one would replace the earlier one's output.
    if (container && !container->mayExtractTo(key, this)) {
        ::close(dir);
        return refuse("Another entry of this name was extracted already", {});
    }
    // A new file takes the entry's name (never written in place): a file already
    // there keeps its bytes, also under its other names or as another user's.
    platform::file::ReplacingFile out;
    platform::file::Failure failure;
    platform::file::Options options;
    options.followLinks = false;
    const bool opened = out.openAt(dir, leaf, path.getString(), &failure, options);
    ::close(dir);
    if (!opened) return refuse("Failed to create file", failure.text);
    // fclose closes the descriptor it works on, so the stream gets a duplicate and out keeps its
    // own.
    FILE* file = ::fdopen(::fcntl(out.fd(), F_DUPFD_CLOEXEC, 0), "wb");
    if (!file) return refuse("Failed to create file", std::strerror(errno));
    bool ok;
    if (compressed_) {
        PipelineHelp help;
        help.log = extractLog;
        help.progress = progress;
        help.maxOutput = sizeCap;
        ok = help.inflateMemoryToFile(data_.getData(), data_.getSize(), file);
    } else {
        ok = std::fwrite(data_.getData(), 1, data_.getSize(), file) == data_.getSize();
        if (!ok && extractLog) {
            extractLog->logError("Failed to write data to file");
            extractLog->logData("filename", path.getString());
            extractLog->logDataInt("data_size", int(data_.getSize()));
        }
    }
    // fclose stands first so that it runs even after a failed write. It also flushes buffered
    // bytes, so a full disk may show only here, and the commit has to wait for it.
    ok = std::fclose(file) == 0 && ok;
    if (ok && !out.commit(&failure)) return refuse("Failed to write data to file", failure.text);
    if (!ok) {
        out.abort();  // a file that was there keeps its old content; a new one is not made
        return refuse("The zip entry could not be extracted", {});
    }
    // Recorded only after the commit, so an entry that failed does not block another one for the
    // same file.
    if (container) container->extractedTo(key, this);
    return 1;
}

void NV_DataEntry::replaceData(void* bytes, uint32_t n, bool adopt) { setContent(bytes, n, adopt, false); }

void NV_DataEntry::setContent(void* bytes, uint32_t n, bool adopt, bool compressed) {
    if (!bytes || n == 0) data_.clear();
    else if (adopt) data_.adoptData(bytes, n);
    else data_.setData(bytes, n);
    compressed_ = compressed;
    // Both cached sizes described the old data.
    plainSizeValid_ = compressedSizeValid_ = false;
}

void NV_DataEntry::appendData(const void* bytes, uint32_t n) {
    if (!bytes || n == 0) return;
    // Plain bytes cannot be added to deflate data, so those are inflated first; when that fails,
    // nothing is appended. plainSizeValid_ needs no reset below, because uncompressedSize does not
    // consult it for plain data.
    if (!makePlain()) return;
    data_.append(bytes, n);
    compressedSizeValid_ = false;
}

uint64_t NV_DataEntry::progressSize() {
    if (!compressed_) return data_.getSize();
    // Inflating only to learn the size would cost a full pass, so twice the compressed size serves
    // as an estimate: 500 bytes count as 1000 until uncompressedSize has measured them.
    return plainSizeValid_ ? plainSize_ : 2 * uint64_t(data_.getSize());
}
