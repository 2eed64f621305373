// ZrGuiMainMenuSubWindowManager: the widget that plays a menu clip's open and close animations: method 256 opens,
// 257 [n] closes (0 at once); the movie answers 256 when an open has ended and 257 when a close has ended, each
// relayed to its own handler list with the one stored argument. Least form: the relay the front-end pages use.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiMainMenuSubWindowManager : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ESubWindowManagerCode : u32
    {
        EVENT_OPEN_FINISHED = 256,
        EVENT_CLOSE_FINISHED = 257,
        METHOD_OPEN = 256,
        METHOD_CLOSE = 257,
    };

    // Listener 256 on with a first handler, 257 with a second handler.
    void OnRegisterInternal() override;
    // 256 calls the first handlers, 257 the second ones, with the stored argument; other codes of 256-511 are logged.
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Method 256 [0].
    void Start();
    // Method 257 [n]: close after n (0 at once).
    void SetIndex(u32 n);

    // The first handler of a list switches its listener on, removing the last one switches it off.
    void AddFirstHandler(const ZrGuiHandler& handler);
    void RemoveFirstHandler(const ZrGuiHandler& handler);
    void AddSecondHandler(const ZrGuiHandler& handler);
    void RemoveSecondHandler(const ZrGuiHandler& handler);
    u32 GetFirstHandlerCount() const { return m_kFirstHandlers.GetCount(); }
    u32 GetSecondHandlerCount() const { return m_kSecondHandlers.GetCount(); }

    // The value the close-finished handlers receive.
    void SetStoredArgument(i32 value) { m_iStoredArgument = value; }
    i32 GetStoredArgument() const { return m_iStoredArgument; }

private:
    ZrDelegateList m_kFirstHandlers;
    ZrDelegateList m_kSecondHandlers;
    i32 m_iStoredArgument = 0;
};
