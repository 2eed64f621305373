// ZrPlayerReactions: the six causes of a user player's mood (match facts, needs, punishment, tactics, training
// conditions, training intensity): what each adds per hour and how it folds its values into a mood component.
#pragma once

#include "data/ZrPlayerReactionSet.h"

class ZrFactReaction : public ZrPlayerReaction
{
public:
    ZrFactReaction() : ZrPlayerReaction(KIND_FACT) {}
    void ComputeHourReaction(ZrUserPlayerData& player) override;
    void Commit(ZrUserPlayerData& player) override;
};

class ZrNeedsReaction : public ZrPlayerReaction
{
public:
    ZrNeedsReaction() : ZrPlayerReaction(KIND_NEEDS) {}
    void ComputeHourReaction(ZrUserPlayerData& player) override;
    void Commit(ZrUserPlayerData& player) override;
};

class ZrPunishmentReaction : public ZrPlayerReaction
{
public:
    ZrPunishmentReaction() : ZrPlayerReaction(KIND_PUNISHMENT) {}
    void ComputeHourReaction(ZrUserPlayerData& player) override;
    void Commit(ZrUserPlayerData& player) override;
    // lerp(importance of the player's bad behaviour, minimum, maximum multiplier).
    static f32 GetImportanceMultiplier(const ZrUserPlayerData& player);
};

class ZrTacticsReaction : public ZrPlayerReaction
{
public:
    ZrTacticsReaction() : ZrPlayerReaction(KIND_TACTICS) {}
    void ComputeHourReaction(ZrUserPlayerData& player) override;
    void Commit(ZrUserPlayerData& player) override;
    // The change of d hours in the given role (0: not playing).
    static f32 ComputeTacticsValue(ZrUserPlayerData& player, f32 hours, u32 role);
};

class ZrTrainingConditionReaction : public ZrPlayerReaction
{
public:
    ZrTrainingConditionReaction() : ZrPlayerReaction(KIND_TRAINING_CONDITION) {}
    void ComputeHourReaction(ZrUserPlayerData& player) override;
    void Commit(ZrUserPlayerData& player) override;
    static f32 GetConditionValue(i32 location, u32 weather, f32 temperature);
};

class ZrTrainingIntensityReaction : public ZrPlayerReaction
{
public:
    ZrTrainingIntensityReaction() : ZrPlayerReaction(KIND_TRAINING_INTENSITY) {}
    void ComputeHourReaction(ZrUserPlayerData& player) override;
    void Commit(ZrUserPlayerData& player) override;
    static f32 GetIntensityValue(i32 intensity, bool night, f32 current);
    static f32 GetEnergyModifier(const ZrUserPlayerData& player);

    static constexpr i32 EXERCISE_TYPE_PHYSIO_MASSAGE = 20;
    static constexpr i32 EXERCISE_TYPE_PHYSIO_TREATMENT = 21;
};
