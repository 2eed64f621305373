// ZrPlayerFaceTextureLoader: the player's face coordinates chosen by the faces script.
#include "world/ZrPlayerFaceTextureLoader.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "world/ZrFaceMeshCollection.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerFaceTextureLoader, "ZrPlayerFaceTextureLoader", ZrFaceTextureLoader,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerFaceTextureLoader, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerFaceTextureLoader::Descriptor, "ZrPlayerFaceTextureLoader::Descriptor",
                             ZrFaceTextureLoader::Descriptor, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerFaceTextureLoader_Descriptor, 6, nullptr)

bool ZrPlayerFaceTextureLoader::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrFaceTextureLoader::Descriptor::StreamLoad(stream))
        return false;
    return ZrFaceMeshCollection::RunHeadDataScript(stream, ZrRttiType<Descriptor*>::Get(), this,
                                                   "GenerateFaceCoordPath",
                                                   "Error running face generation script to retrieve coords path\n");
}

void ZrPlayerFaceTextureLoader::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}
