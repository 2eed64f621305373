// ZrMatchPlayerPositionsManager tests: the two readers over written variants (CR LF, short and long lines, names in
// the wrong case, repeated keys, numbers that are not numbers), the throw-in interpolation with a ball exactly at an
// inner row, the files read once at the first attach and a missing one, the stream form, and the generated files.
#include "match/ZrMatchPlayerPositionsManager.h"

#include "app/ZrLevel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestRttiStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using PositionsManager = ZrMatchPlayerPositionsManager;

const char HEADER[] = "Role,Side,Adjust,numbers\n";

// A positions line of the role, side and adjust with numbers first, first + 1, ...; count numbers in all.
std::string Line(const std::string& key, f32 first, u32 count = PositionsManager::RECORD_VALUE_COUNT)
{
    std::string line = key;
    for (u32 i = 0; i < count; ++i)
        line += "," + std::to_string(first + f32(i));
    return line + "\n";
}

std::string ThrowinLine(f32 ball, f32 value)
{
    std::string line = std::to_string(ball);
    for (u32 i = 0; i < PositionsManager::THROW_IN_VALUE_COUNT; ++i)
        line += "," + std::to_string(i == 1 ? value : f32(i));
    return line + "\n";
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

class PlayerPositionsManagerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
    }

    static void ReadPositions(PositionsManager& manager, const std::string& text)
    {
        manager.ReadPlayerPositions(text.data(), text.size());
    }
    static void ReadThrowins(PositionsManager& manager, const std::string& text)
    {
        manager.ReadThrowinPositions(text.data(), text.size());
    }
    static const PositionsManager::ZrPlayerPositions* Row(const PositionsManager& manager, u32 position, u32 side,
                                                          u32 adjust)
    {
        const auto found = manager.GetPlayerPositions().find(PositionsManager::KeyOf(position, side, adjust));
        return found == manager.GetPlayerPositions().end() ? nullptr : &found->second;
    }
    void WriteDefaultFiles(const std::string& positions, const std::string& throwins) const
    {
        WriteFile(Work() / "Scripts/Match/PlayerPositions/PlayerPositions.csv", positions);
        WriteFile(Work() / "Scripts/Match/PlayerPositions/ThrowinPositions.csv", throwins);
    }
};
} // namespace

TEST_F(PlayerPositionsManagerTest, ACrLfFileLoadsTheRowsOfAnLfFileAndEveryKeyKeepsItsFirstRow)
{
    const std::string text = std::string(HEADER) + Line("GOALKEEPER,CENTRE,NORMAL", 1.0f) +
                             "\n" + Line("\"FULLBACK\",LEFT,\"DEFENSIVE\"", 100.0f) +
                             Line("FULLBACK,LEFT,DEFENSIVE", 500.0f) + Line("SUB,RIGHT,ATTACKING", -3.5f);
    PositionsManager lf;
    PositionsManager crlf;
    ReadPositions(lf, text);
    ReadPositions(crlf, WithCrLf(text));
    ASSERT_EQ(lf.GetPlayerPositions().size(), 3u);
    EXPECT_EQ(lf.GetPlayerPositions(), crlf.GetPlayerPositions());
    // Quotes are removed before the split; the second line of a key is dropped without a message.
    const PositionsManager::ZrPlayerPositions* fullback = Row(lf, 2, 1, 2);
    ASSERT_TRUE(fullback);
    ASSERT_EQ(fullback->size(), PositionsManager::RECORD_VALUE_COUNT);
    EXPECT_FLOAT_EQ((*fullback)[0], 100.0f);
    EXPECT_FLOAT_EQ((*fullback)[27], 127.0f);
    ASSERT_TRUE(Row(lf, 15, 0, 1));
    EXPECT_FLOAT_EQ((*Row(lf, 15, 0, 1))[3], -0.5f);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "player position data"), 0);
}

TEST_F(PlayerPositionsManagerTest, ShortLinesNamesInTheWrongCaseAndBadNumbersAreReportedOnce)
{
    const struct
    {
        const char* m_pLine;
        u32 m_uNumbers;
        const char* m_pMessage;
        bool m_bLoads;
    } cases[] = {
        {"WINGER,RIGHT,NORMAL", 27, "Missing player position data (WINGER,RIGHT,NORMAL,0.0", false},
        {"WINGER,RIGHT,NORMAL", 28, nullptr, true},
        {"WINGER,RIGHT,NORMAL", 40, nullptr, true},
        {"Goalkeeper,RIGHT,NORMAL", 28, "Invalid player position data (Goalkeeper,RIGHT,NORMAL,", false},
        {"GOALKEEPER,MIDDLE,NORMAL", 28, "Invalid player position data (GOALKEEPER,MIDDLE,", false},
        {"GOALKEEPER,RIGHT,NORMAL ", 28, "Invalid player position data (GOALKEEPER,RIGHT,NORMAL ,", false},
    };
    for (const auto& c : cases) {
        ForgetLogged();
        PositionsManager manager;
        ReadPositions(manager, std::string(HEADER) + Line(c.m_pLine, 0.0f, c.m_uNumbers));
        EXPECT_EQ(manager.GetPlayerPositions().size(), c.m_bLoads ? 1u : 0u) << c.m_pLine << " " << c.m_uNumbers;
        if (c.m_pMessage) {
            EXPECT_EQ(CountLogged(ZrLogger::ERROR, c.m_pMessage), 1) << c.m_pLine;
        }
        EXPECT_EQ(CountLogged(ZrLogger::ERROR, "position data ("), c.m_pMessage ? 1 : 0) << c.m_pLine;
    }

    // A slot whose text is not a finite number keeps 0, each reported with its text; the row is kept.
    ForgetLogged();
    PositionsManager manager;
    std::string line = "WINGER,LEFT,NORMAL,abc,1e999,nan,inf,,2.5x";
    for (u32 i = 6; i < PositionsManager::RECORD_VALUE_COUNT; ++i)
        line += ",1.25";
    ReadPositions(manager, std::string(HEADER) + line + "\n");
    const PositionsManager::ZrPlayerPositions* row = Row(manager, 7, 1, 0);
    ASSERT_TRUE(row);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ((*row)[i], 0.0f) << i;
    EXPECT_FLOAT_EQ((*row)[6], 1.25f);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Invalid number in player position data ("), 6);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Invalid number in player position data (2.5x)"), 1);

    // A line past the bound is refused, shown only in part; the header is never read.
    ForgetLogged();
    PositionsManager bounded;
    ReadPositions(bounded, Line("WINGER,LEFT,NORMAL", 0.0f) + Line("WINGER,LEFT,NORMAL", 0.0f) +
                               "WINGER,RIGHT,NORMAL" + std::string(PositionsManager::MAX_LINE_LENGTH, ',') + "\n");
    EXPECT_EQ(bounded.GetPlayerPositions().size(), 1u);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Player position data line too long (WINGER,RIGHT,NORMAL,"), 1);
}

TEST_F(PlayerPositionsManagerTest, TheThrowinRowsInterpolateAndABallAtAnInnerRowTakesThatRowsValue)
{
    PositionsManager manager;
    ReadThrowins(manager, "Ball,numbers\n" + ThrowinLine(0.2f, 10.0f) + ThrowinLine(0.6f, 30.0f));
    ASSERT_EQ(manager.GetThrowinPositions().size(), 2u);
    f32 x = 0.0f;
    // Defence, attacking: index 1 of the near block.
    for (const auto& probe : {std::pair<f32, f32>{0.4f, 20.0f}, {0.1f, 10.0f}, {0.9f, 30.0f}, {0.2f, 10.0f}}) {
        ASSERT_TRUE(manager.GetThrowinX(true, probe.first, 1, 1, &x)) << probe.first;
        EXPECT_FLOAT_EQ(x, probe.second) << probe.first;
    }
    // Strict tests on both sides found no pair at an inner row's ball position: it gives that row's value now.
    ReadThrowins(manager, "Ball,numbers\n" + ThrowinLine(0.0f, 0.0f) + ThrowinLine(0.2f, 10.0f) +
                              WithCrLf(ThrowinLine(0.6f, 30.0f)));
    ASSERT_EQ(manager.GetThrowinPositions().size(), 3u);
    ASSERT_TRUE(manager.GetThrowinX(true, 0.2f, 1, 1, &x));
    EXPECT_FLOAT_EQ(x, 10.0f);
    ASSERT_TRUE(manager.GetThrowinX(true, 0.1f, 1, 1, &x));
    EXPECT_FLOAT_EQ(x, 5.0f);

    // Short rows and ball positions that are not numbers are skipped with their line; bad numbers kept as 0.
    ForgetLogged();
    std::string infinite = "0.7,inf";
    for (u32 i = 1; i < PositionsManager::THROW_IN_VALUE_COUNT; ++i)
        infinite += ",1";
    ReadThrowins(manager, "Ball,numbers\n0.5,1,2\nx" + ThrowinLine(0.5f, 7.0f) + infinite + "\n");
    ASSERT_EQ(manager.GetThrowinPositions().size(), 1u);
    EXPECT_EQ(manager.GetThrowinPositions()[0].m_kPositions[0], 0.0f);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Missing throw in position data (0.5,1,2)"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Invalid ball position in throw in position data (x0.5"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Invalid number in throw in position data (inf)"), 1);
}

TEST_F(PlayerPositionsManagerTest, TheFilesAreReadAtTheFirstAttachOnlyAndAMissingOneLeavesItsTableEmpty)
{
    WriteDefaultFiles(std::string(HEADER) + Line("FORWARDOF1,CENTRE,NORMAL", 0.0f), "Ball\n" + ThrowinLine(0.0f, 4.0f));
    ZrRefPtr<ZrLevel> level = new ZrLevel();
    ZrRefPtr<PositionsManager> manager = new PositionsManager();
    EXPECT_FALSE(manager->IsLoaded());
    ASSERT_TRUE(level->AttachComponent(manager.Get()));
    EXPECT_TRUE(manager->IsLoaded());
    EXPECT_EQ(PositionsManager::FindInLevel(level.Get()), manager.Get());
    EXPECT_EQ(manager->GetPlayerPositions().size(), 1u);
    EXPECT_EQ(manager->GetThrowinPositions().size(), 1u);

    // A second attach reads nothing, even once the files are gone.
    std::filesystem::remove_all(Work() / "Scripts");
    ASSERT_TRUE(level->DetachComponent(manager.Get()));
    ASSERT_TRUE(level->AttachComponent(manager.Get()));
    EXPECT_EQ(manager->GetPlayerPositions().size(), 1u);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Failed to load"), 0);
    level->DetachAllComponents(false);

    // A fresh manager without the files: one line each, empty tables, every look-up fails with its line.
    WriteFile(Work() / "Scripts/Match/PlayerPositions/ThrowinPositions.csv", "Ball\n" + ThrowinLine(0.0f, 4.0f));
    ZrRefPtr<PositionsManager> fresh = new PositionsManager();
    ASSERT_TRUE(level->AttachComponent(fresh.Get()));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Failed to load"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "PlayerPositions.csv"), 1);
    EXPECT_TRUE(fresh->GetPlayerPositions().empty());
    EXPECT_EQ(fresh->GetThrowinPositions().size(), 1u);
    f32 filled[PositionsManager::FILLED_VALUE_COUNT] = {};
    EXPECT_FALSE(fresh->FillPlayerPositions(12, 2, 0, filled));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "could not fill player positions for position 12, side 2"), 1);
    level->DetachAllComponents(false);
}

TEST_F(PlayerPositionsManagerTest, TheStreamFormSavesAndLoadsTheThreeContainersEqualAndACutStreamOnlyWholeEntries)
{
    ZrRefPtr<PositionsManager> manager = new PositionsManager();
    ReadPositions(*manager, std::string(HEADER) + Line("WINGER,LEFT,ATTACKING", 1.0f) + Line("SWEEPER,CENTRE,NORMAL", 7.0f));
    ReadThrowins(*manager, "Ball\n" + ThrowinLine(-0.5f, 1.0f) + ThrowinLine(0.5f, 3.0f));
    manager->m_bLoaded = true;
    const std::vector<u8> bytes = ZrTestSaveBinary(PositionsManager::GetStaticRtti(), manager.Get());
    ZrRttiGenericType* type = nullptr;
    void* root = ZrTestLoadBinary(bytes, &type);
    ASSERT_TRUE(root);
    ASSERT_EQ(type, PositionsManager::GetStaticRtti());
    ZrRefPtr<PositionsManager> loaded(static_cast<PositionsManager*>(root));
    EXPECT_EQ(loaded->GetPlayerPositions(), manager->GetPlayerPositions());
    ASSERT_EQ(loaded->GetThrowinPositions().size(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded->GetThrowinPositions()[i].m_fBallPosition, manager->GetThrowinPositions()[i].m_fBallPosition);
        EXPECT_EQ(loaded->GetThrowinPositions()[i].m_kPositions, manager->GetThrowinPositions()[i].m_kPositions);
    }
    EXPECT_TRUE(loaded->IsLoaded());

    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<u8> head(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        std::vector<ZrObjectHandle> made;
        const auto* part = static_cast<const PositionsManager*>(ZrTestLoadBinaryHeld(head, &type, made));
        if (!part)
            continue;
        for (const auto& entry : part->GetPlayerPositions()) {
            const auto original = manager->GetPlayerPositions().find(entry.first);
            ASSERT_NE(original, manager->GetPlayerPositions().end()) << cut;
            EXPECT_EQ(entry.second, original->second) << cut;
        }
        for (const auto& row : part->GetThrowinPositions())
            EXPECT_EQ(row.m_kPositions.size(), PositionsManager::THROW_IN_VALUE_COUNT) << cut;
    }
}

// The generated files: every key once, no line reported, and a shape a player would expect of them.
TEST_F(PlayerPositionsManagerTest, TheGeneratedFilesHoldEveryKeyAndAPlausibleShape)
{
    PositionsManager manager;
    const std::string folder = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Scripts/Match/PlayerPositions/";
    ZrString16 positions;
    ZrString16 throwins;
    positions.FromUtf8((folder + "PlayerPositions.csv").c_str());
    throwins.FromUtf8((folder + "ThrowinPositions.csv").c_str());
    manager.LoadPlayerPositions(ZrPath(positions));
    manager.LoadThrowinPositions(ZrPath(throwins));
    ASSERT_EQ(manager.GetPlayerPositions().size(), 144u);
    ASSERT_EQ(manager.GetThrowinPositions().size(), 5u);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "position data"), 0);
    for (size_t i = 1; i < manager.GetThrowinPositions().size(); ++i)
        EXPECT_LT(manager.GetThrowinPositions()[i - 1].m_fBallPosition, manager.GetThrowinPositions()[i].m_fBallPosition);

    // Box of "BigPitch" in fractions: 16.5 m of 105 deep, 40.3 m of 68 wide.
    const f32 boxFront = 0.5f - 16.5f / 105.0f;
    const f32 boxSide = 20.15f / 68.0f;
    for (u32 side = 0; side < 3; ++side)
        for (u32 adjust = 0; adjust < 3; ++adjust)
            for (u32 a = 1; a < 15; ++a) {
                const PositionsManager::ZrPlayerPositions& row = *Row(manager, a, side, adjust);
                for (u32 point : {16u, 18u, 20u, 22u}) {
                    EXPECT_GE(std::fabs(row[point]), boxFront) << a << " " << side << " " << point;
                    EXPECT_LE(std::fabs(row[point + 1]), boxSide) << a << " " << side << " " << point;
                }
                // Kick-off places in the own half, clear of the centre circle.
                for (u32 point : {8u, 10u}) {
                    EXPECT_LT(row[point], 0.0f) << a;
                    EXPECT_GE(std::hypot(row[point] * 105.0f, row[point + 1] * 68.0f), 9.15f) << a;
                }
                for (u32 b = 0; b < a; ++b) {
                    const PositionsManager::ZrPlayerPositions& other = *Row(manager, b, side, adjust);
                    for (u32 point : {0u, 8u, 12u, 16u, 20u, 24u})
                        EXPECT_FALSE(row[point] == other[point] && row[point + 1] == other[point + 1])
                            << a << " and " << b << " share point " << point << " on side " << side;
                }
            }
    // The back four stand deeper in the defensive adjust than in the attacking one.
    for (u32 role : {2u, 3u, 4u})
        for (u32 side = 0; side < 3; ++side)
            for (u32 value = 0; value < 6; ++value)
                if (value != 2 && value != 3) {
                    EXPECT_LT((*Row(manager, role, side, 2))[value], (*Row(manager, role, side, 1))[value])
                        << role << " " << side << " " << value;
                }
    // Not mirrored, a left player reads the right row with y negated: the generated left row is that mirror.
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 mx = 0.0f;
    f32 my = 0.0f;
    ASSERT_TRUE(manager.GetCornerPosition(2, 1, 0, false, true, &x, &y));
    ASSERT_TRUE(manager.GetCornerPosition(2, 1, 0, true, true, &mx, &my));
    EXPECT_FLOAT_EQ(x, mx);
    EXPECT_FLOAT_EQ(y, my);
}
