// ZrSeasonRecord: a little-endian record: magic, version, the named generators by name, the shuffle state, per
// division its label, year, finished flag, own generators and half rounds' home sides, the squads' cached ratings, the
// players' fields, the user players' reactions and the squads whose run-time data is set up.
#include "season/ZrSeasonRecord.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrUserPlayerData.h"
#include "io/ZrStream.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "season/simulation/ZrMatchSimulator.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <type_traits>
#include <string>
#include <vector>

namespace
{
class RecordWriter
{
public:
    explicit RecordWriter(ZrStream* out) : m_pOut(out) {}
    void U32(u32 v)
    {
        u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
        m_bOk = m_bOk && m_pOut->Write(b, 4) == 4;
    }
    void Text(const char* text)
    {
        const u32 n = u32(std::strlen(text));
        U32(n);
        m_bOk = m_bOk && m_pOut->Write(text, n) == n;
    }
    bool Ok() const { return m_bOk; }

private:
    ZrStream* m_pOut;
    bool m_bOk = true;
};

class RecordReader
{
public:
    explicit RecordReader(ZrStream* in) : m_pIn(in) {}
    u32 U32()
    {
        u8 b[4] = {0, 0, 0, 0};
        m_bOk = m_bOk && m_pIn->Read(b, 4) == 4;
        return m_bOk ? u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24 : 0;
    }
    std::string Text(u32 limit)
    {
        const u32 n = U32();
        if (!m_bOk || n > limit) {
            m_bOk = false;
            return std::string();
        }
        std::string text(n, '\0');
        m_bOk = n == 0 || m_pIn->Read(text.data(), n) == n;
        return text;
    }
    bool Ok() const { return m_bOk; }

private:
    ZrStream* m_pIn;
    bool m_bOk = true;
};

// The generators of a division whose states the record keeps, in record order.
constexpr u32 DIVISION_GENERATORS = 2 + ZrDivision::HALF_ROUNDS;

void CollectGenerators(ZrDivision* division, i32* states[DIVISION_GENERATORS])
{
    static i32 none = 0;
    states[0] = &division->m_kRandom.m_iState;
    for (u32 h = 0; h < ZrDivision::HALF_ROUNDS; ++h)
        states[1 + h] = &division->m_akHalfRounds[h].m_kRandom.m_iState;
    ZrMatchSimulator* simulator = division->m_pkMatchSimulator;
    none = 0;
    states[1 + ZrDivision::HALF_ROUNDS] = simulator ? &simulator->m_kPoisson.m_kGenerator.m_iState : &none;
}

// Squads by table slot, which a database image keeps; their record addresses it does not.
struct RatingEntry
{
    u32 m_uSlot;
    u32 m_uKey;
    u32 m_uBits;
};

u32 FloatBits(f32 value)
{
    u32 bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

f32 BitsFloat(u32 bits)
{
    f32 value = 0.0f;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The run-time fields of a player that outlive a match (the role a bench player last played, the attitude's inputs,
// the relative qualities ...) and so change later matches; in record order. The previous squad is a record address
// and goes by squad slot; the history row is a look-up shortcut and is found again.
template <class Visit> void VisitPlayerFields(ZrPlayerDataVolatile& v, Visit&& visit)
{
    visit(v.m_fPerformance);
    visit(v.m_fMatchRatingBonus);
    visit(v.m_fPerformanceFeedback);
    visit(v.m_fFoulLevel);
    visit(v.m_fFoulFeedback);
    visit(v.m_iValue6);
    visit(v.m_fCardEffect);
    visit(v.m_fMoodBiasLow);
    visit(v.m_fMoodBiasHigh);
    visit(v.m_fPreviousX);
    visit(v.m_fPreviousY);
    visit(v.m_fX);
    visit(v.m_fY);
    visit(v.m_eAttitudeClass);
    visit(v.m_fIntensity);
    visit(v.m_eChangeDirection);
    visit(v.m_fChangeSize);
    visit(v.m_bAvailable);
    visit(v.m_bBooked);
    visit(v.m_fMarketValue);
    for (f32& value : v.m_afValues21)
        visit(value);
    visit(v.m_fValue24);
    visit(v.m_eCardState);
    visit(v.m_uEntryMinute);
    visit(v.m_uFlags);
    visit(v.m_uExitMinute);
    visit(v.m_uMinutesPlayed);
    visit(v.m_uSubstituteEntryMinute);
    visit(v.m_eMatchRole);
}

template <class T> u32 ToWord(const T& value)
{
    if constexpr (std::is_same_v<T, f32>) {
        u32 bits = 0;
        std::memcpy(&bits, &value, 4);
        return bits;
    } else {
        return static_cast<u32>(value);
    }
}

template <class T> void FromWord(u32 word, T* value)
{
    if constexpr (std::is_same_v<T, f32>)
        std::memcpy(value, &word, 4);
    else if constexpr (std::is_same_v<T, bool>)
        *value = word != 0;
    else
        *value = static_cast<T>(word);
}

constexpr u32 NO_SLOT = 0xFFFFFFFFu;

struct DivisionEntry
{
    std::string m_strLabel;
    u32 m_uYear;
    bool m_bFinished;
    i32 m_aiStates[DIVISION_GENERATORS];
    u32 m_uHomeSides; // bit h: half round h's top row plays at home on its next day
};
} // namespace

bool ZrSeasonRecord::Save(const ZrDivisionManager& manager, ZrStream* out)
{
    RecordWriter w(out);
    w.U32(MAGIC);
    w.U32(VERSION);
    u32 named = 0;
    for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext())
        ++named;
    w.U32(named);
    for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext()) {
        w.Text(r->GetName());
        w.U32(u32(r->GetState()));
    }
    w.U32(ZrShuffleRandom::GetState());
    w.U32(manager.GetDivisionCount());
    for (u32 i = 0; i < manager.GetDivisionCount(); ++i) {
        ZrDivision* division = manager.GetDivisionAt(i);
        w.Text(division->m_szDivisionLabel.CStr());
        w.U32(division->m_uiYear);
        w.U32(division->m_bIsFinished ? 1 : 0);
        i32* states[DIVISION_GENERATORS];
        CollectGenerators(division, states);
        for (i32* s : states)
            w.U32(u32(*s));
        // The side at home on a list's next day carries over from one season's schedule to the next.
        u32 homeSides = 0;
        for (u32 h = 0; h < ZrDivision::HALF_ROUNDS; ++h)
            homeSides |= division->m_akHalfRounds[h].m_bTopAtHome ? 1u << h : 0u;
        w.U32(homeSides);
    }
    // The squads' cached ratings were computed when first asked (a cup draw at the season's start) and are used
    // until the squads change; a loaded game must find the same values, not ones computed from later line-ups.
    std::vector<RatingEntry> ratings;
    ZrDataTable* squads = ZrSquadsDataTable::GetBound();
    ZrSquadDataVolatileCache* cache = ZrSquadDataVolatileCache::Instance();
    for (u32 slot = 0; squads && cache && slot < squads->GetRowCount(); ++slot) {
        const ZrDbRowRef row = squads->GetRowAt(slot);
        ZrSquadDataVolatile* data = row.IsEmpty() ? nullptr : cache->GetOrCreate(row.m_uRecord);
        if (!data)
            continue;
        for (u32 key = 0; key < 256; ++key) {
            const f32 rating = data->GetCachedRating(u8(key));
            if (rating != ZrSquadDataVolatile::NO_RATING)
                ratings.push_back({slot, key, FloatBits(rating)});
        }
    }
    w.U32(u32(ratings.size()));
    for (const RatingEntry& e : ratings) {
        w.U32(e.m_uSlot);
        w.U32(e.m_uKey);
        w.U32(e.m_uBits);
    }
    std::map<u32, u32> squadSlots;
    for (u32 slot = 0; squads && slot < squads->GetRowCount(); ++slot)
        if (const ZrDbRowRef row = squads->GetRowAt(slot); !row.IsEmpty())
            squadSlots[row.m_uRecord] = slot;
    std::vector<u32> players;
    ZrDataTable* playerTable = ZrPlayersDataTable::GetBound();
    for (u32 slot = 0; playerTable && slot < playerTable->GetRowCount(); ++slot) {
        const ZrDbRowRef row = playerTable->GetRowAt(slot);
        auto* v = row.IsEmpty() ? nullptr : static_cast<ZrPlayerDataVolatile*>(ZrPlayersDataTable::GetPlayerData(row.m_uRecord));
        if (!v)
            continue;
        players.push_back(slot);
        const auto found = squadSlots.find(v->m_pkPreviousSquad);
        players.push_back(found == squadSlots.end() ? NO_SLOT : found->second);
        VisitPlayerFields(*v, [&players](auto& field) { players.push_back(ToWord(field)); });
    }
    w.U32(u32(players.size()));
    for (u32 word : players)
        w.U32(word);
    // The user players' last reactions: the next match's reactions read the captain's.
    std::vector<u32> reactions;
    ZrDataTable* userPlayers = ZrUserPlayersDataTable::GetBound();
    ZrUserPlayerStateCache* states = ZrUserPlayerStateCache::Instance();
    for (u32 slot = 0; userPlayers && states && slot < userPlayers->GetRowCount(); ++slot) {
        const ZrDbRowRef row = userPlayers->GetRowAt(slot);
        const ZrUserPlayerState* state = row.IsEmpty() ? nullptr : states->GetOrCreate(row.m_uRecord);
        if (!state)
            continue;
        reactions.push_back(slot);
        for (f32 value : state->m_afReactionLog)
            reactions.push_back(FloatBits(value));
        reactions.push_back(u32(state->m_iLastFactCode));
    }
    w.U32(u32(reactions.size()));
    for (u32 word : reactions)
        w.U32(word);
    // Squads whose run-time data is set up: the first use of the others works out their players' relative
    // qualities, which the fields above carry for these.
    std::vector<u32> initialised;
    for (u32 slot = 0; squads && cache && slot < squads->GetRowCount(); ++slot) {
        const ZrDbRowRef row = squads->GetRowAt(slot);
        const ZrSquadDataVolatile* data = row.IsEmpty() ? nullptr : cache->GetOrCreate(row.m_uRecord);
        if (data && data->m_bInitialized)
            initialised.push_back(slot);
    }
    w.U32(u32(initialised.size()));
    for (u32 slot : initialised)
        w.U32(slot);
    if (!w.Ok())
        ZR_LOG_ERROR("ZrSeasonRecord::Save: the season record could not be written\n");
    return w.Ok();
}

bool ZrSeasonRecord::Load(ZrDivisionManager* manager, ZrStream* in)
{
    manager->ClearDivisions();
    RecordReader r(in);
    const char* problem = nullptr;
    const u32 magic = r.U32(), version = r.U32();
    if (magic != MAGIC || version < FIRST_READ_VERSION || version > VERSION)
        problem = "not a season record of this version";
    std::vector<std::pair<std::string, i32>> named;
    const u32 namedCount = problem ? 0 : r.U32();
    if (!problem && namedCount > MAX_GENERATORS)
        problem = "too many generators";
    for (u32 i = 0; !problem && r.Ok() && i < namedCount; ++i) {
        std::string name = r.Text(MAX_LABEL);
        named.emplace_back(name, i32(r.U32()));
    }
    const u32 shuffle = problem ? 0 : r.U32();
    const u32 count = problem ? 0 : r.U32();
    if (!problem && count > MAX_DIVISIONS)
        problem = "too many divisions";
    std::vector<DivisionEntry> entries;
    for (u32 i = 0; !problem && r.Ok() && i < count; ++i) {
        DivisionEntry e;
        e.m_strLabel = r.Text(MAX_LABEL);
        e.m_uYear = r.U32();
        const u32 finished = r.U32();
        for (i32& s : e.m_aiStates)
            s = i32(r.U32());
        e.m_uHomeSides = r.U32();
        if (e.m_uYear > 0xFFFF || finished > 1 || e.m_uHomeSides >> ZrDivision::HALF_ROUNDS != 0) {
            problem = "a division's year or flag is out of range";
            break;
        }
        e.m_bFinished = finished != 0;
        entries.push_back(e);
    }
    const u32 ratingCount = problem ? 0 : r.U32();
    if (!problem && ratingCount > MAX_RATINGS)
        problem = "too many cached ratings";
    std::vector<RatingEntry> ratings;
    for (u32 i = 0; !problem && r.Ok() && i < ratingCount; ++i) {
        RatingEntry e;
        e.m_uSlot = r.U32();
        e.m_uKey = r.U32();
        e.m_uBits = r.U32();
        if (e.m_uKey > 0xFF) {
            problem = "a cached rating's key is out of range";
            break;
        }
        ratings.push_back(e);
    }
    const u32 playerWords = problem ? 0 : r.U32();
    if (!problem && playerWords > MAX_PLAYER_WORDS)
        problem = "too many player fields";
    std::vector<u32> players;
    for (u32 i = 0; !problem && r.Ok() && i < playerWords; ++i)
        players.push_back(r.U32());
    constexpr u32 PER_USER_PLAYER = 2 + ZrUserPlayerState::REACTION_LOG_COUNT;
    const u32 reactionWords = problem || version < 3 ? 0 : r.U32();
    if (!problem && reactionWords > MAX_PLAYER_WORDS)
        problem = "too many user player reactions";
    std::vector<u32> reactions;
    for (u32 i = 0; !problem && r.Ok() && i < reactionWords; ++i)
        reactions.push_back(r.U32());
    if (!problem && reactions.size() % PER_USER_PLAYER != 0)
        problem = "the user player reactions do not divide into players";
    const u32 initialisedCount = problem || version < 4 ? 0 : r.U32();
    if (!problem && initialisedCount > MAX_RATINGS)
        problem = "too many set-up squads";
    std::vector<u32> initialised;
    for (u32 i = 0; !problem && r.Ok() && i < initialisedCount; ++i)
        initialised.push_back(r.U32());
    ZrPlayerDataVolatile probe;
    u32 perPlayer = 2;
    VisitPlayerFields(probe, [&perPlayer](auto&) { ++perPlayer; });
    if (!problem && players.size() % perPlayer != 0)
        problem = "the player fields do not divide into players";
    if (!problem && !r.Ok())
        problem = "the record ends early";
    if (problem) {
        ZR_LOG_ERROR("ZrSeasonRecord::Load: %s\n", problem);
        return false;
    }

    for (const DivisionEntry& e : entries) {
        ZrRefPtr<ZrDivision> division = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
        division->m_szDivisionLabel = ZrString8(e.m_strLabel.c_str());
        division->m_uiYear = u16(e.m_uYear);
        division->m_bIsFinished = e.m_bFinished;
        manager->m_kDivisions.push_back(division);
    }
    // Re-binds each division to its row by label; Init finds the season's calendar from the year.
    manager->LoadDivisions();
    for (size_t i = 0; i < entries.size(); ++i) {
        i32* states[DIVISION_GENERATORS];
        CollectGenerators(manager->GetDivisionAt(u32(i)), states);
        for (u32 k = 0; k < DIVISION_GENERATORS; ++k)
            *states[k] = entries[i].m_aiStates[k];
        for (u32 h = 0; h < ZrDivision::HALF_ROUNDS; ++h)
            manager->GetDivisionAt(u32(i))->m_akHalfRounds[h].m_bTopAtHome = (entries[i].m_uHomeSides >> h & 1u) != 0;
    }
    for (const auto& [name, state] : named)
        if (ZrRandomizer* generator = ZrRandomizer::Find(name.c_str()))
            generator->SetState(state);
    ZrShuffleRandom::SetState(shuffle);
    ZrDataTable* squads = ZrSquadsDataTable::GetBound();
    ZrDataTable* playerTable = ZrPlayersDataTable::GetBound();
    for (size_t at = 0; playerTable && at + perPlayer <= players.size(); at += perPlayer) {
        const u32 slot = players[at], squadSlot = players[at + 1];
        const ZrDbRowRef row = slot < playerTable->GetRowCount() ? playerTable->GetRowAt(slot) : ZrDbRowRef{0, 0};
        ZrPlayerDataVolatile* v = row.IsEmpty() ? nullptr : ZrPlayersDataTable::GetPlayerDataVolatile(row.m_uRecord);
        if (!v)
            continue;
        size_t k = at + 2;
        VisitPlayerFields(*v, [&players, &k](auto& field) { FromWord(players[k++], &field); });
        const ZrDbRowRef previous =
            squads && squadSlot < squads->GetRowCount() ? squads->GetRowAt(squadSlot) : ZrDbRowRef{0, 0};
        v->m_pkPreviousSquad = previous.m_uRecord;
        v->m_pkHistoryRow = 0;
    }
    ZrDataTable* userPlayers = ZrUserPlayersDataTable::GetBound();
    ZrUserPlayerStateCache* states = ZrUserPlayerStateCache::Instance();
    for (size_t at = 0; userPlayers && states && at + PER_USER_PLAYER <= reactions.size(); at += PER_USER_PLAYER) {
        const u32 slot = reactions[at];
        const ZrDbRowRef row = slot < userPlayers->GetRowCount() ? userPlayers->GetRowAt(slot) : ZrDbRowRef{0, 0};
        ZrUserPlayerState* state = row.IsEmpty() ? nullptr : states->GetOrCreate(row.m_uRecord);
        if (!state)
            continue;
        for (u32 k = 0; k < ZrUserPlayerState::REACTION_LOG_COUNT; ++k)
            state->m_afReactionLog[k] = BitsFloat(reactions[at + 1 + k]);
        state->m_iLastFactCode = i32(reactions[at + 1 + ZrUserPlayerState::REACTION_LOG_COUNT]);
    }
    ZrSquadDataVolatileCache* cache = ZrSquadDataVolatileCache::Instance();
    u32 cleared = ~0u;
    for (const RatingEntry& e : ratings) {
        const ZrDbRowRef row = squads && e.m_uSlot < squads->GetRowCount() ? squads->GetRowAt(e.m_uSlot) : ZrDbRowRef{0, 0};
        ZrSquadDataVolatile* data = row.IsEmpty() || !cache ? nullptr : cache->GetOrCreate(row.m_uRecord);
        if (!data)
            continue;
        if (cleared != e.m_uSlot)
            data->ClearRatings();
        cleared = e.m_uSlot;
        data->StoreRating(u8(e.m_uKey), BitsFloat(e.m_uBits));
    }
    for (u32 slot : initialised) {
        const ZrDbRowRef row = squads && slot < squads->GetRowCount() ? squads->GetRowAt(slot) : ZrDbRowRef{0, 0};
        ZrSquadDataVolatile* data = row.IsEmpty() || !cache ? nullptr : cache->GetOrCreate(row.m_uRecord);
        if (!data)
            continue;
        data->m_bInitialized = true;
        ZrSquadData(row.m_uRecord).SyncCaptainToVolatile();
    }
    return true;
}
