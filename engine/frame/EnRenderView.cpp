// EnRenderView, En3DRenderView: the per-frame cache and the collection of render objects under scene roots.
#include "engine/frame/EnRenderView.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"

EnRenderView::EnRenderView() : m_kName("Render View")
{
    m_kGeometry.reserve(16);
}

EnRenderView::~EnRenderView() = default;

const std::vector<EnRenderObject*>& EnRenderView::GetPVGeometry(u32 frameId)
{
    if (frameId != m_uCachedFrameId || frameId == 0xFFFFFFFFu) {
        m_kGeometry.clear();
        CalculatePVGeometry();
        ++m_uCalculations;
        m_uCachedFrameId = frameId;
    }
    return m_kGeometry;
}

En3DRenderView::En3DRenderView(EnCamera* camera, bool alwaysUseCameraViewport)
    : m_spCamera(camera), m_bAlwaysUseCameraViewport(alwaysUseCameraViewport)
{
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
    for (auto* node = m_kScenes.GetHeadPos(); node; node = node->m_pkNext)
        Collect(node->m_pkElement);
}

void En3DRenderView::Collect(EnAVObject* object)
{
    if (!object)
        return;
    if (EnRenderObject* renderObject = EnDynamicCast<EnRenderObject>(object)) {
        m_kGeometry.push_back(renderObject);
        return;
    }
    if (EnNode* node = EnDynamicCast<EnNode>(object))
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            Collect(node->GetAt(i));
}
