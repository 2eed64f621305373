// EnPSSMConfiguration: the settings of one light's parallel-split shadow maps: the slice count, the split lambda,
// the flags (fitting, stabilising, atlas transform, transitions, in use), the transition band, the atlas border,
// and what the split computation leaves for the shaders (distances, matrices, atlas viewports).
#pragma once

#include "engine/frame/EnRectF.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnObject.h"

#include <vector>

class EnPSSMConfiguration : public EnObject
{
    EN_DECLARE_RTTI(EnPSSMConfiguration)

public:
    enum : u8
    {
        FLAG_FIT = 0x01,
        FLAG_STABILIZE = 0x02,
        FLAG_ATLAS_TRANSFORM = 0x04,
        FLAG_TRANSITIONS = 0x08,
        FLAG_SLICES_CHANGED = 0x10,
        FLAG_CUSTOM_FRUSTUM = 0x20,
        FLAG_IN_USE = 0x40,
        FLAG_CUSTOM_FAR = 0x80,
    };
    static constexpr u8 DEFAULT_FLAGS = 0x16;
    static constexpr u8 DEFAULT_SLICE_COUNT = 4;

    EnPSSMConfiguration();
    // Flags, lambda, transition sizes and noise scale, then the slice count and transitions; camera, frustum and
    // border start fresh.
    EnPSSMConfiguration(const EnPSSMConfiguration& k);
    EnPSSMConfiguration& operator=(const EnPSSMConfiguration&) = delete;
    ~EnPSSMConfiguration() override;

    u8 GetSliceCount() const { return m_uSliceCount; }
    // Resizes the per-slice arrays and marks the slices changed.
    virtual void SetSliceCount(u8 uCount);
    bool GetSliceTransitionEnabled() const { return (m_uFlags & FLAG_TRANSITIONS) != 0; }
    void SetSliceTransitions(bool b);

    u8 GetFlags() const { return m_uFlags; }
    bool GetFlag(u8 u) const { return (m_uFlags & u) != 0; }
    void SetFlag(u8 u, bool b) { m_uFlags = u8(b ? (m_uFlags | u) : (m_uFlags & ~u)); }
    f32 GetLambda() const { return m_fLambda; }
    void SetLambda(f32 f) { m_fLambda = f; }
    f32 GetTransitionSizeConstant() const { return m_fTransitionSizeConstant; }
    void SetTransitionSizeConstant(f32 f) { m_fTransitionSizeConstant = f; }
    f32 GetTransitionSizeMultiplier() const { return m_fTransitionSizeMultiplier; }
    void SetTransitionSizeMultiplier(f32 f) { m_fTransitionSizeMultiplier = f; }
    f32 GetTransitionNoiseScale() const { return m_fNoiseScale; }
    void SetTransitionNoiseScale(f32 f) { m_fNoiseScale = f; }
    u32 GetViewportBorder() const { return m_uBorder; }
    void SetViewportBorder(u32 u) { m_uBorder = u; }
    const EnFrustum& GetCustomFrustum() const { return m_kCustomFrustum; }
    void SetCustomFrustum(const EnFrustum& k) { m_kCustomFrustum = k; }
    EnCamera* GetTransitionCamera() const { return m_spTransitionCamera; }

    // n + 1 distances, n viewports, n matrices of 16 floats, ceil(n / 4) * 4 shader distances, n atlas viewports.
    std::vector<f32>& GetSplitDistances() { return m_kSplits; }
    std::vector<EnRectF>& GetSliceViewports() { return m_kViewports; }
    std::vector<f32>& GetSplitMatrices() { return m_kMatrices; }
    std::vector<f32>& GetShaderSplitDistances() { return m_kShaderSplits; }
    std::vector<f32>& GetShaderAtlasViewports() { return m_kAtlas; }
    // Empty until transitions are first set.
    std::vector<f32>& GetTransitionMatrix() { return m_kTransitionMatrix; }

protected:
    u8 m_uFlags = DEFAULT_FLAGS;
    EnPointer<EnCamera> m_spTransitionCamera;
    EnFrustum m_kCustomFrustum;
    std::vector<EnRectF> m_kViewports;
    std::vector<f32> m_kSplits;
    std::vector<f32> m_kMatrices;
    std::vector<f32> m_kShaderSplits;
    std::vector<f32> m_kAtlas;
    std::vector<f32> m_kTransitionMatrix;
    f32 m_fLambda = 0.5f;
    f32 m_fTransitionSizeConstant = 300.0f;
    f32 m_fTransitionSizeMultiplier = 0.0f;
    f32 m_fNoiseScale = 0.0015f;
    u32 m_uBorder = 0;
    u8 m_uSliceCount = 0;
};
