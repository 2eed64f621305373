// ZrMatchPlayerRatingsManager: every player's rating from 1 to 10 during a 3D match. Each counted statistic adds the
// rating table's bonus for the player's line and the new count to his score; after every batch each rating is
// recomputed from the score scaled to 90 minutes of play, a clean-sheet term and the base score.
#pragma once

#include "core/ZrRefPtr.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrMatchActivity;
class ZrMatchPlayerStatisticalManager;
class ZrPlayerMatchStatistics;

class ZrPlayerMatchRating
{
public:
    ZrRefPtr<ZrPlayerEntity> m_kPlayer;
    f32 m_fRating = 6.0f;
    f32 m_fScore = 0.0f;
};

class ZrMatchPlayerRatingsManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMatchPlayerRatingsManager();
    ~ZrMatchPlayerRatingsManager() override;

    static ZrMatchPlayerRatingsManager* FindInLevel(const ZrComponentsTarget* level);

    // Follows the level's statistics and makes the records.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // 0 for a player of neither team or without a record.
    f32 GetPlayerRating(const ZrPlayerEntity* player) const;
    void OnStatisticChanged(ZrPlayerMatchStatistics* record, u32 key, u32 count);
    void UpdateRatings();
    const std::vector<ZrPlayerMatchRating>& GetTeamRatings(bool firstTeam) const
    {
        return firstTeam ? m_akFirstTeam : m_akSecondTeam;
    }

private:
    static void OnStatisticChangedDelegate(void* object, ZrPlayerMatchStatistics* record, u32 key, u32 count);
    static void OnUpdatedDelegate(void* object);
    void Unsubscribe();
    ZrPlayerMatchRating* FindRating(const ZrPlayerEntity* player);
    void AddScore(ZrPlayerEntity* player, const void* entry, u32 count);
    void UpdateTeam(u32 side);

    std::vector<ZrPlayerMatchRating> m_akFirstTeam;
    std::vector<ZrPlayerMatchRating> m_akSecondTeam;
    ZrRefPtr<ZrMatchPlayerStatisticalManager> m_kStatistics;
    ZrRefPtr<ZrMatchActivity> m_kActivity;
};
