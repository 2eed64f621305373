// ZrGuiInterfaceInjuryList: the medical panel's list of the club's injured players, one row per player with the days
// left and whether he is treated; a row opens the player's injury details, or, before his diagnosis, only a hint.
// The rows are rebuilt whenever the injury manager reports a change; the treatment column says whether the player is
// in a physiotherapy treatment exercise.
#pragma once

#include "career/managers/ZrInjuryManager.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "gui/ZrGui3dInterface.h"

#include <vector>

class ZrGuiButton;
class ZrGuiScrollingList;
class ZrGuiWidget;
class ZrPlayerBaseEntity;
class ZrTrainingExerciseManager;

class ZrGuiInterfaceInjuryList : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // One row as sent: name, days, status.
    struct Row
    {
        ZrString16 m_strName;
        ZrString16 m_strDays;
        ZrString16 m_strStatus;
    };

    explicit ZrGuiInterfaceInjuryList(ZrLevel* level);
    ~ZrGuiInterfaceInjuryList() override;

    //--- the interface manager's calls
    // Status loading, the layout job (on the main thread, as the movie reader shares the Flash manager).
    bool Initialise() override;
    void LoadLayoutJob();
    // The panel at "InjuriesListMenu", the rows, the manager's change lists subscribed, shown, completed.
    void MarkCompleted() override;
    void SetVisible(bool visible) override;
    void Detach() override;

    //--- the screen's steps
    // Binds "Cancel" and "PlayersInjuryScrollingList" under the root (a test's tree, or the layout's).
    void Bind(ZrGuiWidget* root);
    void Unbind();
    void SetInjuryManager(ZrInjuryManager* manager);
    // The exercise manager that tells who is treated (the level's; tests give their own).
    void SetExerciseManager(ZrTrainingExerciseManager* manager) { m_pExercises = manager; }
    // The player is assigned to a physiotherapy treatment (a massage is none).
    bool IsInTreatment(const ZrPlayerBaseEntity* player) const;
    // The rows from the manager: each injured player once, in the order of his last entry.
    void Refresh();
    // Before the diagnosis the tooltip names it; otherwise the player's details open (true).
    bool OnRowClicked(i32 row);

    // The days column: ceil(units / perDay) and " (%1)" with (days + 1) / 2; empty while awaiting diagnosis.
    static ZrString16 DaysText(u32 units, u32 perDay);
    // The units left of the player's current injury: the first entry with the highest ordering value above 0.
    static u32 CurrentUnits(const ZrInjuryManager& manager, const ZrPlayerBaseEntity* player);
    // Of one player's records, the units left of the one with the highest ordering value above 0 (the first of
    // equals); 0 without one.
    static u32 CurrentUnitsOf(const std::vector<ZrInjuryManager::CopiedInjury>& injuries);

    const std::vector<Row>& GetRows() const { return m_aRows; }
    const std::vector<ZrRefPtr<ZrPlayerBaseEntity>>& GetPlayers() const { return m_aPlayers; }
    ZrGuiInterface* GetLastOpened() const { return m_kLastOpened.Get(); }
    // The tooltip's text key as last sent.
    const ZrString8& GetTooltipKey() const { return m_strTooltipKey; }
    ZrGuiMovie* GetLoadedMovie() const { return m_kLoaded.Get(); }

private:
    void OnCancel(ZrGuiWidget* widget, i32 value);
    void OnRow(ZrGuiWidget* widget, i32 value);
    static void OnInjuriesChanged(void* self, void* player, void* unused);
    void Subscribe(bool on);
    bool IsAwaitingDiagnosis(const ZrPlayerBaseEntity* player) const;

    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    ZrRefPtr<ZrGuiWidget> m_kRoot;
    ZrGuiButton* m_pCancel = nullptr;
    ZrGuiScrollingList* m_pList = nullptr;
    ZrInjuryManager* m_pInjuries = nullptr;
    ZrTrainingExerciseManager* m_pExercises = nullptr;
    bool m_bSubscribed = false;
    std::vector<Row> m_aRows;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_aPlayers;
    ZrRefPtr<ZrGuiInterface> m_kLastOpened;
    ZrString8 m_strTooltipKey;
    // The show sequence ran and no hiding undid it yet.
    bool m_bShown = false;
    ZrTaskMemberJob<ZrGuiInterfaceInjuryList> m_kLoadJob{this, &ZrGuiInterfaceInjuryList::LoadLayoutJob};
};
