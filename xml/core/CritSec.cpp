/*
 * Defines the virtual destructor out of line; it has nothing to release.
 */
#include "core/CritSec.h"

CritSec::~CritSec() = default;
