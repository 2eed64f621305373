// ZrScriptManager: Lua states, error reports, the global-name hook installation and the scripts' garbage collection.
// Lua is entered from the program only through protected calls, so a script error never ends the process and never
// jumps over a C++ destructor.
#include "rtti/ZrScriptManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "platform/ZrPlatformLocale.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptGlobals.h"
#include "rtti/ZrScriptObject.h"

#include <lua.hpp>

#include <cstring>
#include <new>

// Read by the script objects' incremental collection steps.
ZR_SETTING_UINT(g_uScriptGcStep, "ZR_CORE_LUA_CG_STEP", ZrSettings::CATEGORY_TUNABLE, 256);

namespace
{
ZR_SETTING_UINT(s_uGarbageSleep, "ZR_GARBAGECOLLECTTHREAD_SLEEP", ZrSettings::CATEGORY_TUNABLE, 15);
ZR_SETTING_FLOAT(s_fDeferredMaxStep, "ZR_CORE_LUA_DEFERRED_DESTORY_MAX_STEP", ZrSettings::CATEGORY_TUNABLE, 0.5f);
// Declared for the settings files; nothing reads it.
ZR_SETTING_FLOAT(s_fDeferredMaxDuration, "ZR_CORE_LUA_DEFERRED_DESTORY_MAX_DURATION", ZrSettings::CATEGORY_TUNABLE,
                 1.5f);
ZR_SETTING_UINT(s_uScriptNamesSize, "ZR_SCRIPT_LUA_NAMES_SIZE", ZrSettings::CATEGORY_STARTUP, 131072);
// Instructions one entry into a script may run; the bundled competition scripts need well under a million.
ZR_SETTING_UINT(s_uInstructionBudget, "ZR_SCRIPT_LUA_INSTRUCTION_BUDGET", ZrSettings::CATEGORY_TUNABLE, 100000000);
} // namespace

ZrScriptManager* ZrScriptManager::s_pInstance = nullptr;
ZrScriptSymbolTable* ZrScriptManager::s_pSymbolTable = nullptr;
void* ZrScriptManager::s_pLocale = nullptr;
ZrScriptManager::GarbageJobSubmitter ZrScriptManager::s_pGarbageSubmitter = nullptr;

namespace
{
std::atomic<u32> s_uLifeState{ZrScriptManager::LIFE_NONE};
alignas(ZrScriptManager) unsigned char s_aScriptManagerStorage[sizeof(ZrScriptManager)];

struct DeferredEntry
{
    ZrLockFreeNode m_kLink;
    ZrObjectHandle m_kHandle;
};

void StartManager()
{
    ZrScriptManager::Create();
}
void StopManager()
{
    ZrScriptManager::Destroy();
}
struct ScriptManagerSteps
{
    ScriptManagerSteps()
    {
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_SCRIPT_MANAGER, StartManager);
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_SCRIPT_MANAGER, StopManager);
    }
} s_kScriptManagerSteps;

// The budget's counting: a hook every period of instructions on each thread of a state; the budget itself is
// found through the registry, which the state's coroutines share.
constexpr int BUDGET_PERIOD = 4096;
char s_cBudgetKey;
const char s_acBudgetSpent[] = "the instruction budget of the call is spent";

ZrScriptBudget* FindBudget(lua_State* L)
{
    lua_pushlightuserdata(L, &s_cBudgetKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    ZrScriptBudget* budget = static_cast<ZrScriptBudget*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return budget;
}

void OnBudgetHook(lua_State* L, lua_Debug*)
{
    ZrScriptBudget* budget = FindBudget(L);
    if (!budget || budget->m_uDepth == 0)
        return;
    if (!budget->m_uSpent) {
        budget->m_iRemaining -= BUDGET_PERIOD;
        if (budget->m_iRemaining > 0)
            return;
        budget->m_uSpent = 1;
    }
    lua_pushstring(L, s_acBudgetSpent);
    lua_error(L);
}

// pcall, xpcall and coroutine.resume: the original (upvalue 1) runs, but a spent budget is raised again, so no
// script can catch it and go on looping.
int GuardedCatch(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    if (ZrScriptManager::IsBudgetSpent(L)) {
        lua_pushstring(L, s_acBudgetSpent);
        return lua_error(L);
    }
    return lua_gettop(L);
}

// Replaces table[name] (the table at index) with its guarded form.
void GuardCatch(lua_State* L, int table, const char* name)
{
    lua_getfield(L, table, name);
    if (!lua_iscfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushcclosure(L, GuardedCatch, 1);
    lua_setfield(L, table, name);
}

// loadstring of the base library, read under the script locale as every other chunk.
int LoadString(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const char* chunkName = luaL_optstring(L, 2, text);
    // Refused here too, before the bytes could become the chunk's name in the message.
    if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(L);
        lua_pushstring(L, "loadstring: binary chunks are refused");
        return 2;
    }
    int status = ZrScriptManager::LoadChunk(L, text, static_cast<u32>(length), chunkName);
    if (status == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// dofile of the base library: reads through the script sources (stream buffer, then files).
int DoFile(lua_State* L)
{
    const char* name = luaL_optstring(L, 1, nullptr);
    if (!name) {
        lua_pushstring(L, "dofile: a file name is expected");
        return lua_error(L);
    }
    int base = lua_gettop(L);
    int status = ZrScriptCacheManager::LoadScriptChunk(L, name);
    if (status != 0)
        return lua_error(L); // the message is on the stack; nothing of ours lives in this frame
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

int SetupState(lua_State* L)
{
    lua_pushcfunction(L, luaopen_base);
    lua_pushstring(L, "");
    lua_call(L, 1, 0);
    lua_pushcfunction(L, luaopen_table);
    lua_pushstring(L, LUA_TABLIBNAME);
    lua_call(L, 1, 0);
    // This program's base library has no print, load and loadfile.
    static const char* const s_apRemoved[] = {"print", "load", "loadfile"};
    for (const char* name : s_apRemoved) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_pushcfunction(L, LoadString);
    lua_setglobal(L, "loadstring");
    lua_pushcfunction(L, DoFile);
    lua_setglobal(L, "dofile");
    GuardCatch(L, LUA_GLOBALSINDEX, "pcall");
    GuardCatch(L, LUA_GLOBALSINDEX, "xpcall");
    lua_getglobal(L, "coroutine");
    if (lua_istable(L, -1))
        GuardCatch(L, lua_gettop(L), "resume");
    lua_pop(L, 1);
    lua_pushstring(L, "ZR_CFG_SHIPPING");
    lua_setglobal(L, "ZR_BUILD_CONFIGURATION_STR");
    lua_pushstring(L, "ZR_OS_WIN32");
    lua_setglobal(L, "ZR_BUILD_ARCHITECTURE_STR");
    lua_pushstring(L, "ZR_LITTLE_ENDIAN");
    lua_setglobal(L, "ZR_BUILD_ENDIANNESS_STR");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_newtable(L);
    lua_pushcfunction(L, ZrScriptManager::OnGlobalIndex);
    lua_setfield(L, -2, "__index");
    lua_pushnil(L);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
    return 0;
}

// Appends text to a growing allocator block.
struct TextBuilder
{
    char* m_pText = nullptr;
    u32 m_uLength = 0;
    u32 m_uCapacity = 0;
    bool m_bFailed = false;

    void Append(const char* text, u32 length)
    {
        if (m_bFailed)
            return;
        if (m_uLength + length + 1 > m_uCapacity) {
            u32 capacity = m_uCapacity ? m_uCapacity : 256;
            while (capacity < m_uLength + length + 1)
                capacity *= 2;
            char* grown = static_cast<char*>(ZrAllocator::Realloc(m_pText, capacity, 8));
            if (!grown) {
                m_bFailed = true;
                return;
            }
            m_pText = grown;
            m_uCapacity = capacity;
        }
        std::memcpy(m_pText + m_uLength, text, length);
        m_uLength += length;
        m_pText[m_uLength] = 0;
    }
    void Append(const char* text) { Append(text, static_cast<u32>(std::strlen(text))); }
    void AppendNumber(int value)
    {
        char digits[16];
        int n = std::snprintf(digits, sizeof(digits), "%d", value);
        Append(digits, static_cast<u32>(n));
    }
};
} // namespace

//-----------------------------------------------------------------------------
// Life
//-----------------------------------------------------------------------------

bool ZrScriptManager::Create()
{
    if (s_pInstance)
        return true;
    // Without the locale, names holding "!", "$", "&" or "|" (every mangled class name) would not read.
    if (!s_pLocale) {
        char folders[1024];
        s_pLocale = ZrPlatformGetScriptLocale(folders, sizeof(folders));
        if (!s_pLocale) {
            ZR_LOG_ERROR("ZrScriptManager: the script locale '%s' is missing or unloadable (looked in '%s'); "
                         "scripting is not started\n",
                         ZR_PLATFORM_SCRIPT_LOCALE_NAME, folders);
            return false;
        }
    }
    s_uLifeState.store(LIFE_CONSTRUCTING);
    s_pInstance = new (s_aScriptManagerStorage) ZrScriptManager();
    s_uLifeState.store(LIFE_RUNNING);
    return true;
}

void ZrScriptManager::Destroy()
{
    if (!s_pInstance)
        return;
    s_uLifeState.store(LIFE_DESTROYING);
    ZrScriptManager* manager = s_pInstance;
    s_pInstance = nullptr;
    manager->~ZrScriptManager();
    s_uLifeState.store(LIFE_DESTROYED);
}

u32 ZrScriptManager::GetLifeState()
{
    return s_uLifeState.load();
}

ZrScriptManager::ZrScriptManager() = default;

ZrScriptManager::~ZrScriptManager()
{
    DestroyAllDeferred();
    if (s_pSymbolTable) {
        s_pSymbolTable->~ZrScriptSymbolTable();
        ZrAllocator::Free(s_pSymbolTable);
        s_pSymbolTable = nullptr;
    }
}

//-----------------------------------------------------------------------------
// States
//-----------------------------------------------------------------------------

void* ZrScriptManager::LuaAlloc(void*, void* block, size_t, size_t newSize)
{
    if (newSize == 0) {
        if (block)
            ZrAllocator::Free(block);
        return nullptr;
    }
    if (newSize > 0xFFFFFFF0u)
        return nullptr;
    // 64-bit Lua keeps doubles and pointers in its blocks.
    return ZrAllocator::Realloc(block, static_cast<u32>(newSize), 8);
}

lua_State* ZrScriptManager::NewState()
{
    Lock();
    if (!s_pSymbolTable) {
        void* block = ZrAllocator::Alloc(sizeof(ZrScriptSymbolTable), alignof(ZrScriptSymbolTable));
        if (block) {
            ZrScriptSymbolTable* table = new (block) ZrScriptSymbolTable();
            ZrScriptSymbolTable::Build(table, s_uScriptNamesSize);
            ZrScriptGlobals::Register(table);
            table->Seal();
            s_pSymbolTable = table;
        }
    }
    Unlock();
    lua_State* state = lua_newstate(&ZrScriptManager::LuaAlloc, nullptr);
    if (!state)
        return nullptr;
    lua_atpanic(state, &ZrScriptManager::OnPanic);
    if (lua_cpcall(state, SetupState, nullptr) != 0) {
        ZR_LOG_ERROR("ZrScriptManager::NewState: %s\n", lua_isstring(state, -1) ? lua_tostring(state, -1) : "?");
        lua_close(state);
        return nullptr;
    }
    return state;
}

void ZrScriptManager::AssignState(ZrScriptObject* object, lua_State* state)
{
    if (!object || !state) {
        ZR_LOG_ERROR("Unhanded ZrScriptManager::AssignState call\n");
        return;
    }
    Lock();
    m_kStates[state] = object;
    Unlock();
}

void ZrScriptManager::UnassignState(lua_State* state)
{
    Lock();
    auto it = m_kStates.find(state);
    if (it == m_kStates.end())
        ZR_LOG_ERROR("Not valid ZrScriptManager::UnassignState call\n");
    else
        m_kStates.erase(it);
    Unlock();
}

ZrScriptObject* ZrScriptManager::FindObject(lua_State* state)
{
    Lock();
    auto it = m_kStates.find(state);
    ZrScriptObject* object = it == m_kStates.end() ? nullptr : it->second;
    Unlock();
    return object;
}

int ZrScriptManager::OnPanic(lua_State* state)
{
    ZrScriptManager* manager = s_pInstance;
    if (s_uLifeState.load() != LIFE_RUNNING || !manager) {
        ZR_LOG_ERROR("ZrScriptManager not initialized during OnPanic call\n");
        return 0;
    }
    manager->Lock();
    auto it = manager->m_kStates.find(state);
    ZrScriptObject* object = it == manager->m_kStates.end() ? nullptr : it->second;
    if (object)
        object->OnPanic();
    manager->Unlock();
    return 0;
}

int ZrScriptManager::LoadChunk(lua_State* state, const char* bytes, u32 count, const char* chunkName)
{
    if (!s_pLocale) {
        lua_pushstring(state, "scripts cannot be read before the script manager has started");
        return LUA_ERRSYNTAX;
    }
    // Scripts come from strangers, and Lua 5.1 runs compiled chunks unverified.
    if (bytes && count > 0 && bytes[0] == LUA_SIGNATURE[0]) {
        lua_pushfstring(state, "%s: binary chunks are refused", chunkName ? chunkName : "?");
        return LUA_ERRSYNTAX;
    }
    // The lexer's letters are this thread's character classes: the script locale's for this load alone. A load
    // never raises past luaL_loadbuffer, so the previous locale is always put back.
    ZrPlatformLocale previous = ZrPlatformLocaleSelect(s_pLocale);
    int status = luaL_loadbuffer(state, bytes ? bytes : "", bytes ? count : 0, chunkName);
    ZrPlatformLocaleRestore(previous);
    return status;
}

//-----------------------------------------------------------------------------
// Instruction budget
//-----------------------------------------------------------------------------

u32 ZrScriptManager::GetInstructionBudget()
{
    return s_uInstructionBudget;
}

void ZrScriptManager::AttachBudget(lua_State* state, ZrScriptBudget* budget)
{
    lua_pushlightuserdata(state, &s_cBudgetKey);
    lua_pushlightuserdata(state, budget);
    lua_rawset(state, LUA_REGISTRYINDEX);
    budget->m_pState = state;
    // New coroutines copy the hook of the thread that makes them.
    lua_sethook(state, OnBudgetHook, LUA_MASKCOUNT, BUDGET_PERIOD);
}

void ZrScriptManager::EnterBudget(ZrScriptBudget* budget)
{
    if (budget->m_uDepth++ != 0)
        return;
    const u32 limit = s_uInstructionBudget;
    budget->m_iRemaining = limit ? static_cast<i64>(limit) : INT64_MAX;
    budget->m_uSpent = 0;
    // The setting may change between entries; the main thread's hook follows it.
    if (budget->m_pState && (lua_gethook(budget->m_pState) != nullptr) != (limit != 0))
        lua_sethook(budget->m_pState, limit ? OnBudgetHook : nullptr, limit ? LUA_MASKCOUNT : 0, BUDGET_PERIOD);
}

bool ZrScriptManager::LeaveBudget(ZrScriptBudget* budget)
{
    const bool spent = budget->m_uSpent != 0;
    if (budget->m_uDepth > 0 && --budget->m_uDepth == 0)
        budget->m_uSpent = 0;
    return spent;
}

bool ZrScriptManager::IsBudgetSpent(lua_State* state)
{
    ZrScriptBudget* budget = FindBudget(state);
    return budget && budget->m_uSpent != 0;
}

//-----------------------------------------------------------------------------
// Errors
//-----------------------------------------------------------------------------

char* ZrScriptManager::BuildErrorText(lua_State* state, const char* message)
{
    TextBuilder report;
    lua_Debug ar;
    if (state && lua_getstack(state, 1, &ar)) {
        lua_getinfo(state, "Sln", &ar);
        report.Append(ar.source ? ar.source : "?");
        report.Append(":");
        report.AppendNumber(ar.currentline);
        report.Append(" - ");
        report.Append(ar.name ? ar.name : "<entry call>");
        report.Append(": ");
        report.Append(message ? message : "");
        report.Append("\nStack trace:\n");
        for (int level = 1; lua_getstack(state, level, &ar); ++level) {
            lua_getinfo(state, "Sln", &ar);
            report.Append("\t- ");
            report.Append(ar.source ? ar.source : "?");
            report.Append(":");
            report.AppendNumber(ar.currentline);
            report.Append(" - ");
            report.Append(ar.name ? ar.name : "<entry point>");
            report.Append("\n");
        }
    } else {
        ZR_LOG_WARNING("%s", "Cannot read Lua stack\n");
        report.Append(message ? message : "");
    }
    if (report.m_bFailed || !report.m_pText) {
        ZrAllocator::Free(report.m_pText);
        const char* text = message ? message : "";
        u32 length = static_cast<u32>(std::strlen(text));
        char* copy = static_cast<char*>(ZrAllocator::Alloc(length + 1, 8));
        if (copy)
            std::memcpy(copy, text, length + 1);
        return copy;
    }
    return report.m_pText;
}

void ZrScriptManager::RaiseError(lua_State* state, const char* text, bool owned)
{
    char* report = BuildErrorText(state, text);
    if (owned)
        ZrAllocator::Free(const_cast<char*>(text));
    ZR_LOG_ERROR("%s", report ? report : "");
    if (report) {
        lua_pushstring(state, report);
        ZrAllocator::Free(report);
    } else {
        lua_pushstring(state, "script error");
    }
    lua_error(state);
    __builtin_unreachable();
}

//-----------------------------------------------------------------------------
// Garbage collection and deferred destruction
//-----------------------------------------------------------------------------

void ZrScriptManager::ScheduleGarbageCollection()
{
    u32 now = static_cast<u32>(ZrGetMilliseconds());
    u32 next = m_uNextCollection.load();
    if (now < next)
        return;
    if (!m_uNextCollection.compare_exchange_strong(next, now + s_uGarbageSleep * 1000u))
        return;
    if (s_pGarbageSubmitter) {
        s_pGarbageSubmitter(this);
        return;
    }
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTask* task = scheduler ? ZrTask::Create() : nullptr;
    if (!task) {
        StepAllGarbage();
        return;
    }
    task->SetAffinityMask(ZrTask::AFFINITY_DEFAULT);
    task->SetJob(&m_kGarbageJob);
    ZrTaskWorkflow* workflow = ZrTaskWorkflow::CreateWithTask(task);
    if (workflow) {
        if (!scheduler->SubmitWorkflow(workflow))
            ZR_LOG_WARNING("ZrScriptManager: the garbage collection task was refused\n");
        workflow->Release();
    }
    task->Release();
}

void ZrScriptManager::StepAllGarbage()
{
    Lock();
    for (auto& entry : m_kStates)
        entry.second->StepGarbage();
    Unlock();
}

void ZrScriptManager::CollectAllGarbage()
{
    Lock();
    for (auto& entry : m_kStates)
        entry.second->CollectGarbage();
    Unlock();
}

void ZrScriptManager::DeferDestroy(void* object, const ZrRttiGenericClass* type, u32 mode)
{
    void* block = ZrAllocator::Alloc(sizeof(DeferredEntry), alignof(DeferredEntry));
    if (!block) {
        // Without an entry the script's reference is dropped here, on whichever thread this is.
        ZrRefRelease(object, type, mode);
        return;
    }
    DeferredEntry* entry = new (block) DeferredEntry();
    entry->m_kHandle.Set(object, type);
    m_uPending.fetch_add(1);
    m_kDeferred.Push(entry);
    ZrRefRelease(object, type, mode);
}

u32 ZrScriptManager::GetPendingDestroyCount() const
{
    return m_uPending.load();
}

void ZrScriptManager::ProcessDeferredDestroys()
{
    u64 start = ZrPerfTimer::GetCounter();
    u64 frequency = ZrPerfTimer::GetFrequency();
    for (;;) {
        DeferredEntry* entry = static_cast<DeferredEntry*>(m_kDeferred.Pop());
        if (!entry)
            return;
        m_uPending.fetch_sub(1);
        entry->~DeferredEntry();
        ZrAllocator::Free(entry);
        u64 elapsed = frequency ? (ZrPerfTimer::GetCounter() - start) * 1000u / frequency : 0;
        if (static_cast<f32>(elapsed) >= s_fDeferredMaxStep)
            return;
    }
}

void ZrScriptManager::DestroyAllDeferred()
{
    DeferredEntry* entry = static_cast<DeferredEntry*>(m_kDeferred.TakeAll());
    while (entry) {
        DeferredEntry* next = reinterpret_cast<DeferredEntry*>(entry->m_kLink.m_pNext);
        m_uPending.fetch_sub(1);
        entry->~DeferredEntry();
        ZrAllocator::Free(entry);
        entry = next;
    }
}
