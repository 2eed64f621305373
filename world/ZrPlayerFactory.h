// ZrPlayerFactory: builds the player entities of a squad through creation jobs; the jobs wait in a pending list and
// move to a finished list. Headless no job is ever queued; the two lists exist while the application runs. A user
// player's club-world entity is made at once from the object file of his agent set-up (the footballer's model,
// dressed in his club's kit); the dress models, the car and the set-up's own events come with the agents. Players
// being made are counted: when the count falls to 0 after a player was finished, "ZR_GAME_PLAYERS_LOADED" is posted.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrLevel;
class ZrPlayerBaseEntity;
class ZrTaskContext;
class ZrUserPlayer;

class ZrPlayerFactory
{
public:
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
    static i32 GetPlayersLoading() { return s_iPlayersLoading; }

    // The pending and finished job lists, made and destroyed by the game application.
    static bool CreateJobLists();
    static void DestroyJobLists();
    static bool HasJobLists() { return s_pPending != nullptr; }

    // Destroys the jobs not yet run and empties the dress variant pool (the factory's reset); and empties the
    // finished list.
    static void DestroyPendingJobs();
    static void ClearFinishedJobs();
    static u32 GetPendingCount() { return s_pPending ? static_cast<u32>(s_pPending->size()) : 0; }
    static u32 GetFinishedCount() { return s_pFinished ? static_cast<u32>(s_pFinished->size()) : 0; }

    // A dress variant: the last of the pool, refilled with 0..count-1 shuffled once every variant was drawn. The
    // pool is shared whatever count callers pass; a count of 0 with an empty pool gives variant 0. Main thread.
    static u32 DrawDressVariant(u32 count);
    static u32 GetDressVariantsLeft();

private:
    // The entity the set-up's object file describes; a bare player entity without one.
    static ZrRefPtr<ZrPlayerBaseEntity> LoadPlayerEntity(ZrLevel* level, ZrLabel8 setup, ZrTaskContext* context);
    // Counts down one player (or roster walk); at 0, after a finished player, posts the players-loaded event.
    static void UncountPlayer();

    // Only the main thread makes and finishes players headless.
    static i32 s_iPlayersLoading;
    static bool s_bPlayerFinished;
    static std::vector<u32>* s_pPending;
    static std::vector<u32>* s_pFinished;
};
