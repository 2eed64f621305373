// ZrPlatformSystem: localtime_r and getenv behind the platform API.
#include "platform/ZrPlatformSystem.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

bool ZrPlatformGetLocalTime(ZrPlatformLocalTime* out)
{
    std::memset(out, 0, sizeof(*out));
    std::time_t now = std::time(nullptr);
    std::tm parts;
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &parts))
        return false;
    out->m_uYear = static_cast<u32>(parts.tm_year + 1900);
    out->m_uMonth = static_cast<u32>(parts.tm_mon + 1);
    out->m_uDay = static_cast<u32>(parts.tm_mday);
    out->m_uHour = static_cast<u32>(parts.tm_hour);
    out->m_uMinute = static_cast<u32>(parts.tm_min);
    out->m_uSecond = static_cast<u32>(parts.tm_sec);
    return true;
}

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
