// EnShadowClickGenerator: decides every frame which shadow generators get maps and renders, where the light cameras
// stand, which casters each map draws and which clicks go into the frame; the shadow manager uses its active one.
// EnDefaultShadowClickGenerator handles spot, point and directional lights with one map each.
#pragma once

#include "engine/frame/EnRenderFrame.h"
#include "engine/main/EnClassRecords.h"
#include "engine/main/EnPointerList.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"

#include <unordered_map>
#include <vector>

class EnDynamicEffect;
class EnMaterial;
class EnShadowCubeMap;
class EnShadowGenerator;
class EnShadowMap;
class EnTexture;
class EnAVObject;
class EnCamera;
class EnBound;

class EnShadowClickGenerator : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShadowClickGenerator;
    using GeneratorList = EnRefList<EnShadowGenerator>;

    explicit EnShadowClickGenerator(const EnFixedString& kName);
    ~EnShadowClickGenerator() override;
    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }

    virtual bool GenerateRenderClicks(GeneratorList& kActive) = 0;
    virtual void ReorganizeActiveShadowGenerators(GeneratorList& kActive, GeneratorList& kAll) = 0;
    virtual bool PrepareSpotShadowGenerator(EnShadowGenerator* pkGenerator) = 0;
    virtual bool PreparePointShadowGenerator(EnShadowGenerator* pkGenerator) = 0;
    virtual bool PrepareDirectionalShadowGenerator(EnShadowGenerator* pkGenerator) = 0;

    const EnFixedString& GetName() const { return m_kName; }
    // A pooled click with one screen-filling view drawing the source texture with the material into the target;
    // null when no screen-filling view can be made.
    EnViewRenderClick* GetPooledPostProcessClick(EnTexture* pkSource, EnRenderTargetGroup* pkTarget,
                                                 EnMaterial* pkMaterial);
    void ReleasePooledClicks();
    u32 GetPooledClickCount() const { return u32(m_kPool.size()); }
    u32 GetPoolUsedCount() const { return m_uPoolUsed; }

protected:
    std::vector<EnPointer<EnViewRenderClick>> m_kPool;
    // Targets the pooled clicks draw into, held while they do.
    std::vector<EnPointer<EnRenderTargetGroup>> m_kPoolTargets;
    u32 m_uPoolUsed = 0;

private:
    EnFixedString m_kName;
};

class EnDefaultShadowClickGenerator : public EnShadowClickGenerator
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDefaultShadowClickGenerator", &EnClassRecords::EnShadowClickGenerator};
    // Smallest change of the light's direction key that refits an automatic directional camera.
    static constexpr f32 DIRECTION_KEY_TOLERANCE = 0.000001f;

    EnDefaultShadowClickGenerator();
    explicit EnDefaultShadowClickGenerator(const EnFixedString& kName);
    ~EnDefaultShadowClickGenerator() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    bool GenerateRenderClicks(GeneratorList& kActive) override;
    void ReorganizeActiveShadowGenerators(GeneratorList& kActive, GeneratorList& kAll) override;
    bool PrepareSpotShadowGenerator(EnShadowGenerator* pkGenerator) override;
    bool PreparePointShadowGenerator(EnShadowGenerator* pkGenerator) override;
    bool PrepareDirectionalShadowGenerator(EnShadowGenerator* pkGenerator) override;

    virtual bool HandleSpotLight(EnShadowGenerator* pkGenerator, EnDynamicEffect* pkLight, bool bRegenerate,
                                 bool bAdd);
    virtual bool HandlePointLight(EnShadowGenerator* pkGenerator, EnDynamicEffect* pkLight, bool bRegenerate,
                                  bool bAdd);
    virtual bool HandleDirectionalLight(EnShadowGenerator* pkGenerator, EnDynamicEffect* pkLight, bool bRegenerate,
                                        bool bAdd);
    virtual EnShadowMap* ObtainShadowMap(EnShadowGenerator* pkGenerator, void* pvContext, u8 uFace);
    virtual EnShadowCubeMap* ObtainShadowCubeMap(EnShadowGenerator* pkGenerator, void* pvContext, u8 uFace);

    // The default callback set of a generator that keeps one map in its owner data.
    static void InstallDefaultCallbacks(EnShadowGenerator* pkGenerator);
    // Near R, far 3R, extent R and the position 2R back along the light, each only where automatic.
    static void FitDirectionalShadowCamera(const EnBound& kSphere, EnShadowGenerator* pkGenerator,
                                           EnDynamicEffect* pkLight, f32& fNear, f32& fFar, f32& fExtent,
                                           EnPoint3& kPosition);

protected:
    // The casters of the generator (the visitor's), each added to the view as a scene.
    void GatherIntoView(EnShadowGenerator* pkGenerator, En3DRenderView* pkView);

    std::vector<f32> m_kDistances;
    std::vector<EnShadowGenerator*> m_kSorted;
    EnPtrList<EnAVObject> m_kCasters;
    std::unordered_map<const EnDynamicEffect*, f32> m_kDirectionKeys;
};
