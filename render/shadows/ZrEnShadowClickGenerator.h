// ZrEnShadowClickGenerator: the game's split-shadow click generator. Over the engine's it adds a map-size reduction
// for the shadow quality option, a directional-light handler that holds the light's orientation and the slices'
// sizes steady while camera and light move, per-slice bias multipliers, transition settings and a list processor
// that tells the shaders which slice is drawn. It serves the one generator the shadow manager chose.
#pragma once

#include "engine/frame/EnPSSMShadowClickGenerator.h"
#include "engine/main/EnBound.h"
#include "engine/main/EnQuaternion.h"
#include "scene/ZrEnPSSMConfiguration.h"
#include "scene/ZrShadowCasterCuller.h"

#include <vector>

class ZrEnShadowClickGenerator : public EnPSSMShadowClickGenerator
{
public:
    static constexpr EnRTTI ms_RTTI{"ZrEnShadowClickGenerator", &EnClassRecords::EnPSSMShadowClickGenerator};
    static constexpr u32 MAX_SLICES = 16;
    static constexpr u32 CULL_BUFFER_SIZE = 1024;
    static constexpr u16 MAX_SIZE_SHIFT = 2;
    // The name the engine's shadow manager knows it by, which makes it the active click generator.
    static constexpr const char* CLICK_GENERATOR_NAME = "ZrEnShadowClickGenerator";

    // A default ZrEnPSSMConfiguration when none is given.
    explicit ZrEnShadowClickGenerator(ZrEnPSSMConfiguration* configuration = nullptr);
    // A generator of another name (the trees' own), over the configuration (a default one when null).
    ZrEnShadowClickGenerator(ZrEnPSSMConfiguration* configuration, const char* name);
    ~ZrEnShadowClickGenerator() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    EnShadowMap* ObtainShadowMap(EnShadowGenerator* generator, void* context, u8 face) override;
    EnShadowCubeMap* ObtainShadowCubeMap(EnShadowGenerator* generator, void* context, u8 face) override;
    // The size hint shifted by the quality's shift: an exact pooled map, else a new one, else the closest pooled.
    EnShadowMap* AcquireShadowMap(EnShadowGenerator* generator, u8 face, EnShadowMap* previous);
    EnShadowCubeMap* AcquireShadowCubeMap(EnShadowGenerator* generator, u8 face, EnShadowMap* previous);
    // The engine's value; "ShadowBias" scaled by the drawn slice's multiplier while a slice is drawn; the
    // transition size constant and multiplier of the handled configuration as the transition band scaled them.
    bool GetPSSMShaderConstant(void* out, u32 size, EnShadowGenerator* generator, u32 constantId,
                               const EnPropertyState* state) override;
    EnTexturingProperty::Map* GetShadowMapForSlot(u32 slot) override;
    EnPSSMConfiguration* CreateDefaultConfiguration() override;
    bool HandlePSSMDirectionalLight(EnShadowGenerator* generator, EnDynamicEffect* light, bool regenerate, bool add,
                                    EnPSSMConfiguration* configuration) override;

    // 0 to 2 (quality 3 to 1); larger values are clamped.
    void SetSizeShift(u16 shift) { m_uSizeShift = shift > MAX_SIZE_SHIFT ? MAX_SIZE_SHIFT : shift; }
    u16 GetSizeShift() const { return m_uSizeShift; }

    const EnQuaternion& GetLastLightRotation() const { return m_kLastLightRotation; }
    u32 GetSliceCount() const { return m_uSliceCount; }
    EnCamera* GetSliceCamera(u32 slice) const { return slice < MAX_SLICES ? m_aSlices[slice].m_spCamera : nullptr; }
    const EnFrustum& GetTightFrustum(u32 slice) const { return m_aSlices[slice < MAX_SLICES ? slice : 0].m_kTight; }
    EnTexturingProperty::Map* GetTransitionNoiseMap() const { return m_pTransitionNoiseMap; }
    // The receivers' slice choice adds up to (constant + multiplier x depth) of noise to a pixel's depth. The
    // band's scale (0 to 1) keeps every receiver within its own or the next slice, and the near depth each slice's
    // map reaches back to, so that the slice a receiver chooses always holds it.
    f32 GetTransitionBandScale() const { return m_fBandScale; }
    f32 GetSliceReach(u32 slice) const { return slice < MAX_SLICES ? m_afSliceReach[slice] : 0.0f; }

private:
    struct Slice
    {
        EnPointer<EnCamera> m_spCamera;
        EnFrustum m_kTight;
    };

    // Every visible geometry of the nodes, with the level-of-detail selection of the main camera kept.
    void CollectGeometry(EnPtrList<EnAVObject>& nodes, EnCamera* camera, EnCullingProcess* culling,
                         std::vector<EnAVObject*>& out);
    // The band's scale and each slice's reach from the configuration's splits and transition values.
    void ComputeTransitionBand(EnPSSMConfiguration* configuration, u32 count);

    EnQuaternion m_kLastLightRotation;
    EnCullingProcess::VisibleArray m_aCullBuffer{CULL_BUFFER_SIZE, CULL_BUFFER_SIZE};
    EnPointer<ZrShadowCasterCuller> m_spCasterCulling;
    Slice m_aSlices[MAX_SLICES];
    u32 m_uSliceCount = 0;
    u16 m_uSizeShift = 0;
    EnTexturingProperty::Map* m_pTransitionNoiseMap = nullptr;
    EnPSSMConfiguration* m_pBandConfiguration = nullptr; // not held: only compared
    f32 m_fBandScale = 1.0f;
    f32 m_afSliceReach[MAX_SLICES] = {};
    EnPtrList<EnAVObject> m_kCasterNodes;
    EnPtrList<EnAVObject> m_kReceiverNodes;
    std::vector<EnAVObject*> m_kVisibleCasters;
    std::vector<EnAVObject*> m_kVisibleReceivers;
    // Within one call: the casters whose light-space bounds are in m_kLightBounds (centre, radius); the slices of
    // a sun mostly see the same casters, and the light's frame is one for every slice.
    std::vector<EnAVObject*> m_kBoundCasters;
    std::vector<EnBound> m_kLightBounds;
};

// Settings the handler reads each frame.
extern bool g_bShadowClickGeneratorEnabled;       // ZR_SHADOW_CLICK_GENERATOR_ENABLED
extern f32 g_fShadowClickAngleThreshold;          // ZR_SHADOW_CLICK_ANGLE_THRESHOLD
extern bool g_bShadowClickGeneratorFavorStability; // ZR_SHADOW_CLICK_GENERATOR_FAVOR_STABILITY
extern f32 g_fPssmSliceTransitionNoiseScale;      // ZR_PSSM_SLICE_TRANSITION_NOISE_SCALE
extern f32 g_fPssmSliceTransitionSizeConst;       // ZR_PSSM_SLICE_TRANSITION_SIZE_CONST
extern f32 g_fPssmSliceTransitionSizeMult;        // ZR_PSSM_SLICE_TRANSITION_SIZE_MULT
