// ZrGuiInterfacePreMatch: the panel that opens a match of the user's club, standing in the stadium on the level's
// "PreMatchPanel": both squads with their logos and strengths, the competition, stadium and referee, and three ways
// on. Its choice list is called with 1 (tactics), 2 (play the match) or 3 (skip it, once a box confirmed it) after
// the interface closed.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "data/ZrFormationData.h"
#include "data/ZrMatchSetup.h"
#include "data/ZrSquadData.h"
#include "gui/ZrGui3dInterface.h"

class ZrGuiWidget;
class ZrLevel;
class ZrSceneObject;

class ZrGuiInterfacePreMatch : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 CHOICE_TACTICS = 1;
    static constexpr u32 CHOICE_PLAY = 2;
    static constexpr u32 CHOICE_SIMULATE = 3;

    // The setup may be null: the panel then shows no squads.
    ZrGuiInterfacePreMatch(ZrLevel* level, ZrMatchSetup* setup);
    ~ZrGuiInterfacePreMatch() override;

    // Both layouts on the level's "PreMatchPanel", filled, the buttons bound; false, logged and nothing loaded
    // when the level has no such target volume (the owner then skips the match).
    bool Initialise() override;
    // The buttons' handlers go first.
    void DetachFromScene();
    void Detach() override { DetachFromScene(); }
    // Whether a person can choose here: the panel is loaded and its buttons bound.
    virtual bool CanChoose() const { return m_bBound; }

    // The interface closes (through the GUI manager when one runs), then the choice list hears the choice.
    void Choose(u32 choice);
    void ShowWarning();
    void HideWarning();
    bool IsWarningShown() const { return m_bWarningShown; }

    ZrGuiMovie* GetPresentation() const { return m_kPresentation.Get(); }
    ZrGuiMovie* GetWarningBox() const { return m_kWarning.Get(); }
    // The formations the sides were rated with (side 0 the home side).
    const ZrFormationData& GetFormation(u32 side) const { return m_akFormations[side & 1]; }
    // The defence, midfield and attack figures shown for the side.
    f32 GetFigure(u32 side, u32 part) const { return m_afFigures[side & 1][part < 3 ? part : 2]; }

    // The eleven a side is rated with: the shared formation's players at positions 0 to 10 when its position 0 is
    // one of the squad's, else the squad's current formation and the first eleven its rating puts in it. Answers
    // the formation the players were taken from.
    static ZrFormationData ChooseLineUp(const ZrSquadData& squad, const ZrFormationData& shared, ZrPlayerList* players);

    //--- the texts, for the screen and its tests
    // The competition line of a CalendarMatches row: the division's name for a league, else "division - round"
    // with the match day within the round in the round's "%1".
    static ZrString16 CompetitionText(u32 calendarMatch);
    // "%1" of the localised text replaced once by the argument.
    static ZrString16 Substitute(const ZrStringBase16& text, const ZrStringBase16& argument);

    ZrDelegateList m_kChoice;

private:
    void BindButtons(bool add);
    void Fill();
    // The level camera, taken by the interface's camera controller, stands at "PreMatchCamera" at once.
    void PlaceCamera(ZrSceneObject* panel);
    ZrGuiWidget* FindInPresentation(const char* name) const;
    void OnLeft(ZrGuiWidget* widget, i32 value);
    void OnCentral(ZrGuiWidget* widget, i32 value);
    void OnRight(ZrGuiWidget* widget, i32 value);
    void OnConfirm(ZrGuiWidget* widget, i32 value);
    void OnCancel(ZrGuiWidget* widget, i32 value);
    static void OnCancelAction(void* object, ZrGuiMovie* movie);

    ZrRefPtr<ZrGuiMovie> m_kPresentation;
    ZrRefPtr<ZrGuiMovie> m_kWarning;
    ZrRefPtr<ZrMatchSetup> m_kSetup;
    ZrLevel* m_pOwnLevel = nullptr;
    ZrFormationData m_akFormations[2];
    f32 m_afFigures[2][3] = {};
    bool m_bBound = false;
    bool m_bWarningShown = false;
    bool m_bChosen = false;
};
