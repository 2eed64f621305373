// ZrMatchPlayerStatisticalManager: counts, for every player of both teams of a 3D match, the rated events of the
// action log (goals, shots, passes, tackles, cards...), reading the log in batches at each end of play or match
// event, and keeps when each player came on and went off. Only the statistics the rating table names are counted.
// The box, forward and defensive-area variants read the stadium pitch's zones and the acting team's ends.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrPlayerRatingTable.h"
#include "scene/ZrComponent.h"

#include <utility>
#include <vector>

class ZrMatchActivity;
class ZrTeamComponent;

// One player's counts and his time on the pitch, in match-clock seconds.
class ZrPlayerMatchStatistics
{
public:
    // Not come on, or not gone off.
    static constexpr f32 NEVER = 720000.0f;

    // Null when the table does not name the statistic.
    u32* FindCounter(u32 key);
    // 0 for a statistic without a counter.
    u32 GetCount(const char* statistic) const;

    ZrRefPtr<ZrPlayerEntity> m_kPlayer;
    f32 m_fStartTime = 0.0f;
    f32 m_fEndTime = NEVER;
    // (statistic key, count), in the table's order.
    std::vector<std::pair<u32, u32>> m_kCounters;
    ZrRefPtr<ZrPlayerRatingTable> m_kTable;
};

class ZrMatchPlayerStatisticalManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A statistic-changed subscriber: (subscriber, the player's record, the statistic's key, its new count).
    using StatisticFunction = void (*)(void* object, ZrPlayerMatchStatistics* record, u32 key, u32 count);
    // A statistics-updated subscriber, told after every batch.
    using UpdatedFunction = void (*)(void* object);

    ZrMatchPlayerStatisticalManager();
    ~ZrMatchPlayerStatisticalManager() override;

    static ZrMatchPlayerStatisticalManager* FindInLevel(const ZrComponentsTarget* level);

    // Follows the level's action log, takes the match activity and the rating table and makes the records.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    void OnMatchAction(const ZrMatchAction& action);

    // Looked up in the list of the player's team; null when he has no record.
    ZrPlayerMatchStatistics* FindPlayerStatistics(const ZrPlayerEntity* player);
    std::vector<ZrPlayerMatchStatistics>& GetTeamStatistics(bool firstTeam)
    {
        return firstTeam ? m_akFirstTeam : m_akSecondTeam;
    }
    ZrPlayerRatingTable* GetRatingTable() const { return m_kTable.Get(); }
    bool IsShootout() const { return m_bShootout; }

    void SubscribeStatisticChanged(void* object, StatisticFunction function);
    void UnsubscribeStatisticChanged(void* object, StatisticFunction function);
    void SubscribeUpdated(void* object, UpdatedFunction function);
    void UnsubscribeUpdated(void* object, UpdatedFunction function);

private:
    static void OnMatchActionDelegate(void* object, void* manager, void* action);
    void BuildRecords();
    static bool StartsBatch(u32 kind, bool shootout);
    void Count(u32 index);
    void CountGoal(u32 index);
    void CountInterception(u32 index, const char* statistic);
    ZrPlayerEntity* FindOpposingGoalkeeper(const ZrPlayerEntity* player) const;
    ZrTeamComponent* TeamOf(const ZrPlayerEntity* player) const;
    // The point in the pitch zone (0 the box the player's team attacks, 7 its own); false without team or pitch.
    bool IsInZone(const ZrPlayerEntity* player, const ZrVec3& point, u32 zone) const;
    // The move ends more than margin nearer the goal line the player's team attacks than it started.
    bool IsForwardMove(const ZrPlayerEntity* player, const ZrVec3& start, const ZrVec3& end, f32 margin) const;
    // How far up the pitch the point lies for the player's team, 0 at its own goal line to 100 at the other.
    f32 GetDepthPercentage(const ZrPlayerEntity* player, const ZrVec3& point) const;
    void Increment(const char* statistic, ZrPlayerMatchStatistics* record);
    void Increment(const char* statistic, const ZrPlayerEntity* player);

    ZrDelegateList m_kStatisticChanged;
    ZrDelegateList m_kUpdated;
    ZrRefPtr<ZrPlayerRatingTable> m_kTable;
    ZrRefPtr<ZrMatchActivity> m_kActivity;
    ZrMatchActionSubscription m_kActions{this, &OnMatchActionDelegate};
    bool m_bStarted = false;
    bool m_bShootout = false;
    ZrMatchAction m_kPosition;
    std::vector<ZrPlayerMatchStatistics> m_akFirstTeam;
    std::vector<ZrPlayerMatchStatistics> m_akSecondTeam;
};
