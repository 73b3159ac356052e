#pragma once
// Base of the component's front objects (zip container, zip entry handle, AES
// front): each keeps its own log.
#include "core/Logger.h"

class ClsBase {
public:
    ClsBase() = default;
    virtual ~ClsBase() = default;
    ClsBase(const ClsBase&) = delete;
    ClsBase& operator=(const ClsBase&) = delete;

    Logger& log() { return log_; }

private:
    Logger log_;
};
