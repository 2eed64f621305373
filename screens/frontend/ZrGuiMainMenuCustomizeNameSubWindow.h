// ZrGuiMainMenuCustomizeNameSubWindow: the base of the pages where the user types one name into a text input (the
// manager's name, the team's name): the placeholder, the name's validity and the confirm button that follows it.
// ZrGuiMainMenuCustomizeTeamNameSubWindow (kind 19) renames the team and prints the name on the player's shirt.
#pragma once

#include "core/ZrString.h"
#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"

class ZrGuiTextInput;

class ZrGuiMainMenuCustomizeNameSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    enum EFlag : u32
    {
        FLAG_INVALID = 0x1,
        FLAG_EDITING = 0x2,
        FLAG_CONFIRM_ENABLED = 0x4,
        FLAG_LEAVING = 0x8,
    };

    ZrGuiMainMenuCustomizeNameSubWindow(ZrGuiMainMenu* owner, u32 buttons, i32 mode);

    void Shutdown() override;
    void OnMenuCompleted() override { m_strName.Clear(); }
    void BeginOpen(u32 transition) override;
    void OnOpened() override;
    void OnBack(ZrGuiButton*, i32) override;
    void OnConfirm(ZrGuiButton*, i32) override;
    virtual void BeginEditHook();
    virtual void EndEditHook();

    // Not empty, not the placeholder, no leading space.
    static bool IsValidName(const ZrStringBase16& text);
    const ZrString16& GetName() const { return m_strName; }
    u32 GetFlags() const { return m_uFlags; }
    ZrGuiTextInput* GetInput() const { return m_pInput; }

    //--- the input's events, as its handlers receive them (only while the page is open)
    void OnInputFocusGained();
    void OnInputFocusLost();
    void OnInputTextChanged();
    void OnInputSubmitted(const ZrString16& text);

protected:
    // The clip "nameSelectClip" and its input "nameSelectText"; the kinds Back and Confirm ask for.
    bool InitNameEntry(ZrGuiWidget* childWindow, u32 backKind, u32 confirmKind);
    // The name, or the placeholder when it is empty.
    void ShowName();
    void RefreshButtons(bool force);
    void SetName(const ZrStringBase16& name) { m_strName = ZrString16(name); }

private:
    void OnFocusGainedEvent(ZrGuiWidget* widget, i32 value);
    void OnFocusLostEvent(ZrGuiWidget* widget, i32 value);
    static void OnTextChangedEvent(void* object, void* text, void* unused);
    static void OnSubmitEvent(void* object, void* text, void* unused);

    ZrString16 m_strName;
    ZrGuiTextInput* m_pInput = nullptr;
    u32 m_uBackKind = 0;
    u32 m_uConfirmKind = 0;
    u32 m_uFlags = 0;
    bool m_bManagerSubscribed = false;
};

class ZrGuiMainMenuCustomizeTeamNameSubWindow : public ZrGuiMainMenuCustomizeNameSubWindow
{
public:
    static constexpr u32 KIND = 19;

    explicit ZrGuiMainMenuCustomizeTeamNameSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void OnParametersAttached(ZrMainMenuNewGameParametersWithEvents* parameters) override;
    void OnParametersDetached(ZrMainMenuNewGameParametersWithEvents* parameters) override;
    void OnConfirm(ZrGuiButton* button, i32 value) override;

    // The longest run of whole words that fits in maximum characters, at least the first word; a first word too long
    // gives its first maximum - 1 characters and ".".
    static ZrString16 MakeShirtName(const ZrStringBase16& name, i32 maximum);

private:
    static void OnTeamNameChanged(void* object, void* parameters, void* unused);
};
