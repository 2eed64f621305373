// ZrDataModelModule: the club data model's library module: starts and stops the data model's process-wide objects in
// a fixed order, and the display switch it owns.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrEventId;

class ZrDataModelModule : public ZrLibraryModule
{
public:
    // The objects that carry a life state (ELifeState).
    enum EObject : u32
    {
        OBJECT_SIMULATION_CONFIG = 0,
        OBJECT_REACTION_SET = 1,
        OBJECT_DISPLAY_SWITCH = 2,
        OBJECT_GAME_STATE_HOLDER = 3,
        OBJECT_PLAYER_STATE_HOLDER = 4,
        OBJECT_FORMATION_INFORMATION = 5,
        OBJECT_COUNT = 6,
    };

    static ZrDataModelModule* Instance();
    // The database engine.
    void StartDependencies() override;
    // Registers the classes of reflection module 1, then creates the database, the simulation configuration, the
    // reaction set, the display switch, both service holders, the status lock and the formation information.
    void StartUp() override;
    // Destroys them in reverse order, then flushes the companion caches.
    void ShutDown() override;

    static u32 GetObjectState(EObject object);
};

// One flag: whether the issue marks of the marked players are shown.
class ZrDataDisplaySwitch
{
public:
    static void Toggle();
    // False outside the data model's life.
    static bool IsOn();

    static void Create();
    static void Destroy();
};

// Posted when an unpunished bad behaviour is seen to go without a rule applied.
extern ZrEventId g_kEventRuleApplied; // "ZR_RULE_APPLIED"
