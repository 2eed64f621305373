// EnStandardMaterial: the engine's general-purpose generated-shader material and the renderer's initial default
// material: it describes any object by the standard material descriptor, cuts it into one pass of a vertex and a
// pixel program descriptor, declares the vertex streams its programs read and binds texture transforms to the maps
// that use them. Its programs are built from the standard fragment library (CreateNodeLibrary).
//
// Sections: construction; the framework's slots; texture map kinds and coordinates; services.
#pragma once

#include "engine/material/EnFragmentMaterial.h"

class EnStandardPixelProgramDescriptor;
class EnStandardVertexProgramDescriptor;

class EnStandardMaterial : public EnFragmentMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnStandardMaterial;
    static constexpr u16 VERTEX_PROGRAM_VERSION = 27;
    static constexpr u16 GEOMETRY_PROGRAM_VERSION = 0;
    static constexpr u16 PIXEL_PROGRAM_VERSION = 34;
    static constexpr u32 MATERIAL_DESCRIPTOR_WORDS = 5;
    static constexpr u32 VERTEX_DESCRIPTOR_WORDS = 4;
    static constexpr u32 GEOMETRY_DESCRIPTOR_WORDS = 0;
    static constexpr u32 PIXEL_DESCRIPTOR_WORDS = 5;

    // The sixteen texture map kinds, in the order present maps are numbered.
    enum TextureMapKind : u32
    {
        MAP_PARALLAX = 0,
        MAP_BASE = 1,
        MAP_NORMAL = 2,
        MAP_DARK = 3,
        MAP_DETAIL = 4,
        MAP_BUMP = 5,
        MAP_GLOSS = 6,
        MAP_GLOW = 7,
        MAP_CUSTOM00 = 8,
        MAP_CUSTOM04 = 12,
        MAP_DECAL00 = 13,
        MAP_DECAL02 = 15,
        MAP_KIND_COUNT = 16,
    };

    // ---- construction ----
    // "EnStandardMaterial", versions 27, 0, 34, on the library (the standard one from CreateNodeLibrary, or a
    // caller's); with the flag the current renderer gives it its program caches.
    explicit EnStandardMaterial(EnMaterialNodeLibrary* library, bool bAutoCreateCaches = true);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    const EnFixedString& GetDescriptorName() const { return m_kDescriptorName; }
    bool GetForcePerPixelLighting() const { return m_bForcePerPixelLighting; }
    bool GetShadingSaturate() const { return m_bShadingSaturate; }
    bool GetTextureSaturate() const { return m_bTextureSaturate; }

    // ---- the framework's slots ----
    u32 GetMaterialDescriptorSize() override { return MATERIAL_DESCRIPTOR_WORDS; }
    u32 GetVertexProgramDescriptorSize() override { return VERTEX_DESCRIPTOR_WORDS; }
    u32 GetGeometryProgramDescriptorSize() override { return GEOMETRY_DESCRIPTOR_WORDS; }
    u32 GetPixelProgramDescriptorSize() override { return PIXEL_DESCRIPTOR_WORDS; }
    // The fallbacks that repair failing programs; none are known yet.
    void AddDefaultFallbacks() override {}
    // False only without a property state (the descriptor untouched).
    bool GenerateDescriptor(EnRenderObject* pkGeometry, EnPropertyState* pkState, EnDynamicEffectState* pkEffects,
                            EnMaterialDescriptor& kDescriptor) override;
    // No geometry program: nothing to build.
    bool GenerateGeometryShadeTree(Context&, EnGPUProgramDescriptor*) override { return true; }
    // One pass; ERROR_WRONG_DESCRIPTOR (pass count 0) for a descriptor of another kind.
    u32 GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                u32& uPassCount) override;
    // 4 without a vertex program, plus 1 without a pixel program; the geometry program is not looked at.
    u32 VerifyShaderPrograms(EnGPUProgram* pkVertex, EnGPUProgram* pkGeometry, EnGPUProgram* pkPixel) override;
    // "TexTransform" uniforms (any letter case) are bound to the transform of the first map kind reading their
    // output; every other resource as the framework binds it.
    bool AddResourceToShaderConstantMap(EnShader* pkShader, EnShaderConstantMap* pkMap, EnMaterialResource* pkResource,
                                        EnGPUProgramDescriptor* pkVertex, EnGPUProgramDescriptor* pkGeometry,
                                        EnGPUProgramDescriptor* pkPixel, const ObjectOffsetArray& kOffsets, u32 uPass,
                                        u32 uProgramType) override;
    // The current renderer's new shader for the descriptor; null without a renderer.
    EnShader* CreateShader(EnMaterialDescriptor* pkDescriptor) override;
    // The vertex declaration of the descriptor, handed to the shader; false when it cannot be made or an instanced
    // object has more than five texture-coordinate sets.
    bool InitializeShader(EnShader* pkShader, EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                          u32 uPassCount) override;

    // ---- texture map kinds and coordinates ----
    // The number of present maps of kinds 0..kind, minus one; -1 for kinds 16 and above.
    static int GetTextureIndexOfMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel);
    static bool HasMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel);
    // Sets or clears the kind's presence (a decal kind adds or removes one decal); false for kinds 16 and above.
    static bool SetMapKind(u32 uKind, bool bPresent, EnStandardPixelProgramDescriptor& kPixel);
    // Names of the map kinds (0-15) and of the shadow and noise textures (23-47); false for other enums.
    static bool GetTextureNameAndIndex(u32 uTextureEnum, EnFixedString& kName, u32& uInstance);
    static int GetUVSetOfMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel);
    // The coordinate resource the kind's map reads, or null.
    static EnMaterialResource* GetTexCoordOfMapKind(u32 uKind, const EnStandardPixelProgramDescriptor& kPixel,
                                                    EnMaterialResource* const* ppkCoordinates, u32 uCoordinateCount);
    // From one usage per present map (at most 16), the vertex outputs and each map's output; true.
    static bool AssignTextureCoordinates(const int* piUVSets, const bool* pbTransformed, u32 uCount,
                                         EnStandardVertexProgramDescriptor& kVertex,
                                         EnStandardPixelProgramDescriptor& kPixel);
    // The predefined texture-transform mapping and instance of a map kind; false for other kinds.
    static bool GetTextureTransformMapping(u32 uKind, u32& uMappingId, u32& uInstance);
    // 1 for 0, else four times the value.
    static u32 DecodePSSMSliceCount(u32 uValue) { return uValue == 0 ? 1 : 4 * uValue; }

    // ---- services ----
    // A new library (version 4, reference count 0) of the 74 standard fragments in their fixed order.
    static EnMaterialNodeLibrary* CreateNodeLibrary();
    // Gives the renderer base the initial default material and the counting of materials and shaders; the
    // material library's start-up calls it.
    static void InstallRendererServices();

protected:
    // For derived materials: their name, library and program versions.
    EnStandardMaterial(EnMaterialNodeLibrary* library, const EnFixedString& name, u16 vertexVersion,
                       u16 geometryVersion, u16 pixelVersion, bool bAutoCreateCaches);

    EnFixedString m_kDescriptorName;
    bool m_bForcePerPixelLighting = false;
    bool m_bShadingSaturate = false;
    bool m_bTextureSaturate = false;
};
