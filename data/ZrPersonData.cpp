// ZrPersonData: a Persons row seen by the game rules: the measures drawn from the personality traits, and the rows
// that hang off a person (his player, user player and user person), made on demand.
#include "data/ZrPersonData.h"
#include "data/ZrPsychologySettings.h"

#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPersonData.h"

#include <unordered_map>

namespace
{
ZR_SETTING_FLOAT(g_fEmotionalityLimit, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_EMOTIONALITY_LIMIT",
                 ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_FLOAT(g_fFierinessLimit, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_FIERINESS_LIMIT",
                 ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_BOOL(g_bManualModification, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_MANUAL_MODIFICATION_DEBUG",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fSetNeuroticism, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_NEUROTICISM",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fSetExtroversion, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_EXTROVERSION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fSetOpenness, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_OPENNESS", ZrSettings::CATEGORY_TUNABLE,
                 0.0f);
ZR_SETTING_FLOAT(g_fSetAgreeableness, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_AGREEABLENESS",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fTeamConfidenceLimit, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_TEAMCONFIDENCE_LIMIT",
                 ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_FLOAT(g_fSetConscientiousness, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_CONSCIENTIOUSNESS",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);

struct Traits
{
    f32 m_fNeuroticism;
    f32 m_fExtroversion;
    f32 m_fConscientiousness;
};

// The debug setting replaces the stored traits, already as fractions.
Traits ReadTraits(u32 person)
{
    if (g_bManualModification)
        return {g_fSetNeuroticism, g_fSetExtroversion, g_fSetConscientiousness};
    return {f32(ZrPersonsDataTable::GetNeuroticism(person)) / 100.0f,
            f32(ZrPersonsDataTable::GetExtroversion(person)) / 100.0f,
            f32(ZrPersonsDataTable::GetConscientiousness(person)) / 100.0f};
}

f32 Limit(f32 x, f32 limit)
{
    return x > limit ? limit : x < -limit ? -limit : x;
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrPersonData, "ZrPersonData", 32, 0, nullptr)

f32 ZrPersonData::GetEmotionality() const
{
    if (IsNull())
        return 0.0f;
    Traits t = ReadTraits(m_pkRecord);
    f32 x = (t.m_fExtroversion + t.m_fNeuroticism) * 0.5f;
    return Limit(x, g_fEmotionalityLimit);
}

f32 ZrPersonData::GetFieriness() const
{
    if (IsNull())
        return 0.0f;
    Traits t = ReadTraits(m_pkRecord);
    f32 x = (t.m_fExtroversion - t.m_fConscientiousness) * 0.5f;
    return Limit(x, g_fFierinessLimit);
}

f32 ZrPersonData::GetTeamConfidence() const
{
    if (IsNull())
        return 0.0f;
    f32 x = (GetAgreeableness() - GetOpenness()) * 0.5f;
    return Limit(x, g_fTeamConfidenceLimit);
}

f32 ZrPersonData::GetSelfConfidence() const
{
    if (IsNull())
        return 0.0f;
    const f32 n = ReadTraits(m_pkRecord).m_fNeuroticism;
    return Limit(-0.5f * (GetOpenness() + n), g_fSelfConfidenceLimit);
}

f32 ZrPersonData::GetConscientiousness() const
{
    return IsNull() ? 0.0f : ReadTraits(m_pkRecord).m_fConscientiousness;
}

f32 ZrPersonData::GetOpenness() const
{
    if (IsNull())
        return 0.0f;
    return g_bManualModification ? g_fSetOpenness : f32(ZrPersonsDataTable::GetOpenness(m_pkRecord)) / 100.0f;
}

f32 ZrPersonData::GetExtroversion() const
{
    return IsNull() ? 0.0f : ReadTraits(m_pkRecord).m_fExtroversion;
}

f32 ZrPersonData::GetAgreeableness() const
{
    if (IsNull())
        return 0.0f;
    return g_bManualModification ? g_fSetAgreeableness
                                 : f32(ZrPersonsDataTable::GetAgreeableness(m_pkRecord)) / 100.0f;
}

f32 ZrPersonData::GetNeuroticism() const
{
    return IsNull() ? 0.0f : ReadTraits(m_pkRecord).m_fNeuroticism;
}

void ZrPersonData::SetSquad(const ZrSquadData& squad) const
{
    if (m_pkRecord)
        ZrPersonsDataTable::SetSquad(m_pkRecord, squad.GetRow());
}

namespace
{
i8 TraitByte(f32 x)
{
    return i8(i32(x * 100.0f));
}
} // namespace

void ZrPersonData::SetNeuroticism(f32 x) const
{
    if (m_pkRecord)
        ZrPersonsDataTable::SetNeuroticism(m_pkRecord, TraitByte(x));
}

void ZrPersonData::SetAgreeableness(f32 x) const
{
    if (m_pkRecord)
        ZrPersonsDataTable::SetAgreeableness(m_pkRecord, TraitByte(x));
}

void ZrPersonData::SetExtroversion(f32 x) const
{
    if (m_pkRecord)
        ZrPersonsDataTable::SetExtroversion(m_pkRecord, TraitByte(x));
}

void ZrPersonData::SetConscientiousness(f32 x) const
{
    if (m_pkRecord)
        ZrPersonsDataTable::SetConscientiousness(m_pkRecord, TraitByte(x));
}

void ZrPersonData::SetOpenness(f32 x) const
{
    if (m_pkRecord)
        ZrPersonsDataTable::SetOpenness(m_pkRecord, TraitByte(x));
}

namespace
{
void SelectPlayersOf(u32 person, ZrDbRowVector* rows)
{
    rows->clear();
    if (person)
        ZrDataTable::SelectEqualIn(ZrPlayersDataTable::GetBound(), ZrPlayersDataTable::COLUMN_PERSON,
                                   ZrDataKey::Row(ZrDbRowRef::FromRecord(person)), rows);
}
} // namespace

bool ZrPersonData::IsUserPlayer() const
{
    ZrDbRowVector players;
    SelectPlayersOf(m_pkRecord, &players);
    for (const ZrDbRowRef& row : players)
        if (ZrPlayersDataTable::GetUserPlayer(row.m_uRecord).m_uRecord)
            return true;
    return false;
}

namespace
{
// Each person's user-person row as the first-column query finds it, kept while the table's rows stamp holds: every
// user player's data object looks its person's row up again, a query each, many times an update. Per thread, as
// loading threads read persons too.
struct UserPersonRows
{
    const ZrDataTable* m_pTable = nullptr;
    ZrDataTable::RowsStamp m_kStamp{0, 0, 0};
    std::unordered_map<u32, u32> m_kRowOfPerson;
};
thread_local UserPersonRows t_kUserPersonRows;
} // namespace

u32 ZrPersonData::FindUserPerson() const
{
    const ZrUserPersonsDataTable* table = ZrUserPersonsDataTable::GetBound();
    if (!table || !m_pkRecord)
        return 0;
    UserPersonRows& kept = t_kUserPersonRows;
    const ZrDataTable::RowsStamp stamp = table->GetRowsStamp();
    if (kept.m_pTable != table || kept.m_kStamp != stamp) {
        kept.m_kRowOfPerson.clear();
        kept.m_pTable = table;
        kept.m_kStamp = stamp;
    }
    const auto found = kept.m_kRowOfPerson.find(m_pkRecord);
    if (found != kept.m_kRowOfPerson.end())
        return found->second;
    ZrDbRowVector rows;
    table->SelectByColumn0(GetRow(), &rows);
    const u32 userPerson = rows.empty() ? 0 : rows.front().m_uRecord;
    kept.m_kRowOfPerson.emplace(m_pkRecord, userPerson);
    return userPerson;
}

bool ZrPersonData::IsUserNonplayer() const
{
    u32 userPerson = FindUserPerson();
    const ZrNonplayersDataTable* table = ZrNonplayersDataTable::GetBound();
    if (!userPerson || !table)
        return false;
    return table->CountByColumn0(ZrDbRowRef::FromRecord(userPerson)) > 0;
}

u32 ZrPersonData::GetOrCreatePlayer() const
{
    ZrDbRowVector players;
    SelectPlayersOf(m_pkRecord, &players);
    if (!players.empty())
        return players.front().m_uRecord;
    ZrPlayersDataTable* table = ZrPlayersDataTable::GetBound();
    if (!table || !m_pkRecord)
        return 0;
    ZrDbRowRef row = table->CreateRow();
    if (row.m_uRecord)
        ZrPlayersDataTable::SetPerson(row.m_uRecord, GetRow());
    return row.m_uRecord;
}

ZrUserPlayerData ZrPersonData::GetUserPlayerData() const
{
    return ZrPlayerData(GetOrCreatePlayer()).GetUserPlayerData();
}

ZrUserPersonData ZrPersonData::GetUserPersonData() const
{
    u32 userPerson = FindUserPerson();
    ZrUserPersonsDataTable* table = ZrUserPersonsDataTable::GetBound();
    if (!userPerson && table && m_pkRecord) {
        ZrDbRowRef row = table->CreateRow();
        if (row.m_uRecord)
            ZrUserPersonsDataTable::SetPerson(row.m_uRecord, GetRow());
        userPerson = row.m_uRecord;
    }
    return ZrUserPersonData(userPerson);
}

ZrNonplayerData ZrPersonData::GetNonplayerData() const
{
    const u32 userPerson = FindUserPerson();
    if (!userPerson || !ZrNonplayersDataTable::GetBound())
        return ZrNonplayerData();
    ZrDbRowVector rows;
    ZrNonplayersDataTable::SelectByUserPerson(ZrDbRowRef::FromRecord(userPerson), &rows);
    return rows.empty() ? ZrNonplayerData() : ZrNonplayerData(rows.front().m_uRecord);
}
