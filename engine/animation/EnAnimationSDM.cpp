// EnAnimationSDM: registration of the animation library with the static data manager and the scene-file loader.
#include "engine/animation/EnAnimationSDM.h"

#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTransformController.h"
#include "engine/main/EnStream.h"

namespace
{
u32 s_uRegistrations = 0;
bool s_bInitialized = false;
// Older files name the transform controller by its former name.
const char* const TRANSFORM_NAMES[] = {"EnTransformController", "EnKeyframeController"};
} // namespace

EnAnimationSDM::EnAnimationSDM()
{
    if (s_uRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnAnimation", &EnAnimationSDM::Init, &EnAnimationSDM::Shutdown, "EnMain");
}

void EnAnimationSDM::Init()
{
    if (s_bInitialized)
        return;
    s_bInitialized = true;
    for (const char* pcName : TRANSFORM_NAMES)
        EnStream::RegisterCreateFunction(pcName, &EnTransformController::CreateObject);
    EnStream::RegisterCreateFunction("EnSequenceData", &EnSequenceData::CreateObject);
}

void EnAnimationSDM::Shutdown()
{
    if (!s_bInitialized)
        return;
    for (const char* pcName : TRANSFORM_NAMES)
        EnStream::UnregisterCreateFunction(pcName);
    EnStream::UnregisterCreateFunction("EnSequenceData");
    s_bInitialized = false;
}

bool EnAnimationSDM::IsInitialized()
{
    return s_bInitialized;
}
