// ZrGuiCursorInterface: the interface of the mouse cursor's movie, which is never picked, never pauses and always
// receives input. ZrGuiOverlayInputRouter: the reference-counted router the GUI manager hands to every 2D and cursor
// interface; it owns ZrGuiCursorInputHandler, the Flash input handler that reads the pointer from the input manager
// and turns the game pad's select trigger into clicks.
#pragma once

#include "engine/gfx/EnGFxInputHandler.h"
#include "gui/ZrGui2dInterface.h"
#include "rtti/ZrRefObject.h"

class EnGFxMovie;
class EnInputSystem;
class ZrFlashMovie;

class ZrGuiCursorInputHandler : public EnGFxInputHandler
{
public:
    // Pointer in movie coordinates (x already divided by the aspect-ratio factor, both relative to the viewport's
    // top-left) limited to at most the viewport's width and height; no lower limit, so a pointer left of the movie
    // arrives with a negative x.
    static void LimitToViewport(f32& x, f32& y, f32 width, f32 height);
    // The wheel event's delta for a movement of w units: (w / 120) × 3, the division first.
    static i32 WheelDelta(i32 w) { return (w / 120) * 3; }

    // The pointer only: a pad navigates as the keys do, so it reaches the movie that has the keyboard alone.
    bool ProcessInput(EnGFxMovie* movie) override;
    // The keys, then the pad's buttons (the directions as the arrows, A as Enter, B as Escape).
    bool ProcessKeyboard(EnGFxMovie* movie) override;
    bool ProcessMouse(EnGFxMovie* movie) override;
    // Mouse handling at given movie coordinates (the 3D router's picked point).
    bool ProcessMouseAt(EnGFxMovie* movie, f32 x, f32 y);

    bool m_bJoypadClicks = true;

private:
    // The first usable pad of the input system, else null.
    EnInputGamePad* FindGamePad() const;
    // The select trigger's clicks in joypad mode; true when an event was handled.
    bool SendPadClicks(EnGFxMovie* movie, f32 x, f32 y);
    bool SendButtons(EnGFxMovie* movie, f32 x, f32 y);
};

class ZrGuiOverlayInputRouter : public ZrRefObject
{
public:
    ZrGuiOverlayInputRouter();
    ~ZrGuiOverlayInputRouter() override;

    // The engine input system and the first mouse position (x = b, y = a).
    void SetInputSystem(EnInputSystem* system, u32 a, u32 b);
    void EnableMouse();

    // Each forwards to the handler; false (nothing done) without one. The 3D router routes ProcessInput itself.
    virtual bool ProcessInput(EnGFxMovie* movie) { return m_pHandler && m_pHandler->ProcessInput(movie); }
    // A movie served through a router adapter: its bridge movie's input by default.
    virtual bool ProcessMovieInput(ZrFlashMovie* movie);
    virtual bool ProcessKeyboard(EnGFxMovie* movie) { return m_pHandler && m_pHandler->ProcessKeyboard(movie); }
    virtual bool ProcessGamePad(EnGFxMovie* movie) { return m_pHandler && m_pHandler->ProcessGamePad(movie); }
    virtual bool ProcessMouse(EnGFxMovie* movie) { return m_pHandler && m_pHandler->ProcessMouse(movie); }
    virtual void SetUserFlag(bool flag)
    {
        if (m_pHandler)
            m_pHandler->SetUserFlag(flag);
    }
    virtual bool GetUserFlag() const { return m_pHandler && m_pHandler->GetUserFlag(); }
    ZrGuiCursorInputHandler* GetHandler() const { return m_pHandler; }

private:
    ZrGuiCursorInputHandler* m_pHandler = nullptr;
};

class ZrGuiCursorInterface : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrGuiCursorInterface() = default;
    ~ZrGuiCursorInterface() override;

    bool HitTest(f32, f32, const std::vector<ZrPickHit>*, bool) override { return false; }
    void RouteInput(bool) override {}
    i32 GetInterfaceType() const override { return INTERFACE_TYPE_CURSOR; }
    void SetPaused(bool) override {}
    bool Initialise() override { return true; }
    // Keeps the router (one reference, unchanged when it is the same) and hands it to every movie.
    void SetInputRouter(ZrGuiOverlayInputRouter* router) override;
    // The modal stack's call after ResetScale: shown (true) or hidden while a modal is open; nothing here.
    virtual void OnModalChanged(bool) {}

    ZrGuiOverlayInputRouter* GetCursorRouter() const { return m_pCursorRouter; }

private:
    ZrGuiOverlayInputRouter* m_pCursorRouter = nullptr;
};
