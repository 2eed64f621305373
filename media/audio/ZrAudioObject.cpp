// ZrAudioObject: the reflected classes of the audio scene object and its descriptor.
#include "media/audio/ZrAudioObject.h"

#include "media/audio/ZrAudioClassIndex.h"
#include "rtti/ZrRttiClass.h"

namespace
{
// The script methods in registration order; each calls the subclass's operation.
void BuildAudioObject(ZrRttiGenericClass* type)
{
    using A = ZrAudioObject;
    ZrRttiRegisterMethod<A, &A::SetMuted>(type, "SetMuted");
    ZrRttiRegisterMethod<A, &A::IsMuted>(type, "IsMuted");
    ZrRttiRegisterMethod<A, &A::SetPaused>(type, "SetPaused");
    ZrRttiRegisterMethod<A, &A::IsPaused>(type, "IsPaused");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioObject, "ZrAudioObject", ZrSceneObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrAudioObject, ZR_RTTI_FLAGS_NEVER_CREATED, BuildAudioObject)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioObject::Descriptor, "ZrAudioObject::Descriptor", ZrSceneObject::Descriptor,
                             RTTI_MODULE_AUDIO, CLASS_INDEX_ZrAudioObjectDescriptor, 6, nullptr)

void ZrAudioObject::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}
