// EnMainSDM: registration of the main library's streamable classes and its process-wide statics.
#include "engine/main/EnMainSDM.h"

#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnPointerList.h"
#include "engine/main/EnQuaternion.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnShaderInfo.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnZBufferProperty.h"
#include "engine/main/EnAVObjectPalette.h"
#include "engine/main/EnAccumulator.h"
#include "engine/main/EnBSPNode.h"
#include "engine/main/EnBillboardNode.h"
#include "engine/main/EnLODData.h"
#include "engine/main/EnParticles.h"
#include "engine/main/EnPersistentSrcTextureRendererData.h"
#include "engine/main/EnScreenGeometry.h"

namespace
{
u32 s_uRegistrations = 0;
bool s_bInitialized = false;

struct ClassEntry
{
    const char* m_pcName;
    EnCreateFunction m_pfnCreate;
};

// The library's names whose classes exist, in registration order; the later engine libraries add the rest.
const ClassEntry CLASSES[] = {
    {"EnAlphaAccumulator", &EnAlphaAccumulator::CreateObject},
    {"EnAlphaProperty", &EnAlphaProperty::CreateObject},
    {"EnAmbientLight", &EnAmbientLight::CreateObject},
    {"EnAutoNormalParticles", &EnParticles::CreateObject},
    {"EnAutoNormalParticlesData", &EnParticlesData::CreateObject},
    {"EnBillboardNode", &EnBillboardNode::CreateObject},
    {"EnBinaryExtraData", &EnBinaryExtraData::CreateObject},
    {"EnBooleanExtraData", &EnBooleanExtraData::CreateObject},
    {"EnBSPNode", &EnBSPNode::CreateObject},
    {"EnCamera", &EnCamera::CreateObject},
    {"EnClusterAccumulator", &EnAlphaAccumulator::CreateObject},
    {"EnCollisionSwitch", &EnNode::CreateObject},
    {"EnColorExtraData", &EnColorExtraData::CreateObject},
    {"EnDefaultAVObjectPalette", &EnDefaultAVObjectPalette::CreateObject},
    {"EnDirectionalLight", &EnDirectionalLight::CreateObject},
    {"EnDitherProperty", &EnDitherProperty::CreateObject},
    {"EnExtraData", &EnExtraData::CreateObject},
    {"EnFloatExtraData", &EnFloatExtraData::CreateObject},
    {"EnFloatsExtraData", &EnFloatsExtraData::CreateObject},
    {"EnFogProperty", &EnFogProperty::CreateObject},
    {"EnIntegerExtraData", &EnIntegerExtraData::CreateObject},
    {"EnIntegersExtraData", &EnIntegersExtraData::CreateObject},
    {"EnLODNode", &EnLODNode::CreateObject},
    {"EnMaterialProperty", &EnMaterialProperty::CreateObject},
    {"EnNode", &EnNode::CreateObject},
    {"EnPersistentSrcTextureRendererData", &EnPersistentSrcTextureRendererData::CreateObject},
    {"EnPointLight", &EnPointLight::CreateObject},
    {"EnRangeLODData", &EnRangeLODData::CreateObject},
    {"EnRendererSpecificProperty", &EnRendererSpecificProperty::CreateObject},
    {"EnScreenLODData", &EnScreenLODData::CreateObject},
    {"EnShadeProperty", &EnShadeProperty::CreateObject},
    {"EnSortAdjustNode", &EnSortAdjustNode::CreateObject},
    {"EnSpecularProperty", &EnSpecularProperty::CreateObject},
    {"EnSpotLight", &EnSpotLight::CreateObject},
    {"EnStencilProperty", &EnStencilProperty::CreateObject},
    {"EnStringExtraData", &EnStringExtraData::CreateObject},
    {"EnStringsExtraData", &EnStringsExtraData::CreateObject},
    {"EnSwitchNode", &EnSwitchNode::CreateObject},
    {"EnSwitchStringExtraData", &EnSwitchStringExtraData::CreateObject},
    {"EnTextureEffect", &EnTextureEffect::CreateObject},
    {"EnTexturingProperty", &EnTexturingProperty::CreateObject},
    {"EnVectorExtraData", &EnVectorExtraData::CreateObject},
    {"EnVertexColorProperty", &EnVertexColorProperty::CreateObject},
    {"EnVertWeightsExtraData", &EnVertWeightsExtraData::CreateObject},
    {"EnWireframeProperty", &EnWireframeProperty::CreateObject},
    {"EnZBufferProperty", &EnZBufferProperty::CreateObject},
    {"EnAdditionalGeometryData", &EnAdditionalGeometryData::CreateObject},
    {"EnLines", &EnLines::CreateObject},
    {"EnLinesData", &EnLinesData::CreateObject},
    {"EnParticles", &EnParticles::CreateObject},
    {"EnParticlesData", &EnParticlesData::CreateObject},
    {"EnScreenElements", &EnScreenElements::CreateObject},
    {"EnScreenElementsData", &EnScreenElementsData::CreateObject},
    {"EnScreenGeometry", &EnScreenGeometry::CreateObject},
    {"EnScreenGeometryData", &EnScreenGeometryData::CreateObject},
    {"EnScreenPolygon", &EnScreenPolygon::CreateObject},
    {"EnScreenSpaceCamera", &EnScreenSpaceCamera::CreateObject},
    {"EnScreenTexture", &EnScreenTexture::CreateObject},
    {"EnSkinData", &EnSkinData::CreateObject},
    {"EnSkinInstance", &EnSkinInstance::CreateObject},
    {"EnSkinPartition", &EnSkinPartition::CreateObject},
    {"EnTriShape", &EnTriShape::CreateObject},
    {"EnTriShapeData", &EnTriShapeData::CreateObject},
    {"EnTriShapeDynamicData", &EnTriShapeDynamicData::CreateObject},
    {"EnTriStrips", &EnTriStrips::CreateObject},
    {"EnTriStripsData", &EnTriStripsData::CreateObject},
};
} // namespace

EnMainSDM::EnMainSDM()
{
    if (s_uRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnMain", &EnMainSDM::Init, &EnMainSDM::Shutdown, "");
}

void EnMainSDM::Init()
{
    if (s_bInitialized)
        return;
    s_bInitialized = true;
    EnSharedStringTable::Create();
    EnTexturingProperty::InitMapNames();
    EnRenderObject::InitSemanticNames();
    EnTextureEffect::InitTextureTypeNames();
    EnShaderTables::Init();
    EnInitFastSqrtTable();
    // One default per property type: every new property state starts with them.
    EnPropertyState::SetDefault(EnProperty::ALPHA, new EnAlphaProperty);
    EnPropertyState::SetDefault(EnProperty::DITHER, new EnDitherProperty);
    EnPropertyState::SetDefault(EnProperty::FOG, new EnFogProperty);
    EnPropertyState::SetDefault(EnProperty::MATERIAL, new EnMaterialProperty);
    EnPropertyState::SetDefault(EnProperty::RENDERER_SPECIFIC, new EnRendererSpecificProperty);
    EnPropertyState::SetDefault(EnProperty::SHADE, new EnShadeProperty);
    EnPropertyState::SetDefault(EnProperty::SPECULAR, new EnSpecularProperty);
    EnPropertyState::SetDefault(EnProperty::STENCIL, new EnStencilProperty);
    EnPropertyState::SetDefault(EnProperty::TEXTURING, new EnTexturingProperty);
    EnPropertyState::SetDefault(EnProperty::VERTEX_COLOR, new EnVertexColorProperty);
    EnPropertyState::SetDefault(EnProperty::WIREFRAME, new EnWireframeProperty);
    EnPropertyState::SetDefault(EnProperty::ZBUFFER, new EnZBufferProperty);
    EnScreenElementPool::Create();
    EnStream::InitRegistry();
    for (const ClassEntry& k : CLASSES)
        EnStream::RegisterCreateFunction(k.m_pcName, k.m_pfnCreate);
}

void EnMainSDM::Shutdown()
{
    if (!s_bInitialized)
        return;
    for (const ClassEntry& k : CLASSES)
        EnStream::UnregisterCreateFunction(k.m_pcName);
    EnPropertyState::ReleaseDefaults();
    EnScreenElementPool::Destroy();
    EnTexturingProperty::ShutdownMapNames();
    EnTextureEffect::ShutdownTextureTypeNames();
    EnRenderObject::ShutdownSemanticNames();
    EnShaderTables::Shutdown();
    EnShutdownFastSqrtTable();
    EnAVObject::SetDefaultUpdateProcess(nullptr);
    EnStream::ShutdownRegistry();
    EnSharedStringTable::Destroy();
    EnListNodePool::Teardown();
    s_bInitialized = false;
}

bool EnMainSDM::IsInitialized()
{
    return s_bInitialized;
}

u32 EnMainSDM::GetClassNameCount()
{
    return u32(sizeof CLASSES / sizeof CLASSES[0]);
}

const char* EnMainSDM::GetClassNameAt(u32 uIndex)
{
    return uIndex < GetClassNameCount() ? CLASSES[uIndex].m_pcName : nullptr;
}
