// ZrEnHighlightMaterial: the engine material that renders exactly like the fragment material it is made from and adds
// a highlight and glow term to the final colour, driven by four constants carried by each highlighted object.
#pragma once

#include "engine/material/EnFragmentMaterial.h"

class ZrEnHighlightMaterial : public EnFragmentMaterial
{
public:
    static const EnRTTI ms_RTTI;
    // The node library's fragment and the four per-object constants (extra-data names of the highlighted object).
    static constexpr const char* FRAGMENT_NAME = "AddHighlight";
    static constexpr const char* HIGHLIGHT_COLOR = "g_kHighlightColor";
    static constexpr const char* HIGHLIGHT_EXPONENT = "g_kHighlightExp";
    static constexpr const char* GLOW_COLOR = "g_kGlowColor";
    static constexpr const char* GLOW_FACTOR = "g_kGlowFactor";

    // Named after the base with "_H", with the base's program versions; the base is not counted.
    ZrEnHighlightMaterial(EnFragmentMaterial* pkBase, EnMaterialNodeLibrary* pkLibrary);
    ~ZrEnHighlightMaterial() override;

    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    EnFragmentMaterial* GetBaseMaterial() const { return m_pkBase; }

    // The base's pixel shade tree, with "AddHighlight" placed between the final colour and the pixel output and fed
    // by the four constants (and, for a standard base, the normalised world normal and view vector).
    bool GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override;
    // The base's passes; a standard base's carry the world normal and view vector to the pixel stage, any other
    // base answers ERROR_WRONG_DESCRIPTOR.
    u32 GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                u32& uPassCount) override;
    // Standard passes' descriptor bits for the world normal and view vector: vertex outputs 0x8 and 0x10, the pixel
    // normal field 1 when it was clear, and the pixel view input 0x10.
    static void CarryWorldVectorsToPixels(RenderPassDescriptor* pkPasses, u32 uCount);

    // The base's shading, passed straight to it.
    u32 GetMaterialDescriptorSize() override { return m_pkBase->GetMaterialDescriptorSize(); }
    u32 GetVertexProgramDescriptorSize() override { return m_pkBase->GetVertexProgramDescriptorSize(); }
    u32 GetGeometryProgramDescriptorSize() override { return m_pkBase->GetGeometryProgramDescriptorSize(); }
    u32 GetPixelProgramDescriptorSize() override { return m_pkBase->GetPixelProgramDescriptorSize(); }
    bool GenerateDescriptor(EnRenderObject* pkGeometry, EnPropertyState* pkState, EnDynamicEffectState* pkEffects,
                            EnMaterialDescriptor& kDescriptor) override
    {
        return m_pkBase->GenerateDescriptor(pkGeometry, pkState, pkEffects, kDescriptor);
    }
    bool GenerateVertexShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override
    {
        return m_pkBase->GenerateVertexShadeTree(kContext, pkDescriptor);
    }
    bool GenerateGeometryShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override
    {
        return m_pkBase->GenerateGeometryShadeTree(kContext, pkDescriptor);
    }
    u32 VerifyShaderPrograms(EnGPUProgram* pkVertex, EnGPUProgram* pkGeometry, EnGPUProgram* pkPixel) override
    {
        return m_pkBase->VerifyShaderPrograms(pkVertex, pkGeometry, pkPixel);
    }
    EnShader* CreateShader(EnMaterialDescriptor* pkDescriptor) override { return m_pkBase->CreateShader(pkDescriptor); }
    bool InitializeShader(EnShader* pkShader, EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                          u32 uPassCount) override
    {
        return m_pkBase->InitializeShader(pkShader, pkDescriptor, pkPasses, uPassCount);
    }

private:
    EnFragmentMaterial* m_pkBase;
};
