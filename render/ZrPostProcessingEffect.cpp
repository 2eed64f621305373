// ZrPostProcessingEffect: the base's chaining step and the class's reflection.
#include "render/ZrPostProcessingEffect.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPostProcessingEffect, "ZrPostProcessingEffect", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrPostProcessingEffect, 6, nullptr)

void ZrPostProcessingEffect::Update(f32) {}

void ZrPostProcessingEffect::Reset()
{
    for (const auto& list : m_kClicks)
        for (const EnPointer<EnRenderClick>& click : list)
            click->SetRenderTargetGroup(nullptr);
}

void ZrPostProcessingEffect::Notify(bool) {}

bool ZrPostProcessingEffect::NeedsRebuild()
{
    return false;
}

void ZrPostProcessingEffect::SetEnabled(bool enabled)
{
    if (m_bEnabled != enabled)
        m_bChanged = true;
    m_bEnabled = enabled;
}

EnRenderClick* ZrPostProcessingEffect::GetClick(u32 index) const
{
    if (index < m_kClicks[0].size())
        return m_kClicks[0][index];
    index -= u32(m_kClicks[0].size());
    return index < m_kClicks[1].size() ? m_kClicks[1][index].Get() : nullptr;
}

void ZrPostProcessingEffect::AddClick(EnRenderClick* click, u32 list)
{
    if (click && list < 2) {
        m_kClicks[list].emplace_back(click);
        m_bChanged = true;
    }
}

EnRenderTargetGroup* ZrPostProcessingEffect::SetOutputTarget(EnRenderTargetGroup* target)
{
    m_bChanged = false;
    if (!m_bEnabled)
        return target;
    if (EnRenderClick* last = GetClickCount() ? GetClick(GetClickCount() - 1) : nullptr)
        last->SetRenderTargetGroup(target);
    return m_spInput ? m_spInput.Get() : target;
}
