// ZrDesignerEventComponent: the reflected class of the audio entity components' base.
#include "media/audio/ZrDesignerEventComponent.h"

#include "media/audio/ZrAudioClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventComponent, "ZrDesignerEventComponent", ZrEntityComponent,
                             RTTI_MODULE_AUDIO, CLASS_INDEX_ZrDesignerEventComponent, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
