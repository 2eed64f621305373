// ZrScriptManager benchmark: a reflected method called from a script against a hand-written Lua C function doing
// the same work (the reflected call should cost at most three times the plain one).
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrSystem.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptObject.h"
#include "rtti/ZrScriptSymbolTable.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstring>

struct ZrScriptBenchCounter : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    i32 Add(i32 v)
    {
        m_iTotal += v;
        return m_iTotal;
    }
    i32 m_iTotal = 0;
};

namespace
{
void BuildCounter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrScriptBenchCounter, &ZrScriptBenchCounter::Add>(type, "Add");
}

class BenchRootModule : public ZrLibraryModule
{
public:
    void StartDependencies() override { ZrLibraryModule::Start(ZrCoreLibraryModule::Get()); }
};
BenchRootModule s_kRoot;

void StartOnce()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    // The benchmark's class is a core class, registered at every start of the system whatever its root module, so
    // the script names hold it whichever benchmark started the system; replacing the script manager instead would
    // leave the scripts other benchmarks loaded without their names.
    if (ZrSystem::GetState() == ZrSystem::STATE_RUNNING) {
        ZrLibraryModule::Start(&s_kRoot);
        return;
    }
    ZrStartOptions options;
    options.m_pRootModule = &s_kRoot;
    ZrSystem::Start(options);
}

// The hand-written binding: the counter as userdata, Add through an __index table.
int PlainAdd(lua_State* L)
{
    ZrScriptBenchCounter* counter = static_cast<ZrScriptBenchCounter*>(luaL_checkudata(L, 1, "PlainCounter"));
    lua_Number v = luaL_checknumber(L, 2);
    lua_pushinteger(L, counter->Add(static_cast<i32>(v)));
    return 1;
}

int MakePlain(lua_State* L)
{
    void* block = lua_newuserdata(L, sizeof(ZrScriptBenchCounter));
    new (block) ZrScriptBenchCounter();
    luaL_getmetatable(L, "PlainCounter");
    lua_setmetatable(L, -2);
    return 1;
}

int InstallPlain(lua_State* L)
{
    luaL_newmetatable(L, "PlainCounter");
    lua_newtable(L);
    lua_pushcfunction(L, PlainAdd);
    lua_setfield(L, -2, "Add");
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    lua_pushcfunction(L, MakePlain);
    lua_setglobal(L, "MakePlain");
    return 0;
}

const char s_acScript[] = "reflected = ZrScriptBenchCounter()\n"
                          "function run_reflected(n) local o = reflected for i = 1, n do o:Add(1) end end\n"
                          "function run_plain(n) local o = plain for i = 1, n do o:Add(1) end end\n";

void Run(benchmark::State& state, const char* function)
{
    StartOnce();
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("bench"));
    lua_State* L = object->LockThread();
    object->UnlockThread();
    (void)L;
    if (!object->LoadFromMemory(s_acScript, static_cast<u32>(std::strlen(s_acScript)), "bench.lua")) {
        state.SkipWithError("load failed");
        return;
    }
    L = object->GetState();
    lua_cpcall(L, InstallPlain, nullptr);
    const char make[] = "plain = MakePlain()";
    luaL_loadbuffer(L, make, sizeof(make) - 1, "make");
    lua_pcall(L, 0, 0, 0);
    const u32 calls = 1000;
    ZrRttiArg count;
    i32 n = static_cast<i32>(calls);
    ZrRttiArg::SetResult(ZrRttiType<i32>::Get(), &count, &n);
    for (auto _ : state)
        object->CallFunction(function, &count, 1, nullptr, nullptr);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * calls);
}

void BM_ScriptReflectedMethod(benchmark::State& state)
{
    Run(state, "run_reflected");
}
void BM_ScriptPlainCFunction(benchmark::State& state)
{
    Run(state, "run_plain");
}
BENCHMARK(BM_ScriptPlainCFunction);
BENCHMARK(BM_ScriptReflectedMethod);
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrScriptBenchCounter, "ZrScriptBenchCounter", ZrRttiObject, RTTI_MODULE_CORE, 800, 0,
                     BuildCounter)
