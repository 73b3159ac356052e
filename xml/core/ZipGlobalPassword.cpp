/*
 * Hands out one shared text buffer, made on first use; callers must not delete it, since later
 * calls return it.
 */
#include "core/ZipGlobalPassword.h"

#include "core/StringBuffer.h"

#include <new>

StringBuffer* zipGlobalPassword()
{
    static StringBuffer* password = nullptr;
    if (!password) {
        try {
            password = new StringBuffer();
        } catch (const std::bad_alloc&) {
            return nullptr; // the next request tries again
        }
    }
    return password;
}
