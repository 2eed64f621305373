// ZrDesignerEventReverb: the reflected class of the reverb zone.
#include "media/audio/ZrDesignerEventReverb.h"

#include "media/audio/ZrAudioClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventReverb, "ZrDesignerEventReverb", ZrAudioObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventReverb, 6, nullptr)
