// EnRefObject: the live-object counter and the class-record queries.
#include "engine/main/EnRefObject.h"

#include <cstring>

std::atomic<u32> EnRefObject::ms_uObjects{0};

bool EnRTTI::IsKindOf(const EnRTTI* record) const
{
    if (!record)
        return false;
    for (const EnRTTI* at = this; at; at = at->m_pkBaseRTTI)
        if (at == record)
            return true;
    return false;
}

bool EnRTTI::CopyName(char* buffer, u32 size) const
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = 0;
    if (!m_pcName)
        return false;
    size_t length = std::strlen(m_pcName);
    if (length >= size)
        return false;
    std::memcpy(buffer, m_pcName, length + 1);
    return true;
}
