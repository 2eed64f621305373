// ZrScriptSymbolTable: the process-wide index of what scripts can name: class methods, class names, static functions
// and constants of classes and unnamed scopes, and the global script functions.
#pragma once

#include "core/ZrAllocator.h"
#include "core/ZrMutex.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

struct lua_State;
class ZrRttiGenericType;
class ZrRttiGlobals;
using ZrLuaFunction = int (*)(lua_State*);

// Standard containers of the script bridge allocate through the program's allocator.
template <class T>
struct ZrScriptStlAllocator
{
    using value_type = T;
    ZrScriptStlAllocator() = default;
    template <class U>
    ZrScriptStlAllocator(const ZrScriptStlAllocator<U>&)
    {
    }
    T* allocate(size_t n)
    {
        // The containers have no failure path.
        return static_cast<T*>(ZrAllocator::AllocNoFail(n * sizeof(T), alignof(T) < 8 ? 8 : alignof(T)));
    }
    void deallocate(T* p, size_t) { ZrAllocator::Free(p); }
    template <class U>
    bool operator==(const ZrScriptStlAllocator<U>&) const
    {
        return true;
    }
};

template <class K, class V>
using ZrScriptHashMap =
    std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, ZrScriptStlAllocator<std::pair<const K, V>>>;

class ZrScriptSymbolTable
{
public:
    enum EKind : u32
    {
        KIND_CONSTANT = 0,
        KIND_STATIC_FUNCTION = 1,
        KIND_CLASS = 2,
    };

    struct GlobalEntry
    {
        ZrRttiGenericType* m_pType;
        u32 m_uIndex;
        u32 m_uKind;
    };

    ZrScriptSymbolTable() = default;
    ~ZrScriptSymbolTable();
    ZrScriptSymbolTable(const ZrScriptSymbolTable&) = delete;
    ZrScriptSymbolTable& operator=(const ZrScriptSymbolTable&) = delete;

    // Fills the table from the type registry, last registered type first; answers table.
    static ZrScriptSymbolTable* Build(ZrScriptSymbolTable* table, u32 poolSize);

    // Index of the method named name in that class only, or -1.
    i32 FindMethodIndex(const ZrRttiGenericType* type, const char* name, u32 length);
    // Global entry of the name: index, type and kind; -1 when unknown.
    i32 FindGlobal(const char* name, u32 length, ZrRttiGenericType** type, u32* kind);
    // Refused (logged) once the table is sealed.
    void AddGlobal(const char* name, ZrLuaFunction function);
    // Ends every change: lookups of a sealed table are read-only and take no lock, since a method call from a
    // script makes one at every access.
    void Seal() { m_bSealed.store(true, std::memory_order_release); }
    ZrLuaFunction FindGlobalFunction(const char* name, u32 length);

    // The script name of a type: "::" and ":" become "!", "<" and ">" "$", "," "|", blanks "_".
    static void MangleName(const char* name, u32 length, char* out, u32* outLength);
    u32 GetPoolUsed() const { return m_uPoolUsed; }
    u32 GetPoolSize() const { return m_uPoolSize; }

private:
    using NameMap = ZrScriptHashMap<std::string_view, i32>;
    struct MethodEntry
    {
        const ZrRttiGenericType* m_pType;
        NameMap m_kMethods;
    };

    // Mangles (and with a prefix, joins) a name into the pool; answers the unmangled name when nothing changes
    // and force is not set. Null (logged) when the pool is full.
    const char* Intern(const char* prefix, const char* name, bool force, u32* length);
    void AddClassMethods(ZrRttiGenericType* type);
    void AddClassName(ZrRttiGenericType* type);
    void AddStaticMembers(ZrRttiGlobals* scope, bool unnamed);

    std::atomic<bool> m_bSealed{false};
    u32 m_uPoolUsed = 0;
    u32 m_uPoolSize = 0;
    char* m_pPool = nullptr;
    ZrMutex m_kMutex;
    ZrScriptHashMap<const ZrRttiGenericType*, i32> m_kClassMap;
    std::vector<MethodEntry, ZrScriptStlAllocator<MethodEntry>> m_vMethodEntries;
    std::vector<GlobalEntry, ZrScriptStlAllocator<GlobalEntry>> m_vGlobals;
    NameMap m_kGlobalNames;
    ZrScriptHashMap<std::string_view, ZrLuaFunction> m_kGlobalFunctions;
};
