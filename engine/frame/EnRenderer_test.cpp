// EnRenderer tests: the frame and target-group gates, the renderer lock across threads, the last-error text and the
// shader macro settings, over the recording renderer.
#include "core/ZrThread.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
using R = EnRecordingRenderer;

class EnRendererTest : public testing::Test
{
protected:
    u32 Count(R::ECall call) const
    {
        u32 n = 0;
        for (u32 i = 0; i < m_spRenderer->GetRecordCount(); ++i)
            n += m_spRenderer->GetRecord(i).m_eCall == call;
        return n;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<R> m_spRenderer{new R(64, 32)};
};

TEST_F(EnRendererTest, TheProcessWideRendererIsTheLastOneMadeUntilItGoes)
{
    EXPECT_EQ(EnRenderer::GetRenderer(), m_spRenderer.Get());
    EXPECT_EQ(m_spRenderer->GetRendererID(), EnRenderer::RENDERER_ID_DX9);
    EXPECT_STREQ(m_spRenderer->GetRTTI()->GetName(), "EnRenderer");
    EXPECT_EQ(m_spRenderer->GetMaxAnisotropy(), 1u);
    m_spRenderer->SetMaxAnisotropy(0);
    EXPECT_EQ(m_spRenderer->GetMaxAnisotropy(), 1u);
    m_spRenderer->SetMaxAnisotropy(300);
    EXPECT_EQ(m_spRenderer->GetMaxAnisotropy(), 16u);
    EnRenderer::RemoveRenderer();
    EXPECT_EQ(EnRenderer::GetRenderer(), nullptr);
}

TEST_F(EnRendererTest, BindingOutsideAFrameIsRefusedWithoutADeviceCall)
{
    EnRenderTargetGroup* group = m_spRenderer->GetDefaultRenderTargetGroup();
    EXPECT_FALSE(m_spRenderer->BeginUsingRenderTargetGroup(group, EnRenderer::CLEAR_ALL));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    EXPECT_EQ(m_spRenderer->GetFrameState(), EnRenderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    EXPECT_FALSE(m_spRenderer->BeginUsingRenderTargetGroup(group, EnRenderer::CLEAR_ALL));
    EXPECT_EQ(Count(R::CALL_BEGIN_TARGET), 0u);
    EXPECT_EQ(m_spRenderer->GetLockHookCount(), 0u);
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 0u);
    // Clears and cameras outside a bound group do not reach the device either.
    m_spRenderer->ClearBuffer(nullptr, EnRenderer::CLEAR_ALL);
    m_spRenderer->SetScreenSpaceCameraData(nullptr);
    EXPECT_EQ(Count(R::CALL_CLEAR) + Count(R::CALL_SET_SCREEN_SPACE_CAMERA), 0u);
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(m_spRenderer->GetFrameCount(), 1u);
}

TEST_F(EnRendererTest, ASecondBindOrAnEndWithoutABindIsRefusedAndKeepsTheLockDepth)
{
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_FALSE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 0u);
    EXPECT_FALSE(m_spRenderer->BeginUsingRenderTargetGroup(nullptr, 0));
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 0u);
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 1u);
    EXPECT_EQ(m_spRenderer->GetLockOwner(), ZrThread::GetCurrentThreadIndex());
    EXPECT_FALSE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 1u);
    EXPECT_EQ(Count(R::CALL_BEGIN_TARGET), 1u);
    // The device calls of a bound group run under the lock.
    m_spRenderer->ClearBuffer(nullptr, EnRenderer::CLEAR_ZBUFFER);
    EXPECT_EQ(m_spRenderer->GetRecord(m_spRenderer->GetRecordCount() - 1).m_uLockDepth, 1u);
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 0u);
    EXPECT_EQ(m_spRenderer->GetLockOwner(), 0u);
    EXPECT_FALSE(m_spRenderer->EndUsingRenderTargetGroup());
}

TEST_F(EnRendererTest, ARefusedBindGivesTheLockBack)
{
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->SetFailBind(true);
    EXPECT_FALSE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    EXPECT_FALSE(m_spRenderer->IsRenderTargetGroupActive());
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 0u);
    EXPECT_EQ(m_spRenderer->GetLockHookCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetUnlockHookCount(), 1u);
}

TEST_F(EnRendererTest, AFailedEndOfFrameLeavesNothingToDisplay)
{
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_FALSE(m_spRenderer->BeginFrame());
    m_spRenderer->SetFailEndFrame(true);
    EXPECT_FALSE(m_spRenderer->EndFrame());
    EXPECT_EQ(m_spRenderer->GetFrameState(), EnRenderer::FRAMESTATE_OUTSIDE_FRAME);
    EXPECT_FALSE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(Count(R::CALL_DISPLAY_FRAME), 0u);
    EXPECT_EQ(m_spRenderer->GetFrameCount(), 0u);
    EXPECT_EQ(u32(EnRenderer::FRAMESTATE_WAITING_FOR_DISPLAY), 3u);
}

TEST_F(EnRendererTest, TheOneArgumentDepthStencilSearchAsksFor24And8Bits)
{
    const EnPixelFormat* format = m_spRenderer->FindClosestDepthStencilFormat(nullptr);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->m_eFormat, u32(EnPixelFormat::FORMAT_DEPTH_STENCIL));
    EXPECT_EQ(m_spRenderer->GetLastDepthBitsAsked(), 24u);
    EXPECT_EQ(m_spRenderer->GetLastStencilBitsAsked(), 8u);
}

TEST_F(EnRendererTest, TheLastErrorTextKeepsAtMost255Characters)
{
    const std::string text(300, 'x');
    EnRenderer::SetLastErrorString(text.c_str());
    EXPECT_EQ(std::string(EnRenderer::GetLastErrorString()), text.substr(0, 255));
    EnRenderer::SetLastErrorString("short");
    EXPECT_STREQ(EnRenderer::GetLastErrorString(), "short");
    EnRenderer::SetLastErrorString(nullptr);
    EXPECT_STREQ(EnRenderer::GetLastErrorString(), "");
}

TEST_F(EnRendererTest, ANullErrorShaderIsIgnored)
{
    EXPECT_EQ(m_spRenderer->GetErrorShader(), nullptr);
    m_spRenderer->SetErrorShader(nullptr);
    EXPECT_EQ(m_spRenderer->GetErrorShader(), nullptr);
}

// While the main thread has a group bound, another thread's lock waits until the group is released; the hooks run
// once per outermost entry, and owner and depth read back right at every step.
TEST_F(EnRendererTest, AnotherThreadsLockWaitsForTheBoundGroup)
{
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    const u32 main = ZrThread::GetCurrentThreadIndex();
    m_spRenderer->LockRenderer();
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 2u);
    m_spRenderer->UnlockRenderer();
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 1u);

    std::atomic<u32> stage{0};
    std::atomic<u32> ownerSeenInside{0};
    std::atomic<u32> depthSeenInside{0};
    std::thread other([&] {
        stage.store(1);
        m_spRenderer->LockRenderer();
        stage.store(2);
        ownerSeenInside.store(m_spRenderer->GetLockOwner());
        depthSeenInside.store(m_spRenderer->GetLockDepth());
        m_spRenderer->UnlockRenderer();
    });
    while (stage.load() == 0)
        std::this_thread::yield();
    // The other thread has asked; give it time to be let in wrongly.
    for (int i = 0; i < 200 && stage.load() != 2; ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_EQ(stage.load(), 1u);
    EXPECT_EQ(m_spRenderer->GetLockOwner(), main);
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    other.join();
    EXPECT_EQ(stage.load(), 2u);
    EXPECT_NE(ownerSeenInside.load(), main);
    EXPECT_NE(ownerSeenInside.load(), 0u);
    EXPECT_EQ(depthSeenInside.load(), 1u);
    EXPECT_EQ(m_spRenderer->GetLockOwner(), 0u);
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 0u);
    // Two outermost entries, the bind's and the other thread's; the nested one added none.
    EXPECT_EQ(m_spRenderer->GetLockHookCount(), 2u);
    EXPECT_EQ(m_spRenderer->GetUnlockHookCount(), 2u);
}

TEST_F(EnRendererTest, FileTypeSettingsAreFoundWhateverTheCase)
{
    EXPECT_EQ(m_spRenderer->GetShaderMacroSettings("HLSL", false), nullptr);
    EXPECT_EQ(m_spRenderer->GetShaderMacroFileTypeCount(), 0u);
    EnShaderMacroSettings* created = m_spRenderer->GetShaderMacroSettings("hlsl", true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(m_spRenderer->GetShaderMacroSettings("HLSL", false), created);
    EXPECT_EQ(m_spRenderer->GetShaderMacroSettings("Hlsl", true), created);
    EXPECT_EQ(m_spRenderer->GetShaderMacroSettings(nullptr, true), nullptr);
    EXPECT_EQ(m_spRenderer->GetShaderMacroFileTypeCount(), 1u);
    EXPECT_TRUE(created->GetEnabled());
    EXPECT_EQ(created->GetCompileFlags(), 0u);
    created->SetCompileFlags(0x10);
    m_spRenderer->GetGlobalShaderMacroSettings()->SetCompileFlags(0x01);
    EXPECT_EQ(m_spRenderer->GetShaderCompileFlags("HLSL", 0x100), 0x111u);
    EXPECT_EQ(m_spRenderer->GetShaderCompileFlags("fx", 0x100), 0x101u);
    m_spRenderer->RemoveAllShaderMacros();
    EXPECT_EQ(m_spRenderer->GetShaderMacroSettings("hlsl", false), nullptr);
    EXPECT_EQ(m_spRenderer->GetShaderMacroFileTypeCount(), 0u);
}

TEST_F(EnRendererTest, MergedMacrosTakeTheOverridesThenTheFileTypeThenTheGlobalValue)
{
    EnShaderMacroSettings* global = m_spRenderer->GetGlobalShaderMacroSettings();
    EnShaderMacroSettings* hlsl = m_spRenderer->GetShaderMacroSettings("hlsl", true);
    global->AddMacro("ALL", "global");
    hlsl->AddMacro("ALL", "type");
    global->AddMacro("TWO", "global");
    hlsl->AddMacro("TWO", "type");
    global->AddMacro("ONE", "global");
    global->AddMacro("ONE", "global again");
    EnShaderMacroSettings overrides;
    overrides.AddMacro("ALL", "override");
    overrides.AddMacro("OWN", "override");

    struct Row
    {
        const char* m_pcFileType;
        const EnShaderMacroSettings* m_pkOverrides;
        const char* m_pcName;
        const char* m_pcValue; // null: absent
    };
    const Row rows[] = {
        {"HLSL", &overrides, "ALL", "override"}, {"HLSL", &overrides, "TWO", "type"},
        {"HLSL", &overrides, "ONE", "global again"}, {"HLSL", &overrides, "OWN", "override"},
        {"fx", nullptr, "ALL", "global"}, {"fx", nullptr, "OWN", nullptr},
        {nullptr, &overrides, "TWO", "global"}, {"hlsl", nullptr, "ALL", "type"},
    };
    for (const Row& row : rows) {
        EnShaderMacroSettings out;
        m_spRenderer->MergeShaderMacros(row.m_pcFileType, row.m_pkOverrides, &out);
        EnFixedString value;
        const bool found = out.GetMacro(row.m_pcName, value);
        EXPECT_EQ(found, row.m_pcValue != nullptr) << row.m_pcName;
        if (found && row.m_pcValue) {
            EXPECT_STREQ(value.GetString(), row.m_pcValue) << row.m_pcName;
        }
    }
    EnShaderMacroSettings all;
    m_spRenderer->MergeShaderMacros("hlsl", &overrides, &all);
    EXPECT_EQ(all.GetMacroCount(), 4u);
    u32 iterated = 0;
    EnFixedString name, value;
    for (auto pos = all.GetFirstPos(); pos; ++iterated)
        all.GetNext(pos, name, value);
    EXPECT_EQ(iterated, 4u);
}
} // namespace
