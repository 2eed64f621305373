// ZrTacticalEditorPlayerListsPanel: the base of the substitutions and special-roles menus: two player lists, a first
// and a second selected player, and the comparison of two players (an overall view of five ratings or a detailed
// list of energy and sixteen skills, each coloured better, even or worse against the other side).
// ZrTacticalEditorSubstitutionsMenu: swapping players between the field, the bench and the reserves.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "screens/match/tactics/ZrTacticalEditorSubPanel.h"

#include <vector>

class ZrGuiLabel;
class ZrGuiListContainer;
class ZrGuiWidget;

class ZrTacticalEditorPlayerListsPanel : public ZrTacticalEditorSubPanel
{
public:
    // A value a side lacks.
    static constexpr f32 MISSING = 3.4028235e38f;
    enum EComparison : u32
    {
        COMPARE_EVEN = 0,
        COMPARE_BETTER = 1,
        COMPARE_WORSE = 2,
    };
    enum EMode : i32
    {
        MODE_OVERALL = 0,
        MODE_DETAILED = 1,
    };
    static constexpr u32 POSITIONS = 18;
    static constexpr u32 NO_SELECTION = 0;

    using ZrTacticalEditorSubPanel::ZrTacticalEditorSubPanel;
    ~ZrTacticalEditorPlayerListsPanel() override;

    void FindChildren() override;
    void BindHandlers(bool bind) override;

    //--- the menus' operations
    // Every sub-panel hidden, this one shown, then Show.
    virtual void Open();
    virtual void OnBack() {}
    // HideOtherModeWidgets, both selections cleared.
    virtual void Show();
    virtual void RestoreHighlights() {}
    virtual void HideOtherModeWidgets() = 0;
    virtual void RefreshComparison() = 0;
    virtual void OnRowClicked(ZrGuiListContainer* list, i32 row) { (void)list, (void)row; }

    //--- the lists
    // Kind bits: 1 the field players, 2 the bench, 4 the reserves (the squad less both).
    void FillPlayerList(const char* listName, u32 kinds);
    // The field players left, the bench (and the reserves away from a match) right.
    void FillLists();
    // The row whose shirt number carries the player, -1 when none.
    static i32 FindRowOfPlayer(const ZrGuiListContainer* list, u32 player);
    // "MatchPlayersList" or "SubstitutesList" when it lists him, null otherwise.
    const char* FindListOfPlayer(u32 player) const;
    // The player of the list's row under the pointer (none when no row is).
    u32 GetHighlightedPlayer(const char* listName) const;
    void SetHighlightedRow(const char* listName, i32 row);
    static u32 PlayerOfRow(const ZrGuiListContainer* list, i32 row);

    //--- selections
    void SelectPlayer(u32 player, bool highlightPiece, bool notify);
    // which 0 the first, 1 the second.
    void DeselectPlayer(u32 which, bool notify);
    void DeselectAll();
    u32 GetFirstSelection() const { return m_uFirst; }
    u32 GetSecondSelection() const { return m_uSecond; }

    //--- the comparison
    void ShowComparison(u32 side1, u32 side2);
    void FillOverallSide(const char* suffix, u32 player, u32 other);
    void FillDetailedComparison(u32 side1, u32 side2);
    // The label in the colour of its value against the other's (either missing: even).
    static void ColorByComparison(ZrGuiLabel* label, f32 own, f32 other);
    void ToggleComparisonMode();
    i32 GetComparisonMode() const { return m_iMode; }

    //--- the rules, on their own
    // Nearest integer, halves downward, in 32-bit floats: 72.5 shows 72.
    static i32 DisplayRound(f32 value);
    // The match minute a made change shows: its match seconds rounded up to whole minutes (60.04 s is the 2nd).
    static i32 ChangeMinute(f32 seconds);
    static EComparison Compare(f32 own, f32 other);
    // The vice (64 to 69) the need icon shows: the strongest when it is above the threshold, else the one of larger
    // magnitude of the strongest and the weakest (the strongest on a tie).
    static u32 ChooseNeedVice(const f32 values[6], f32 threshold);
    // The need icon of the player's chosen vice (the club screens' vice icons), from his entity's values in the
    // editor's level or his stored ones.
    u32 NeedIcon(u32 player) const;
    // The selection markers' icons: 1 marks the first selection's side, 2 the other one's.
    static void MarkerIcons(u32 first, u32 side1, u32 side2, u32* left, u32* right);
    // The compared sides from the two selections ordered by list (m the field side, s the other) and the hovered
    // players of each list.
    static void ChooseCompared(u32 m, u32 s, u32 hoverM, u32 hoverS, u32* left, u32* right);

protected:
    // The position the player holds in the edited formation (18 when none).
    u32 PositionOf(u32 player) const;
    void MarkRow(u32 player, bool selected);
    void HighlightPiece(u32 player, bool on, bool first);
    void EnableChange(bool enabled);
    void UpdateSubstitutionsLabel(ZrGuiWidget* button);
    // Three fixed colours pair the two players of a pending substitution.
    u8 m_auColours[POSITIONS] = {};
    u32 m_uColourCursor = 0;

private:
    void OnBackClicked();
    void OnStepper();
    void OnListRowClicked(ZrGuiWidget* list, i32 row);
    void OnListRowOver(ZrGuiWidget* list, i32 row);
    void OnListRowOut(ZrGuiWidget* list, i32 row);
    void AddPlayerRows(ZrGuiListContainer* list, const std::vector<u32>& players, const char* colourKey);
    void FillStatusCell(ZrGuiLabel* label, u32 player);

    i32 m_iMode = MODE_OVERALL;
    u32 m_uFirst = NO_SELECTION;
    u32 m_uSecond = NO_SELECTION;
    u32 m_auMarkers[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    // The rows under the pointer of the field and the substitutes' lists.
    i32 m_aiHighlighted[2] = {-1, -1};
    bool m_bBound = false;
};

class ZrTacticalEditorSubstitutionsMenu : public ZrTacticalEditorPlayerListsPanel
{
public:
    using ZrTacticalEditorPlayerListsPanel::ZrTacticalEditorPlayerListsPanel;
    ~ZrTacticalEditorSubstitutionsMenu() override;

    void BindHandlers(bool bind) override;
    void OnBack() override;
    void Show() override;
    void RestoreHighlights() override;
    void HideOtherModeWidgets() override;
    void RefreshComparison() override;
    void OnRowClicked(ZrGuiListContainer* list, i32 row) override;
    // The row click's rule for a player of the field list or the substitutes' list.
    void ClickPlayer(u32 player, bool substitutesList);
    // The two selections exchanged when the editor allows it.
    void Swap();
    void AutoPick();

private:
    bool m_bBoundOwn = false;
};
