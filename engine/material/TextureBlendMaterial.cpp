// TextureBlendMaterial: the weighted blend of the custom maps and the fallback that spreads them over passes.
#include "engine/material/TextureBlendMaterial.h"

#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"

namespace
{
using BlendP = EnStandardPixelProgramDescriptor;
using BlendV = EnStandardVertexProgramDescriptor;

EnMaterialResource* BlendOut(EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkNode ? pkNode->GetOutputResourceByVariableName(EnFixedString(pcVariable)) : nullptr;
}

bool BlendFeed(EnFragmentMaterial::Context& kContext, EnMaterialResource* pkOutput, EnMaterialNode* pkNode,
               const char* pcVariable)
{
    return pkOutput && pkNode && kContext.m_spGraph->ConnectByName(pkOutput, EnFixedString(pcVariable), pkNode);
}

EnMaterialResource* BlendLiteral(EnFragmentMaterial::Context& kContext, const char* pcType, const char* pcValue)
{
    return kContext.m_spStatics->AddOutputConstant(EnFixedString(pcType), EnFixedString(pcValue));
}
} // namespace

TextureBlendMaterial::TextureBlendMaterial(bool bAutoCreateCaches)
    : EnStandardMaterial(nullptr, EnFixedString(NAME), 0x1B01, 1, 0x2201, bAutoCreateCaches)
{
    AddNodeLibrary(CreateNodeLibrary());
    RegisterFallbacks();
}

void TextureBlendMaterial::RegisterFallbacks()
{
    AddFallbackFunction(&SplitBlendMapPasses);
    AddFallbackFunction(&MovePixelLightsToNewPass);
    AddFallbackFunction(&SplitVertexLightsFallback);
    AddFallbackFunction(&DropParallaxMapFallback);
    AddFallbackFunction(&DropParallaxThenSplitPixelLightsFallback);
}

void TextureBlendMaterial::AddDefaultFallbacks()
{
    RegisterFallbacks();
    EnFragmentMaterial::AddDefaultFallbacks();
}

bool TextureBlendMaterial::InsertCustomMaps(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                            u32& uMapsConsumed, Resource** ppkCoords, u32 uStandardCount, Resource*&,
                                            Resource*&, Resource*&, Resource*&, Resource*&, Resource*&, Resource*&,
                                            Resource*&, Resource*&, Resource*&, Resource*& rpkTextureColor,
                                            Resource*&)
{
    if (!pkDescriptor || pkDescriptor->GetWordCount() < BlendP::WORD_COUNT)
        return false;
    const BlendP kP(*pkDescriptor);
    Resource* apkSamples[BLEND_MAP_COUNT + 1] = {};
    for (u32 b = 0; b <= CONTROL_MAP_SLOT; ++b) {
        const u32 uKind = MAP_CUSTOM00 + b;
        if (!HasMapKind(uKind, kP))
            continue;
        Resource* pkCoord = GetTexCoordOfMapKind(uKind, kP, ppkCoords, uStandardCount);
        EnFixedString kName;
        u32 uInstance = 0;
        if (!pkCoord || !GetTextureNameAndIndex(uKind, kName, uInstance))
            return false;
        Resource* pkSampler = AddTextureSampler(kContext, kName.GetString(), 0, uInstance, 0);
        EnMaterialNode* pkSample = pkSampler ? InsertFragment(kContext, "TextureRGBASample") : nullptr;
        if (!pkSample || !BlendFeed(kContext, pkCoord, pkSample, "TexCoord") ||
            !BlendFeed(kContext, pkSampler, pkSample, "Sampler") ||
            !BlendFeed(kContext, BlendLiteral(kContext, "bool", "(false)"), pkSample, "Saturate"))
            return false;
        apkSamples[b] = BlendOut(pkSample, "ColorOut");
        ++uMapsConsumed;
    }
    Resource* apkWeights[BLEND_MAP_COUNT] = {};
    if (apkSamples[CONTROL_MAP_SLOT]) {
        if (!InsertSplitRGBA(kContext, apkSamples[CONTROL_MAP_SLOT], apkWeights[0], apkWeights[1], apkWeights[2],
                             apkWeights[3]))
            return false;
    } else {
        for (Resource*& rpkWeight : apkWeights)
            rpkWeight = BlendLiteral(kContext, "float3", "(0.25, 0.25, 0.25)");
    }
    Resource* pkSum = BlendLiteral(kContext, "float3", "(0.0, 0.0, 0.0)");
    for (u32 b = 0; b < BLEND_MAP_COUNT; ++b)
        if (apkSamples[b] && !InsertMultiplyAdd(kContext, apkSamples[b], apkWeights[b], pkSum, pkSum))
            return false;
    return InsertMultiply(kContext, rpkTextureColor, pkSum, rpkTextureColor);
}

bool TextureBlendMaterial::SplitBlendMapPasses(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                               RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                               u32& uFallbackData)
{
    if (!pkPasses || uPass >= uPassCount || !pkPasses[uPass].m_pkPixelDesc || !pkPasses[uPass].m_pkVertexDesc ||
        pkPasses[uPass].m_pkPixelDesc->GetWordCount() < BlendP::WORD_COUNT ||
        pkPasses[uPass].m_pkVertexDesc->GetWordCount() < BlendV::WORD_COUNT)
        return false;
    DropParallaxMapFallback(pkDescriptor, uFailureCode, uPass, pkPasses, uMaxPasses, uPassCount, uFallbackData);
    u32 auPresent[BLEND_MAP_COUNT] = {};
    u32 uCount = 0;
    {
        const BlendP kP(*pkPasses[uPass].m_pkPixelDesc);
        for (u32 b = 0; b < BLEND_MAP_COUNT; ++b)
            if (HasMapKind(MAP_CUSTOM00 + b, kP))
                auPresent[uCount++] = b;
    }
    if (uCount < 2)
        return false;
    const u32 uAdded = uCount - 1;
    if (uPassCount + uAdded > uMaxPasses)
        return false;
    for (u32 j = uPassCount; j-- > uPass + 1;)
        pkPasses[j + uAdded].CopyFrom(pkPasses[j]);
    for (u32 k = 1; k <= uAdded; ++k) {
        RenderPassDescriptor& kNew = pkPasses[uPass + k];
        kNew.CopyFrom(pkPasses[uPass]);
        kNew.m_bAlphaOverride = 1;
        kNew.m_bAlphaBlend = 1;
        kNew.m_bUsePreviousSrcBlend = 1;
        kNew.m_bUsePreviousDestBlend = 0;
        kNew.m_uSrcBlend = 0;
        kNew.m_uDestBlend = 0;
    }
    for (u32 k = 0; k < uCount; ++k) {
        RenderPassDescriptor& kPass = pkPasses[uPass + k];
        const u32 uMine = auPresent[k];
        for (u32 b = 0; b < BLEND_MAP_COUNT; ++b)
            if (b != uMine)
                DropMapFromPass(MAP_CUSTOM00 + b, kPass.m_pkVertexDesc, kPass.m_pkPixelDesc);
        if (uMine == 0)
            continue;
        for (u32 uKind : {u32(MAP_GLOW), u32(MAP_GLOSS), u32(MAP_BUMP)})
            DropMapFromPass(uKind, kPass.m_pkVertexDesc, kPass.m_pkPixelDesc);
        BlendP kP(*kPass.m_pkPixelDesc);
        BlendV kV(*kPass.m_pkVertexDesc);
        kP.Set(BlendP::ENVMAPTYPE, 0);
        kP.Set(BlendP::SPECULAR, 0);
        kV.Set(BlendV::SPECULAR, 0);
        kV.Set(BlendV::OUTPUTWORLDVIEW, 0);
        kP.Set(BlendP::WORLDVIEW, 0);
        kP.Set(BlendP::APPLYAMBIENT, 0);
        kP.Set(BlendP::APPLYEMISSIVE, 0);
    }
    uPassCount += uAdded;
    return true;
}
