// ZrEnAlphaSortProcessor: the split into opaque and blended objects, their depths and priorities, and the sorted draw.
#include "render/ZrEnAlphaSortProcessor.h"

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/main/EnSystem.h"

#include <algorithm>

namespace
{
bool IsBlended(EnRenderObject* object)
{
    EnPropertyState* state = object->GetPropertyState();
    const EnAlphaProperty* alpha =
        state ? static_cast<const EnAlphaProperty*>(state->GetProperty(EnProperty::ALPHA)) : nullptr;
    return alpha && alpha->GetAlphaBlending();
}

f32 BoundDepth(const EnAVObject* object, const EnPoint3& direction)
{
    const EnBound& bound = object->GetWorldBound();
    return bound.m_kCenter.Dot(direction) - bound.m_fRadius;
}

u32 ChildIndex(const EnNode* node, const EnAVObject* child)
{
    for (u32 i = 0; i < node->GetArrayCount(); ++i)
        if (node->GetAt(i) == child)
            return i;
    return 0;
}
} // namespace

ZrEnAlphaSortProcessor::ZrEnAlphaSortProcessor(bool deferred)
    : m_spSortedClick(new SortedRenderClick()), m_bDeferred(deferred)
{
}

f32 ZrEnAlphaSortProcessor::ComputeDepth(EnRenderObject* object, const EnPoint3& direction)
{
    EnNode* parent = object->GetParent();
    if (EnSortAdjustNode* node = EnDynamicCast<EnSortAdjustNode>(parent))
        return BoundDepth(node, direction) - 0.001f * f32(ChildIndex(node, object));
    if (EnNode* grandparent = parent ? parent->GetParent() : nullptr)
        if (EnSortAdjustNode* node = EnDynamicCast<EnSortAdjustNode>(grandparent))
            return BoundDepth(node, direction) - 0.001f * f32(ChildIndex(node, parent));
    return BoundDepth(object, direction);
}

i32 ZrEnAlphaSortProcessor::GetRenderPriority(EnRenderObject* object)
{
    const EnIntegerExtraData* data = EnDynamicCast<EnIntegerExtraData>(object->GetExtraData(EnFixedString("RenderPriority")));
    return data ? data->GetValue() : 0;
}

void ZrEnAlphaSortProcessor::PreProcessList(const EnRenderObjectList* input, EnRenderObjectList*, void*)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    EnPoint3 direction(0.0f, 0.0f, 0.0f);
    if (renderer && (renderer->GetFrameState() == EnRenderer::FRAMESTATE_INSIDE_FRAME ||
                     renderer->IsRenderTargetGroupActive())) {
        EnPoint3 location, up, right;
        EnFrustum frustum;
        EnRectF viewport;
        renderer->GetCameraData(location, direction, up, right, frustum, viewport);
    }
    std::vector<SortedRenderClick::Entry>& entries = m_spSortedClick->GetEntries();
    entries.clear();
    if (input)
        for (EnRenderObject* object : *input) {
            if (!object)
                continue;
            if (IsBlended(object))
                entries.push_back({object, ComputeDepth(object, direction)});
            else if (renderer)
                object->RenderImmediate(renderer);
        }
    if (!m_bDeferred)
        m_spSortedClick->SortAndDraw();
}

void ZrEnAlphaSortProcessor::SortedRenderClick::PerformRendering(u32)
{
    SortAndDraw();
}

void ZrEnAlphaSortProcessor::SortedRenderClick::SortAndDraw()
{
    const f32 start = EnGetElapsedSeconds();
    std::sort(m_kEntries.begin(), m_kEntries.end(), [](const Entry& a, const Entry& b) {
        const i32 pa = GetRenderPriority(a.m_pkObject), pb = GetRenderPriority(b.m_pkObject);
        if (pa != pb)
            return pa < pb;
        return a.m_fDepth > b.m_fDepth;
    });
    if (EnRenderer* renderer = EnRenderer::GetRenderer())
        for (const Entry& entry : m_kEntries)
            entry.m_pkObject->RenderImmediate(renderer);
    m_kEntries.clear();
    m_fRenderTime = EnGetElapsedSeconds() - start;
}
