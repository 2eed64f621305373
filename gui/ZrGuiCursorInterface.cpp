// ZrGuiCursorInterface: the cursor interface, the overlay input router and the cursor's Flash input handler.
#include "gui/ZrGuiCursorInterface.h"

#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/main/EnInputDevice.h"
#include "engine/main/EnInputSystem.h"
#include "engine/main/EnMemAllocator.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCursorInterface, "ZrGuiCursorInterface", ZrGui2dInterface, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiCursorInterface, 6, nullptr)

namespace
{
constexpr u32 MOUSE_AXIS_WHEEL = 2;
constexpr u32 MOUSE_BUTTONS = 3;

bool IsTriggerActive(const char* name)
{
    ZrInputManager* input = ZrInputManager::Instance();
    const ZrInputTrigger* trigger = input ? input->FindTriggerByName(ZrString8(name)) : nullptr;
    return trigger && trigger->GetBoolValue();
}

bool SendPointer(EnGFxMovie* movie, u32 type, f32 x, f32 y, u32 button = 0, f32 wheel = 0.0f)
{
    if (!movie->m_pkView)
        return false;
    ZrFxEvent event;
    event.m_uType = type;
    event.m_fX = x;
    event.m_fY = y;
    event.m_uButton = button;
    event.m_fWheelDelta = wheel;
    return movie->m_pkView->HandleEvent(event) != 0;
}
} // namespace

//-----------------------------------------------------------------------------
// ZrGuiCursorInputHandler
//-----------------------------------------------------------------------------
void ZrGuiCursorInputHandler::LimitToViewport(f32& x, f32& y, f32 width, f32 height)
{
    if (x > width)
        x = width;
    if (y > height)
        y = height;
}

EnInputGamePad* ZrGuiCursorInputHandler::FindGamePad() const
{
    for (u32 slot = 0; m_pkInputSystem && slot < EnInputSystem::PAD_SLOTS; ++slot) {
        EnInputGamePad* pad = m_pkInputSystem->GetGamePad(slot);
        if (pad && pad->GetLastStatus() == EN_INPUT_OK)
            return pad;
    }
    return nullptr;
}

bool ZrGuiCursorInputHandler::ProcessInput(EnGFxMovie* movie)
{
    return m_bMouseEnabled && ProcessMouse(movie);
}

bool ZrGuiCursorInputHandler::ProcessKeyboard(EnGFxMovie* movie)
{
    bool handled = EnGFxInputHandler::ProcessKeyboard(movie);
    m_pkGamePad = FindGamePad();
    if (m_pkGamePad)
        handled = ProcessGamePad(movie) || handled;
    return handled;
}

bool ZrGuiCursorInputHandler::SendPadClicks(EnGFxMovie* movie, f32 x, f32 y)
{
    if (!m_bJoypadClicks)
        return false;
    bool handled = false;
    if (IsTriggerActive("PAD_SELECT_DOWN"))
        handled |= SendPointer(movie, ZrFxEvent::MOUSE_DOWN, x, y, 0);
    if (IsTriggerActive("PAD_SELECT_UP"))
        handled |= SendPointer(movie, ZrFxEvent::MOUSE_UP, x, y, 0);
    return handled;
}

bool ZrGuiCursorInputHandler::SendButtons(EnGFxMovie* movie, f32 x, f32 y)
{
    const EnInputMouse* mouse = m_pkInputSystem ? m_pkInputSystem->GetMouse() : nullptr;
    bool handled = false;
    for (u32 button = 0; mouse && button < MOUSE_BUTTONS; ++button) {
        const bool down = mouse->IsButtonDown(button), was = mouse->WasButtonDown(button);
        if (down && !was)
            handled |= SendPointer(movie, ZrFxEvent::MOUSE_DOWN, x, y, button);
        else if (!down && was)
            handled |= SendPointer(movie, ZrFxEvent::MOUSE_UP, x, y, button);
    }
    return handled;
}

bool ZrGuiCursorInputHandler::ProcessMouse(EnGFxMovie* movie)
{
    if (!movie)
        return false;
    movie->Lock();
    ZrFxViewport viewport;
    viewport.m_iWidth = viewport.m_iHeight = 1;
    if (movie->m_pkView)
        movie->m_pkView->GetViewport(viewport);
    if (const ZrInputManager* input = ZrInputManager::Instance())
        input->GetClientAreaMousePos(&m_fMouseX, &m_fMouseY);
    const f32 aspect = viewport.m_fAspectRatio != 0.0f ? viewport.m_fAspectRatio : 1.0f;
    f32 x = m_fMouseX / aspect - static_cast<f32>(viewport.m_iLeft);
    f32 y = m_fMouseY - static_cast<f32>(viewport.m_iTop);
    LimitToViewport(x, y, static_cast<f32>(viewport.m_iWidth), static_cast<f32>(viewport.m_iHeight));
    bool handled = false;
    if (IsKeyboardMouseInputMode()) {
        const EnInputMouse* mouse = m_pkInputSystem ? m_pkInputSystem->GetMouse() : nullptr;
        if (!mouse) {
            movie->Unlock();
            return false;
        }
        movie->m_fMouseX = x;
        movie->m_fMouseY = y;
        handled |= SendPointer(movie, ZrFxEvent::MOUSE_MOVE, x, y);
        if (const i32 wheel = mouse->GetAxisValue(MOUSE_AXIS_WHEEL))
            handled |= SendPointer(movie, ZrFxEvent::MOUSE_WHEEL, x, y, 0, static_cast<f32>(WheelDelta(wheel)));
        handled |= SendButtons(movie, x, y);
    } else {
        handled |= SendPadClicks(movie, x, y);
    }
    movie->Unlock();
    return handled;
}

bool ZrGuiCursorInputHandler::ProcessMouseAt(EnGFxMovie* movie, f32 x, f32 y)
{
    if (!movie || !m_pkInputSystem)
        return false;
    movie->Lock();
    ZrFxViewport viewport;
    viewport.m_iWidth = viewport.m_iHeight = 1;
    if (movie->m_pkView)
        movie->m_pkView->GetViewport(viewport);
    LimitToViewport(x, y, static_cast<f32>(viewport.m_iWidth), static_cast<f32>(viewport.m_iHeight));
    m_fMouseX = x;
    m_fMouseY = y;
    bool handled = SendPointer(movie, ZrFxEvent::MOUSE_MOVE, x, y);
    if (IsKeyboardMouseInputMode()) {
        if (!m_pkInputSystem->GetMouse()) {
            movie->Unlock();
            return false;
        }
        handled |= SendButtons(movie, x, y);
    } else {
        handled |= SendPadClicks(movie, x, y);
    }
    movie->Unlock();
    return handled;
}

//-----------------------------------------------------------------------------
// ZrGuiOverlayInputRouter
//-----------------------------------------------------------------------------
ZrGuiOverlayInputRouter::ZrGuiOverlayInputRouter()
{
    // The handler is an engine object: without the engine's allocator (a program that never starts the engine)
    // the router routes nothing.
    if (EnMemGetInstalledAllocator()) {
        m_pHandler = new ZrGuiCursorInputHandler();
        m_pHandler->IncRefCount();
        // The cursor's movies take only the pointer: no pad buttons, no extra keys.
        m_pHandler->ClearMappings();
    }
}

ZrGuiOverlayInputRouter::~ZrGuiOverlayInputRouter()
{
    if (m_pHandler)
        m_pHandler->DecRefCount();
}

void ZrGuiOverlayInputRouter::SetInputSystem(EnInputSystem* system, u32 a, u32 b)
{
    if (m_pHandler)
        m_pHandler->SetInputSystem(system, static_cast<f32>(b), static_cast<f32>(a));
}

void ZrGuiOverlayInputRouter::EnableMouse()
{
    if (m_pHandler)
        m_pHandler->m_bMouseEnabled = true;
}

//-----------------------------------------------------------------------------
// ZrGuiCursorInterface
//-----------------------------------------------------------------------------
ZrGuiCursorInterface::~ZrGuiCursorInterface()
{
    ZrRefObject::Release(m_pCursorRouter);
}

void ZrGuiCursorInterface::SetInputRouter(ZrGuiOverlayInputRouter* router)
{
    if (router != m_pCursorRouter) {
        ZrRefObject::AddRef(router);
        ZrRefObject::Release(m_pCursorRouter);
        m_pCursorRouter = router;
    }
    // Every movie of the cursor takes input at once (a 2D interface waits for its pick).
    m_pInputRouter = router;
    for (const InterfaceData& data : ZrGuiRecords(m_kData))
        if (ZrFlashMovie* movie = data.m_kMovie ? data.m_kMovie->GetFlashMovie() : nullptr)
            movie->SetInputRouter(router ? router->GetHandler() : nullptr);
}

bool ZrGuiOverlayInputRouter::ProcessMovieInput(ZrFlashMovie* movie)
{
    return movie && ProcessInput(movie->GetBridgeMovie());
}
