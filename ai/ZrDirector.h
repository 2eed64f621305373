// ZrDirector: a level component that directs part of the level under a name: the game, phase and scene directors
// derive from it. It runs its own planner, started with the director's behaviour, on every update step while the
// level's screen runs and the level's game clock is not paused, and gives scripts the level screen, its activity,
// its planner and the level's gameplay interpreter.
#pragma once

#include "ai/ZrGomap.h"
#include "ai/ZrGomapSchedule.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrActivity;
class ZrEntity;
class ZrGameTimer;
class ZrGameplayInterpreter;
class ZrScreen;

class ZrDirector : public ZrLevelComponent
{
public:
    ZrDirector();
    // The director's name is also its component name, by which the level finds it.
    explicit ZrDirector(const char* name);
    ~ZrDirector() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Replaces the planner's whole day-schedule list with the one schedule.
    void SetGomapSchedule(ZrLabel8 schedule)
    {
        m_kSchedule = schedule;
        m_kGomap->SetDaySchedule(schedule);
    }
    ZrLabel8 GetGomapScheduleLabel() const { return m_kSchedule; }
    // Starts the planner with the behaviour at the game clock's date and time; its first due update plans.
    void StartGomap(ZrLabel8 behaviour);
    void SetGomapBehaviour(ZrLabel8 behaviour) { StartGomap(behaviour); }
    // Cleared status and a finished plan: the next due update plans anew.
    virtual void ResetGomap();
    // The director's own planner; never null.
    ZrGomap* GetGomap() const { return m_kGomap.Get(); }
    ZrActivity* GetActivity() const { return m_pActivity; }
    void SetActivity(ZrActivity* activity) { m_pActivity = activity; }
    // The owning level's screen when it is a level screen (tested by reflection); null otherwise.
    ZrScreen* GetLevelScreen() const;
    // The owning level's interpreter; null outside a level.
    ZrGameplayInterpreter* GetGameplayInterpreter() const;
    ZrLabel8 GetGomapBehaviourLabel() const { return m_kBehaviour; }
    // The active schedule, from the schedules library; null when its label names none.
    const ZrGomapSchedule* GetActiveSchedule() const;
    void RequestReplan(u32 reason);
    // The entities of a people group the director keeps (the game director's groups); none for the others.
    virtual void GetEntitiesInGroup(ZrLabel8 group, std::vector<ZrEntity*>& out, bool includeInactive = false) const
    {
        (void)group;
        (void)out;
        (void)includeInactive;
    }
    void Poke() {}
    u32 GetReplanCount() const { return m_uReplans; }
    u32 GetGomapUpdateCount() const { return m_uGomapUpdates; }

    // The level's game clock, whose date is "now" and whose pause stops the planner (the career's clock, which
    // the concrete directors take from the level's time management when they attach).
    void SetGameTimer(ZrGameTimer* timer);
    ZrGameTimer* GetGameTimer() const { return m_kTimer.Get(); }
    // The planner's update, skipped while the level screen does not run, while the game clock is paused and without
    // a clock.
    void Update(ZrUpdateContext& context) override;
    // Registers the director under its name with the level's interpreter; the detach unregisters it.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // The "JumpToDay" command's call: only a phase director has calendar days; the others answer false.
    virtual bool SetNextDaySpecification(ZrLabel8 day);
    // The end of a match ends the game day: only a phase director has days; the others do nothing.
    virtual void EndDay() {}

private:
    // The given clock, else the level's own.
    ZrGameTimer* FindClock() const;

    ZrActivity* m_pActivity = nullptr;
    ZrRefPtr<ZrGomap> m_kGomap;
    ZrLabel8 m_kSchedule;
    ZrLabel8 m_kBehaviour;
    ZrRefPtr<ZrGameTimer> m_kTimer;
    u32 m_uReplans = 0;
    u32 m_uGomapUpdates = 0;
};
