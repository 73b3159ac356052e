#include "core/ZipGlobalPassword.h"

#include "core/StringBuffer.h"

#include <new>

StringBuffer* zipGlobalPassword()
{
    static StringBuffer* password = nullptr;
    if (!password) password = new (std::nothrow) StringBuffer();
    return password;
}
