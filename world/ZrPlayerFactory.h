// ZrPlayerFactory: turns player rows into players of the 3D world. Loading a player's streams (the player and one or
// two dress models) is slow, so a player is made by tasks: one creation task per stream on the worker threads, and one
// set-up task on the main thread that links what was loaded (visual modes, car, data) and announces the player. Two
// script functions build these tasks, for the club grounds and for the match. Headless, a user player's club-world
// entity is also made at once from the object file of his agent set-up (CreatePlayer). Players being made are
// counted: when the count falls to 0 after a player was finished, "ZR_GAME_PLAYERS_LOADED" is posted and the dress
// variant pool emptied.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrTask.h"
#include "data/ZrPlayerData.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"
#include "world/ZrEntityFactory.h"

#include <atomic>
#include <vector>

class ZrAiAgentSetupManager;
class ZrGomapAttributesMap;
class ZrLevel;
class ZrParameterTable;
class ZrPath;
class ZrPlayerBaseEntity;
class ZrPlayerEntity;
class ZrRttiGenericClass;
class ZrTaskContext;
class ZrUserPlayer;

// Scripts see the two task-building functions (static: the factory has no instances).
class ZrPlayerFactory : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    using Handler = ZrRefPtr<ZrEntityFactory::EntityHandler>;

    // One player's set-up on the main thread once his streams are loaded; owned by the pending list.
    class SetupJob
    {
    public:
        SetupJob();
        virtual ~SetupJob();
        // Links the loaded objects to the player and announces him; a stream that gave no player skips the links
        // but still uncounts him and posts the events. The handlers are released after.
        virtual void Run();
        ZrTaskJob* GetTaskJob() { return &m_kTaskJob; }

        Handler m_kPlayer;
        Handler m_kCar;
        Handler m_kTrainingModel;
        Handler m_kOutsideModel;
        Handler m_kMatchTrainingModel;
        Handler m_kScrimmageVestModel;
        ZrAiAgentSetupManager* m_pSetupManager = nullptr;
        // The label of the player's agent record (the name his set-up gave him), whose creation attributes get
        // his car.
        ZrLabel8 m_kAgent;
        bool m_bHasAgent = false;
        ZrPlayerData m_kRow;
        bool m_bMatch = false;
        // The job carries a player counted as loading (`InstantiatePlayer`'s), and whether it has run: one freed
        // unrun (a cancelled set-up) takes its count back.
        bool m_bCounted = false;
        bool m_bRan = false;
        // Counted: the set-up task follows them.
        std::vector<ZrTask*> m_aCreationTasks;

    private:
        ZrTaskMemberJob<SetupJob> m_kTaskJob;
    };

    //--- the script functions: the player's creation tasks and his set-up task, in the task context
    static void SetupPlaygroundPlayerCreationTasks(ZrLabel8 setup, const ZrPath& playerStream,
                                                   ZrParameterTable* playerParameters, const ZrPath& trainingStream,
                                                   ZrParameterTable* trainingParameters, const ZrPath& outsideStream,
                                                   ZrParameterTable* outsideParameters, const ZrPlayerData& player,
                                                   ZrAiAgentSetupManager* setups, ZrTaskContext* context);
    static void SetupMatchPlayerCreationTasks(ZrLabel8 setup, const ZrPath& playerStream,
                                              ZrParameterTable* playerParameters, const ZrPath& dressStream,
                                              ZrParameterTable* trainingParameters,
                                              ZrParameterTable* scrimmageVestParameters, const ZrPlayerData& player,
                                              ZrAiAgentSetupManager* setups, ZrTaskContext* context);
    // The 3D match's footballer's variables besides his row's: "teamKit" (his side's kit, 0 or 1, as hexadecimal) and
    // "goalkeeperKit" (1 or 0) from his agent's creation attributes ("TeamKit", "GoalkeeperKit"; without them the
    // first kit, and the goalkeeper's when his first role is). False for a player without a row, whom no collection
    // can dress: he is the plain footballer.
    static bool FillMatchPlayerParameters(ZrParameterTable* table, ZrLabel8 setup, const ZrPlayerData& player,
                                          ZrAiAgentSetupManager* setups);
    // A creation task limited to the workers in the context's workflow (begun when the context has none; the
    // caller ends it): it follows the context's preceding task and the context's current task follows it. The
    // handler of its job.
    static Handler AddCreationTask(const ZrPath& path, ZrParameterTable* table, const ZrRttiGenericClass* type,
                                   ZrTaskContext* context);
    // A player's creation attributes: "PlayerData" (the row), "TeamKit" (as a number) and "GoalkeeperKit". New and
    // uncounted: the caller takes the first reference.
    static ZrGomapAttributesMap* MakeCreationAttributes(const ZrPlayerData& player, u32 teamKit, bool goalkeeper);
    // Counts the player and asks the set-up manager for the goalkeeper's or the outfield set-up with his creation
    // attributes; an agent name, when given, names his agent record ("AgentName") for a set-up without a base name.
    // The count goes with the set-up job his creation function makes; without one it is taken back at once.
    static void InstantiatePlayer(const ZrPlayerData& player, ZrLabel8 fieldSetup, ZrLabel8 goalkeeperSetup,
                                  u32 teamKit, bool goalkeeper, ZrAiAgentSetupManager* setups,
                                  ZrTaskContext* context, const ZrString8* agentName = nullptr);
    // The data, the place none, "ZR_GAME_SINGLE_PLAYER_LOADED" and the uncounting (null player: only the last two).
    static void FinishPlayer(ZrPlayerEntity* player, const ZrPlayerData& row);
    // Car lights burn before 06:00 and from 19:00 on (hour - 6 > 12, unsigned).
    static bool AreLightsOnAt(u32 hour) { return hour - 6u > 12u; }
    // The player's car's variables: its colour follows the player's row, its look is the night's while car lights
    // burn at the level's hour (noon without a level or a clock).
    static void FillCarParameterTable(ZrParameterTable* table, const ZrPlayerData& player, const ZrLevel* level);
    static u32 GetPendingSetupJobCount() { return s_pSetupJobs ? u32(s_pSetupJobs->size()) : 0; }

    // The player's entity with its data component, attached to the level's first activity, given the player icons of
    // the level's GUI manager when it has one, registered and activated in the game director's groups, then
    // announced by "ZR_GAME_SINGLE_PLAYER_LOADED" and uncounted. The set-up label is the goalkeeper's or the field
    // players'; null (logged) without a player.
    static ZrPlayerBaseEntity* CreatePlayer(ZrLevel* level, const ZrUserPlayer& player, ZrLabel8 fieldSetup,
                                            ZrLabel8 goalkeeperSetup, bool goalkeeper, ZrTaskContext* context);

    // A roster made player by player counts itself as one more player loading while it walks, so that its players
    // are announced together by one "ZR_GAME_PLAYERS_LOADED" after the last, as when their jobs run later.
    static void BeginPlayersLoading();
    static void EndPlayersLoading();
    static i32 GetPlayersLoading() { return s_iPlayersLoading.load(); }

    // The pending and finished job lists, made and destroyed by the game application.
    static bool CreateJobLists();
    static void DestroyJobLists();
    static bool HasJobLists() { return s_pPending != nullptr; }

    // Destroys the jobs not yet run (a counted one takes its player's count back, announcing nothing) and empties
    // the dress variant pool (the factory's reset); and empties the finished list.
    static void DestroyPendingJobs();
    static void ClearFinishedJobs();
    static u32 GetPendingCount() { return s_pPending ? static_cast<u32>(s_pPending->size()) : 0; }
    static u32 GetFinishedCount() { return s_pFinished ? static_cast<u32>(s_pFinished->size()) : 0; }

    // A dress variant: the last of the pool, refilled with 0..count-1 shuffled once every variant was drawn. The
    // pool is shared whatever count callers pass; a count of 0 with an empty pool gives variant 0. Main thread.
    static u32 DrawDressVariant(u32 count);
    static u32 GetDressVariantsLeft();

private:
    // A new set-up job; null (logged) without a task context or the factory's lists.
    static SetupJob* BeginSetupJob(ZrTaskContext* context);
    // The job's row, manager and kind, then its task after the creations, in the pending list.
    static void EndSetupJob(SetupJob* job, const ZrPlayerData& player, ZrAiAgentSetupManager* setups, bool match,
                            ZrTaskContext* context);
    // The same, the task kept by the set-up job that follows it.
    static Handler AddCreationTask(const ZrPath& path, ZrParameterTable* table, const ZrRttiGenericClass* type,
                                   ZrTaskContext* context, SetupJob* setup);
    // The entity the set-up's object file describes; a bare player entity without one.
    static ZrRefPtr<ZrPlayerBaseEntity> LoadPlayerEntity(ZrLevel* level, ZrLabel8 setup, const ZrPlayerData& player,
                                                         ZrTaskContext* context);
    // Counts down one player (or roster walk); at 0, after a finished player, posts the players-loaded event.
    static void UncountPlayer();

    // Counted on the main thread, changed with interlocked operations.
    static std::atomic<i32> s_iPlayersLoading;
    static std::vector<SetupJob*>* s_pSetupJobs;
    static bool s_bPlayerFinished;
    static std::vector<u32>* s_pPending;
    static std::vector<u32>* s_pFinished;
};
