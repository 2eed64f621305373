// ZrScriptManager tests: new states, errors with stack traces, bindings, conversions, globals, math and collection.
#include "rtti/ZrScriptManager.h"

#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrThread.h"
#include "platform/ZrPlatformLocale.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptGlobals.h"
#include "rtti/ZrScriptMath.h"
#include "rtti/ZrScriptObject.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "rtti/ZrScriptTestSupport.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace
{
class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrScriptTestStart(); }

    // Runs body as the function run() of a fresh script and converts its result.
    template <class T>
    T Eval(const std::string& body, ZrRttiGenericType* type)
    {
        ZrRefPtr<ZrScriptObject> object = ZrScriptTestLoad("function run()\n" + body + "\nend\n");
        EXPECT_TRUE(object) << body;
        ZrRttiArg result;
        if (!object)
            return T();
        EXPECT_TRUE(object->CallFunction("run", nullptr, 0, type, &result)) << body;
        if (result.GetType() != type)
            return T();
        return *static_cast<T*>(ZrRttiArg::GetData(&result));
    }
    i32 EvalInt(const std::string& body) { return Eval<i32>(body, ZrRttiType<i32>::Get()); }
    bool EvalBool(const std::string& body) { return Eval<bool>(body, ZrRttiType<bool>::Get()); }
    f32 EvalFloat(const std::string& body) { return Eval<f32>(body, ZrRttiType<float>::Get()); }
    std::string EvalText(const std::string& body)
    {
        ZrString8 text = Eval<ZrString8>(body, ZrRttiType<ZrString8>::Get());
        return std::string(text.CStr(), text.Length());
    }
    // The error text of body run under pcall.
    std::string ErrorOf(const std::string& body)
    {
        return EvalText("local ok, message = pcall(function()\n" + body + "\nend)\nif ok then return 'no error' end\n"
                        "return tostring(message)");
    }
};

//-----------------------------------------------------------------------------
// States
//-----------------------------------------------------------------------------

TEST_F(ScriptTest, NewStateHasOnlyBaseAndTableLibrariesAndTheBuildGlobals)
{
    const char* present[] = {"assert", "collectgarbage", "dofile", "error", "gcinfo", "getfenv", "getmetatable",
                             "loadstring", "next", "pcall", "rawequal", "rawget", "rawset", "select", "setfenv",
                             "setmetatable", "tonumber", "tostring", "type", "unpack", "xpcall", "ipairs", "pairs",
                             "newproxy", "_G", "_VERSION", "coroutine", "table"};
    for (const char* name : present)
        EXPECT_TRUE(EvalBool(std::string("return rawget(_G, '") + name + "') ~= nil")) << name;
    const char* absent[] = {"print", "load", "loadfile", "string", "math", "io", "os", "debug", "package", "require"};
    for (const char* name : absent)
        EXPECT_TRUE(EvalBool(std::string("return rawget(_G, '") + name + "') == nil")) << name;
    EXPECT_EQ(EvalText("return ZR_BUILD_CONFIGURATION_STR"), "ZR_CFG_SHIPPING");
    EXPECT_EQ(EvalText("return ZR_BUILD_ARCHITECTURE_STR"), "ZR_OS_WIN32");
    EXPECT_EQ(EvalText("return ZR_BUILD_ENDIANNESS_STR"), "ZR_LITTLE_ENDIAN");
    EXPECT_EQ(EvalText("return _VERSION"), "Lua 5.1");
    EXPECT_TRUE(EvalBool("local m = getmetatable(_G) return type(m) == 'table' and type(rawget(m, '__index')) == "
                         "'function' and rawget(m, '__metatable') == nil"));
    EXPECT_EQ(EvalInt("return table.getn({1, 2, 3})"), 3);
}

TEST_F(ScriptTest, CallingPrintReportsTheUndefinedSymbolWithAStackTraceAndTheProcessGoesOn)
{
    ZrRefPtr<ZrScriptObject> object = ZrScriptTestLoad("function inner()\n  print('hello')\nend\n"
                                                       "function outer()\n  inner()\nend\n");
    ASSERT_TRUE(object);
    ZrRttiArg result;
    EXPECT_FALSE(object->CallFunction("outer", nullptr, 0, ZrRttiType<i32>::Get(), &result));
    EXPECT_TRUE(result.GetType()->IsVoid()); // left as it was
    std::string log = ZrScriptTestLog(ZrLogger::ERROR);
    EXPECT_NE(log.find("Attempt to access to a not defined global lua symbol. Symbol name: print"), std::string::npos);
    EXPECT_NE(log.find("Stack trace:"), std::string::npos);
    EXPECT_NE(log.find("\t- test.lua:2 - inner"), std::string::npos);
    EXPECT_NE(log.find("Function Name: outer"), std::string::npos);
    // The same state still works.
    ASSERT_TRUE(object->LoadFromMemory("function ok() return 7 end", 26, "again.lua"));
    EXPECT_TRUE(object->CallFunction("ok", nullptr, 0, ZrRttiType<i32>::Get(), &result));
}

TEST_F(ScriptTest, StackTraceListsTheInnermostFrameTwice)
{
    std::string message = ErrorOf("ZrThrow('boom')");
    size_t head = message.find(" - ");
    ASSERT_NE(head, std::string::npos);
    std::string first = message.substr(0, head);
    EXPECT_NE(message.find("boom\nStack trace:\n\t- " + first), std::string::npos) << message;
}

TEST_F(ScriptTest, ErrorReportWithoutAScriptFrameIsTheMessageAlone)
{
    lua_State* state = ZrScriptManager::Get()->NewState();
    ASSERT_NE(state, nullptr);
    char* report = ZrScriptManager::BuildErrorText(state, "lonely");
    EXPECT_STREQ(report, "lonely");
    ZrAllocator::Free(report);
    EXPECT_NE(ZrScriptTestLog(ZrLogger::WARNING).find("Cannot read Lua stack\n"), std::string::npos);
    lua_close(state);
}

TEST_F(ScriptTest, HostileScriptsFailWithALoggedErrorAndNeverEndTheProcess)
{
    const char* chunks[] = {
        "error('at load')",                                   // run error while loading
        "function f(",                                        // syntax error
        "local t = {} t = t.x.y",                             // index of nil
        "local function r() return r() + 1 end r()",          // stack overflow
        "setmetatable(getmetatable(_G), {__newindex = function() error('x') end})", // locks against the loader
        "ZrThrow(setmetatable({}, {__tostring = function() error('in tostring') end}))",
    };
    for (const char* chunk : chunks) {
        ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("hostile"));
        object->LoadFromMemory(chunk, static_cast<u32>(std::strlen(chunk)), "hostile.lua");
    }
    // A finalizer that raises during collection and when the state closes.
    ZrRefPtr<ZrScriptObject> object = ZrScriptTestLoad(
        "p = newproxy(true) getmetatable(p).__gc = function() error('in gc') end p = nil\n"
        "function again() local q = newproxy(true) getmetatable(q).__gc = function() error('gc') end end");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->CallFunction("again", nullptr, 0, nullptr, nullptr));
    object->CollectGarbage();
    lua_State* state = object->GetState();
    object->Close();
    // A closed object is forgotten, so the garbage task never steps into it once it is destroyed.
    EXPECT_EQ(ZrScriptManager::Get()->FindObject(state), nullptr);
}

TEST_F(ScriptTest, LoadFailsOnARunErrorButKeepsTheState)
{
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("broken"));
    const char* chunk = "x = 1\nerror('stop here')\n";
    EXPECT_FALSE(object->LoadFromMemory(chunk, static_cast<u32>(std::strlen(chunk)), "broken.lua"));
    EXPECT_NE(object->GetState(), nullptr);
    EXPECT_NE(ZrScriptTestLog(ZrLogger::ERROR).find("Lua returned an error: [string \"broken.lua\"]:2: stop here"),
              std::string::npos);
    const char* bad = "function (";
    EXPECT_FALSE(object->LoadFromMemory(bad, static_cast<u32>(std::strlen(bad)), "bad.lua"));
    EXPECT_NE(ZrScriptTestLog(ZrLogger::ERROR).find("Unable to load the script. Errors: "), std::string::npos);
}

TEST_F(ScriptTest, OwnLoadstringAndDofileReadSpecialNames)
{
    EXPECT_EQ(EvalInt("local f = loadstring('return ZrScriptTestBase!Twice(4)') return f()"), 8);
    EXPECT_EQ(EvalInt("local f = loadstring('x!y = 3 return x!y') return f()"), 3);
    EXPECT_EQ(EvalText("local f, m = loadstring('\\27Lua\\81') return m"), "loadstring: binary chunks are refused");
    ZrScriptTestAddFile(u"Scripts\\dofile.lua", "local a&b = 40 return a&b + 2");
    EXPECT_EQ(EvalInt("return dofile('Scripts\\\\dofile.lua')"), 42);
}

// Compiled chunks are refused on every path that reads a script, with one line; Lua 5.1 would run them unverified.
TEST_F(ScriptTest, CompiledChunksAreRefusedOnEveryLoadPath)
{
    // A real chunk header: the signature, version 5.1 and the format bytes.
    const std::string chunk("\x1bLua\x51\x00\x01\x04\x08\x04\x08\x00", 12);
    ZrScriptTestAddFile(u"Scripts\\compiled.lua", chunk);
    u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("compiled"));
    EXPECT_FALSE(object->LoadFromMemory(chunk.data(), static_cast<u32>(chunk.size()), "compiled.lua"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "compiled.lua: binary chunks are refused"), 1u);
    EXPECT_FALSE(object->Load(ZrPath(u"Scripts\\compiled.lua")));
    EXPECT_NE(ErrorOf("dofile('Scripts\\\\compiled.lua')").find("binary chunks are refused"), std::string::npos);
    EXPECT_NE(ErrorOf("ZrInclude('Scripts\\\\compiled.lua')").find("binary chunks are refused"), std::string::npos);
}

//-----------------------------------------------------------------------------
// Instruction budget
//-----------------------------------------------------------------------------

class ScriptBudgetTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_uSaved = ZrSettings::GetUintUnsafe("ZR_SCRIPT_LUA_INSTRUCTION_BUDGET");
        ZrSettings::SetUintUnsafe("ZR_SCRIPT_LUA_INSTRUCTION_BUDGET", 200000);
    }
    void TearDown() override { ZrSettings::SetUintUnsafe("ZR_SCRIPT_LUA_INSTRUCTION_BUDGET", m_uSaved); }
    u32 m_uSaved = 0;
};

// Endless scripts end their call with one line naming the script and the function, however they try to go on:
// catching the error, in coroutines, at load time; the object stays usable for the next call.
TEST_F(ScriptBudgetTest, EndlessCallsEndWithOneLineAndTheNextCallRuns)
{
    struct Row
    {
        const char* m_pText;
        const char* m_pFunction; // null: the main chunk runs for ever
    };
    const Row rows[] = {
        {"function Calc(y, d) while true do end end", "Calc"},
        {"while true do end", nullptr},
        {"for i = 1, 1e12 do end", nullptr},
        {"function Calc() for i = 1, 1e12 do end end", "Calc"},
        {"function Calc() while true do pcall(function() while true do end end) end end", "Calc"},
        {"function Calc() while true do xpcall(function() while true do end end, function(e) return e end) end end",
         "Calc"},
        {"function Calc() while true do coroutine.resume(coroutine.create(function() while true do end end)) end end",
         "Calc"},
        {"local function f(n) if n > 0 then for i = 1, 1e9 do coroutine.wrap(f)(n - 1) end end\n"
         "for i = 1, 10000 do end end\nfunction Calc() pcall(f, 5) end",
         "Calc"},
        {"function Calc() local t = setmetatable({}, {__index = function(t, k) while true do end end}) "
         "return t.x end",
         "Calc"},
    };
    for (const Row& row : rows) {
        const std::string text = std::string(row.m_pText) + "\nfunction Quick() return 7 end\n";
        u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("endless"));
        const bool loaded = object->LoadFromMemory(text.data(), static_cast<u32>(text.size()), "endless.lua");
        if (!row.m_pFunction) {
            EXPECT_FALSE(loaded) << row.m_pText;
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                          "endless (endless.lua): the main chunk ran out of the instruction budget"),
                      1u)
                << row.m_pText;
            continue;
        }
        ASSERT_TRUE(loaded) << row.m_pText;
        EXPECT_FALSE(object->CallFunction(row.m_pFunction, nullptr, 0, nullptr, nullptr)) << row.m_pText;
        const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
        EXPECT_EQ(ZrTestCountIn(errors, "endless (endless.lua): Calc ran out of the instruction budget of 200000"), 1u)
            << row.m_pText << errors;
        EXPECT_EQ(ZrTestCountIn(errors, "Lua returned an error"), 0u) << row.m_pText;
        ZrRttiArg result;
        ASSERT_TRUE(object->CallFunction("Quick", nullptr, 0, ZrRttiType<i32>::Get(), &result)) << row.m_pText;
        EXPECT_EQ(*static_cast<i32*>(ZrRttiArg::GetData(&result)), 7);
    }
}

// Work under the budget is untouched; a nested entry (a script calling back into its own object) shares the
// outer budget instead of starting a new one.
TEST_F(ScriptBudgetTest, WorkUnderTheBudgetRunsAndCallsIntoOtherScriptsHaveTheirOwn)
{
    EXPECT_EQ(EvalInt("local n = 0 for i = 1, 20000 do n = n + 1 end return n"), 20000);
    ZrRefPtr<ZrScriptObject> target = ZrScriptTestLoad("function Spin() while true do end end");
    ASSERT_TRUE(target);
    ZrRefPtr<ZrScriptObject> caller =
        ZrScriptTestLoad("function Run(t) local ok, m = ZrRunScript(t, 'Spin') return (not ok) and tostring(m) end");
    ASSERT_TRUE(caller);
    ZrRttiArg arg;
    ZrScriptObject* raw = target.Get();
    ZrRttiArg::SetResult(ZrRttiType<ZrScriptObject*>::Get(), &arg, &raw);
    ZrRttiArg result;
    u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(caller->CallFunction("Run", &arg, 1, ZrRttiType<ZrString8>::Get(), &result));
    EXPECT_NE(std::string(static_cast<ZrString8*>(ZrRttiArg::GetData(&result))->CStr()).find("budget"),
              std::string::npos);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "test (test.lua): Spin ran out of the instruction budget"),
              1u);
}

// Memory is bounded by the allocator's largest block: a doubling string ends with Lua's memory error.
TEST_F(ScriptTest, ADoublingStringEndsWithAMemoryError)
{
    EXPECT_NE(ErrorOf("local s = 'x' while true do s = s .. s end").find("not enough memory"), std::string::npos);
}

//-----------------------------------------------------------------------------
// Names with "!", "$", "&" and "|"
//-----------------------------------------------------------------------------

// Such names are the names the program sees: as table keys, through rawget and next, and in error texts.
TEST_F(ScriptTest, SpecialCharactersAreLettersOfNames)
{
    struct Row
    {
        const char* body;
        const char* expected;
    } rows[] = {
        {"local t = {} t.x!y = 5 return tostring(t['x!y'])", "5"},
        {"g!v = 1 return tostring(rawget(_G, 'g!v'))", "1"},
        {"return (next({a&b = 1}))", "a&b"},
        {"local $x, |y, a!b&c$d|e = 1, 2, 3 return tostring($x + |y + a!b&c$d|e)", "6"},
        {"local t = {!k = 'v', k!= 'w'} return t['!k'] .. rawget(t, 'k!')", "vw"}, // "k!=" is a name and "="
        // Strings, long strings and comments keep these characters as they are.
        {"return 'a!b' .. \"c$d\" -- e|f", "a!bc$d"},
        {"--[==[ a!b ]] still ]==] return [[x&y]] .. [=[|]=]", "x&y|"},
        // Numbers read as before, whatever the thread's locale was.
        {"return tostring(1.5e1 + 0x10 + .5)", "31.5"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EvalText(row.body), row.expected) << row.body;
}

TEST_F(ScriptTest, ErrorTextsShowSpecialNamesAsWrittenWithTheirChunkAndLine)
{
    struct Row
    {
        const char* body;
        const char* expected;
    } rows[] = {
        {"local t = {} t.m!n()", "attempt to call field 'm!n' (a nil value)"},
        {"local x = un$known", "Symbol name: un$known"},
        {"local f, m = loadstring('x!y z|w', 'a&b') error(m, 0)", "[string \"a&b\"]:1: '=' expected near 'z|w'"},
        // Strings, long strings and comments with these characters keep the line count.
        {"local f = loadstring('s!1 = \"!\"\\n--[[ a!b\\n c$d ]]\\nlocal q = [[\\n&]]\\nnil!call()', 'c|d.lua') f()",
         "c|d.lua:6 - f"},
    };
    for (const Row& row : rows) {
        std::string message = ErrorOf(row.body);
        EXPECT_NE(message.find(row.expected), std::string::npos) << row.body << "\n" << message;
        EXPECT_EQ(message.find("__Zr"), std::string::npos) << message;
    }
}

// The script locale is selected only on the loading thread and only while it loads.
TEST_F(ScriptTest, LoadsLeaveTheLocaleOfEveryThreadAsItWas)
{
    ZrPlatformLocale script = ZrPlatformGetScriptLocale(nullptr, 0);
    ASSERT_NE(script, nullptr);
    EXPECT_FALSE(std::isalpha('!'));
    EXPECT_EQ(EvalInt("local a!b = 2 return a!b"), 2);
    EXPECT_FALSE(std::isalpha('!')) << "the calling thread keeps its classes after a load";

    // A thread that had selected a locale of its own gets that one back, not the process's.
    ZrPlatformLocale previous = ZrPlatformLocaleSelect(script);
    EXPECT_TRUE(std::isalpha('!') && std::isalpha('|') && !std::ispunct('&') && std::ispunct('#'));
    EXPECT_EQ(EvalInt("local a!b = 3 return a!b"), 3);
    EXPECT_TRUE(std::isalpha('!'));
    ZrPlatformLocaleRestore(previous);
    EXPECT_FALSE(std::isalpha('!'));

    // Another thread never sees the classes while this one loads.
    std::atomic<bool> stop{false};
    std::atomic<u32> seen{0};
    std::atomic<u32> checks{0};
    std::thread watcher([&] {
        while (!stop.load() || checks.load() == 0) {
            if (std::isalpha('!') || std::isalpha('$') || std::isalpha('&') || std::isalpha('|'))
                seen.fetch_add(1);
            checks.fetch_add(1);
        }
    });
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(EvalInt("local $n = 1 return $n"), 1);
    stop.store(true);
    watcher.join();
    EXPECT_EQ(seen.load(), 0u);
}

TEST(ScriptLocaleTest, MissingOrBrokenLocalesAreRefused)
{
    EXPECT_EQ(ZrPlatformLocaleLoad("/nonexistent-btv-locale", ZR_PLATFORM_SCRIPT_LOCALE_NAME), nullptr);
    // A name of its own, since another build's tests may run beside these.
    std::string folder = ::testing::TempDir() + "btv_locale_broken_" + std::to_string(std::random_device()());
    std::string named = folder + "/" + ZR_PLATFORM_SCRIPT_LOCALE_NAME;
    std::filesystem::create_directories(named);
    {
        std::ofstream file(named + "/LC_CTYPE", std::ios::binary);
        file << "not a compiled locale";
    }
    EXPECT_EQ(ZrPlatformLocaleLoad(folder.c_str(), ZR_PLATFORM_SCRIPT_LOCALE_NAME), nullptr);
    std::filesystem::remove_all(folder);
    // The one the build compiled loads wherever it is looked up.
    char folders[1024];
    EXPECT_NE(ZrPlatformGetScriptLocale(folders, sizeof(folders)), nullptr) << folders;
}

//-----------------------------------------------------------------------------
// Bindings
//-----------------------------------------------------------------------------

TEST_F(ScriptTest, MangledNamesReachNestedEnumerationsStaticsAndConstants)
{
    ZrString8 name("ZrGameTimer::EGameTimeFactor");
    ZrScriptManager::GetLuaClassName(name);
    EXPECT_STREQ(name.CStr(), "ZrGameTimer!EGameTimeFactor");
    ZrString8 templated("ZrMap<A, B>");
    ZrScriptManager::GetLuaClassName(templated);
    EXPECT_STREQ(templated.CStr(), "ZrMap$A|_B$");

    EXPECT_EQ(EvalInt("return ZrScriptTestBase!Twice(21)"), 42);
    EXPECT_EQ(EvalInt("return ZrScriptTestBase!MODE_FAST"), 5);
    EXPECT_TRUE(EvalBool("return type(ZrScriptTestBase!EMode) == 'table'"));
    EXPECT_EQ(EvalText("return tostring(ZrScriptTestBase!EMode)") .substr(0, 6), "table:");
    // Two reads of a static function give two closures that behave the same.
    EXPECT_TRUE(EvalBool("local a, b = ZrScriptTestBase!Twice, ZrScriptTestBase!Twice "
                         "return a ~= b and a(2) == b(2)"));
}

TEST_F(ScriptTest, ObjectsCarryTheirClassTableAndFindBaseMethods)
{
    EXPECT_TRUE(EvalBool("local o = ZrScriptTestDerived() return getmetatable(o) == ZrScriptTestDerived"));
    EXPECT_TRUE(EvalBool("local a, b = ZrScriptTestDerived(), ZrScriptTestDerived:new() "
                         "return getmetatable(a) == getmetatable(b)"));
    EXPECT_EQ(EvalInt("local o = ZrScriptTestDerived() o:SetValue(12) return o:GetValue()"), 12);
    EXPECT_EQ(EvalInt("return ZrScriptTestDerived():Describe() * 10 + ZrScriptTestBase():Describe()"), 21);
    EXPECT_EQ(EvalText("return tostring(ZrScriptTestDerived())"), "[ZrScriptTestDerived]");
    EXPECT_EQ(EvalInt("return ZrScriptTestValue(5):Add(1, 2)"), 8);
    EXPECT_EQ(EvalInt("local a = ZrScriptTestValue(9) return ZrScriptTestValue(a):Get()"), 9); // copy
}

TEST_F(ScriptTest, CallErrorsAreRaisedWithTheirTexts)
{
    struct Row
    {
        const char* body;
        const char* text;
    } rows[] = {
        {"ZrScriptTestValue(1):Add(1, 2, nil)", "Arguments number mismatching in ZrScriptManager::Thunk call\n"},
        {"ZrScriptTestBase!Twice(1, 2)", "Arguments number mismatching in ZrScriptManager::StaticThunk call\n"},
        {"local o = ZrScriptTestValue(1) o.Get(5)", "Missing user data"},
        {"local m = ZrScriptTestValue(1).Get m(ZrScriptTestBase())",
         "Uncorrect inheritance relation between the argument requested by C++ and the one passed by LUA"},
        {"ZrScriptTestConvert!IsNull(5)", "Missing user data"},
        {"ZrScriptTestConvert!IsNull(ZrScriptTestBase())",
         "Uncorrect inheritance relation between the argument requested by C++ and the one passed by LUA"},
        {"ZrSinCos(1, 2, 3)", "Missing user data"},
        {"ZrSinCos(1, ZrToRttiArg(1), ZrToRttiArg(2))",
         "Uncorrect inheritance relation between the argument requested by C++ and the one passed by LUA"},
        {"local x = NoSuchThing", "Attempt to access to a not defined global lua symbol. Symbol name: NoSuchThing"},
        {"ZrScriptTestValue(1):NoSuchMethod()", "attempt to call method 'NoSuchMethod'"},
        {"ZrScriptTestValue('a', 'b'):Get()", "Object instance is NULL"},
    };
    for (const Row& row : rows)
        EXPECT_NE(ErrorOf(row.body).find(row.text), std::string::npos) << row.body << " -> " << ErrorOf(row.body);
}

TEST_F(ScriptTest, CollectedObjectsFollowTheirOwnerMode)
{
    ZrScriptManager::Get()->ProcessDeferredDestroys();
    i32 values = ZrScriptTestValue::s_iLive;
    ZrRefPtr<ZrScriptObject> object =
        ZrScriptTestLoad("function make() keep = ZrScriptTestValue(3) end function drop() keep = nil end\n"
                         "function shared() held = ZrScriptTestConvert!MakeShared() end\n"
                         "function unshare() held = nil end\n"
                         "function base() b = ZrScriptTestBase() end function unbase() b = nil end");
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->CallFunction("make", nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(ZrScriptTestValue::s_iLive, values + 1);
    ASSERT_TRUE(object->CallFunction("drop", nullptr, 0, nullptr, nullptr));
    object->CollectGarbage();
    EXPECT_EQ(ZrScriptTestValue::s_iLive, values); // deleted at once

    ASSERT_TRUE(object->CallFunction("shared", nullptr, 0, nullptr, nullptr));
    ZrScriptTestBase* shared = ZrScriptTestConvert::s_pShared;
    EXPECT_EQ(shared->GetRefCount(), 2);
    ASSERT_TRUE(object->CallFunction("unshare", nullptr, 0, nullptr, nullptr));
    object->CollectGarbage();
    EXPECT_EQ(shared->GetRefCount(), 1); // only the script's reference went

    i32 bases = ZrScriptTestBase::s_iLive;
    ASSERT_TRUE(object->CallFunction("base", nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(ZrScriptTestBase::s_iLive, bases + 1);
    ASSERT_TRUE(object->CallFunction("unbase", nullptr, 0, nullptr, nullptr));
    object->CollectGarbage();
    EXPECT_EQ(ZrScriptTestBase::s_iLive, bases + 1); // the last reference waits for the main thread
    EXPECT_GE(ZrScriptManager::Get()->GetPendingDestroyCount(), 1u);
    ZrScriptManager::Get()->ProcessDeferredDestroys();
    ZrScriptManager::Get()->DestroyAllDeferred();
    EXPECT_EQ(ZrScriptTestBase::s_iLive, bases);
}

//-----------------------------------------------------------------------------
// Conversions
//-----------------------------------------------------------------------------

TEST_F(ScriptTest, IntegersRoundToNearestEvenWithinThe32BitRange)
{
    struct Row
    {
        const char* value;
        i32 expected;
    } rows[] = {
        {"2.75", 3}, {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"'7'", 7}, {"3e10", -2147483647 - 1},
        {"-3e10", -2147483647 - 1}, {"2147483647", 2147483647}, {"2147483647.6", -2147483647 - 1}, {"true", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EvalInt(std::string("return ZrScriptTestConvert!Int(") + row.value + ")"), row.expected) << row.value;
    EXPECT_EQ(EvalInt("return ZrScriptTestConvert!BigUint()"), -2147483647 - 1);
    EXPECT_TRUE(EvalBool("return ZrScriptTestConvert!BigUint() < 0"));
    EXPECT_EQ(EvalInt("return ZrScriptTestConvert!Int64(-5)"), -5);
    EXPECT_EQ(EvalInt("return ZrScriptTestConvert!Uint(4294967295)"), -2147483647 - 1); // out of range
}

TEST_F(ScriptTest, TextsAndPointersConvert)
{
    EXPECT_EQ(EvalText("return ZrScriptTestConvert!Text('abc')"), "abc");
    EXPECT_EQ(EvalText("return ZrScriptTestConvert!Text(12)"), "12");
    EXPECT_EQ(EvalText("return ZrScriptTestConvert!Text(nil)"), "<null>");
    EXPECT_EQ(EvalInt("return ZrScriptTestConvert!TextLength('a\\0bc')"), 1); // up to the first 0 byte
    EXPECT_EQ(EvalInt("return ZrScriptTestConvert!TextLength(nil)"), 999);
    EXPECT_TRUE(EvalBool("return ZrScriptTestConvert!IsNull(nil)"));
    EXPECT_TRUE(EvalBool("return ZrScriptTestConvert!Bool(0) and not ZrScriptTestConvert!Bool(nil)"));
    EXPECT_FLOAT_EQ(EvalFloat("return ZrScriptTestConvert!Float('1.5')"), 1.5f);
}

// A label reaches a script as its number and comes back from that number or from its text; anything else is
// refused with its line.
TEST_F(ScriptTest, LabelsGoToScriptsAsNumbersAndComeBackFromNumbersOrTexts)
{
    const u32 walk = ZrLabel8("Walk").m_uValue;
    EXPECT_EQ(u32(EvalInt("return ZrScriptTestConvert!LabelValue('Walk') == " + std::to_string(walk) +
                          " and 1 or 0")),
              1u);
    EXPECT_TRUE(EvalBool("local l = ZrScriptTestConvert!Label(" + std::to_string(walk) +
                         ")\nreturn type(l) == 'number' and ZrScriptTestConvert!LabelValue(l) == " +
                         std::to_string(walk)));
    EXPECT_TRUE(EvalBool("return ZrScriptTestConvert!LabelValue('') == 0"));
    ErrorOf("return ZrScriptTestConvert!LabelValue({})");
    EXPECT_NE(ZrScriptTestLog(3).find("Type ZrLabel8 cannot be passed from LUA to C++"), std::string::npos);
}

// A class value a function returns reaches the script as its own copy: it lives after the call's holder is gone,
// goes back to C++ as an argument and dies with the script's last use of it.
TEST_F(ScriptTest, AClassValueAFunctionReturnsIsTheScriptsOwnCopy)
{
    ZrScriptManager::Get()->ProcessDeferredDestroys();
    const i32 values = ZrScriptTestValue::s_iLive;
    EXPECT_EQ(EvalInt("return ZrScriptTestConvert!Value(7):Add(1, 2)"), 10);
    EXPECT_EQ(EvalInt("local v = ZrScriptTestConvert!Value(4) return ZrScriptTestConvert!ValueOf(v)"), 4);
    ZrRefPtr<ZrScriptObject> object = ZrScriptTestLoad("function keep() held = ZrScriptTestConvert!Value(3) end\n"
                                                       "function read() return held:Get() end\n"
                                                       "function drop() held = nil end");
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->CallFunction("keep", nullptr, 0, nullptr, nullptr));
    object->CollectGarbage();
    EXPECT_EQ(ZrScriptTestValue::s_iLive, values + 1) << "the script's copy stays while it is held";
    ZrRttiArg result;
    ASSERT_TRUE(object->CallFunction("read", nullptr, 0, ZrRttiType<i32>::Get(), &result));
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&result), 3);
    ASSERT_TRUE(object->CallFunction("drop", nullptr, 0, nullptr, nullptr));
    object->CollectGarbage();
    EXPECT_EQ(ZrScriptTestValue::s_iLive, values);
    EXPECT_EQ(ZrScriptTestLog(3).find("cannot be passed from C++ to LUA"), std::string::npos);
}

//-----------------------------------------------------------------------------
// Global functions
//-----------------------------------------------------------------------------

TEST_F(ScriptTest, BitOperationsWorkOn16BitValues)
{
    struct Row
    {
        const char* call;
        i32 expected;
    } rows[] = {
        {"ZrBitOr(0x12345)", 0x2345},          {"ZrBitAnd(0xFFFF, 0x1F0F0)", 0xF0F0},
        {"ZrBitOr(-1)", 65535},                {"ZrBitNot(1)", -2},
        {"ZrBitNot(0)", -1},                   {"ZrBitShiftLeft(1, 16)", 0},
        {"ZrBitShiftLeft(1, 33)", 2},          {"ZrBitShiftRight(0x8000, 15)", 1},
        {"ZrBitXor(3, 5, 1)", 7},              {"ZrBitOr('3', 4)", 7},
        {"ZrBitAnd(3e10)", 0},                 {"ZrBitShiftRight(0xFFFF, 36)", 0x0FFF},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EvalInt(std::string("return ") + row.call), row.expected) << row.call;
    EXPECT_NE(ErrorOf("ZrBitOr()").find("ZrBitOr Lua function expects at least one arguments"), std::string::npos);
    EXPECT_NE(ErrorOf("ZrBitNot({})").find("ZrBitNot Lua function expects numeric argument"), std::string::npos);
}

TEST_F(ScriptTest, ThrowJoinsTheTostringTextsOfItsArguments)
{
    std::string message = ErrorOf("ZrThrow('a', 12, nil)");
    EXPECT_NE(message.find(": a12nil\nStack trace:"), std::string::npos) << message;
}

TEST_F(ScriptTest, OwnershipTypesAndSymbols)
{
    EXPECT_EQ(EvalText("return ZrGetDestroyOwner(3)"), "built-in");
    EXPECT_EQ(EvalText("local o = ZrScriptTestBase() ZrSetDestroyOwner(o, 'cpp') return ZrGetDestroyOwner(o)"),
              "ref-count");
    EXPECT_EQ(EvalText("local o = ZrScriptTestValue(1) ZrSetDestroyOwner(o, 'CPP') local a = ZrGetDestroyOwner(o) "
                       "ZrSetDestroyOwner(o, 'lua') return a .. ZrGetDestroyOwner(o)"),
              "cpplua");
    EXPECT_TRUE(EvalBool("local before = ZrExistSymbol('ZrScriptTestBase!EMode') local t = ZrScriptTestBase!EMode "
                         "return not before and ZrExistSymbol('ZrScriptTestBase!EMode') and not ZrExistSymbol('ZrSin')"));
    EXPECT_EQ(EvalText("return tostring(ZrGetRtti(1.5))"), "[ZrRttiGenericType]");
    EXPECT_TRUE(EvalBool("return ZrGetRtti(nil) == nil"));
    EXPECT_EQ(EvalInt("local t = ZrGetRtti(ZrScriptTestBase()) local o = ZrCreateFromRtti(t) o:SetValue(4) "
                      "return o:GetValue()"),
              4);
    EXPECT_FLOAT_EQ(EvalFloat("return ZrFromRttiArg(ZrToRttiArg(2.5))"), 2.5f);
    EXPECT_EQ(EvalText("return ZrFromRttiArg(ZrToRttiArg('x'))"), "x");
    EXPECT_NE(ErrorOf("ZrToRttiArg({})").find("This type cannot be converted to ZrRttiArg"), std::string::npos);
    EXPECT_TRUE(EvalBool("ZrTrace('x') ZrWarning('y') ZrBreakPoint() return true"));
}

TEST_F(ScriptTest, IncludeRunsFilesInTheIncludingState)
{
    ZrScriptTestAddFile(u"Scripts\\lib.lua", "libValue = ZrScriptTestBase!Twice(5)");
    ZrScriptTestAddFile(u"Scripts\\broken.lua", "libValue = ");
    ZrScriptTestAddFile(u"Scripts\\fails.lua", "error('inside')");
    EXPECT_EQ(EvalInt("ZrInclude('Scripts\\\\lib.lua') return libValue"), 10);
    EXPECT_TRUE(EvalBool("ZrInclude('Scripts\\\\missing.lua') return true"));
    EXPECT_NE(ErrorOf("ZrInclude('Scripts\\\\broken.lua')").find(
                  "Cannot open include file: 'Scripts\\broken.lua': Syntax error\n"),
              std::string::npos);
    EXPECT_NE(ErrorOf("ZrInclude('Scripts\\\\fails.lua')").find("Run error\n"), std::string::npos);
    EXPECT_NE(ErrorOf("ZrInclude()").find("ZrInclude(): one argument expected"), std::string::npos);
    EXPECT_NE(ErrorOf("ZrInclude({})").find("ZrInclude(): bad argument"), std::string::npos);
}

TEST_F(ScriptTest, RunScriptCallsIntoAnotherScriptObject)
{
    ZrRefPtr<ZrScriptObject> target = ZrScriptTestLoad(
        "function numbers(a) return {a, a + 1, nested = {x = 'y'}} end\n"
        "function fn() return function() end end\nfunction bad() error('target failed') end\n");
    ASSERT_TRUE(target);
    ZrRefPtr<ZrScriptObject> caller = ZrScriptTestLoad(
        "function run(t, name, ...) return ZrRunScript(t, name, ...) end\n"
        "function table_result(t) local ok, r = ZrRunScript(t, 'numbers', 4) "
        "  return ok and r[1] == 4 and r[2] == 5 and r.nested.x == 'y' end\n"
        "function fn_result(t) local ok, r = ZrRunScript(t, 'fn') return ok and r == nil end\n"
        "function bad_result(t) local ok, r = ZrRunScript(t, 'bad') return (not ok) and r end\n"
        "function unknown_result(t) local ok, r = ZrRunScript(t, 'nothing') return ok end\n"
        "function self_result(t) local ok, m = pcall(ZrRunScript, t, 'x') return m end\n");
    ASSERT_TRUE(caller);
    ZrRttiArg arg;
    ZrScriptObject* raw = target.Get();
    ZrRttiArg::SetResult(ZrRttiType<ZrScriptObject*>::Get(), &arg, &raw);
    ZrRttiArg result;
    ASSERT_TRUE(caller->CallFunction("table_result", &arg, 1, ZrRttiType<bool>::Get(), &result));
    EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
    ASSERT_TRUE(caller->CallFunction("fn_result", &arg, 1, ZrRttiType<bool>::Get(), &result));
    EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
    ASSERT_TRUE(caller->CallFunction("bad_result", &arg, 1, ZrRttiType<ZrString8>::Get(), &result));
    EXPECT_NE(std::string(static_cast<ZrString8*>(ZrRttiArg::GetData(&result))->CStr()).find("target failed"),
              std::string::npos);
    ASSERT_TRUE(caller->CallFunction("unknown_result", &arg, 1, ZrRttiType<bool>::Get(), &result));
    EXPECT_FALSE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
    ZrScriptObject* self = caller.Get();
    ZrRttiArg selfArg;
    ZrRttiArg::SetResult(ZrRttiType<ZrScriptObject*>::Get(), &selfArg, &self);
    ASSERT_TRUE(caller->CallFunction("self_result", &selfArg, 1, ZrRttiType<ZrString8>::Get(), &result));
    EXPECT_NE(std::string(static_cast<ZrString8*>(ZrRttiArg::GetData(&result))->CStr())
                  .find("Trying to run a function of the same script"),
              std::string::npos);
}

TEST_F(ScriptTest, CopyValueRefusesDeepNestingAndFunctions)
{
    lua_State* a = ZrScriptManager::Get()->NewState();
    lua_State* b = ZrScriptManager::Get()->NewState();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(luaL_dostring(a, "t = {} local c = t for i = 1, 200 do c.next = {} c = c.next end "
                               "cyclic = {} cyclic.self = cyclic"),
              0);
    lua_getglobal(a, "t");
    EXPECT_FALSE(ZrScriptManager::CopyValue(a, b, -1));
    lua_getglobal(a, "cyclic");
    EXPECT_FALSE(ZrScriptManager::CopyValue(a, b, -1));
    lua_getglobal(a, "next");
    EXPECT_FALSE(ZrScriptManager::CopyValue(a, b, -1));
    lua_pushlstring(a, "a\0b", 3);
    int before = lua_gettop(b);
    EXPECT_TRUE(ZrScriptManager::CopyValue(a, b, -1));
    size_t length = 0;
    lua_tolstring(b, -1, &length);
    EXPECT_EQ(length, 3u);
    EXPECT_GT(lua_gettop(b), before);
    lua_close(a);
    lua_close(b);
}

//-----------------------------------------------------------------------------
// Math
//-----------------------------------------------------------------------------

TEST_F(ScriptTest, MathScopeConstantsAndFunctions)
{
    EXPECT_FLOAT_EQ(EvalFloat("return ZR_2_PI"), 0.6366197f);
    EXPECT_FLOAT_EQ(EvalFloat("return ZR_PI"), 3.1415927f);
    struct Row
    {
        const char* call;
        f32 expected;
    } rows[] = {
        {"ZrRound(2.5, 1)", 2.0f}, {"ZrRound(2.6, 1)", 3.0f}, {"ZrRound(7, 5)", 5.0f}, {"ZrRound(8, 5)", 10.0f},
        {"ZrSgnBit(-0)", -1.0f},   {"ZrSgnBit(3)", 1.0f},     {"ZrMod(-7, 3)", -1.0f}, {"ZrSqrt(16)", 4.0f},
        {"ZrPow(2, 10)", 1024.0f}, {"ZrAbs(-2)", 2.0f},       {"ZrFloor(-1.5)", -2.0f}, {"ZrCeil(1.2)", 2.0f},
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(EvalFloat(std::string("return ") + row.call), row.expected) << row.call;
    EXPECT_FLOAT_EQ(EvalFloat("return ZrSgnBit(-0.0)"), -1.0f);
    EXPECT_TRUE(EvalBool("return ZrEq(1, 1 + 1e-8) and not ZrEqRange(1, 1.5, 0.5)"));
    EXPECT_TRUE(EvalBool("return not ZrIsZero(ZR_EPS_FLOAT) and ZrGtZero(ZR_EPS_FLOAT)"));
    EXPECT_TRUE(EvalBool("local nan = 0/0 return ZrIsInf(nan) and ZrIsNaN(nan) and ZrIsInf(1/0)"));
    // Exactly one of the three sign tests holds for every number.
    for (f32 x : {-1.0f, -1.1920929e-7f, -1e-8f, 0.0f, 1e-8f, 1.1920929e-7f, 2.0f}) {
        int n = ZrScriptMath::ZrLtZero(x) + ZrScriptMath::ZrIsZero(x) + ZrScriptMath::ZrGtZero(x);
        EXPECT_EQ(n, 1) << x;
    }
}

TEST_F(ScriptTest, ProgramOnlyCurve)
{
    for (f32 k : {2.0f, -3.0f}) {
        EXPECT_FLOAT_EQ(ZrRationalSCurve(0.0f, k, 0.4f), 0.0f);
        EXPECT_FLOAT_EQ(ZrRationalSCurve(0.4f, k, 0.4f), 0.4f);
        EXPECT_FLOAT_EQ(ZrRationalSCurve(1.0f, k, 0.4f), 1.0f);
    }
}

//-----------------------------------------------------------------------------
// Collection and deferred destruction
//-----------------------------------------------------------------------------

std::atomic<u32> s_uSubmissions{0};
void CountSubmission(ZrScriptManager*)
{
    ++s_uSubmissions;
}

TEST_F(ScriptTest, TwoCallsInOneIntervalScheduleOneCollection)
{
    ZrScriptManager* manager = ZrScriptManager::Get();
    ZrScriptManager::SetGarbageJobSubmitter(CountSubmission);
    manager->SetNextCollectionTime(0);
    s_uSubmissions = 0;
    manager->ScheduleGarbageCollection();
    manager->ScheduleGarbageCollection();
    EXPECT_EQ(s_uSubmissions.load(), 1u);
    ZrScriptManager::SetGarbageJobSubmitter(nullptr);
}

TEST_F(ScriptTest, StepGarbageNeverWaitsForAnotherThreadsLock)
{
    ZrRefPtr<ZrScriptObject> object = ZrScriptTestLoad("function f() local t = {} end");
    ASSERT_TRUE(object);
    ZrScriptManager::Get()->SetNextCollectionTime(0xFFFFFFFFu); // no collection job runs after the call
    // Nor one that an earlier test of this process left queued or running: it would step this object's collection.
    if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
        scheduler->CancelAll();
    ASSERT_TRUE(object->CallFunction("f", nullptr, 0, nullptr, nullptr));
    ZrScriptManager::Get()->SetNextCollectionTime(0);
    ASSERT_TRUE(object->IsCollectionPending());
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        ZrThread::GetCurrentThreadIndex();
        object->LockThread();
        held = true;
        while (!release)
            std::this_thread::yield();
        object->UnlockThread();
    });
    while (!held)
        std::this_thread::yield();
    EXPECT_FALSE(object->StepGarbage());
    release = true;
    holder.join();
    object->CollectGarbage();
    EXPECT_FALSE(object->IsCollectionPending());
    EXPECT_TRUE(object->StepGarbage());
}

TEST_F(ScriptTest, DeferredDestructionIsBoundedAndEmptiesCompletely)
{
    ZrScriptManager* manager = ZrScriptManager::Get();
    manager->DestroyAllDeferred(); // nothing pending: nothing happens
    i32 live = ZrScriptTestBase::s_iLive;
    for (int i = 0; i < 50; ++i) {
        ZrScriptTestBase* object = new ZrScriptTestBase();
        ZrRefObject::AddRef(object);
        manager->DeferDestroy(object, ZrScriptTestBase::GetStaticRtti(), REF_MODE_REF_OBJECT);
    }
    EXPECT_EQ(ZrScriptTestBase::s_iLive, live + 50);
    manager->ProcessDeferredDestroys();
    EXPECT_LT(ZrScriptTestBase::s_iLive, live + 50); // at least one per update
    manager->DestroyAllDeferred();
    EXPECT_EQ(ZrScriptTestBase::s_iLive, live);
    EXPECT_EQ(manager->GetPendingDestroyCount(), 0u);
}

TEST_F(ScriptTest, UnnamedScriptObjectsAreNamedAfterTheirAddress)
{
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject());
    std::string name = object->GetName().CStr();
    ASSERT_EQ(name.rfind("ScriptObject 0x", 0), 0u);
    std::string digits = name.substr(15);
    EXPECT_GE(digits.size(), 8u);
    EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST_F(ScriptTest, AssignAndUnassignRefuseBadCalls)
{
    ZrScriptManager* manager = ZrScriptManager::Get();
    manager->AssignState(nullptr, nullptr);
    EXPECT_NE(ZrScriptTestLog(ZrLogger::ERROR).find("Unhanded ZrScriptManager::AssignState call\n"), std::string::npos);
    manager->UnassignState(reinterpret_cast<lua_State*>(0x10));
    EXPECT_NE(ZrScriptTestLog(ZrLogger::ERROR).find("Not valid ZrScriptManager::UnassignState call\n"),
              std::string::npos);
}
TEST_F(ScriptTest, BridgeSettingsAreDeclaredWithTheirDefaults)
{
    u32 value = 0;
    f32 number = 0.0f;
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_GARBAGECOLLECTTHREAD_SLEEP", 0xFFFFFFFFu, &value));
    EXPECT_EQ(value, 15u);
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_CORE_LUA_CG_STEP", 0xFFFFFFFFu, &value));
    EXPECT_EQ(value, 256u);
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_SCRIPT_LUA_NAMES_SIZE", 0xFFFFFFFFu, &value));
    EXPECT_EQ(value, 131072u);
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_SCRIPT_LUA_INSTRUCTION_BUDGET", 0xFFFFFFFFu, &value));
    EXPECT_EQ(value, 100000000u);
    ASSERT_TRUE(ZrSettings::GetFloat("ZR_CORE_LUA_DEFERRED_DESTORY_MAX_STEP", 0xFFFFFFFFu, &number));
    EXPECT_FLOAT_EQ(number, 0.5f);
    ASSERT_TRUE(ZrSettings::GetFloat("ZR_CORE_LUA_DEFERRED_DESTORY_MAX_DURATION", 0xFFFFFFFFu, &number));
    EXPECT_FLOAT_EQ(number, 1.5f);
}
} // namespace

namespace
{
TEST_F(ScriptTest, CollectionStepsRunAsATaskAfterCalls)
{
    ZrRefPtr<ZrScriptObject> object = ZrScriptTestLoad("function f() local t = {} for i = 1, 100 do t[i] = {} end end");
    ASSERT_TRUE(object);
    ZrScriptManager::Get()->SetNextCollectionTime(0);
    ASSERT_TRUE(object->CallFunction("f", nullptr, 0, nullptr, nullptr));
    // The step runs on a worker (or at once without a scheduler); a small state finishes its cycle in one step.
    for (int i = 0; i < 2000 && object->IsCollectionPending(); ++i)
        ZrSleep(1);
    EXPECT_FALSE(object->IsCollectionPending());
    EXPECT_GT(ZrScriptManager::Get()->GetNextCollectionTime(), 0u);
}
} // namespace
