/*
 * Sends a borrowed memory block through PipelineHelp to one of three destinations, deflated or
 * stored. A buffer destination takes precedence over an open file, and an open file over a path.
 * The source block and the path are kept as bare pointers, so both must stay valid until run
 * returns.
 */
#include "ZipPipeline.h"

#include "core/LogBase.h"

#include <file/ReplaceFile.h>

#include <fcntl.h>

void ZipPipeline::setSource(const void* bytes, size_t n) {
    source_ = bytes;
    sourceSize_ = bytes ? n : 0;
}

bool ZipPipeline::run(uint32_t& crc, bool& text) {
    // Cleared first so that an early return does not leave the sizes of an earlier run behind.
    result_ = {};
    PipelineHelp help;
    help.log = log;
    help.progress = progress;
    help.level = level;
    bool ok;
    if (toMemory_) {
        if (!buffer_) {
            if (log) log->logError("Data buffer object missing when trying to stream into memory");
            return false;
        }
        ok = compress ? help.deflateMemoryToMemory(source_, sourceSize_, *buffer_, result_)
                      : help.storeMemoryToMemory(source_, sourceSize_, *buffer_, result_);
    } else if (file_) {
        ok = compress ? help.deflateMemoryToFile(source_, sourceSize_, file_, result_)
                      : help.storeMemoryToFile(source_, sourceSize_, file_, result_);
    } else {
        // A path is written through the one writer: a failed run leaves an older
        // file whole.
        platform::file::ReplacingFile out;
        platform::file::Failure why;
        // The stream gets a duplicate descriptor, so fclose can close it while the writer's own
        // stays open for the commit.
        FILE* file = path_ && out.open(path_, &why) ? ::fdopen(::fcntl(out.fd(), F_DUPFD_CLOEXEC, 0), "wb") : nullptr;
        if (!file) {
            if (log) {
                log->logError("Failed to open file for writing");
                log->logData("filename", path_ ? path_ : "");
                if (!why.text.empty()) log->logData("reason", why.text.c_str());
            }
            return false;
        }
        ok = compress ? help.deflateMemoryToFile(source_, sourceSize_, file, result_)
                      : help.storeMemoryToFile(source_, sourceSize_, file, result_);
        // fclose comes first because it flushes the buffered bytes and must run even after a
        // failed write; commit is reached only when both succeeded.
        ok = std::fclose(file) == 0 && ok && out.commit(&why);
        if (!ok && log && !why.text.empty()) {
            log->logError("Failed to write file");
            log->logData("filename", path_);
            log->logData("reason", why.text.c_str());
        }
    }
    // On failure the caller's crc and text keep their previous values.
    if (ok) {
        crc = result_.crc;
        text = result_.text;
    }
    return ok;
}
