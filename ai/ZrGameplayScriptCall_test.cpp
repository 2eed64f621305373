// ZrGameplayScriptCall tests: failed calls notify the script-error listeners and, under a debugger, leave the cache.
#include "ai/ZrGameplayScriptCall.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrScriptCacheManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
std::string s_strNotified;
u32 s_uNotifications = 0;
void OnScriptError(void*)
{
    ++s_uNotifications;
    s_strNotified = ZrGameplayScript::GetFailedScriptName().CStr();
}
bool AttachedDebugger()
{
    return true;
}

void StartOnce()
{
    static bool s_bStarted = false;
    if (!s_bStarted) {
        // The object model as the other planner tests start it: a script state made before the game's classes
        // registered their methods never sees them, and later tests of this process calling them from Lua fail.
        ZrStartObjectModelForTests();
        ZrLogger::Create();
        s_bStarted = true;
    }
}

class GameplayScriptCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartOnce();
        ZrGameplayScript::GetScriptErrorListeners().Add(ZrDelegate(nullptr, &OnScriptError));
        s_uNotifications = 0;
        s_strNotified.clear();
    }
    void TearDown() override
    {
        ZrGameplayScript::GetScriptErrorListeners().Remove(ZrDelegate(nullptr, &OnScriptError));
        ZrGameplayScript::SetDebuggerProbe(nullptr);
    }
};

ZrRefPtr<ZrScriptObject> Load(const char* name, const char* text)
{
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject(name));
    EXPECT_TRUE(object->LoadFromMemory(text, static_cast<u32>(std::strlen(text)), name));
    return object;
}

TEST_F(GameplayScriptCallTest, SuccessfulCallsAnswerTheResultAndNotifyNobody)
{
    ZrRefPtr<ZrScriptObject> object = Load("planner", "function plan(x) return x * 2 end");
    ZrRttiArg arg;
    i32 x = 21;
    ZrRttiArg::SetResult(ZrRttiType<i32>::Get(), &arg, &x);
    ZrRttiArg result;
    EXPECT_TRUE(CallGameplayScriptFunction(object, "plan", &arg, 1, ZrRttiType<i32>::Get(), &result));
    EXPECT_EQ(*static_cast<i32*>(ZrRttiArg::GetData(&result)), 42);
    EXPECT_TRUE(GameplayScriptCall(object, "plan", &arg, 1, nullptr, nullptr));
    EXPECT_EQ(s_uNotifications, 0u);
    EXPECT_EQ(object->GetRefCount(), 1); // every given reference was released
}

TEST_F(GameplayScriptCallTest, FailedCallsNotifyTheListenersWithTheScriptName)
{
    ZrRefPtr<ZrScriptObject> object = Load("broken planner", "function plan() error('no plan') end");
    EXPECT_FALSE(GameplayScriptCall(object, "plan", nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(s_uNotifications, 1u);
    EXPECT_EQ(s_strNotified, "broken planner");
    EXPECT_FALSE(GameplayScriptCall(ZrRefPtr<ZrScriptObject>(), "plan", nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(s_uNotifications, 2u);
    EXPECT_EQ(s_strNotified, "");
}

TEST_F(GameplayScriptCallTest, UnderADebuggerAFailedObjectLeavesTheCache)
{
    ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance();
    ASSERT_NE(cache, nullptr);
    ZrPath path(u"Scripts\\planner_missing_in_tests.lua");
    ZrRefPtr<ZrScriptCacheManager::ScriptObject> cached(new ZrScriptCacheManager::ScriptObject("cached"));
    const char* text = "function plan() error('x') end";
    ASSERT_TRUE(cached->LoadFromMemory(text, static_cast<u32>(std::strlen(text)), "cached"));
    cache->ReturnScriptObjectExclusive(path, cached.Get());
    ASSERT_EQ(cache->GetChainLength(path), 1u);
    ZrGameplayScript::SetDebuggerProbe(&AttachedDebugger);
    EXPECT_FALSE(CallGameplayScriptFunction(ZrRefPtr<ZrScriptObject>(cached.Get()), "plan", nullptr, 0, nullptr,
                                            nullptr));
    EXPECT_EQ(cache->GetChainLength(path), 0u);
}
// Scripts read from real files through the file layer's reader.
class ScriptFilesTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        StartOnce();
        ZrTempFolderFixture::SetUp();
    }
};

TEST_F(ScriptFilesTest, ScriptsLoadAndIncludeFromFiles)
{
    WriteFile(Work() / "Scripts" / "main.lua", "ZrInclude('Scripts\\\\lib.lua')\nZrInclude('Scripts\\\\none.lua')\n"
                                               "function get() return libValue end\n");
    WriteFile(Work() / "Scripts" / "lib.lua", "libValue = ZrBitOr(0x12345)\n");
    ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance();
    ZrPath path(u"Scripts\\main.lua");
    ZrRefPtr<ZrScriptObject> a = cache->LoadScriptObject(path, nullptr);
    ZrRefPtr<ZrScriptObject> b = cache->LoadScriptObject(path, nullptr);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), b.Get());
    ZrRttiArg result;
    ASSERT_TRUE(a->CallFunction("get", nullptr, 0, ZrRttiType<i32>::Get(), &result));
    EXPECT_EQ(*static_cast<i32*>(ZrRttiArg::GetData(&result)), 0x2345);
    cache->Release(path);
    ZrRefPtr<ZrScriptObject> missing(new ZrScriptObject("missing"));
    EXPECT_FALSE(missing->Load(ZrPath(u"Scripts\\absent.lua")));
}
} // namespace

TEST_F(ScriptFilesTest, ScriptPathsResolveOnlyInsideTheGameplayFolder)
{
    WriteFile(Work() / "Scripts" / "Gameplay" / "Stats" / "cb.lua", "function f() return 7 end\n");
    WriteFile(Work() / "Scripts" / "secret.lua", "function f() return 9 end\n");
    ZrRefPtr<ZrScriptObject> inside = LoadGameplayScript(ZrPath(u"Stats/cb.lua"));
    ASSERT_TRUE(inside);
    EXPECT_TRUE(inside->HasScriptFunction("f"));
    EXPECT_FALSE(inside->HasScriptFunction("ZrInclude"));
    const char16_t* refused[] = {u"../secret.lua", u"Stats/../../secret.lua", u"..\\secret.lua", u"/etc/passwd",
                                 u"\\Scripts\\secret.lua", u"disk:\\Scripts\\secret.lua", u"C:\\x.lua", u""};
    for (const char16_t* path : refused) {
        // Each refusal says so in one line.
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(ZrGameplayScript::ResolvePath(ZrPath(path)).IsValid()) << ZrToUtf8(ZrConstString16(path)).CStr();
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "is not inside the gameplay scripts folder"), 1u)
            << ZrToUtf8(ZrConstString16(path)).CStr();
        EXPECT_FALSE(LoadGameplayScript(ZrPath(path)));
    }
    // A name that only starts with two dots is an ordinary name.
    EXPECT_TRUE(ZrGameplayScript::ResolvePath(ZrPath(u"..name.lua")).IsValid());
}

TEST_F(ScriptFilesTest, TheFolderLoadLoadsEveryLuaFileWhateverItsLetterCase)
{
    WriteFile(Work() / "Scripts" / "Gameplay" / "Load" / "b.lua", "function b() return 1 end\n");
    WriteFile(Work() / "Scripts" / "Gameplay" / "Load" / "FOO.LUA", "function foo() return 2 end\n");
    WriteFile(Work() / "Scripts" / "Gameplay" / "Load" / "notes.txt", "not a script\n");
    WriteFile(Work() / "Scripts" / "Gameplay" / "Load" / "Sub" / "c.Lua", "function c() return 3 end\n");
    WriteFile(Work() / "Scripts" / "Gameplay" / "Empty" / "readme.txt", "nothing\n");
    EXPECT_TRUE(ZrGameplayScript::IsLuaFileName(ZrConstString16(u"FOO.LUA")));
    EXPECT_FALSE(ZrGameplayScript::IsLuaFileName(ZrConstString16(u"lua")));
    EXPECT_FALSE(ZrGameplayScript::IsLuaFileName(ZrConstString16(u"x.luac")));
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrGameplayScript::LoadScriptsFolder(ZrPath(u"Scripts/Gameplay/Load"), false), 2u);
    EXPECT_EQ(ZrGameplayScript::LoadScriptsFolder(ZrPath(u"Scripts/Gameplay/Load"), true), 3u);
    // A folder without Lua files loads nothing and says nothing.
    EXPECT_EQ(ZrGameplayScript::LoadScriptsFolder(ZrPath(u"Scripts/Gameplay/Empty"), true), 0u);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");
    WriteFile(Work() / "Scripts" / "Gameplay" / "Broken" / "bad.lua", "function (\n");
    EXPECT_EQ(ZrGameplayScript::LoadScriptsFolder(ZrPath(u"Scripts/Gameplay/Broken"), true), 0u);
    // After the cache's own lines, one of the folder load.
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "bad.lua script\n"), 1u);
}
