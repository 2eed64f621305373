// ZrRttiPrimitiveType: descriptors of void, the integers, ZrBool, ZrFloat and the characters, and unnamed scopes.
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>

//-----------------------------------------------------------------------------
// Primitive operations: zero-filled creation, byte copies, no destruction
//-----------------------------------------------------------------------------

ZrRttiPrimitiveType::ZrRttiPrimitiveType(const char* name, u16 kind, u32 size, u32 classIndex)
    : ZrRttiGenericType(kind), m_pInitName(name), m_uInitSize(static_cast<u16>(size)),
      m_kRegistrar(this, RTTI_MODULE_CORE, classIndex, kind == KIND_VOID)
{
}

void ZrRttiPrimitiveType::Build(u32 classIndex)
{
    m_pName = m_pInitName;
    m_uTypeId = ZrRttiManager::GetCurrentModuleBase() | ((classIndex & 0xFFFF) << 8);
    m_uSize = m_uInitSize;
    bool isVoid = IsVoid();
    m_pWriteWalker = isVoid ? nullptr : ZrRttiManager::s_kWalkers.m_pPrimitiveWrite;
    m_pReadWalker = isVoid ? nullptr : ZrRttiManager::s_kWalkers.m_pPrimitiveRead;
    ZrRttiManager::RegisterType(this);
    ZrRttiManager::EndRegistration(this);
}

bool ZrRttiPrimitiveType::Create(void** out) const
{
    *out = nullptr;
    if (IsVoid())
        return false;
    *out = ZrAllocator::Alloc(m_uSize, m_uSize);
    if (*out)
        std::memset(*out, 0, m_uSize);
    return true;
}

bool ZrRttiPrimitiveType::CreateArray(void** out, u32 count) const
{
    *out = nullptr;
    if (IsVoid())
        return false;
    u32 bytes = ZrRttiArrayBytes(count, m_uSize, 0);
    if (bytes || count == 0)
        *out = ZrAllocator::Alloc(bytes, m_uSize);
    return true;
}

bool ZrRttiPrimitiveType::Construct(void* address) const
{
    if (IsVoid())
        return false;
    if (address)
        std::memset(address, 0, m_uSize);
    return true;
}

bool ZrRttiPrimitiveType::CreateCopy(void** out, const void* source) const
{
    *out = nullptr;
    if (IsVoid())
        return false;
    *out = ZrAllocator::Alloc(m_uSize, m_uSize);
    if (*out)
        std::memcpy(*out, source, m_uSize);
    return true;
}

bool ZrRttiPrimitiveType::CopyConstruct(void* address, const void* source) const
{
    if (IsVoid())
        return false;
    if (address)
        std::memcpy(address, source, m_uSize);
    return true;
}

bool ZrRttiPrimitiveType::Assign(void* address, const void* source) const
{
    if (IsVoid())
        return false;
    std::memmove(address, source, m_uSize);
    return true;
}

bool ZrRttiPrimitiveType::Delete(void* address) const
{
    if (IsVoid())
        return false;
    ZrAllocator::Free(address);
    return true;
}

bool ZrRttiPrimitiveType::DeleteArray(void* address) const
{
    if (IsVoid())
        return false;
    ZrAllocator::Free(address);
    return true;
}

bool ZrRttiPrimitiveType::Destruct(void*) const
{
    return !IsVoid();
}

//-----------------------------------------------------------------------------
// Unnamed scopes
//-----------------------------------------------------------------------------

ZrRttiScope::ZrRttiScope(u32 module, u32 classIndex, Builder builder)
    : ZrRttiGlobals(static_cast<u16>(KIND_SCOPE | 0x0F)),
      m_pBuilder(builder), m_kRegistrar(this, module, classIndex)
{
}

void ZrRttiScope::Build(u32 classIndex)
{
    m_uTypeId = ZrRttiManager::GetCurrentModuleBase() | ((classIndex & 0xFFFF) << 8);
    ZrRttiMemberPools::PointAtEnds(this);
    ZrRttiManager::RegisterGlobals(this);
    if (m_pBuilder)
        m_pBuilder(this);
    ZrRttiManager::EndRegistration(this);
}

//-----------------------------------------------------------------------------
// Module 0: void first, then the primitives by class index
//-----------------------------------------------------------------------------

namespace
{
using G = ZrRttiGenericType;
ZrRttiPrimitiveType s_kVoid("void", G::KIND_VOID | 0x0F, 0, 22);
ZrRttiPrimitiveType s_kInt8("ZrInt8", G::KIND_SIGNED, 1, 9);
ZrRttiPrimitiveType s_kInt16("ZrInt16", G::KIND_SIGNED, 2, 10);
ZrRttiPrimitiveType s_kInt32("ZrInt32", G::KIND_SIGNED, 4, 11);
ZrRttiPrimitiveType s_kInt64("ZrInt64", G::KIND_SIGNED, 8, 12);
ZrRttiPrimitiveType s_kUint8("ZrUint8", G::KIND_UNSIGNED, 1, 13);
ZrRttiPrimitiveType s_kUint16("ZrUint16", G::KIND_UNSIGNED, 2, 14);
ZrRttiPrimitiveType s_kUint32("ZrUint32", G::KIND_UNSIGNED, 4, 15);
ZrRttiPrimitiveType s_kUint64("ZrUint64", G::KIND_UNSIGNED, 8, 16);
ZrRttiPrimitiveType s_kBool("ZrBool", G::KIND_BOOL, 1, 17);
ZrRttiPrimitiveType s_kFloat("ZrFloat", G::KIND_FLOAT, 4, 18);
ZrRttiPrimitiveType s_kChar8("ZrChar8", G::KIND_CHAR, 1, 19);
ZrRttiPrimitiveType s_kChar16("ZrChar16", G::KIND_CHAR, 2, 20);
} // namespace

ZrRttiGenericType* ZrRttiType<void>::Get() { return &s_kVoid; }
ZrRttiGenericType* ZrRttiType<i8>::Get() { return &s_kInt8; }
ZrRttiGenericType* ZrRttiType<i16>::Get() { return &s_kInt16; }
ZrRttiGenericType* ZrRttiType<i32>::Get() { return &s_kInt32; }
ZrRttiGenericType* ZrRttiType<i64>::Get() { return &s_kInt64; }
ZrRttiGenericType* ZrRttiType<u8>::Get() { return &s_kUint8; }
ZrRttiGenericType* ZrRttiType<u16>::Get() { return &s_kUint16; }
ZrRttiGenericType* ZrRttiType<u32>::Get() { return &s_kUint32; }
ZrRttiGenericType* ZrRttiType<u64>::Get() { return &s_kUint64; }
ZrRttiGenericType* ZrRttiType<bool>::Get() { return &s_kBool; }
ZrRttiGenericType* ZrRttiType<float>::Get() { return &s_kFloat; }
ZrRttiGenericType* ZrRttiType<char>::Get() { return &s_kChar8; }
ZrRttiGenericType* ZrRttiType<char16_t>::Get() { return &s_kChar16; }
