// EnShadowWriteMaterial: the three materials that draw shadow casters into point, spot and directional shadow maps.
// Each is a standard material whose descriptor keeps only what changes a depth write (transform, alpha test with the
// base map, the shadow technique), so casters alike in that share one shader; the pixel program writes depth or its
// moments through the write fragment the active technique names. The shadow manager makes them at its start.
#pragma once

#include "engine/material/EnStandardMaterial.h"

class EnShadowManager;

// What the three share: the descriptor, the one pass, the shader and its declaration, the shade trees by light kind.
class EnShadowWriteMaterial : public EnStandardMaterial
{
public:
    ~EnShadowWriteMaterial() override;

    // Transform, alpha test with the base map and its usage, the shadow technique; false without a property state.
    bool GenerateDescriptor(EnRenderObject* pkGeometry, EnPropertyState* pkState, EnDynamicEffectState* pkEffects,
                            EnMaterialDescriptor& kDescriptor) override;
    bool GenerateVertexShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override;
    bool GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override;
    // One pass; ERROR_WRONG_DESCRIPTOR for a descriptor of another kind.
    u32 GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                u32& uPassCount) override;
    // The renderer's shadow-write shader; null without a renderer.
    EnShader* CreateShader(EnMaterialDescriptor* pkDescriptor) override;
    // Position, skinning or instance inputs and the coordinates; false for an instanced caster of over 5 sets.
    bool InitializeShader(EnShader* pkShader, EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                          u32 uPassCount) override;
    // Spot and directional: the clip position passes to the pixel program a second time, as a coordinate.
    bool InsertProjection(Context& kContext, bool bViewPosition, Resource* pkWorldPos, Resource*& rpkProjPos,
                          Resource*& rpkViewPos) override;
    // The world view vector, also written as a coordinate; never a tangent-space one.
    bool InsertViewVector(Context& kContext, Resource* pkWorldPos, Resource* pkWorldNormal, Resource* pkWorldBinormal,
                          Resource* pkWorldTangent, bool bTangentSpace, Resource*& rpkWorldView,
                          Resource*& rpkTangentView) override;
    // Position, projection and (point, directional) view vector only: no normals, reflection or customisation.
    bool InsertVertexTransformPipeline(Context& kContext, Resource* pkProjectedOutput,
                                       EnGPUProgramDescriptor* pkDescriptor, bool bNeedsView, bool bNeedsViewPosition,
                                       Resource*& rpkWorldPos, Resource*& rpkViewPos, Resource*& rpkProjPos,
                                       Resource*& rpkWorldNormal, Resource*& rpkWorldView) override;

    // EnShadowTechnique's light kind: 0 directional, 1 point, 2 spot.
    u32 GetLightKind() const { return m_uLightKind; }

    // Makes each of the three that no registered material's name names, with its library and no automatic caches,
    // and hands them to the manager; the hook the shadow manager runs at its start.
    static void CreateShadowWriteMaterials(EnShadowManager& kManager);

protected:
    EnShadowWriteMaterial(EnMaterialNodeLibrary* pkLibrary, const char* pcName, u16 uVertexVersion, u16 uPixelVersion,
                          bool bAutoCreateCaches, u32 uLightKind);

private:
    EnFixedString m_kShadowDescriptorName;
    u32 m_uLightKind;
};

class EnPointShadowWriteMaterial : public EnShadowWriteMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnPointShadowWriteMaterial;
    static constexpr const char* NAME = "EnPointShadowWriteMat";
    EnPointShadowWriteMaterial(EnMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
};

class EnSpotShadowWriteMaterial : public EnShadowWriteMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnSpotShadowWriteMaterial;
    static constexpr const char* NAME = "EnSpotShadowWriteMat";
    EnSpotShadowWriteMaterial(EnMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
};

class EnDirectionalShadowWriteMaterial : public EnShadowWriteMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnDirectionalShadowWriteMaterial;
    static constexpr const char* NAME = "EnDirShadowWriteMat";
    EnDirectionalShadowWriteMaterial(EnMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
};
