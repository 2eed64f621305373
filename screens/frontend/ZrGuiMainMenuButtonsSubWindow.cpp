// ZrGuiMainMenuButtonsSubWindow: the button-to-kind map and its click handler.
#include "screens/frontend/ZrGuiMainMenuButtonsSubWindow.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiButton.h"
#include "rtti/ZrRttiClass.h"

ZrGuiMainMenuButtonsSubWindow::ZrGuiMainMenuButtonsSubWindow(ZrGuiMainMenu* owner, u32 buttons, i32 mode)
    : ZrGuiMainMenuKitEditorSubWindow(owner, buttons, mode)
{
}

ZrGuiButton* ZrGuiMainMenuButtonsSubWindow::AddButton(const char* name, u32 kind)
{
    ZrGuiWidget* clip = GetContentClip();
    auto* button = clip ? ZrRttiKindCast<ZrGuiButton>(clip->FindChildByName(ZrString8(name), true)) : nullptr;
    if (!button) {
        ZR_LOG_ERROR("Unable to find %s GUI widget\n", name);
        return nullptr;
    }
    if (m_kButtons.find(button) == m_kButtons.end())
        button->AddEventHandler(ZrGuiHandler{this, &OnClickEvent}, ZrGuiButton::DEFAULT_CLICK_MASK);
    m_kButtons[button] = kind;
    return button;
}

bool ZrGuiMainMenuButtonsSubWindow::GetButtonKind(ZrGuiButton* button, u32* kind) const
{
    auto found = m_kButtons.find(button);
    if (found == m_kButtons.end())
        return false;
    *kind = found->second;
    return true;
}

void ZrGuiMainMenuButtonsSubWindow::OnButtonClicked(ZrGuiButton* button, i32)
{
    u32 kind = 0;
    if (GetButtonKind(button, &kind))
        SetRequest(static_cast<i32>(kind));
}

void ZrGuiMainMenuButtonsSubWindow::OnClickEvent(void* object, ZrGuiWidget* widget, i32 value)
{
    auto* page = static_cast<ZrGuiMainMenuButtonsSubWindow*>(object);
    if (page->GetState() == STATE_OPEN)
        page->OnButtonClicked(ZrRttiKindCast<ZrGuiButton>(widget), value);
}

void ZrGuiMainMenuButtonsSubWindow::Shutdown()
{
    for (const auto& entry : m_kButtons)
        entry.first->EnableEventHandler(ZrGuiHandler{this, &OnClickEvent}, false);
    m_kButtons.clear();
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}
