// ZrScriptManager: the process-wide bridge between the program and Lua 5.1: states with the program's allocator,
// error reports with script stack traces, reflected classes and objects in scripts, value conversion, and the
// scripts' garbage collection with deferred destruction of released objects.
//
// Sections:
//   1. The manager (states, errors, collection)
//   2. Bindings: metatables, object values, thunks, creation
//   3. Value conversion
#pragma once

#include "core/ZrLockFreeStack.h"
#include "core/ZrMutex.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiObject.h"
#include "rtti/ZrScriptSymbolTable.h"

struct lua_State;
class ZrRttiArg;
class ZrRttiGenericType;
class ZrRttiGenericClass;
class ZrScriptObject;

// The instruction budget of one entry into a script state, shared by the state's coroutines; nested entries run
// under the outermost one.
struct ZrScriptBudget
{
    lua_State* m_pState = nullptr;
    i64 m_iRemaining = 0;
    u32 m_uDepth = 0;
    u32 m_uSpent = 0; // set when it ran out; stays set until the outermost entry ends
};

// The full userdata that carries a reflected object into a script.
struct ZrScriptUserData
{
    enum EOwner : u32
    {
        OWNER_REF_OBJECT = 0,
        OWNER_REF_OBJECT_SHUTDOWN = 1,
        OWNER_LUA = 2, // deleted when the userdata is collected
        OWNER_CPP = 3, // the program keeps the object alive
    };
    ZrRttiGenericType* m_pClass;
    void* m_pObject;
    u32 m_uOwnerMode;
};

class ZrScriptManager
{
public:
    enum ELifeState : u32
    {
        LIFE_NONE = 0,
        LIFE_CONSTRUCTING = 1,
        LIFE_RUNNING = 2,
        LIFE_DESTROYING = 3,
        LIFE_DESTROYED = 4,
    };

    //-----------------------------------------------------------------------------
    // 1. The manager
    //-----------------------------------------------------------------------------

    // Made and destroyed by the core start-up and shutdown (and by tests). Create fails (logged) when the script
    // locale cannot be loaded; Get then stays null.
    static bool Create();
    static void Destroy();
    static ZrScriptManager* Get() { return s_pInstance; }
    static u32 GetLifeState();

    ZrScriptManager();
    virtual ~ZrScriptManager();
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}

    // A state with the base and table libraries, the build globals and the global-name hook; null on failure.
    lua_State* NewState();
    void AssignState(ZrScriptObject* object, lua_State* state);
    void UnassignState(lua_State* state);
    ZrScriptObject* FindObject(lua_State* state);
    void Lock() { m_kLock.Enter(); }
    void Unlock() { m_kLock.Leave(); }

    // The budget of an entry, in instructions: ZR_SCRIPT_LUA_INSTRUCTION_BUDGET (0 means none).
    static u32 GetInstructionBudget();
    // Counts the state's instructions (its coroutines' too) against budget, which outlives the state.
    static void AttachBudget(lua_State* state, ZrScriptBudget* budget);
    // Entries into the state: the outermost starts a full budget (a budget of 0 removes the counting hook, so
    // nothing is counted); Leave answers whether the entry ran out of it.
    static void EnterBudget(ZrScriptBudget* budget);
    static bool LeaveBudget(ZrScriptBudget* budget);
    // True while the state's entry has run out of its budget: no script may catch that error.
    static bool IsBudgetSpent(lua_State* state);

    static int OnPanic(lua_State* state);
    static void* LuaAlloc(void* userData, void* block, size_t oldSize, size_t newSize);
    // Logs the report of text with the script stack trace and raises it as a Lua error; frees an owned text
    // first. Never returns: no object with a destructor may live in the caller's frame.
    [[noreturn]] static void RaiseError(lua_State* state, const char* text, bool owned);
    // Heap-made report (free with ZrAllocator::Free): the message with the stack trace, or the message alone.
    static char* BuildErrorText(lua_State* state, const char* message);

    void ScheduleGarbageCollection();
    void StepAllGarbage();
    void CollectAllGarbage();
    // The script's reference was the last one: the object is destroyed on the main thread later.
    void DeferDestroy(void* object, const ZrRttiGenericClass* type, u32 mode);
    void ProcessDeferredDestroys();
    void DestroyAllDeferred();
    u32 GetPendingDestroyCount() const;

    // Submits the collection job; by default a one-task workflow on the task scheduler's workers (or, without a
    // scheduler, a step on the calling thread). Tests replace it.
    using GarbageJobSubmitter = void (*)(ZrScriptManager* manager);
    static void SetGarbageJobSubmitter(GarbageJobSubmitter submitter) { s_pGarbageSubmitter = submitter; }
    u32 GetNextCollectionTime() const { return m_uNextCollection.load(); }
    void SetNextCollectionTime(u32 ms) { m_uNextCollection.store(ms); }

    static ZrScriptSymbolTable* GetSymbolTable() { return s_pSymbolTable; }

    //-----------------------------------------------------------------------------
    // 2. Bindings
    //-----------------------------------------------------------------------------

    // The mangling of class names, in place.
    static void GetLuaClassName(ZrString8& name);
    // True when it made the class's metatable and class table now; false when they exist or the type has none.
    static bool PushClassMetatable(lua_State* state, ZrRttiGenericType* type);
    static void PushObject(lua_State* state, ZrRttiGenericType* type, void* object, bool created);
    // The object userdata at index, or null for any other value.
    static ZrScriptUserData* ToUserData(lua_State* state, int index);

    static int OnGlobalIndex(lua_State* state);
    static int OnClassIndex(lua_State* state);
    static int OnToString(lua_State* state);
    static int OnGc(lua_State* state);
    static int CallEntry(lua_State* state);
    static int ThunkEntry(lua_State* state);
    static int StaticThunkEntry(lua_State* state);
    static int Thunk(lua_State* state, const char** error);
    static int StaticThunk(lua_State* state, const char** error);
    static int CreateInstance(lua_State* state, const char** error);

    //-----------------------------------------------------------------------------
    // 3. Value conversion
    //-----------------------------------------------------------------------------

    struct HelperConstString16;

    static void LuaToRttiArg(int index, lua_State* state, ZrRttiArg* holder, ZrRttiArg* temporary,
                             ZrRttiGenericType* type, const char** error);
    static int RttiArgToLua(lua_State* state, ZrRttiArg* holder);
    static bool IsArgCompatible(lua_State* state, ZrRttiGenericType* type, int index);
    // Destroys count holders of a scratch array and frees the array.
    static void FreeArgs(ZrRttiArg* holders, u32 count);
    // Copies the value at index of from onto to (at most one value); false when it cannot.
    static bool CopyValue(lua_State* from, lua_State* to, int index);
    // The nearest 32-bit integer (halves to even); 0x80000000 outside the range; non-numbers 0.
    static i32 ToInteger(lua_State* state, int index);

    // Loads source bytes as a chunk under the script locale, on the calling thread only; the Lua status (0 on
    // success). Compiled chunks are refused: Lua 5.1 does not verify them.
    static int LoadChunk(lua_State* state, const char* bytes, u32 count, const char* chunkName);

private:
    static ZrScriptManager* s_pInstance;
    static ZrScriptSymbolTable* s_pSymbolTable;
    static void* s_pLocale; // the platform's script locale, kept for the process once loaded
    static GarbageJobSubmitter s_pGarbageSubmitter;

    ZrRecursiveLock m_kLock;
    ZrScriptHashMap<lua_State*, ZrScriptObject*> m_kStates;
    u8 m_uFlags = 0;
    std::atomic<u32> m_uNextCollection{0};
    ZrTaskMemberJob<ZrScriptManager> m_kGarbageJob{this, &ZrScriptManager::StepAllGarbage};
    ZrLockFreeStack m_kDeferred;
    std::atomic<u32> m_uPending{0};
};

// Serves a ZrConstString16 pointer parameter from a script string: the converted text and a view of it.
struct ZrScriptManager::HelperConstString16 : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    ZrString16 m_str;
    ZrConstString16 m_kView;
};
