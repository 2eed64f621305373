// ZrTextureBaker: the descriptor's layer children and the layers taken from it.
#include "render/baking/ZrTextureBaker.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
constexpr ZrConstString16 ELEMENT_LAYER{u"layer"};
constexpr ZrConstString16 LAYER_ATTRIBUTE_CLASS{u"class"};
constexpr ZrConstString16 LAYER_ATTRIBUTE_PATH{u"path"};

void BuildTextureBaker(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrTextureBaker, &ZrTextureBaker::AddLayer>(type, "AddLayer");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureBaker, "ZrTextureBaker", ZrBakingOptions, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrTextureBaker, 6, BuildTextureBaker)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureBaker::Descriptor, "ZrTextureBaker::Descriptor", ZrBakingOptions::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTextureBaker_Descriptor, 6, nullptr)

void ZrTextureBaker::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor());
}

bool ZrTextureBaker::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrBakingOptions::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_kLayers = static_cast<Descriptor*>(descriptor)->m_kLayers;
    return true;
}

bool ZrTextureBaker::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrBakingOptions::Descriptor::StreamLoad(stream))
        return false;
    m_kLayers.clear();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    u32 index = 0;
    while (ZrXmlNode* child = node->FindChild(ELEMENT_LAYER, &index)) {
        ZrRefPtr<ZrObject> object = stream.LoadObject(child, LAYER_ATTRIBUTE_CLASS, LAYER_ATTRIBUTE_PATH,
                                                      ZrTextureLayer::GetStaticRtti(),
                                                      ZrDefaultTextureLayer::GetStaticRtti());
        if (!object)
            return false;
        m_kLayers.emplace_back(static_cast<ZrTextureLayer*>(object.Get()));
    }
    return true;
}

bool ZrTextureBaker::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrBakingOptions::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    for (const ZrRefPtr<ZrTextureLayer>& layer : m_kLayers) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(ELEMENT_LAYER);
        if (!stream.SaveObject(child.Get(), layer.Get(), LAYER_ATTRIBUTE_CLASS, LAYER_ATTRIBUTE_PATH))
            return false;
    }
    return true;
}
