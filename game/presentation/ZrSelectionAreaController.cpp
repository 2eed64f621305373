// ZrSelectionAreaController: the drag's input scope, the rectangle's corner and its mode.
#include "game/presentation/ZrSelectionAreaController.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameInputState.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiInterfaceMultiSelection.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSelectionAreaController, "ZrSelectionAreaController", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrSelectionAreaController, 6, nullptr)

ZrSelectionAreaController::ZrSelectionAreaController() : m_pInputScope(ZrGameInputStateScope::Create()) {}

ZrSelectionAreaController::~ZrSelectionAreaController()
{
    Subscribe(false);
    ZrGameInputStateScope::Destroy(m_pInputScope);
}

u32 ZrSelectionAreaController::GetInputContext()
{
    ZrGameInputState* state = ZrGameInputState::Instance();
    return state ? state->GetCurrentLayer() : ZrGameInputState::DEFAULT_LAYER;
}

void ZrSelectionAreaController::Subscribe(bool subscribe)
{
    if (subscribe == m_bSubscribed)
        return;
    m_bSubscribed = subscribe;
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        if (subscribe)
            events->Subscribe(&g_kEventGameSelectionAreaEffectRequest, ZrEventDelegate{this, &OnEffectRequest});
        else
            events->Unsubscribe(&g_kEventGameSelectionAreaEffectRequest, ZrEventDelegate{this, &OnEffectRequest});
    }
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (!input)
        return;
    using M = ZrInputEventsManager;
    if (subscribe) {
        input->GetEventList(M::ON_CURSOR_MOVED).Subscribe(CONTEXT_AREA_SELECTION, &OnCursorMoved, this);
        input->GetEventList(M::ON_DRAG_START).Subscribe(CONTEXT_POINTING, &OnDragStarted, this);
        input->GetEventList(M::ON_DRAG_END).Subscribe(CONTEXT_AREA_SELECTION, &OnDragEnded, this);
    } else {
        input->GetEventList(M::ON_CURSOR_MOVED).Unsubscribe(&OnCursorMoved, this);
        input->GetEventList(M::ON_DRAG_START).Unsubscribe(&OnDragStarted, this);
        input->GetEventList(M::ON_DRAG_END).Unsubscribe(&OnDragEnded, this);
    }
}

bool ZrSelectionAreaController::OnTargetAttach()
{
    const bool attached = ZrLevelComponent::OnTargetAttach();
    m_kSelectionInterface = new ZrGuiInterfaceMultiSelection();
    ZrGuiManager* gui = ZrGuiManager::Get();
    if (gui)
        gui->OpenInterface(m_kSelectionInterface.Get());
    Subscribe(true);
    return attached && gui;
}

bool ZrSelectionAreaController::OnTargetDetach(bool bulk)
{
    Subscribe(false);
    if (m_pInputScope->IsActive())
        m_pInputScope->Pop();
    if (ZrGuiManager* gui = ZrGuiManager::Get(); gui && m_kSelectionInterface)
        gui->CloseInterface(m_kSelectionInterface.Get());
    m_kSelectionInterface = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrSelectionAreaController::DrawCorner()
{
    f32 x = 0.0f, y = 0.0f;
    if (ZrInputManager* input = ZrInputManager::Instance())
        input->GetViewportSpaceCursorPos(&x, &y);
    if (!m_kSelectionInterface)
        return;
    m_kSelectionInterface->MoveCorner(x, y, m_iEffectMode);
    // The rectangle from the start's pixel under the level's camera to the cursor; a mode other than 0 is the error
    // look.
    ZrGuiInterfaceMultiSelection* area = m_kSelectionInterface.Get();
    ZrLevel* level = GetLevel();
    i32 ax = 0, ay = 0;
    if (level && ZrGuiInterfaceMultiSelection::ProjectToScreen(level->GetActiveCamera(), area->GetAnchor(),
                                                                area->GetScreenWidth(), area->GetScreenHeight(), ax,
                                                                ay))
        area->UpdateArea(ax, ay, i32(x), i32(y), m_iEffectMode != 0);
}

void ZrSelectionAreaController::OnDragStarted(void* self, ZrObject*, const ZrVec3& point, bool)
{
    auto* controller = static_cast<ZrSelectionAreaController*>(self);
    controller->m_pInputScope->Push(CONTEXT_AREA_SELECTION, ~0u);
    controller->m_iEffectMode = 0;
    if (controller->m_kSelectionInterface) {
        controller->m_kSelectionInterface->StartRectangle(point);
        const ZrRendererManager* renderer = ZrRendererManager::Get();
        controller->m_kSelectionInterface->BeginSelection(point.m_fX, point.m_fY, point.m_fZ,
                                                          renderer ? renderer->GetScreenWidth() : 0,
                                                          renderer ? renderer->GetStoredHeight() : 0);
    }
}

void ZrSelectionAreaController::OnCursorMoved(void* self, ZrObject*, const ZrVec3&, bool)
{
    static_cast<ZrSelectionAreaController*>(self)->DrawCorner();
}

void ZrSelectionAreaController::OnDragEnded(void* self, ZrObject*, const ZrVec3&, bool)
{
    auto* controller = static_cast<ZrSelectionAreaController*>(self);
    if (controller->m_kSelectionInterface)
        controller->m_kSelectionInterface->SetVisible(false);
    controller->m_iEffectMode = 0;
    controller->m_pInputScope->Pop();
}

void ZrSelectionAreaController::OnEffectRequest(void* self, const ZrEventMessage& message)
{
    auto* controller = static_cast<ZrSelectionAreaController*>(self);
    const i32 mode = i32(message.GetParameter());
    if (mode == controller->m_iEffectMode)
        return;
    controller->m_iEffectMode = mode;
    if (GetInputContext() == CONTEXT_AREA_SELECTION)
        controller->DrawCorner();
}
