// ZrScriptCacheManager tests: shared and exclusive loads, chains, removal and the preload stream buffer.
#include "rtti/ZrScriptCacheManager.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class ScriptCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrScriptTestStart();
        m_pCache = ZrScriptCacheManager::Instance();
        ASSERT_NE(m_pCache, nullptr);
    }
    ZrScriptCacheManager* m_pCache = nullptr;
};

TEST_F(ScriptCacheTest, TwoSharedLoadsGiveOneObjectCompiledOnce)
{
    ZrScriptTestAddFile(u"Scripts\\shared.lua", "function f() return 3 end");
    ZrPath path(u"Scripts\\shared.lua");
    ZrRefPtr<ZrScriptObject> a = m_pCache->LoadScriptObject(path, "a");
    ZrRefPtr<ZrScriptObject> b = m_pCache->LoadScriptObject(path, "b");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(ZrScriptTestReadCount(u"Scripts\\shared.lua"), 1u);
    EXPECT_STREQ(a->GetName().CStr(), "a");
    m_pCache->Release(path);
}

TEST_F(ScriptCacheTest, ExclusiveLoadsTakeObjectsOutAndReturnPutsThemInFront)
{
    ZrScriptTestAddFile(u"Scripts\\lend.lua", "x = 1");
    ZrPath path(u"Scripts\\lend.lua");
    ZrRefPtr<ZrScriptObject> first = m_pCache->LoadScriptObject(path, nullptr);
    ZrRefPtr<ZrScriptObject> lent = m_pCache->LoadScriptObjectExclusive(path, nullptr);
    EXPECT_EQ(lent.Get(), first.Get());
    EXPECT_EQ(m_pCache->GetChainLength(path), 0u);
    ZrRefPtr<ZrScriptObject> second = m_pCache->LoadScriptObject(path, nullptr);
    EXPECT_NE(second.Get(), first.Get());
    m_pCache->ReturnScriptObjectExclusive(path, lent.Get());
    EXPECT_EQ(m_pCache->GetChainLength(path), 2u);
    EXPECT_EQ(m_pCache->LoadScriptObject(path, nullptr).Get(), first.Get());

    // An exclusive load of an uncached path is never seen by shared loads.
    ZrScriptTestAddFile(u"Scripts\\alone.lua", "y = 1");
    ZrPath alone(u"Scripts\\alone.lua");
    ZrRefPtr<ZrScriptObject> own = m_pCache->LoadScriptObjectExclusive(alone, nullptr);
    ZrRefPtr<ZrScriptObject> shared = m_pCache->LoadScriptObject(alone, nullptr);
    EXPECT_NE(own.Get(), shared.Get());

    m_pCache->RemoveObject(first.Get());
    EXPECT_EQ(m_pCache->GetChainLength(path), 1u);
    m_pCache->RemoveObject(second.Get());
    EXPECT_EQ(m_pCache->GetChainLength(path), 0u);
    m_pCache->Release(alone);
}

TEST_F(ScriptCacheTest, ScriptsThatDoNotLoadGiveNull)
{
    ZrScriptTestAddFile(u"Scripts\\fails.lua", "error('no')");
    EXPECT_FALSE(m_pCache->LoadScriptObject(ZrPath(u"Scripts\\fails.lua"), nullptr));
    EXPECT_FALSE(m_pCache->LoadScriptObject(ZrPath(u"Scripts\\absent.lua"), nullptr));
    std::string log = ZrScriptTestLog(ZrLogger::ERROR);
    EXPECT_NE(log.find("Unable to load the script $ Scripts\\fails.lua"), std::string::npos);
    EXPECT_NE(log.find("Cannot read the input stream: Scripts\\absent.lua"), std::string::npos);
}

TEST_F(ScriptCacheTest, StreamBufferServesBytesUntilFull)
{
    ZrScriptTestAddFile(u"Scripts\\small.lua", "function g() return 1 end");
    ZrScriptTestAddFile(u"Scripts\\huge.lua", std::string(ZrScriptCacheManager::STREAM_BUFFER_SIZE, ' '));
    m_pCache->SetStreamBufferEnabled(true);
    const u8* bytes = nullptr;
    u32 count = 0;
    ASSERT_TRUE(m_pCache->GetStreamBuffer(ZrPath(u"Scripts\\small.lua"), &bytes, &count));
    EXPECT_EQ(count, 25u);
    const u8* again = nullptr;
    ASSERT_TRUE(m_pCache->GetStreamBuffer(ZrPath(u"Scripts\\small.lua"), &again, &count));
    EXPECT_EQ(again, bytes);
    EXPECT_FALSE(m_pCache->GetStreamBuffer(ZrPath(u"Scripts\\huge.lua"), &bytes, &count));
    EXPECT_NE(ZrScriptTestLog(ZrLogger::ERROR).find("ZrScriptCacheManager::GetStreamBuffer: stream buffer is full!\n"),
              std::string::npos);
    // The large script is read from its file instead.
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("huge"));
    EXPECT_TRUE(object->Load(ZrPath(u"Scripts\\huge.lua")));
    m_pCache->SetStreamBufferEnabled(false);
    EXPECT_FALSE(m_pCache->GetStreamBuffer(ZrPath(u"Scripts\\small.lua"), &bytes, &count));
}

TEST_F(ScriptCacheTest, GameplayCallWithoutAnObjectFails)
{
    EXPECT_FALSE(CallGameplayScriptFunction(ZrRefPtr<ZrScriptObject>(), "f", nullptr, 0, nullptr, nullptr));
    ZrRefPtr<ZrScriptObject> object = ZrScriptTestLoad("function f() return 5 end");
    ZrRttiArg result;
    EXPECT_TRUE(CallGameplayScriptFunction(object, "f", nullptr, 0, ZrRttiType<i32>::Get(), &result));
    EXPECT_EQ(*static_cast<i32*>(ZrRttiArg::GetData(&result)), 5);
}
} // namespace
