// ZrToastActions: what the four click actions do on the level of the toast manager that made them.
#include "club/toasts/ZrToastActions.h"

#include "app/ZrLevel.h"
#include "core/ZrLabel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"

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
    CallMethod(FindLevelComponent(GetLevel(), "ZrPlaygroundGuiManager"), "OpenTrainingLocation", &arg, 1);
}

void ZrFocusObjectToastAction::Execute()
{
    ZrLevel* level = GetLevel();
    if (!level)
        return;
    ZrObject* object = level->GetGameplayInterpreter()->GetLevelObject(ZrLabel8(m_strObjectName));
    if (!object)
        return;
    // The focus itself belongs to the ground-orbit controller of the active camera; a level whose camera has
    // none (as every level has until that controller exists) leaves the camera where it is.
    ZrRttiArg arg = ObjectArg(object);
    CallMethod(FindLevelComponent(level, "ZrGroundOrbitCameraController"), "FocusObject", &arg, 1);
}
