// ZrVicesManager: the six vices of each user player: a base value in the player's UserPlayers columns and at most
// one running timed increment per vice that changes it at a constant rate per game second until it is settled into
// the base value; the addiction questions, the trait relation and the modifier of the player's overall rating. It is
// the club's source of the vices' trends (the running rates).
#pragma once

#include "club/ZrVice.h"
#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"
#include "screens/club/ZrClubPlayerState.h"

#include <array>
#include <cstdint>
#include <vector>

// The punishment exercises' vice rate per game hour (-10 by default).
extern f32 g_fVicesDeltaForPunishmentExercise;

class ZrPlayerBaseEntity;
class ZrUserPlayerData;

class ZrVicesManager : public ZrLevelComponent, public ZrViceTrendSource
{
public:
    static constexpr f32 VALUE_LIMIT = 100.0f;
    static constexpr f32 BOUND_LIMIT = 200.0f;
    // The icon number of the activity progress icon that a removed increment takes down.
    static constexpr u32 PROGRESS_ICON_NUMBER = 11;

    enum ERelation : u32
    {
        RELATION_OPPOSED = 0,
        RELATION_FAVOURED = 1,
        RELATION_NEUTRAL = 2,
    };

    struct TimedIncrement
    {
        ZrDate m_kStart;
        f32 m_fRate = 0.0f;
        f32 m_fMinimum = -BOUND_LIMIT;
        f32 m_fMaximum = BOUND_LIMIT;
        // The change since the start at a date.
        f32 AmountAt(const ZrDate& now) const { return f32(m_kStart.Subtract(now).GetSeconds()) * m_fRate; }
    };
    // One player's increments, kept in the order of the first increment (the settling order).
    struct Entry
    {
        ZrLabel8 m_kLabel;
        ZrRefPtr<ZrPlayerBaseEntity> m_kEntity;
        std::array<TimedIncrement, VICE_COUNT> m_aIncrements;
    };

    ZrVicesManager();
    ~ZrVicesManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrVicesManager* FindInLevel(const ZrComponentsTarget* level);

    //--- base values (the UserPlayers columns; 0 for a player without one or a code that is no vice)
    static f32 ReadBaseVice(u32 userPlayerRecord, u32 vice);
    static void WriteBaseVice(u32 userPlayerRecord, u32 vice, f32 value);
    static f32 GetBaseViceValue(const ZrPlayerBaseEntity* player, u32 vice);
    // Clamped to [-100, 100].
    static void SetBaseViceValue(const ZrPlayerBaseEntity* player, u32 vice, f32 value);

    //--- trait relation and modifier
    static ERelation GetRelationOfTraits(const u8 traits[3], u32 vice);
    static ERelation GetViceRelation(const ZrPlayerBaseEntity* player, u32 vice);
    static f32 ScaleViceAmount(const ZrPlayerBaseEntity* player, u32 vice, f32 amount);
    static ZrVice ParseViceName(const ZrStringBase16& name) { return ZrParseViceName(name); }

    //--- values at the current game date
    f32 GetViceValue(ZrPlayerBaseEntity* player, ZrVice vice) const;
    f32 GetViceValueAt(const ZrPlayerBaseEntity* player, u32 vice, const ZrDate& now) const;
    f32 GetScaledBaseViceValue(const ZrPlayerBaseEntity* player, u32 vice) const;
    bool IsAddicted(ZrPlayerBaseEntity* player, u32 vice) const;
    bool HasAnyAddiction(ZrPlayerBaseEntity* player) const;
    // The vice of the highest (lowest) value, the first of equal values; Vice_Empty when none beats the start.
    ZrVice GetStrongestVice(ZrPlayerBaseEntity* player) const;
    ZrVice GetWeakestVice(ZrPlayerBaseEntity* player) const;
    f32 GetViceIntensity(ZrPlayerBaseEntity* player, u32 vice) const;

    //--- increments
    void AddClampedTimedIncrement(ZrPlayerBaseEntity* player, ZrVice vice, f32 rate, f32 minimum, f32 maximum);
    void AddTimedIncrement(ZrPlayerBaseEntity* player, ZrVice vice, f32 rate);
    bool RemoveTimedIncrement(ZrPlayerBaseEntity* player, ZrVice vice);
    void RemoveAllTimedIncrementsForPlayer(ZrLabel8 label);
    bool RemoveAllTimedIncrements();
    void StartViceTherapy(ZrPlayerBaseEntity* player, ZrVice vice);
    // Every addicted player of the level whose strongest vice reaches the minimum gets the planner message
    // "StopPlayersPerformingExercise" and leaves his exercise; nothing without the game director, the training
    // activity or the exercise manager.
    void RemoveAddictedPlayersFromTraining(i32 minimum);

    // Among the vices with an enabled building activity: the strongest when it is an addiction, else the weakest
    // (the first of equal values); Vice_Empty when no building activity is enabled or there is no such manager.
    static ZrVice GetMostDesiredFreeTimeActivity(const ZrPlayerBaseEntity* player);
    // The filter's icon of a vice ("ZR_GUI_MI_ACTIVITY_FOOD_ICON" ...); no icon for Vice_Empty.
    static u32 GetViceIcon(u32 vice);

    // Settles every increment that reached 1 in magnitude at the date.
    void SettleAt(const ZrDate& now);
    void Update(ZrUpdateContext& context) override;

    // The running rate of the vice (code 1 FOOD .. 6 EGO), per game second; 0 without an increment.
    f32 GetTrend(const ZrUserPlayerData& player, u32 vice) override;

    const std::vector<Entry>& GetEntries() const { return m_kTimedIncrements; }
    // The game second (ZrSecondsOf) before which no increment can have reached 1.
    i64 GetNextSettleSeconds() const { return m_iNextSettleSeconds; }
    const TimedIncrement* FindIncrement(ZrLabel8 label, u32 vice) const;

private:
    Entry* FindEntry(ZrLabel8 label);
    const Entry* FindEntry(ZrLabel8 label) const;
    // Writes base + the modified amount, within the increment's bounds, then [-100, 100].
    static void Commit(ZrPlayerBaseEntity* player, u32 vice, const TimedIncrement& increment, const ZrDate& now);

    // After every change: the earliest second at which some increment may reach 1, so that most updates end at
    // one comparison.
    void RefreshNextSettle();

    std::vector<Entry> m_kTimedIncrements;
    i64 m_iNextSettleSeconds = INT64_MAX;
};

// The current game date of the game state; the default date without one.
ZrDate ZrCurrentGameDate();
// A date as seconds on one line of time, for comparing due times.
inline i64 ZrSecondsOf(const ZrDate& date)
{
    return date.DayNumber() * 86400 + date.GetSecondsOfDay();
}
// The Players and UserPlayers records of a player entity's data component; 0 without them.
u32 ZrPlayerRecordOf(const ZrPlayerBaseEntity* player);
u32 ZrUserPlayerRecordOf(const ZrPlayerBaseEntity* player);
