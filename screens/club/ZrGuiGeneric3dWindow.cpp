// ZrGuiGeneric3dWindow: the 3D management windows' shared show and hide sequence.
#include "screens/club/ZrGuiGeneric3dWindow.h"

#include "app/ZrApplication.h"
#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrProcessStart.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "gui/ZrGuiManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiCameraController.h"

#include <string>

// Never streamed and never made by name: a free game-module index (the registered one is the dialogue object's).
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiGeneric3dWindow, "ZrGuiGeneric3dWindow", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiGeneric3dWindow, 6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR,
                             nullptr)

namespace
{
void PlaceModel(const ZrGui3dInterface& window, const ZrGuiGeneric3dWindow::Placement& placement)
{
    if (!placement.m_pModel)
        return;
    if (ZrSceneObject* anchor = ZrSceneObject::DynamicCast(window.GetAnchor())) {
        placement.m_pModel->SetLocalTranslation(anchor->Prop_GetTranslation());
        placement.m_pModel->SetLocalRotation(anchor->Prop_GetRotation());
        return;
    }
    ZrSceneObject* object =
        placement.m_pLevel ? placement.m_pLevel->FindEntityByName(ZrString8(placement.m_pVolume)) : nullptr;
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrTargetVolume::GetStaticRtti())) {
        ZR_LOG(ZrLogger::WARNING, "No target volume %s for the 3D window\n", placement.m_pVolume);
        return;
    }
    placement.m_pModel->SetLocalTranslation(object->Prop_GetTranslation());
    placement.m_pModel->SetLocalRotation(object->Prop_GetRotation());
}

void FlyCamera(const ZrGuiGeneric3dWindow::Placement& placement, ZrGuiCameraController& controller)
{
    ZrCamera* camera = placement.m_pLevel ? placement.m_pLevel->GetActiveCamera() : nullptr;
    ZrVec3 position, target;
    if (!camera ||
        !ZrGui3dInterface::GetAnchorPoints(placement.m_pLevel, ZrString8(placement.m_pCamera), position, target))
        return;
    ZrCameraController* previous = camera->GetActiveController();
    if (!camera->SetActiveController(&controller))
        return;
    controller.StartMoveLookAt(target, position, 0.0f);
    controller.TakeOverFrom(previous);
}
} // namespace

void ZrGuiGeneric3dWindow::RunSequenceOnChange(ZrGui3dInterface& window, bool visible, const Placement& placement,
                                               bool& shown)
{
    if (visible == shown)
        return;
    if (visible) {
        shown = true;
        RunVisibilitySequence(window, true, placement);
    } else if (RunVisibilitySequence(window, false, placement)) {
        shown = false;
    }
}

void ZrGuiGeneric3dWindow::FinishClose(ZrGui3dInterface& window)
{
    auto* controller = ZrRttiKindCast<ZrGuiCameraController>(window.GetCameraController());
    if (controller && !window.GetAnchor())
        controller->StartMoveToCameraPoint();
    window.SetCameraController(nullptr);
}

bool ZrGuiGeneric3dWindow::RunVisibilitySequence(ZrGui3dInterface& window, bool visible, const Placement& placement)
{
    ZrGuiManager* manager = ZrGuiManager::Get();
    auto* controller = ZrRttiKindCast<ZrGuiCameraController>(window.GetCameraController());
    const bool anchored = window.GetAnchor() != nullptr;
    if (visible) {
        PlaceModel(window, placement);
        if (controller && !anchored)
            FlyCamera(placement, *controller);
        if (manager)
            manager->SetModal(&window, true);
        return true;
    }
    // Covered by another modal: the window keeps its entry and its camera.
    if (!manager || manager->GetTopModal() != &window)
        return false;
    manager->SetModal(&window, false);
    if (controller && !anchored)
        controller->StartMoveToCameraPoint();
    window.SetCameraController(nullptr);
    return true;
}

void ZrGuiGeneric3dWindow::ShowAtCompletion(ZrGui3dInterface& window)
{
    window.ZrGui3dInterface::SetVisible(false);
    window.SetVisible(true);
}

bool ZrGuiGeneric3dWindow::RefuseWithoutLayout(ZrGui3dInterface& window, bool& missing, const char* path)
{
    if (!missing)
        return false;
    missing = false;
    const std::string note = std::string("the window's layout ") + path + " cannot be read; the window stays closed";
    ZrReportRunNote(note.c_str());
    ZrString16 text;
    text.FromUtf8(("The " + note.substr(4) + ".").c_str());
    ZrReportApplicationMessage(text.CStr());
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(&window))
        manager->CloseInterface(&window);
    return true;
}
