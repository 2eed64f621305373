// ZrTacticalEditorPlayerOptionsPanel: the small panel beside a piece on the mentality, defending and tackling pages
// that gives one player his own setting (or "team", following the team's): three or four option buttons, the
// player's current value selected; a click writes the value for his position and closes the panel.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "screens/match/tactics/ZrTacticalEditorSubPanel.h"

class ZrGuiRadioButton;
class ZrGuiWidget;
class ZrMovableObject;

class ZrTacticalEditorPlayerOptionsPanel : public ZrTacticalEditorSubPanel
{
public:
    struct Option
    {
        i32 m_iValue;
        const char* m_pTextId;
    };
    struct Options
    {
        const char* m_pTitle;
        u32 m_uShown;
        Option m_aOptions[4];
    };

    using ZrTacticalEditorSubPanel::ZrTacticalEditorSubPanel;
    ~ZrTacticalEditorPlayerOptionsPanel() override;

    // Hiding lets the piece go.
    void SetVisible(bool visible) override;
    void FindChildren() override;
    void BindHandlers(bool bind) override;

    // The options of the editor's state (6 mentality, 7 marking, 8 tackling; null otherwise).
    static const Options* OptionsOf(u32 state);
    // The panel opens towards the screen's centre: the offset's x negated right of the middle.
    static f32 OffsetX(f32 offsetX, f32 screenX);
    // Attached to the piece (at its horizontal screen place, 0 to 1), the state's options shown and the player's
    // value selected; another state logs and leaves the buttons as they were.
    void Open(ZrMovableObject* piece, f32 screenX);
    void AttachToPiece(ZrMovableObject* piece, f32 screenX);
    void ShowButtons(u32 count);
    void SelectCurrentOption();
    void SelectOptionValue(i32 value);
    // Writes the button's value for the piece's position, then hides.
    void OnOptionClicked(ZrGuiWidget* button, i32 value);
    ZrMovableObject* GetPiece() const { return m_pPiece; }
    // Where the panel stands against its piece: x and y of the offset setting (x towards the centre), z the scale.
    const ZrVec3& GetOffset() const { return m_kOffset; }
    ZrGuiRadioButton* GetButton(u32 index) const { return index < 4 ? m_apButtons[index] : nullptr; }

private:
    ZrMovableObject* m_pPiece = nullptr;
    ZrGuiRadioButton* m_apButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    ZrVec3 m_kOffset{0.0f, 0.0f, 0.0f};
    bool m_bBound = false;
};
