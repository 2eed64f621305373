// ZrPostProcessingManager tests: the chain of targets and the post-process pass's clicks with no effects, with the
// chain switched off, with effects or clicks skipped, with a disabled effect in the middle, and rebuilds on change.
#include "app/ZrPostProcessingManager.h"

#include "app/ZrRendererManager.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "render/ZrPostProcessingEffect.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
EnRenderTargetGroup* MakeTarget(EnRenderer* renderer)
{
    return EnRenderTargetGroup::Create(1u, renderer);
}

// An effect of a few clicks reading its own input target: the last one draws into the output, the others into the
// input.
class TestEffect : public ZrPostProcessingEffect
{
public:
    TestEffect(EnRenderer* renderer, u32 clicks) : m_spInput(MakeTarget(renderer)), m_uClicks(clicks)
    {
        SetEnabled(true);
    }
    EnRenderTargetGroup* GetInputTarget() const { return m_spInput; }
    u32 m_uBuilds = 0;
    bool m_bSettingChanged = false;

protected:
    EnRenderTargetGroup* UpdateClicksInternal(EnRenderTargetGroup* output) override
    {
        if (!output)
            return nullptr;
        ++m_uBuilds;
        for (u32 i = 0; i < m_uClicks; ++i) {
            EnPointer<ZrPostProcessingClick> click = new ZrPostProcessingClick("Test", nullptr, 1.0f, 1.0f);
            click->SetRenderTargetGroup(i + 1 == m_uClicks ? output : m_spInput.Get());
            AddClick(click);
        }
        m_bSettingChanged = false;
        return m_spInput;
    }
    bool IsDirtyInternal() override { return m_bSettingChanged; }

private:
    EnPointer<EnRenderTargetGroup> m_spInput;
    u32 m_uClicks;
};

ZrRefPtr<TestEffect> MakeEffect(EnRenderer* renderer, u32 clicks, const char* name)
{
    ZrRefPtr<TestEffect> effect(new TestEffect(renderer, clicks));
    effect->SetName(ZrString8(name));
    return effect;
}

class ZrPostProcessingManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        m_spRenderer = new EnRecordingRenderer(32, 32);
        m_spOutput = MakeTarget(m_spRenderer);
        ASSERT_NE(m_spOutput.Get(), nullptr);
        const char* names[] = {"Background", "Opaque", "Transparent", "Post"};
        for (u32 i = 0; i < ZrPostProcessingManager::PASS_COUNT; ++i)
            m_apPasses[i] = new ZrRenderPass(names[i]);
        ZrPostProcessingManager::Create();
        m_pManager = ZrPostProcessingManager::Get();
        ZrRenderPass* passes[ZrPostProcessingManager::PASS_COUNT];
        for (u32 i = 0; i < ZrPostProcessingManager::PASS_COUNT; ++i)
            passes[i] = m_apPasses[i];
        m_pManager->SetRenderPasses(passes);
        SetSettings(true, 0, 0);
    }
    void TearDown() override
    {
        ZrPostProcessingManager::Destroy();
        SetSettings(true, 0, 0);
    }
    static void SetSettings(bool enabled, u32 skipEffects, u32 skipClicks)
    {
        ZrSettings::SetBoolUnsafe("ZR_POST_PROCESSING_ENABLE", enabled);
        ZrSettings::SetUintUnsafe("ZR_POST_PROCESSING_SKIP_EFFECTS", skipEffects);
        ZrSettings::SetUintUnsafe("ZR_POST_PROCESSING_SKIP_CLICKS", skipClicks);
    }
    // The post-process pass's clicks, as indexes "effect.click" into the effects given.
    std::string PostClicks(const std::vector<ZrPostProcessingEffect*>& effects) const
    {
        std::string out;
        for (auto* node = m_apPasses[3]->GetRenderClicks().GetHeadPos(); node; node = node->m_pkNext) {
            for (u32 e = 0; e < effects.size(); ++e)
                for (u32 c = 0; c < effects[e]->GetClickCount(); ++c)
                    if (effects[e]->GetClick(c) == node->m_pkElement)
                        out += std::to_string(e) + "." + std::to_string(c) + " ";
        }
        return out;
    }
    void ExpectScenePassesDrawInto(EnRenderTargetGroup* target)
    {
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(m_apPasses[i]->GetOutputTarget(), target) << i;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnRecordingRenderer> m_spRenderer;
    EnPointer<EnRenderTargetGroup> m_spOutput;
    EnPointer<ZrRenderPass> m_apPasses[ZrPostProcessingManager::PASS_COUNT];
    ZrPostProcessingManager* m_pManager = nullptr;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(ZrPostProcessingManagerTest, WithoutEffectsOrWhenSwitchedOffTheScenePassesDrawIntoTheOutput)
{
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    ExpectScenePassesDrawInto(m_spOutput);
    EXPECT_EQ(m_apPasses[3]->GetClickCount(), 0u);

    ZrRefPtr<TestEffect> effect = MakeEffect(m_spRenderer, 2, "Fxaa");
    m_pManager->AddEffect(effect.Get());
    SetSettings(false, 0, 0);
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    ExpectScenePassesDrawInto(m_spOutput);
    EXPECT_EQ(m_apPasses[3]->GetClickCount(), 0u);

    SetSettings(true, 0, 0);
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    ExpectScenePassesDrawInto(effect->GetInputTarget());
    EXPECT_EQ(PostClicks({effect.Get()}), "0.0 0.1 ");
    EXPECT_EQ(effect->GetClick(1)->GetRenderTargetGroup(), m_spOutput.Get());
}

TEST_F(ZrPostProcessingManagerTest, SkippedEffectsAndClicksShortenTheChainFromItsEnd)
{
    ZrRefPtr<TestEffect> a = MakeEffect(m_spRenderer, 1, "A");
    ZrRefPtr<TestEffect> b = MakeEffect(m_spRenderer, 2, "B");
    ZrRefPtr<TestEffect> c = MakeEffect(m_spRenderer, 3, "C");
    for (ZrPostProcessingEffect* effect : {a.Get(), b.Get(), c.Get()})
        m_pManager->AddEffect(effect);

    SetSettings(true, 1, 0);
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    EXPECT_EQ(PostClicks({a.Get(), b.Get(), c.Get()}), "0.0 1.0 1.1 ");
    EXPECT_EQ(b->GetClick(1)->GetRenderTargetGroup(), m_spOutput.Get());
    EXPECT_EQ(a->GetClick(0)->GetRenderTargetGroup(), b->GetInputTarget());
    EXPECT_EQ(c->GetClickCount(), 0u);
    ExpectScenePassesDrawInto(a->GetInputTarget());

    // One rebuild for the changed setting, none for an unchanged frame.
    const u32 rebuilds = m_pManager->GetRebuildCount();
    SetSettings(true, 0, 1);
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    EXPECT_EQ(m_pManager->GetRebuildCount(), rebuilds + 1);
    EXPECT_EQ(PostClicks({a.Get(), b.Get(), c.Get()}), "0.0 1.0 1.1 2.0 2.1 ");
    EXPECT_EQ(c->GetClick(1)->GetRenderTargetGroup(), m_spOutput.Get());
}

TEST_F(ZrPostProcessingManagerTest, ADisabledEffectInTheMiddleIsPassedOver)
{
    ZrRefPtr<TestEffect> a = MakeEffect(m_spRenderer, 1, "A");
    ZrRefPtr<TestEffect> b = MakeEffect(m_spRenderer, 1, "B");
    ZrRefPtr<TestEffect> c = MakeEffect(m_spRenderer, 1, "C");
    for (ZrPostProcessingEffect* effect : {a.Get(), b.Get(), c.Get()})
        m_pManager->AddEffect(effect);
    b->SetEnabled(false);
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    EXPECT_EQ(PostClicks({a.Get(), b.Get(), c.Get()}), "0.0 2.0 ");
    EXPECT_EQ(a->GetClick(0)->GetRenderTargetGroup(), c->GetInputTarget());
    EXPECT_EQ(c->GetClick(0)->GetRenderTargetGroup(), m_spOutput.Get());

    // Removal waits for the next rebuild.
    m_pManager->RemoveEffect(c.Get());
    EXPECT_EQ(m_pManager->GetEffectCount(), 3u);
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    EXPECT_EQ(m_pManager->GetEffectCount(), 2u);
    EXPECT_EQ(a->GetClick(0)->GetRenderTargetGroup(), m_spOutput.Get());
}

TEST_F(ZrPostProcessingManagerTest, DirtyEffectsRebuildTheChainAndInvalidationTellsThemHowMuch)
{
    ZrRefPtr<TestEffect> a = MakeEffect(m_spRenderer, 2, "A");
    m_pManager->AddEffect(a.Get());
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    EXPECT_EQ(a->m_uBuilds, 1u);
    EXPECT_FALSE(a->IsDirty());

    // A changed setting of the effect's own.
    a->m_bSettingChanged = true;
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    EXPECT_EQ(a->m_uBuilds, 2u);
    // Not full: nothing is rebuilt; full: the next update rebuilds.
    m_pManager->InvalidateEffects(false);
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    EXPECT_EQ(a->m_uBuilds, 2u);
    m_pManager->InvalidateEffects(true);
    EXPECT_TRUE(a->IsDirty());
    m_pManager->UpdateForOutput(m_kContext, m_spOutput);
    EXPECT_EQ(a->m_uBuilds, 3u);
    EXPECT_EQ(PostClicks({a.Get()}), "0.0 0.1 ");
}
