// ZrScriptObject: loading, calls and collection, each entering Lua through a protected call only.
#include "rtti/ZrScriptObject.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrThread.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptManager.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>

extern u32 g_uScriptGcStep;

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScriptObject, "ZrScriptObject", ZrRefObject, RTTI_MODULE_CORE, 55, 7, nullptr)

namespace
{
ZrGameplayScriptCaller s_pGameplayCaller = nullptr;

// The text at the stack top for a log line.
void LogTop(lua_State* L, const char* format, const char* name)
{
    const char* text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    if (name)
        ZR_LOG_ERROR(format, name, text);
    else
        ZR_LOG_ERROR(format, text);
}

int FullCollect(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

struct StepContext
{
    int m_iFinished;
};

int StepCollect(lua_State* L)
{
    StepContext* context = static_cast<StepContext*>(lua_touserdata(L, 1));
    context->m_iFinished = lua_gc(L, LUA_GCSTEP, static_cast<int>(g_uScriptGcStep));
    return 0;
}

int ClearGlobalsMetatableLock(lua_State* L)
{
    if (lua_getmetatable(L, LUA_GLOBALSINDEX)) {
        lua_pushnil(L);
        lua_setfield(L, -2, "__metatable");
        lua_pop(L, 1);
    }
    return 0;
}

struct CallContext
{
    const char* m_pName;
    ZrRttiArg* m_pArgs;
    u32 m_uCount;
    ZrRttiGenericType* m_pResultType;
    ZrRttiArg* m_pResult;
    int m_iStatus;
    char* m_pError; // allocator copy of the called function's error
};

// Pushes the global of that name (raw: without the globals' metamethods); a dotted name that is not itself a global
// is then looked up table by table ("Table.Function"), without metamethods.
void PushGlobalPath(lua_State* L, const char* name, bool raw)
{
    lua_pushstring(L, name);
    if (raw)
        lua_rawget(L, LUA_GLOBALSINDEX);
    else
        lua_gettable(L, LUA_GLOBALSINDEX);
    if (!lua_isnil(L, -1) || !std::strchr(name, '.'))
        return;
    lua_pop(L, 1);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (const char* part = name;;) {
        const char* dot = std::strchr(part, '.');
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_pushlstring(L, part, dot ? size_t(dot - part) : std::strlen(part));
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (!dot)
            return;
        part = dot + 1;
    }
}

int CallBody(lua_State* L)
{
    CallContext* context = static_cast<CallContext*>(lua_touserdata(L, 1));
    lua_pop(L, 1);
    // A dotted name is looked up raw: the globals' guard would refuse it as an undefined global.
    PushGlobalPath(L, context->m_pName, std::strchr(context->m_pName, '.') != nullptr);
    int pushed = 0;
    for (u32 i = 0; i < context->m_uCount; ++i)
        pushed += ZrScriptManager::RttiArgToLua(L, &context->m_pArgs[i]);
    context->m_iStatus = lua_pcall(L, pushed, 1, 0);
    if (context->m_iStatus != 0) {
        size_t size = 0;
        const char* text = lua_isstring(L, -1) ? lua_tolstring(L, -1, &size) : "(no message)";
        if (!lua_isstring(L, -1))
            size = std::strlen(text);
        context->m_pError = static_cast<char*>(ZrAllocator::Alloc(static_cast<u32>(size) + 1, 8));
        if (context->m_pError) {
            std::memcpy(context->m_pError, text, size);
            context->m_pError[size] = 0;
        }
    } else if (context->m_pResult) {
        const char* ignored = nullptr;
        ZrScriptManager::LuaToRttiArg(lua_gettop(L), L, context->m_pResult, nullptr, context->m_pResultType,
                                      &ignored);
    }
    lua_pop(L, 1);
    return 0;
}
} // namespace

ZrScriptObject::ZrScriptObject(const char* name)
{
    if (name) {
        m_strName = ZrString8(name);
    } else {
        char text[40];
        std::snprintf(text, sizeof(text), "ScriptObject 0x%08llX",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
        m_strName = ZrString8(text);
        m_uGeneratedName = 1;
    }
}

ZrScriptObject::~ZrScriptObject()
{
    Close();
}

void ZrScriptObject::Enter()
{
    m_kLock.Enter();
}

bool ZrScriptObject::TryEnter()
{
    return m_kLock.TryEnter();
}

void ZrScriptObject::Leave()
{
    m_kLock.Leave();
}

bool ZrScriptObject::Compile(const char* bytes, u32 count, const char* chunkName)
{
    int status = ZrScriptManager::LoadChunk(m_pState, bytes, count, chunkName);
    if (status != 0) {
        LogTop(m_pState, "Unable to load the script. Errors: %s\n", nullptr);
        lua_pop(m_pState, 1);
        return false;
    }
    return true;
}

bool ZrScriptObject::LoadFromMemory(const char* bytes, u32 count, const char* chunkName)
{
    ZrScriptManager* manager = ZrScriptManager::Get();
    if (!manager) {
        ZR_LOG_ERROR("ZrScriptObject::Load: the script manager does not exist\n");
        return false;
    }
    manager->Lock();
    Enter();
    Close();
    bool success = false;
    m_pState = manager->NewState();
    m_strSource = ZrString8(chunkName ? chunkName : "");
    if (m_pState) {
        ZrScriptManager::AttachBudget(m_pState, &m_kBudget);
        manager->AssignState(this, m_pState);
        if (Compile(bytes, count, chunkName)) {
            EnterBudget();
            const int status = lua_pcall(m_pState, 0, 0, 0);
            if (LeaveBudget())
                LogSpent("the main chunk");
            else if (status != 0)
                LogTop(m_pState, "Lua returned an error: %s\n", nullptr);
            if (status != 0)
                lua_pop(m_pState, 1);
            success = status == 0;
            if (lua_cpcall(m_pState, FullCollect, nullptr) != 0)
                lua_pop(m_pState, 1);
            m_uCollectionPending.store(0);
            if (lua_cpcall(m_pState, ClearGlobalsMetatableLock, nullptr) != 0)
                lua_pop(m_pState, 1);
        }
    }
    Leave();
    manager->Unlock();
    return success;
}

bool ZrScriptObject::Load(const ZrPath& path)
{
    ZrString8 narrow;
    narrow.FromString16(path.ToString16());
    u8* bytes = nullptr;
    u32 count = 0;
    bool owned = false;
    ZrScriptManager* manager = ZrScriptManager::Get();
    if (manager)
        manager->Lock();
    Enter();
    bool read = ZrScriptCacheManager::ReadScript(path, &bytes, &count, &owned);
    bool success = false;
    if (!read) {
        // The old state goes and a new one is still made, as a failed compile would leave one.
        if (manager) {
            Close();
            m_pState = manager->NewState();
            if (m_pState) {
                ZrScriptManager::AttachBudget(m_pState, &m_kBudget);
                manager->AssignState(this, m_pState);
            }
        }
        ZR_LOG_ERROR("Cannot read the input stream: %s\n", narrow.CStr());
    } else {
        success = LoadFromMemory(reinterpret_cast<const char*>(bytes), count, narrow.CStr());
        if (owned)
            ZrAllocator::Free(bytes);
    }
    Leave();
    if (manager)
        manager->Unlock();
    return success;
}

bool ZrScriptObject::CallFunction(const char* name, ZrRttiArg* args, u32 count, ZrRttiGenericType* resultType,
                                  ZrRttiArg* result)
{
    Enter();
    if (!m_pState || !name) {
        Leave();
        return false;
    }
    CallContext context{name, args, count, resultType, result, LUA_ERRRUN, nullptr};
    EnterBudget();
    int status = lua_cpcall(m_pState, CallBody, &context);
    const bool spent = LeaveBudget();
    // A spent budget fails the call even where native code caught the error and the script then ran to its end.
    bool success = status == 0 && context.m_iStatus == 0 && !spent;
    if (spent) {
        LogSpent(name);
        if (status != 0)
            lua_pop(m_pState, 1);
    } else if (!success) {
        if (status != 0) {
            // The function could not even be looked up.
            const char* text = lua_isstring(m_pState, -1) ? lua_tostring(m_pState, -1) : "(no message)";
            ZR_LOG_ERROR("Lua returned an error.\nFunction Name: %s\nError: %s\n", name, text);
            lua_pop(m_pState, 1);
        } else {
            const char* text = context.m_pError ? context.m_pError : "(no message)";
            ZR_LOG_ERROR("Lua returned an error.\nFunction Name: %s\nError: %s\n", name, text);
        }
    }
    if (context.m_pError)
        ZrAllocator::Free(context.m_pError);
    m_uCollectionPending.store(1);
    Leave();
    if (ZrScriptManager* manager = ZrScriptManager::Get())
        manager->ScheduleGarbageCollection();
    return success;
}

bool ZrScriptObject::HasFunction(const char* name)
{
    Enter();
    bool found = false;
    if (m_pState && name) {
        lua_pushstring(m_pState, name);
        lua_rawget(m_pState, LUA_GLOBALSINDEX);
        found = lua_isfunction(m_pState, -1);
        lua_pop(m_pState, 1);
    }
    Leave();
    return found;
}

bool ZrScriptObject::HasScriptFunction(const char* name)
{
    Enter();
    bool found = false;
    if (m_pState && name) {
        PushGlobalPath(m_pState, name, true);
        found = lua_isfunction(m_pState, -1) && !lua_iscfunction(m_pState, -1);
        lua_pop(m_pState, 1);
    }
    Leave();
    return found;
}

lua_State* ZrScriptObject::LockThread()
{
    Enter();
    return m_pState;
}

void ZrScriptObject::UnlockThread()
{
    Leave();
}

bool ZrScriptObject::CollectGarbage()
{
    Enter();
    bool success = true;
    if (m_pState) {
        if (lua_cpcall(m_pState, FullCollect, nullptr) != 0) {
            LogTop(m_pState, "Lua returned an error during local thread garbage collection: %s\n", nullptr);
            lua_pop(m_pState, 1);
            success = false;
        } else {
            m_uCollectionPending.store(0);
        }
    }
    Leave();
    return success;
}

bool ZrScriptObject::StepGarbage()
{
    if (!m_uCollectionPending.load())
        return true;
    if (!TryEnter())
        return false;
    bool finished = false;
    if (m_pState) {
        StepContext context{0};
        if (lua_cpcall(m_pState, StepCollect, &context) != 0)
            lua_pop(m_pState, 1);
        finished = context.m_iFinished != 0;
        if (finished)
            m_uCollectionPending.store(0);
    } else {
        finished = true;
        m_uCollectionPending.store(0);
    }
    Leave();
    return finished;
}

// The manager forgets the state here, so no later garbage step can reach a closed or destroyed object.
void ZrScriptObject::Close()
{
    ZrScriptManager* manager = ZrScriptManager::Get();
    if (manager)
        manager->Lock();
    Enter();
    if (m_pState) {
        if (manager)
            manager->UnassignState(m_pState);
        if (lua_cpcall(m_pState, FullCollect, nullptr) != 0) {
            LogTop(m_pState, "Lua returned an error during global thread garbage collection: %s\n", nullptr);
            lua_pop(m_pState, 1);
        }
        lua_close(m_pState);
        m_pState = nullptr;
        m_kBudget.m_pState = nullptr;
        m_uCollectionPending.store(0);
    }
    Leave();
    if (manager)
        manager->Unlock();
}

void ZrScriptObject::LogSpent(const char* function)
{
    ZR_LOG_ERROR("ZrScriptObject: %s (%s): %s ran out of the instruction budget of %u and was stopped\n",
                 m_strName.CStr(), m_strSource.CStr(), function, ZrScriptManager::GetInstructionBudget());
}

int ZrScriptObject::OnPanic()
{
    if (m_kPanicListeners.GetCount() == 0)
        ZR_LOG_ERROR("PANIC: unprotected error in call to Lua API from ZrScriptObject");
    else
        m_kPanicListeners.Invoke0();
    return 0;
}

void ZrSetGameplayScriptCaller(ZrGameplayScriptCaller caller)
{
    s_pGameplayCaller = caller;
}

bool CallGameplayScriptFunction(ZrRefPtr<ZrScriptObject> object, const char* name, ZrRttiArg* args, u32 count,
                                ZrRttiGenericType* resultType, ZrRttiArg* result)
{
    if (s_pGameplayCaller)
        return s_pGameplayCaller(static_cast<ZrRefPtr<ZrScriptObject>&&>(object), name, args, count, resultType,
                                 result);
    if (!object)
        return false;
    return object->CallFunction(name, args, count, resultType, result);
}
