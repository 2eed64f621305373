// ZrWorldGenerator_test: the hand-written worlds generate into images whose rows stay within the ranges the tables
// allow, and bad descriptions are refused with one line naming the fault. That one seed gives the same bytes is
// tested on the tool itself, across two processes (tools/ZrWorldToolTest.cmake).
#include "tools/world/ZrWorldGenerator.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataCache.h"
#include "data/ZrDivisionData.h"
#include "data/ZrFormationData.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataSchema.h"
#include "data/ZrDataTable.h"
#include "db/ZrDb.h"
#include "db/ZrDbRowRef.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"
#include "io/ZrMemStream.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestSimulationConfig.h"
#include "tools/world/ZrWorldWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
std::string ReadWorld(const char* name)
{
    std::ifstream in(std::string(BTV_WORLD_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ParseText(const std::string& text, ZrWorldDescription* out)
{
    return out->Parse(reinterpret_cast<const u8*>(text.data()), u32(text.size()));
}

// The three images of a description and seed, as saved bytes.
struct Images
{
    std::string m_astrBytes[ZrDataSchema::DATABASE_COUNT];
};

// The game's pitch boxes, which the generator places formations on and the game derives roles from.
const ZrFormationInformation& GameBoxes()
{
    static ZrFormationInformation* s_pBoxes = [] {
        auto* boxes = new ZrFormationInformation();
        std::string bytes = ReadWorld("../Scripts/Formation/FormationBoxes.xml");
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(bytes.data()),
                                                           u32(bytes.size()), &line);
        EXPECT_TRUE(root && boxes->ParseRoot(root.Get()));
        return boxes;
    }();
    return *s_pBoxes;
}

Images Generate(const char* world, u32 seed)
{
    Images images;
    ZrWorldDescription description;
    EXPECT_TRUE(ParseText(ReadWorld(world), &description));
    ZrWorld model;
    EXPECT_TRUE(ZrWorldGenerator(description, seed, &GameBoxes()).Generate(&model));
    ZrDb* dbs[ZrDataSchema::DATABASE_COUNT];
    for (ZrDb*& db : dbs)
        db = ZrDb::Create();
    EXPECT_TRUE(ZrWorldWriter::Write(model, dbs));
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        ZrMemStream stream;
        EXPECT_TRUE(dbs[d]->Save(&stream));
        images.m_astrBytes[d].assign(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
        ZrDb::Destroy(dbs[d]);
    }
    return images;
}

// A loaded main image read back through the engine, by table and column name.
class MainImage
{
public:
    explicit MainImage(const std::string& bytes) : m_pDb(ZrDb::Create())
    {
        ZrMemStream stream(bytes.data(), bytes.size());
        u16 revision = 0;
        m_bLoaded = m_pDb->Load(&stream, &revision);
    }
    ~MainImage() { ZrDb::Destroy(m_pDb); }

    bool IsLoaded() const { return m_bLoaded; }

    std::vector<u32> Records(const char* table) const
    {
        std::vector<u32> records;
        const ZrDbTable* t = Table(table);
        if (t) {
            t->ForEachRecord(
                [](const ZrDbRowRef& row, void* out) {
                    static_cast<std::vector<u32>*>(out)->push_back(row.m_uRecord);
                    return true;
                },
                &records);
        }
        return records;
    }

    ZrDbValue Value(const char* table, u32 record, const char* column) const
    {
        ZrDbValue v;
        const ZrDbTable* t = Table(table);
        i32 c = t->FindColumn(column);
        EXPECT_GE(c, 0) << table << "." << column;
        v.BindRecord(record, t->GetColumn(u32(c)));
        return v;
    }
    u64 Uint(const char* table, u32 record, const char* column) const { return Value(table, record, column).GetUint(); }
    i64 Int(const char* table, u32 record, const char* column) const { return Value(table, record, column).GetInt(); }
    u32 Ref(const char* table, u32 record, const char* column) const
    {
        return Value(table, record, column).GetRecord();
    }
    std::u16string Text(const char* table, u32 record, const char* column) const
    {
        char16_t units[300];
        u32 n = Value(table, record, column).CopyText16(units, 300);
        return std::u16string(units, n);
    }
    std::string Label8(const char* table, u32 record, const char* column) const
    {
        const char* text = Value(table, record, column).GetText8();
        return text ? text : "";
    }

private:
    const ZrDbTable* Table(const char* name) const
    {
        i32 t = m_pDb->FindTable(name);
        EXPECT_GE(t, 0) << name;
        return t >= 0 ? m_pDb->GetTable(u32(t)) : nullptr;
    }

    ZrDb* m_pDb;
    bool m_bLoaded = false;
};

bool IsRole(i64 code)
{
    static const std::set<i64> s_kRoles = {64, 65, 69, 73, 81, 101, 105, 66, 98, 82, 102, 106, 99, 67, 70, 74};
    return s_kRoles.count(code) != 0;
}

class WorldGeneratorTest : public testing::Test
{
protected:
    void SetUp() override { ZrLogger::Create(); }
};
} // namespace

// The default world, read back from its saved main image: every row this generator writes is in range and
// the world has the shape its description asks for.
TEST_F(WorldGeneratorTest, DefaultWorldRowsAreInRange)
{
    Images images = Generate("Default.xml", 1);
    MainImage main(images.m_astrBytes[ZrDataSchema::DATABASE_MAIN]);
    ASSERT_TRUE(main.IsLoaded());

    std::vector<u32> nations = main.Records("Nations");
    ASSERT_EQ(nations.size(), 6u);
    for (u32 n : nations) {
        EXPECT_LE(main.Int("Nations", n, "eClimate"), 4);
        EXPECT_GE(main.Int("Nations", n, "eClimate"), 0);
        EXPECT_FALSE(main.Text("Nations", n, "strName").empty());
        EXPECT_FALSE(main.Text("Nations", n, "strLabel").empty());
    }

    // 6 x (2 leagues + cup) + continental cup + friendly division, every one played in the game.
    std::vector<u32> divisions = main.Records("Divisions");
    ASSERT_EQ(divisions.size(), 20u);
    std::map<u64, u32> byType;
    std::set<std::string> labels;
    std::map<u32, u64> declaredSquads;
    for (u32 v : divisions) {
        byType[main.Uint("Divisions", v, "uDivisionType")]++;
        labels.insert(main.Label8("Divisions", v, "strLabel"));
        EXPECT_EQ(main.Uint("Divisions", v, "uGameDivision"), 1u);
        declaredSquads[v] = main.Uint("Divisions", v, "uTotSquads");
        if (main.Uint("Divisions", v, "uDivisionType") == 1) {
            EXPECT_GE(declaredSquads[v], 18u);
            EXPECT_LE(declaredSquads[v], 20u);
        }
    }
    EXPECT_EQ(labels.size(), divisions.size()) << "labels are distinct";
    EXPECT_EQ(byType, (std::map<u64, u32>{{0, 1}, {1, 12}, {2, 6}, {3, 1}}));

    std::vector<u32> squads = main.Records("Squads");
    EXPECT_GE(squads.size(), 230u);
    EXPECT_LE(squads.size(), 270u);
    std::set<u32> towns, stadiums;
    for (u32 s : squads) {
        towns.insert(main.Ref("Squads", s, "pTown"));
        stadiums.insert(main.Ref("Squads", s, "pStadium"));
        EXPECT_NE(main.Ref("Squads", s, "pNation"), 0u);
        EXPECT_FALSE(main.Text("Squads", s, "strCoachName").empty());
    }
    towns.erase(0);
    stadiums.erase(0);
    EXPECT_EQ(towns.size(), squads.size()) << "a town per squad";
    EXPECT_EQ(stadiums.size(), squads.size()) << "a stadium per squad";

    std::map<u32, u64> members;
    for (u32 m : main.Records("DivisionsSquads")) {
        EXPECT_EQ(main.Uint("DivisionsSquads", m, "bActive"), 1u);
        EXPECT_NE(main.Ref("DivisionsSquads", m, "pSquad"), 0u);
        members[main.Ref("DivisionsSquads", m, "pDivision")]++;
    }
    EXPECT_EQ(members, declaredSquads) << "uTotSquads counts the division's rows";

    // Squads of 22 to 30: 3 goalkeepers, 6 to 12 defenders and midfielders, 3 to 9 attackers, by first role.
    std::map<u32, std::array<u32, 4>> lines;
    std::array<u32, 4> freeLines = {};
    std::set<u64> ids;
    std::set<u32> persons, faces;
    std::vector<u32> players = main.Records("Players");
    for (u32 p : players) {
        ids.insert(main.Uint("Players", p, "uPlayerId"));
        persons.insert(main.Ref("Players", p, "pPerson"));
        i64 role = main.Int("Players", p, "eFirstRole");
        ASSERT_TRUE(IsRole(role)) << role;
        const u32 squad = main.Ref("Players", p, "pSquad");
        if (squad)
            lines[squad][role & 3]++;
        else
            ++freeLines[role & 3];
        for (const char* r : {"eSecondRole", "eThirdRole", "eFourthRole"}) {
            i64 other = main.Int("Players", p, r);
            EXPECT_TRUE(other == 0 || IsRole(other)) << other;
        }
        for (const char* skill : {"iSpeed", "iHandling", "iFinishing", "iPassing", "iMarking", "iTeamWork"}) {
            EXPECT_GE(main.Int("Players", p, skill), 0);
            EXPECT_LE(main.Int("Players", p, skill), 100);
        }
        EXPECT_NE(main.Ref("Players", p, "pBirthPlace"), 0u);
        EXPECT_FALSE(main.Text("Players", p, "strSurname").empty());
        // The head as the faces script reads it: a face of 16, a hair colour of 6, no hat, glasses 1-4 or none.
        const u64 head = main.Uint("Players", p, "uHeadData");
        EXPECT_LT(head >> 56, 16u);
        EXPECT_LT((head >> 48) & 0xFF, 6u);
        EXPECT_EQ((head >> 44) & 15, 15u);
        const u64 glasses = (head >> 40) & 15;
        EXPECT_TRUE(glasses == 15 || (glasses >= 1 && glasses <= 4)) << glasses;
        EXPECT_EQ(head & 0xFFFFFFFFFFull, 0u);
        faces.insert(u32(head >> 56));
    }
    EXPECT_EQ(faces.size(), 16u) << "every face is worn";
    EXPECT_EQ(ids.size(), players.size()) << "uPlayerId is unique";
    persons.erase(0);
    EXPECT_EQ(persons.size(), players.size()) << "a Persons row each";
    EXPECT_EQ(main.Records("Persons").size(), players.size());
    // Each person is in his player's squad; traits spread over -100..100, both signs present.
    i64 lowest = 0, highest = 0;
    for (u32 p : players) {
        const u32 person = main.Ref("Players", p, "pPerson");
        EXPECT_EQ(main.Ref("Persons", person, "pSquad"), main.Ref("Players", p, "pSquad"));
        for (const char* trait : {"iOpenness", "iConscientiousness", "iExtroversion", "iAgreeableness", "iNeuroticism"}) {
            const i64 v = main.Int("Persons", person, trait);
            EXPECT_GE(v, -100);
            EXPECT_LE(v, 100);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    EXPECT_LT(lowest, -90);
    EXPECT_GT(highest, 90);
    // One personality trait of each group; some players drink (BOOZER 24), some never do (TEETOTAL 12).
    u32 boozers = 0, teetotallers = 0;
    for (u32 p : players) {
        const i64 first = main.Int("Players", p, "uFirstTrait");
        EXPECT_GE(first, 1);
        EXPECT_LE(first, 24);
        EXPECT_GE(main.Int("Players", p, "uSecondTrait"), 26);
        EXPECT_LE(main.Int("Players", p, "uSecondTrait"), 41);
        EXPECT_GE(main.Int("Players", p, "uThirdTrait"), 43);
        EXPECT_LE(main.Int("Players", p, "uThirdTrait"), 62);
        boozers += first == 24 ? 1 : 0;
        teetotallers += first == 12 ? 1 : 0;
    }
    EXPECT_GT(boozers, 0u);
    EXPECT_GT(teetotallers, 0u);
    ASSERT_EQ(lines.size(), squads.size());
    // A few free players of each nation, every line among them.
    const u32 nationCount = u32(nations.size());
    EXPECT_EQ(freeLines[0] + freeLines[1] + freeLines[2] + freeLines[3],
              nationCount * ZrWorldGenerator::FREE_PLAYERS_PER_NATION);
    for (u32 line = 0; line < 4; ++line)
        EXPECT_GE(freeLines[line], nationCount) << line;
    for (const auto& [squad, count] : lines) {
        u32 total = count[0] + count[1] + count[2] + count[3];
        EXPECT_GE(total, 22u);
        EXPECT_LE(total, 30u);
        EXPECT_EQ(count[0], 3u);
        EXPECT_TRUE(count[1] >= 6 && count[1] <= 12) << count[1];
        EXPECT_TRUE(count[2] >= 6 && count[2] <= 12) << count[2];
        EXPECT_TRUE(count[3] >= 3 && count[3] <= 9) << count[3];
    }

    for (u32 r : main.Records("Referees")) {
        EXPECT_NE(main.Ref("Referees", r, "pNationality"), 0u);
        EXPECT_NE(main.Ref("Referees", r, "pDivision"), 0u);
    }
    EXPECT_FALSE(main.Records("Referees").empty());
    EXPECT_EQ(main.Records("Behavior").size(), 3u);
    // One Status row holds the start date; the user's tables and the relations start empty.
    ASSERT_EQ(main.Records("Status").size(), 1u);
    const ZrDbValue cell = main.Value("Status", main.Records("Status")[0], "kDate");
    const ZrDate start = ZrDbValue::ToDate(cell.GetRef());
    EXPECT_EQ(start.GetMonth(), 7u);
    EXPECT_EQ(start.GetMonthDay(), 1u);
    for (const char* table : {"Relations", "UserPlayers", "UserPersons", "UserSquads", "UserPlayersIssues",
                              "UserPlayersInjuries"})
        EXPECT_TRUE(main.Records(table).empty()) << table;
    for (const char* table : {"PlayersNames", "PlayersSurnames", "CoachesNames", "CoachesSurnames", "RefereesNames",
                              "RefereesSurnames", "Coaches", "FakeNames"})
        EXPECT_FALSE(main.Records(table).empty()) << table;
    // The name tables count the players who carry each name.
    u64 counted = 0;
    for (u32 n : main.Records("PlayersSurnames"))
        counted += main.Uint("PlayersSurnames", n, "uCount");
    EXPECT_EQ(counted, players.size());
}

// The program binds every table of the generated images, 3 + 2 + 55, without a line logged.
TEST_F(WorldGeneratorTest, DefaultWorldBindsWithoutALogLine)
{
    Images images = Generate("Default.xml", 1);
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ASSERT_NE(data, nullptr);
    u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    u32 version = 0;
    ZrMemStream formation(images.m_astrBytes[0].data(), images.m_astrBytes[0].size());
    ZrMemStream training(images.m_astrBytes[1].data(), images.m_astrBytes[1].size());
    ZrMemStream main(images.m_astrBytes[2].data(), images.m_astrBytes[2].size());
    EXPECT_TRUE(data->LoadFormationDb(&formation, version) && data->BindFormationTables());
    EXPECT_TRUE(data->LoadTrainDb(&training, version) && data->BindTrainTables());
    EXPECT_TRUE(data->LoadMainDb(&main, version) && data->BindMainTables());
    EXPECT_TRUE(data->IsFormationDbLoaded() && data->IsTrainDbLoaded() && data->IsMainDbLoaded());
    for (u32 slot = 0; slot < ZrDataSchema::TABLE_COUNT; ++slot) {
        ASSERT_NE(data->GetTable(slot), nullptr) << ZrDataSchema::GetTable(slot)->m_pName;
        EXPECT_TRUE(data->GetTable(slot)->IsBound()) << ZrDataSchema::GetTable(slot)->m_pName;
    }
    EXPECT_EQ(ZrLogger::GetSequence(ZrLogger::s_pSingleton), before) << "no line logged";
    EXPECT_EQ(data->GetNationsTable()->GetLiveRowCount(), 6u);
    EXPECT_GT(data->GetPlayersTable()->GetLiveRowCount(), 22u * 230u);
    ZrDataDatabase::DestroyInstance();
}

namespace
{
// What a formation holds, read through the formation wrapper: tactics, takers and every position.
std::vector<std::string> Snapshot(const ZrFormationData& f)
{
    using Settings = ZrFormationsSettingsDataTable;
    using Places = ZrFormationsPlayerSettingsDataTable;
    std::vector<std::string> values;
    u32 r = f.GetRecord();
    values.push_back(std::string(ZrNarrow(Settings::GetName(r)).CStr()));
    for (u32 c = 36; c <= 41; ++c)
        values.push_back(std::to_string(ZrDataTable::ReadField<i8>(Settings::GetBound()->GetColumn(c), r)));
    for (u32 i = 0; i < ZrFormationData::SET_PIECE_COUNT; ++i)
        values.push_back(std::to_string(f.GetSetPieceTakerPosition(i)));
    for (u32 p = 0; p < ZrFormationData::POSITION_COUNT; ++p) {
        u32 row = f.GetPositionSettings(p);
        ZrVec2 place = f.GetPositionCoordinates(p);
        values.push_back(std::to_string(Places::GetFormationRoleId(row)) + " " + std::to_string(place.m_fX) + " " +
                         std::to_string(place.m_fY) + " " + std::to_string(Places::GetRole(row)) + " " +
                         std::to_string(f.GetMentalityTypeOfPosition(p)) + " " +
                         std::to_string(f.GetTacklingTypeOfPosition(p)) + " " +
                         std::to_string(f.GetPressingTypeOfPosition(p)) + " " +
                         std::to_string(f.GetMarkingTargetOfPosition(p)) + " " +
                         std::to_string(f.GetPlayerOfPosition(p)));
    }
    return values;
}
} // namespace

// Every squad has its formation of its own players on places of their stored roles; the stock and special
// formations are there, and a match copy round trip leaves the default as it was.
TEST_F(WorldGeneratorTest, DefaultWorldFormations)
{
    Images images = Generate("Default.xml", 1);
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrFormationInformation::DestroyInstance();
    ZrFormationInformation::CreateInstance();
    std::string boxes = ReadWorld("../Scripts/Formation/FormationBoxes.xml");
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(boxes.data()), u32(boxes.size()),
                                                       &line);
    ASSERT_TRUE(root && ZrFormationInformation::Instance()->ParseRoot(root.Get()));
    u32 version = 0;
    ZrMemStream formation(images.m_astrBytes[0].data(), images.m_astrBytes[0].size());
    ZrMemStream main(images.m_astrBytes[2].data(), images.m_astrBytes[2].size());
    ASSERT_TRUE(data->LoadFormationDb(&formation, version) && data->BindFormationTables());
    ASSERT_TRUE(data->LoadMainDb(&main, version) && data->BindMainTables());
    u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);

    std::set<u32> roleIds;
    u32 places = data->GetFormationsPlayerSettingsTable()->GetRowCount();
    for (u32 slot = 0; slot < places; ++slot)
        EXPECT_TRUE(roleIds.insert(ZrFormationsPlayerSettingsDataTable::GetFormationRoleId(
                                       data->GetFormationsPlayerSettingsTable()->GetRowAt(slot).m_uRecord))
                        .second);

    ZrSquadsDataTable* squads = data->GetSquadsTable();
    u32 count = 0;
    for (u32 slot = 0; slot < squads->GetRowCount(); ++slot) {
        u32 squad = squads->GetRowAt(slot).m_uRecord;
        ZrDbRowVector rows;
        ZrFormationsSettingsDataTable::SelectByFormationId(ZrSquadsDataTable::GetCurrentFormationId(squad), &rows);
        ASSERT_EQ(rows.size(), 1u) << slot;
        ZrFormationData f(rows[0].m_uRecord);
        EXPECT_EQ(f.GetType(), 1u);
        std::set<u32> players;
        for (u32 p = 0; p < ZrFormationData::POSITION_COUNT; ++p) {
            u32 player = f.GetPlayerOfPosition(p);
            ASSERT_NE(player, 0u) << slot << " " << p;
            EXPECT_EQ(ZrPlayersDataTable::GetSquad(player).m_uRecord, squad);
            players.insert(player);
            u32 row = f.GetPositionSettings(p);
            u32 stored = ZrFormationsPlayerSettingsDataTable::GetRole(row);
            ZrVec2 place(ZrFormationsPlayerSettingsDataTable::GetPositionX(row),
                         ZrFormationsPlayerSettingsDataTable::GetPositionY(row));
            EXPECT_EQ(ZrFormationData::GetRoleOfCoordinates(place), stored) << slot << " " << p;
            if (p < ZrFormationData::PITCH_POSITIONS) {
                EXPECT_EQ(f.GetRoleOfPosition(p), stored) << slot << " " << p;
            }
        }
        EXPECT_EQ(players.size(), 18u);
        for (u32 i = 0; i < ZrFormationData::SET_PIECE_COUNT; ++i) {
            u32 position = f.GetSetPieceTakerPosition(i);
            EXPECT_GE(position, 1u);
            EXPECT_LT(position, ZrFormationData::PITCH_POSITIONS);
        }
        ++count;
    }
    EXPECT_EQ(count, 246u);

    ZrFormationData stock = ZrFormationData::GetDefault442();
    ASSERT_FALSE(stock.IsNull());
    ZrString16 text;
    stock.GetLineUpText(&text);
    EXPECT_STREQ(ZrNarrow(text).CStr(), "4-4-2");
    ZrFormationData def = ZrFormationData::GetDefault();
    ASSERT_FALSE(def.IsNull());
    EXPECT_EQ(def.GetType(), 2u);
    EXPECT_EQ(ZrFormationData::GetDefaultForOtherSquads().GetType(), 16u);
    EXPECT_EQ(ZrFormationData::FindFirstOfType(8).GetType(), 8u);

    std::vector<std::string> kept = Snapshot(def);
    ZrFormationData::BeginMatchCopy();
    ZrFormationData::EndMatchCopy();
    EXPECT_EQ(Snapshot(def), kept);
    EXPECT_EQ(ZrLogger::GetSequence(ZrLogger::s_pSingleton), before) << "no line logged";
    ZrDataDatabase::DestroyInstance();
}

// The small world of the tests: one nation, two leagues of 4 to 8 squads, its cup and a friendly division.
TEST_F(WorldGeneratorTest, SmallWorldGenerates)
{
    Images images = Generate("Small.xml", 1);
    MainImage main(images.m_astrBytes[ZrDataSchema::DATABASE_MAIN]);
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(main.Records("Nations").size(), 1u);
    std::multiset<u64> types;
    for (u32 v : main.Records("Divisions")) {
        types.insert(main.Uint("Divisions", v, "uDivisionType"));
        if (main.Uint("Divisions", v, "uDivisionType") == 1) {
            EXPECT_GE(main.Uint("Divisions", v, "uTotSquads"), 4u);
            EXPECT_LE(main.Uint("Divisions", v, "uTotSquads"), 8u);
        }
    }
    EXPECT_EQ(types, (std::multiset<u64>{0, 1, 1, 2}));
    EXPECT_EQ(main.Records("Squads").size(), 12u);
}

// Each fault of a description refuses it with exactly one error line that names the fault.
TEST_F(WorldGeneratorTest, RefusesBadDescriptions)
{
    const std::string small = ReadWorld("Small.xml");
    ASSERT_FALSE(small.empty());
    struct Case
    {
        const char* m_pFrom;
        const char* m_pTo;
        const char* m_pLine;
        const char* m_pAlsoFrom = nullptr;
        const char* m_pAlsoTo = nullptr;
    };
    const Case cases[] = {
        {"climate=\"2\"", "climate=\"5\"", "attribute \"climate\" must be a whole number from 0 to 4"},
        {"climate=\"2\"", "climate=\"-1\"", "attribute \"climate\" must be a whole number"},
        {"language=\"mini\"", "language=\"maxi\"", "no <language> of that id"},
        {"label=\"MIN_LEAGUE_2\"", "label=\"MIN_LEAGUE_1\"", "a competition of that label exists"},
        {"label=\"MIN_CUP\"", "label=\"MIN_CUP_WITH_A_LABEL_OF_33_CHARS!\"", "must hold 1 to 32 characters"},
        {"label=\"MIN_CUP\"", "label=\"MIN&#233;CUP\"", "holds a character it cannot keep"},
        {"squads=\"4\"", "squads=\"1\"", "attribute \"squads\" must be a whole number from 2 to 250"},
        {"<behavior violence=\"5\"", "<ignored violence=\"5\"", "<ignored>: unknown element"},
        {"#C8102E", "C8102E", "colours are written #RRGGBB"},
        {"substitutions=\"3\"", "substitutions=\"6\"", "more substitutions than players on the bench"},
        {"<cup ", "<league squads=\"3\" ", "a nation needs a <league> and a <cup>"},
        {"townEnds=\"by,holm,vik,stad,dal\"", "townEnds=\", ,\"", "attribute \"townEnds\" lists nothing"},
        {"importance=\"0.8\"", "importance=\"nan\"", "attribute \"importance\" must be a number"},
        {"<world ", "<planet ", "the root element must be <world>", "</world>", "</planet>"},
        {"</world>", "</worl>", "not well-formed XML"},
    };
    for (const Case& c : cases) {
        std::string text = small;
        size_t at = text.find(c.m_pFrom);
        ASSERT_NE(at, std::string::npos) << c.m_pFrom;
        text.replace(at, std::strlen(c.m_pFrom), c.m_pTo);
        if (c.m_pAlsoFrom)
            text.replace(text.find(c.m_pAlsoFrom), std::strlen(c.m_pAlsoFrom), c.m_pAlsoTo);
        ZrWorldDescription description;
        u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(ParseText(text, &description)) << c.m_pTo;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "World description"), 1u) << c.m_pTo;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, c.m_pLine), 1u) << c.m_pTo;
        EXPECT_TRUE(description.m_vNations.empty()) << "a refused description leaves nothing behind";
    }
}

namespace
{
// The world's images loaded and bound as the game binds them, with the project's simulation configuration.
class BoundWorld
{
public:
    explicit BoundWorld(const Images& images)
    {
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
        ZrDataDatabase* data = ZrDataDatabase::Instance();
        u32 version = 0;
        ZrMemStream formation(images.m_astrBytes[0].data(), images.m_astrBytes[0].size());
        ZrMemStream training(images.m_astrBytes[1].data(), images.m_astrBytes[1].size());
        ZrMemStream main(images.m_astrBytes[2].data(), images.m_astrBytes[2].size());
        m_bBound = data->LoadFormationDb(&formation, version) && data->BindFormationTables() &&
                   data->LoadTrainDb(&training, version) && data->BindTrainTables() &&
                   data->LoadMainDb(&main, version) && data->BindMainTables();
    }
    ~BoundWorld()
    {
        ZrDataCacheRegistry::Flush();
        ZrDataDatabase::DestroyInstance();
    }
    bool m_bBound = false;
};

// Generation with the project's configuration, as zrworld runs it; false when a kit was left clashing.
Images GenerateWithConfig(const char* world, u32 seed, bool* quiet)
{
    if (!ZrSimulationConfig::Instance())
        ZrSimulationConfig::CreateInstance();
    EXPECT_TRUE(ZrTestLoadSimulationConfig());
    u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Images images = Generate(world, seed);
    *quiet = ZrLogger::GetSequence(ZrLogger::s_pSingleton) == before;
    return images;
}

std::vector<u32> Rows(const ZrDataTable* table)
{
    std::vector<u32> rows;
    for (u32 slot = 0; slot < table->GetRowCount(); ++slot)
        if (u32 record = table->GetRowAt(slot).m_uRecord)
            rows.push_back(record);
    return rows;
}
} // namespace

// Both worlds: every squad's kits tell apart and any two squads of a league can meet; the stored summaries are the
// game's own (a second run changes no byte); short names are the game's and differ within a league; each league has
// one active round with one group, which a division start fills with each squad once.
TEST_F(WorldGeneratorTest, KitsNamesAndLeagueRounds)
{
    for (const char* world : {"Default.xml", "Small.xml"}) {
        SCOPED_TRACE(world);
        bool quiet = false;
        Images images = GenerateWithConfig(world, 3, &quiet);
        EXPECT_TRUE(quiet) << "no kit was left clashing";
        BoundWorld bound(images);
        ASSERT_TRUE(bound.m_bBound);
        ZrDataDatabase* data = ZrDataDatabase::Instance();

        for (u32 s : Rows(data->GetSquadsTable())) {
            ZrSquadData squad(s);
            u8 before[4][100], after[4][100];
            for (u32 k = 0; k < 4; ++k) {
                ASSERT_EQ(squad.ReadKitDescription(k / 2, k % 2, before[k], 100), 100u);
                EXPECT_EQ(before[k][63], 5);
                for (u32 layer = 48; layer <= 54; ++layer)
                    EXPECT_TRUE(before[k][layer] < 41 || before[k][layer] == 255);
                EXPECT_EQ(before[k][61] & 15, before[0][61] & 15) << "one vest for the four kits";
            }
            squad.GenerateKits();
            for (u32 k = 0; k < 4; ++k) {
                squad.ReadKitDescription(k / 2, k % 2, after[k], 100);
                EXPECT_EQ(std::memcmp(before[k], after[k], 64), 0);
            }
            ZrKitColorClash::Kit home = squad.GetKitClashPair(0, false), away = squad.GetKitClashPair(1, false);
            EXPECT_TRUE(ZrKitColorClash::AreKitsDistinct(home, away));
            for (u32 k = 0; k < 2; ++k)
                EXPECT_TRUE(ZrKitColorClash::IsDistinctFromBoth(squad.GetKitClashPair(k, true), home, away));
            ZrDataBlock logo = ZrSquadsDataTable::GetLogo(s);
            ASSERT_EQ(logo.m_uLength, 48u);
            EXPECT_EQ(std::memcmp(logo.m_pBytes + 2, before[0] + 2, 4), 0) << "the logo wears the first kit";
            EXPECT_EQ(ZrSquadsDataTable::GetShortName(s), ZrSquadData::MakeShortName(ZrSquadsDataTable::GetName(s)));
        }

        for (u32 v : Rows(data->GetDivisionsTable())) {
            if (ZrDivisionsDataTable::GetDivisionType(v) != ZrDivisionData::TYPE_LEAGUE)
                continue;
            ZrDivisionData league(v);
            std::vector<ZrSquadData> squads;
            ZrDivisionData::CollectFilteredRows(league, &squads);
            u32 n = u32(squads.size());
            std::set<std::u16string> shortNames;
            for (size_t a = 0; a < squads.size(); ++a) {
                ZrString16 name = ZrSquadsDataTable::GetShortName(squads[a].GetRecord());
                EXPECT_TRUE(shortNames.insert(std::u16string(name.m_pText, name.m_uLength)).second);
                for (size_t b = a + 1; b < squads.size(); ++b) {
                    bool meet = false;
                    for (u32 i = 0; i < 2 && !meet; ++i)
                        for (u32 j = 0; j < 2 && !meet; ++j) {
                            ZrKitColorClash::GoalkeeperChoice choice{};
                            meet = ZrKitColorClash::ChooseGoalkeeperKits(
                                squads[a].GetKitClashPair(i, false), squads[b].GetKitClashPair(j, false),
                                squads[a].GetKitClashPair(0, true), squads[a].GetKitClashPair(1, true),
                                squads[b].GetKitClashPair(0, true), squads[b].GetKitClashPair(1, true), &choice);
                        }
                    EXPECT_TRUE(meet) << a << " against " << b;
                }
            }

            std::vector<ZrRoundData> rounds;
            league.GetRounds(&rounds);
            ASSERT_EQ(rounds.size(), 1u);
            ZrDbRowRef round = league.GetActiveRound();
            ASSERT_EQ(round.m_uRecord, rounds[0].GetRecord());
            EXPECT_EQ(ZrRoundsDataTable::GetTotFixtures(round.m_uRecord), 2 * (n - 1));
            EXPECT_EQ(ZrRoundsDataTable::GetTotMatch(round.m_uRecord), n * (n - 1));
            EXPECT_GT(ZrRoundsDataTable::GetStartWeek(round.m_uRecord), 0);
            ZrDbRowVector groups;
            ZrRoundsDataTable::GetGroupsOfRound(round, &groups);
            ASSERT_EQ(groups.size(), 1u);
            EXPECT_EQ(ZrGroupsDataTable::GetTotSquads(groups[0].m_uRecord), n);

            ASSERT_TRUE(ZrSquadGroupData::InitForDivision(league, 2013));
            std::vector<ZrSquadGroupData> rows;
            ZrDivisionData::GetSquadGroups(groups[0], league, 2013, &rows);
            std::multiset<u32> members;
            for (const ZrSquadGroupData& row : rows)
                members.insert(ZrSquadsGroupsDataTable::GetSquad(row.GetRecord()).m_uRecord);
            std::multiset<u32> expected;
            for (const ZrSquadData& squad : squads)
                expected.insert(squad.GetRecord());
            EXPECT_EQ(members, expected);
        }
    }
}

// Rounds carry language keys the language file defines: a league's round numbers its match days ("%1"), a cup's
// rounds name their stage down to the final, the continental cup opening with its groups.
TEST_F(WorldGeneratorTest, RoundsAreNamedByTheLanguagesStageTexts)
{
    std::ifstream file(BTV_GAMEDATA_SOURCE_DIR "/Settings/Language/Competitions.xml");
    const std::string language((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(language.empty());
    bool quiet = false;
    Images images = GenerateWithConfig("Default.xml", 3, &quiet);
    BoundWorld bound(images);
    ASSERT_TRUE(bound.m_bBound);
    auto key = [](const ZrRoundData& round) {
        return std::string(ZrToUtf8(ZrRoundsDataTable::GetInterfaceName(round.GetRecord())).CStr());
    };
    u32 cups = 0;
    for (u32 v : Rows(ZrDataDatabase::Instance()->GetDivisionsTable())) {
        std::vector<ZrRoundData> rounds;
        ZrDivisionData(v).GetRounds(&rounds);
        const u8 type = ZrDivisionsDataTable::GetDivisionType(v);
        for (const ZrRoundData& round : rounds) {
            const std::string name = key(round);
            ASSERT_GT(name.size(), 1u);
            EXPECT_EQ(name[0], '@');
            const std::string symbol = "<symbol name=\"" + name.substr(1) + "\"";
            const size_t at = language.find(symbol);
            ASSERT_NE(at, std::string::npos) << name;
            const std::string text = language.substr(at, language.find("</symbol>", at) - at);
            // Only a round-robin round numbers its pages; a cup round's placeholder would read 0.
            EXPECT_EQ(text.find("%1") != std::string::npos, type == ZrDivisionData::TYPE_MATCH ||
                                                                 type == ZrDivisionData::TYPE_LEAGUE)
                << name;
        }
        if (type == ZrDivisionData::TYPE_LEAGUE || type == ZrDivisionData::TYPE_MATCH) {
            ASSERT_EQ(rounds.size(), 1u);
            EXPECT_EQ(key(rounds[0]), "@ZR_DATABASE_MATCH_DAY_NAME");
            continue;
        }
        ASSERT_GE(rounds.size(), 2u);
        ++cups;
        EXPECT_EQ(key(rounds.back()), "@ZR_DATABASE_FINAL_NAME");
        EXPECT_EQ(key(rounds[rounds.size() - 2]), "@ZR_DATABASE_SEMI_FINALS_NAME");
        if (type == ZrDivisionData::TYPE_EUROPEAN_CUP) {
            EXPECT_EQ(key(rounds[0]), "@ZR_DATABASE_GROUP_STAGE_NAME");
        }
    }
    EXPECT_GT(cups, 1u);
}
