// ZrPostProcessingManager: the effect list, the rebuild of the chain of targets and clicks, and the settings that
// shorten it while debugging.
#include "app/ZrPostProcessingManager.h"

#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "render/ZrPostProcessingEffect.h"

#include <algorithm>

namespace
{
constexpr u32 POST_PROCESS = ZrPostProcessingManager::PASS_COUNT - 1;
} // namespace

ZrPostProcessingManager* ZrPostProcessingManager::s_pInstance = nullptr;

void ZrPostProcessingManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrPostProcessingManager();
}

void ZrPostProcessingManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrPostProcessingManager::ZrPostProcessingManager() = default;

ZrPostProcessingManager::~ZrPostProcessingManager()
{
    for (const ZrRefPtr<ZrPostProcessingEffect>& effect : m_kEffects)
        effect->ReleaseResources();
    if (m_apPasses[POST_PROCESS])
        m_apPasses[POST_PROCESS]->GetRenderClicks().RemoveAll();
}

void ZrPostProcessingManager::SetRenderPasses(ZrRenderPass* const passes[PASS_COUNT])
{
    for (u32 i = 0; i < PASS_COUNT; ++i)
        m_apPasses[i] = passes[i];
}

void ZrPostProcessingManager::AddEffect(ZrPostProcessingEffect* effect)
{
    if (!effect)
        return;
    m_kEffects.emplace_back(effect);
    m_bRebuildNeeded = true;
}

void ZrPostProcessingManager::RemoveEffect(ZrPostProcessingEffect* effect)
{
    if (!effect)
        return;
    m_kPendingRemovals.emplace_back(effect);
    m_bRebuildNeeded = true;
}

void ZrPostProcessingManager::InvalidateEffects(bool full)
{
    for (const ZrRefPtr<ZrPostProcessingEffect>& effect : m_kEffects)
        effect->Invalidate(full);
}

void ZrPostProcessingManager::Update(ZrUpdateContext& context)
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    EnRenderTargetGroup* output = renderer ? renderer->GetRenderTargetGroup() : nullptr;
    if (!output) {
        for (const ZrRefPtr<ZrPostProcessingEffect>& effect : m_kEffects)
            effect->Update(context);
        ZR_LOG_ERROR("ZrPostProcessingManager::Impl::Update - could not retrieve the main frame output\n");
        return;
    }
    UpdateForOutput(context, output);
}

void ZrPostProcessingManager::UpdateForOutput(ZrUpdateContext& context, EnRenderTargetGroup* output)
{
    for (const ZrRefPtr<ZrPostProcessingEffect>& effect : m_kEffects)
        effect->Update(context);
    if (!output)
        return;
    for (const ZrRefPtr<ZrPostProcessingEffect>& effect : m_kEffects)
        if (effect->IsDirty())
            m_bRebuildNeeded = true;
    const bool enabled = ZrSettings::GetBoolUnsafe("ZR_POST_PROCESSING_ENABLE");
    const u32 skipEffects = ZrSettings::GetUintUnsafe("ZR_POST_PROCESSING_SKIP_EFFECTS");
    const u32 skipClicks = ZrSettings::GetUintUnsafe("ZR_POST_PROCESSING_SKIP_CLICKS");
    if (!m_bRebuildNeeded && enabled == m_bEnabledSnapshot && skipEffects == m_uSkipEffectsSnapshot &&
        skipClicks == m_uSkipClicksSnapshot)
        return;
    m_bEnabledSnapshot = enabled;
    m_uSkipEffectsSnapshot = skipEffects;
    m_uSkipClicksSnapshot = skipClicks;
    m_bRebuildNeeded = false;
    Rebuild(output);
}

void ZrPostProcessingManager::SetInput(EnRenderTargetGroup* input)
{
    Rebuild(input);
}

void ZrPostProcessingManager::Rebuild(EnRenderTargetGroup* output)
{
    ++m_uRebuildCount;
    for (const ZrRefPtr<ZrPostProcessingEffect>& removal : m_kPendingRemovals) {
        removal->ReleaseResources();
        auto found = std::find(m_kEffects.begin(), m_kEffects.end(), removal);
        if (found != m_kEffects.end())
            m_kEffects.erase(found);
    }
    m_kPendingRemovals.clear();
    for (const ZrRefPtr<ZrPostProcessingEffect>& effect : m_kEffects)
        effect->ReleaseResources();
    ZrRenderPass* post = m_apPasses[POST_PROCESS];
    if (post)
        post->GetRenderClicks().RemoveAll();
    if (!output || !post)
        return;
    m_kFrameOutputs.clear();

    EnRenderTargetGroup* target = output;
    if (m_bEnabledSnapshot) {
        const u32 count = u32(m_kEffects.size());
        const u32 kept = m_uSkipEffectsSnapshot >= count ? 0 : count - m_uSkipEffectsSnapshot;
        bool first = true;
        for (u32 i = kept; i-- > 0;) {
            ZrPostProcessingEffect* effect = m_kEffects[i].Get();
            const bool walked = effect->IsEnabled();
            target = effect->UpdateClicks(target);
            // A disabled effect is passed over: it adds no clicks and is not the last effect drawn.
            if (!walked)
                continue;
            u32 clicks = effect->GetClickCount();
            if (first) {
                const u32 left = std::min(m_uSkipClicksSnapshot, clicks);
                clicks -= left;
                if (left && clicks)
                    effect->GetClick(clicks - 1)->SetRenderTargetGroup(output);
                first = false;
            }
            for (u32 c = clicks; c-- > 0;)
                post->GetRenderClicks().AddHead(effect->GetClick(c));
        }
    }
    for (u32 pass = 0; pass < POST_PROCESS; ++pass)
        if (m_apPasses[pass])
            m_apPasses[pass]->SetOutputTarget(target);
}
