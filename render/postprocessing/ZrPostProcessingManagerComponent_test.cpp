// ZrPostProcessingEffect and ZrPostProcessingManagerComponent tests: click numbering over the two lists, the init
// click's one clear per arming, what each kind of invalidation does, a disabled effect passing its output on, and
// the component's registration and authoring format.
#include "render/postprocessing/ZrPostProcessingManagerComponent.h"

#include "app/ZrGameStream.h"
#include "app/ZrPostProcessingManager.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnRenderer.h"
#include "render/ZrFxaaEffect.h"
#include "scene/ZrScene.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>

namespace
{
// Counts the resets and updates it receives.
class CountingSetter : public ZrPostProcessingClick::ConstantsSetter
{
public:
    void Update(ZrUpdateContext&) override { ++m_uUpdates; }
    void Reset() override { ++m_uResets; }
    u32 m_uUpdates = 0;
    u32 m_uResets = 0;
};

// Two init clicks on its input and five clicks with a counting setter each.
class SevenClickEffect : public ZrPostProcessingEffect
{
public:
    explicit SevenClickEffect(EnRenderer* renderer) : m_spInput(EnRenderTargetGroup::Create(1u, renderer)) {}
    std::vector<ZrRefPtr<CountingSetter>> m_aSetters;

protected:
    EnRenderTargetGroup* UpdateClicksInternal(EnRenderTargetGroup* output) override
    {
        AddInitClick(CreateInitClick(m_spInput, false, false));
        AddInitClick(CreateInitClick(m_spInput, true, true));
        m_aSetters.clear();
        for (u32 i = 0; i < 5; ++i) {
            EnPointer<ZrPostProcessingClick> click = new ZrPostProcessingClick("Seven", nullptr, 1.0f, 1.0f);
            m_aSetters.emplace_back(new CountingSetter());
            click->AddConstantsSetter(m_aSetters.back().Get());
            click->SetRenderTargetGroup(output);
            AddClick(click);
        }
        return m_spInput;
    }

private:
    EnPointer<EnRenderTargetGroup> m_spInput;
};

class ZrPostProcessingEffectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        ZrStartSceneForTests();
        m_spRenderer = new EnRecordingRenderer(32, 32);
        m_spOutput = EnRenderTargetGroup::Create(1u, m_spRenderer);
    }
    void TearDown() override
    {
        ZrPostProcessingManager::Destroy();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    // Made after the scene framework has started the engine: a scope that started it would stop it under the
    // framework, whose shutdown at exit then frees into the stopped engine.
    std::optional<EnTestEngineScope> m_kEngine;
    EnPointer<EnRecordingRenderer> m_spRenderer;
    EnPointer<EnRenderTargetGroup> m_spOutput;
    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(ZrPostProcessingEffectTest, ClicksAreNumberedInitClicksFirstAndAnIndexPastTheEndIsRefused)
{
    ZrRefPtr<SevenClickEffect> effect(new SevenClickEffect(m_spRenderer));
    EXPECT_FALSE(effect->IsEnabled());
    EXPECT_TRUE(effect->IsDirty());
    effect->SetEnabled(true);
    EnRenderTargetGroup* input = effect->UpdateClicks(m_spOutput);
    EXPECT_NE(input, m_spOutput.Get());
    EXPECT_FALSE(effect->IsDirty());
    ASSERT_EQ(effect->GetClickCount(), 7u);
    for (u32 i = 0; i < 2; ++i) {
        EnRenderClick* click = effect->GetClick(i);
        ASSERT_NE(click, nullptr);
        EXPECT_STREQ(click->GetRTTI()->GetName(), "ZrPostProcessingEffect::InitClick");
        EXPECT_EQ(click->GetRenderTargetGroup(), input);
        EXPECT_FALSE(click->GetUseRendererBackgroundColor());
        const EnColorA& black = click->GetBackgroundColor();
        EXPECT_EQ(black.m_fR + black.m_fG + black.m_fB, 0.0f);
        EXPECT_EQ(black.m_fA, 1.0f);
        EXPECT_STREQ(click->GetValidator()->GetRTTI()->GetName(), "ZrPostProcessingEffect::InitClick::Validator");
    }
    EXPECT_EQ(effect->GetClick(0)->GetClearMode(), EnRenderer::CLEAR_BACKBUFFER);
    EXPECT_EQ(effect->GetClick(1)->GetClearMode(), EnRenderer::CLEAR_ALL);
    EXPECT_STREQ(effect->GetClick(6)->GetRTTI()->GetName(), "ZrPostProcessingClick");
    EXPECT_EQ(effect->GetClick(6), effect->GetClick(6));
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(effect->GetClick(7), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before,
                                  "ZrPostProcessingEffect::GetClick error - click index out of bounds"),
              1u);

    effect->ReleaseResources();
    EXPECT_EQ(effect->GetClickCount(), 0u);
}

TEST_F(ZrPostProcessingEffectTest, InvalidatingWithoutARebuildClearsTheTargetsOnceMoreAndResetsTheSetters)
{
    ZrRefPtr<SevenClickEffect> effect(new SevenClickEffect(m_spRenderer));
    effect->SetEnabled(true);
    effect->UpdateClicks(m_spOutput);
    EnRenderClick* init = effect->GetClick(0);
    // Drawn once after construction, then no more.
    EXPECT_TRUE(init->GetValidator()->ValidateClick(init, 10));
    EXPECT_FALSE(init->GetValidator()->ValidateClick(init, 11));

    ZrUpdateContext context;
    effect->Update(context);
    effect->Invalidate(false);
    EXPECT_FALSE(effect->IsDirty());
    for (u32 i = 0; i < 2; ++i) {
        EnRenderClick* click = effect->GetClick(i);
        EXPECT_TRUE(click->GetValidator()->ValidateClick(click, 12)) << i;
        EXPECT_FALSE(click->GetValidator()->ValidateClick(click, 13)) << i;
    }
    for (const ZrRefPtr<CountingSetter>& setter : effect->m_aSetters) {
        EXPECT_EQ(setter->m_uUpdates, 1u);
        EXPECT_EQ(setter->m_uResets, 1u);
    }
    effect->Invalidate(true);
    EXPECT_TRUE(effect->IsDirty());
}

TEST_F(ZrPostProcessingEffectTest, ADisabledEffectPassesItsOutputOnWithoutClicks)
{
    ZrRefPtr<SevenClickEffect> effect(new SevenClickEffect(m_spRenderer));
    EXPECT_EQ(effect->UpdateClicks(m_spOutput), m_spOutput.Get());
    EXPECT_EQ(effect->GetClickCount(), 0u);
    EXPECT_FALSE(effect->IsDirty());
}

TEST_F(ZrPostProcessingEffectTest, TheComponentRegistersItsEffectsOnlyWithAManagerAndAlwaysDetaches)
{
    ZrRefPtr<ZrPostProcessingManagerComponent> component(new ZrPostProcessingManagerComponent());
    ZrRefPtr<ZrPostProcessingManagerComponent::Descriptor> descriptor(
        new ZrPostProcessingManagerComponent::Descriptor());
    descriptor->m_aEffects = {new SevenClickEffect(m_spRenderer), new ZrFxaaEffect()};
    ASSERT_TRUE(component->StreamInit(descriptor.Get(), nullptr));
    ASSERT_EQ(component->GetEffects().size(), 2u);
    EXPECT_EQ(component->GetEffects()[1].Get(), descriptor->m_aEffects[1].Get());

    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(component->OnTargetAttach());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "The post-processing effects manager is not initialized\n"),
              1u);
    EXPECT_TRUE(component->OnTargetDetach(false));

    ZrPostProcessingManager::Create();
    EXPECT_TRUE(component->OnTargetAttach());
    EXPECT_EQ(ZrPostProcessingManager::Get()->GetEffectCount(), 2u);
    EXPECT_TRUE(component->OnTargetDetach(false));
    // Removals take effect at the next rebuild.
    ZrPostProcessingManager::Get()->SetInput(nullptr);
    EXPECT_EQ(ZrPostProcessingManager::Get()->GetEffectCount(), 0u);
}

TEST_F(ZrPostProcessingEffectTest, ASavedAndReloadedComponentKeepsItsEffectsInOrderAllEnabled)
{
    m_kFiles.Set(u"post.xml", "<stream><object class=\"ZrPostProcessingManagerComponent\" name=\"Post\">"
                              "<effect class=\"ZrFxaaEffect\" name=\"AA\" enabled=\"false\"/>"
                              "<effect class=\"ZrFxaaEffect\" name=\"AA2\"/></object></stream>");
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"post.xml"), false)) << stream.GetLastErrorMessage().CStr();
    auto* component =
        static_cast<ZrPostProcessingManagerComponent*>(stream.GetScene()->FindObjectByName(ZrString8("Post")));
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->GetEffects().size(), 2u);
    EXPECT_FALSE(component->GetEffects()[0]->IsEnabled());
    EXPECT_TRUE(component->GetEffects()[1]->IsEnabled());
    EXPECT_TRUE(component->GetEffects()[0]->IsDirty());

    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
    std::string text;
    saved->Export(
        [](void* out, const u8* bytes, u32 count) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(bytes), count);
            return true;
        },
        &text, 0, false);
    EXPECT_EQ(text.find("enabled"), std::string::npos) << text;
    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kFiles.Set(u"again.xml", text);
    ZrGameStream again;
    ASSERT_TRUE(again.Load(ZrPath(u"again.xml"), false)) << again.GetLastErrorMessage().CStr() << text;
    auto* reloaded =
        static_cast<ZrPostProcessingManagerComponent*>(again.GetScene()->FindObjectByName(ZrString8("Post")));
    ASSERT_NE(reloaded, nullptr);
    ASSERT_EQ(reloaded->GetEffects().size(), 2u);
    EXPECT_STREQ(reloaded->GetEffects()[0]->m_strName.CStr(), "AA");
    EXPECT_STREQ(reloaded->GetEffects()[1]->m_strName.CStr(), "AA2");
    for (const ZrRefPtr<ZrPostProcessingEffect>& effect : reloaded->GetEffects())
        EXPECT_TRUE(effect->IsEnabled());
}

TEST_F(ZrPostProcessingEffectTest, AStrayChildABadEnabledValueOrANonEffectFailsTheLoad)
{
    const char* rows[] = {
        "<effect class=\"ZrFxaaEffect\"/><shader/>",
        "<effect class=\"ZrFxaaEffect\" enabled=\"maybe\"/>",
        "<effect class=\"ZrPostProcessingManagerComponent\"/>",
        "<effect class=\"NoSuchEffect\"/>",
    };
    for (const char* row : rows) {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"bad.xml", std::string("<stream><object class=\"ZrPostProcessingManagerComponent\" name=\"P\">") +
                                     row + "</object></stream>");
        ZrGameStream stream;
        EXPECT_FALSE(stream.Load(ZrPath(u"bad.xml"), false)) << row;
    }
}
