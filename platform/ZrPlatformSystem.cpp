// ZrPlatformSystem: getenv behind the platform API.
#include "platform/ZrPlatformSystem.h"

#include <cstdlib>
#include <cstring>

i32 ZrPlatformGetEnvironment(const char* name, char* buffer, u32 capacity)
{
    if (capacity > 0)
        buffer[0] = 0;
    const char* value = name ? std::getenv(name) : nullptr;
    if (!value)
        return -1;
    size_t length = std::strlen(value);
    if (length >= capacity || length > 0x7FFFFFFF)
        return -1;
    std::memcpy(buffer, value, length + 1);
    return static_cast<i32>(length);
}
