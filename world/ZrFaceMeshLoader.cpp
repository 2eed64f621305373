// ZrFaceMeshLoader: the descriptor's four inputs and the forward to the faces manager.
#include "world/ZrFaceMeshLoader.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "world/ZrFaceMeshCollection.h"
#include "world/ZrFacesManager.h"

namespace
{
constexpr ZrConstString16 FACE_MESH_NAME_ATTRIBUTE{u"mean_mesh_name"};
constexpr ZrConstString16 FACE_MESH_ESF_ATTRIBUTE{u"mean_mesh_nif"};
constexpr ZrConstString16 FACE_MESH_SHAPES_ATTRIBUTE{u"shape_modes"};
constexpr ZrConstString16 FACE_MESH_COORDS_ATTRIBUTE{u"face_coords"};

void BuildFaceMeshLoaderDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrFaceMeshLoader::Descriptor;
    ZrRttiRegisterMethod<D, &D::SetFaceCoordsPath>(type, "SetFaceCoordsPath");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceMeshLoader, "ZrFaceMeshLoader", ZrMeshLoader, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFaceMeshLoader, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceMeshLoader::Descriptor, "ZrFaceMeshLoader::Descriptor", ZrMeshLoader::Descriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrFaceMeshLoader_Descriptor, 6,
                             BuildFaceMeshLoaderDescriptor)

bool ZrFaceMeshLoader::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrMeshLoader::Descriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return stream.ReadStringAttribute(node, FACE_MESH_NAME_ATTRIBUTE, m_strMeanMeshName) &&
           stream.ReadPathAttribute(node, FACE_MESH_ESF_ATTRIBUTE, m_kMeanMeshEsf, &m_strMeanMeshEsfRaw) &&
           stream.ReadPathAttribute(node, FACE_MESH_SHAPES_ATTRIBUTE, m_kShapeModes, &m_strShapeModesRaw) &&
           stream.ReadPathAttribute(node, FACE_MESH_COORDS_ATTRIBUTE, m_kFaceCoords, &m_strFaceCoordsRaw) &&
           ZrFaceMeshCollection::RunHeadDataScript(stream, ZrRttiType<Descriptor*>::Get(), this,
                                                   "GenerateFaceCoordPath",
                                                   "Error running face generation script to retrieve coords path\n");
}

bool ZrFaceMeshLoader::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrMeshLoader::Descriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteStringAttribute(node, FACE_MESH_NAME_ATTRIBUTE, m_strMeanMeshName);
    return stream.WritePathAttribute(node, FACE_MESH_ESF_ATTRIBUTE, m_kMeanMeshEsf, m_strMeanMeshEsfRaw) &&
           stream.WritePathAttribute(node, FACE_MESH_SHAPES_ATTRIBUTE, m_kShapeModes, m_strShapeModesRaw) &&
           stream.WritePathAttribute(node, FACE_MESH_COORDS_ATTRIBUTE, m_kFaceCoords, m_strFaceCoordsRaw);
}

void ZrFaceMeshLoader::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

ZrRefPtr<ZrMeshLoaderResult> ZrFaceMeshLoader::CreateMesh(void*)
{
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    ZrFacesManager* faces = ZrFacesManager::Get();
    if (!descriptor || !faces) {
        ZR_LOG_ERROR("Cannot make the face mesh %s: %s\n", GetDescription().CStr(),
                     faces ? "the loader has no face mesh descriptor" : "there is no faces manager");
        return nullptr;
    }
    return faces->CreateFaceMesh(descriptor->m_strMeanMeshName, descriptor->m_kMeanMeshEsf,
                                 descriptor->m_kShapeModes, descriptor->m_kFaceCoords, 0);
}

ZrString8 ZrFaceMeshLoader::GetDescription() const
{
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    if (!descriptor)
        return ZrString8();
    ZrString8 text = descriptor->m_strMeanMeshName;
    for (const ZrPath* path : {&descriptor->m_kMeanMeshEsf, &descriptor->m_kShapeModes, &descriptor->m_kFaceCoords}) {
        text.Append(", ");
        text.Append(ZrToUtf8(*path).CStr());
    }
    return text;
}
