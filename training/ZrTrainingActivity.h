// ZrTrainingActivity: the activity of the club grounds in which the exercise components run and the players of the
// training are attached. It remembers the exercise component each of its players is in, moves players between
// exercises, releases the players of an exercise that goes, dresses players in their training kit and shows or hides
// the whole training.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "match/ZrSoccerActivity.h"

#include <vector>

class ZrLevel;
class ZrPlayerEntity;
class ZrTrainingExerciseComponent;

class ZrTrainingActivity : public ZrSoccerActivity
{
public:
    // The dressing modes of the super-training kits.
    static constexpr u32 DRESSING_STANDARD_TRAINING_UNIFORM = 7;
    static constexpr u32 DRESSING_GLADIATOR_UNIFORM = 9;
    static constexpr u32 DRESSING_GLADIATOR_UNIFORM_NAKED_FEET = 10;
    // The weather state that puts the players in winter clothing.
    static constexpr u32 WINTER_CLOTHING_WEATHER = 5;

    ZrTrainingActivity();
    ~ZrTrainingActivity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The first training activity among the level's live activities; null when it has none.
    static ZrTrainingActivity* FindInLevel(ZrLevel* level);

    // The exercise the player performs; ZrTrainingExerciseManager::NO_EXERCISE without one or without a manager.
    u32 GetCurrentExercise(const ZrEntity* player) const;

    // A player is attached with the player priority, in no exercise and in training control.
    bool AttachEntity(ZrEntity* entity, u32 priority = 0) override;
    // A player whose exercise refuses to release him stays attached (false).
    bool DetachEntity(ZrEntity* entity) override;
    // Registered in the scene again: every player's exercise is forgotten.
    bool OnLevelAttach() override;

    // False for a player never attached, and when his current exercise refuses to release him or the new one to
    // take him (then he is in none). The null component takes him out of his exercise.
    bool MovePlayerToExerciseRole(ZrPlayerEntity* player, ZrTrainingExerciseComponent* component, ZrLabel8 role);
    bool MovePlayerToExercise(ZrPlayerEntity* player, ZrTrainingExerciseComponent* component);
    ZrTrainingExerciseComponent* GetPlayerExercise(const ZrPlayerEntity* player) const;
    // A training match's moves: an attached player goes into the other activity keeping his exercise, and back;
    // false (and he stays where he was) when he is not this activity's or the other activity refuses him.
    bool MovePlayerToActivity(ZrPlayerEntity* player, ZrActivity* activity);
    bool MovePlayerBackFromActivity(ZrPlayerEntity* player, ZrActivity* activity);
    bool IsPlayerAttached(const ZrPlayerEntity* player) const { return FindPlayer(player) != nullptr; }
    // Players in map order; those the component refuses stay in it (false).
    bool ReleasePlayersOfExercise(ZrTrainingExerciseComponent* component, bool stop);
    // The component is detached only when every one of its players was released.
    void RemoveExerciseComponent(ZrTrainingExerciseComponent* component);
    // Modes 9 and 10 are the super-training kits (no injury test); others the training kit or the scrimmage vest,
    // bandaged when the injury manager reports a bandage.
    void SetTrainingVestOnPlayer(ZrPlayerEntity* player, bool scrimmage, u32 mode);
    // The visual mode name SetTrainingVestOnPlayer chooses.
    static ZrLabel8 GetTrainingVestMode(bool scrimmage, u32 mode, bool injured);
    void SetTrainingVisible(bool visible);
    bool IsTrainingVisible() const { return m_bVisible; }
    u32 GetPlayersCount() const { return u32(m_kPlayers.size()); }

private:
    struct PlayerEntry
    {
        ZrPlayerEntity* m_pPlayer = nullptr;
        ZrRefPtr<ZrTrainingExerciseComponent> m_kComponent;
    };
    PlayerEntry* FindPlayer(const ZrPlayerEntity* player);
    const PlayerEntry* FindPlayer(const ZrPlayerEntity* player) const;
    bool IsPlayerInjured(const ZrPlayerEntity* player) const;

    // In attach order, so that every walk over the players is the same in every run.
    std::vector<PlayerEntry> m_kPlayers;
    bool m_bVisible = true;
};
