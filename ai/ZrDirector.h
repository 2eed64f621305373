// ZrDirector: a level component that directs part of the level under a name: the game, phase and scene directors
// derive from it. It carries the labels of its planner's behaviour and day schedule and the level's game clock,
// and skips its planner's update while that clock's logic pause is set. Its planner is the gomap in least form
// (messages kept, status and attributes held); a replan request and a poke are counted, nothing more.
#pragma once

#include "ai/ZrGomap.h"
#include "ai/ZrGomapSchedule.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrEntity;
class ZrGameTimer;

class ZrDirector : public ZrLevelComponent
{
public:
    ZrDirector();
    // The director's name is also its component name, by which the level finds it.
    explicit ZrDirector(const char* name);
    ~ZrDirector() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void SetGomapSchedule(ZrLabel8 schedule)
    {
        m_kSchedule = schedule;
        m_kGomap->SetSchedule(schedule);
    }
    ZrLabel8 GetGomapScheduleLabel() const { return m_kSchedule; }
    void SetGomapBehaviour(ZrLabel8 behaviour)
    {
        m_kBehaviour = behaviour;
        m_kGomap->SetBehaviour(behaviour);
    }
    // The director's own planner; never null.
    ZrGomap* GetGomap() const { return m_kGomap.Get(); }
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

    // The level's game clock, whose date is "now" and whose pause stops the planner.
    void SetGameTimer(ZrGameTimer* timer);
    ZrGameTimer* GetGameTimer() const { return m_kTimer.Get(); }

    // The planner's update, skipped while the game clock is paused.
    void Update(ZrUpdateContext& context) override;

    // The "JumpToDay" command's call: only a phase director has calendar days; the others answer false.
    virtual bool SetNextDaySpecification(ZrLabel8 day);
    // The end of a match ends the game day: only a phase director has days; the others do nothing.
    virtual void EndDay() {}

private:
    ZrRefPtr<ZrGomap> m_kGomap;
    ZrLabel8 m_kSchedule;
    ZrLabel8 m_kBehaviour;
    ZrRefPtr<ZrGameTimer> m_kTimer;
    u32 m_uReplans = 0;
    u32 m_uGomapUpdates = 0;
};
