// ZrGuiMainMenuButtonsSubWindow: the base of the pages whose buttons each lead to another page (or ask the main
// menu for a command): a button is registered with its target kind, and a click asks for that kind.
// Least form: registration, the click and the shutdown; the pages of the settings hub grow it.
#pragma once

#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"

#include <unordered_map>

class ZrGuiMainMenuButtonsSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    ZrGuiMainMenuButtonsSubWindow(ZrGuiMainMenu* owner, u32 buttons, i32 mode);

    // Removes the handler from every registered button and forgets them.
    void Shutdown() override;
    // Base behaviour: the request is the button's kind (nothing for a button not registered).
    virtual void OnButtonClicked(ZrGuiButton* button, i32 argument);

    // The button found anywhere below the content clip, registered with its kind; null when missing (logged).
    ZrGuiButton* AddButton(const char* name, u32 kind);
    // The kind a button was registered with; false for another button.
    bool GetButtonKind(ZrGuiButton* button, u32* kind) const;

private:
    static void OnClickEvent(void* object, ZrGuiWidget* widget, i32 value);

    std::unordered_map<ZrGuiButton*, u32> m_kButtons;
};
