// ZrCarMaterial: car paint. The engine half, ZrEnCarMaterial, is one shared standard material whose environment
// reflection is attenuated by "ApplyEnvAttenuation" (the car node library) between the car's own contribution and
// full strength at grazing angles; its passes carry the world normal and view vector for it. The game half is the
// reflected material a car mesh wears, with its contribution as the mesh's "contrib" extra data.
#pragma once

#include "engine/material/EnStandardMaterial.h"
#include "scene/ZrMaterial.h"

class ZrMaterialNodeLibraryCollector;

class ZrEnCarMaterial : public EnStandardMaterial
{
public:
    static const EnRTTI ms_RTTI;
    static constexpr const char* NAME = "ZrEnCarMaterial";
    static constexpr const char16_t* LIBRARY_PATH = u"Shaders\\CarMaterialNodeLibrary.xml";
    static constexpr const char* FRAGMENT_NAME = "ApplyEnvAttenuation";
    static constexpr const char* CONTRIBUTION = "contrib";

    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // The shared material; false after "Error loading material library for ZrEnCarMaterial" when the library cannot
    // be read (no material then). A second call keeps the first.
    static bool Create();
    static void Release();
    static ZrEnCarMaterial* Get();

    // The standard maps, the world normal and view vector kept for the environment step.
    bool InsertBumpEnvGlowMaps(Context& kContext, EnGPUProgramDescriptor* pkDescriptor, Resource*& rpkWorldNormal,
                               Resource* pkWorldView, Resource* pkOpacity, Resource*& rpkDiffuse,
                               Resource*& rpkSpecular, Resource* pkGloss, u32& uMapsConsumed, Resource** ppkCoords,
                               u32 uStandardCount, u32 uProjectedCount, Resource* pkWorldPos) override;
    // The offset coordinate, the sample by the map's kind (1 and 3 plain, 2 projected, any other a cube), then the
    // attenuation, added to the specular colour.
    bool InsertEnvironmentMap(Context& kContext, u32 uEnvironmentType, Resource* pkCoord, Resource* pkUnused,
                              Resource*& rpkSpecular, Resource* pkBumpOffset, Resource* pkGloss) override;
    // The standard passes, each carrying the world normal and view vector to the pixels.
    u32 GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                u32& uPassCount) override;

private:
    explicit ZrEnCarMaterial(ZrMaterialNodeLibraryCollector& collector);
};

class ZrCarMaterial : public ZrMaterial
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrMaterial::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // "min_env_contrib", in percent in the file.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        f32 m_fMinEnvContrib = 0.0f;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Gives the mesh "contrib" and the shared car material, then binds as every material does; null detaches.
    bool SetMesh(ZrMesh* mesh) override;
    f32 GetEnvContrib() const { return m_fEnvContrib; }

private:
    f32 m_fEnvContrib = 0.0f;
};
