// ZrGuiMainMenuSubWindowManager and the other animation relays of the menus and the HUD: widgets that stand for
// animations the movie plays and pass their events back (the sub-window manager's 256 and 257, the HUD picture's
// 256); the pop-up notification and main-menu managers only give layouts and screens a class to find.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiMainMenuSubWindowManager : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The movie answers 256 when an open has ended and 257 when a close has ended; method 256 opens, 257 [n]
    // closes after n (0 at once).
    enum ESubWindowCode : u32
    {
        EVENT_FIRST = 256,
        EVENT_SECOND = 257,
        METHOD_START = 256,
        METHOD_SET_INDEX = 257,
        EVENT_OPEN_FINISHED = EVENT_FIRST,
        EVENT_CLOSE_FINISHED = EVENT_SECOND,
        METHOD_OPEN = METHOD_START,
        METHOD_CLOSE = METHOD_SET_INDEX,
    };

    // Listener 256 with a first handler, 257 with a second.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Method 256 [0].
    void Start();
    // Method 257 [n].
    void SetIndex(u32 index);
    // The first handler of an empty list switches its listener on, removing the last one switches it off.
    void AddFirstHandler(const ZrGuiHandler& handler);
    void AddSecondHandler(const ZrGuiHandler& handler);
    void RemoveFirstHandler(const ZrGuiHandler& handler);
    void RemoveSecondHandler(const ZrGuiHandler& handler);
    u32 GetFirstHandlerCount() const { return m_kFirstHandlers.GetCount(); }
    u32 GetSecondHandlerCount() const { return m_kSecondHandlers.GetCount(); }

    // The value both handler lists receive.
    void SetStoredArgument(i32 value) { m_iStoredArgument = value; }
    i32 GetStoredArgument() const { return m_iStoredArgument; }

private:
    ZrDelegateList m_kSecondHandlers, m_kFirstHandlers;
    i32 m_iStoredArgument = 0;
};

class ZrGuiHUDPlayerPicAnimationManager : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EPicCode : u32
    {
        EVENT_ENDED = 256,
    };
    // Listener 256 when a handler exists.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;
    void AddEventHandler(const ZrGuiHandler& handler) { ListAdd(m_kHandlers, handler); }

private:
    ZrDelegateList m_kHandlers;
};

class ZrGuiMainMenuAnimationManager : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    void OnRegisterInternal() override { ZrGuiWidget::OnRegisterInternal(); }
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override { ZrGuiWidget::OnEvent(code, args, count); }
};

class ZrGuiPopUpNotificationAnimationManager : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

private:
    void* m_pReserved = nullptr;
};
