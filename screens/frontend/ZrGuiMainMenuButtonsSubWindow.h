// ZrGuiMainMenuButtonsSubWindow: the base of the pages whose buttons each lead to another page: every registered
// button asks for its page kind when clicked.
#pragma once

#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"

#include <unordered_map>

class ZrGuiMainMenuButtonsSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    using ZrGuiMainMenuKitEditorSubWindow::ZrGuiMainMenuKitEditorSubWindow;

    // Removes the click handler from every registered button and forgets them, then the kit-editor page's Shutdown.
    void Shutdown() override;
    // Requests the button's kind; a button not registered asks for nothing.
    virtual void OnButtonClicked(ZrGuiButton* button, i32 argument);

    // Finds the button anywhere below the content clip, records its kind and subscribes it; null (logged) when
    // missing.
    ZrGuiButton* AddButton(const char* name, u32 kind);
    // The registered kind, or REQUEST_NONE.
    i32 GetButtonKind(const ZrGuiButton* button) const;

private:
    void OnButtonEvent(ZrGuiWidget* widget, i32 value);

    std::unordered_map<const ZrGuiButton*, u32> m_kButtons;
};
