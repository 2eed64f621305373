// ZrEnHighlightMaterial: its name and versions from the base, the highlight fragment spliced into the base's graph,
// and the descriptor bits that bring the world-space vectors to the pixel stage.
#include "scene/ZrEnHighlightMaterial.h"

#include "core/ZrLogger.h"

#include <string>

namespace
{
EnFixedString HighlightName(const EnFragmentMaterial* pkBase)
{
    const char* pcBase = pkBase->GetName().GetString();
    return EnFixedString((std::string(pcBase ? pcBase : "") + "_H").c_str());
}

bool IsStandard(const EnFragmentMaterial* pkMaterial)
{
    return pkMaterial->GetRTTI()->IsKindOf(&EnClassRecords::EnStandardMaterial);
}

EnMaterialResource* Input(EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkNode->GetInputResourceByVariableName(EnFixedString(pcVariable));
}

EnMaterialResource* Output(EnMaterialNode* pkNode, const char* pcVariable)
{
    return pkNode->GetOutputResourceByVariableName(EnFixedString(pcVariable));
}

// The link that feeds the input, or null.
EnMaterialResourceLink* LinkInto(EnMaterialNodeGraph* pkGraph, const EnMaterialResource* pkInput)
{
    for (u32 i = 0; i < pkGraph->GetLinkCount(); ++i)
        if (pkGraph->GetLinkAt(i)->GetInput() == pkInput)
            return pkGraph->GetLinkAt(i);
    return nullptr;
}

// The "VectorOut" of the first normalising fragment the output feeds, or null.
EnMaterialResource* NormalisedOutput(EnMaterialNodeGraph* pkGraph, const EnMaterialResource* pkOutput)
{
    if (!pkOutput)
        return nullptr;
    for (u32 i = 0; i < pkGraph->GetLinkCount(); ++i) {
        EnMaterialResourceLink* pkLink = pkGraph->GetLinkAt(i);
        if (pkLink->GetOutput() != pkOutput)
            continue;
        EnMaterialNode* pkNode = pkLink->GetInputNode();
        if (pkNode->GetName().EqualsText("Normalize") || pkNode->GetName().EqualsText("NormalizeFloat3"))
            return Output(pkNode, "VectorOut");
    }
    return nullptr;
}

bool ConnectUniform(EnMaterialNodeGraph* pkGraph, EnMaterialNode* pkUniforms, const char* pcName, const char* pcType,
                    const char* pcSemantic, EnMaterialResource* pkInput)
{
    // Source 4: the value is read from the object's extra data of the same name.
    EnMaterialResource* pkOutput = pkUniforms->AddOutputResource(EnFixedString(pcType), EnFixedString(pcSemantic),
                                                                 EnFixedString(""), EnFixedString(pcName), 1,
                                                                 EnMaterialResource::SOURCE_ATTRIBUTE);
    return pkOutput && pkInput && pkGraph->Connect(pkOutput, pkInput);
}
} // namespace

const EnRTTI ZrEnHighlightMaterial::ms_RTTI{"ZrEnHighlightMaterial", &EnClassRecords::EnFragmentMaterial};

ZrEnHighlightMaterial::ZrEnHighlightMaterial(EnFragmentMaterial* pkBase, EnMaterialNodeLibrary* pkLibrary)
    : EnFragmentMaterial(pkLibrary, HighlightName(pkBase), u16(pkBase->GetProgramVersion(PROGRAM_VERTEX) >> 16),
                         u16(pkBase->GetProgramVersion(PROGRAM_GEOMETRY) >> 16),
                         u16(pkBase->GetProgramVersion(PROGRAM_PIXEL) >> 16), true),
      m_pkBase(pkBase)
{
}

ZrEnHighlightMaterial::~ZrEnHighlightMaterial() = default;

bool ZrEnHighlightMaterial::GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor* pkDescriptor)
{
    if (!m_pkBase->GeneratePixelShadeTree(kContext, pkDescriptor))
        return false;
    EnMaterialNodeGraph* pkGraph = kContext.m_spGraph;
    if (!pkGraph || !kContext.m_spOutputs || !kContext.m_spUniforms)
        return false;
    EnPointer<EnMaterialNode> spFragment(GetFragmentNode(EnFixedString(FRAGMENT_NAME)));
    if (!spFragment)
        return false;
    pkGraph->AddNode(spFragment);

    // The final colour now passes through the fragment.
    EnMaterialNode* pkPixelOutput = kContext.m_spOutputs;
    EnMaterialResource* pkColor = nullptr;
    for (u32 i = 0; i < pkPixelOutput->GetInputCount() && !pkColor; ++i)
        if (pkPixelOutput->GetInputResource(i)->GetSemantic().EqualsText("Color"))
            pkColor = pkPixelOutput->GetInputResource(i);
    EnPointer<EnMaterialResourceLink> spOld(pkColor ? LinkInto(pkGraph, pkColor) : nullptr);
    if (!spOld || !pkGraph->Connect(spOld->GetOutput(), Input(spFragment, "ColorIn")) ||
        !pkGraph->Connect(Output(spFragment, "ColorOut"), pkColor) || !pkGraph->RemoveLink(spOld))
        return false;

    if (IsStandard(m_pkBase)) {
        EnMaterialNode* pkPixelInput = kContext.m_spInputs;
        if (!pkPixelInput)
            return false;
        EnMaterialResource* pkNormal = NormalisedOutput(pkGraph, Output(pkPixelInput, "WorldNormal"));
        EnMaterialResource* pkView = NormalisedOutput(pkGraph, Output(pkPixelInput, "WorldView"));
        if (!pkNormal || !pkView || !pkGraph->Connect(pkNormal, Input(spFragment, "NormalWS")) ||
            !pkGraph->Connect(pkView, Input(spFragment, "ViewWS")))
            return false;
    }

    EnMaterialNode* pkUniforms = kContext.m_spUniforms;
    return ConnectUniform(pkGraph, pkUniforms, HIGHLIGHT_COLOR, "float3", "Color", Input(spFragment, "BaseColor")) &&
           ConnectUniform(pkGraph, pkUniforms, HIGHLIGHT_EXPONENT, "float", "", Input(spFragment, "Exponent")) &&
           ConnectUniform(pkGraph, pkUniforms, GLOW_COLOR, "float3", "Color", Input(spFragment, "GlowColor")) &&
           ConnectUniform(pkGraph, pkUniforms, GLOW_FACTOR, "float", "", Input(spFragment, "GlowAmount"));
}

u32 ZrEnHighlightMaterial::GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                                                   u32 uMaxPasses, u32& uPassCount)
{
    const u32 uError = m_pkBase->GenerateShaderDescArray(pkDescriptor, pkPasses, uMaxPasses, uPassCount);
    if (uError != 0)
        return uError;
    if (!IsStandard(m_pkBase)) {
        ZR_LOG_ERROR("ZrEnHighlightMaterial::GenerateShaderDescArray error: no implementation defined for material "
                     "type - cannot add view vector as pixel shader input\n");
        return ERROR_WRONG_DESCRIPTOR;
    }
    CarryWorldVectorsToPixels(pkPasses, uPassCount < uMaxPasses ? uPassCount : uMaxPasses);
    return 0;
}

void ZrEnHighlightMaterial::CarryWorldVectorsToPixels(RenderPassDescriptor* pkPasses, u32 uCount)
{
    for (u32 i = 0; i < uCount; ++i) {
        EnGPUProgramDescriptor* pkVertex = pkPasses[i].m_pkVertexDesc;
        EnGPUProgramDescriptor* pkPixel = pkPasses[i].m_pkPixelDesc;
        if (pkVertex && pkVertex->GetWordCount() != 0)
            pkVertex->GetWords()[0] |= 0x8 | 0x10;
        if (!pkPixel || pkPixel->GetWordCount() == 0)
            continue;
        u32& uPixel = pkPixel->GetWords()[0];
        if (!(uPixel & (0x4 | 0x8)))
            uPixel |= 0x4;
        uPixel |= 0x10;
    }
}
