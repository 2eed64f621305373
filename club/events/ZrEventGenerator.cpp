// ZrEventGenerator: the players-loaded pass, the mood tests, the draw, the conflicts with pending events, the
// dates of a new event and the saved form of the per-player data.
//
// Index: 1. settings and reflection  2. persistent data  3. records  4. generation  5. dates
#include "club/events/ZrEventGenerator.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapSchedule.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/events/ZrGeneratedEventInfoScriptedEntity.h"
#include "career/managers/ZrManagerSupport.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "club/events/ZrXmlScheduledEventManager.h"
#include "club/settings/ZrClubIds.h"
#include "club/squad/ZrVicesManager.h"
#include "app/ZrGameTimer.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPlayerData.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiDefaultDeserializationProcess.h"
#include "rtti/ZrRttiProcess.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

//-----------------------------------------------------------------------------
// 1. Settings and reflection
//-----------------------------------------------------------------------------

ZR_SETTING_BOOL(g_bDisablePlayerEvents, "ZR_DISABLE_PLAYER_EVENTS", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(g_bEventGeneratorUseProbabilityThreshold, "ZR_EVENT_GENERATOR_USE_PROBABILITY_THRESHOLD",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(g_fGlobalEventTriggerProbabilityThreshold, "ZR_GAME_GLOBAL_EVENT_TRIGGER_PROBABILITY_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(g_fEventGeneratorOverallMoodChangeThreshold, "ZR_EVENT_GENERATOR_OVERALLMOODCHANGE_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fEventGeneratorHighIntensity, "ZR_EVENT_GENERATOR_HIGH_INTENSITY", ZrSettings::CATEGORY_TUNABLE,
                 0.75f);
ZR_SETTING_FLOAT(g_fEventGeneratorProbabilityForHighIntensityGeneration,
                 "ZR_EVENT_GENERATOR_PROBABILITY_FOR_HIGH_INTENSITY_GENERATION", ZrSettings::CATEGORY_TUNABLE, 0.05f);

namespace
{
using Generator = ZrEventGenerator;
using Entry = ZrEventGenerator::EntityEventsPersistentData;
using Manager = ZrXmlScheduledEventManager;

constexpr u16 GENERATOR_FLAGS = 6;
constexpr i64 DAY_SECONDS = 86400;

// A count the rest of the stream cannot hold, at the given least bytes per entry, is refused.
bool CountFits(ZrRttiDeserializationProcess* reader, u32 count, u64 entryBytes, const char* what)
{
    if (ZrRttiClass::IsKindOf(reader->GetRtti(), ZrRttiDefaultDeserializationProcess::GetStaticRtti())) {
        const u64 remaining = static_cast<ZrRttiDefaultDeserializationProcess*>(reader)->GetRemainingBytes();
        if (u64(count) * entryBytes > remaining) {
            reader->Reject(what);
            return false;
        }
    }
    return true;
}

void WriteU32(ZrRttiProcess* process, u32 value)
{
    static_cast<ZrRttiSerializationProcess*>(process)->WriteObject(ZrRttiType<u32>::Get(), &value, 1);
}

u32 ReadU32(ZrRttiDeserializationProcess* reader)
{
    u32 value = 0;
    reader->ReadObject(ZrRttiType<u32>::Get(), &value, 1);
    return value;
}

void WriteViceMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* maps = static_cast<const Entry::ActiveModifiersVice*>(data);
    for (u32 i = 0; i < count; ++i) {
        WriteU32(process, u32(maps[i].size()));
        for (const auto& [vice, collection] : maps[i]) {
            WriteU32(process, u32(vice));
            writer->WriteObject(ZrTimedModifiersCollection::GetStaticRtti(), &collection, 1);
        }
    }
}

void ReadViceMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* maps = static_cast<Entry::ActiveModifiersVice*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        maps[i].clear();
        const u32 size = ReadU32(reader);
        if (!CountFits(reader, size, 8, "the active vice modifiers are more than the stream holds"))
            return;
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            const u32 vice = ReadU32(reader);
            if (reader->HasFailed())
                return;
            if (!IsVice(vice)) {
                reader->Reject("an active vice modifier names no vice");
                return;
            }
            // A second read into one collection would free the modifiers the reader made for the first.
            Entry::ActiveModifiersVice& map = maps[i];
            if (std::any_of(map.begin(), map.end(), [vice](const auto& p) { return u32(p.first) == vice; })) {
                reader->Reject("the active vice modifiers name one vice twice");
                return;
            }
            auto added = map.insert(map.end(), {ZrVice(vice), ZrTimedModifiersCollection()});
            reader->ReadObject(ZrTimedModifiersCollection::GetStaticRtti(), &added->second, 1);
        }
    }
}

void WriteEventMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* maps = static_cast<const Entry::ActiveModifiersEvent*>(data);
    for (u32 i = 0; i < count; ++i) {
        WriteU32(process, u32(maps[i].size()));
        for (const auto& [name, collection] : maps[i]) {
            writer->WriteObject(ZrRttiType<ZrString16>::Get(), &name, 1);
            writer->WriteObject(ZrTimedModifiersCollection::GetStaticRtti(), &collection, 1);
        }
    }
}

void ReadEventMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* maps = static_cast<Entry::ActiveModifiersEvent*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        maps[i].clear();
        const u32 size = ReadU32(reader);
        if (!CountFits(reader, size, 8, "the active event modifiers are more than the stream holds"))
            return;
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            ZrString16 name;
            reader->ReadObject(ZrRttiType<ZrString16>::Get(), &name, 1);
            if (reader->HasFailed())
                return;
            Entry::ActiveModifiersEvent& map = maps[i];
            if (std::any_of(map.begin(), map.end(), [&name](const auto& p) { return p.first == name; })) {
                reader->Reject("the active event modifiers name one event twice");
                return;
            }
            auto added = map.insert(map.end(), {name, ZrTimedModifiersCollection()});
            reader->ReadObject(ZrTimedModifiersCollection::GetStaticRtti(), &added->second, 1);
        }
    }
}

void WritePersistentData(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* maps = static_cast<const Generator::EventsPersistentData*>(data);
    for (u32 i = 0; i < count; ++i) {
        WriteU32(process, u32(maps[i].size()));
        for (const auto& [label, entry] : maps[i]) {
            WriteU32(process, label.m_uValue);
            writer->WriteObject(Entry::GetStaticRtti(), &entry, 1);
        }
    }
}

void ReadPersistentData(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* maps = static_cast<Generator::EventsPersistentData*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        maps[i].clear();
        const u32 size = ReadU32(reader);
        if (!CountFits(reader, size, 8, "the players' event data are more than the stream holds"))
            return;
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            ZrLabel8 label;
            label.m_uValue = ReadU32(reader);
            if (reader->HasFailed())
                return;
            // Read twice, an entry's collections would free the modifiers the reader made for it the first time.
            if (maps[i].Find(label)) {
                reader->Reject("the players' event data name one player twice");
                return;
            }
            Entry* entry = &maps[i].insert(maps[i].end(), {label, Entry()})->second;
            reader->ReadObject(Entry::GetStaticRtti(), entry, 1);
        }
    }
}

void BuildObservedMood(ZrRttiGenericClass* type)
{
    using M = Generator::TObservedMood;
    ZrRttiRegisterField(type, "m_vMoodVector2", &M::m_vMoodVector2);
    ZrRttiRegisterField(type, "m_vMoodVectorChange2", &M::m_vMoodVectorChange2);
    ZrRttiRegisterField(type, "m_VisibleMood", &M::m_VisibleMood);
    ZrRttiRegisterField(type, "m_VisibleMoodChange", &M::m_VisibleMoodChange);
    ZrRttiRegisterField(type, "m_VisibleMoodIntensity", &M::m_VisibleMoodIntensity);
    ZrRttiRegisterField(type, "m_VisibleMoodChangeIntensity", &M::m_VisibleMoodChangeIntensity);
    ZrRttiRegisterField(type, "m_VisibleMoodReason", &M::m_VisibleMoodReason);
    ZrRttiRegisterField(type, "m_VisibleMoodChangeReason", &M::m_VisibleMoodChangeReason);
}

void BuildEntry(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_kActiveModifiersBehaviorType", &Entry::m_kActiveModifiersBehaviorType);
    ZrRttiRegisterField(type, "m_kActiveModifiersVice", &Entry::m_kActiveModifiersVice);
    ZrRttiRegisterField(type, "m_kActiveModifiersEvent", &Entry::m_kActiveModifiersEvent);
    ZrRttiRegisterField(type, "m_kLastPhaseObservedMood", &Entry::m_kLastPhaseObservedMood);
    ZrRttiRegisterField(type, "m_kLastEventObservedMood", &Entry::m_kLastEventObservedMood);
}

void BuildViceMap(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteViceMaps;
    type->m_pReadWalker = ReadViceMaps;
}

void BuildEventMap(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteEventMaps;
    type->m_pReadWalker = ReadEventMaps;
}

void BuildPersistentData(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WritePersistentData;
    type->m_pReadWalker = ReadPersistentData;
}

void BuildGenerator(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<Generator, &Generator::FillGeneratedEvents>(type, "FillGeneratedEvents");
    ZrRttiRegisterField(type, "m_kEventsPersistentData", &Generator::m_kEventsPersistentData);
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrEventGenerator::TObservedMood, "ZrEventGenerator::TObservedMood", ZrRttiObject,
                     RTTI_MODULE_GAME, CLASS_INDEX_ZrEventGenerator_TObservedMood, 0, BuildObservedMood)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrEventGenerator::EntityEventsPersistentData::ActiveModifiersVice,
                                  "ZrEventGenerator::EntityEventsPersistentData::ActiveModifiersVice",
                                  RTTI_MODULE_GAME, CLASS_INDEX_ZrEventGenerator_ActiveModifiersVice, 0, BuildViceMap)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrEventGenerator::EntityEventsPersistentData::ActiveModifiersEvent,
                                  "ZrEventGenerator::EntityEventsPersistentData::ActiveModifiersEvent",
                                  RTTI_MODULE_GAME, CLASS_INDEX_ZrEventGenerator_ActiveModifiersEvent, 0,
                                  BuildEventMap)
ZR_RTTI_DEFINE_CLASS(ZrEventGenerator::EntityEventsPersistentData, "ZrEventGenerator::EntityEventsPersistentData",
                     ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrEventGenerator_EntityEventsPersistentData, 0,
                     BuildEntry)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrEventGenerator::EventsPersistentData, "ZrEventGenerator::EventsPersistentData",
                                  RTTI_MODULE_GAME, CLASS_INDEX_ZrEventGenerator_EventsPersistentData, 0,
                                  BuildPersistentData)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEventGenerator, "ZrEventGenerator", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrEventGenerator, GENERATOR_FLAGS, BuildGenerator)

namespace
{
// Event names are compared for every probability of a player: a name copied from its generated-event entry
// shares its text, and names of one list mostly differ in their last letters.
bool SameEventName(const ZrStringBase16& a, const ZrStringBase16& b)
{
    const u32 length = a.Length();
    if (length != b.Length())
        return false;
    if (length == 0 || a.CStr() == b.CStr())
        return true;
    return a.CStr()[length - 1] == b.CStr()[length - 1] &&
           std::memcmp(a.CStr(), b.CStr(), length * sizeof(char16_t)) == 0;
}
} // namespace

//-----------------------------------------------------------------------------
// 2. Persistent data
//-----------------------------------------------------------------------------

ZrTimedModifiersCollection& Entry::GetViceCollection(ZrVice vice)
{
    for (auto& [held, collection] : m_kActiveModifiersVice) {
        if (held == vice)
            return collection;
    }
    return m_kActiveModifiersVice.insert(m_kActiveModifiersVice.end(), {vice, ZrTimedModifiersCollection()})->second;
}

ZrTimedModifiersCollection& Entry::GetEventCollection(const ZrStringBase16& eventName)
{
    for (auto& [held, collection] : m_kActiveModifiersEvent) {
        if (SameEventName(held, eventName))
            return collection;
    }
    return m_kActiveModifiersEvent
        .insert(m_kActiveModifiersEvent.end(), {ZrString16(eventName), ZrTimedModifiersCollection()})
        ->second;
}

const ZrTimedModifiersCollection* Entry::FindEventCollection(const ZrStringBase16& eventName) const
{
    for (const auto& [held, collection] : m_kActiveModifiersEvent) {
        if (SameEventName(held, eventName))
            return &collection;
    }
    return nullptr;
}

ZrTimedModifiersCollection* Entry::GetBehaviorTypeCollection(u32 type)
{
    return type < BEHAVIOR_TYPES ? &m_kActiveModifiersBehaviorType[type] : nullptr;
}

void Entry::Expire(f32 time)
{
    // Most collections of a turn are empty: nothing to walk.
    for (ZrTimedModifiersCollection& collection : m_kActiveModifiersBehaviorType) {
        if (!collection.m_TimedModifiers.empty())
            collection.RemoveExpired(time);
    }
    for (auto& entry : m_kActiveModifiersVice) {
        if (!entry.second.m_TimedModifiers.empty())
            entry.second.RemoveExpired(time);
    }
    for (auto& entry : m_kActiveModifiersEvent) {
        if (!entry.second.m_TimedModifiers.empty())
            entry.second.RemoveExpired(time);
    }
}

Entry* ZrEventGenerator::EventsPersistentData::Find(ZrLabel8 player)
{
    for (auto& [label, entry] : *this) {
        if (label == player)
            return &entry;
    }
    return nullptr;
}

ZrEventGenerator::EntityEventsPersistentData& ZrEventGenerator::FindOrMakePersistentData(ZrPlayerBaseEntity* player)
{
    const ZrLabel8 label = player ? player->GetLabel() : ZrLabel8();
    if (m_pGeneratingEntry && label == m_kGeneratingPlayer)
        return *m_pGeneratingEntry;
    if (Entry* found = m_kEventsPersistentData.Find(label))
        return *found;
    Entry& entry = m_kEventsPersistentData.insert(m_kEventsPersistentData.end(), {label, Entry()})->second;
    ObservePlayer(player, entry.m_kLastPhaseObservedMood);
    ObservePlayer(player, entry.m_kLastEventObservedMood);
    return entry;
}

void ZrEventGenerator::Observe(ZrPlayerBaseEntity* player, TObservedMood& out)
{
    const ZrUserPersonData person = player ? player->GetUserPersonData() : ZrUserPersonData();
    ObserveState(person.GetState(), ZrUserPlayerRecordOf(player), out);
}

const ZrUserPersonState* ZrEventGenerator::PersonStateOf(const ZrPlayerBaseEntity* player) const
{
    if (!player)
        return nullptr;
    if (player == m_pTurnPlayer)
        return m_pTurnState;
    return player->GetUserPersonData().GetState();
}

void ZrEventGenerator::ObservePlayer(const ZrPlayerBaseEntity* player, TObservedMood& out) const
{
    if (player && player == m_pTurnPlayer) {
        ObserveStates(m_pTurnState, m_pTurnUserState, out);
        return;
    }
    ObserveState(PersonStateOf(player), ZrUserPlayerRecordOf(player), out);
}

void ZrEventGenerator::ObserveState(const ZrUserPersonState* state, u32 user, TObservedMood& out)
{
    if (!state) {
        out = TObservedMood();
        return;
    }
    ZrUserPlayerStateCache* states = ZrUserPlayerStateCache::Instance();
    ObserveStates(state, states && user != 0 ? states->GetOrCreate(user) : nullptr, out);
}

void ZrEventGenerator::ObserveStates(const ZrUserPersonState* state, const ZrUserPlayerState* reasons,
                                     TObservedMood& out)
{
    out = TObservedMood();
    if (!state)
        return;
    out.m_vMoodVector2 = ZrVec2(state->m_afMoodPoint[0], state->m_afMoodPoint[1]);
    out.m_vMoodVectorChange2 = ZrVec2(state->m_afMoodPoint[0] - state->m_afPreviousMoodPoint[0],
                                      state->m_afMoodPoint[1] - state->m_afPreviousMoodPoint[1]);
    out.m_VisibleMood = state->m_eVisibleMood;
    out.m_VisibleMoodChange = state->m_eMoodChangeClass;
    out.m_VisibleMoodIntensity = state->m_fVisibleMoodIntensity;
    out.m_VisibleMoodChangeIntensity = state->m_fMoodChangeSize;
    // The reasons are the user player's state: read from it alone, without looking his person up again.
    if (reasons) {
        out.m_VisibleMoodReason = reasons->m_iMoodReason;
        out.m_VisibleMoodChangeReason = reasons->m_iMoodChangeReason;
    }
}

//-----------------------------------------------------------------------------
// 3. Records
//-----------------------------------------------------------------------------

ZrEventGenerator::ZrEventGenerator()
{
    SetName(ZrString8("EventGenerator"));
}

ZrEventGenerator::~ZrEventGenerator()
{
    if (m_bSubscribed)
        ZrSetManagerSubscription(this, &g_kEventGamePlayersLoaded, &OnPlayersLoadedEvent, false);
    ClearRecords();
}

bool ZrEventGenerator::OnTargetAttach()
{
    if (!m_bSubscribed) {
        ZrSetManagerSubscription(this, &g_kEventGamePlayersLoaded, &OnPlayersLoadedEvent, true);
        m_bSubscribed = true;
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrEventGenerator::OnTargetDetach(bool bulk)
{
    ClearRecords();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrEventGenerator::ClearRecords()
{
    for (std::unique_ptr<EntityRecord>& record : m_kRecordList) {
        record->m_kProbabilities.clear();
        std::fill(std::begin(record->m_auNameBits), std::end(record->m_auNameBits), 0);
        std::fill(std::begin(record->m_auSpecificationBits), std::end(record->m_auSpecificationBits), 0);
        record->m_kObservedMood = TObservedMood();
        record->m_pEntity = nullptr;
        m_kSpareRecords.push_back(std::move(record));
    }
    m_kRecords.clear();
    m_kRecordList.clear();
    m_uStoreUsed = 0;
    m_kHandedIn.clear();
}

void ZrEventGenerator::FillGeneratedEvents()
{
    ZrXmlScheduledEventManager& lists = ZrXmlScheduledEventManager::Instance();
    lists.EnsureLoaded();
    lists.FillGeneratedEvents(this, Manager::LabelOfText(g_kText16GeneratedEvents));
}

u32 ZrEventGenerator::NameBit(const ZrStringBase16& eventName)
{
    // Names of one list mostly differ in their length or their last letters.
    const u32 length = eventName.Length();
    if (length == 0)
        return 0;
    const char16_t* text = eventName.CStr();
    return (length * 37u + u32(text[length - 1]) * 7u + (length > 1 ? u32(text[length - 2]) : 0u)) & 255u;
}

u32 ZrEventGenerator::SpecificationBit(const ZrEventProbabilities::Specification* specification)
{
    return u32((u64(reinterpret_cast<uintptr_t>(specification)) * 0x9E3779B97F4A7C15ull) >> 56);
}

void ZrEventGenerator::Mark(EntityRecord& record, const ZrEventProbabilities::Specification* specification)
{
    const u32 name = NameBit(specification->m_strEventName), own = SpecificationBit(specification);
    record.m_auNameBits[name >> 6] |= u64(1) << (name & 63u);
    record.m_auSpecificationBits[own >> 6] |= u64(1) << (own & 63u);
}

bool ZrEventGenerator::Holds(const EntityRecord& record, const ZrEventProbabilities::Specification* specification)
{
    const u32 name = NameBit(specification->m_strEventName), own = SpecificationBit(specification);
    if (!(record.m_auNameBits[name >> 6] & (u64(1) << (name & 63u))) &&
        !(record.m_auSpecificationBits[own >> 6] & (u64(1) << (own & 63u))))
        return false;
    for (const auto& held : record.m_kProbabilities) {
        if (held->GetSpecification() == specification ||
            SameEventName(held->GetSpecification()->m_strEventName, specification->m_strEventName))
            return true;
    }
    return false;
}

ZrEventGenerator::EntityRecord* ZrEventGenerator::MakeRecord(ZrPlayerBaseEntity* player)
{
    if (!player)
        return nullptr;
    // The fill walks player by player, so the record being filled is most often the last one made.
    if (!m_kRecordList.empty() && m_kRecordList.back()->m_pEntity == player)
        return m_kRecordList.back().get();
    const u32 label = player->GetLabel().m_uValue;
    auto at = std::lower_bound(m_kRecords.begin(), m_kRecords.end(), label,
                               [](const std::pair<u32, EntityRecord*>& entry, u32 key) { return entry.first < key; });
    if (at != m_kRecords.end() && at->first == label)
        return at->second;
    if (m_kSpareRecords.empty()) {
        m_kRecordList.push_back(std::make_unique<EntityRecord>());
    } else {
        m_kRecordList.push_back(std::move(m_kSpareRecords.back()));
        m_kSpareRecords.pop_back();
    }
    EntityRecord* record = m_kRecordList.back().get();
    record->m_pEntity = player;
    m_kRecords.insert(at, {label, record});
    return record;
}

bool ZrEventGenerator::AddProbability(ZrPlayerBaseEntity* player, ZrEventProbabilities* probability)
{
    std::unique_ptr<ZrEventProbabilities> owned(probability);
    if (!player || !probability || !probability->GetSpecification())
        return false;
    EntityRecord* record = MakeRecord(player);
    if (Holds(*record, probability->GetSpecification()))
        return false;
    Mark(*record, probability->GetSpecification());
    record->m_kProbabilities.push_back(probability);
    m_kHandedIn.push_back(std::move(owned));
    return true;
}

bool ZrEventGenerator::AddProbability(ZrPlayerBaseEntity* player,
                                      const ZrEventProbabilities::Specification* specification)
{
    if (!player || !specification)
        return false;
    EntityRecord* record = MakeRecord(player);
    if (Holds(*record, specification))
        return false;
    Mark(*record, specification);
    record->m_kProbabilities.push_back(MakeProbability(player, specification));
    return true;
}

ZrEventProbabilities* ZrEventGenerator::MakeProbability(ZrPlayerBaseEntity* player,
                                                        const ZrEventProbabilities::Specification* specification)
{
    // Chunks never move, so the records' pointers stay good as the store grows.
    if (m_uStoreUsed == m_kProbabilityStore.size() * STORE_CHUNK)
        m_kProbabilityStore.push_back(std::make_unique<ZrEventProbabilities[]>(STORE_CHUNK));
    ZrEventProbabilities* made = &m_kProbabilityStore[m_uStoreUsed / STORE_CHUNK][m_uStoreUsed % STORE_CHUNK];
    ++m_uStoreUsed;
    made->Reset(specification, player, this);
    return made;
}

void ZrEventGenerator::AddProbabilities(const std::vector<ZrPlayerBaseEntity*>& players,
                                        const std::vector<const ZrEventProbabilities::Specification*>& specifications)
{
    // A player holds an entry when he holds one of its event name (the entry itself has that name too). An entry
    // whose name came earlier in the list is never added to a record that was empty; the others always are.
    std::vector<const ZrEventProbabilities::Specification*> firsts;
    firsts.reserve(specifications.size());
    u64 nameBits[4] = {}, specificationBits[4] = {};
    for (const ZrEventProbabilities::Specification* specification : specifications) {
        if (!specification)
            continue;
        bool seen = false;
        for (const ZrEventProbabilities::Specification* first : firsts)
            seen = seen || SameEventName(first->m_strEventName, specification->m_strEventName);
        if (seen)
            continue;
        firsts.push_back(specification);
        const u32 name = NameBit(specification->m_strEventName), own = SpecificationBit(specification);
        nameBits[name >> 6] |= u64(1) << (name & 63u);
        specificationBits[own >> 6] |= u64(1) << (own & 63u);
    }
    if (firsts.empty())
        return;
    for (ZrPlayerBaseEntity* player : players) {
        EntityRecord* record = MakeRecord(player);
        if (!record)
            continue;
        if (record->m_kProbabilities.empty()) {
            record->m_kProbabilities.reserve(firsts.size());
            for (const ZrEventProbabilities::Specification* specification : firsts)
                record->m_kProbabilities.push_back(MakeProbability(player, specification));
            for (u32 i = 0; i < 4; ++i) {
                record->m_auNameBits[i] |= nameBits[i];
                record->m_auSpecificationBits[i] |= specificationBits[i];
            }
            continue;
        }
        // A record filled before mostly holds the list's entries in the same places.
        size_t at = 0;
        for (const ZrEventProbabilities::Specification* specification : specifications) {
            const std::vector<ZrEventProbabilities*>& held = record->m_kProbabilities;
            if (specification && at < held.size() && held[at]->GetSpecification() == specification) {
                ++at;
                continue;
            }
            AddProbability(player, specification);
        }
    }
}

ZrEventGenerator::EntityRecord* ZrEventGenerator::FindRecord(ZrLabel8 player) const
{
    auto at = std::lower_bound(m_kRecords.begin(), m_kRecords.end(), player.m_uValue,
                               [](const std::pair<u32, EntityRecord*>& entry, u32 key) { return entry.first < key; });
    return at != m_kRecords.end() && at->first == player.m_uValue ? at->second : nullptr;
}

ZrEventProbabilities* ZrEventGenerator::FindProbability(ZrLabel8 player, const ZrStringBase16& eventName) const
{
    const EntityRecord* record = FindRecord(player);
    if (!record)
        return nullptr;
    for (ZrEventProbabilities* held : record->m_kProbabilities) {
        if (SameEventName(held->GetSpecification()->m_strEventName, eventName))
            return held;
    }
    return nullptr;
}

f32 ZrEventGenerator::GetGameTime() const
{
    if (m_bInPass)
        return m_fPassTime;
    ZrGameTimer* timer = ZrFindLevelGameTimer(GetLevel());
    return timer ? timer->GetSeconds() : 0.0f;
}

ZrScheduledEventManager* ZrEventGenerator::FindScheduledEventManager() const
{
    if (m_bInPass)
        return m_pPassCalendar;
    ZrComponentsTarget* owner = GetOwner();
    return owner ? static_cast<ZrScheduledEventManager*>(
                       owner->GetComponentByRtti(ZrScheduledEventManager::GetStaticRtti()))
                 : nullptr;
}

//-----------------------------------------------------------------------------
// 4. Generation
//-----------------------------------------------------------------------------

void ZrEventGenerator::OnPlayersLoadedEvent(void* self, const ZrEventMessage&)
{
    static_cast<ZrEventGenerator*>(self)->OnPlayersLoaded();
}

void ZrEventGenerator::OnPlayersLoaded()
{
    FillGeneratedEvents();
    // Nothing in a pass moves the level clock or changes the level's components.
    m_fPassTime = GetGameTime();
    m_kPassDate = ZrCurrentGameDate();
    m_kPassEntryCursor = m_kEventsPersistentData.begin();
    m_pPassCalendar = FindScheduledEventManager();
    m_bInPass = true;
    const ZrComponentsTarget* vicesLevel = nullptr;
    ZrVicesManager* vices = nullptr;
    for (const std::unique_ptr<EntityRecord>& record : m_kRecordList) {
        ZrPlayerBaseEntity* player = record->m_pEntity;
        m_pTurnState = player ? player->GetUserPersonData().GetState() : nullptr;
        m_pTurnPlayer = player;
        m_uTurnUser = ZrUserPlayerRecordOf(player);
        ZrUserPlayerStateCache* states = ZrUserPlayerStateCache::Instance();
        m_pTurnUserState = states && m_uTurnUser ? states->GetOrCreate(m_uTurnUser) : nullptr;
        if (player && (!vicesLevel || player->GetOwnerLevel() != vicesLevel)) {
            vicesLevel = player->GetOwnerLevel();
            vices = ZrVicesManager::FindInLevel(vicesLevel);
        }
        m_pTurnVices = player ? vices : nullptr;
        m_uTurnVicesRead = 0;
        // Choosing the kind makes the entry of a player who has none: made here, the same and at the same point.
        m_pTurnEntry = player ? FindPassEntry(player->GetLabel()) : nullptr;
        if (player && !m_pTurnEntry)
            m_pTurnEntry = &GetPersistentData(player);
        GenerateEvent(player, ChooseKind(player));
        ObservePlayer(player, GetPersistentData(player).m_kLastPhaseObservedMood);
        m_pTurnEntry = nullptr;
        m_pTurnPlayer = nullptr;
        m_pTurnState = nullptr;
        m_uTurnUser = 0;
        m_pTurnUserState = nullptr;
        m_pTurnVices = nullptr;
    }
    m_bInPass = false;
    m_pPassCalendar = nullptr;
}

ZrEventGenerator::EntityEventsPersistentData* ZrEventGenerator::FindPassEntry(ZrLabel8 player)
{
    const auto end = m_kEventsPersistentData.end();
    if (m_kPassEntryCursor != end && m_kPassEntryCursor->first == player)
        return &(m_kPassEntryCursor++)->second;
    for (auto at = m_kEventsPersistentData.begin(); at != end; ++at) {
        if (at->first == player) {
            m_kPassEntryCursor = std::next(at);
            return &at->second;
        }
    }
    return nullptr;
}

bool ZrEventGenerator::GetTurnViceValue(const ZrPlayerBaseEntity* player, ZrVice vice, f32* value)
{
    if (!player || player != m_pTurnPlayer || !m_pTurnVices || !IsVice(vice))
        return false;
    const u32 bit = 1u << (u32(vice) - VICE_FIRST);
    if (!(m_uTurnVicesRead & bit)) {
        m_afTurnViceValues[u32(vice) - VICE_FIRST] = m_pTurnVices->GetViceValueAt(player, vice, m_kPassDate);
        m_uTurnVicesRead |= bit;
    }
    *value = m_afTurnViceValues[u32(vice) - VICE_FIRST];
    return true;
}

u32 ZrEventGenerator::ChooseKind(ZrPlayerBaseEntity* player)
{
    if (!player || !FindRecord(player->GetLabel()))
        return ZrEventProbabilities::KIND_ANY;
    Entry& entry = GetPersistentData(player);
    const bool phaseChanged = HasMoodChanged(player, entry.m_kLastPhaseObservedMood);
    const bool eventChanged = HasMoodChanged(player, entry.m_kLastEventObservedMood);
    return phaseChanged || eventChanged ? ZrEventProbabilities::KIND_ANY : ZrEventProbabilities::KIND_VICE;
}

bool ZrEventGenerator::HasMoodChanged(ZrPlayerBaseEntity* player, TObservedMood& observed)
{
    if (!player)
        return false;
    TObservedMood current;
    ObservePlayer(player, current);
    if (current.m_VisibleMood != observed.m_VisibleMood)
        return true;
    const f32 dx = current.m_vMoodVector2.m_fX - observed.m_vMoodVector2.m_fX;
    const f32 dy = current.m_vMoodVector2.m_fY - observed.m_vMoodVector2.m_fY;
    if (std::fabs(dx) <= MOOD_EPSILON && std::fabs(dy) <= MOOD_EPSILON) {
        observed.m_vMoodVectorChange2 = ZrVec2(0.0f, 0.0f);
        return false;
    }
    if (std::fabs(dx) + std::fabs(dy) > g_fEventGeneratorOverallMoodChangeThreshold)
        return true;
    return observed.m_VisibleMoodIntensity > g_fEventGeneratorHighIntensity &&
           DrawRandom() < g_fEventGeneratorProbabilityForHighIntensityGeneration;
}

namespace
{
// Directions and visible moods 0, 1, 2 and 8 are negative, 4 to 7 positive, the rest neutral.
Generator::EPolarity PolarityOf(i32 value)
{
    if (value == 0 || value == 1 || value == 2 || value == 8)
        return Generator::POLARITY_NEGATIVE;
    if (value >= 4 && value <= 7)
        return Generator::POLARITY_POSITIVE;
    return Generator::POLARITY_NONE;
}
} // namespace

ZrEventGenerator::EPolarity ZrEventGenerator::GetMoodPolarity(ZrPlayerBaseEntity* player,
                                                              const TObservedMood& observed) const
{
    const ZrUserPersonState* state = PersonStateOf(player);
    if (!state)
        return POLARITY_NONE;
    const ZrVec2 d(state->m_afMoodPoint[0] - observed.m_vMoodVector2.m_fX,
                   state->m_afMoodPoint[1] - observed.m_vMoodVector2.m_fY);
    i32 direction = 3;
    if (!(std::fabs(d.m_fX) <= MOOD_EPSILON && std::fabs(d.m_fY) <= MOOD_EPSILON))
        ZrUserPersonData::ClassifyMoodChange(d, &direction);
    EPolarity polarity = PolarityOf(direction);
    if (std::fabs(d.m_fX) + std::fabs(d.m_fY) <= g_fEventGeneratorOverallMoodChangeThreshold) {
        const EPolarity visible = PolarityOf(state->m_eVisibleMood);
        if (visible != POLARITY_NONE)
            polarity = visible;
        else if (direction == 3)
            ZR_LOG_ERROR("Attempting to generate an event when being in a neutral mood state with a neutral mood "
                         "change\n");
    }
    if (polarity == POLARITY_NONE)
        ZR_LOG_ERROR("Secondary check to make sure that a Neutral mood is not being returned, in which case "
                     "reexamination of the heuristics may be necessary\n");
    return polarity;
}

f32 ZrEventGenerator::DrawRandom()
{
    ZrRandUint local(static_cast<i32>(g_kRandomizerGame.Draw() ^ 123459876u));
    return local.GetRandomFloat();
}

bool ZrEventGenerator::GenerateEvent(ZrPlayerBaseEntity* player, u32 kind)
{
    if (g_bDisablePlayerEvents || !player)
        return false;
    const f32 now = GetGameTime();
    Entry& entry = GetPersistentData(player);
    entry.Expire(now);
    EntityRecord* record = FindRecord(player->GetLabel());
    if (!record)
        return false;
    struct GeneratingScope
    {
        ZrEventGenerator* m_pGenerator;
        ~GeneratingScope() { m_pGenerator->m_pGeneratingEntry = nullptr; }
    } scope{this};
    m_kGeneratingPlayer = player->GetLabel();
    m_pGeneratingEntry = &entry;

    std::vector<std::pair<ZrEventProbabilities*, f32>>& candidates = m_kCandidates;
    candidates.clear();
    // The observed mood stays the same through the walk: the polarity is found once, with its lines.
    bool polarityKnown = false;
    EPolarity polarity = POLARITY_NONE;
    for (ZrEventProbabilities* p : record->m_kProbabilities) {
        if (!p->IsOfKind(kind))
            continue;
        p->Update(now);
        f32 probability = p->GetProbability();
        if (!polarityKnown) {
            polarity = GetMoodPolarity(player, record->m_kObservedMood);
            polarityKnown = true;
        }
        if (polarity == POLARITY_NONE)
            continue;
        if (const Manager::GeneratedEventCategory* category = p->GetCategory()) {
            if (category->IsMood() && ((category->m_uGoodness == Manager::GOODNESS_GOOD && polarity != POLARITY_POSITIVE) ||
                                       (category->m_uGoodness == Manager::GOODNESS_BAD && polarity != POLARITY_NEGATIVE)))
                continue;
            if (category->m_uGoodness == Manager::GOODNESS_GOOD && polarity == POLARITY_POSITIVE)
                probability = 1.0f - probability;
            if (g_bEventGeneratorUseProbabilityThreshold &&
                !(probability > g_fGlobalEventTriggerProbabilityThreshold &&
                  probability > category->m_fTriggerProbabilityThreshold))
                continue;
        }
        const f32 score = DrawRandom() / probability;
        if (score <= 1.0f)
            candidates.emplace_back(p, score);
    }
    ZrEventProbabilities* winner = PickWinner(candidates);
    if (!winner)
        return false;

    ZrScheduledEventManager* calendar = FindScheduledEventManager();
    ZrGeneratedEventInfoScriptedEntity* replaced = nullptr;
    if (!calendar || !CheckPendingEvents(winner, &replaced))
        return false;
    ZrDate trigger, expiry;
    if (!ComputeEventDates(winner, &trigger, &expiry))
        return false;
    ZrRefPtr<ZrGeneratedEventInfoScriptedEntity> event(new ZrGeneratedEventInfoScriptedEntity(trigger, expiry, winner));
    calendar->AddScheduledEvent(event.Get());
    if (replaced) {
        ZrRefPtr<ZrGeneratedEventInfoScriptedEntity> leaving(replaced);
        if (ZrEventProbabilities* old = leaving->FindProbabilityIn(this))
            old->DeactivateModifiers();
        calendar->RemoveScheduledEvent(leaving.Get());
    }
    winner->ActivateModifiers();
    ObservePlayer(player, record->m_kObservedMood);
    ObservePlayer(player, entry.m_kLastEventObservedMood);
    return true;
}

ZrEventProbabilities*
ZrEventGenerator::PickWinner(const std::vector<std::pair<ZrEventProbabilities*, f32>>& candidates)
{
    ZrEventProbabilities* winner = nullptr;
    f32 best = 3.4028235e+38f;
    for (const auto& [candidate, score] : candidates) {
        if (score < best) {
            best = score;
            candidate->SetLastScore(score);
            winner = candidate;
        }
    }
    return winner;
}

bool ZrEventGenerator::CheckPendingEvents(ZrEventProbabilities* winner,
                                          ZrGeneratedEventInfoScriptedEntity** replaced) const
{
    *replaced = nullptr;
    ZrScheduledEventManager* calendar = FindScheduledEventManager();
    if (!calendar)
        return false;
    bool allowed = true;
    for (const auto& pending : calendar->GetScheduledEvents().m_GroupOfEvents) {
        ZrRttiVirtualClass* rtti = pending->GetRtti();
        if (rtti != ZrGeneratedEventInfoScriptedEntity::GetStaticRtti() &&
            !ZrRttiClass::IsKindOf(rtti, ZrGeneratedEventInfoScriptedEntity::GetStaticRtti()))
            continue;
        auto* event = static_cast<ZrGeneratedEventInfoScriptedEntity*>(pending.Get());
        // Another player's event finds that player's probability, never the winner's: no need to look it up.
        if (winner->GetEntity() && event->m_kEntityLabel != winner->GetEntity()->GetLabel())
            continue;
        ZrEventProbabilities* e = event->FindProbabilityIn(this);
        if (e == winner)
            return false;
        if (!e || e->GetEntity() != winner->GetEntity())
            continue;
        const bool eHas = e->GetSpecification() != nullptr, wHas = winner->GetSpecification() != nullptr;
        if (eHas != wHas)
            break;
        if (!eHas)
            continue;
        const Manager::GeneratedEventCategory* ec = e->GetCategory();
        const Manager::GeneratedEventCategory* wc = winner->GetCategory();
        if (!ec || !wc)
            continue;
        if (ec->m_uGoodness != wc->m_uGoodness) {
            *replaced = event;
            continue;
        }
        if (ec->m_uPriority < wc->m_uPriority)
            *replaced = event;
        else
            allowed = false;
        break;
    }
    return allowed;
}

//-----------------------------------------------------------------------------
// 5. Dates
//-----------------------------------------------------------------------------

namespace
{
// The current day schedule of the player's main planner, whose entries weigh his goals; null while he has none.
const ZrGomapSchedule* PlayerSchedule(ZrPlayerBaseEntity* player)
{
    const ZrGomap* gomap = player ? player->GetGomap() : nullptr;
    return gomap ? gomap->GetActiveSchedule() : nullptr;
}

ZrDate MidnightOf(const ZrDate& date)
{
    return ZrGomapSchedule::SetTimeOfDay(date, 0.0f);
}
} // namespace

bool ZrEventGenerator::ComputeEventDates(const ZrEventProbabilities* winner, ZrDate* trigger, ZrDate* expiry) const
{
    const Manager::LuaGeneratedEventSpecification* spec = winner->GetSpecification();
    const ZrDate now = m_bInPass ? m_kPassDate : ZrCurrentGameDate();
    const ZrDateDifference allowed(spec->m_iAllowedTime);
    const ZrStringBase16& category = spec->m_strTriggerCategory;
    if (category.IsEmpty() || Manager::SameText(category, ZrConstString16(u"Timed"))) {
        ZrDate low = now, high = now;
        low.AddDifference(ZrDateDifference(-DAY_SECONDS));
        high.AddDifference(ZrDateDifference(DAY_SECONDS));
        if (!ZrXmlScheduledEventManager::FindTriggerDate(*spec, now, now, low, high, trigger))
            return false;
        *expiry = *trigger;
        expiry->AddDifference(allowed);
        return true;
    }
    // The end of the player's current activity: a player without a schedule entry now is never near its end.
    const ZrGomapSchedule* schedule = PlayerSchedule(winner->GetEntity());
    const ZrTimedModifier* current = schedule ? schedule->FindModifierAt(now) : nullptr;
    ZrDate activityEnd;
    bool nearEnd = false;
    if (current) {
        activityEnd = MidnightOf(now);
        activityEnd.AddDifference(ZrDateDifference(i64(current->m_fEndTime)));
        const i64 minutesLeft = now.Subtract(activityEnd).GetSeconds() / 60;
        nearEnd = minutesLeft <= i64(spec->m_uMinSecondsToActivityEnd / 60);
    }
    const bool asap = Manager::SameText(category, ZrConstString16(u"Asap"));
    // A schedule entry of the category's name; without one the event comes as soon as possible.
    const ZrLabel8 entryName = asap || !schedule ? ZrLabel8() : Manager::LabelOfText(category);
    const f32 entryStart = asap || !schedule ? -1.0f : schedule->GetScheduleEntryTimeStart(entryName);
    if (entryStart >= 0.0f) {
        const i64 start = i64(entryStart) / 60;
        const i64 end = i64(schedule->GetScheduleEntryTimeEnd(entryName)) / 60;
        const i64 minute = i64(now.GetSecondsOfDay()) / 60;
        if (!(start <= minute && minute <= end && !nearEnd)) {
            *trigger = MidnightOf(now);
            if (minute > start || nearEnd)
                trigger->AddDifference(ZrDateDifference(DAY_SECONDS));
            trigger->AddDifference(ZrDateDifference(start * 60));
            *expiry = *trigger;
            expiry->AddDifference(allowed);
            return true;
        }
    } else if (nearEnd) {
        *trigger = activityEnd;
        *expiry = activityEnd;
        expiry->AddDifference(allowed);
        return true;
    }
    // Date differences add up exactly: the expiry is one step from now.
    *trigger = now;
    trigger->AddDifference(ZrDateDifference(60));
    *expiry = now;
    expiry->AddDifference(ZrDateDifference(allowed.GetSeconds() + 120));
    return true;
}
