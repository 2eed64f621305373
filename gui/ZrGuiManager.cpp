// ZrGuiManager: the open, close and modal bookkeeping of the interfaces, their depths and the pause of all.
#include "gui/ZrGuiManager.h"

#include "app/ZrGameInputState.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlash3DInputRouter.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/main/EnInputDevice.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiActivatorInterface.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiCursorInterface.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>

namespace
{
void BuildGuiManager(ZrRttiGenericClass* type)
{
    using C = ZrGuiManager;
    ZrRttiRegisterStaticFunction<&C::Instance>(type, "Instance");
    ZrRttiRegisterMethod<C, &C::GetTopModal>(type, "GetTopModal");
    ZrRttiRegisterMethod<C, &C::CloseInterface>(type, "CloseInterface");
    ZrRttiRegisterMethod<C, &C::GetInterfaceByRtti>(type, "GetInterfaceByRtti");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrGuiManager, "ZrGuiManager", ZrRttiObject, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiManager,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildGuiManager)

ZrGuiManager* ZrGuiManager::s_pInstance = nullptr;

ZrEventId g_kEventGuiShowModalWindows("ZR_GUI_SHOW_MODAL_WINDOWS");
ZrEventId g_kEventGuiRemoveModalWindows("ZR_GUI_REMOVE_MODAL_WINDOWS");

namespace
{
ZR_SETTING_UINT(s_uDepthGap, "ZR_GUI_MANAGER_DEPTH_GAP", ZrSettings::CATEGORY_TUNABLE, 1000);
ZR_SETTING_UINT(s_uMaximumActivables, "ZR_GUI_MANAGER_MAXIMUM_ACTIVABLES", ZrSettings::CATEGORY_TUNABLE, 5);

const char* const TRIGGER_GROUPS[4] = {"DRAG_AND_DROP", "INTERFACE", "INTERFACE_OBJECT_CONTEXT", "CAMERA"};
constexpr u32 MODAL_INPUT_STATE = 2;

void PostGuiEvent(const ZrEventId& id)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    ZrEventMessage message(&id, nullptr);
    if (!events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}
} // namespace

//-----------------------------------------------------------------------------
// Lock
//-----------------------------------------------------------------------------
ZrGuiManager::Lock::Lock(ZrGuiManager* manager) : m_pManager(manager)
{
    manager->m_kLock.Enter();
}

ZrGuiManager::Lock::~Lock()
{
    m_pManager->m_kLock.Leave();
}

//-----------------------------------------------------------------------------
// Life
//-----------------------------------------------------------------------------
bool ZrGuiManager::Create()
{
    if (s_pInstance) {
        ZR_LOG_WARNING("%s", "ZrGuiManager has been already created\n");
        return true;
    }
    s_pInstance = new ZrGuiManager();
    s_pInstance->Initialize();
    return true;
}

void ZrGuiManager::Destroy()
{
    if (!s_pInstance)
        return;
    s_pInstance->CloseAllInterfaces();
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrGuiManager::ZrGuiManager() : m_pInputScope(ZrGameInputStateScope::Create()) {}

ZrGuiManager::~ZrGuiManager()
{
    m_kOverlayRouter = nullptr;
    m_k3DRouter = nullptr;
    ZrGameInputStateScope::Destroy(m_pInputScope);
    m_kActive.clear();
    m_kOpenQueue.clear();
    m_kCloseQueue.clear();
    m_kModals.clear();
}

void ZrGuiManager::Initialize()
{
    m_kOverlayRouter = new ZrGuiOverlayInputRouter();
    ZrInputManager* input = ZrInputManager::Instance();
    m_kOverlayRouter->SetInputSystem(input ? input->GetInputSystem() : nullptr, 0, 0);
    m_kOverlayRouter->EnableMouse();
    // Keys reach only the movie RouteKeyboard chooses: the pointer's routing never processes the keyboard.
    if (ZrGuiCursorInputHandler* handler = m_kOverlayRouter->GetHandler()) {
        handler->SetKeysEnabled(true);
        // With a pad alone the menus are walked as with the keys: the pad's directions are the arrows, A presses
        // as Enter does and B goes back as Escape does (Flash key codes).
        const u32 pad[][2] = {{EnInputGamePad::LUP, 38},   {EnInputGamePad::LDOWN, 40}, {EnInputGamePad::LLEFT, 37},
                              {EnInputGamePad::LRIGHT, 39}, {EnInputGamePad::RDOWN, 13}, {EnInputGamePad::RRIGHT, 27}};
        handler->ClearMappings();
        for (const auto& entry : pad)
            handler->AddPadButton(entry[0], entry[1]);
    }
    m_k3DRouter = new ZrFlash3DInputRouter(nullptr, nullptr, 0, 0, ZrLabel8(""));
    m_k3DRouter->EnableMouse();
    m_k3DRouter->SetInputSystem(input ? input->GetInputSystem() : nullptr, 0, 0);
    m_k3DRouter->SetJoypadClicks(true);
    m_bSavedJoypadClicks = true;
    for (u32 k = 0; k < ZrGuiInterface::INTERFACE_TYPE_COUNT; ++k)
        m_auNextDepth[k] = k * s_uDepthGap;
}

//-----------------------------------------------------------------------------
// Opening and closing
//-----------------------------------------------------------------------------
bool ZrGuiManager::OpenInterface(ZrGuiInterface* gui)
{
    if (!gui)
        return true;
    Lock lock(this);
    m_kOpenQueue.push_back(ZrRefPtr<ZrGuiInterface>(gui));
    return true;
}

bool ZrGuiManager::IsInCloseQueue(const ZrGuiInterface* gui) const
{
    for (const ZrRefPtr<ZrGuiInterface>& queued : m_kCloseQueue)
        if (queued.Get() == gui)
            return true;
    return false;
}

void ZrGuiManager::CloseInterface(ZrGuiInterface* gui)
{
    if (!gui)
        return;
    Lock lock(this);
    ZrRefPtr<ZrGuiInterface> hold(gui);
    const bool queued = IsInCloseQueue(gui);
    bool found = false;
    for (auto it = m_kActive.begin(); it != m_kActive.end(); ++it)
        if (it->Get() == gui) {
            m_kActive.erase(it);
            found = true;
            break;
        }
    // One still waiting to open never opens; one whose initialisation already ran is taken apart as an open one is.
    bool started = false;
    for (ZrRefPtr<ZrGuiInterface>& waiting : m_kOpenQueue)
        if (waiting.Get() == gui) {
            started = started || (!found && gui->GetStatus() != ZrGuiInterface::UNINITIALISED);
            waiting = nullptr; // kept in place: the open loop walks the queue by index
        }
    if ((found || started) && !queued)
        m_kCloseQueue.push_back(hold);
    gui->OnClose();
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
        input->RemoveGui(gui);
}

void ZrGuiManager::CloseAllInterfaces()
{
    Lock lock(this);
    while (!m_kActive.empty())
        CloseInterface(m_kActive.front().Get());
    // Else the step below would open them after everything closed, and nothing would take them apart again.
    const std::vector<ZrRefPtr<ZrGuiInterface>> waiting(m_kOpenQueue.begin(), m_kOpenQueue.end());
    for (const ZrRefPtr<ZrGuiInterface>& gui : waiting)
        CloseInterface(gui.Get());
    UpdateStep(0.0f);
    // Nothing the closed interfaces were given waits to be delivered, and none of them keeps the pointer.
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
        input->ClearPendingInput();
}

bool ZrGuiManager::IsOpenQueueEmpty()
{
    Lock lock(this);
    return std::all_of(m_kOpenQueue.begin(), m_kOpenQueue.end(),
                       [](const ZrRefPtr<ZrGuiInterface>& gui) { return !gui; });
}

bool ZrGuiManager::IsOpen(const ZrGuiInterface* gui) const
{
    for (const ZrRefPtr<ZrGuiInterface>& active : m_kActive)
        if (active.Get() == gui)
            return true;
    return false;
}

ZrGuiInterface* ZrGuiManager::FindInterface(const ZrRttiGenericClass* type) const
{
    for (const ZrRefPtr<ZrGuiInterface>& gui : m_kActive)
        if (ZrRttiClass::IsKindOf(gui->GetRtti(), type))
            return gui.Get();
    return nullptr;
}

ZrGuiInterface* ZrGuiManager::FindInterfaceByLabel(ZrLabel8 label)
{
    Lock lock(this);
    for (const ZrRefPtr<ZrGuiInterface>& gui : m_kActive)
        if (gui->GetLabel() == label)
            return gui.Get();
    return nullptr;
}

bool ZrGuiManager::IsModal3d(ZrGuiInterface* gui)
{
    return gui->GetInterfaceType() == ZrGuiInterface::INTERFACE_TYPE_3D &&
           ZrRttiKindCast<ZrGui3dInterface>(gui) != nullptr && gui->IsModal();
}

//-----------------------------------------------------------------------------
// Update
//-----------------------------------------------------------------------------
void ZrGuiManager::Update(ZrUpdateContext* context)
{
    UpdateStep(context ? context->GetUpdateTimeDelta() : 0.0f);
}

void ZrGuiManager::UpdateStep(f32 timeStep)
{
    Lock lock(this);
    m_fGuiTime += timeStep;

    // Closing modals leave the stack first.
    while (!m_kModals.empty() && IsInCloseQueue(m_kModals.back())) {
        ZrGuiInterface* top = m_kModals.back();
        SetModal(top, false);
        if (top->GetInterfaceType() == ZrGuiInterface::INTERFACE_TYPE_3D)
            for (const char* group : TRIGGER_GROUPS)
                SetTriggerGroup(group, true);
        // A refused removal must not loop for ever.
        if (!m_kModals.empty() && m_kModals.back() == top)
            m_kModals.pop_back();
    }

    std::vector<ZrRefPtr<ZrGuiInterface>> closing;
    closing.swap(m_kCloseQueue);
    for (ZrRefPtr<ZrGuiInterface>& gui : closing) {
        // A load job still building the interface's widgets ends before they are taken apart.
        gui->WaitLoadJob();
        gui->Detach();
        if (IsModal3d(gui.Get()) && m_uModal3dCount > 0)
            --m_uModal3dCount;
        // A closed interface leaves no pointer on the stack.
        m_kModals.erase(std::remove(m_kModals.begin(), m_kModals.end(), gui.Get()), m_kModals.end());
    }
    if (!closing.empty() && !m_kActive.empty() && m_kModals.empty() && IsModal3d(m_kActive.front().Get()))
        SetModal(m_kActive.front().Get(), true);
    closing.clear();

    if (!m_bPaused) {
        bool allCompleted = true;
        // Index loop: an interface's initialisation may open further interfaces.
        for (size_t i = 0; i < m_kOpenQueue.size(); ++i) {
            ZrRefPtr<ZrGuiInterface> gui = m_kOpenQueue[i];
            if (!gui || gui->GetStatus() == ZrGuiInterface::COMPLETED)
                continue;
            allCompleted = false;
            if (gui->GetStatus() == ZrGuiInterface::UNINITIALISED) {
                gui->Initialise();
                if (gui->GetStatus() == ZrGuiInterface::UNINITIALISED)
                    gui->SetStatus(ZrGuiInterface::LOADED);
                // A worker still building the interface's movies: the routers and the modal stack wait for it.
                if (!gui->HasLoadJob())
                    AttachLoadedInterface(gui.Get());
            }
            if (gui->GetStatus() != ZrGuiInterface::LOADED)
                continue;
            if (gui->HasLoadJob()) {
                gui->EndLoadJob();
                AttachLoadedInterface(gui.Get());
            }
            gui->MarkCompleted();
            const i32 kind = std::clamp(gui->GetInterfaceType(), 0, ZrGuiInterface::INTERFACE_TYPE_COUNT - 1);
            auto at = m_kActive.begin();
            if (HasModal() && kind != ZrGuiInterface::INTERFACE_TYPE_3D) {
                // Directly behind the top modal; in front when the top modal is not active.
                for (auto it = m_kActive.begin(); it != m_kActive.end(); ++it)
                    if (it->Get() == m_kModals.back()) {
                        at = std::next(it);
                        break;
                    }
            }
            m_kActive.insert(at, gui);
            m_auNextDepth[kind] = static_cast<u32>(gui->SetDepth(static_cast<i32>(m_auNextDepth[kind])));
            if (m_auNextDepth[kind] >= (static_cast<u32>(kind) + 1) * s_uDepthGap)
                ReassignDepths();
            if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
                input->AddGui(gui.Get());
        }
        if (allCompleted)
            m_kOpenQueue.clear();
    }

    // A copy: an interface's update may close interfaces.
    const std::vector<ZrRefPtr<ZrGuiInterface>> active(m_kActive.begin(), m_kActive.end());
    for (const ZrRefPtr<ZrGuiInterface>& gui : active)
        gui->Update();

    if (!m_bPaused)
        RouteKeyboard();

    if (m_uModal3dCount > s_uMaximumActivables) {
        const u32 excess = m_uModal3dCount - s_uMaximumActivables;
        std::vector<ZrGuiInterface*> oldest;
        for (auto it = m_kActive.rbegin(); it != m_kActive.rend() && oldest.size() < excess; ++it)
            if (IsModal3d(it->Get()) && !IsInCloseQueue(it->Get()))
                oldest.push_back(it->Get());
        for (ZrGuiInterface* gui : oldest)
            CloseInterface(gui);
    }
}

ZrFlashMovie* ZrGuiManager::RouteKeyboard()
{
    ZrGuiOverlayInputRouter* router = m_kOverlayRouter.Get();
    if (!router)
        return nullptr;
    ZrFlashMovie* front = nullptr;
    ZrFlashMovie* taker = nullptr;
    for (const ZrRefPtr<ZrGuiInterface>& gui : m_kActive) {
        // A shown 3D screen in front moves its own focus by the same keys: the 2D interfaces behind it (the HUD under
        // a management screen) must not move theirs or press a button.
        if (gui->GetInterfaceType() == ZrGuiInterface::INTERFACE_TYPE_3D &&
            ZrRttiKindCast<ZrGui3dInterface>(gui.Get()) && gui->IsVisible() && !gui->IsPaused() &&
            !IsInCloseQueue(gui.Get()))
            break;
        if (gui->GetInterfaceType() != ZrGuiInterface::INTERFACE_TYPE_2D || !gui->IsVisible() || gui->IsPaused() ||
            IsInCloseQueue(gui.Get()))
            continue;
        auto* gui2d = static_cast<ZrGui2dInterface*>(gui.Get());
        ZrFlashMovie* movie = gui2d->GetKeyboardMovie();
        if (!movie)
            continue;
        if (!front)
            front = movie;
        if (!gui2d->GivesKeysWay()) {
            taker = movie;
            break;
        }
    }
    ZrFlashMovie* movie = taker ? taker : front;
    if (!movie)
        return nullptr;
    if (EnGFxMovie* bridge = movie->GetBridgeMovie())
        router->ProcessKeyboard(bridge);
    return movie;
}

void ZrGuiManager::AttachLoadedInterface(ZrGuiInterface* gui)
{
    switch (gui->GetInterfaceType()) {
    case ZrGuiInterface::INTERFACE_TYPE_3D:
        if (ZrGui3dInterface* gui3d = ZrRttiKindCast<ZrGui3dInterface>(gui))
            gui3d->SetInputRouters(m_k3DRouter.Get(), m_kOverlayRouter.Get());
        if (IsModal3d(gui)) {
            SetModal(gui, true);
            ++m_uModal3dCount;
        }
        break;
    case ZrGuiInterface::INTERFACE_TYPE_ACTIVATOR:
        if (ZrGuiActivatorInterface* activator = ZrRttiKindCast<ZrGuiActivatorInterface>(gui)) {
            activator->SetInputRouters(m_k3DRouter.Get(), m_kOverlayRouter.Get());
            // The camera that places the world's movies is the level's active one.
            ZrFlashManager* flash = ZrFlashManager::Get();
            activator->RefreshCamera(flash ? flash->GetCamera() : nullptr);
        }
        break;
    case ZrGuiInterface::INTERFACE_TYPE_2D:
    case ZrGuiInterface::INTERFACE_TYPE_CURSOR:
        gui->SetInputRouter(m_kOverlayRouter.Get());
        break;
    default:
        break;
    }
}

void ZrGuiManager::ReassignDepths()
{
    for (u32 k = 0; k < ZrGuiInterface::INTERFACE_TYPE_COUNT; ++k)
        m_auNextDepth[k] = k * s_uDepthGap;
    for (auto it = m_kActive.rbegin(); it != m_kActive.rend(); ++it) {
        const i32 kind = std::clamp((*it)->GetInterfaceType(), 0, ZrGuiInterface::INTERFACE_TYPE_COUNT - 1);
        (*it)->SetDepth(static_cast<i32>(m_auNextDepth[kind]));
        m_auNextDepth[kind] += 1;
    }
    u32 queued[ZrGuiInterface::INTERFACE_TYPE_COUNT] = {};
    for (const ZrRefPtr<ZrGuiInterface>& gui : m_kOpenQueue)
        if (gui)
            ++queued[std::clamp(gui->GetInterfaceType(), 0, ZrGuiInterface::INTERFACE_TYPE_COUNT - 1)];
    for (u32 k = 0; k < ZrGuiInterface::INTERFACE_TYPE_COUNT; ++k)
        if (queued[k] + m_auNextDepth[k] >= (k + 1) * s_uDepthGap)
            ZR_LOG_FATAL("Too many active interfaces of type %d.\n", static_cast<i32>(k));
}

//-----------------------------------------------------------------------------
// Modal stack and pause
//-----------------------------------------------------------------------------
void ZrGuiManager::SetTriggerGroup(const char* name, bool enabled)
{
    ZrInputManager* input = ZrInputManager::Instance();
    if (ZrInputChannel* channel = input ? input->FindChannelByName(ZrString8(name)) : nullptr)
        channel->SetEnabled(enabled);
}

bool ZrGuiManager::IsTriggerGroupEnabled(const char* name)
{
    ZrInputManager* input = ZrInputManager::Instance();
    const ZrInputChannel* channel = input ? input->FindChannelByName(ZrString8(name)) : nullptr;
    return channel && channel->IsEnabled();
}

void ZrGuiManager::SetModal(ZrGuiInterface* gui, bool modal)
{
    if (!gui)
        return;
    Lock lock(this);
    if (!modal && (m_kModals.empty() || m_kModals.back() != gui)) {
        ZR_LOG_WARNING("Trying to remove an interface of %s that wasn't in modal state\n",
                       gui->GetRtti() ? gui->GetRtti()->GetName() : "?");
        return;
    }
    const bool first = modal && m_kModals.empty();
    const bool last = !modal && m_kModals.size() == 1;
    if (!first && !last) {
        gui->SetPaused(!modal);
    } else {
        const std::vector<ZrRefPtr<ZrGuiInterface>> active(m_kActive.begin(), m_kActive.end());
        for (const ZrRefPtr<ZrGuiInterface>& other : active) {
            if (other->GetStatus() != ZrGuiInterface::COMPLETED)
                continue;
            other->SetPaused((other.Get() == gui) != modal);
            if (ZrGuiCursorInterface* cursor = ZrRttiKindCast<ZrGuiCursorInterface>(other.Get()))
                cursor->OnModalChanged(!modal);
        }
        if (first) {
            PostGuiEvent(g_kEventGuiShowModalWindows);
            SetTriggerGroup("DRAG_AND_DROP", false);
            SetTriggerGroup("INTERFACE_OBJECT_CONTEXT", false);
            SetTriggerGroup("CAMERA", false);
            SetTriggerGroup("INTERFACE", true);
            if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
                input->FlushPointerState();
            m_pInputScope->Push(MODAL_INPUT_STATE, 0xFFFFFFFFu);
            m_bSavedJoypadClicks = m_k3DRouter->GetJoypadClicks();
            m_k3DRouter->SetJoypadClicks(false);
        } else {
            PostGuiEvent(g_kEventGuiRemoveModalWindows);
            for (const char* group : TRIGGER_GROUPS)
                SetTriggerGroup(group, true);
            m_pInputScope->Pop();
            m_k3DRouter->SetJoypadClicks(m_bSavedJoypadClicks);
        }
    }
    if (modal) {
        if (!m_kModals.empty()) {
            ZrGuiInterface* top = m_kModals.back();
            if (top->GetStatus() == ZrGuiInterface::COMPLETED)
                top->SetDisplayMode(ZrGuiInterface::DISPLAY_PAUSED);
            if (m_kModals.size() >= 2) {
                ZrGuiInterface* below = m_kModals[m_kModals.size() - 2];
                if (below->GetStatus() == ZrGuiInterface::COMPLETED)
                    below->SetDisplayMode(ZrGuiInterface::DISPLAY_HIDDEN);
            }
        }
        m_kModals.push_back(gui);
        return;
    }
    m_kModals.pop_back();
    if (!m_kModals.empty()) {
        ZrGuiInterface* top = m_kModals.back();
        if (top->GetStatus() == ZrGuiInterface::COMPLETED) {
            top->SetPaused(false);
            top->SetDisplayMode(ZrGuiInterface::DISPLAY_RUNNING);
        }
        if (m_kModals.size() >= 2) {
            ZrGuiInterface* below = m_kModals[m_kModals.size() - 2];
            if (below->GetStatus() == ZrGuiInterface::COMPLETED)
                below->SetDisplayMode(ZrGuiInterface::DISPLAY_PAUSED);
        }
    }
}

void ZrGuiManager::PauseInterfaces(bool pause, bool force)
{
    Lock lock(this);
    if (pause == m_bPaused && !force)
        return;
    const std::vector<ZrRefPtr<ZrGuiInterface>> active(m_kActive.begin(), m_kActive.end());
    if (pause) {
        m_kSavedPauseFlags.clear();
        for (const ZrRefPtr<ZrGuiInterface>& gui : active) {
            m_kSavedPauseFlags.push_back(gui->IsPaused() ? 1 : 0);
            if (gui->GetInterfaceType() != ZrGuiInterface::INTERFACE_TYPE_CURSOR)
                gui->SetPaused(true);
        }
    } else {
        size_t next = 0;
        bool warned = false;
        for (const ZrRefPtr<ZrGuiInterface>& gui : active) {
            if (next < m_kSavedPauseFlags.size()) {
                gui->SetPaused(m_kSavedPauseFlags[next++] != 0);
                continue;
            }
            if (!warned)
                ZR_LOG_WARNING("%s", "The number of active interfaces and the size of the array of saved pause state "
                                     "are different\n");
            warned = true;
            gui->SetPaused(false);
        }
    }
    if (!(pause && force))
        m_bPaused = pause;
    if (pause) {
        for (u32 i = 0; i < 4; ++i)
            m_abSavedTriggerGroups[i] = IsTriggerGroupEnabled(TRIGGER_GROUPS[i]);
        SetTriggerGroup("DRAG_AND_DROP", false);
        SetTriggerGroup("INTERFACE", true);
        SetTriggerGroup("INTERFACE_OBJECT_CONTEXT", false);
        SetTriggerGroup("CAMERA", false);
    } else {
        for (u32 i = 0; i < 4; ++i)
            SetTriggerGroup(TRIGGER_GROUPS[i], m_abSavedTriggerGroups[i]);
    }
}
