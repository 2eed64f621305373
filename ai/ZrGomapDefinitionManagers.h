// ZrGomapDefinitionManagers: the agent planner's definition managers that live for the whole run (event
// definitions, the two match script sets and the definitions the screens and the player data component share), each a
// static slot with its state word, and the planner's caches that the screen switch trims. Until the planner and the
// club-world agents exist the managers load nothing: a load records its folder and succeeds.
#pragma once

#include "core/ZrPath.h"

#include <vector>

class ZrGomapDefinitionManagers
{
public:
    enum EManager : u32
    {
        EVENT_DEFINITIONS = 0,
        MATCH_SCRIPTS_FIRST = 1,
        MATCH_SCRIPTS_SECOND = 2,
        SHARED_DEFINITIONS = 3,
        MANAGER_COUNT = 4,
    };
    // A slot's state word: 0 never made, 1 constructing, 2 constructed, 3 destroying, 4 destroyed.
    enum EState : u32
    {
        STATE_NONE = 0,
        STATE_CONSTRUCTING = 1,
        STATE_CONSTRUCTED = 2,
        STATE_DESTROYING = 3,
        STATE_DESTROYED = 4,
    };

    static void Construct(EManager manager);
    static void Destroy(EManager manager);
    static u32 GetState(EManager manager);
    static bool Exists(EManager manager) { return GetState(manager) == STATE_CONSTRUCTED; }

    // Reads the definition files of the folder into the manager; false when the manager does not exist.
    static bool Load(EManager manager, const ZrPath& folder);
    static const std::vector<ZrPath>& GetLoadedFolders(EManager manager);

    // The graph manager's memory budget and the planner manager's list, set and emptied between screens.
    static void SetGraphManagerBudget(u32 bytes) { s_uGraphBudget = bytes; }
    static u32 GetGraphManagerBudget() { return s_uGraphBudget; }
    static void ClearPlannerList() { ++s_uPlannerClears; }
    static u32 GetPlannerClearCount() { return s_uPlannerClears; }

private:
    static u32 s_uGraphBudget;
    static u32 s_uPlannerClears;
};
