#include "ZipPipeline.h"

#include "core/FileSys.h"
#include "core/LogBase.h"

void ZipPipeline::setSource(const void* bytes, size_t n) {
    source_ = bytes;
    sourceSize_ = bytes ? n : 0;
}

bool ZipPipeline::run(uint32_t& crc, bool& text) {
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
    } else {
        FILE* file = file_;
        if (!file) file = path_ ? openFileByMode(path_, "wb") : nullptr;
        if (!file) {
            if (log) {
                log->logError("Failed to open file for writing");
                log->logData("filename", path_ ? path_ : "");
            }
            return false;
        }
        ok = compress ? help.deflateMemoryToFile(source_, sourceSize_, file, result_)
                      : help.storeMemoryToFile(source_, sourceSize_, file, result_);
        if (file != file_ && std::fclose(file) != 0) ok = false;
    }
    if (ok) {
        crc = result_.crc;
        text = result_.text;
    }
    return ok;
}
