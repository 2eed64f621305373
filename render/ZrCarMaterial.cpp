// ZrCarMaterial: the shared car paint material, its environment step and pass bits, and the reflected material with
// its descriptor.
#include "render/ZrCarMaterial.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnRenderObject.h"
#include "engine/material/EnMaterialInstance.h"
#include "render/ZrMaterialNodeLibraryLoader.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrEnHighlightMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrSceneClassIndex.h"

#include <algorithm>

namespace
{
EnPointer<ZrEnCarMaterial>& SharedCar()
{
    static EnPointer<ZrEnCarMaterial> s_spMaterial;
    return s_spMaterial;
}

const ZrConstString16 NAME_MIN_ENV_CONTRIB(u"min_env_contrib");

bool CarFeed(EnFragmentMaterial::Context& kContext, EnMaterialResource* pkOutput, EnMaterialNode* pkNode,
          const char* pcVariable)
{
    return pkOutput && kContext.m_spGraph->ConnectByName(pkOutput, EnFixedString(pcVariable), pkNode);
}
} // namespace

//-----------------------------------------------------------------------------
// the engine material
//-----------------------------------------------------------------------------

const EnRTTI ZrEnCarMaterial::ms_RTTI{"ZrEnCarMaterial", &EnClassRecords::EnStandardMaterial};

ZrEnCarMaterial::ZrEnCarMaterial(ZrMaterialNodeLibraryCollector& collector)
    : EnStandardMaterial(nullptr, EnFixedString(NAME), VERTEX_PROGRAM_VERSION, GEOMETRY_PROGRAM_VERSION,
                         PIXEL_PROGRAM_VERSION, true)
{
    // The standard library first, then the car's.
    AddNodeLibrary(CreateNodeLibrary());
    for (u32 i = 0; i < collector.GetLibraryCount(); ++i)
        AddNodeLibrary(collector.GetLibrary(i));
    EnStandardMaterial::AddDefaultFallbacks();
}

bool ZrEnCarMaterial::Create()
{
    if (SharedCar())
        return true;
    ZrMaterialNodeLibraryCollector collector;
    if (!LoadMaterialNodeLibrary(collector, ZrPath(LIBRARY_PATH))) {
        ZR_LOG_ERROR("Error loading material library for ZrEnCarMaterial\n");
        return false;
    }
    SharedCar() = new ZrEnCarMaterial(collector);
    return true;
}

void ZrEnCarMaterial::Release()
{
    SharedCar() = nullptr;
}

ZrEnCarMaterial* ZrEnCarMaterial::Get()
{
    return SharedCar();
}

bool ZrEnCarMaterial::InsertBumpEnvGlowMaps(Context& kContext, EnGPUProgramDescriptor* pkDescriptor,
                                            Resource*& rpkWorldNormal, Resource* pkWorldView, Resource* pkOpacity,
                                            Resource*& rpkDiffuse, Resource*& rpkSpecular, Resource* pkGloss,
                                            u32& uMapsConsumed, Resource** ppkCoords, u32 uStandardCount,
                                            u32 uProjectedCount, Resource* pkWorldPos)
{
    // The environment step reads the normal as the normal map leaves it.
    const size_t uSaved = kContext.m_kValues.size();
    kContext.m_kValues.push_back(reinterpret_cast<uintptr_t>(&rpkWorldNormal));
    kContext.m_kValues.push_back(reinterpret_cast<uintptr_t>(pkWorldView));
    const bool bDone = EnStandardMaterial::InsertBumpEnvGlowMaps(
        kContext, pkDescriptor, rpkWorldNormal, pkWorldView, pkOpacity, rpkDiffuse, rpkSpecular, pkGloss,
        uMapsConsumed, ppkCoords, uStandardCount, uProjectedCount, pkWorldPos);
    kContext.m_kValues.resize(uSaved);
    return bDone;
}

bool ZrEnCarMaterial::InsertEnvironmentMap(Context& kContext, u32 uEnvironmentType, Resource* pkCoord, Resource*,
                                           Resource*& rpkSpecular, Resource* pkBumpOffset, Resource* pkGloss)
{
    if (pkBumpOffset) {
        const char* pcOffset = pkCoord && pkCoord->GetType().EqualsText("float2")   ? "OffsetUVFloat2"
                               : pkCoord && pkCoord->GetType().EqualsText("float3") ? "OffsetUVFloat3"
                               : pkCoord && pkCoord->GetType().EqualsText("float4") ? "OffsetUVFloat4"
                                                                                   : nullptr;
        EnMaterialNode* pkNode = pcOffset ? InsertFragment(kContext, pcOffset) : nullptr;
        if (!pkNode || !CarFeed(kContext, pkCoord, pkNode, "TexCoordIn") ||
            !CarFeed(kContext, pkBumpOffset, pkNode, "TexCoordOffset"))
            return false;
        pkCoord = pkNode->GetOutputResourceByVariableName(EnFixedString("TexCoordOut"));
    }
    const u32 uKind = uEnvironmentType == 1 || uEnvironmentType == 3 ? SAMPLE_RGB
                      : uEnvironmentType == 2                        ? SAMPLE_PROJECTED
                                                                     : SAMPLE_CUBE;
    Resource* pkColor = nullptr;
    Resource* pkOpacity = nullptr;
    if (!InsertTextureSample(kContext, EnFixedString("EnvironmentMap"), 0, COMBINE_MULTIPLY, uKind, pkCoord, pkGloss,
                             nullptr, pkColor, pkOpacity))
        return false;
    const size_t uCount = kContext.m_kValues.size();
    if (uCount < 2)
        return false;
    Resource* pkNormal = *reinterpret_cast<Resource**>(kContext.m_kValues[uCount - 2]);
    Resource* pkView = reinterpret_cast<Resource*>(kContext.m_kValues[uCount - 1]);
    EnMaterialNode* pkNode = InsertFragment(kContext, FRAGMENT_NAME);
    Resource* pkContribution =
        kContext.m_spUniforms->AddOutputResource(EnFixedString("float"), EnFixedString(""), EnFixedString(""),
                                                 EnFixedString(CONTRIBUTION), 1, EnMaterialResource::SOURCE_ATTRIBUTE);
    if (!pkNode || !CarFeed(kContext, pkNormal, pkNode, "NormalWS") || !CarFeed(kContext, pkView, pkNode, "ViewWS") ||
        !CarFeed(kContext, pkColor, pkNode, "EnvMapColor") || !CarFeed(kContext, pkContribution, pkNode, "contrib"))
        return false;
    Resource* pkResult = pkNode->GetOutputResourceByVariableName(EnFixedString("ColorOut"));
    if (!rpkSpecular) {
        rpkSpecular = pkResult;
        return pkResult != nullptr;
    }
    return InsertAdd(kContext, pkResult, rpkSpecular, rpkSpecular);
}

u32 ZrEnCarMaterial::GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                                             u32 uMaxPasses, u32& uPassCount)
{
    const u32 uError = EnStandardMaterial::GenerateShaderDescArray(pkDescriptor, pkPasses, uMaxPasses, uPassCount);
    if (uError == 0)
        ZrEnHighlightMaterial::CarryWorldVectorsToPixels(pkPasses, std::min(uPassCount, uMaxPasses));
    return uError;
}

//-----------------------------------------------------------------------------
// the reflected material
//-----------------------------------------------------------------------------

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCarMaterial, "ZrCarMaterial", ZrMaterial, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrCarMaterial, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCarMaterial::Descriptor, "ZrCarMaterial::Descriptor", ZrMaterial::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrCarMaterial_Descriptor, 6, nullptr)

bool ZrCarMaterial::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrMaterial::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (node && node->HasAttribute(NAME_MIN_ENV_CONTRIB)) {
        f32 percent = 0.0f;
        if (!stream.ReadFloatAttribute(node, NAME_MIN_ENV_CONTRIB, percent))
            return false;
        m_fMinEnvContrib = percent / 100.0f;
    }
    return true;
}

bool ZrCarMaterial::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrMaterial::Descriptor::StreamSave(stream))
        return false;
    if (ZrXmlNode* node = stream.GetCurrentSaveNode())
        ZrGameStream::WriteFloatAttribute(node, NAME_MIN_ENV_CONTRIB, m_fMinEnvContrib * 100.0f);
    return true;
}

void ZrCarMaterial::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrCarMaterial::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrMaterial::StreamInit(descriptor, context))
        return false;
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    // A plain material descriptor leaves the contribution at 0.
    m_fEnvContrib = own ? std::min(own->m_fMinEnvContrib, 1.0f) : 0.0f;
    return true;
}

bool ZrCarMaterial::SetMesh(ZrMesh* mesh)
{
    if (!mesh) {
        if (m_pkTarget)
            m_pkTarget->RemoveExtraData(EnFixedString(ZrEnCarMaterial::CONTRIBUTION));
        return ZrMaterial::SetMesh(nullptr);
    }
    EnAVObject* object = mesh->GetEngineObject();
    EnRenderObject* geometry = EnDynamicCast<EnRenderObject>(object);
    ZrEnCarMaterial* material = ZrEnCarMaterial::Get();
    if (!geometry || !material)
        return false;
    object->RemoveExtraData(EnFixedString(ZrEnCarMaterial::CONTRIBUTION));
    if (!object->AddExtraData(EnFixedString(ZrEnCarMaterial::CONTRIBUTION), new EnFloatExtraData(m_fEnvContrib)) ||
        !EnMaterialInstanceList::ApplyAndActivateMaterial(geometry, material, 0))
        return false;
    return ZrMaterial::SetMesh(mesh);
}
