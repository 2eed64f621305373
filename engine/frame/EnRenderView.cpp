// EnRenderView, En3DRenderView: the per-frame cache and the collection of render objects under scene roots.
#include "engine/frame/EnRenderView.h"

#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"

EnRenderView::EnRenderView() : m_kName("Render View")
{
    m_kGeometry.reserve(16);
}

EnRenderView::~EnRenderView() = default;

const std::vector<EnRenderObject*>& EnRenderView::GetPVGeometry(u32 frameId)
{
    if (m_bStale || frameId != m_uCachedFrameId || frameId == 0xFFFFFFFFu) {
        m_bStale = false;
        m_kGeometry.clear();
        CalculatePVGeometry();
        ++m_uCalculations;
        m_uCachedFrameId = frameId;
    }
    return m_kGeometry;
}

En3DRenderView::En3DRenderView(EnCamera* camera, EnCullingProcess* culling, bool alwaysUseCameraViewport)
    : m_spCamera(camera), m_spCulling(culling), m_bAlwaysUseCameraViewport(alwaysUseCameraViewport)
{
}

void En3DRenderView::SetCameraData(const EnRectF* viewport)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!renderer)
        return;
    if (!m_spCamera) {
        renderer->SetScreenSpaceCameraData(viewport);
        return;
    }
    EnRectF port = viewport ? *viewport : EnRectF();
    if (m_bAlwaysUseCameraViewport) {
        const EnRect& own = m_spCamera->GetViewPort();
        port = EnRectF{own.m_fLeft, own.m_fRight, own.m_fTop, own.m_fBottom};
    }
    renderer->SetCameraData(m_spCamera->GetWorldLocation(), m_spCamera->GetWorldDirection(),
                            m_spCamera->GetWorldUpVector(), m_spCamera->GetWorldRightVector(),
                            m_spCamera->GetViewFrustum(), port);
}

En3DRenderView::~En3DRenderView() = default;

bool En3DRenderView::RemoveScene(EnAVObject* root)
{
    if (!HasScene(root))
        return false;
    m_kScenes.Remove(root);
    return true;
}

bool En3DRenderView::HasScene(const EnAVObject* root) const
{
    for (auto* node = m_kScenes.GetHeadPos(); node; node = node->m_pkNext)
        if (node->m_pkElement == root)
            return true;
    return false;
}

void En3DRenderView::CalculatePVGeometry()
{
    for (auto* node = m_kScenes.GetHeadPos(); node; node = node->m_pkNext) {
        if (!m_spCamera || !m_spCulling) {
            Collect(node->m_pkElement);
            continue;
        }
        m_kVisible.RemoveAll();
        m_spCulling->Cull(m_spCamera, node->m_pkElement, &m_kVisible);
        for (u32 i = 0; i < m_kVisible.GetSize(); ++i)
            if (EnRenderObject* object = EnDynamicCast<EnRenderObject>(m_kVisible.GetAt(i)))
                m_kGeometry.push_back(object);
    }
}

void En3DRenderView::Collect(EnAVObject* object)
{
    // Without a culling process nothing is tested against the frustum, but a hidden object stays hidden.
    if (!object || object->GetAppCulled())
        return;
    if (EnRenderObject* renderObject = EnDynamicCast<EnRenderObject>(object)) {
        m_kGeometry.push_back(renderObject);
        return;
    }
    if (EnNode* node = EnDynamicCast<EnNode>(object))
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            Collect(node->GetAt(i));
}

//-----------------------------------------------------------------------------
// EnScreenFillingRenderView
//-----------------------------------------------------------------------------

EnScreenFillingRenderView::Factory EnScreenFillingRenderView::ms_pfnFactory = nullptr;

EnScreenFillingRenderView* EnScreenFillingRenderView::Create()
{
    return ms_pfnFactory ? ms_pfnFactory() : nullptr;
}

EnScreenFillingRenderView::EnScreenFillingRenderView() = default;

EnScreenFillingRenderView::~EnScreenFillingRenderView()
{
    EnDropRef(m_pkEffectState);
}

void EnScreenFillingRenderView::SetCameraData(const EnRectF* viewport)
{
    if (EnRenderer* renderer = EnRenderer::GetRenderer())
        renderer->SetScreenSpaceCameraData(viewport);
}

void EnScreenFillingRenderView::AppendEffect(EnDynamicEffect* effect)
{
    if (!effect)
        return;
    m_kEffects.AddTail(effect);
    m_bEffectsChanged = true;
}

bool EnScreenFillingRenderView::RemoveEffect(EnDynamicEffect* effect)
{
    if (!m_kEffects.Remove(effect))
        return false;
    m_bEffectsChanged = true;
    return true;
}

void EnScreenFillingRenderView::RemoveAllEffects()
{
    m_kEffects.RemoveAll();
    m_bEffectsChanged = true;
}

bool EnScreenFillingRenderView::UpdateEffectState()
{
    if (!m_bEffectsChanged)
        return false;
    m_bEffectsChanged = false;
    EnDynamicEffectState* state = nullptr;
    if (!m_kEffects.IsEmpty()) {
        state = new EnDynamicEffectState();
        for (auto* node = m_kEffects.GetHeadPos(); node; node = node->m_pkNext)
            state->AddEffect(node->m_pkElement);
        EnAddRef(state);
    }
    EnDropRef(m_pkEffectState);
    m_pkEffectState = state;
    return true;
}
