// ZrRttiEnumeratorType: raw-byte operations of enumeration values and the constant queries over the registry.
#include "rtti/ZrRttiEnumeratorType.h"

#include "core/ZrAllocator.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>

namespace
{
bool IsScopeOrClass(ZrRttiGenericType* type)
{
    return ZrRttiClass::IsKindOf(type->GetRtti(), ZrRttiGlobals::GetStaticRtti());
}

// Walks the constants of type from the last registered to the first; stops when visit answers true.
template <class Visit>
void WalkConstants(const ZrRttiEnumeratorType* type, Visit visit)
{
    u32 index = 0;
    for (u32 i = ZrRttiManager::GetDescriptorCount(); i-- > 0;) {
        ZrRttiGenericType* descriptor = ZrRttiManager::GetDescriptorAt(i);
        if (!descriptor || !IsScopeOrClass(descriptor))
            continue;
        auto* scope = static_cast<ZrRttiGlobals*>(descriptor);
        for (u32 c = scope->m_uConstantCount; c-- > 0;) {
            const ZrRttiConstant& entry = scope->m_pConstants[c];
            if (entry.m_pType != type)
                continue;
            if (visit(index, entry, scope))
                return;
            ++index;
        }
    }
}
} // namespace

ZrRttiEnumeratorType::ZrRttiEnumeratorType(const char* name, u32 size, u32 module, u32 classIndex)
    : ZrRttiGenericType(KIND_ENUMERATION), m_pInitName(name), m_uInitSize(static_cast<u16>(size)),
      m_kRegistrar(this, module, classIndex)
{
}

void ZrRttiEnumeratorType::Build(u32 classIndex)
{
    m_pName = m_pInitName;
    m_uTypeId = ZrRttiManager::GetCurrentModuleBase() | ((classIndex & 0xFFFF) << 8);
    m_uSize = m_uInitSize;
    m_pWriteWalker = ZrRttiManager::s_kWalkers.m_pPrimitiveWrite;
    m_pReadWalker = ZrRttiManager::s_kWalkers.m_pPrimitiveRead;
    ZrRttiManager::RegisterType(this);
    ZrRttiManager::EndRegistration(this);
}

bool ZrRttiEnumeratorType::HasValidSize() const
{
    u32 size = m_uSize ? m_uSize : m_uInitSize;
    return size == 1 || size == 2 || size == 4 || size == 8;
}

bool ZrRttiEnumeratorType::Create(void** out) const
{
    *out = nullptr;
    if (!HasValidSize())
        return false;
    *out = ZrAllocator::Alloc(m_uSize, m_uSize);
    return *out != nullptr;
}

bool ZrRttiEnumeratorType::CreateArray(void** out, u32 count) const
{
    *out = nullptr;
    if (!HasValidSize())
        return false;
    u32 bytes = ZrRttiArrayBytes(count, m_uSize, 0);
    if (!bytes && count)
        return false;
    *out = ZrAllocator::Alloc(bytes, m_uSize);
    return *out != nullptr;
}

bool ZrRttiEnumeratorType::Construct(void*) const
{
    return HasValidSize();
}

bool ZrRttiEnumeratorType::CreateCopy(void** out, const void* source) const
{
    *out = nullptr;
    if (!HasValidSize())
        return false;
    *out = ZrAllocator::Alloc(m_uSize, m_uSize);
    if (*out)
        std::memcpy(*out, source, m_uSize);
    return *out != nullptr;
}

bool ZrRttiEnumeratorType::CopyConstruct(void* address, const void* source) const
{
    if (!HasValidSize())
        return false;
    if (address)
        std::memcpy(address, source, m_uSize);
    return true;
}

bool ZrRttiEnumeratorType::Assign(void* address, const void* source) const
{
    if (!HasValidSize())
        return false;
    std::memmove(address, source, m_uSize);
    return true;
}

bool ZrRttiEnumeratorType::Delete(void* address) const
{
    if (!HasValidSize())
        return false;
    ZrAllocator::Free(address);
    return true;
}

bool ZrRttiEnumeratorType::DeleteArray(void* address) const
{
    return Delete(address);
}

bool ZrRttiEnumeratorType::Destruct(void*) const
{
    return HasValidSize();
}

const ZrRttiConstant* ZrRttiEnumeratorType::GetConstantEntry(u32 index, ZrRttiGlobals** scope) const
{
    const ZrRttiConstant* found = nullptr;
    WalkConstants(this, [&](u32 i, const ZrRttiConstant& entry, ZrRttiGlobals* declaring) {
        if (i != index)
            return false;
        found = &entry;
        if (scope)
            *scope = declaring;
        return true;
    });
    return found;
}

u32 ZrRttiEnumeratorType::GetTotEnumeratorConstants() const
{
    u32 count = 0;
    WalkConstants(this, [&](u32, const ZrRttiConstant&, ZrRttiGlobals*) {
        ++count;
        return false;
    });
    return count;
}

const char* ZrRttiEnumeratorType::GetEnumeratorConstantName(u32 index) const
{
    const ZrRttiConstant* entry = GetConstantEntry(index);
    return entry ? entry->m_pName : nullptr;
}

ZrRttiGlobals* ZrRttiEnumeratorType::GetEnumeratorConstantScope(u32 index) const
{
    ZrRttiGlobals* scope = nullptr;
    return GetConstantEntry(index, &scope) ? scope : nullptr;
}

void ZrRttiEnumeratorType::GetEnumeratorConstantValue(u32 index, ZrRttiArg* out) const
{
    if (!out)
        return;
    const ZrRttiConstant* entry = GetConstantEntry(index);
    if (!entry || !entry->m_pValue) {
        ZrRttiArg::Clear(out);
        out->m_pType = ZrRttiType<void>::Get();
        return;
    }
    ZrRttiArg::SetResult(const_cast<ZrRttiEnumeratorType*>(this), out, entry->m_pValue);
}

u32 ZrRttiEnumeratorType::FindEnumeratorConstantIndexByValue(ZrRttiArg* value) const
{
    if (!value)
        return NOT_FOUND;
    i64 wanted = ZrRttiArg::GetIntegerValue(value);
    u32 found = NOT_FOUND;
    ZrRttiArg candidate;
    WalkConstants(this, [&](u32 i, const ZrRttiConstant& entry, ZrRttiGlobals*) {
        if (!entry.m_pValue)
            return false;
        ZrRttiArg::SetResult(const_cast<ZrRttiEnumeratorType*>(this), &candidate, entry.m_pValue);
        if (ZrRttiArg::GetIntegerValue(&candidate) != wanted)
            return false;
        found = i;
        return true;
    });
    ZrRttiArg::Clear(&candidate);
    return found;
}

i32 ZrRttiEnumeratorType::FindEnumeratorConstantIndexByName(const char* name) const
{
    if (!name)
        return -1;
    i32 found = -1;
    WalkConstants(this, [&](u32 i, const ZrRttiConstant& entry, ZrRttiGlobals*) {
        if (!entry.m_pName || std::strcmp(entry.m_pName, name) != 0)
            return false;
        found = static_cast<i32>(i);
        return true;
    });
    return found;
}
