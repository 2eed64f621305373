// ZrGuiMainMenuSelectSquadSubWindow: the new career's club page (kind 16): the divisions of the chosen nation, up to
// 24 clubs of the shown one, the selected club's name, logo, town, line ratings, stars and difficulty, the kit
// editor's player in its kit; Confirm copies the club into the new-game parameters and opens the team hub.
#pragma once

#include "core/ZrString.h"
#include "db/ZrDbRowRef.h"
#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"

#include <vector>

class ZrGuiCheckBox;
class ZrGuiMap;
class ZrGuiStatusIndicator;
class ZrGuiTeamLogoNew;

class ZrGuiMainMenuSelectSquadSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    static constexpr u32 KIND = 16;
    static constexpr u32 MAX_CLUBS = 24;
    // The most players a career's squad takes.
    static constexpr u32 MAX_PLAYERS = 30;

    struct DivisionEntry
    {
        ZrDbRowRef m_kDivision;
        std::vector<ZrDbRowRef> m_kSquads;
    };
    struct DifficultyRange
    {
        u32 m_uUpperBound;
        ZrString8 m_strLabel;
    };
    // A club's three line ratings, x 100.
    struct LineRatings
    {
        f32 m_fAttack = 0.0f, m_fDefence = 0.0f, m_fMidfield = 0.0f;
    };

    explicit ZrGuiMainMenuSelectSquadSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnOpened() override;
    void OnParametersAttached(ZrMainMenuNewGameParametersWithEvents* parameters) override;
    void OnParametersDetached(ZrMainMenuNewGameParametersWithEvents* parameters) override;
    void SetTransitionEffectEntity(ZrKitEditorTransitionEffectEntity* entity) override;
    i32 GetEditorMode() override { return MODE_PLAYER; }
    void TargetPlayer() override;
    void OnBack(ZrGuiButton*, i32) override { SetRequest(15); }
    void OnConfirm(ZrGuiButton*, i32) override;

    // The nation's leagues by descending importance, each with its first 24 active clubs by name.
    static std::vector<DivisionEntry> BuildDivisions(const ZrDbRowRef& nation);
    // The ZR_MAINMENU_GAME_DIFFICULTY_* ranges up to the first index missing either key.
    static std::vector<DifficultyRange> ReadDifficultyRanges();
    // The label of the first range whose bound is above rating x 100; null when none is.
    static const ZrString8* FindDifficultyLabel(const std::vector<DifficultyRange>& ranges, f32 rating);
    static LineRatings ComputeLineRatings(const ZrDbRowRef& squad);
    // Team name, logo, four kits and at most 30 players ("Team %s has more than %d players" beyond); without a squad
    // only the team name, emptied.
    static void CopySquadInto(const ZrDbRowRef& squad, ZrMainMenuNewGameParametersWithEvents& parameters);

    const std::vector<DivisionEntry>& GetDivisions() const { return m_kDivisions; }
    u32 GetShownDivision() const { return m_uShownDivision; }
    u32 GetSelectedDivision() const { return m_uSelectedDivision; }
    u32 GetSelectedTeam() const { return m_uSelectedTeam; }
    // The selected club; null when the indexes lie outside the lists.
    ZrDbRowRef GetSelectedSquad() const;
    bool IsTransitionPlaying() const { return m_bTransitionPlaying; }
    // Whether a club's logo is snapped to the editor palette before the footballer wears it (the logo pages'
    // normalisation); taken from ZR_KIT_EDITOR_SQUAD_LOGO_TO_PALETTE when the page opens.
    bool IsLogoSnappedToPalette() const { return m_bSnapLogoToPalette; }
    // Previous (-1) or next (+1) division, cyclic; selects its first club.
    void StepDivision(i32 step);
    // Club button i switched on.
    void SelectTeam(u32 index);

private:
    void Rebuild();
    void ShowDivision();
    void ShowClub();
    void DressPlayer(const ZrDbRowRef& squad);
    void LeaveTransition();
    void OnDivisionArrow(ZrGuiWidget* widget, i32 value);
    void OnTeamChecked(ZrGuiWidget* widget, i32 value);
    static void OnNationChanged(void* object, void* parameters, void* unused);
    static void OnCustomiseTeamChanged(void* object, void* parameters, void* unused);
    static void OnEditedPortionsChanged(void* object, void* parameters, void* unused);
    static void OnTransitionHalfWay(void* object);

    ZrGuiLabel* m_pDivisionText = nullptr;
    ZrGuiTeamLogoNew* m_pLogo = nullptr;
    ZrGuiLabel* m_pTeamText = nullptr;
    ZrGuiLabel* m_pDifficultyText = nullptr;
    ZrGuiButton* m_pLeftButton = nullptr;
    ZrGuiButton* m_pRightButton = nullptr;
    ZrGuiMap* m_pMap = nullptr;
    ZrGuiLabel* m_apRatingLabels[3] = {};
    ZrGuiStatusIndicator* m_pStars = nullptr;
    ZrGuiCheckBox* m_apTeamButtons[MAX_CLUBS] = {};
    std::vector<DivisionEntry> m_kDivisions;
    std::vector<DifficultyRange> m_kDifficultyRanges;
    u32 m_uShownDivision = 0;
    u32 m_uSelectedDivision = 0;
    u32 m_uSelectedTeam = 0;
    ZrKitEditorTransitionEffectEntity* m_pTransition = nullptr;
    bool m_bTransitionPlaying = false;
    u32 m_uPendingPortions = 0;
    bool m_bSnapLogoToPalette = false;
};
