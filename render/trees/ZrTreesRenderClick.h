// ZrTreesRenderClick: an engine render click of the trees: when the frame renders it, it asks the trees manager to
// draw its kind (opaque trees, shadow casters, grass, transparent trees). The shadow click also holds the cameras
// and frusta of the frame's shadow splits.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnFrustum.h"

#include <vector>

class ZrTreesRenderClick : public EnRenderClick
{
public:
    static constexpr EnRTTI ms_RTTI{"ZrTreesRenderClick", &EnClassRecords::EnRenderClick};
    enum EKind : i32
    {
        KIND_TREES = 0,
        KIND_SHADOWS = 1,
        KIND_GRASS = 2,
        KIND_TRANSPARENT = 4,
    };
    struct Split
    {
        EnPointer<EnCamera> m_spCamera;
        EnFrustum m_kFrustum;
    };

    explicit ZrTreesRenderClick(EKind kind) : m_eKind(kind) {}
    ~ZrTreesRenderClick() override { ClearSplits(); }
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    u32 GetNumObjectsDrawn() const override { return m_uObjectsDrawn; }
    f32 GetCullingTime() const override { return 0.0f; }
    f32 GetRenderingTime() const override { return 0.0f; }
    // The trees manager's Render with this click and the wireframe flag.
    void PerformRendering(u32 frameId) override;

    EKind GetKind() const { return m_eKind; }
    void SetWireframe(bool wireframe) { m_bWireframe = wireframe; }
    bool GetWireframe() const { return m_bWireframe; }

    void AddSplit(EnCamera* camera, const EnFrustum& frustum) { m_aSplits.push_back({camera, frustum}); }
    void ClearSplits() { m_aSplits.clear(); }
    u32 GetSplitCount() const { return u32(m_aSplits.size()); }
    EnCamera* GetSplitCamera(u32 index) const { return index < m_aSplits.size() ? m_aSplits[index].m_spCamera : nullptr; }
    const EnFrustum* GetSplitFrustum(u32 index) const
    {
        return index < m_aSplits.size() ? &m_aSplits[index].m_kFrustum : nullptr;
    }

private:
    std::vector<Split> m_aSplits;
    EKind m_eKind;
    u32 m_uObjectsDrawn = 0;
    bool m_bWireframe = false;
};
