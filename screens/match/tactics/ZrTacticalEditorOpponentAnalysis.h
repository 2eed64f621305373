// ZrTacticalEditorOpponentAnalysis: the tactical editor's comparison of the user's team with one of its next
// opponents: both sides' seven figures coloured against each other, their line-ups and formations, best and weakest
// players and areas, the shown match's competition, and two chosen players compared skill by skill. Away from a match
// two arrows step through the first four coming matches.
#pragma once

#include "data/ZrFormationData.h"
#include "data/ZrSquadData.h"
#include "db/ZrDbRowRef.h"
#include "db/ZrDbTable.h"
#include "platform/ZrTypes.h"
#include "screens/match/tactics/ZrTacticalEditorSubPanel.h"

#include <vector>

class ZrGuiListContainer;
class ZrGuiWidget;

class ZrTacticalEditorOpponentAnalysis : public ZrTacticalEditorSubPanel
{
public:
    enum EArea : u32
    {
        AREA_DEFENCE = 0,
        AREA_MIDFIELD = 1,
        AREA_ATTACK = 2,
    };
    static constexpr u32 FIGURES = 7;
    static constexpr u32 SKILLS = 16;
    static constexpr i32 NO_ROW = -1;

    using ZrTacticalEditorSubPanel::ZrTacticalEditorSubPanel;
    ~ZrTacticalEditorOpponentAnalysis() override;

    // The overall view, the user's logo and name, the coming matches (fixed for the panel's life), the skills'
    // names, no marked rows, the opponent side, and the arrows shown only away from a match with two or more matches.
    void FindChildren() override;
    void BindHandlers(bool bind) override;

    // The editor's state 12: every sub-panel hidden, the user side filled, this one shown.
    void Show();
    void FillUserSide();
    // Nothing without a coming match.
    void FillOpponentSide();
    void FillTeamList(const char* labelName, const ZrFormationData& formation, const char* listName,
                      const ZrPlayerList& players);
    void FindBestAndWeakestArea(const ZrSquadData& squad, EArea* best, EArea* weakest) const;
    void ToggleView();
    void MarkRow(ZrGuiListContainer* list, i32 row);
    void ComparePlayers();
    // The arrows' steps.
    void StepOpponent(i32 step);

    const ZrDbRowVector& GetUpcomingMatches() const { return m_vMatches; }
    i32 GetOpponentIndex() const { return m_iOpponent; }
    // The opponent of the shown match (null before one is shown).
    const ZrSquadData& GetOpponent() const { return m_kOpponent; }
    // Seven figures of the line-up: overall, attack, midfield, defence, then the three skill groups.
    static void ComputeFigures(const ZrPlayerList& players, const ZrFormationData& formation, f32 out[FIGURES]);

    //--- the rules on their own
    // Only the first four coming matches are shown and stepping wraps: at or past the end (or past the fourth) the
    // first, before the first the last shown. 0 without matches.
    static i32 NormaliseOpponentIndex(i32 index, i32 matches);
    // Midfield against attack first (equal: attack the weakest, midfield the best), then defence below the weakest
    // or above the best; ties leave defence out.
    static void ChooseAreas(f32 defence, f32 midfield, f32 attack, EArea* best, EArea* weakest);
    static const char* AreaTextId(u32 area);
    // Indices of the best and the weakest rating: the first one holds both, a later one must be strictly better
    // (then it is not tested as the weakest) or strictly worse; -1 for an empty list.
    static void ChooseBestAndWeakest(const std::vector<f32>& ratings, i32* best, i32* weakest);

private:
    // The user's line-up for the figures: the type-2 formation's players at positions 0 to 10.
    static void UserLineUp(ZrPlayerList* players, ZrFormationData* formation);
    void FillFigures(u32 side, const f32 own[FIGURES], const f32* other);
    void FillBestAndWeakest(u32 side, const ZrPlayerList& players);
    void FillAreas(u32 side, const ZrSquadData& squad);
    void FillCompetition(u32 match);
    void OnBack();
    void OnLeft();
    void OnRight();
    void OnRowOver(ZrGuiWidget* list, i32 row);
    void OnRowOut(ZrGuiWidget* list, i32 row);
    void OnRowClicked(ZrGuiWidget* list, i32 row);

    ZrDbRowVector m_vMatches;
    i32 m_iOpponent = 0;
    ZrSquadData m_kOpponent;
    // The rows under the pointer of the user's and the opponent's lists.
    i32 m_aiHighlighted[2] = {NO_ROW, NO_ROW};
    bool m_bBound = false;
};
