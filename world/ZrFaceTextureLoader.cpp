// ZrFaceTextureLoader: the descriptor's three inputs and the forward to the faces manager.
#include "world/ZrFaceTextureLoader.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "world/ZrFacesManager.h"

namespace
{
constexpr ZrConstString16 FACE_TEXTURE_MEAN_ATTRIBUTE{u"mean_texture"};
constexpr ZrConstString16 FACE_TEXTURE_MODES_ATTRIBUTE{u"texture_modes"};
constexpr ZrConstString16 FACE_TEXTURE_COORDS_ATTRIBUTE{u"face_coords"};

void BuildFaceTextureLoaderDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrFaceTextureLoader::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetMeanTexturePath>(type, "Prop_GetMeanTexturePath");
    ZrRttiRegisterMethod<D, &D::Prop_SetMeanTexturePath>(type, "Prop_SetMeanTexturePath");
    ZrRttiRegisterMethod<D, &D::Prop_GetTextureModesPath>(type, "Prop_GetTextureModesPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetTextureModesPath>(type, "Prop_SetTextureModesPath");
    ZrRttiRegisterMethod<D, &D::Prop_GetFaceCoordsPath>(type, "Prop_GetFaceCoordsPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetFaceCoordsPath>(type, "Prop_SetFaceCoordsPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetFaceCoordsPath>(type, "SetFaceCoordsPath");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceTextureLoader, "ZrFaceTextureLoader", ZrTextureLoader, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFaceTextureLoader, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceTextureLoader::Descriptor, "ZrFaceTextureLoader::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrFaceTextureLoader_Descriptor, 6, BuildFaceTextureLoaderDescriptor)

bool ZrFaceTextureLoader::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return stream.ReadPathAttribute(node, FACE_TEXTURE_MEAN_ATTRIBUTE, m_kMeanTexture, &m_strMeanTextureRaw) &&
           stream.ReadPathAttribute(node, FACE_TEXTURE_MODES_ATTRIBUTE, m_kTextureModes, &m_strTextureModesRaw) &&
           stream.ReadPathAttribute(node, FACE_TEXTURE_COORDS_ATTRIBUTE, m_kFaceCoords, &m_strFaceCoordsRaw);
}

bool ZrFaceTextureLoader::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    return stream.WritePathAttribute(node, FACE_TEXTURE_MEAN_ATTRIBUTE, m_kMeanTexture, m_strMeanTextureRaw) &&
           stream.WritePathAttribute(node, FACE_TEXTURE_MODES_ATTRIBUTE, m_kTextureModes, m_strTextureModesRaw) &&
           stream.WritePathAttribute(node, FACE_TEXTURE_COORDS_ATTRIBUTE, m_kFaceCoords, m_strFaceCoordsRaw);
}

void ZrFaceTextureLoader::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

ZrString8 ZrFaceTextureLoader::GetSourceName() const
{
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    if (!descriptor)
        return ZrString8();
    ZrString8 text = ZrToUtf8(descriptor->m_kMeanTexture);
    for (const ZrPath* path : {&descriptor->m_kTextureModes, &descriptor->m_kFaceCoords}) {
        text.Append(", ");
        text.Append(ZrToUtf8(*path).CStr());
    }
    return text;
}

ZrRefPtr<ZrTexture> ZrFaceTextureLoader::DoGenerateTexture(ZrTaskContext*)
{
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    ZrFacesManager* faces = ZrFacesManager::Get();
    if (!descriptor || !faces) {
        ZR_LOG_ERROR("Cannot make the face texture %s: %s\n", GetSourceName().CStr(),
                     faces ? "the loader has no face texture descriptor" : "there is no faces manager");
        return nullptr;
    }
    return faces->CreateFaceTexture(descriptor->m_kMeanTexture, descriptor->m_kTextureModes,
                                    descriptor->m_kFaceCoords, 0);
}
