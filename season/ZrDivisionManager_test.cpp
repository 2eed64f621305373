// ZrDivisionManager tests: which divisions load, squad moves at the end of a season, the season's end date, single
// matches, the competition rules over small league tables, and the content check of broken competition rows.
#include "season/ZrDivisionManager.h"

#include "data/ZrDataQuery.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "rtti/ZrRttiManager.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrCalendarMatchData.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace
{
using ManagerStanding = ZrSquadsGroupsDataTable;
using ManagerTransfer = ZrSquadsTransfersDataTable;
using ManagerRule = ZrCompetitionsRulesDataTable;

ZrPath ManagerScriptFolder()
{
    ZrString16 text;
    text.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
    return ZrPath(text);
}

// Restores the setting a test changes.
struct DivisionToPlayScope
{
    explicit DivisionToPlayScope(u32 value) : m_uSaved(g_uSimulationDivisionToPlay)
    {
        g_uSimulationDivisionToPlay = value;
    }
    ~DivisionToPlayScope() { g_uSimulationDivisionToPlay = m_uSaved; }
    u32 m_uSaved;
};
} // namespace

class DivisionManagerTest : public ZrTestCompetitions
{
public:
    using ZrTestCompetitions::AddRound;

protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        m_kManager = new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager)))
            ZrDivisionManager();
        m_kManager->SetScriptFolder(ManagerScriptFolder());
    }
    void TearDown() override
    {
        m_kManager = nullptr;
        ZrTestCompetitions::TearDown();
    }

public:
    u32 GameDivision(u8 type, const char* label, bool game = true, const char16_t* script = u"League.lua")
    {
        const u32 d = AddDivision(type);
        ZrDivisionsDataTable::SetLabel(d, ZrString8(label));
        ZrDivisionsDataTable::SetScriptName(d, ZrString16(script));
        ZrDivisionsDataTable::SetGameDivision(d, game ? 1 : 0);
        return d;
    }
    u32 Group(u32 round, u8 squads, const char16_t* name = u"G")
    {
        const u32 g = AddGroup(round);
        ZrGroupsDataTable::SetTotSquads(g, squads);
        ZrGroupsDataTable::SetName(g, ZrString16(name));
        return g;
    }
    u32 Stand(u32 group, u32 squad, u32 year, u8 points)
    {
        const ZrDbRowRef row = ManagerStanding::GetBound()->CreateRow();
        ManagerStanding::SetGroup(row.m_uRecord, ZrDbRowRef::FromRecord(group));
        ManagerStanding::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(squad));
        ManagerStanding::SetYear(row.m_uRecord, year);
        ManagerStanding::SetPoint(row.m_uRecord, points);
        return row.m_uRecord;
    }
    u32 AddRule(u8 priority, u32 roundFrom, u32 roundTo, u32 groupFrom, u8 promote, u32 promotion, u8 relegate,
                u32 relegation, const char* type)
    {
        const ZrDbRowRef row = ManagerRule::GetBound()->CreateRow();
        const u32 r = row.m_uRecord;
        ManagerRule::SetPriority(r, priority);
        ManagerRule::SetRoundFrom(r, ZrDbRowRef::FromRecord(roundFrom));
        ManagerRule::SetRoundTo(r, ZrDbRowRef::FromRecord(roundTo));
        ManagerRule::SetGroupFrom(r, ZrDbRowRef::FromRecord(groupFrom));
        ManagerRule::SetHowManyToPromote(r, promote);
        ManagerRule::SetGroupPromotion(r, ZrDbRowRef::FromRecord(promotion));
        ManagerRule::SetHowManyToRelegate(r, relegate);
        ManagerRule::SetGroupRelegate(r, ZrDbRowRef::FromRecord(relegation));
        ManagerRule::SetRuleType(r, ZrString8(type));
        return r;
    }
    // A league of n squads in one group; squad i has 3 * i points (so the last is the best placed) in year 2013.
    struct League
    {
        u32 m_uDivision, m_uRound, m_uGroup;
        std::vector<u32> m_vSquads;
    };
    League MakeLeague(u32 n, const char* label, u8 type = 1, u32 firstPoints = 0)
    {
        League l;
        l.m_uDivision = GameDivision(type, label);
        ZrDivisionsDataTable::SetTotSquads(l.m_uDivision, u8(n));
        l.m_uRound = AddRound(l.m_uDivision, u8(2 * (n - 1)), 1.0f, true);
        ZrRoundsDataTable::SetTotMatch(l.m_uRound, u16(n * (n - 1)));
        l.m_uGroup = Group(l.m_uRound, u8(n));
        for (u32 i = 0; i < n; ++i) {
            const std::u16string name = u"Squad " + std::u16string(1, char16_t(u'A' + i));
            const u32 squad = AddSquad(name.c_str());
            Enter(l.m_uDivision, squad);
            Stand(l.m_uGroup, squad, 2013, u8(firstPoints + 3 * i));
            l.m_vSquads.push_back(squad);
        }
        return l;
    }
    // Loads the manager and sets every division's year to 2013, as a started season does.
    void LoadAt2013()
    {
        m_kManager->LoadDivisions();
        for (u32 i = 0; i < m_kManager->GetDivisionCount(); ++i)
            m_kManager->GetDivisionAt(i)->m_uiYear = 2013;
    }
    // The transfers as (squad, target group) pairs, in table order.
    std::vector<std::pair<u32, u32>> Transfers() const
    {
        std::vector<std::pair<u32, u32>> out;
        ManagerTransfer* table = ManagerTransfer::GetBound();
        for (u32 i = 0; i < table->GetRowCount(); ++i) {
            const ZrDbRowRef row = table->GetRowAt(i);
            if (!row.IsEmpty())
                out.emplace_back(ManagerTransfer::GetSquad(row.m_uRecord).m_uRecord,
                                 ManagerTransfer::GetGroupTo(row.m_uRecord).m_uRecord);
        }
        return out;
    }

    ZrRefPtr<ZrDivisionManager> m_kManager;
};

//-----------------------------------------------------------------------------
// Loading
//-----------------------------------------------------------------------------

TEST_F(DivisionManagerTest, DivisionToPlayChoosesGameDivisionsByType)
{
    GameDivision(1, "LEAGUE");
    GameDivision(3, "EURO");
    GameDivision(3, "OLD_EURO", false);
    GameDivision(0, "FRIENDLY");
    struct Case
    {
        u32 m_uSetting;
        std::vector<std::string> m_vLabels;
    };
    const Case cases[] = {
        {0, {"LEAGUE", "EURO", "FRIENDLY"}},
        {3, {"EURO"}},
        {2, {}},
    };
    for (const Case& c : cases) {
        DivisionToPlayScope scope(c.m_uSetting);
        m_kManager->ClearDivisions();
        m_kManager->LoadDivisions();
        std::vector<std::string> labels;
        for (u32 i = 0; i < m_kManager->GetDivisionCount(); ++i)
            labels.push_back(m_kManager->GetDivisionAt(i)->m_szDivisionLabel.CStr());
        EXPECT_EQ(labels, c.m_vLabels) << c.m_uSetting;
    }
}

TEST_F(DivisionManagerTest, ASecondLoadRebindsTheSameDivisionsByLabel)
{
    const u32 first = GameDivision(1, "LEAGUE");
    GameDivision(0, "FRIENDLY");
    m_kManager->LoadDivisions();
    ASSERT_EQ(m_kManager->GetDivisionCount(), 2u);
    ZrDivision* league = m_kManager->GetDivisionAt(0);
    // A reloaded database: the row with the label is another record; a non-game row with the label is ignored.
    GameDivision(1, "LEAGUE", false);
    ZrDivisionsDataTable::SetLabel(first, ZrString8("RENAMED"));
    const u32 again = GameDivision(1, "LEAGUE");
    m_kManager->LoadDivisions();
    ASSERT_EQ(m_kManager->GetDivisionCount(), 2u);
    EXPECT_EQ(m_kManager->GetDivisionAt(0), league);
    EXPECT_EQ(league->m_kDivisionData.GetRecord(), again);
    EXPECT_EQ(m_kManager->FindDivision(ZrDbRowRef::FromRecord(again)), league);

    // A label no game division bears any more: the division lets go of its row, keeps its label, and its season
    // cannot start.
    ZrDivisionsDataTable::SetLabel(again, ZrString8("GONE"));
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kManager->LoadDivisions();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "no game division is labelled LEAGUE"), 1u);
    EXPECT_EQ(league->m_kDivisionData.GetRecord(), 0u);
    EXPECT_STREQ(league->m_szDivisionLabel.CStr(), "LEAGUE");
    EXPECT_FALSE(m_kManager->StartSeason(2013));
    ZrDivisionsDataTable::SetLabel(again, ZrString8("LEAGUE"));
    m_kManager->LoadDivisions();
    EXPECT_EQ(league->m_kDivisionData.GetRecord(), again);
}

//-----------------------------------------------------------------------------
// The reflected division list
//-----------------------------------------------------------------------------

namespace
{
std::vector<u8> SaveManager(const ZrDivisionManager& manager)
{
    ZrMemStream* stream = new ZrMemStream;
    ZrRefPtr<ZrMemStream> hold(stream);
    ZrRttiBinarySerializationProcess process;
    process.SetStream(stream);
    process.Serialize(ZrDivisionManager::GetStaticRtti(), &manager);
    return std::vector<u8>(stream->GetData(), stream->GetData() + stream->GetSize());
}

// The loaded manager, or null; the root's type must be the manager's. The reader leaves what it made to its
// caller, also when it refuses the stream: every made object is given back once nothing holds it.
ZrRefPtr<ZrDivisionManager> LoadManager(const std::vector<u8>& bytes)
{
    ZrMemStream* stream = new ZrMemStream(bytes.data(), bytes.size());
    ZrRefPtr<ZrMemStream> hold(stream);
    ZrRttiBinaryDeserializationProcess process;
    process.SetStream(stream);
    ZrRttiGenericType* type = nullptr;
    void* root = process.Deserialize(&type);
    std::vector<ZrRefPtr<ZrRefObject>> made;
    for (u32 i = 0; i < process.GetObjectCount(); ++i) {
        const ZrRttiDefaultDeserializationProcess::Object& object = process.GetObject(i);
        auto* cls = static_cast<ZrRttiGenericClass*>(object.m_pType);
        if (!object.m_pAddress)
            continue;
        if (!object.m_bArray && ZrRttiClass::IsKindOf(cls, ZrRefObject::GetStaticRtti()))
            made.emplace_back(
                static_cast<ZrRefObject*>(ZrRttiClass::Convert(object.m_pAddress, cls, ZrRefObject::GetStaticRtti())));
        else
            ADD_FAILURE() << "a manager stream made a " << object.m_pType->GetTypeName();
    }
    if (!root)
        return nullptr;
    EXPECT_EQ(type, ZrDivisionManager::GetStaticRtti());
    return static_cast<ZrDivisionManager*>(root);
}

u32 StreamWord(const std::vector<u8>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<u32>(bytes[at + 3]) << 24;
}

void SetStreamWord(std::vector<u8>& bytes, size_t at, u32 value)
{
    for (u32 b = 0; b < 4; ++b)
        bytes[at + b] = static_cast<u8>(value >> (8 * b));
}

// Where a list of count divisions stands in a written manager: the byte position of its count word, followed by
// one reference record (tag, offset) per division.
size_t FindDivisionList(const std::vector<u8>& bytes, u32 count)
{
    using namespace ZrRttiBinaryFormat;
    for (size_t at = 0; at + 12 <= bytes.size(); ++at)
        if (StreamWord(bytes, at) == (KIND_RAW | 4) && StreamWord(bytes, at + 4) == count &&
            (StreamWord(bytes, at + 8) & KIND_MASK) == KIND_REFERENCE)
            return at + 4;
    return 0;
}
} // namespace

TEST_F(DivisionManagerTest, TheDivisionListIsAReflectedTypeOfItsOwn)
{
    ZrRttiGenericType* byName = ZrRttiManager::GetRttiByName("ZrDivisionManager::ZrDivisions");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(ZrRttiManager::GetRttiById(ZrRttiMakeTypeId(RTTI_MODULE_DATABASE, 122)), byName);
    EXPECT_EQ(ZrDivisionManager::ZrDivisions::GetStaticRtti(), byName);
    // The list is the manager's one reflected field.
    const ZrRttiGenericClass* manager = ZrDivisionManager::GetStaticRtti();
    ASSERT_EQ(manager->m_uFieldCount, 1u);
    EXPECT_STREQ(manager->m_pFields[0].m_pName, "m_kDivisions");
    EXPECT_EQ(manager->m_pFields[0].m_pType, byName);
}

TEST_F(DivisionManagerTest, ASavedDivisionListLoadsWithOneReferencePerDivision)
{
    const u32 league = MakeLeague(4, "LEAGUE").m_uDivision;
    const u32 cup = GameDivision(2, "CUP");
    GameDivision(0, "FRIENDLY");
    m_kManager->LoadDivisions();
    ASSERT_EQ(m_kManager->GetDivisionCount(), 3u);
    m_kManager->GetDivisionAt(0)->m_uiYear = 2013;
    m_kManager->GetDivisionAt(1)->m_uiYear = 2014;
    m_kManager->GetDivisionAt(1)->m_bIsFinished = true;
    // A reference held elsewhere is not the list's and is not saved.
    ZrRefPtr<ZrDivision> heldElsewhere = m_kManager->GetDivisionAt(2);

    ZrRefPtr<ZrDivisionManager> loaded = LoadManager(SaveManager(*m_kManager));
    ASSERT_TRUE(loaded);
    const struct
    {
        const char* m_pLabel;
        u16 m_uYear;
        bool m_bFinished;
    } expected[] = {{"LEAGUE", 2013, false}, {"CUP", 2014, true}, {"FRIENDLY", 0, false}};
    ASSERT_EQ(loaded->GetDivisionCount(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        ZrDivision* division = loaded->GetDivisionAt(i);
        EXPECT_NE(division, m_kManager->GetDivisionAt(i));
        EXPECT_STREQ(division->m_szDivisionLabel.CStr(), expected[i].m_pLabel);
        EXPECT_EQ(division->m_uiYear, expected[i].m_uYear) << i;
        EXPECT_EQ(division->m_bIsFinished, expected[i].m_bFinished) << i;
        EXPECT_EQ(division->GetRefCount(), 1) << i;
    }
    // The loaded divisions bind to their rows by label, as on resuming a career.
    loaded->LoadDivisions();
    EXPECT_EQ(loaded->FindDivision(ZrDbRowRef::FromRecord(league)), loaded->GetDivisionAt(0));
    EXPECT_EQ(loaded->FindDivision(ZrDbRowRef::FromRecord(cup)), loaded->GetDivisionAt(1));

    // Clearing gives the list's references back.
    ZrRefPtr<ZrDivision> kept = loaded->GetDivisionAt(1);
    EXPECT_EQ(kept->GetRefCount(), 2);
    loaded->ClearDivisions();
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_EQ(heldElsewhere->GetRefCount(), 2);

    // An empty list round-trips as empty.
    m_kManager->ClearDivisions();
    ZrRefPtr<ZrDivisionManager> empty = LoadManager(SaveManager(*m_kManager));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetDivisionCount(), 0u);
}

TEST_F(DivisionManagerTest, ADamagedDivisionListFailsWithOneLine)
{
    GameDivision(1, "LEAGUE");
    GameDivision(2, "CUP");
    GameDivision(0, "FRIENDLY");
    m_kManager->LoadDivisions();
    const std::vector<u8> good = SaveManager(*m_kManager);
    const size_t list = FindDivisionList(good, 3);
    ASSERT_NE(list, 0u);
    ASSERT_TRUE(LoadManager(good));
    const u32 firstTag = StreamWord(good, list + 4);
    const u32 firstOffset = StreamWord(good, list + 8);
    // The manager is written last, after the three divisions it leads to.
    const u32 managerTag = ZrRttiBinaryFormat::KIND_REFERENCE | 4;

    // Each reference record is a tag (kind and object index + 1, 0 for null) and an offset.
    const size_t secondTag = list + 12, secondOffset = list + 16;
    struct Case
    {
        const char* m_pName;
        std::vector<std::pair<size_t, u32>> m_vWords;
    };
    const Case cases[] = {
        {"a count beyond its references", {{list, 4}}},
        {"a count of every division there could be", {{list, 0xFFFFFFFFu}}},
        {"a null division",
         {{secondTag, ZrRttiBinaryFormat::KIND_REFERENCE}, {secondOffset, ZrRttiBinaryFormat::NULL_OFFSET}}},
        {"one division twice", {{secondTag, firstTag}, {secondOffset, firstOffset}}},
        {"a reference to the manager", {{secondTag, managerTag}}},
        {"a reference into a division", {{list + 8, firstOffset + 8}}},
    };
    for (const Case& c : cases) {
        std::vector<u8> bytes = good;
        for (const auto& [at, value] : c.m_vWords)
            SetStreamWord(bytes, at, value);
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(LoadManager(bytes)) << c.m_pName;
        const std::string logged = ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << c.m_pName << "\n" << logged;
    }
}

TEST_F(DivisionManagerTest, ScriptNamesMustBeBareLuaFileNames)
{
    const struct
    {
        const char16_t* m_pName;
        bool m_bValid;
    } cases[] = {
        {u"League.lua", true},       {u"default_Generator-2.lua", true}, {u"../League.lua", false},
        {u"Sub/League.lua", false},  {u"Sub\\League.lua", false},        {u"League.luac", false},
        {u".lua", false},            {u"", false},                        {u"League lua.lua", false},
        {u"League.LUA", false},      {u"C:League.lua", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZrDivisionManager::IsValidScriptName(ZrString16(c.m_pName)), c.m_bValid)
            << ZrToUtf8(ZrString16(c.m_pName)).CStr();
}

TEST_F(DivisionManagerTest, AScriptNameWithASeparatorFailsTheSeasonStart)
{
    League l = MakeLeague(4, "LEAGUE");
    ZrDivisionsDataTable::SetScriptName(l.m_uDivision, ZrString16(u"../Simulation/League.lua"));
    GameDivision(0, "FRIENDLY", true, u"Friendly.lua");
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kManager->StartSeason(2013));
    EXPECT_GE(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "is not a bare .lua file name"), 1u);
    EXPECT_TRUE(ZrDivisionData(l.m_uDivision).GetCalendarOfYear(2013).IsNull());
}

//-----------------------------------------------------------------------------
// Seasons
//-----------------------------------------------------------------------------

TEST_F(DivisionManagerTest, SquadTransfersMoveStandingsAndEntries)
{
    League a = MakeLeague(4, "A");
    League b = MakeLeague(4, "B");
    const u32 squad = a.m_vSquads[3];
    const ZrDbRowRef t = ManagerTransfer::GetBound()->CreateRow();
    ManagerTransfer::SetSquad(t.m_uRecord, ZrDbRowRef::FromRecord(squad));
    ManagerTransfer::SetGroupFrom(t.m_uRecord, ZrDbRowRef::FromRecord(a.m_uGroup));
    ManagerTransfer::SetGroupTo(t.m_uRecord, ZrDbRowRef::FromRecord(b.m_uGroup));
    m_kManager->ApplySquadTransfers(2013);

    ZrDbRowVector rows;
    ZrDataQuery(ManagerStanding::GetBound())
        .Equal(ManagerStanding::COLUMN_SQUAD, ZrDbRowRef::FromRecord(squad))
        .EqualYear(ManagerStanding::COLUMN_YEAR, 2014)
        .Select(&rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(ManagerStanding::GetGroup(rows[0].m_uRecord).m_uRecord, b.m_uGroup);
    EXPECT_EQ(ManagerStanding::GetPoint(rows[0].m_uRecord), 0u);
    ZrDbRowVector entries;
    ZrDivisionsSquadsDataTable::SelectBySquad(ZrDbRowRef::FromRecord(squad), &entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ZrDivisionsSquadsDataTable::GetDivision(entries[0].m_uRecord).m_uRecord, b.m_uDivision);
    EXPECT_EQ(ManagerTransfer::GetBound()->GetLiveRowCount(), 0u);
}

TEST_F(DivisionManagerTest, LeavingOrEnteringAGameOverDivisionSwitchesCupEntries)
{
    const struct
    {
        u8 m_uFromType, m_uToType;
        bool m_bCupActiveBefore, m_bCupActiveAfter;
    } cases[] = {
        {4, 1, false, true},
        {1, 4, true, false},
        {1, 1, true, true},
    };
    for (const auto& c : cases) {
        League from = MakeLeague(2, "FROM", c.m_uFromType);
        League to = MakeLeague(2, "TO", c.m_uToType);
        const u32 cup = GameDivision(2, "CUP");
        const u32 squad = from.m_vSquads[0];
        Enter(cup, squad, c.m_bCupActiveBefore);
        const ZrDbRowRef t = ManagerTransfer::GetBound()->CreateRow();
        ManagerTransfer::SetSquad(t.m_uRecord, ZrDbRowRef::FromRecord(squad));
        ManagerTransfer::SetGroupFrom(t.m_uRecord, ZrDbRowRef::FromRecord(from.m_uGroup));
        ManagerTransfer::SetGroupTo(t.m_uRecord, ZrDbRowRef::FromRecord(to.m_uGroup));
        m_kManager->ApplySquadTransfers(2013);
        const ZrDbRowRef entry = ZrDataQuery(ZrDivisionsSquadsDataTable::GetBound())
                                     .Equal(ZrDivisionsSquadsDataTable::COLUMN_DIVISION, ZrDbRowRef::FromRecord(cup))
                                     .Equal(ZrDivisionsSquadsDataTable::COLUMN_SQUAD, ZrDbRowRef::FromRecord(squad))
                                     .First();
        ASSERT_FALSE(entry.IsEmpty());
        EXPECT_EQ(ZrDivisionsSquadsDataTable::GetActive(entry.m_uRecord), c.m_bCupActiveAfter)
            << int(c.m_uFromType) << " to " << int(c.m_uToType);
    }
}

TEST_F(DivisionManagerTest, TheSeasonEndsAfterTheFixturesOfEveryRound)
{
    const u32 d = GameDivision(1, "LEAGUE");
    AddRound(d, 30, 1.0f, true);
    AddRound(d, 8, 0.5f);
    const u32 calendar = AddCalendar(d, 2013);
    const u32 squad = AddSquad();
    AddMatch(calendar, ZrDate(2013, 8, 24), 2, squad, squad);
    AddMatch(calendar, ZrDate(2013, 8, 17), 1, squad, squad);
    m_kManager->LoadDivisions();
    ZrDate end;
    m_kManager->ComputeSeasonEndDate(ZrDate(2013, 7, 1), end);
    ZrDate expected(2013, 8, 17);
    ZrDateDifference weeks;
    weeks.m_iSeconds = i64(38) * 7 * 86400;
    expected.AddDifference(weeks);
    EXPECT_EQ(end.m_uDate, expected.m_uDate);
}

TEST_F(DivisionManagerTest, ASingleMatchNeedsATypeZeroDivision)
{
    MakeLeague(2, "LEAGUE");
    const u32 home = AddSquad(u"Home"), away = AddSquad(u"Away");
    m_kManager->LoadDivisions();
    const u32 matches = ZrCalendarMatchesDataTable::GetBound()->GetLiveRowCount();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kManager->CreateSingleMatch(ZrSquadData(home), ZrSquadData(away), ZrDate(2013, 9, 1));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "no division of type 0"), 1u);
    EXPECT_EQ(ZrCalendarMatchesDataTable::GetBound()->GetLiveRowCount(), matches);

    const u32 friendly = GameDivision(0, "FRIENDLY", true, u"Friendly.lua");
    const u32 round = AddRound(friendly, 1, 1.0f, true);
    const u32 group = Group(round, 2);
    const u32 calendar = AddCalendar(friendly, 2013);
    m_kManager->ClearDivisions();
    m_kManager->LoadDivisions();
    for (int twice = 0; twice < 2; ++twice)
        m_kManager->CreateSingleMatch(ZrSquadData(home), ZrSquadData(away), ZrDate(2013, 9, 1));
    ZrDbRowVector entries, played;
    ZrDivisionsSquadsDataTable::SelectByDivision(ZrDbRowRef::FromRecord(friendly), &entries);
    EXPECT_EQ(entries.size(), 2u);
    ZrCalendarMatchesDataTable::SelectByCalendar(ZrDbRowRef::FromRecord(calendar), &played);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(ZrCalendarMatchesDataTable::GetGroup(played[0].m_uRecord).m_uRecord, group);
    EXPECT_EQ(ZrCalendarMatchesDataTable::GetSquadHome(played[0].m_uRecord).m_uRecord, home);
    EXPECT_EQ(ZrCalendarMatchesDataTable::GetOtherLeg(played[0].m_uRecord).m_uRecord, played[0].m_uRecord);
}

TEST_F(DivisionManagerTest, PurgingASeasonDeletesItsMatchStatisticsButKeepsItsMatches)
{
    const u32 d = GameDivision(1, "LEAGUE");
    const u32 home = AddSquad(u"Home"), away = AddSquad(u"Away");
    const u32 player = AddSquadPlayer(home, 9);
    const u32 old = AddMatch(AddCalendar(d, 2012), ZrDate(2012, 9, 1), 1, home, away, 1, 0);
    const u32 current = AddMatch(AddCalendar(d, 2013), ZrDate(2013, 9, 1), 1, home, away, 2, 0);
    for (u32 match : {old, current})
        AddStatistic(match, player, home, ZrCalendarMatchData::ACTION_GOAL, 10);
    m_kManager->LoadDivisions();
    m_kManager->PurgeSeasonStatistics(2012);
    auto statistics = [](u32 match) {
        ZrDbRowVector rows;
        ZrCalendarMatchData(match).GetStatistics(&rows);
        return rows.size();
    };
    EXPECT_EQ(statistics(old), 0u);
    EXPECT_EQ(statistics(current), 1u);
    EXPECT_EQ(ZrCalendarMatchesDataTable::GetBound()->GetLiveRowCount(), 2u);
}

//-----------------------------------------------------------------------------
// Competition rules
//-----------------------------------------------------------------------------

TEST_F(DivisionManagerTest, RulesRunByPriorityAndPromoteBestFirstAndRelegateWorstFirst)
{
    League l = MakeLeague(20, "LEAGUE");
    const u32 up = Group(AddRound(GameDivision(1, "UP"), 1, 1.0f), 20);
    const u32 down = Group(AddRound(GameDivision(1, "DOWN"), 1, 1.0f), 20);
    // Priority 2 promotes, priority 1 relegates: the relegations come first.
    AddRule(2, l.m_uRound, 0, l.m_uGroup, 3, up, 0, 0, "RelegateAndPromoteClubsFromDbRule");
    AddRule(1, l.m_uRound, 0, l.m_uGroup, 0, 0, 3, down, "RelegateAndPromoteClubsFromDbRule");
    LoadAt2013();
    EXPECT_TRUE(m_kManager->ApplyRoundRules(ZrDbRowRef::FromRecord(l.m_uRound)));
    const std::vector<u32>& s = l.m_vSquads;
    const std::vector<std::pair<u32, u32>> expected = {{s[0], down}, {s[1], down}, {s[2], down},
                                                       {s[19], up},  {s[18], up},  {s[17], up}};
    EXPECT_EQ(Transfers(), expected);
}

TEST_F(DivisionManagerTest, OneRuleRowPromotesAndRelegatesAndAZeroPromotionStillRelegates)
{
    const struct
    {
        u8 m_uPromote;
        bool m_bPromotionGroup;
        u32 m_uUp, m_uDown;
    } cases[] = {
        {3, true, 3, 3},
        {0, false, 0, 3},
        {3, false, 0, 3},
    };
    for (const auto& c : cases) {
        ManagerTransfer::GetBound()->DeleteAll();
        League l = MakeLeague(20, "LEAGUE");
        const u32 up = Group(AddRound(GameDivision(1, "UP"), 1, 1.0f), 20);
        const u32 down = Group(AddRound(GameDivision(1, "DOWN"), 1, 1.0f), 20);
        AddRule(1, l.m_uRound, 0, l.m_uGroup, c.m_uPromote, c.m_bPromotionGroup ? up : 0, 3, down,
                "RelegateAndPromoteClubsFromDbRule");
        m_kManager->ClearDivisions();
        LoadAt2013();
        m_kManager->ApplyRoundRules(ZrDbRowRef::FromRecord(l.m_uRound));
        u32 ups = 0, downs = 0;
        for (const auto& [squad, group] : Transfers())
            (group == up ? ups : downs) += 1;
        EXPECT_EQ(ups, c.m_uUp) << int(c.m_uPromote);
        EXPECT_EQ(downs, c.m_uDown) << int(c.m_uPromote);
    }
}

TEST_F(DivisionManagerTest, GenericTransfersPairTheSlicesOfTheSourceGroups)
{
    struct Case
    {
        u8 m_uTargetSize;
        u32 m_uTargets;
        // Per target, (source group index, place from the top: 0 winner) of its two squads.
        std::vector<std::vector<std::pair<u32, u32>>> m_vExpected;
    };
    const Case cases[] = {
        {2, 4, {{{3, 0}, {0, 1}}, {{3, 1}, {0, 0}}, {{2, 0}, {1, 1}}, {{2, 1}, {1, 0}}}},
        // perGroup 2 again; only collected[0], [7], [1] and [6] move.
        {4, 2, {{{3, 0}, {0, 1}}, {{3, 1}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        ManagerTransfer::GetBound()->DeleteAll();
        m_kManager->ClearDivisions();
        const u32 d = GameDivision(2, "CUP");
        const u32 first = AddRound(d, 6, 1.0f, true);
        const u32 second = AddRound(d, 6, 0.5f);
        std::vector<u32> sources;
        std::vector<std::vector<u32>> squads(4);
        for (u32 g = 0; g < 4; ++g) {
            sources.push_back(Group(first, 4));
            // Squad 0 of each group is its winner.
            for (u32 i = 0; i < 4; ++i) {
                squads[g].push_back(AddSquad());
                Enter(d, squads[g].back());
                Stand(sources[g], squads[g].back(), 2013, u8(12 - 3 * i));
            }
        }
        std::vector<u32> targets;
        for (u32 t = 0; t < c.m_uTargets; ++t)
            targets.push_back(Group(second, c.m_uTargetSize));
        AddRule(1, first, second, sources[0], 0, 0, 0, 0, "CreateGenericSquadTransfersAcrossGroupsFromDbRule");
        LoadAt2013();
        m_kManager->ApplyRoundRules(ZrDbRowRef::FromRecord(first));
        std::vector<std::pair<u32, u32>> expected;
        for (u32 t = 0; t < c.m_uTargets; ++t)
            for (const auto& [g, place] : c.m_vExpected[t])
                expected.emplace_back(squads[g][place], targets[t]);
        EXPECT_EQ(Transfers(), expected) << int(c.m_uTargetSize);
    }
}

TEST_F(DivisionManagerTest, MoveToRoundAppliesOnlyTransfersWithinTheDivision)
{
    const u32 d = GameDivision(2, "CUP");
    const u32 first = AddRound(d, 2, 1.0f, true);
    const u32 second = AddRound(d, 2, 0.5f);
    ZrRoundsDataTable::SetTotMatch(second, 2);
    const u32 g1 = Group(first, 2), g2 = Group(second, 2);
    const u32 other = Group(AddRound(GameDivision(1, "OTHER"), 1, 1.0f), 2);
    const u32 a = AddSquad(u"A"), b = AddSquad(u"B"), c = AddSquad(u"C");
    for (u32 s : {a, b, c}) {
        Enter(d, s);
        Stand(g1, s, 2013, 0);
    }
    const u32 calendar = AddCalendar(d, 2013);
    AddMatch(calendar, ZrDate(2013, 9, 1), 1, a, b, 1, 0);
    auto plan = [](u32 squad, u32 from, u32 to) {
        const ZrDbRowRef t = ManagerTransfer::GetBound()->CreateRow();
        ManagerTransfer::SetSquad(t.m_uRecord, ZrDbRowRef::FromRecord(squad));
        ManagerTransfer::SetGroupFrom(t.m_uRecord, ZrDbRowRef::FromRecord(from));
        ManagerTransfer::SetGroupTo(t.m_uRecord, ZrDbRowRef::FromRecord(to));
    };
    plan(a, g1, g2);
    plan(b, g1, g2);
    plan(c, g1, other);
    AddRule(1, first, second, g1, 1, 0, 1, 0, "MoveToRoundFromDbRule");
    LoadAt2013();
    m_kManager->GetDivisionAt(0)->m_kCalendar = ZrDbRowRef::FromRecord(calendar);
    m_kManager->ApplyRoundRules(ZrDbRowRef::FromRecord(first));
    EXPECT_EQ(Transfers(), (std::vector<std::pair<u32, u32>>{{c, other}}));
    ZrDbRowVector inSecond;
    ZrDataQuery(ManagerStanding::GetBound()).Equal(ManagerStanding::COLUMN_GROUP, ZrDbRowRef::FromRecord(g2)).Select(&inSecond);
    EXPECT_EQ(inSecond.size(), 2u);
    EXPECT_FALSE(ZrRoundsDataTable::GetActiveRound(first));
    EXPECT_TRUE(ZrRoundsDataTable::GetActiveRound(second));
    ZrDbRowVector matches;
    ZrCalendarMatchesDataTable::SelectByCalendar(ZrDbRowRef::FromRecord(calendar), &matches);
    EXPECT_EQ(matches.size(), 3u) << "the second round's two legs follow the first";
}

// The ties of a round are played side by side: every group's first legs fall on one date and its second legs on
// another, whatever the number of groups.
TEST_F(DivisionManagerTest, TheTiesOfARoundShareTheirDates)
{
    for (u16 matchesPerTie : {1, 2}) {
        SCOPED_TRACE(matchesPerTie);
        const u32 d = GameDivision(2, matchesPerTie == 1 ? "CUP1" : "CUP2");
        const u32 first = AddRound(d, 2, 1.0f, true);
        const u32 second = AddRound(d, 2, 0.5f);
        constexpr u32 TIES = 4;
        ZrRoundsDataTable::SetTotMatch(second, u16(TIES * matchesPerTie));
        const u32 g1 = Group(first, 2);
        const u32 calendar = AddCalendar(d, 2013);
        const u32 a = AddSquad(u"A"), b = AddSquad(u"B");
        AddMatch(calendar, ZrDate(2013, 9, 1), 1, a, b, 1, 0);
        for (u32 t = 0; t < TIES; ++t) {
            const u32 tie = Group(second, 2);
            for (u32 side = 0; side < 2; ++side) {
                const u32 squad = AddSquad(u"S");
                Enter(d, squad);
                Stand(tie, squad, 2013, 0);
            }
        }
        const u32 rule = AddRule(1, first, second, g1, 0, 0, 0, 0, "MoveToRoundFromDbRule");
        ManagerRule::SetDaysBetweenMatches(rule, 7);
        ManagerRule::SetDaysBetweenLegs(rule, 7);
        m_kManager->ClearDivisions();
        LoadAt2013();
        m_kManager->FindDivision(ZrDbRowRef::FromRecord(d))->m_kCalendar = ZrDbRowRef::FromRecord(calendar);
        m_kManager->ApplyRoundRules(ZrDbRowRef::FromRecord(first));
        ZrDbRowVector matches;
        ZrCalendarMatchesDataTable::SelectByCalendar(ZrDbRowRef::FromRecord(calendar), &matches);
        ASSERT_EQ(matches.size(), 1 + TIES * matchesPerTie);
        std::set<u64> dates[2];
        for (const ZrDbRowRef& m : matches)
            if (ZrCalendarMatchesDataTable::GetDate(m.m_uRecord).GetMonth() != 9 ||
                ZrCalendarMatchesDataTable::GetDate(m.m_uRecord).GetMonthDay() != 1)
                dates[ZrCalendarMatchesDataTable::GetLeg(m.m_uRecord) - 1].insert(
                    ZrCalendarMatchesDataTable::GetDate(m.m_uRecord).m_uDate);
        EXPECT_EQ(dates[0].size(), 1u);
        EXPECT_EQ(dates[1].size(), matchesPerTie == 2 ? 1u : 0u);
    }
}

TEST_F(DivisionManagerTest, UnknownRulesAndForeignRoundsAreLoggedAndSkipped)
{
    League l = MakeLeague(4, "LEAGUE");
    const u32 down = Group(AddRound(GameDivision(1, "DOWN"), 1, 1.0f), 4);
    AddRule(1, l.m_uRound, 0, l.m_uGroup, 0, 0, 0, 0, "DeleteEverything");
    AddRule(2, l.m_uRound, 0, l.m_uGroup, 0, 0, 1, down, "RelegateAndPromoteClubsFromDbRule");
    LoadAt2013();
    u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(m_kManager->ApplyRoundRules(ZrDbRowRef::FromRecord(l.m_uRound)));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "unknown rule \"DeleteEverything\""), 1u);
    EXPECT_EQ(Transfers().size(), 1u);

    // A round whose division the manager does not hold.
    DivisionToPlayScope scope(2);
    m_kManager->ClearDivisions();
    m_kManager->LoadDivisions();
    sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kManager->ApplyRoundRules(ZrDbRowRef::FromRecord(l.m_uRound)));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "belongs to no division held here"), 1u);
    EXPECT_EQ(Transfers().size(), 1u);
}

//-----------------------------------------------------------------------------
// Content check
//-----------------------------------------------------------------------------

TEST_F(DivisionManagerTest, BrokenContentGivesItsLine)
{
    struct Case
    {
        const char* m_pName;
        void (*m_pBreak)(DivisionManagerTest*, League&);
        const char* m_pLine;
    };
    const Case cases[] = {
        {"sound", [](DivisionManagerTest*, League&) {}, nullptr},
        {"group of 0 squads", [](DivisionManagerTest* t, League& l) { t->Group(l.m_uRound, 0, u"Empty"); },
         "group Empty of round"},
        {"promotion larger than the table",
         [](DivisionManagerTest* t, League& l) {
             t->AddRule(1, l.m_uRound, 0, l.m_uGroup, 5, l.m_uGroup, 0, 0, "RelegateAndPromoteClubsFromDbRule");
         },
         "moves 5 up and 0 down"},
        {"unknown rule",
         [](DivisionManagerTest* t, League& l) { t->AddRule(1, l.m_uRound, 0, l.m_uGroup, 0, 0, 0, 0, "Explode"); },
         "unknown rule \"Explode\""},
        {"script name with a separator",
         [](DivisionManagerTest*, League& l) {
             ZrDivisionsDataTable::SetScriptName(l.m_uDivision, ZrString16(u"x/League.lua"));
         },
         "is not a bare .lua file name"},
        {"no type-0 division",
         [](DivisionManagerTest*, League&) {
             ZrDbRowVector rows;
             ZrDivisionsDataTable::SelectGameDivisions(&rows);
             for (const ZrDbRowRef& r : rows)
                 if (ZrDivisionsDataTable::GetDivisionType(r.m_uRecord) == 0)
                     ZrDivisionsDataTable::SetDivisionType(r.m_uRecord, 1);
         },
         "no division of type 0"},
        {"round without a next-round rule",
         [](DivisionManagerTest* t, League& l) { t->Group(t->AddRound(l.m_uDivision, 2, 0.5f), 2); },
         "has no rule that schedules the next round"},
        {"next round cannot be scheduled",
         [](DivisionManagerTest* t, League& l) {
             const u32 next = t->AddRound(l.m_uDivision, 2, 0.5f);
             t->Group(next, 1, u"Alone");
             t->AddRule(1, l.m_uRound, next, l.m_uGroup, 0, 0, 0, 0, "MoveToRoundFromDbRule");
         },
         "group Alone of 1 squads cannot be scheduled"},
        {"duplicate label", [](DivisionManagerTest* t, League&) { t->GameDivision(1, "LEAGUE"); },
         "its label is not unique"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        League l = MakeLeague(4, "LEAGUE");
        GameDivision(0, "FRIENDLY", true, u"Friendly.lua");
        c.m_pBreak(this, l);
        m_kManager->LoadDivisions();
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        const u32 problems = m_kManager->CheckContent();
        if (!c.m_pLine) {
            EXPECT_EQ(problems, 0u) << c.m_pName << ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
            continue;
        }
        EXPECT_GE(problems, 1u) << c.m_pName;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, c.m_pLine), 1u)
            << c.m_pName << ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
    }
}
