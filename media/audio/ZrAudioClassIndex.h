// ZrAudioClassIndex: the fixed class index of the audio module's reflected types (module 4); a type id is the module
// base plus index << 8, so an index never changes once given.
#pragma once

#include "platform/ZrTypes.h"

enum EAudioClassIndex : u32
{
    CLASS_INDEX_ZrAudioObject = 3,
    CLASS_INDEX_ZrAudioObjectDescriptor = 5,
    CLASS_INDEX_ZrDesignerEventManager = 22,
    CLASS_INDEX_ZrDesignerEventProject = 23,
    CLASS_INDEX_ZrDesignerEventGroup = 24,
    CLASS_INDEX_ZrDesignerEvent = 25,
    CLASS_INDEX_ZrDesignerEventParameter = 26,
    CLASS_INDEX_ZrDesignerEventCategory = 27,
    CLASS_INDEX_ZrDesignerChannelGroup = 28,
    CLASS_INDEX_ZrDesignerEventReverb = 29,
    CLASS_INDEX_ZrDesignerEventFSB = 30,
    CLASS_INDEX_ZrDesignerEventMusic = 31,
    CLASS_INDEX_ZrDesignerEventMusicCue = 32,
    CLASS_INDEX_ZrDesignerEventMusicParameter = 33,
    CLASS_INDEX_ZrDesignerEventMusicCuePrompt = 34,
    CLASS_INDEX_ZrDesignerEventModifier = 35,
    CLASS_INDEX_ZrDesignerEventInstance = 36,
    CLASS_INDEX_ZrDesignerEventQueueEntry = 37,
    CLASS_INDEX_ZrDesignerEventQueue = 38,
    CLASS_INDEX_ZrDesignerEventComponent = 39,
    CLASS_INDEX_ZrDesignerEventSimplePlayer = 44,
    CLASS_INDEX_ZrDesignerEventSimplePlayerConfigurator = 45,
    CLASS_INDEX_ZrDesignerEventComplexPlayerConfigurator = 47,
    CLASS_INDEX_ZrDesignerEventComplexPlayerDescriptor = 48,
    CLASS_INDEX_ZrAttachedParameter = 49,
    CLASS_INDEX_ZrAttached3DAttributes = 50,
    CLASS_INDEX_ZrDesignerEventSimplePlayerDescriptor = 51,
    CLASS_INDEX_ZrAttachedParameterConfig = 52,
    CLASS_INDEX_ZrAudioDynamicSound = 53,
};
