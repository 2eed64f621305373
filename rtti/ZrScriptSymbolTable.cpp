// ZrScriptSymbolTable: built once from the type registry; every lookup holds the table's mutex.
#include "rtti/ZrScriptSymbolTable.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>

namespace
{
// Holds the mutex only while the table can still change.
class LookupLock
{
public:
    LookupLock(ZrMutex& mutex, const std::atomic<bool>& sealed)
        : m_pMutex(sealed.load(std::memory_order_acquire) ? nullptr : &mutex)
    {
        if (m_pMutex)
            m_pMutex->Lock();
    }
    ~LookupLock()
    {
        if (m_pMutex)
            m_pMutex->Unlock();
    }
    LookupLock(const LookupLock&) = delete;
    LookupLock& operator=(const LookupLock&) = delete;

private:
    ZrMutex* m_pMutex;
};

bool DerivesFrom(const ZrRttiGenericType* type, ZrRttiGenericClass* descriptorClass)
{
    return ZrRttiClass::IsKindOf(type->GetRtti(), descriptorClass);
}
} // namespace

ZrScriptSymbolTable::~ZrScriptSymbolTable()
{
    if (m_pPool)
        ZrAllocator::Free(m_pPool);
}

void ZrScriptSymbolTable::MangleName(const char* name, u32 length, char* out, u32* outLength)
{
    u32 o = 0;
    for (u32 i = 0; i < length; ++i) {
        char c = name[i];
        if (c == ':') {
            out[o++] = '!';
            if (i + 1 < length && name[i + 1] == ':')
                ++i;
        } else if (c == '<' || c == '>') {
            out[o++] = '$';
        } else if (c == ',') {
            out[o++] = '|';
        } else if (c == ' ') {
            out[o++] = '_';
        } else {
            out[o++] = c;
        }
    }
    out[o] = 0;
    *outLength = o;
}

const char* ZrScriptSymbolTable::Intern(const char* prefix, const char* name, bool force, u32* length)
{
    u32 prefixLength = prefix ? static_cast<u32>(std::strlen(prefix)) : 0;
    u32 nameLength = static_cast<u32>(std::strlen(name));
    u32 total = prefixLength + nameLength;
    char local[512];
    char* joined = total < sizeof(local) ? local : static_cast<char*>(ZrAllocator::Alloc(total + 1, 8));
    if (!joined)
        return nullptr;
    if (prefixLength)
        std::memcpy(joined, prefix, prefixLength);
    std::memcpy(joined + prefixLength, name, nameLength);
    char mangledLocal[512];
    char* mangled = total < sizeof(mangledLocal) ? mangledLocal : static_cast<char*>(ZrAllocator::Alloc(total + 1, 8));
    const char* answer = nullptr;
    if (mangled) {
        u32 mangledLength = 0;
        MangleName(joined, total, mangled, &mangledLength);
        if (!force && prefixLength == 0 && mangledLength == nameLength && std::memcmp(mangled, name, nameLength) == 0) {
            answer = name;
            *length = nameLength;
        } else if (m_uPoolUsed + mangledLength + 1 <= m_uPoolSize) {
            char* copy = m_pPool + m_uPoolUsed;
            std::memcpy(copy, mangled, mangledLength + 1);
            m_uPoolUsed += mangledLength + 1;
            answer = copy;
            *length = mangledLength;
        } else {
            ZR_LOG_ERROR("ZrScriptSymbolTable: the name pool of %u bytes is full; '%s' is not visible to scripts\n",
                         m_uPoolSize, mangled);
        }
    }
    if (joined != local)
        ZrAllocator::Free(joined);
    if (mangled && mangled != mangledLocal)
        ZrAllocator::Free(mangled);
    return answer;
}

ZrScriptSymbolTable* ZrScriptSymbolTable::Build(ZrScriptSymbolTable* table, u32 poolSize)
{
    table->m_pPool = poolSize ? static_cast<char*>(ZrAllocator::Alloc(poolSize, 8)) : nullptr;
    table->m_uPoolSize = table->m_pPool ? poolSize : 0;
    table->m_uPoolUsed = 0;
    ZrRttiGenericClass* genericClass = ZrRttiGenericClass::GetStaticRtti();
    ZrRttiGenericClass* globals = ZrRttiGlobals::GetStaticRtti();
    for (u32 i = ZrRttiManager::GetDescriptorCount(); i-- > 0;) {
        ZrRttiGenericType* type = ZrRttiManager::GetDescriptorAt(i);
        if (!type)
            continue;
        u16 kind = type->GetKind();
        if (kind != ZrRttiGenericType::KIND_CLASS && kind != ZrRttiGenericType::KIND_SCOPE &&
            kind != ZrRttiGenericType::KIND_ENUMERATION)
            continue;
        bool isClass = DerivesFrom(type, genericClass);
        bool unnamed = type->GetRtti() == globals;
        if (isClass && static_cast<ZrRttiGenericClass*>(type)->m_uMethodCount > 0)
            table->AddClassMethods(type);
        if (!unnamed)
            table->AddClassName(type);
        if (DerivesFrom(type, globals))
            table->AddStaticMembers(static_cast<ZrRttiGlobals*>(type), unnamed);
    }
    return table;
}

void ZrScriptSymbolTable::AddClassMethods(ZrRttiGenericType* type)
{
    ZrRttiGenericClass* cls = static_cast<ZrRttiGenericClass*>(type);
    i32 k = static_cast<i32>(m_vMethodEntries.size());
    m_vMethodEntries.push_back(MethodEntry{type, NameMap()});
    m_kClassMap.try_emplace(type, k);
    NameMap& methods = m_vMethodEntries.back().m_kMethods;
    for (u32 i = cls->m_uMethodCount; i-- > 0;) {
        const char* name = cls->m_pMethods[i].m_pName;
        if (name)
            methods.try_emplace(std::string_view(name), static_cast<i32>(i));
    }
}

void ZrScriptSymbolTable::AddClassName(ZrRttiGenericType* type)
{
    if (!type->GetName())
        return;
    u32 length = 0;
    const char* name = Intern(nullptr, type->GetName(), false, &length);
    if (!name)
        return;
    i32 g = static_cast<i32>(m_vGlobals.size());
    m_vGlobals.push_back(GlobalEntry{type, 0, KIND_CLASS});
    m_kGlobalNames.try_emplace(std::string_view(name, length), g);
}

void ZrScriptSymbolTable::AddStaticMembers(ZrRttiGlobals* scope, bool unnamed)
{
    char prefix[512];
    prefix[0] = 0;
    if (!unnamed && scope->GetName()) {
        u32 nameLength = static_cast<u32>(std::strlen(scope->GetName()));
        if (nameLength + 2 > sizeof(prefix))
            return;
        std::memcpy(prefix, scope->GetName(), nameLength);
        prefix[nameLength] = '!';
        prefix[nameLength + 1] = 0;
    }
    for (u32 i = scope->m_uStaticFunctionCount; i-- > 0;) {
        const char* member = scope->m_pStaticFunctions[i].m_pName;
        u32 length = 0;
        const char* name = member ? Intern(prefix, member, true, &length) : nullptr;
        if (!name)
            continue;
        i32 g = static_cast<i32>(m_vGlobals.size());
        m_vGlobals.push_back(GlobalEntry{scope, i, KIND_STATIC_FUNCTION});
        m_kGlobalNames.try_emplace(std::string_view(name, length), g);
    }
    for (u32 i = scope->m_uConstantCount; i-- > 0;) {
        const char* member = scope->m_pConstants[i].m_pName;
        u32 length = 0;
        const char* name = member ? Intern(prefix, member, true, &length) : nullptr;
        if (!name)
            continue;
        i32 g = static_cast<i32>(m_vGlobals.size());
        m_vGlobals.push_back(GlobalEntry{scope, i, KIND_CONSTANT});
        m_kGlobalNames.try_emplace(std::string_view(name, length), g);
    }
}

i32 ZrScriptSymbolTable::FindMethodIndex(const ZrRttiGenericType* type, const char* name, u32 length)
{
    LookupLock lock(m_kMutex, m_bSealed);
    auto cls = m_kClassMap.find(type);
    if (cls == m_kClassMap.end())
        return -1;
    NameMap& methods = m_vMethodEntries[static_cast<u32>(cls->second)].m_kMethods;
    auto it = methods.find(std::string_view(name, length));
    return it == methods.end() ? -1 : it->second;
}

i32 ZrScriptSymbolTable::FindGlobal(const char* name, u32 length, ZrRttiGenericType** type, u32* kind)
{
    LookupLock lock(m_kMutex, m_bSealed);
    auto it = m_kGlobalNames.find(std::string_view(name, length));
    if (it == m_kGlobalNames.end())
        return -1;
    const GlobalEntry& entry = m_vGlobals[static_cast<u32>(it->second)];
    *type = entry.m_pType;
    *kind = entry.m_uKind;
    return static_cast<i32>(entry.m_uIndex);
}

void ZrScriptSymbolTable::AddGlobal(const char* name, ZrLuaFunction function)
{
    ZrMutexScope lock(m_kMutex);
    if (m_bSealed.load()) {
        ZR_LOG_ERROR("ZrScriptSymbolTable::AddGlobal: the table is sealed; '%s' is not added\n", name);
        return;
    }
    m_kGlobalFunctions.try_emplace(std::string_view(name), function);
}

ZrLuaFunction ZrScriptSymbolTable::FindGlobalFunction(const char* name, u32 length)
{
    LookupLock lock(m_kMutex, m_bSealed);
    auto it = m_kGlobalFunctions.find(std::string_view(name, length));
    return it == m_kGlobalFunctions.end() ? nullptr : it->second;
}
