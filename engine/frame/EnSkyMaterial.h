// EnSkyMaterial: the generated-shader material of the sky dome: an atmospheric-scattering colour (none, per vertex
// or per pixel) under up to five blend stages, all read from the dome mesh's extra data, with its three descriptor
// kinds and its vertex and pixel graphs built from the sky and atmosphere fragment libraries.
//
// Sections: descriptors; the material; extra data on a dome mesh; framework slots; extension hooks.
#pragma once

#include "engine/material/EnFragmentMaterial.h"

class EnObjectNET;

//-----------------------------------------------------------------------------
// descriptors
//-----------------------------------------------------------------------------

// Stage fields of the material and pixel descriptors: per stage colour source (3 bits), blend mode (2), modifier
// (3), stages 0-3 one byte each of word 0, stage 4 the low byte of word 1; the mode in bits 8-9 of word 1.
class EnSkyMaterialDescriptor
{
public:
    static constexpr const char* IDENTIFIER = "EnSkyMaterialDescriptor";
    static constexpr u32 WORD_COUNT = 2;
    static constexpr u32 STAGE_COUNT = 5;
    static constexpr u32 STAGE4_COLORMAP_SELECTION = 0;
    static constexpr u32 STAGE4_BLENDMODE_SELECTION = 3;
    static constexpr u32 STAGE4_MODIFIER_SELECTION = 5;
    static constexpr u32 ATMOSPHERE_CALC_MODE = 8;

    // On a descriptor's words (at least two).
    static u32 GetColorSource(const u32* puWords, u32 uStage) { return (Byte(puWords, uStage)) & 7u; }
    static u32 GetBlendMode(const u32* puWords, u32 uStage) { return (Byte(puWords, uStage) >> 3) & 3u; }
    static u32 GetModifier(const u32* puWords, u32 uStage) { return (Byte(puWords, uStage) >> 5) & 7u; }
    static void SetStage(u32* puWords, u32 uStage, u32 uColorSource, u32 uModifier, u32 uBlendMode);
    static u32 GetMode(const u32* puWords) { return (puWords[1] >> ATMOSPHERE_CALC_MODE) & 3u; }
    static void SetMode(u32* puWords, u32 uMode);
    // Any stage reading the interpolated world normal: colour source 1, 2 or 4, or modifier 4.
    static bool NeedsWorldNormal(const u32* puWords);
    static bool HasAtmosphere(const u32* puWords) { return GetMode(puWords) != 0; }

private:
    static u32 Byte(const u32* puWords, u32 uStage)
    {
        return uStage < 4 ? (puWords[0] >> (8 * uStage)) & 0xFFu : puWords[1] & 0xFFu;
    }
};

// The pixel descriptor shares the material descriptor's layout.
class EnSkyMaterialPixelDescriptor : public EnSkyMaterialDescriptor
{
public:
    static constexpr const char* IDENTIFIER = "EnSkyMaterialPixelDescriptor";
};

// One word: the mode in bits 0-1, bit 2 when the vertex program passes the world normal.
class EnSkyMaterialVertexDescriptor
{
public:
    static constexpr const char* IDENTIFIER = "EnSkyMaterialVertexDescriptor";
    static constexpr u32 WORD_COUNT = 1;
    static constexpr u32 PASSES_NORMAL = 0x4;
    static u32 GetMode(const u32* puWords) { return puWords[0] & 3u; }
    static bool PassesNormal(const u32* puWords) { return (puWords[0] & PASSES_NORMAL) != 0; }
    static bool HasAtmosphere(const u32* puWords) { return GetMode(puWords) != 0; }
};

//-----------------------------------------------------------------------------
// the material
//-----------------------------------------------------------------------------

class EnSkyMaterial : public EnFragmentMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnSkyMaterial;
    static constexpr u16 VERTEX_PROGRAM_VERSION = 1;
    static constexpr u16 GEOMETRY_PROGRAM_VERSION = 0;
    static constexpr u16 PIXEL_PROGRAM_VERSION = 2;
    static constexpr u32 STAGE_COUNT = EnSkyMaterialDescriptor::STAGE_COUNT;
    static constexpr u32 NAME_BUFFER_SIZE = 64;
    // Stage selections.
    enum EColorSource : u32
    {
        COLOR_CUSTOM = 0,
        COLOR_CUBE_MAP = 1,
        COLOR_GRADIENT = 2,
        COLOR_FOG = 3,
        COLOR_ORIENTED_CUBE_MAP = 4,
    };
    enum EModifier : u32
    {
        MODIFIER_CUSTOM = 0,
        MODIFIER_NONE = 1,
        MODIFIER_ALPHA = 2,
        MODIFIER_CONSTANT = 3,
        MODIFIER_HORIZON_BIAS = 4,
        MODIFIER_UNUSED = 5,
    };
    enum EBlendMode : u32
    {
        BLEND_CUSTOM = 0,
        BLEND_MULTIPLY = 1,
        BLEND_ADD = 2,
        BLEND_INTERPOLATE = 3,
    };
    enum EMode : u32
    {
        MODE_NONE = 0,
        MODE_PER_VERTEX = 1,
        MODE_PER_PIXEL = 2,
    };

    // The registered "EnSkyMaterial" when it is one (or a subclass), else a new one with its fallbacks. The caller
    // takes its own reference.
    static EnSkyMaterial* Create();
    // The library comes first of the node libraries, then the sky and the atmosphere libraries.
    EnSkyMaterial(EnMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches,
                  const EnFixedString& kName = EnFixedString("EnSkyMaterial"));
    ~EnSkyMaterial() override;

    //-----------------------------------------------------------------------------
    // extra data on a dome mesh
    //-----------------------------------------------------------------------------
    // "g_Stage" + stage + suffix.
    static EnFixedString MakeStageConstantName(u32 uStage, const char* pcSuffix);
    // False, the outputs untouched, when the stage has no integer configuration.
    static bool GetStageConfiguration(const EnObjectNET* pkObject, u32 uStage, u32& uColorSource, u32& uModifier,
                                      u32& uBlendMode);
    static void RemoveStageConfiguration(EnObjectNET* pkObject, u32 uStage);
    static void SetStageConfiguration(EnObjectNET* pkObject, u32 uStage, u32 uColorSource, u32 uModifier,
                                      u32 uBlendMode);
    static void SetAtmosphericCalculationMode(EnObjectNET* pkObject, u32 uMode);

    //-----------------------------------------------------------------------------
    // framework slots
    //-----------------------------------------------------------------------------
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    u32 GetMaterialDescriptorSize() override { return EnSkyMaterialDescriptor::WORD_COUNT; }
    u32 GetVertexProgramDescriptorSize() override { return EnSkyMaterialVertexDescriptor::WORD_COUNT; }
    u32 GetGeometryProgramDescriptorSize() override { return 0; }
    u32 GetPixelProgramDescriptorSize() override { return EnSkyMaterialPixelDescriptor::WORD_COUNT; }
    void AddDefaultFallbacks() override {}
    bool GenerateDescriptor(EnRenderObject* pkGeometry, EnPropertyState* pkState, EnDynamicEffectState* pkEffects,
                            EnMaterialDescriptor& kDescriptor) override;
    bool GenerateVertexShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override;
    bool GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor) override;
    bool GenerateGeometryShadeTree(Context&, EnGPUProgramDescriptor*) override { return true; }
    u32 GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                u32& uPassCount) override;
    u32 VerifyShaderPrograms(EnGPUProgram* pkVertex, EnGPUProgram* pkGeometry, EnGPUProgram* pkPixel) override;
    EnShader* CreateShader(EnMaterialDescriptor* pkDescriptor) override;
    bool InitializeShader(EnShader* pkShader, EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                          u32 uPassCount) override;

    //-----------------------------------------------------------------------------
    // extension hooks
    //-----------------------------------------------------------------------------
    // None in this class.
    virtual EnMaterialResource* MakeCustomStageColor(Context& kContext, u32 uSelection, u32 uStage,
                                                     EnGPUProgramDescriptor* pkDescriptor, EnMaterialResource* pkNormal);
    virtual EnMaterialResource* MakeCustomStageModifier(Context& kContext, u32 uSelection, u32 uStage,
                                                        EnGPUProgramDescriptor* pkDescriptor,
                                                        EnMaterialResource* pkNormal);
    virtual EnMaterialNode* MakeCustomBlend(Context& kContext, u32 uSelection, u32 uStage,
                                            EnGPUProgramDescriptor* pkDescriptor, EnMaterialResource* pkNormal);

    // The descriptor texts: "ATMOSPHERE_CALC_MODE = n".
    static EnString GetDescriptorText(u32 uMode);

private:
    struct Splits;
    struct Builder;
    friend struct Builder;

    EnFixedString m_kDescriptorName;
    EnFixedString m_kVertexDescriptorName;
    EnFixedString m_kPixelDescriptorName;
};
