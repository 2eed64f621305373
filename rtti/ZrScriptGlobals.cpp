// ZrScriptGlobals: each global is an entry wrapper around an implementation that leaves an error text (static or
// heap-made) in its slot; the wrapper raises it after the implementation's frame is gone.
#include "rtti/ZrScriptGlobals.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrText.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptObject.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <new>

namespace
{
struct ErrorSlot
{
    const char* m_pText = nullptr;
    bool m_bOwned = false;
};

// A heap copy of a text, for errors that are built at run time.
char* CopyText(const char* text, u32 length)
{
    char* copy = static_cast<char*>(ZrAllocator::Alloc(length + 1, 8));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = 0;
    }
    return copy;
}

using Implementation = int (*)(lua_State* L, ErrorSlot* error);

int Enter(lua_State* L, Implementation implementation)
{
    ErrorSlot error;
    int count = implementation(L, &error);
    if (error.m_pText)
        ZrScriptManager::RaiseError(L, error.m_pText, error.m_bOwned);
    return count;
}

void LogWarning(const char* text)
{
    ZR_LOG_WARNING("%s", text);
}

int ThrowImpl(lua_State* L, ErrorSlot* error)
{
    int n = lua_gettop(L);
    lua_pushstring(L, "tostring");
    lua_rawget(L, LUA_GLOBALSINDEX);
    int tostring = lua_gettop(L);
    char* text = CopyText("", 0);
    u32 length = 0;
    for (int i = 1; i <= n && text; ++i) {
        lua_pushvalue(L, tostring);
        lua_pushvalue(L, i);
        const char* part = "< ??? >";
        size_t partLength = 7;
        // tostring may run a script's __tostring: protected, so that an error there cannot leak the text.
        if (lua_pcall(L, 1, 1, 0) == 0 && lua_type(L, -1) == LUA_TSTRING) {
            part = lua_tolstring(L, -1, &partLength);
        } else {
            LogWarning("Cannot convert a Lua argument to string\n");
            part = "< ??? >";
            partLength = 7;
        }
        char* grown = static_cast<char*>(ZrAllocator::Realloc(text, length + static_cast<u32>(partLength) + 1, 8));
        if (grown) {
            std::memcpy(grown + length, part, partLength);
            length += static_cast<u32>(partLength);
            grown[length] = 0;
        } else {
            ZrAllocator::Free(text);
        }
        text = grown;
        lua_pop(L, 1);
    }
    error->m_pText = text ? text : "ZrThrow";
    error->m_bOwned = text != nullptr;
    return 0;
}

int IncludeImpl(lua_State* L, ErrorSlot* error)
{
    if (lua_gettop(L) != 1) {
        error->m_pText = "ZrInclude(): one argument expected";
        return 0;
    }
    if (!lua_isstring(L, 1)) {
        error->m_pText = "ZrInclude(): bad argument";
        return 0;
    }
    size_t argumentLength = 0;
    const char* argument = lua_tolstring(L, 1, &argumentLength);
    int status = ZrScriptCacheManager::LoadScriptChunk(L, argument);
    const char* reason = nullptr;
    if (status == ZrScriptCacheManager::CHUNK_IO_ERROR)
        reason = "I/O error";
    else if (status != 0)
        reason = "Syntax error";
    else if (lua_pcall(L, 0, 0, 0) != 0)
        reason = "Run error";
    if (!reason)
        return 0;
    const char* message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    static const char s_acHead[] = "Cannot open include file: '";
    u32 total = static_cast<u32>(sizeof(s_acHead) - 1 + argumentLength + 3 + std::strlen(reason) + 1 +
                                 std::strlen(message) + 1);
    char* text = static_cast<char*>(ZrAllocator::Alloc(total + 1, 8));
    if (!text) {
        error->m_pText = "ZrInclude(): out of memory";
        return 0;
    }
    std::snprintf(text, total + 1, "%s%s': %s\n%s\n", s_acHead, argument, reason, message);
    error->m_pText = text;
    error->m_bOwned = true;
    return 0;
}

int GetRttiImpl(lua_State* L, ErrorSlot*)
{
    if (lua_gettop(L) != 1) {
        LogWarning("ZrGetRtti Lua function expects one argument");
        lua_pushnil(L);
        return 1;
    }
    ZrRttiGenericType* type = nullptr;
    switch (lua_type(L, 1)) {
    case LUA_TNIL:
        lua_pushnil(L);
        return 1;
    case LUA_TBOOLEAN:
        type = ZrRttiType<bool>::Get();
        break;
    case LUA_TNUMBER:
        type = ZrRttiType<float>::Get();
        break;
    case LUA_TSTRING:
        type = lua_isnumber(L, 1) ? ZrRttiType<float>::Get() : ZrRttiType<ZrString8>::Get();
        break;
    case LUA_TUSERDATA:
        if (ZrScriptUserData* data = ZrScriptManager::ToUserData(L, 1))
            type = data->m_pClass;
        break;
    default:
        break;
    }
    if (!type) {
        LogWarning("ZrGetRtti unable to resolve the type");
        lua_pushnil(L);
        return 1;
    }
    ZrRttiArg result;
    ZrRttiArg::SetResult(ZrRttiType<ZrRttiGenericType*>::Get(), &result, &type);
    return ZrScriptManager::RttiArgToLua(L, &result);
}

int CreateFromRttiImpl(lua_State* L, ErrorSlot*)
{
    if (lua_gettop(L) != 1) {
        LogWarning("ZrCreateFromRtti Lua function expects one argument");
        lua_pushnil(L);
        return 1;
    }
    ZrScriptUserData* data = ZrScriptManager::ToUserData(L, 1);
    ZrRttiGenericClass* cls = data && data->m_pClass ? ZrRttiClass::AsClass(data->m_pClass) : nullptr;
    bool virtualFamily = cls && ZrRttiClass::IsKindOf(cls->GetRtti(), ZrRttiVirtualClass::GetStaticRtti());
    if (!virtualFamily || !data->m_pObject || !ZrRttiClass::IsKindOf(cls, ZrRttiGenericType::GetStaticRtti())) {
        LogWarning("ZrCreateFromRtti wants an rtti type as argument");
        lua_pushnil(L);
        return 1;
    }
    ZrRttiGenericType* descriptor = static_cast<ZrRttiGenericType*>(
        ZrRttiClass::Convert(data->m_pObject, cls, ZrRttiGenericType::GetStaticRtti()));
    if (!ZrRttiClass::IsKindOf(descriptor->GetRtti(), ZrRttiGenericType::GetStaticRtti())) {
        lua_pushnil(L);
        return 1;
    }
    void* instance = nullptr;
    descriptor->Create(&instance);
    if (!instance) {
        lua_pushnil(L);
        return 1;
    }
    ZrScriptManager::PushObject(L, descriptor, instance, true);
    return 1;
}

int GetDestroyOwnerImpl(lua_State* L, ErrorSlot*)
{
    if (lua_gettop(L) != 1) {
        LogWarning("ZrGetDestroyOwner Lua function expects one argument");
        lua_pushnil(L);
        return 1;
    }
    ZrScriptUserData* data = ZrScriptManager::ToUserData(L, 1);
    if (!data)
        lua_pushstring(L, "built-in");
    else if (data->m_uOwnerMode == ZrScriptUserData::OWNER_LUA)
        lua_pushstring(L, "lua");
    else if (data->m_uOwnerMode == ZrScriptUserData::OWNER_CPP)
        lua_pushstring(L, "cpp");
    else
        lua_pushstring(L, "ref-count");
    return 1;
}

int SetDestroyOwnerImpl(lua_State* L, ErrorSlot*)
{
    if (lua_gettop(L) != 2) {
        LogWarning("ZrSetDestroyOwner Lua function expects two argument");
        return 0;
    }
    ZrScriptUserData* data = ZrScriptManager::ToUserData(L, 1);
    if (!data) {
        LogWarning("ZrSetDestroyOwner Lua expects user data as first argument");
        return 0;
    }
    if (lua_type(L, 2) != LUA_TSTRING) {
        LogWarning("ZrSetDestroyOwner Lua expects a string as second argument");
        return 0;
    }
    if (data->m_uOwnerMode != ZrScriptUserData::OWNER_LUA && data->m_uOwnerMode != ZrScriptUserData::OWNER_CPP)
        return 0;
    const char* name = lua_tostring(L, 2);
    if (ZrText::CompareNoCase(name, "lua") == 0)
        data->m_uOwnerMode = ZrScriptUserData::OWNER_LUA;
    else if (ZrText::CompareNoCase(name, "cpp") == 0)
        data->m_uOwnerMode = ZrScriptUserData::OWNER_CPP;
    return 0;
}

int BreakPointImpl(lua_State* L, ErrorSlot*)
{
    if (ZrScriptManager::GetLifeState() != ZrScriptManager::LIFE_RUNNING) {
        ZR_LOG_FATAL("ZrScriptManager not initialized during OnPrint call\n");
        return 0;
    }
    char* report = ZrScriptManager::BuildErrorText(L, "Lua breakpoint");
    ZrAllocator::Free(report);
    return 0;
}

int ToRttiArgImpl(lua_State* L, ErrorSlot* error)
{
    if (lua_gettop(L) != 1) {
        error->m_pText = "ZrToRttiArg Lua function expects one argument";
        return 0;
    }
    ZrRttiGenericType* type = nullptr;
    void* pointer = nullptr;
    bool boolean = false;
    f32 number = 0.0f;
    ZrString8 text;
    const void* source = nullptr;
    switch (lua_type(L, 1)) {
    case LUA_TNIL:
        type = ZrRttiType<void*>::Get();
        source = &pointer;
        break;
    case LUA_TBOOLEAN:
        type = ZrRttiType<bool>::Get();
        boolean = lua_toboolean(L, 1) != 0;
        source = &boolean;
        break;
    case LUA_TNUMBER:
        type = ZrRttiType<float>::Get();
        number = static_cast<f32>(lua_tonumber(L, 1));
        source = &number;
        break;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* bytes = lua_tolstring(L, 1, &length);
        text = ZrString8(bytes, static_cast<u32>(length));
        type = ZrRttiType<ZrString8>::Get();
        source = &text;
        break;
    }
    case LUA_TUSERDATA:
        if (ZrScriptUserData* data = ZrScriptManager::ToUserData(L, 1)) {
            if (data->m_pClass) {
                type = ZrRttiManager::GetGenericType(data->m_pClass);
                pointer = data->m_pObject;
                source = &pointer;
            }
        }
        break;
    default:
        break;
    }
    if (!type) {
        error->m_pText = "This type cannot be converted to ZrRttiArg";
        return 0;
    }
    void* block = ZrAllocator::Alloc(sizeof(ZrRttiArg), alignof(ZrRttiArg));
    if (!block) {
        error->m_pText = "This type cannot be converted to ZrRttiArg";
        return 0;
    }
    ZrRttiArg* holder = new (block) ZrRttiArg();
    ZrRttiArg::SetResult(type, holder, source);
    ZrScriptManager::PushObject(L, ZrRttiArg::GetStaticRtti(), holder, true);
    return 1;
}

int FromRttiArgImpl(lua_State* L, ErrorSlot* error)
{
    if (lua_gettop(L) != 1) {
        error->m_pText = "ZrFromRttiArg Lua function expects one argument";
        return 0;
    }
    ZrRttiArg holder;
    ZrScriptManager::LuaToRttiArg(1, L, &holder, nullptr, ZrRttiType<ZrRttiArg*>::Get(), &error->m_pText);
    if (error->m_pText)
        return 0;
    ZrRttiArg* held = static_cast<ZrRttiArg*>(holder.GetPointer());
    if (!held)
        return 0;
    return ZrScriptManager::RttiArgToLua(L, held);
}

int ExistSymbolImpl(lua_State* L, ErrorSlot* error)
{
    if (lua_gettop(L) != 1) {
        error->m_pText = "ZrExistSymbol Lua function expects one argument";
        return 0;
    }
    if (lua_type(L, 1) != LUA_TSTRING) {
        error->m_pText = "ZrExistSymbol argument must be a string";
        return 0;
    }
    size_t length = 0;
    const char* name = lua_tolstring(L, 1, &length);
    lua_pushlstring(L, name, length);
    lua_rawget(L, LUA_GLOBALSINDEX);
    bool exists = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!exists && lua_getmetatable(L, LUA_GLOBALSINDEX)) {
        lua_getfield(L, -1, "__index");
        if (lua_istable(L, -1)) {
            lua_pushlstring(L, name, length);
            lua_rawget(L, -2);
            exists = !lua_isnil(L, -1);
            lua_pop(L, 1);
        }
        lua_pop(L, 2);
    }
    lua_pushboolean(L, exists ? 1 : 0);
    return 1;
}

enum EBitOperation
{
    BIT_OR,
    BIT_AND,
    BIT_XOR,
};

int BitCombine(lua_State* L, ErrorSlot* error, EBitOperation operation, const char* countText, const char* typeText)
{
    int n = lua_gettop(L);
    if (n < 1) {
        error->m_pText = countText;
        return 0;
    }
    u32 value = operation == BIT_AND ? 0xFFFFu : 0u;
    for (int i = n; i >= 1; --i) {
        if (!lua_isnumber(L, i)) {
            error->m_pText = typeText;
            return 0;
        }
        u32 operand = ZrScriptGlobals::BitOperand(lua_tonumber(L, i));
        if (operation == BIT_OR)
            value |= operand;
        else if (operation == BIT_AND)
            value &= operand;
        else
            value ^= operand;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(value & 0xFFFFu));
    return 1;
}

int BitOrImpl(lua_State* L, ErrorSlot* error)
{
    return BitCombine(L, error, BIT_OR, "ZrBitOr Lua function expects at least one arguments",
                      "ZrBitOr Lua function expects numeric arguments");
}
int BitAndImpl(lua_State* L, ErrorSlot* error)
{
    return BitCombine(L, error, BIT_AND, "ZrBitAnd Lua function expects at least one arguments",
                      "ZrBitAnd Lua function expects numeric arguments");
}
int BitXorImpl(lua_State* L, ErrorSlot* error)
{
    return BitCombine(L, error, BIT_XOR, "ZrBitXor Lua function expects at least one arguments",
                      "ZrBitXor Lua function expects numeric arguments");
}

int BitNotImpl(lua_State* L, ErrorSlot* error)
{
    if (lua_gettop(L) != 1) {
        error->m_pText = "ZrBitNot Lua function expects one argument";
        return 0;
    }
    if (!lua_isnumber(L, 1)) {
        error->m_pText = "ZrBitNot Lua function expects numeric argument";
        return 0;
    }
    u32 v = ZrScriptGlobals::BitOperand(lua_tonumber(L, 1));
    lua_pushinteger(L, static_cast<lua_Integer>(static_cast<i32>(~v)));
    return 1;
}

int BitShift(lua_State* L, ErrorSlot* error, bool left)
{
    if (lua_gettop(L) != 2) {
        error->m_pText = left ? "ZrBitShiftLeft Lua function expects two arguments"
                              : "ZrBitShiftRight Lua function expects two arguments";
        return 0;
    }
    if (!lua_isnumber(L, 1) || !lua_isnumber(L, 2)) {
        error->m_pText = left ? "ZrBitShiftLeft Lua function expects numeric arguments"
                              : "ZrBitShiftRight Lua function expects numeric arguments";
        return 0;
    }
    u32 v = ZrScriptGlobals::BitOperand(lua_tonumber(L, 1));
    u32 shift = ZrScriptGlobals::BitOperand(lua_tonumber(L, 2)) % 32u;
    u32 result = left ? ((v << shift) & 0xFFFFu) : (v >> shift);
    lua_pushinteger(L, static_cast<lua_Integer>(result));
    return 1;
}

int BitShiftLeftImpl(lua_State* L, ErrorSlot* error)
{
    return BitShift(L, error, true);
}
int BitShiftRightImpl(lua_State* L, ErrorSlot* error)
{
    return BitShift(L, error, false);
}

struct RunContext
{
    lua_State* m_pCaller;
    const char* m_pName;
    size_t m_uNameLength;
    int m_iArgCount;
    bool m_bCopyFailed;
    int m_iCallStatus;
};

// Runs on the target state under lua_cpcall, so that an error while it resolves the name cannot end the process.
int RunInTarget(lua_State* target)
{
    RunContext* context = static_cast<RunContext*>(lua_touserdata(target, 1));
    lua_pop(target, 1);
    int base = lua_gettop(target);
    lua_pushlstring(target, context->m_pName, context->m_uNameLength);
    lua_gettable(target, LUA_GLOBALSINDEX);
    for (int i = 0; i < context->m_iArgCount; ++i) {
        if (!ZrScriptManager::CopyValue(context->m_pCaller, target, 3 + i)) {
            context->m_bCopyFailed = true;
            lua_settop(target, base);
            return 0;
        }
    }
    context->m_iCallStatus = lua_pcall(target, context->m_iArgCount, 1, 0);
    // The result (or the error message) is moved to the caller after the protected part.
    lua_pushvalue(target, -1);
    lua_setfield(target, LUA_REGISTRYINDEX, "ZrRunScript.result");
    lua_settop(target, base);
    return 0;
}

int RunScriptImpl(lua_State* L, ErrorSlot* error)
{
    int n = lua_gettop(L);
    if (n < 2) {
        error->m_pText = "ZrRunScript: Lua function expects at least two arguments";
        return 0;
    }
    ZrScriptObject* object = nullptr;
    {
        ZrRttiArg holder;
        ZrScriptManager::LuaToRttiArg(1, L, &holder, nullptr, ZrRttiType<ZrScriptObject*>::Get(), &error->m_pText);
        if (error->m_pText)
            return 0;
        if (holder.GetType() != ZrRttiType<ZrScriptObject*>::Get()) {
            error->m_pText = "ZrRunScript: Lua function expects a ZrScriptObject as first argument";
            return 0;
        }
        object = static_cast<ZrScriptObject*>(holder.GetPointer());
    }
    if (!object) {
        error->m_pText = "ZrRunScript: Lua function expects a not null value as first argument";
        return 0;
    }
    lua_State* target = object->LockThread();
    if (!target) {
        object->UnlockThread();
        error->m_pText = "ZrRunScript: The passed script object des not contain a valid Lua thread";
        return 0;
    }
    if (target == L) {
        object->UnlockThread();
        error->m_pText = "ZrRunScript: Trying to run a function of the same script. Call the function directly!";
        return 0;
    }
    if (lua_type(L, 2) != LUA_TSTRING) {
        object->UnlockThread();
        error->m_pText = "ZrRunScript: Lua function expects a string as second argument";
        return 0;
    }
    size_t nameLength = 0;
    const char* name = lua_tolstring(L, 2, &nameLength);
    if (nameLength == 0) {
        object->UnlockThread();
        error->m_pText = "ZrRunScript: Lua function expects a not empty string as second argument";
        return 0;
    }
    RunContext context{L, name, nameLength, n - 2, false, LUA_ERRRUN};
    object->EnterBudget();
    int status = lua_cpcall(target, RunInTarget, &context);
    if (object->LeaveBudget())
        object->LogSpent(name);
    if (context.m_bCopyFailed) {
        object->UnlockThread();
        error->m_pText = "ZrRunScript: cannot copy Lua arguments";
        return 0;
    }
    lua_settop(L, 0);
    lua_pushboolean(L, status == 0 && context.m_iCallStatus == 0);
    if (status != 0) {
        // The name could not be resolved: the error message is on the target's stack.
        if (!ZrScriptManager::CopyValue(target, L, -1))
            lua_pushnil(L);
        lua_settop(target, 0);
    } else {
        lua_getfield(target, LUA_REGISTRYINDEX, "ZrRunScript.result");
        int before = lua_gettop(L);
        if (!ZrScriptManager::CopyValue(target, L, -1))
            lua_settop(L, before);
        if (lua_gettop(L) == before)
            lua_pushnil(L);
        lua_pushnil(target);
        lua_setfield(target, LUA_REGISTRYINDEX, "ZrRunScript.result");
        lua_settop(target, 0);
    }
    object->UnlockThread();
    return 2;
}
} // namespace

u32 ZrScriptGlobals::BitOperand(double value)
{
    double truncated = std::trunc(value);
    i32 integer = (truncated >= -2147483648.0 && truncated <= 2147483647.0) ? static_cast<i32>(truncated)
                                                                             : static_cast<i32>(0x80000000u);
    return static_cast<u32>(integer) & 0xFFFFu;
}

// clang-format off
int ZrScriptGlobals::ZrTrace(lua_State*) { return 0; }
int ZrScriptGlobals::ZrWarning(lua_State*) { return 0; }
int ZrScriptGlobals::ZrThrow(lua_State* L) { return Enter(L, ThrowImpl); }
int ZrScriptGlobals::ZrInclude(lua_State* L) { return Enter(L, IncludeImpl); }
int ZrScriptGlobals::ZrGetRtti(lua_State* L) { return Enter(L, GetRttiImpl); }
int ZrScriptGlobals::ZrCreateFromRtti(lua_State* L) { return Enter(L, CreateFromRttiImpl); }
int ZrScriptGlobals::ZrGetDestroyOwner(lua_State* L) { return Enter(L, GetDestroyOwnerImpl); }
int ZrScriptGlobals::ZrSetDestroyOwner(lua_State* L) { return Enter(L, SetDestroyOwnerImpl); }
int ZrScriptGlobals::ZrBreakPoint(lua_State* L) { return Enter(L, BreakPointImpl); }
int ZrScriptGlobals::ZrToRttiArg(lua_State* L) { return Enter(L, ToRttiArgImpl); }
int ZrScriptGlobals::ZrFromRttiArg(lua_State* L) { return Enter(L, FromRttiArgImpl); }
int ZrScriptGlobals::ZrExistSymbol(lua_State* L) { return Enter(L, ExistSymbolImpl); }
int ZrScriptGlobals::ZrBitOr(lua_State* L) { return Enter(L, BitOrImpl); }
int ZrScriptGlobals::ZrBitAnd(lua_State* L) { return Enter(L, BitAndImpl); }
int ZrScriptGlobals::ZrBitXor(lua_State* L) { return Enter(L, BitXorImpl); }
int ZrScriptGlobals::ZrBitNot(lua_State* L) { return Enter(L, BitNotImpl); }
int ZrScriptGlobals::ZrBitShiftLeft(lua_State* L) { return Enter(L, BitShiftLeftImpl); }
int ZrScriptGlobals::ZrBitShiftRight(lua_State* L) { return Enter(L, BitShiftRightImpl); }
int ZrScriptGlobals::ZrRunScript(lua_State* L) { return Enter(L, RunScriptImpl); }
// clang-format on

void ZrScriptGlobals::Register(ZrScriptSymbolTable* table)
{
    table->AddGlobal("ZrTrace", ZrTrace);
    table->AddGlobal("ZrWarning", ZrWarning);
    table->AddGlobal("ZrThrow", ZrThrow);
    table->AddGlobal("ZrInclude", ZrInclude);
    table->AddGlobal("ZrGetRtti", ZrGetRtti);
    table->AddGlobal("ZrCreateFromRtti", ZrCreateFromRtti);
    table->AddGlobal("ZrGetDestroyOwner", ZrGetDestroyOwner);
    table->AddGlobal("ZrSetDestroyOwner", ZrSetDestroyOwner);
    table->AddGlobal("ZrBreakPoint", ZrBreakPoint);
    table->AddGlobal("ZrToRttiArg", ZrToRttiArg);
    table->AddGlobal("ZrFromRttiArg", ZrFromRttiArg);
    table->AddGlobal("ZrExistSymbol", ZrExistSymbol);
    table->AddGlobal("ZrBitOr", ZrBitOr);
    table->AddGlobal("ZrBitAnd", ZrBitAnd);
    table->AddGlobal("ZrBitXor", ZrBitXor);
    table->AddGlobal("ZrBitNot", ZrBitNot);
    table->AddGlobal("ZrBitShiftLeft", ZrBitShiftLeft);
    table->AddGlobal("ZrBitShiftRight", ZrBitShiftRight);
    table->AddGlobal("ZrRunScript", ZrRunScript);
}
