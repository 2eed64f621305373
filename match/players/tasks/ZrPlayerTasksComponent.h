// ZrPlayerTasksComponent: the machine of a footballer's match tasks. Least form: made, reset and attached with the
// player, with its "null task" and "default task" states and the two operations the player's modes call; the match
// player tasks grow it.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrFsmComponent.h"

class ZrTeamComponent;

class ZrPlayerTasksComponent : public ZrFsmComponent
{
public:
    ZrPlayerTasksComponent();
    ~ZrPlayerTasksComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerTasksComponent* FindIn(const ZrComponentsTarget* entity);

    // The machine's states, compared by identity.
    static const ZrFsmStateBase& NullTaskState();
    static const ZrFsmStateBase& DefaultTaskState();

    // The match tasks begin (argument 0 from the player's match mode).
    void StartMatchTasks(u32 start);
    void SetNullTask();
    // The machine back to "null task" at time 0.
    void Reset() override;
    // The team the player plays for; none until the team places him.
    ZrTeamComponent* GetTeam() const { return m_pTeam; }
    void SetTeam(ZrTeamComponent* team) { m_pTeam = team; }

private:
    bool RunsNothing() { return true; }

    ZrTeamComponent* m_pTeam = nullptr;
};
