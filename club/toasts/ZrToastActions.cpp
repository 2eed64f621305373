// ZrToastActions: what the four click actions do on the level of the toast manager that made them.
#include "club/toasts/ZrToastActions.h"

#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "core/ZrLabel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneGraphNode.h"

namespace
{
bool IsOfClass(ZrObject* object, const char* className)
{
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(className));
    return object && type && ZrRttiClass::IsKindOf(object->GetRtti(), type);
}

ZrRttiArg ObjectArg(ZrObject* object)
{
    ZrRttiArg arg;
    arg.Set<ZrObject*>(ZrRttiType<ZrObject*>::Get(), object);
    return arg;
}
} // namespace

void ZrSelectObjectToastAction::Execute()
{
    ZrLevel* level = GetLevel();
    if (!m_pEntity || !FindLevelComponent(level, "ZrGameDirector"))
        return;
    ZrRttiArg arg = ObjectArg(m_pEntity);
    if (IsOfClass(m_pEntity, "ZrPlayerBaseEntity"))
        CallMethod(FindLevelComponent(level, "ZrPersonsContextComponent"), "SetContextPerson", &arg, 1);
    else if (IsOfClass(m_pEntity, "ZrBuildingEntity"))
        CallMethod(FindLevelComponent(level, "ZrBuildingsContextComponent"), "Focus", &arg, 1);
}

void ZrSelectObjectInGuiToastAction::Execute()
{
    ZrSelectObjectToastAction::Execute();
    if (!m_pEntity)
        return;
    ZrRttiArg arg = ObjectArg(m_pEntity);
    CallMethod(FindLevelComponent(GetLevel(), "ZrPlaygroundGuiManager"), "ShowEntityInInterface", &arg, 1);
}

void ZrOpenTrainingLocationToastAction::Execute()
{
    ZrRttiArg arg;
    arg.Set<u32>(ZrRttiType<u32>::Get(), m_uCategory);
    CallMethod(FindLevelComponent(GetLevel(), "ZrPlaygroundGuiManager"), "OpenTrainingInterface", &arg, 1);
}

void ZrFocusObjectToastAction::Execute()
{
    ZrLevel* level = GetLevel();
    ZrSceneObject* object = level ? level->FindEntityByName(m_strObjectName) : nullptr;
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    const ZrRttiGenericClass* orbitType =
        ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrGroundOrbitCameraController"));
    if (!object || !camera || !orbitType)
        return;
    // The ground-orbit controller belongs to the club screens above club life: found among the camera's
    // components by its registered class and asked by name.
    ZrObject* orbit = ZrComponentsTarget::FindInComponentArray(camera->GetComponents(), orbitType);
    ZrSceneGraphNode* node = object->GetSceneGraphRoot();
    ZrRttiArg args[4];
    args[0] = ObjectArg(object);
    args[1].Set<f32>(ZrRttiType<f32>::Get(), node ? node->GetLocalScale() : 0.0f);
    args[2].Set<f32>(ZrRttiType<f32>::Get(), g_fGameFloatToastInterpolationTime);
    args[3].Set<bool>(ZrRttiType<bool>::Get(), false);
    CallMethod(orbit, "FocusOnObject", args, 4);
}
