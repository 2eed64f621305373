// EnSkyMaterial: descriptor fields, the dome's extra data, descriptor generation and split, the vertex declaration
// and the vertex and pixel graphs with their stage steps.
//
// Sections: descriptors; construction and extra data; descriptor generation and split; programs, shader and
// declaration; graph steps; the vertex graph; the pixel graph.
#include "engine/frame/EnSkyMaterial.h"

#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnSkyFragments.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnShaderAttributeDesc.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnShaderDeclaration.h"
#include "engine/material/shader/EnShaderConstantMap.h"

#include <cstdio>

namespace
{
using Resource = EnMaterialResource;
using A = EnShaderAttributeDesc;

EnFixedString SkyF(const char* pc)
{
    return EnFixedString(pc);
}

// Widths of the descriptor fields: larger configuration values are refused, not cut.
constexpr u32 MAX_COLOR_SOURCE = 7;
constexpr u32 MAX_MODIFIER = 7;
constexpr u32 MAX_BLEND_MODE = 3;
constexpr u32 MAX_MODE = 2;
constexpr u32 EFFECT_DIRECTIONAL_LIGHT = 3;
constexpr u32 EFFECT_SHADOW_DIRECTIONAL_LIGHT = 6;
constexpr u32 OBJECT_WORLD_DIRECTION = 10;
constexpr u32 DECLARATION_FLOAT3 = 2;
} // namespace

//-----------------------------------------------------------------------------
// descriptors
//-----------------------------------------------------------------------------

void EnSkyMaterialDescriptor::SetStage(u32* puWords, u32 uStage, u32 uColorSource, u32 uModifier, u32 uBlendMode)
{
    const u32 uByte = (uColorSource & 7u) | ((uBlendMode & 3u) << 3) | ((uModifier & 7u) << 5);
    if (uStage < 4)
        puWords[0] = (puWords[0] & ~(0xFFu << (8 * uStage))) | (uByte << (8 * uStage));
    else
        puWords[1] = (puWords[1] & ~0xFFu) | uByte;
}

void EnSkyMaterialDescriptor::SetMode(u32* puWords, u32 uMode)
{
    puWords[1] = (puWords[1] & ~(3u << ATMOSPHERE_CALC_MODE)) | ((uMode & 3u) << ATMOSPHERE_CALC_MODE);
}

bool EnSkyMaterialDescriptor::NeedsWorldNormal(const u32* puWords)
{
    for (u32 s = 0; s < STAGE_COUNT; ++s) {
        const u32 uSource = GetColorSource(puWords, s);
        if (uSource == 1 || uSource == 2 || uSource == 4 || GetModifier(puWords, s) == 4)
            return true;
    }
    return false;
}

//-----------------------------------------------------------------------------
// construction and extra data
//-----------------------------------------------------------------------------

EnSkyMaterial* EnSkyMaterial::Create()
{
    EnMaterial* pkFound = EnMaterial::GetMaterial(SkyF("EnSkyMaterial"));
    if (pkFound)
        for (const EnRTTI* pk = pkFound->GetRTTI(); pk; pk = pk->GetBaseRTTI())
            if (pk == &ms_RTTI)
                return static_cast<EnSkyMaterial*>(pkFound);
    EnSkyMaterial* pkMaterial = new EnSkyMaterial(nullptr, true);
    pkMaterial->AddDefaultFallbacks();
    return pkMaterial;
}

EnSkyMaterial::EnSkyMaterial(EnMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches, const EnFixedString& kName)
    : EnFragmentMaterial(pkLibrary, kName, VERTEX_PROGRAM_VERSION, GEOMETRY_PROGRAM_VERSION, PIXEL_PROGRAM_VERSION,
                         false),
      m_kDescriptorName(EnSkyMaterialDescriptor::IDENTIFIER),
      m_kVertexDescriptorName(EnSkyMaterialVertexDescriptor::IDENTIFIER),
      m_kPixelDescriptorName(EnSkyMaterialPixelDescriptor::IDENTIFIER)
{
    AddNodeLibrary(EnSkyFragments::CreateSkyLibrary());
    AddNodeLibrary(EnSkyFragments::CreateAtmosphereLibrary());
    // After the libraries: the caches' versions count them.
    if (bAutoCreateCaches)
        TakeDefaultProgramCaches();
}

EnSkyMaterial::~EnSkyMaterial() = default;

EnFixedString EnSkyMaterial::MakeStageConstantName(u32 uStage, const char* pcSuffix)
{
    char acName[NAME_BUFFER_SIZE];
    std::snprintf(acName, sizeof(acName), "g_Stage%u%s", uStage, pcSuffix ? pcSuffix : "");
    return EnFixedString(acName);
}

bool EnSkyMaterial::GetStageConfiguration(const EnObjectNET* pkObject, u32 uStage, u32& uColorSource,
                                          u32& uModifier, u32& uBlendMode)
{
    if (!pkObject)
        return false;
    auto* pkData = EnDynamicCast<EnIntegerExtraData>(pkObject->GetExtraData(MakeStageConstantName(uStage,
                                                                                                   "Configuration")));
    if (!pkData)
        return false;
    const u32 uValue = u32(pkData->GetValue());
    uColorSource = (uValue >> 16) & 0xFFu;
    uModifier = (uValue >> 8) & 0xFFu;
    uBlendMode = uValue & 0xFFu;
    return true;
}

void EnSkyMaterial::RemoveStageConfiguration(EnObjectNET* pkObject, u32 uStage)
{
    if (pkObject)
        pkObject->RemoveExtraData(MakeStageConstantName(uStage, "Configuration"));
}

void EnSkyMaterial::SetStageConfiguration(EnObjectNET* pkObject, u32 uStage, u32 uColorSource, u32 uModifier,
                                          u32 uBlendMode)
{
    if (!pkObject)
        return;
    const i32 iValue = i32(((uColorSource & 0xFFu) << 16) | ((uModifier & 0xFFu) << 8) | (uBlendMode & 0xFFu));
    const EnFixedString kName = MakeStageConstantName(uStage, "Configuration");
    if (auto* pkData = EnDynamicCast<EnIntegerExtraData>(pkObject->GetExtraData(kName))) {
        pkData->SetValue(iValue);
        return;
    }
    pkObject->RemoveExtraData(kName);
    pkObject->AddExtraData(kName, new EnIntegerExtraData(iValue));
}

void EnSkyMaterial::SetAtmosphericCalculationMode(EnObjectNET* pkObject, u32 uMode)
{
    if (!pkObject)
        return;
    const EnFixedString kName("g_AtmosphericCalculationMode");
    if (auto* pkData = EnDynamicCast<EnIntegerExtraData>(pkObject->GetExtraData(kName))) {
        pkData->SetValue(i32(uMode));
        return;
    }
    pkObject->AddExtraData(kName, new EnIntegerExtraData(i32(uMode)));
}

EnString EnSkyMaterial::GetDescriptorText(u32 uMode)
{
    EnString kText = EnString::EnStringWithCapacity(256u);
    kText += "ATMOSPHERE_CALC_MODE";
    kText += " = ";
    char acValue[16];
    std::snprintf(acValue, sizeof(acValue), "%d", int(uMode));
    kText += acValue;
    return kText;
}

//-----------------------------------------------------------------------------
// descriptor generation and split
//-----------------------------------------------------------------------------

bool EnSkyMaterial::GenerateDescriptor(EnRenderObject* pkGeometry, EnPropertyState* pkState,
                                       EnDynamicEffectState* pkEffects, EnMaterialDescriptor& kDescriptor)
{
    using D = EnSkyMaterialDescriptor;
    if (!pkState || kDescriptor.GetWordCount() < D::WORD_COUNT)
        return false;
    if (kDescriptor.GetIdentifier() != m_kDescriptorName)
        kDescriptor.SetIdentifier(m_kDescriptorName);
    u32* puWords = kDescriptor.GetWords();
    puWords[0] = puWords[1] = 0;
    if (pkGeometry && (pkGeometry->RequiresMaterialOption(SkyF("TRANSFORM_SKINNED")) ||
                       pkGeometry->RequiresMaterialOption(SkyF("TRANSFORM_INSTANCED")) ||
                       pkGeometry->RequiresMaterialOption(SkyF("MORPHING"))))
        return false;

    u32 uMode = 0;
    if (pkGeometry)
        if (auto* pkData =
                EnDynamicCast<EnIntegerExtraData>(pkGeometry->GetExtraData(SkyF("g_AtmosphericCalculationMode"))))
            uMode = u32(pkData->GetValue());
    // Mode 3 and beyond are no modes.
    if (uMode > MAX_MODE)
        return false;
    D::SetMode(puWords, uMode);
    if (pkEffects && uMode != 0) {
        bool bDirectional = false;
        for (const EnDynamicEffectState::ListItem* pk = pkEffects->GetLightList(); pk && !bDirectional;
             pk = pk->m_pkNext) {
            const u32 uType = pk->m_pkEffect ? pk->m_pkEffect->GetEffectType() : 0;
            bDirectional = uType == EFFECT_DIRECTIONAL_LIGHT || uType == EFFECT_SHADOW_DIRECTIONAL_LIGHT;
        }
        if (!bDirectional)
            return false;
    }

    auto has = [&](u32 uStage, const char* pcSuffix) {
        return pkGeometry && pkGeometry->GetExtraData(MakeStageConstantName(uStage, pcSuffix)) != nullptr;
    };
    for (u32 s = 0; s < STAGE_COUNT; ++s) {
        u32 uSource = COLOR_CUSTOM, uModifier = MODIFIER_UNUSED, uBlend = BLEND_CUSTOM;
        GetStageConfiguration(pkGeometry, s, uSource, uModifier, uBlend);
        if (uSource > MAX_COLOR_SOURCE || uModifier > MAX_MODIFIER || uBlend > MAX_BLEND_MODE)
            return false;
        if (uSource == COLOR_CUBE_MAP) {
            auto* pkTexturing = static_cast<EnTexturingProperty*>(pkState->GetProperty(EnProperty::TEXTURING));
            if (!pkTexturing || !pkTexturing->GetShaderMap(s))
                return false;
        } else if (uSource == COLOR_GRADIENT) {
            if (!has(s, "GradientExponent") || !has(s, "GradientHorizonBias") || !has(s, "GradientHorizonColor") ||
                !has(s, "GradientZenithColor"))
                return false;
        } else if (uSource == COLOR_FOG) {
            if (!pkState->GetProperty(EnProperty::FOG))
                return false;
        }
        if (uModifier == MODIFIER_CONSTANT && !has(s, "ModifierConstant"))
            return false;
        if (uModifier == MODIFIER_HORIZON_BIAS && (!has(s, "ModifierExponent") || !has(s, "ModifierHorizonBias")))
            return false;
        D::SetStage(puWords, s, uSource, uModifier, uBlend);
    }
    return true;
}

u32 EnSkyMaterial::GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses, u32,
                                           u32& uPassCount)
{
    uPassCount = 0;
    if (!pkDescriptor || !pkPasses || pkDescriptor->GetIdentifier() != m_kDescriptorName ||
        pkDescriptor->GetWordCount() < EnSkyMaterialDescriptor::WORD_COUNT)
        return ERROR_WRONG_DESCRIPTOR;
    RenderPassDescriptor& kPass = pkPasses[0];
    if (!kPass.m_pkVertexDesc || kPass.m_pkVertexDesc->GetWordCount() < EnSkyMaterialVertexDescriptor::WORD_COUNT ||
        !kPass.m_pkPixelDesc || kPass.m_pkPixelDesc->GetWordCount() < EnSkyMaterialPixelDescriptor::WORD_COUNT)
        kPass.CreateDescriptors(EnSkyMaterialVertexDescriptor::WORD_COUNT, 0, EnSkyMaterialPixelDescriptor::WORD_COUNT);
    // The dome's depth and stencil properties decide its states.
    kPass.m_uRenderStateFlag = 1;
    kPass.m_bResetObjectOffsets = 1;
    kPass.m_pkVertexDesc->SetIdentifier(m_kVertexDescriptorName);
    kPass.m_pkPixelDesc->SetIdentifier(m_kPixelDescriptorName);
    const u32* puMaterial = pkDescriptor->GetWords();
    u32* puPixel = kPass.m_pkPixelDesc->GetWords();
    puPixel[0] = puMaterial[0];
    puPixel[1] = puMaterial[1];
    u32* puVertex = kPass.m_pkVertexDesc->GetWords();
    puVertex[0] = EnSkyMaterialDescriptor::GetMode(puMaterial) |
                  (EnSkyMaterialDescriptor::NeedsWorldNormal(puPixel) ? EnSkyMaterialVertexDescriptor::PASSES_NORMAL
                                                                      : 0u);
    uPassCount = 1;
    return 0;
}

//-----------------------------------------------------------------------------
// programs, shader and declaration
//-----------------------------------------------------------------------------

u32 EnSkyMaterial::VerifyShaderPrograms(EnGPUProgram* pkVertex, EnGPUProgram*, EnGPUProgram* pkPixel)
{
    return (pkVertex ? 0 : FAILURE_VERTEX_PROGRAM) | (pkPixel ? 0 : FAILURE_PIXEL_PROGRAM);
}

EnShader* EnSkyMaterial::CreateShader(EnMaterialDescriptor* pkDescriptor)
{
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    return pkRenderer ? pkRenderer->CreateFragmentShader(pkDescriptor) : nullptr;
}

bool EnSkyMaterial::InitializeShader(EnShader* pkShader, EnMaterialDescriptor*, RenderPassDescriptor*, u32)
{
    if (!pkShader)
        return false;
    EnPointer<EnShaderDeclaration> spDeclaration(EnShaderDeclaration::Create(15, 1));
    if (!spDeclaration)
        return false;
    spDeclaration->SetStandardInput(0, EnShaderDeclaration::INPUT_POSITION0, DECLARATION_FLOAT3, 0);
    spDeclaration->SetStandardInput(1, EnShaderDeclaration::INPUT_NORMAL, DECLARATION_FLOAT3, 0);
    pkShader->SetSemanticAdapterTableFromDeclaration(spDeclaration);
    return true;
}

EnMaterialResource* EnSkyMaterial::MakeCustomStageColor(Context&, u32, u32, EnGPUProgramDescriptor*, Resource*)
{
    return nullptr;
}

EnMaterialResource* EnSkyMaterial::MakeCustomStageModifier(Context&, u32, u32, EnGPUProgramDescriptor*, Resource*)
{
    return nullptr;
}

EnMaterialNode* EnSkyMaterial::MakeCustomBlend(Context&, u32, u32, EnGPUProgramDescriptor*, Resource*)
{
    return nullptr;
}

//-----------------------------------------------------------------------------
// graph steps
//-----------------------------------------------------------------------------

// The split outputs and single constants the atmosphere pieces read.
struct EnSkyMaterial::Splits
{
    Resource* m_pkHDRExposure = nullptr;
    EnMaterialNode* m_pkFrameData = nullptr;
    EnMaterialNode* m_pkScaleDepth = nullptr;
    EnMaterialNode* m_pkPlanet = nullptr;
    EnMaterialNode* m_pkScattering = nullptr;
    Resource* m_pkInvWavelength4 = nullptr;
    Resource* m_pkUpVector = nullptr;
    Resource* m_pkFloatSamples = nullptr;
    Resource* m_pkIntSamples = nullptr;
};

struct EnSkyMaterial::Builder
{
    enum ERequest : u32
    {
        WANT_HDR = 0x01,
        WANT_FRAME = 0x02,
        WANT_SCALE_DEPTH = 0x04,
        WANT_PLANET = 0x08,
        WANT_SCATTERING = 0x10,
        WANT_INV_WAVELENGTH = 0x20,
        WANT_UP = 0x40,
        WANT_FLOAT_SAMPLES = 0x80,
        WANT_INT_SAMPLES = 0x100,
        WANT_ALL = 0x1FF,
    };

    EnSkyMaterial& m_kMaterial;
    Context& m_kContext;
    EnGPUProgramDescriptor* m_pkDescriptor;
    Resource* m_pkNormal = nullptr;
    bool m_bFailed = false;

    // A fresh fragment in the graph; a missing one fails the build.
    EnMaterialNode* Node(const char* pcName)
    {
        EnMaterialNode* pkNode = m_kMaterial.GetFragmentNode(SkyF(pcName));
        if (!pkNode) {
            m_bFailed = true;
            return nullptr;
        }
        m_kContext.m_spGraph->AddNode(pkNode);
        return pkNode;
    }
    static Resource* Out(EnMaterialNode* pkNode, const char* pcVariable)
    {
        return pkNode ? pkNode->GetOutputResourceByVariableName(SkyF(pcVariable)) : nullptr;
    }
    // A link without a source is left out; the input keeps its default.
    void Link(Resource* pkOutput, EnMaterialNode* pkNode, const char* pcInput)
    {
        if (pkOutput && pkNode && !m_kContext.m_spGraph->ConnectByName(pkOutput, SkyF(pcInput), pkNode))
            m_bFailed = true;
    }
    Resource* Attribute(const char* pcName, u32 uType)
    {
        return m_kMaterial.AddAttributeConstant(m_kContext.m_spUniforms, pcName, uType, 1);
    }
    Resource* StageAttribute(u32 uStage, const char* pcSuffix, u32 uType)
    {
        return Attribute(MakeStageConstantName(uStage, pcSuffix).GetString(), uType);
    }
    Resource* Predefined(const char* pcMapping, u32 uRegisters)
    {
        u32 uId = 0, uNumber = 0;
        if (!EnShaderConstantMap::LookUpPredefinedMapping(pcMapping, uId, uNumber)) {
            m_bFailed = true;
            return nullptr;
        }
        return m_kMaterial.AddPredefinedConstant(m_kContext.m_spUniforms, uId, uRegisters, 1, 0);
    }
    Resource* SunDirection()
    {
        return m_kMaterial.AddObjectConstant(m_kContext.m_spUniforms, OBJECT_WORLD_DIRECTION,
                                             EnShaderConstantMap::OBJECT_DIRECTIONAL_LIGHT, 0, "Dir", 1);
    }
    EnMaterialNode* Split(const char* pcFragment, const char* pcConstant, const char* pcInput)
    {
        EnMaterialNode* pkNode = Node(pcFragment);
        Link(Attribute(pcConstant, A::TYPE_POINT4), pkNode, pcInput);
        return pkNode;
    }

    void AddConstantSplits(u32 uWanted, Splits& k)
    {
        if (uWanted & WANT_HDR)
            k.m_pkHDRExposure = Attribute("g_HDRExposure", A::TYPE_FLOAT);
        if (uWanted & WANT_FRAME)
            k.m_pkFrameData = Split("SplitFrameData", "g_FrameData", "scFrameData");
        if (uWanted & WANT_SCALE_DEPTH)
            k.m_pkScaleDepth = Split("SplitAtmosphericScaleDepth", "g_AtmosphericScaleDepth", "scAtmosphericScaleDepth");
        if (uWanted & WANT_PLANET)
            k.m_pkPlanet = Split("SplitPlanetDimensions", "g_PlanetDimensions", "scPlanetDimensions");
        if (uWanted & WANT_SCATTERING)
            k.m_pkScattering = Split("SplitAtmosphericScatteringConsts", "g_AtmosphericScatteringConsts",
                                     "scAtmosphericScatteringConsts");
        if (uWanted & WANT_INV_WAVELENGTH)
            k.m_pkInvWavelength4 = Attribute("g_RGBInvWavelength4", A::TYPE_POINT3);
        if (uWanted & WANT_UP)
            k.m_pkUpVector = Attribute("g_UpVector", A::TYPE_POINT3);
        if (uWanted & WANT_FLOAT_SAMPLES)
            k.m_pkFloatSamples = Attribute("g_fNumSamples", A::TYPE_FLOAT);
        if (uWanted & WANT_INT_SAMPLES)
            k.m_pkIntSamples = Attribute("g_iNumSamples", A::TYPE_UNSIGNED_INT);
    }

    void AddScattering(Resource* pkWorldView, const Splits& k, Resource*& rpkRayleigh, Resource*& rpkMie)
    {
        Resource* pkSun = SunDirection();
        EnMaterialNode* pkPath = Node("CalcPathThroughAtmosphere");
        Link(pkWorldView, pkPath, "WorldView");
        Link(k.m_pkUpVector, pkPath, "upVector");
        Link(Out(k.m_pkPlanet, "fOuterRadius"), pkPath, "RA");
        Link(Out(k.m_pkPlanet, "fOuterRadius2"), pkPath, "RA2");
        Link(Out(k.m_pkPlanet, "fInnerRadius"), pkPath, "RE");
        Link(Out(k.m_pkPlanet, "fInnerRadius2"), pkPath, "RE2");
        EnMaterialNode* pkScatter = Node("CalcAtmosphericScatteringValues");
        for (const char* pcName : {"CameraPos", "fNear", "fFar", "fCameraHeight"})
            Link(Out(pkPath, pcName), pkScatter, pcName);
        Link(pkWorldView, pkScatter, "WorldView");
        Link(Out(k.m_pkFrameData, "fPhaseConstant"), pkScatter, "fG");
        Link(Out(k.m_pkFrameData, "fPhaseConstant2"), pkScatter, "fG2");
        Link(Out(k.m_pkFrameData, "fCameraHeight2"), pkScatter, "fCameraHeight2");
        for (const char* pcName : {"fScale", "fScaleDepth", "fScaleOverScaleDepth", "fSunSizeMultiplier"})
            Link(Out(k.m_pkScaleDepth, pcName), pkScatter, pcName);
        for (const char* pcName : {"fOuterRadius", "fOuterRadius2", "fInnerRadius", "fInnerRadius2"})
            Link(Out(k.m_pkPlanet, pcName), pkScatter, pcName);
        for (const char* pcName : {"fKm4PI", "fKr4PI", "fKmESun", "fKrESun"})
            Link(Out(k.m_pkScattering, pcName), pkScatter, pcName);
        Link(k.m_pkIntSamples, pkScatter, "nSamples");
        Link(k.m_pkFloatSamples, pkScatter, "fSamples");
        Link(k.m_pkInvWavelength4, pkScatter, "RGBInvWavelength4");
        Link(pkSun, pkScatter, "SunDirection");
        rpkRayleigh = Out(pkScatter, "RayleighRGBScattering");
        rpkMie = Out(pkScatter, "MieRGBScattering");
    }

    Resource* AddAtmosphericColor(Resource* pkWorldView, Resource* pkRayleigh, Resource* pkMie, const Splits& k)
    {
        EnMaterialNode* pkColor = Node("CalcAtmosphericColor");
        Link(pkWorldView, pkColor, "WorldView");
        Link(SunDirection(), pkColor, "SunDirection");
        Link(pkRayleigh, pkColor, "RayleighRGBScattering");
        Link(pkMie, pkColor, "MieRGBScattering");
        Link(Out(k.m_pkFrameData, "fPhaseConstant"), pkColor, "g");
        Link(Out(k.m_pkFrameData, "fPhaseConstant2"), pkColor, "g2");
        Link(Out(k.m_pkScaleDepth, "fSunSizeMultiplier"), pkColor, "fSunSizeMultiplier");
        EnMaterialNode* pkTone = Node("HDRToneMapping");
        Link(Out(pkColor, "result"), pkTone, "inColor");
        Link(k.m_pkHDRExposure, pkTone, "HDRExposure");
        return Out(pkTone, "outColor");
    }

    Resource* AddHorizonBias(Resource* pkUp, Resource* pkExponent, Resource* pkBias)
    {
        EnMaterialNode* pkNode = Node("CalcHorizonBias");
        Link(m_pkNormal, pkNode, "Normal");
        Link(pkUp, pkNode, "UpVector");
        Link(pkExponent, pkNode, "Exponent");
        Link(pkBias, pkNode, "HorizonBias");
        return Out(pkNode, "OutValue");
    }

    // An output of the uniforms node bound to the stage's texture slot.
    Resource* AddStageSampler(u32 uStage)
    {
        return m_kContext.m_spUniforms->AddOutputResource(
            SkyF("samplerCUBE"), SkyF("Shader"), SkyF(""),
            MakeStageConstantName(uStage, "SkyCubeMap"), 1, EnMaterialResource::SOURCE_PREDEFINED, 0, uStage);
    }

    Resource* AddStageColor(u32 uSource, u32 uStage)
    {
        switch (uSource) {
        case COLOR_CUBE_MAP: {
            EnMaterialNode* pkSample = Node("SampleCubeMap");
            Link(AddStageSampler(uStage), pkSample, "Sampler");
            Link(m_pkNormal, pkSample, "SamplePoint");
            return Out(pkSample, "OutColor");
        }
        case COLOR_GRADIENT: {
            Resource* pkBias =
                AddHorizonBias(Attribute("g_UpVector", A::TYPE_POINT3), StageAttribute(uStage, "GradientExponent", A::TYPE_FLOAT),
                               StageAttribute(uStage, "GradientHorizonBias", A::TYPE_FLOAT));
            Resource* pkHorizon = StageAttribute(uStage, "GradientHorizonColor", A::TYPE_COLOR);
            Resource* pkZenith = StageAttribute(uStage, "GradientZenithColor", A::TYPE_COLOR);
            EnMaterialNode* pkBlend = Node("BlendValueInterpolate");
            Link(pkHorizon, pkBlend, "ValueA");
            Link(pkZenith, pkBlend, "ValueB");
            Link(pkBias, pkBlend, "Modifier");
            return Out(pkBlend, "OutValue");
        }
        case COLOR_FOG:
            return Predefined("FogColor", 1);
        case COLOR_ORIENTED_CUBE_MAP: {
            Resource* pkSampler = AddStageSampler(uStage);
            Resource* pkOrientation = StageAttribute(uStage, "SkyboxOrientation", A::TYPE_MATRIX4);
            EnMaterialNode* pkTurn = Node("TransformDirection");
            Link(m_pkNormal, pkTurn, "OriginalDir");
            Link(pkOrientation, pkTurn, "TransformMatrix");
            EnMaterialNode* pkSample = Node("SampleCubeMap");
            Link(pkSampler, pkSample, "Sampler");
            Link(Out(pkTurn, "TransformDir"), pkSample, "SamplePoint");
            return Out(pkSample, "OutColor");
        }
        default:
            return m_kMaterial.MakeCustomStageColor(m_kContext, uSource, uStage, m_pkDescriptor, m_pkNormal);
        }
    }

    Resource* AddStageModifier(u32 uModifier, u32 uStage, Resource* pkStageColor)
    {
        switch (uModifier) {
        case MODIFIER_NONE:
            return nullptr;
        case MODIFIER_ALPHA: {
            EnMaterialNode* pkNode = Node("ExtractAlphaValue");
            Link(pkStageColor, pkNode, "Value");
            return Out(pkNode, "OutValue");
        }
        case MODIFIER_CONSTANT:
            return StageAttribute(uStage, "ModifierConstant", A::TYPE_FLOAT);
        case MODIFIER_HORIZON_BIAS:
            return AddHorizonBias(Attribute("g_UpVector", A::TYPE_POINT3),
                                  StageAttribute(uStage, "ModifierExponent", A::TYPE_FLOAT),
                                  StageAttribute(uStage, "ModifierHorizonBias", A::TYPE_FLOAT));
        default:
            return m_kMaterial.MakeCustomStageModifier(m_kContext, uModifier, uStage, m_pkDescriptor, m_pkNormal);
        }
    }

    EnMaterialNode* AddStageBlend(u32 uMode, u32 uStage)
    {
        switch (uMode) {
        case BLEND_MULTIPLY:
            return Node("BlendValueMultiply");
        case BLEND_ADD:
            return Node("BlendValueAdd");
        case BLEND_INTERPOLATE:
            return Node("BlendValueInterpolate");
        default: {
            EnMaterialNode* pkNode = m_kMaterial.MakeCustomBlend(m_kContext, uMode, uStage, m_pkDescriptor, m_pkNormal);
            if (pkNode)
                m_kContext.m_spGraph->AddNode(pkNode);
            return pkNode;
        }
        }
    }
};

//-----------------------------------------------------------------------------
// the vertex graph
//-----------------------------------------------------------------------------

bool EnSkyMaterial::GenerateVertexShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor)
{
    using V = EnSkyMaterialVertexDescriptor;
    if (!pkDescriptor || !kContext.m_spGraph || pkDescriptor->GetWordCount() < V::WORD_COUNT)
        return false;
    const u32* puWords = pkDescriptor->GetWords();
    const u32 uMode = V::GetMode(puWords);
    kContext.m_spGraph->SetDescription(GetDescriptorText(uMode).GetText());
    if (!CreateShaderInputOutputNodes(kContext, PROGRAM_VERTEX))
        return false;
    Builder b{*this, kContext, pkDescriptor};
    Resource* pkWorldProj =
        kContext.m_spOutputs->AddInputResource(SkyF("float4"), SkyF("Position"), SkyF("World"), SkyF("WorldProj"));
    Resource* pkPosition =
        kContext.m_spInputs->AddOutputResource(SkyF("float3"),
                                               SkyF("Position"), SkyF("Local"), SkyF("Position"));
    Resource* pkWorld = b.Predefined("World", 4);
    Resource* pkWorldViewProj = b.Predefined("WorldViewProj", 4);

    EnMaterialNode* pkToWorld = b.Node("TransformPosition");
    b.Link(pkPosition, pkToWorld, "OriginalPos");
    b.Link(pkWorld, pkToWorld, "TransformMatrix");
    Resource* pkWorldPos = Builder::Out(pkToWorld, "TransformPos");

    if (V::PassesNormal(puWords)) {
        Resource* pkNormal =
            kContext.m_spInputs->AddOutputResource(SkyF("float3"), SkyF("Normal"), SkyF("Local"), SkyF("Normal"));
        EnMaterialNode* pkTurn = b.Node("TransformDirection");
        b.Link(pkNormal, pkTurn, "OriginalDir");
        b.Link(pkWorld, pkTurn, "TransformMatrix");
        Resource* pkOut =
            kContext.m_spOutputs->AddInputResource(SkyF("float3"), SkyF("TexCoord"), SkyF("World"), SkyF("Normal"));
        if (!kContext.m_spGraph->Connect(Builder::Out(pkTurn, "TransformDir"), pkOut))
            return false;
    }
    Resource* pkView = nullptr;
    if (V::HasAtmosphere(puWords)) {
        EnMaterialNode* pkViewNode = b.Node("CalcViewVector");
        b.Link(b.Predefined("EyePos", 1), pkViewNode, "CameraPos");
        b.Link(pkWorldPos, pkViewNode, "WorldPos");
        pkView = Builder::Out(pkViewNode, "ViewVector");
        Resource* pkOut =
            kContext.m_spOutputs->AddInputResource(SkyF("float3"), SkyF("TexCoord"), SkyF("World"), SkyF("WorldView"));
        if (!kContext.m_spGraph->Connect(pkView, pkOut))
            return false;
    }

    EnMaterialNode* pkToProj = b.Node("TransformPosition");
    b.Link(pkPosition, pkToProj, "OriginalPos");
    b.Link(pkWorldViewProj, pkToProj, "TransformMatrix");
    EnMaterialNode* pkDepth = b.Node("DestroyDepthInformation");
    b.Link(Builder::Out(pkToProj, "TransformPos"), pkDepth, "posProjectedIn");
    if (b.m_bFailed || !kContext.m_spGraph->Connect(Builder::Out(pkDepth, "posProjectedOut"), pkWorldProj))
        return false;

    if (uMode == MODE_PER_VERTEX) {
        Splits k;
        b.AddConstantSplits(Builder::WANT_ALL, k);
        Resource *pkRayleigh = nullptr, *pkMie = nullptr;
        b.AddScattering(pkView, k, pkRayleigh, pkMie);
        Resource* pkRayleighOut = kContext.m_spOutputs->AddInputResource(SkyF("float3"), SkyF("TexCoord"), SkyF("World"),
                                                                         SkyF("RayleighScattering"));
        Resource* pkMieOut = kContext.m_spOutputs->AddInputResource(SkyF("float3"), SkyF("TexCoord"), SkyF("World"),
                                                                    SkyF("MieScattering"));
        if (b.m_bFailed || !kContext.m_spGraph->Connect(pkRayleigh, pkRayleighOut) ||
            !kContext.m_spGraph->Connect(pkMie, pkMieOut))
            return false;
    }
    return !b.m_bFailed;
}

//-----------------------------------------------------------------------------
// the pixel graph
//-----------------------------------------------------------------------------

bool EnSkyMaterial::GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor)
{
    using P = EnSkyMaterialPixelDescriptor;
    if (!pkDescriptor || !kContext.m_spGraph || pkDescriptor->GetWordCount() < P::WORD_COUNT)
        return false;
    const u32* puWords = pkDescriptor->GetWords();
    const u32 uMode = P::GetMode(puWords);
    kContext.m_spGraph->SetDescription(GetDescriptorText(uMode).GetText());
    if (!CreateShaderInputOutputNodes(kContext, PROGRAM_PIXEL))
        return false;
    Builder b{*this, kContext, pkDescriptor};
    Resource* pkColor0 = kContext.m_spOutputs->AddInputResource(SkyF("float4"), SkyF("Color"), SkyF(""), SkyF("Color0"));
    Resource* pkCurrent = kContext.m_spStatics->AddOutputConstant(SkyF("float4"), SkyF("(0, 0, 0, 1)"));

    kContext.m_spInputs->AddOutputResource(SkyF("float4"), SkyF("Position"), SkyF("World"), SkyF("WorldProjPos"));
    if (P::NeedsWorldNormal(puWords))
        b.m_pkNormal =
            kContext.m_spInputs->AddOutputResource(SkyF("float3"), SkyF("TexCoord"), SkyF("World"), SkyF("Normal"));
    Resource* pkView = nullptr;
    if (P::HasAtmosphere(puWords))
        pkView = kContext.m_spInputs->AddOutputResource(SkyF("float3"), SkyF("TexCoord"), SkyF("World"),
                                                        SkyF("WorldView"));

    if (uMode != MODE_NONE) {
        Splits k;
        b.AddConstantSplits(Builder::WANT_HDR | Builder::WANT_FRAME | Builder::WANT_SCALE_DEPTH, k);
        Resource *pkRayleigh = nullptr, *pkMie = nullptr;
        if (uMode == MODE_PER_PIXEL) {
            b.AddConstantSplits(Builder::WANT_PLANET | Builder::WANT_SCATTERING | Builder::WANT_INV_WAVELENGTH |
                                    Builder::WANT_UP | Builder::WANT_FLOAT_SAMPLES | Builder::WANT_INT_SAMPLES,
                                k);
            b.AddScattering(pkView, k, pkRayleigh, pkMie);
        } else {
            pkRayleigh = kContext.m_spInputs->AddOutputResource(SkyF("float3"), SkyF("TexCoord"), SkyF("World"),
                                                                SkyF("RayleighScattering"));
            pkMie = kContext.m_spInputs->AddOutputResource(SkyF("float3"), SkyF("TexCoord"), SkyF("World"),
                                                           SkyF("MieScattering"));
        }
        pkCurrent = b.AddAtmosphericColor(pkView, pkRayleigh, pkMie, k);
    }

    for (u32 s = 0; s < STAGE_COUNT && !b.m_bFailed; ++s) {
        const u32 uModifier = P::GetModifier(puWords, s);
        if (uModifier == MODIFIER_UNUSED)
            continue;
        Resource* pkStageColor = b.AddStageColor(P::GetColorSource(puWords, s), s);
        Resource* pkFactor = b.AddStageModifier(uModifier, s, pkStageColor);
        EnMaterialNode* pkBlend = b.AddStageBlend(P::GetBlendMode(puWords, s), s);
        // A blend the hooks leave undecided gives no program.
        if (!pkBlend)
            return false;
        b.Link(pkCurrent, pkBlend, "ValueA");
        b.Link(pkStageColor, pkBlend, "ValueB");
        if (pkFactor && pkBlend->GetInputResourceByVariableName(SkyF("Modifier")))
            b.Link(pkFactor, pkBlend, "Modifier");
        pkCurrent = Builder::Out(pkBlend, "OutValue");
    }
    if (b.m_bFailed || !pkCurrent)
        return false;
    return kContext.m_spGraph->Connect(pkCurrent, pkColor0);
}
