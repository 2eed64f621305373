// ZrTextureLoader: generation with the release of the descriptor, and the default loader's cached file.
#include "scene/ZrTextureLoader.h"

#include "app/ZrGameStream.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

namespace
{
void BuildTextureLoader(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrTextureLoader, &ZrTextureLoader::ScriptGenerateTexture>(type, "GenerateTexture");
}

void BuildDefaultLoaderDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrDefaultTextureLoader::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetTexturePath>(type, "Prop_GetTexturePath");
    ZrRttiRegisterMethod<D, &D::Prop_SetTexturePath>(type, "Prop_SetTexturePath");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureLoader, "ZrTextureLoader", ZrResourceLoader, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrTextureLoader, ZR_RTTI_FLAGS_NEVER_CREATED, BuildTextureLoader)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDefaultTextureLoader, "ZrDefaultTextureLoader", ZrTextureLoader, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrDefaultTextureLoader, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDefaultTextureLoader::Descriptor, "ZrDefaultTextureLoader::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrDefaultTextureLoader_Descriptor, 6,
                             BuildDefaultLoaderDescriptor)

ZrRefPtr<ZrTexture> ZrTextureLoader::GenerateTexture(ZrTaskContext* context)
{
    ZrRefPtr<ZrTexture> texture = DoGenerateTexture(context);
    if (texture && !m_bLoaded)
        m_kDescriptor.Reset(nullptr);
    return texture;
}

bool ZrDefaultTextureLoader::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node->HasAttribute(ZrSceneNames::NAME_TEXTURE))
        return true;
    return stream.ReadPathAttribute(node, ZrSceneNames::NAME_TEXTURE, m_kTexturePath, &m_strTexturePathRaw);
}

bool ZrDefaultTextureLoader::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    return stream.WritePathAttribute(stream.GetCurrentSaveNode(), ZrSceneNames::NAME_TEXTURE, m_kTexturePath,
                                     m_strTexturePathRaw);
}

void ZrDefaultTextureLoader::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

ZrString8 ZrDefaultTextureLoader::GetSourceName() const
{
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    return descriptor ? ZrToUtf8(descriptor->m_kTexturePath) : ZrString8();
}

ZrRefPtr<ZrTexture> ZrDefaultTextureLoader::DoGenerateTexture(ZrTaskContext* context)
{
    if (m_kTexture)
        return m_kTexture;
    const Descriptor* descriptor = dynamic_cast<const Descriptor*>(m_kDescriptor.Get());
    ZrTextureManager* manager = ZrTextureManager::Instance();
    if (descriptor && manager)
        m_kTexture = manager->LoadTexture(descriptor->m_kTexturePath, 0, context);
    if (!m_kTexture)
        ZR_LOG_ERROR("Cannot load a texture in %s\n", GetSourceName().CStr());
    return m_kTexture;
}
