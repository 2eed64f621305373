// ZrGuiMainMenuButtonsSubWindow: the button-to-kind map and its click handler.
#include "screens/frontend/ZrGuiMainMenuButtonsSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "gui/ZrGuiButton.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuButtonsSubWindow, "ZrGuiMainMenuButtonsSubWindow",
                             ZrGuiMainMenuKitEditorSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuButtonsSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrGuiButton* ZrGuiMainMenuButtonsSubWindow::AddButton(const char* name, u32 kind)
{
    ZrGuiButton* button = FindButton(name, GetContentClip(), true);
    if (!button)
        return nullptr;
    if (m_kButtons.find(button) == m_kButtons.end())
        button->EnableEventHandler(ZrBind<&ZrGuiMainMenuButtonsSubWindow::OnButtonEvent>(this), true);
    m_kButtons[button] = kind;
    return button;
}

i32 ZrGuiMainMenuButtonsSubWindow::GetButtonKind(const ZrGuiButton* button) const
{
    const auto found = m_kButtons.find(button);
    return found == m_kButtons.end() ? REQUEST_NONE : i32(found->second);
}

void ZrGuiMainMenuButtonsSubWindow::OnButtonEvent(ZrGuiWidget* widget, i32 value)
{
    // Clicks count only on the open this.
    if (GetState() == STATE_OPEN)
        OnButtonClicked(ZrRttiKindCast<ZrGuiButton>(widget), value);
}

void ZrGuiMainMenuButtonsSubWindow::OnButtonClicked(ZrGuiButton* button, i32)
{
    const auto found = m_kButtons.find(button);
    if (found != m_kButtons.end())
        SetRequest(i32(found->second));
}

void ZrGuiMainMenuButtonsSubWindow::Shutdown()
{
    for (const auto& entry : m_kButtons)
        const_cast<ZrGuiButton*>(entry.first)->EnableEventHandler(ZrBind<&ZrGuiMainMenuButtonsSubWindow::OnButtonEvent>(this), false);
    m_kButtons.clear();
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}
