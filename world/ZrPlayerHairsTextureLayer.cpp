// ZrPlayerHairsTextureLayer: the player's hair colour chosen by the faces script.
#include "world/ZrPlayerHairsTextureLayer.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "world/ZrFaceMeshCollection.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerHairsTextureLayer, "ZrPlayerHairsTextureLayer", ZrDefaultTextureLayer,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerHairsTextureLayer, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerHairsTextureLayer::Descriptor, "ZrPlayerHairsTextureLayer::Descriptor",
                             ZrDefaultTextureLayer::Descriptor, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerHairsTextureLayer_Descriptor, 6, nullptr)

bool ZrPlayerHairsTextureLayer::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDefaultTextureLayer::Descriptor::StreamLoad(stream))
        return false;
    return ZrFaceMeshCollection::RunHeadDataScript(stream, ZrRttiType<Descriptor*>::Get(), this,
                                                   "GenerateHairsColor",
                                                   "Error running face generation script to retrieve the hair colour\n");
}

void ZrPlayerHairsTextureLayer::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}
