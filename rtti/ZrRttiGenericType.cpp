// ZrRttiGenericType: default descriptor operations (unsupported) and pointer types made on demand.
#include "rtti/ZrRttiGenericType.h"

#include "core/ZrAllocator.h"
#include "rtti/ZrRttiClass.h"

#include <atomic>
#include <cstring>

bool ZrRttiGenericType::Create(void** out) const
{
    *out = nullptr;
    return false;
}

bool ZrRttiGenericType::CreateArray(void** out, u32) const
{
    *out = nullptr;
    return false;
}

bool ZrRttiGenericType::Construct(void*) const
{
    return false;
}

bool ZrRttiGenericType::CreateCopy(void** out, const void*) const
{
    *out = nullptr;
    return false;
}

bool ZrRttiGenericType::CopyConstruct(void*, const void*) const
{
    return false;
}

bool ZrRttiGenericType::Assign(void*, const void*) const
{
    return false;
}

bool ZrRttiGenericType::Delete(void*) const
{
    return false;
}

bool ZrRttiGenericType::DeleteArray(void*) const
{
    return false;
}

bool ZrRttiGenericType::Destruct(void*) const
{
    return false;
}

void ZrRttiGenericType::Build(u32)
{
}

//-----------------------------------------------------------------------------
// ZrRttiPointerType: a pointer value, copied as bytes
//-----------------------------------------------------------------------------

ZrRttiPointerType::ZrRttiPointerType(ZrRttiGenericType* target)
    : ZrRttiGenericType(KIND_POINTER), m_pTarget(target)
{
    m_uSize = sizeof(void*);
}

ZrRttiPointerType::~ZrRttiPointerType()
{
    if (m_bOwnsName)
        ZrAllocator::Free(const_cast<char*>(m_pName));
}

void ZrRttiPointerType::Complete()
{
    const char* targetName = m_pTarget->GetTypeName();
    size_t length = std::strlen(targetName);
    char* name = static_cast<char*>(ZrAllocator::Alloc(static_cast<u32>(length + 2), 1));
    if (name) {
        std::memcpy(name, targetName, length);
        name[length] = '*';
        name[length + 1] = 0;
        m_pName = name;
        m_bOwnsName = true;
    }
    m_uTypeId = m_pTarget->GetTypeId() + 1;
    m_pWriteWalker = ZrRttiManager::s_kWalkers.m_pPointerWrite;
    m_pReadWalker = ZrRttiManager::s_kWalkers.m_pPointerRead;
}

bool ZrRttiPointerType::Create(void** out) const
{
    *out = ZrAllocator::Alloc(sizeof(void*), alignof(void*));
    if (*out)
        std::memset(*out, 0, sizeof(void*));
    return true;
}

bool ZrRttiPointerType::CreateArray(void** out, u32 count) const
{
    u32 bytes = ZrRttiArrayBytes(count, sizeof(void*), 0);
    *out = bytes ? ZrAllocator::Alloc(bytes, alignof(void*)) : nullptr;
    if (*out)
        std::memset(*out, 0, bytes);
    return true;
}

bool ZrRttiPointerType::Construct(void* address) const
{
    if (address)
        std::memset(address, 0, sizeof(void*));
    return true;
}

bool ZrRttiPointerType::CreateCopy(void** out, const void* source) const
{
    *out = ZrAllocator::Alloc(sizeof(void*), alignof(void*));
    if (*out)
        std::memcpy(*out, source, sizeof(void*));
    return true;
}

bool ZrRttiPointerType::CopyConstruct(void* address, const void* source) const
{
    if (address)
        std::memcpy(address, source, sizeof(void*));
    return true;
}

bool ZrRttiPointerType::Assign(void* address, const void* source) const
{
    std::memmove(address, source, sizeof(void*));
    return true;
}

bool ZrRttiPointerType::Delete(void* address) const
{
    ZrAllocator::Free(address);
    return true;
}

bool ZrRttiPointerType::DeleteArray(void* address) const
{
    ZrAllocator::Free(address);
    return true;
}

bool ZrRttiPointerType::Destruct(void*) const
{
    return true;
}
