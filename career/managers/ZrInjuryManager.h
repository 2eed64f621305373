// ZrInjuryManager: the club level component that keeps the kinds of injury and illness, read from the injuries
// file; decides when the user's players get injured in training or ill in free time, keeps every current injury
// with its remaining units, heals it day by day and session by session, and stores the injuries in the database at
// the end of each training-ground day.
#pragma once

#include "career/managers/ZrExerciseRound.h"
#include "core/ZrDelegateList.h"
#include "core/ZrLabel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "scene/ZrComponent.h"

#include <map>
#include <vector>

class ZrEventMessage;
class ZrPath;
class ZrPlayerBaseEntity;
class ZrXmlNode;

class ZrInjuryManager : public ZrLevelComponent
{
public:
    enum EInjuryType : u32
    {
        TYPE_INJURY = 0,
        TYPE_ILLNESS = 1,
    };
    enum ESeriousness : u32
    {
        SERIOUSNESS_LIGHT = 0,
        SERIOUSNESS_MEDIUM = 1,
        SERIOUSNESS_HARD = 2,
        // The answer for a player without an injury.
        NO_SERIOUSNESS = 3,
    };
    // The body part.
    enum ECategory : u32
    {
        CATEGORY_INTERNAL = 1,
        CATEGORY_UPPER_BODY = 2,
        CATEGORY_FOOT = 4,
        CATEGORY_ARM = 8,
        CATEGORY_HEAD = 16,
        CATEGORY_NECK = 32,
        CATEGORY_HAND = 64,
        CATEGORY_LEG = 128,
    };
    enum ECause : u16
    {
        CAUSE_IMPACT_PLAYER = 1,
        CAUSE_IMPACT_FALL = 2,
        CAUSE_SPRINTING = 4,
        CAUSE_JUMPING = 8,
        CAUSE_KICKING_BALL = 16,
        CAUSE_CATCHING_BALL = 32,
        CAUSE_LIFTING_WEIGHTS = 64,
        CAUSE_WRONG_MOVEMENT = 128,
        CAUSE_WEAR_TEAR = 256,
        CAUSE_FREE_TIME = 512,
    };
    enum ETreatment : u32
    {
        TREATMENT_REST = 0,
        TREATMENT_PHYSIO = 1,
    };

    // One kind of injury or illness; durations in days.
    struct InjuryInfo
    {
        InjuryInfo();

        ZrLabel8 m_kLabel;
        ZrString16 m_strName;
        ZrString8 m_strSymbol;
        ZrString8 m_strDescription;
        u32 m_uType = TYPE_INJURY;
        u32 m_uMinUnits = 0;
        u32 m_uMaxUnits = 0;
        u32 m_uSeriousness = SERIOUSNESS_LIGHT;
        // Per cent of the duration during which the player cannot train at all.
        u32 m_uInactiveRatio = 0;
        bool m_bRecurrence = false;
        bool m_bContagious = false;
        u32 m_uCategory = CATEGORY_UPPER_BODY;
        u16 m_uCause = 0;
        u32 m_uTreatment = TREATMENT_PHYSIO;
        ZrLabel8 m_kAnimation;
    };

    // One current injury of a player; durations in units.
    struct InjuredPlayer
    {
        ZrRefPtr<ZrPlayerBaseEntity> m_kEntity;
        ZrLabel8 m_kInjuryId;
        u32 m_uUnitsToInjuryEnd = 0;
        // Never above the units to injury end.
        u32 m_uInactivityUnits = 0;
        u32 m_uTotalInjuryUnits = 0;
        u32 m_uTotalInactivityUnits = 0;
    };

    // The file holds a few dozen kinds; a larger one is cut here with one line.
    static constexpr u32 MAX_DEFINITIONS = 4096;
    // Fewer fit players than this: nobody gets a training or random injury.
    static constexpr u32 MIN_FIT_PLAYERS = 12;
    static constexpr u32 MAX_PICK_ATTEMPTS = 10;

    ZrInjuryManager();
    ~ZrInjuryManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // trunc(training minutes of a day x 60 / session length): 240 with the defaults; at least 1, as both are
    // settings and the screens divide by it.
    static u32 GetUnitsPerDay();
    // The entry of a definition for a player of natural fitness n (0..1).
    static InjuredPlayer BuildEntry(const InjuryInfo& info, ZrPlayerBaseEntity* player, f32 naturalFitness);
    // 0 light, 1 medium, 2 hard from a draw 0..99 and the two shares.
    static u32 SeriousnessOfDraw(u32 draw, u32 light, u32 normal);

    //--- rolls
    // One chance roll for a player in an exercise round; true when an injury is now pending.
    bool ComputeTrainingInjury(const ZrExerciseRound& exercise, ZrPlayerBaseEntity* player, f32 bonus);
    bool PickTrainingInjury(ZrPlayerBaseEntity* player, const ZrExerciseRound& exercise);
    bool HasPendingInjury(const ZrPlayerBaseEntity* player) const;
    void ApplyPendingInjuries(ZrPlayerBaseEntity* player, bool duringTraining);
    void RemovePendingInjuries(ZrPlayerBaseEntity* player);
    void InjurePlayerRandomly(ZrPlayerBaseEntity* player, bool duringTraining);
    bool ComputeFreeTimeInjuryDetection(ZrPlayerBaseEntity* player);
    void InflictFreeTimeIllness(ZrPlayerBaseEntity* player);
    // The chance (per cent) of a training injury, and of a free-time illness, for a player.
    f32 ComputeTrainingChance(const ZrExerciseRound& exercise, const ZrPlayerBaseEntity* player, f32 bonus) const;
    f32 ComputeFreeTimeChance(const ZrPlayerBaseEntity* player) const;

    //--- days and sessions
    // The free-time illness rolls of a club day; before the day's players exist, they wait for their arrival.
    void OnStartOfPlaygroundDay();
    void OnEndOfDayUpdate();
    void SaveInjuries();
    // Once: the injuries of the "Players" entities from their rows.
    void LoadInjuries();
    void OnPhysioSessionUpdateUnitsToInjuryEnd(ZrPlayerBaseEntity* player);
    void OnPhysioSessionUpdateInactivityUnits(ZrPlayerBaseEntity* player);
    void RemovePlayerFromInjured(ZrPlayerBaseEntity* player);
    void SendExamineMessage(ZrPlayerBaseEntity* player);

    //--- questions
    bool IsPlayerInjured(const ZrPlayerBaseEntity* player) const;
    bool IsPlayerIll(const ZrPlayerBaseEntity* player) const;
    bool IsPlayerInInactivityPeriod(const ZrPlayerBaseEntity* player) const;
    std::vector<InjuredPlayer> GetPlayerInjuries(const ZrPlayerBaseEntity* player) const;
    // What the injury screens copy of one injury; the ordering value is the entry's place in the manager's list
    // plus 1, so the later entry is the more recent one.
    struct CopiedInjury
    {
        ZrLabel8 m_kInjuryId;
        u32 m_uUnitsLeft = 0;
        u32 m_uTotalUnits = 0;
        u32 m_uOrdering = 0;
    };
    std::vector<CopiedInjury> CopyPlayerInjuries(const ZrPlayerBaseEntity* player) const;
    std::vector<InjuryInfo> GetPlayerInjuryInfos(const ZrPlayerBaseEntity* player) const;
    // The highest seriousness of the player's injuries; NO_SERIOUSNESS without one.
    u32 GetPlayerSeriousness(const ZrPlayerBaseEntity* player) const;
    u32 GetSeriousInjuryRequiringPhysio(const ZrPlayerBaseEntity* player) const;
    u32 CalculateRequiredBandages(const ZrPlayerBaseEntity* player) const;
    u32 GetFitPlayers() const { return m_uFitPlayers; }
    void SetFitPlayers(u32 count) { m_uFitPlayers = count; }
    bool AreInjuriesLoaded() const { return m_bInjuriesLoaded; }
    const std::vector<InjuredPlayer>& GetInjuredPlayers() const { return m_kInjuredPlayers; }
    // Adds a current injury as a load does.
    void AddInjuredPlayer(const InjuredPlayer& entry);

    // Invoked with (player entity, null).
    ZrDelegateList m_kOnPlayerInjured;
    ZrDelegateList m_kOnExamine;

    // Parses the file into the manager's definitions; false (logged) at the first fault, keeping what was stored.
    static bool LoadInjuriesInfo(const ZrPath& path, ZrInjuryManager* manager);
    // The same over a parsed document.
    static bool LoadInjuriesRoot(const ZrXmlNode* root, ZrInjuryManager* manager);

    bool FindInjuryInfo(ZrLabel8 label, InjuryInfo* out) const;
    // Injuries of the seriousness whose causes hold every bit of cause, in map order.
    std::vector<InjuryInfo> GetInjuryCandidates(u32 cause, u32 seriousness) const;
    std::vector<InjuryInfo> GetIllnessCandidates(u32 seriousness) const;
    u32 GetDefinitionCount() const { return static_cast<u32>(m_kDefinitions.size()); }
    bool AreDefinitionsLoaded() const { return m_bDefinitionsLoaded; }

private:
    static bool ParseInfo(const ZrXmlNode* node, InjuryInfo& info);
    static void OnPlayersLoadedEvent(void* object, const ZrEventMessage& message);
    static void OnStartOfDayEvent(void* object, const ZrEventMessage& message);
    static void OnEndOfDayEvent(void* object, const ZrEventMessage& message);
    void NotifyInjury(ZrPlayerBaseEntity* player, bool duringTraining);
    void RollFreeTimeIllnesses();
    // Removes the entry at index, clears the player's injury mark and counts him fit when it was his last.
    void RemoveEntryAt(size_t index);
    f32 SeasonFactor(bool freeTime) const;
    f32 WeatherFactor() const;

    // Keyed by the label value.
    std::map<u32, InjuryInfo> m_kDefinitions;
    bool m_bDefinitionsLoaded = false;
    u32 m_uFitPlayers = 0xFFFFFFFFu;
    bool m_bInjuriesLoaded = false;
    bool m_bFreeTimeRollsPending = false;
    bool m_bSubscribed = false;
    bool m_bAttachSubscribed = false;
    std::vector<InjuredPlayer> m_kInjuredPlayers;
    std::vector<InjuredPlayer> m_kPendingInjuries;
    ZrRandUint m_kPickGenerator;
    ZrRandUint m_kChanceGenerator;
};
