// ZrAudioObject: the reflected classes of the audio scene object and its descriptor.
#include "media/audio/ZrAudioObject.h"

#include "media/audio/ZrAudioClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioObject, "ZrAudioObject", ZrSceneObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrAudioObject, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioObject::Descriptor, "ZrAudioObject::Descriptor", ZrSceneObject::Descriptor,
                             RTTI_MODULE_AUDIO, CLASS_INDEX_ZrAudioObjectDescriptor, 6, nullptr)

void ZrAudioObject::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}
