// ZrScriptManager bindings: class metatables and class tables, object userdata and their ownership, global-name
// resolution, and the method, static-function and constructor calls from scripts.
#include "rtti/ZrScriptManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrScratchStack.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <lua.hpp>

#include <atomic>
#include <cstring>
#include <new>

namespace
{
constexpr u32 NAME_CAPACITY = 1024;

// The script name (mangled) of a type into a buffer; false when it does not fit.
bool LuaClassName(ZrRttiGenericType* type, char* out, u32* length)
{
    const char* name = type->GetName();
    if (!name || type->GetRtti() == ZrRttiGlobals::GetStaticRtti()) {
        out[0] = 0;
        *length = 0;
        return true;
    }
    u32 n = static_cast<u32>(std::strlen(name));
    if (n + 1 > NAME_CAPACITY)
        return false;
    ZrScriptSymbolTable::MangleName(name, n, out, length);
    return true;
}

bool HasMetatable(const ZrRttiGenericType* type)
{
    u16 kind = type->GetKind();
    return kind == ZrRttiGenericType::KIND_CLASS || kind == ZrRttiGenericType::KIND_SCOPE ||
           kind == ZrRttiGenericType::KIND_ENUMERATION;
}

// 2n empty holders from the calling thread's scratch stack (or the allocator when it has none).
ZrRttiArg* AllocArgs(u32 n)
{
    u32 bytes = static_cast<u32>(sizeof(ZrRttiArg)) * 2 * n;
    ZrScratchStack* scratch = ZrScratchStack::GetCurrent();
    void* block = scratch ? scratch->Alloc(bytes, alignof(ZrRttiArg)) : ZrAllocator::Alloc(bytes, alignof(ZrRttiArg));
    if (!block)
        return nullptr;
    ZrRttiArg* holders = static_cast<ZrRttiArg*>(block);
    for (u32 i = 0; i < 2 * n; ++i)
        new (&holders[i]) ZrRttiArg();
    return holders;
}

constexpr u32 LOCAL_ARGS = 4;

void ReleaseArgs(ZrRttiArg* holders, u32 n, bool inFrame)
{
    if (!inFrame) {
        ZrScriptManager::FreeArgs(holders, 2 * n);
        return;
    }
    for (u32 i = 0; i < 2 * n; ++i)
        holders[i].~ZrRttiArg();
}

// Converts stack values first .. first + n - 1 into holders; false with the error set on the first failure.
bool ConvertArgs(lua_State* L, int first, const ZrRttiFunction* function, ZrRttiArg* holders, u32 n,
                 const char** error)
{
    for (u32 i = 0; i < n; ++i) {
        // Only pointer parameters (texts) ever use their temporary.
        ZrRttiGenericType* type = function->m_ppArgTypes[i];
        ZrRttiArg* temporary =
            type && type->GetKind() == ZrRttiGenericType::KIND_POINTER ? &holders[n + i] : nullptr;
        ZrScriptManager::LuaToRttiArg(first + static_cast<int>(i), L, &holders[i], temporary, type, error);
        if (*error)
            return false;
    }
    return true;
}

// Runs a registered thunk with converted arguments; pushes its result. Answers the count pushed, or -1 with error.
int CallRegistered(lua_State* L, int first, const ZrRttiFunction* function, void* object, bool typedResult,
                   const char** error)
{
    u32 n = function->m_uArgCount;
    ZrRttiArg* holders = nullptr;
    // Short argument lists live in this frame: no scratch block and no thread-local lookup per call.
    alignas(ZrRttiArg) unsigned char local[sizeof(ZrRttiArg) * 2 * LOCAL_ARGS];
    bool inFrame = n <= LOCAL_ARGS;
    if (n) {
        if (inFrame) {
            holders = reinterpret_cast<ZrRttiArg*>(local);
            for (u32 i = 0; i < 2 * n; ++i)
                new (&holders[i]) ZrRttiArg();
        } else {
            holders = AllocArgs(n);
        }
        if (!holders) {
            *error = "Cannot allocate the call arguments";
            return -1;
        }
        if (!ConvertArgs(L, first, function, holders, n, error)) {
            ReleaseArgs(holders, n, inFrame);
            return -1;
        }
    }
    ZrRttiArg result;
    if (typedResult && function->m_pResultType)
        ZrRttiArg::Reset(&result, function->m_pResultType);
    function->m_pThunk(&result, object, holders);
    if (holders)
        ReleaseArgs(holders, n, inFrame);
    return ZrScriptManager::RttiArgToLua(L, &result);
}
} // namespace

//-----------------------------------------------------------------------------
// Names, metatables and object values
//-----------------------------------------------------------------------------

void ZrScriptManager::GetLuaClassName(ZrString8& name)
{
    u32 length = name.Length();
    void* block = ZrAllocator::Alloc(length + 1, 8);
    if (!block)
        return;
    char* out = static_cast<char*>(block);
    u32 outLength = 0;
    ZrScriptSymbolTable::MangleName(name.CStr(), length, out, &outLength);
    name = ZrString8(out, outLength);
    ZrAllocator::Free(block);
}

bool ZrScriptManager::PushClassMetatable(lua_State* L, ZrRttiGenericType* type)
{
    if (!type || !HasMetatable(type))
        return false;
    char name[NAME_CAPACITY];
    u32 length = 0;
    if (!LuaClassName(type, name, &length))
        return false;
    lua_getfield(L, LUA_REGISTRYINDEX, name);
    if (!lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_pop(L, 1);
    lua_newtable(L); // M
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, name);
    lua_newtable(L); // P
    if (length > 0) {
        lua_pushlstring(L, name, length);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "__metatable");
    // "__index" is the table of the method closures found so far for this class: a found method is answered by
    // the interpreter itself, and only a miss reaches OnClassIndex (through the table's own "__index").
    lua_newtable(L); // C
    lua_newtable(L);
    lua_pushvalue(L, -2);
    lua_pushlightuserdata(L, type);
    lua_pushcclosure(L, &ZrScriptManager::OnClassIndex, 2);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setfield(L, -3, "__index");
    lua_pushcfunction(L, &ZrScriptManager::OnToString);
    lua_setfield(L, -3, "__tostring");
    lua_pushcfunction(L, &ZrScriptManager::OnGc);
    lua_setfield(L, -3, "__gc");
    lua_pushlightuserdata(L, type);
    lua_pushcclosure(L, &ZrScriptManager::CallEntry, 1);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "new");
    lua_newtable(L);
    lua_insert(L, -2);
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, -2);
    lua_pop(L, 2);
    return true;
}

ZrScriptUserData* ZrScriptManager::ToUserData(lua_State* L, int index)
{
    // Only the bridge makes full userdata of this size (newproxy makes empty ones).
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(ZrScriptUserData))
        return nullptr;
    return static_cast<ZrScriptUserData*>(lua_touserdata(L, index));
}

void ZrScriptManager::PushObject(lua_State* L, ZrRttiGenericType* type, void* object, bool created)
{
    ZrScriptUserData* data = static_cast<ZrScriptUserData*>(lua_newuserdata(L, sizeof(ZrScriptUserData)));
    data->m_pClass = type;
    data->m_pObject = object;
    data->m_uOwnerMode = created ? ZrScriptUserData::OWNER_LUA : ZrScriptUserData::OWNER_CPP;
    ZrRttiGenericClass* cls = type ? ZrRttiClass::AsClass(type) : nullptr;
    if (!cls)
        return;
    // The name is worked out once: only a class's first object makes its metatable (which names it again).
    char name[NAME_CAPACITY];
    u32 length = 0;
    if (LuaClassName(type, name, &length)) {
        lua_getfield(L, LUA_REGISTRYINDEX, name);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            PushClassMetatable(L, type);
            lua_getfield(L, LUA_REGISTRYINDEX, name);
        }
        lua_setmetatable(L, -2);
    }
    if (!object)
        return;
    if (ZrRttiClass::IsKindOf(cls, ZrRefObjectShutdown::GetStaticRtti())) {
        ZrRefObjectShutdown::AddRef(static_cast<ZrRefObjectShutdown*>(
            ZrRttiClass::Convert(object, cls, ZrRefObjectShutdown::GetStaticRtti())));
        data->m_uOwnerMode = ZrScriptUserData::OWNER_REF_OBJECT_SHUTDOWN;
    } else if (ZrRttiClass::IsKindOf(cls, ZrRefObject::GetStaticRtti())) {
        ZrRefObject::AddRef(static_cast<ZrRefObject*>(ZrRttiClass::Convert(object, cls, ZrRefObject::GetStaticRtti())));
        data->m_uOwnerMode = ZrScriptUserData::OWNER_REF_OBJECT;
    }
}

//-----------------------------------------------------------------------------
// Metamethods
//-----------------------------------------------------------------------------

int ZrScriptManager::OnGlobalIndex(lua_State* L)
{
    ZrScriptSymbolTable* table = s_pSymbolTable;
    if (lua_type(L, 2) == LUA_TSTRING && table) {
        size_t keyLength = 0;
        const char* key = lua_tolstring(L, 2, &keyLength);
        if (keyLength < NAME_CAPACITY) {
            ZrRttiGenericType* type = nullptr;
            u32 kind = 0;
            i32 index = table->FindGlobal(key, static_cast<u32>(keyLength), &type, &kind);
            if (index >= 0) {
                if (kind == ZrScriptSymbolTable::KIND_CONSTANT) {
                    const ZrRttiConstant& constant = static_cast<ZrRttiGlobals*>(type)->m_pConstants[index];
                    ZrRttiArg value;
                    ZrRttiArg::SetResult(constant.m_pType, &value, constant.m_pValue);
                    return RttiArgToLua(L, &value);
                }
                if (kind == ZrScriptSymbolTable::KIND_STATIC_FUNCTION) {
                    lua_pushlightuserdata(L, type);
                    lua_pushinteger(L, index);
                    lua_pushcclosure(L, &ZrScriptManager::StaticThunkEntry, 2);
                    return 1;
                }
                PushClassMetatable(L, type);
                lua_pushvalue(L, 2);
                lua_rawget(L, 1);
                return 1;
            }
            if (ZrLuaFunction function = table->FindGlobalFunction(key, static_cast<u32>(keyLength))) {
                lua_pushcfunction(L, function);
                return 1;
            }
        }
    }
    lua_getfield(L, LUA_GLOBALSINDEX, "ZrThrow");
    lua_pushstring(L, "Attempt to access to a not defined global lua symbol. Symbol name: ");
    lua_pushvalue(L, 2);
    lua_call(L, 2, 0);
    lua_pushnil(L);
    return 1;
}

int ZrScriptManager::OnClassIndex(lua_State* L)
{
    // Reached with the object userdata, or with the class's closure table when the metatable answers through it;
    // the class comes from the object or from the closure.
    bool cached = lua_istable(L, lua_upvalueindex(1));
    if (cached && lua_type(L, 2) == LUA_TSTRING) {
        lua_pushvalue(L, 2);
        lua_rawget(L, lua_upvalueindex(1));
        if (!lua_isnil(L, -1))
            return 1;
        lua_pop(L, 1);
    }
    ZrScriptUserData* data = ToUserData(L, 1);
    ZrRttiGenericType* own = data ? data->m_pClass
                                  : static_cast<ZrRttiGenericType*>(lua_touserdata(L, lua_upvalueindex(2)));
    ZrScriptSymbolTable* table = s_pSymbolTable;
    if (own && table && lua_type(L, 2) == LUA_TSTRING) {
        size_t length = 0;
        const char* key = lua_tolstring(L, 2, &length);
        for (ZrRttiGenericClass* cls = ZrRttiClass::AsClass(own); cls; cls = cls->GetParent()) {
            i32 index = table->FindMethodIndex(cls, key, static_cast<u32>(length));
            if (index >= 0) {
                lua_pushlightuserdata(L, cls);
                lua_pushinteger(L, index);
                lua_pushcclosure(L, &ZrScriptManager::ThunkEntry, 2);
                if (cached) {
                    lua_pushvalue(L, 2);
                    lua_pushvalue(L, -2);
                    lua_rawset(L, lua_upvalueindex(1));
                }
                return 1;
            }
        }
    }
    lua_pushnil(L);
    return 1;
}

int ZrScriptManager::OnToString(lua_State* L)
{
    ZrScriptUserData* data = ToUserData(L, 1);
    const char* name = data && data->m_pClass ? data->m_pClass->GetTypeName() : "";
    lua_pushstring(L, "[");
    lua_pushstring(L, name);
    lua_pushstring(L, "]");
    lua_concat(L, 3);
    return 1;
}

int ZrScriptManager::OnGc(lua_State* L)
{
    ZrScriptUserData* data = ToUserData(L, 1);
    if (!data || !data->m_pObject || !data->m_pClass)
        return 0;
    void* object = data->m_pObject;
    ZrRttiGenericClass* cls = ZrRttiClass::AsClass(data->m_pClass);
    switch (data->m_uOwnerMode) {
    case ZrScriptUserData::OWNER_REF_OBJECT:
    case ZrScriptUserData::OWNER_REF_OBJECT_SHUTDOWN: {
        if (!cls)
            break;
        bool shutdown = data->m_uOwnerMode == ZrScriptUserData::OWNER_REF_OBJECT_SHUTDOWN;
        i32* count;
        if (shutdown)
            count = &static_cast<ZrRefObjectShutdown*>(
                         ZrRttiClass::Convert(object, cls, ZrRefObjectShutdown::GetStaticRtti()))
                         ->m_iRefCount;
        else
            count = &static_cast<ZrRefObject*>(ZrRttiClass::Convert(object, cls, ZrRefObject::GetStaticRtti()))
                         ->m_iRefCount;
        std::atomic_ref<i32> ref(*count);
        i32 value = ref.load();
        for (;;) {
            if (value == 1) {
                // The script held the last reference: the object dies on the main thread.
                ZrScriptManager* manager = s_pInstance;
                if (manager)
                    manager->DeferDestroy(object, cls, data->m_uOwnerMode);
                else
                    ZrRefRelease(object, cls, data->m_uOwnerMode);
                break;
            }
            if (ref.compare_exchange_weak(value, value - 1))
                break;
        }
        break;
    }
    case ZrScriptUserData::OWNER_LUA:
        data->m_pClass->Delete(object);
        break;
    default:
        break;
    }
    data->m_pObject = nullptr;
    return 0;
}

//-----------------------------------------------------------------------------
// Entry wrappers: the implementations return before a raised error unwinds this frame.
//-----------------------------------------------------------------------------

int ZrScriptManager::CallEntry(lua_State* L)
{
    const char* error = nullptr;
    int count = CreateInstance(L, &error);
    if (error)
        RaiseError(L, error, false);
    return count;
}

int ZrScriptManager::ThunkEntry(lua_State* L)
{
    const char* error = nullptr;
    int count = Thunk(L, &error);
    if (error)
        RaiseError(L, error, false);
    return count;
}

int ZrScriptManager::StaticThunkEntry(lua_State* L)
{
    const char* error = nullptr;
    int count = StaticThunk(L, &error);
    if (error)
        RaiseError(L, error, false);
    return count;
}

//-----------------------------------------------------------------------------
// Calls
//-----------------------------------------------------------------------------

int ZrScriptManager::Thunk(lua_State* L, const char** error)
{
    ZrRttiGenericClass* cls = static_cast<ZrRttiGenericClass*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!cls) {
        *error = "Cannot call the method, RTTI data missing";
        return 0;
    }
    lua_Integer index = lua_tointeger(L, lua_upvalueindex(2));
    if (index < 0 || index >= cls->m_uMethodCount) {
        *error = "Cannot call the method, RTTI data missing";
        return 0;
    }
    ZrScriptUserData* data = ToUserData(L, 1);
    if (!data) {
        *error = "Missing user data";
        return 0;
    }
    lua_remove(L, 1);
    const ZrRttiFunction* method = &cls->m_pMethods[index];
    if (lua_gettop(L) != method->m_uArgCount) {
        *error = "Arguments number mismatching in ZrScriptManager::Thunk call\n";
        return 0;
    }
    // A value holding no object, or one of an unrelated class, never reaches the method.
    if (!data->m_pObject) {
        *error = "Object instance is NULL";
        return 0;
    }
    void* object = data->m_pObject;
    if (data->m_pClass != cls) {
        ZrRttiGenericClass* own = data->m_pClass ? ZrRttiClass::AsClass(data->m_pClass) : nullptr;
        if (!own || !ZrRttiClass::IsKindOf(own, cls)) {
            *error = "Uncorrect inheritance relation between the argument requested by C++ and the one passed by LUA";
            return 0;
        }
        object = ZrRttiClass::Convert(object, own, cls);
    }
    int pushed = CallRegistered(L, 1, method, object, false, error);
    return pushed < 0 ? 0 : pushed;
}

int ZrScriptManager::StaticThunk(lua_State* L, const char** error)
{
    ZrRttiGlobals* scope = static_cast<ZrRttiGlobals*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!scope) {
        *error = "Cannot call the method, RTTI data missing";
        return 0;
    }
    lua_Integer index = lua_tointeger(L, lua_upvalueindex(2));
    if (index < 0 || index >= scope->m_uStaticFunctionCount) {
        *error = "Cannot call the method, RTTI data missing";
        return 0;
    }
    const ZrRttiFunction* function = &scope->m_pStaticFunctions[index];
    if (lua_gettop(L) != function->m_uArgCount) {
        *error = "Arguments number mismatching in ZrScriptManager::StaticThunk call\n";
        return 0;
    }
    int pushed = CallRegistered(L, 1, function, nullptr, true, error);
    return pushed < 0 ? 0 : pushed;
}

int ZrScriptManager::CreateInstance(lua_State* L, const char** error)
{
    ZrRttiGenericType* type = static_cast<ZrRttiGenericType*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!type) {
        *error = "Cannot create the object, RTTI data missing";
        return 0;
    }
    int n = lua_gettop(L) - 1;
    if (n < 0)
        n = 0;
    ZrRttiGenericClass* cls = ZrRttiClass::AsClass(type);
    void* object = nullptr;
    ZrRttiArg result;
    if (n == 0) {
        if (type->GetFlags() & ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR) {
            *error = "Cannot create an instance. Default constructor missing";
            return 0;
        }
        type->Create(&object);
    } else if (n == 1 && ToUserData(L, 2) && IsArgCompatible(L, ZrRttiManager::GetGenericType(type), 2)) {
        if (type->GetFlags() & ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR) {
            *error = "Cannot create an instance. Copy constructor missing";
            return 0;
        }
        ZrScriptUserData* source = ToUserData(L, 2);
        void* from = source->m_pObject;
        ZrRttiGenericClass* sourceClass = source->m_pClass ? ZrRttiClass::AsClass(source->m_pClass) : nullptr;
        if (cls && sourceClass && from)
            from = ZrRttiClass::Convert(from, sourceClass, cls);
        if (from)
            type->CreateCopy(&object, from);
    }
    if (!object && n > 0 && cls) {
        for (u32 c = cls->m_uConstructorCount; c-- > 0;) {
            const ZrRttiFunction* constructor = &cls->m_pConstructors[c];
            if (constructor->m_uArgCount != static_cast<u32>(n))
                continue;
            bool compatible = true;
            for (int j = n; j-- > 0;) {
                if (!IsArgCompatible(L, constructor->m_ppArgTypes[j], j + 2)) {
                    compatible = false;
                    break;
                }
            }
            if (!compatible)
                continue;
            ZrRttiArg* holders = AllocArgs(static_cast<u32>(n));
            if (!holders) {
                *error = "Cannot allocate the call arguments";
                return 0;
            }
            if (!ConvertArgs(L, 2, constructor, holders, static_cast<u32>(n), error)) {
                FreeArgs(holders, 2 * static_cast<u32>(n));
                return 0;
            }
            constructor->m_pThunk(&result, nullptr, holders);
            FreeArgs(holders, 2 * static_cast<u32>(n));
            if (result.GetType() && result.GetType()->GetKind() == ZrRttiGenericType::KIND_POINTER)
                object = result.GetPointer();
            break;
        }
    }
    PushObject(L, type, object, true);
    // The constructor's holder may hold a reference; the script's own was added above.
    ZrRttiArg::Clear(&result);
    return 1;
}
