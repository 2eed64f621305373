// EnVSMBlurMaterial: the generated-shader material of the variance-shadow-map blur quads: one pass that samples the
// quad's base map along x or y with the shadow technique's kernel, from its own node library.
#pragma once

#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnMaterialNode.h"
#include "engine/material/EnVSMBlurFragments.h"

// The descriptor fields, on the words of each descriptor kind.
class EnVSMBlurMaterialDescriptor
{
public:
    static constexpr const char* IDENTIFIER = "EnVSMBlurMaterialDescriptor";
    static constexpr const char* VERTEX_IDENTIFIER = "EnVSMBlurVertexProgramDescriptor";
    static constexpr const char* PIXEL_IDENTIFIER = "EnVSMBlurPixelProgramDescriptor";
    static constexpr u32 TRANSFORM_RIGID = 0;
    static constexpr u32 TRANSFORM_SKINNED = 1;
    // Without a technique of that name the kernel is the technique's default.
    static constexpr u32 DEFAULT_KERNEL_SIZE = 4;
    static constexpr u32 MAX_KERNEL_SIZE = 16;

    // Material descriptor: word 0 bits 0-1 transform, bit 9 vertical pass; word 1 bits 4-7 kernel - 1; word 2
    // bits 8-10 the base map's coordinate set, bit 11 its texture transform; word 3 bits 28-29 the technique slot.
    static u32 GetTransform(const u32* pu) { return pu[0] & 3u; }
    static bool IsVertical(const u32* pu) { return (pu[0] >> 9) & 1u; }
    static u32 GetKernelField(const u32* pu) { return (pu[1] >> 4) & 0xFu; }
    static u32 GetBaseSet(const u32* pu) { return (pu[2] >> 8) & 7u; }
    static bool HasBaseTransform(const u32* pu) { return (pu[2] >> 11) & 1u; }
    static u32 GetTechniqueSlot(const u32* pu) { return (pu[3] >> 28) & 3u; }

    // Vertex program descriptor: word 0 bits 0-1 transform, bits 28-30 the base set, bit 31 its transform.
    static u32 GetVertexTransform(const u32* pu) { return pu[0] & 3u; }
    static bool VertexHasBaseTransform(const u32* pu) { return (pu[0] >> 31) & 1u; }

    // Pixel program descriptor: word 0 bit 0 vertical; word 1 bits 12-15 the coordinate source; word 2 bits 28-31
    // kernel - 1; word 3 bits 24-27 the shadow technique's identifier.
    static bool PixelIsVertical(const u32* pu) { return pu[0] & 1u; }
    static u32 GetPixelKernelSize(const u32* pu) { return ((pu[2] >> 28) & 0xFu) + 1u; }
    static u32 GetPixelTechniqueID(const u32* pu) { return (pu[3] >> 24) & 0xFu; }
};

class EnVSMBlurMaterial : public EnFragmentMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnVSMBlurMaterial;
    static constexpr u16 VERTEX_PROGRAM_VERSION = 3;
    static constexpr u16 GEOMETRY_PROGRAM_VERSION = 0;
    static constexpr u16 PIXEL_PROGRAM_VERSION = 1;

    // A new library (version 2) of the blur material's 44 fragment nodes in library order; the caller owns it. The
    // nine shared places are built by the standard library's generators.
    static EnMaterialNodeLibrary* CreateNodeLibrary();
    // A new material on a new library, taking the current renderer's program caches (the material services' hook).
    static EnMaterial* Create();

    EnVSMBlurMaterial(EnMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches);
    ~EnVSMBlurMaterial() override;

    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    void AddDefaultFallbacks() override {}
    // Transform, pass axis, the base map's transform and the kernel; false without a property state.
    bool GenerateDescriptor(EnRenderObject* pkGeometry, EnPropertyState* pkState, EnDynamicEffectState* pkEffects,
                            EnMaterialDescriptor& kDescriptor) override;
    bool GenerateVertexShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override;
    bool GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override;
    bool GenerateGeometryShadeTree(Context&, EnGPUProgramDescriptor*) override { return true; }
    // One pass; ERROR_WRONG_DESCRIPTOR for a descriptor of another material.
    u32 GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                u32& uPassCount) override;
    u32 VerifyShaderPrograms(EnGPUProgram* pkVertex, EnGPUProgram* pkGeometry, EnGPUProgram* pkPixel) override;
    EnShader* CreateShader(EnMaterialDescriptor* pkDescriptor) override;
    // The vertex declaration: position, the blend weights and indices when skinned, coordinate set 0.
    bool InitializeShader(EnShader* pkShader, EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                          u32 uPassCount) override;

    //-----------------------------------------------------------------------------
    // graph steps
    //-----------------------------------------------------------------------------
    // The blur fragment fed by the coordinate, the "Base" sampler, the map size and the kernel; false when the
    // sampler or either of its two links is missing.
    virtual bool AddBlurSample(Context& kContext, EnMaterialResource* pkCoord, const char* pcFragment, u32 uKernel);
    // The coordinate as it is, or through "TexTransformApply" with the map's transform.
    virtual EnMaterialResource* AddTextureCoordinates(Context& kContext, EnMaterialResource* pkCoord,
                                                      const char* pcMap, bool bTransform);
    // Rigid or skinned world position (and the skinned world matrix); false for another transform.
    virtual bool AddPositionTransform(Context& kContext, u32 uTransform, EnMaterialResource*& rpkWorldPos,
                                      EnMaterialResource*& rpkWorldMatrix);
    virtual bool AddVertexOutputs(Context& kContext, EnGPUProgramDescriptor* pkDescriptor);

    // The kernel's taps as the blur fragments weigh them: the offset of tap k (in texels, from the pixel) and its
    // weight (already divided by N squared); N = 1 and N = 3 follow the fragments' pairs (none, two).
    static u32 GetKernelTaps(u32 uKernel, f32* pfOffsets, f32* pfWeights, u32 uMaxTaps);

private:
    EnFixedString m_kDescriptorName;
    EnFixedString m_kVertexDescriptorName;
    EnFixedString m_kPixelDescriptorName;
};
