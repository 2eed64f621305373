// ZrEventGenerator: the level component ("EventGenerator") that turns the moods of the user's players into club-life
// events. Each time the players are loaded it compares every player's mood with the moods it observed before,
// draws at most one event per player among the "GeneratedEvents" entries whose category fits, and hands the
// winner to the scheduled event manager. Per player it keeps the active timed modifiers and the observed moods,
// which are saved with the level; the per-player probability objects are rebuilt after a load.
#pragma once

#include "ai/ZrTimedModifiers.h"
#include "career/events/ZrEventProbabilities.h"
#include "club/ZrVice.h"
#include "core/ZrDate.h"
#include "core/ZrVec3.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrComponent.h"

#include <list>
#include <memory>
#include <utility>
#include <vector>

class ZrPlayerBaseEntity;
class ZrUserPersonState;
class ZrUserPlayerState;
class ZrVicesManager;
class ZrScheduledEventManager;
class ZrGeneratedEventInfoScriptedEntity;

class ZrEventGenerator : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    //-----------------------------------------------------------------------------
    // Persistent data
    //-----------------------------------------------------------------------------

    class TObservedMood : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();
        ZrVec2 m_vMoodVector2;
        ZrVec2 m_vMoodVectorChange2;
        i32 m_VisibleMood = 3;
        i32 m_VisibleMoodChange = 3;
        f32 m_VisibleMoodIntensity = 0.0f;
        f32 m_VisibleMoodChangeIntensity = 0.0f;
        i32 m_VisibleMoodReason = 0;
        i32 m_VisibleMoodChangeReason = 0;
    };

    class EntityEventsPersistentData : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();
        static constexpr u32 BEHAVIOR_TYPES = 5;

        // By vice in first-use order; saved as a u32 count, then each vice (u32) and its collection.
        class ActiveModifiersVice : public std::list<std::pair<ZrVice, ZrTimedModifiersCollection>>
        {
        public:
            ZR_RTTI_DECLARE_GENERIC_CLASS();
        };
        // By event name in first-use order; saved as a u32 count, then each name and its collection.
        class ActiveModifiersEvent : public std::list<std::pair<ZrString16, ZrTimedModifiersCollection>>
        {
        public:
            ZR_RTTI_DECLARE_GENERIC_CLASS();
        };

        // Created empty on first use.
        ZrTimedModifiersCollection& GetViceCollection(ZrVice vice);
        ZrTimedModifiersCollection& GetEventCollection(const ZrStringBase16& eventName);
        // Null while the event has had no modifier: reading makes no entry.
        const ZrTimedModifiersCollection* FindEventCollection(const ZrStringBase16& eventName) const;
        // Null for a type outside [0, 5).
        ZrTimedModifiersCollection* GetBehaviorTypeCollection(u32 type);
        // Drops what expired at the time from every collection.
        void Expire(f32 time);

        ZrTimedModifiersCollection m_kActiveModifiersBehaviorType[BEHAVIOR_TYPES];
        ActiveModifiersVice m_kActiveModifiersVice;
        ActiveModifiersEvent m_kActiveModifiersEvent;
        TObservedMood m_kLastPhaseObservedMood;
        TObservedMood m_kLastEventObservedMood;
    };

    // By player label in creation order; saved as a u32 count, then each label and its entry.
    class EventsPersistentData : public std::list<std::pair<ZrLabel8, EntityEventsPersistentData>>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
        EntityEventsPersistentData* Find(ZrLabel8 player);
    };

    //-----------------------------------------------------------------------------
    // Generation
    //-----------------------------------------------------------------------------

    enum EPolarity : u32
    {
        POLARITY_NONE = 0,
        POLARITY_NEGATIVE = 1,
        POLARITY_POSITIVE = 2,
    };
    // Per-component tolerance of an unmoved mood vector.
    static constexpr f32 MOOD_EPSILON = 1.1920929e-7f;

    // One per player with at least one probability object.
    struct EntityRecord
    {
        TObservedMood m_kObservedMood;
        ZrPlayerBaseEntity* m_pEntity = nullptr;
        // In insertion order: the order of both walks of a generation. Each is named by its generated-event
        // entry's event name, which outlives it. The generator owns them.
        std::vector<ZrEventProbabilities*> m_kProbabilities;
        // A bit per held event name and one per held generated-event entry (NameBit, SpecificationBit): an entry
        // whose two bits are clear is surely not held, so that filling a record checks each entry without a walk.
        u64 m_auNameBits[4] = {};
        u64 m_auSpecificationBits[4] = {};
    };

    ZrEventGenerator();
    ~ZrEventGenerator() override;
    ZrEventGenerator(const ZrEventGenerator&) = delete;
    ZrEventGenerator& operator=(const ZrEventGenerator&) = delete;

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // Script method: the probability objects of the "GeneratedEvents" list.
    void FillGeneratedEvents();
    // Takes the object; a second one for an event entry the player has is discarded. False when discarded.
    bool AddProbability(ZrPlayerBaseEntity* player, ZrEventProbabilities* probability);
    // The same for an object the generator makes itself, only when the player has none for the event entry (from
    // those ClearRecords kept, when it kept any). False when the player has one.
    bool AddProbability(ZrPlayerBaseEntity* player, const ZrEventProbabilities::Specification* specification);
    // The same, in this order, for each player and each entry in turn.
    void AddProbabilities(const std::vector<ZrPlayerBaseEntity*>& players,
                          const std::vector<const ZrEventProbabilities::Specification*>& specifications);
    ZrEventProbabilities* FindProbability(ZrLabel8 player, const ZrStringBase16& eventName) const;
    EntityRecord* FindRecord(ZrLabel8 player) const;
    // The user player's state of the pass's current player, looked up once for the turn's several mood
    // probabilities; null for any other player, for a player who is no user player, or outside a pass.
    const ZrUserPlayerState* GetTurnUserState(const ZrPlayerBaseEntity* player) const
    {
        return player && player == m_pTurnPlayer && m_uTurnUser != 0 ? m_pTurnUserState : nullptr;
    }
    // The vice value of the pass's current player at the pass's date, read once per vice in his turn (nothing in
    // a turn moves it before his probabilities are computed); false for any other player or outside a pass.
    bool GetTurnViceValue(const ZrPlayerBaseEntity* player, ZrVice vice, f32* value);
    const std::vector<std::unique_ptr<EntityRecord>>& GetRecords() const { return m_kRecordList; }
    // Get-or-create; a new entry observes the player into both of its moods. Every probability of a turn asks for
    // the turn's player's entry, which is answered here.
    EntityEventsPersistentData& GetPersistentData(ZrPlayerBaseEntity* player)
    {
        if (m_pTurnEntry && player && player == m_pTurnPlayer)
            return *m_pTurnEntry;
        return FindOrMakePersistentData(player);
    }

    // Drops the records (filling makes them again). The objects the generator made are kept for the next fill and
    // freed with the generator; those handed in are freed now.
    void ClearRecords();
    // The players-loaded pass: fill, then each record in order, then every player's phase mood renewed.
    void OnPlayersLoaded();
    // Kind 1 (vice categories only) when neither observed mood saw a change, else 2.
    u32 ChooseKind(ZrPlayerBaseEntity* player);
    // At most one event for the player of that kind; whether one was scheduled.
    bool GenerateEvent(ZrPlayerBaseEntity* player, u32 kind);
    bool HasMoodChanged(ZrPlayerBaseEntity* player, TObservedMood& observed);
    EPolarity GetMoodPolarity(ZrPlayerBaseEntity* player, const TObservedMood& observed) const;
    // The first candidate of the lowest score, in candidate order; its score becomes its last score. Null for none.
    static ZrEventProbabilities* PickWinner(const std::vector<std::pair<ZrEventProbabilities*, f32>>& candidates);
    // Whether the winner may be scheduled; the pending event it replaces, if any.
    bool CheckPendingEvents(ZrEventProbabilities* winner, ZrGeneratedEventInfoScriptedEntity** replaced) const;
    // False when the winner's trigger category finds no date.
    bool ComputeEventDates(const ZrEventProbabilities* winner, ZrDate* trigger, ZrDate* expiry) const;
    // A float in [0, 1] from the next number of RANDOMIZER_GAME.
    static f32 DrawRandom();
    static void Observe(ZrPlayerBaseEntity* player, TObservedMood& out);
    // The moods of the person's state and the reasons of the user player's (a UserPlayers record, 0 for none).
    static void ObserveState(const ZrUserPersonState* state, u32 user, TObservedMood& out);
    // The level clock's seconds (the game timer's), 0 without one.
    f32 GetGameTime() const;

    EventsPersistentData m_kEventsPersistentData;

private:
    static void OnPlayersLoadedEvent(void* self, const ZrEventMessage& message);
    ZrScheduledEventManager* FindScheduledEventManager() const;

    EntityEventsPersistentData& FindOrMakePersistentData(ZrPlayerBaseEntity* player);
    // The record of the player the fill adds to (made when missing); null for no player.
    EntityRecord* MakeRecord(ZrPlayerBaseEntity* player);
    // The next object of the store, made anew for the player and entry.
    ZrEventProbabilities* MakeProbability(ZrPlayerBaseEntity* player,
                                          const ZrEventProbabilities::Specification* specification);
    // Whether the record holds an object of the generated-event entry or of its event name.
    static bool Holds(const EntityRecord& record, const ZrEventProbabilities::Specification* specification);
    // Marks the generated-event entry held.
    static void Mark(EntityRecord& record, const ZrEventProbabilities::Specification* specification);
    // The bit (0..255) of an event name and of a generated-event entry.
    static u32 NameBit(const ZrStringBase16& eventName);
    static u32 SpecificationBit(const ZrEventProbabilities::Specification* specification);

    // By player label value, sorted; the records themselves in m_kRecordList.
    std::vector<std::pair<u32, EntityRecord*>> m_kRecords;
    std::vector<std::unique_ptr<EntityRecord>> m_kRecordList;
    // The records ClearRecords emptied, for the next fill.
    std::vector<std::unique_ptr<EntityRecord>> m_kSpareRecords;
    // The objects the generator makes, side by side and in fill order; the first m_uStoreUsed are in records, the
    // rest wait to be made anew in place. Objects handed to AddProbability are held apart.
    static constexpr size_t STORE_CHUNK = 256;
    std::vector<std::unique_ptr<ZrEventProbabilities[]>> m_kProbabilityStore;
    size_t m_uStoreUsed = 0;
    std::vector<std::unique_ptr<ZrEventProbabilities>> m_kHandedIn;
    // The candidates of one generation, kept for their storage.
    std::vector<std::pair<ZrEventProbabilities*, f32>> m_kCandidates;
    bool m_bSubscribed = false;
    // The entry of the player whose event is being generated: each of his probabilities asks for it twice. Set only
    // for the length of one generation, during which the list is neither loaded nor shortened.
    ZrLabel8 m_kGeneratingPlayer;
    EntityEventsPersistentData* m_pGeneratingEntry = nullptr;
    // The player whose turn of the players-loaded pass runs, and his person's mood state, looked up once for the
    // turn's several observations (nothing in a turn moves a person's state).
    const ZrPlayerBaseEntity* m_pTurnPlayer = nullptr;
    const ZrUserPersonState* m_pTurnState = nullptr;
    u32 m_uTurnUser = 0;
    const ZrUserPlayerState* m_pTurnUserState = nullptr;
    // The vices manager of the level of the turn's player, found once for his vice probabilities.
    ZrVicesManager* m_pTurnVices = nullptr;
    f32 m_afTurnViceValues[VICE_LAST - VICE_FIRST + 1] = {};
    u32 m_uTurnVicesRead = 0;
    // Within a players-loaded pass: the level clock's time and the scheduled event manager, looked up once.
    bool m_bInPass = false;
    f32 m_fPassTime = 0.0f;
    ZrDate m_kPassDate;
    ZrScheduledEventManager* m_pPassCalendar = nullptr;
    // The turn's player's persistent entry, found (or made) first in his turn.
    EntityEventsPersistentData* m_pTurnEntry = nullptr;
    // Within a pass, the entry after the last one a turn found: the turns mostly follow the entries' order. Nothing
    // in a pass erases an entry, and new ones go to the end.
    EventsPersistentData::iterator m_kPassEntryCursor;
    // The player's entry within a pass, found from the cursor on; null when he has none yet.
    EntityEventsPersistentData* FindPassEntry(ZrLabel8 player);
    const ZrUserPersonState* PersonStateOf(const ZrPlayerBaseEntity* player) const;
    // Observe, with the states of the turn's player read once.
    void ObservePlayer(const ZrPlayerBaseEntity* player, TObservedMood& out) const;
    static void ObserveStates(const ZrUserPersonState* state, const ZrUserPlayerState* reasons, TObservedMood& out);
};
