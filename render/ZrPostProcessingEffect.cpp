// ZrPostProcessingEffect: the click lists, the chain contract, the init click and the class's reflection.
#include "render/ZrPostProcessingEffect.h"

#include "core/ZrLogger.h"
#include "engine/frame/EnRenderer.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/mesh/EnMesh.h"
#include "render/ZrPostProcessingClick.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPostProcessingEffect, "ZrPostProcessingEffect", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrPostProcessingEffect, 6, nullptr)

bool ZrPostProcessingEffect::InitClick::Validator::ValidateClick(EnRenderClick*, u32)
{
    const bool pending = m_bPending;
    m_bPending = false;
    return pending;
}

ZrPostProcessingEffect::InitClick::InitClick(EnRenderTargetGroup* group, bool clearDepth, bool clearStencil)
    : m_spGroup(group)
{
    SetName("ZrPostProcessingEffect::InitClick");
    SetRenderTargetGroup(group);
    SetClearMode(EnRenderer::CLEAR_BACKBUFFER | (clearDepth ? EnRenderer::CLEAR_ZBUFFER : 0u) |
                 (clearStencil ? EnRenderer::CLEAR_STENCIL : 0u));
    // Its own black for the clear; the renderer's colour comes back afterwards.
    SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.0f, 1.0f));
    SetUseRendererBackgroundColor(false);
    SetValidator(new Validator());
}

ZrPostProcessingEffect::ZrPostProcessingEffect() = default;

ZrPostProcessingEffect::~ZrPostProcessingEffect() = default;

EnRenderTargetGroup* ZrPostProcessingEffect::UpdateClicks(EnRenderTargetGroup* output)
{
    m_bDirty = false;
    if (!m_bEnabled)
        return output;
    EnRenderTargetGroup* result = UpdateClicksInternal(output);
    // The effect files have no Direct3D 10 form: there a click whose material gives no shader would cover the frame
    // in the error shader's colour, so the effect is left out and the frame goes on as if it were off.
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!renderer || renderer->GetRendererID() != EnRenderer::RENDERER_ID_D3D10)
        return result;
    for (const EnPointer<ZrPostProcessingClick>& click : m_aClicks) {
        EnMesh* quad = click->GetQuad();
        if (click->GetMaterial() && (!quad || !EnMaterialInstanceList::GetActiveShader(quad))) {
            ZR_LOG_WARNING("ZrPostProcessingEffect: the material of \"%s\" has no shader on this renderer; the "
                           "effect is left out\n",
                           click->GetName());
            ReleaseResources();
            return output;
        }
    }
    return result;
}

bool ZrPostProcessingEffect::IsDirty()
{
    return m_bDirty || (m_bEnabled && IsDirtyInternal());
}

void ZrPostProcessingEffect::Update(ZrUpdateContext& context)
{
    for (const EnPointer<ZrPostProcessingClick>& click : m_aClicks)
        click->UpdateConstantsSetters(context);
}

EnRenderClick* ZrPostProcessingEffect::GetClick(u32 index) const
{
    if (index < m_aInitClicks.size())
        return m_aInitClicks[index];
    const u32 rest = index - u32(m_aInitClicks.size());
    if (rest < m_aClicks.size())
        return m_aClicks[rest];
    ZR_LOG_ERROR("ZrPostProcessingEffect::GetClick error - click index out of bounds\n");
    return nullptr;
}

void ZrPostProcessingEffect::AddClick(ZrPostProcessingClick* click)
{
    if (click)
        m_aClicks.emplace_back(click);
}

void ZrPostProcessingEffect::AddInitClick(InitClick* click)
{
    if (click)
        m_aInitClicks.emplace_back(click);
}

ZrPostProcessingEffect::InitClick* ZrPostProcessingEffect::CreateInitClick(EnRenderTargetGroup* group,
                                                                         bool clearDepth, bool clearStencil)
{
    return new InitClick(group, clearDepth, clearStencil);
}

void ZrPostProcessingEffect::ReleaseResources()
{
    m_aClicks.clear();
    m_aInitClicks.clear();
}

void ZrPostProcessingEffect::Invalidate(bool full)
{
    if (full) {
        m_bDirty = true;
        return;
    }
    for (const EnPointer<InitClick>& click : m_aInitClicks)
        if (InitClick::Validator* validator = click->GetInitValidator())
            validator->Arm();
    for (const EnPointer<ZrPostProcessingClick>& click : m_aClicks)
        click->ResetConstantsSetters();
}

void ZrPostProcessingEffect::SetEnabled(bool enabled)
{
    if (m_bEnabled != enabled)
        m_bDirty = true;
    m_bEnabled = enabled;
}

EnRenderTargetGroup* ZrPostProcessingEffect::UpdateClicksInternal(EnRenderTargetGroup* output)
{
    return output;
}

bool ZrPostProcessingEffect::IsDirtyInternal()
{
    return false;
}
