// ZrScriptObject: one loaded Lua script in its own state; the program calls its global functions by name with
// typed argument holders. Held by reference; the script cache shares them.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrScriptManager.h"

#include <atomic>

struct lua_State;
class ZrRttiArg;
class ZrRttiGenericType;

class ZrScriptObject : public ZrRefObject
{
public:
    // A null name gives "ScriptObject 0x" and the object's address in upper-case hexadecimal.
    explicit ZrScriptObject(const char* name = nullptr);
    ~ZrScriptObject() override;
    ZrScriptObject(const ZrScriptObject&) = delete;
    ZrScriptObject& operator=(const ZrScriptObject&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Loads and runs a script file into a new state; false (logged) when it cannot be read, compiled or run.
    bool Load(const ZrPath& path);
    // The same from bytes in memory; chunkName names the script in errors.
    bool LoadFromMemory(const char* bytes, u32 count, const char* chunkName);
    // Calls the global function name with n holders; the result is converted into result as resultType.
    // Every entry into the state runs under the instruction budget; a call that runs out of it fails with one line.
    bool CallFunction(const char* name, ZrRttiArg* args, u32 count, ZrRttiGenericType* resultType,
                      ZrRttiArg* result);
    // True when the globals table itself holds a function under name.
    bool HasFunction(const char* name);
    // Whether name is a global function written in Lua (by the state's own chunks), not a library's C function.
    bool HasScriptFunction(const char* name);
    // The state with the object's lock taken (null without a state; the lock is taken anyway).
    lua_State* LockThread();
    void UnlockThread();
    bool CollectGarbage();
    // One incremental step when a collection is pending; false when another thread holds the lock or the
    // cycle is not finished.
    bool StepGarbage();
    void Close();
    int OnPanic();

    // An entry into the state from outside this class (ZrRunScript) under the budget; Leave answers whether the
    // entry ran out of it.
    void EnterBudget() { ZrScriptManager::EnterBudget(&m_kBudget); }
    bool LeaveBudget() { return ZrScriptManager::LeaveBudget(&m_kBudget); }
    // The one line of an entry that ran out of its budget, naming the script and the function.
    void LogSpent(const char* function);

    const ZrString8& GetName() const { return m_strName; }
    // The chunk name of the last load (the script's path when loaded from a file).
    const ZrString8& GetSource() const { return m_strSource; }
    lua_State* GetState() const { return m_pState; }
    bool IsCollectionPending() const { return m_uCollectionPending.load() != 0; }
    ZrDelegateList& GetPanicListeners() { return m_kPanicListeners; }

    static void AddRef(ZrScriptObject* object) { ZrRefObject::AddRef(object); }
    static void Release(ZrScriptObject* object) { ZrRefObject::Release(object); }

    // The lock: the owner thread may enter again; TryEnter never waits.
    void Enter();
    bool TryEnter();
    void Leave();

private:
    bool Compile(const char* bytes, u32 count, const char* chunkName);

    ZrDelegateList m_kPanicListeners;
    ZrRecursiveLock m_kLock;
    ZrString8 m_strName;
    ZrString8 m_strSource;
    lua_State* m_pState = nullptr;
    ZrScriptBudget m_kBudget;
    u8 m_uGeneratedName = 0;
    std::atomic<u8> m_uCollectionPending{0};
};

// The call the game's own code uses: forwards to the gameplay script caller of the planning code when one is
// installed, else calls the function directly.
bool CallGameplayScriptFunction(ZrRefPtr<ZrScriptObject> object, const char* name, ZrRttiArg* args, u32 count,
                                ZrRttiGenericType* resultType, ZrRttiArg* result);
using ZrGameplayScriptCaller = bool (*)(ZrRefPtr<ZrScriptObject> object, const char* name, ZrRttiArg* args, u32 count,
                                        ZrRttiGenericType* resultType, ZrRttiArg* result);
void ZrSetGameplayScriptCaller(ZrGameplayScriptCaller caller);
