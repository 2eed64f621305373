// ZrTimeManagementComponent: sets the game clock when a club-grounds or match level is attached: a club day on the
// day before the user's next match (a fixed number of days before the first match of a new career) at a fixed
// hour, a match day on the match's date. It hands the level's game timer to the data model as its time source.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrRefPtr.h"
#include "data/ZrGameStateProvider.h"
#include "scene/ZrComponent.h"

class ZrGameTimer;

class ZrTimeManagementComponent : public ZrLevelComponent, public ZrGameTimeSource
{
public:
    ZrTimeManagementComponent();
    ~ZrTimeManagementComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrTimeManagementComponent* FindInLevel(const ZrComponentsTarget* level);

    // The level's game timer; the screen that builds the level sets it before the attach.
    void SetGameTimer(ZrGameTimer* timer);
    ZrGameTimer* GetGameTimer() const { return m_kTimer.Get(); }
    // The timer's current date is on the day of its start date.
    bool IsFirstDay() const;

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // The date of the user's current squad's next match from the date on; false when there is none.
    bool FindUserMatchDate(const ZrDate& from, ZrDate* out) const;
    // Steps 2 and 3 of the attach, by day type (0 club grounds, 1 match), first day or not.
    void PlaceClubDay(bool firstDay);
    void PlaceMatchDay(bool firstDay);

    // The time source of the data model.
    ZrDate GetDate() override;
    f32 GetGameTime() override;
    i32 GetSeasonYear() override;

private:
    // Start and current date both become the date, elapsed time 0; the Status row follows.
    void RestartAt(const ZrDate& date);

    ZrRefPtr<ZrGameTimer> m_kTimer;
    bool m_bTimeSourceSet = false;
};
