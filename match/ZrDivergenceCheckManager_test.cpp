// ZrDivergenceCheckManager tests: a run recorded and then replayed with the same generators logs nothing but the
// file's end; the file layout reads back; what counts as a divergence; a corrupt file is refused.
#include "match/ZrDivergenceCheckManager.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "io/ZrFileSystem.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestMatchLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

namespace
{
using Manager = ZrDivergenceCheckManager;

u32 CountDivergences(u32 mark)
{
    return ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Divergence:");
}

Manager::Snapshot OneAgentSnapshot()
{
    Manager::Snapshot snapshot;
    snapshot.m_uUpdate = 7;
    snapshot.m_fTime = 1.5f;
    snapshot.m_uGameRandom = 11;
    snapshot.m_uScriptRandom = 12;
    Manager::Agent agent;
    agent.m_uPlace = ZrLabel8("Gym").m_uValue;
    agent.m_kTransform.m_kTranslation = ZrVec3(1.0f, 2.0f, 3.0f);
    agent.m_kOwned = {5, 6};
    agent.m_kRoute = {1, 2, 3};
    snapshot.m_kAgents[42] = agent;
    snapshot.m_kBall.m_kTranslation = ZrVec3(4.0f, 5.0f, 0.0f);
    return snapshot;
}
// The file path setting as it was before the test, given back at its end (the settings outlive a test).
struct KeptFilePath
{
    ZrString16 m_kPath = ZrSettings::GetString16Unsafe("ZR_GAME_DIRVERGENCE_FILE_PATH");
    ~KeptFilePath() { ZrSettings::SetString16Unsafe("ZR_GAME_DIRVERGENCE_FILE_PATH", m_kPath); }
};
} // namespace

TEST(DivergenceCheckManager, AReplayOfTheRecordedRunLogsOnlyTheEndOfTheFile)
{
    ZrTestMatchLevel world;
    KeptFilePath kept;
    ZrRandomizer::SeedAll();
    // A plain name lies in the user's folder.
    const std::string name = "btv_divergence_" + std::to_string(std::random_device()()) + ".bin";
    ZrString16 path;
    path.FromUtf8(name.c_str());
    ZrSettings::SetString16Unsafe("ZR_GAME_DIRVERGENCE_FILE_PATH", path);
    ZrPath resolved;
    ASSERT_TRUE(ZrFileSystem::GetAbsolutePath(Manager::ResolveFilePath(), resolved));
    std::string native = ZrToUtf8(resolved).CStr();
    std::replace(native.begin(), native.end(), '\\', '/');
    const std::filesystem::path file(native);
    ASSERT_EQ(file.filename().string(), name);
    std::filesystem::create_directories(file.parent_path());
    const i32 game = g_kRandomizerGame.GetState();
    const i32 script = g_kRandomizerScript.GetState();
    auto run = [&](u32 updates) {
        g_kRandomizerGame.SetState(game);
        g_kRandomizerScript.SetState(script);
        ZrRefPtr<Manager> manager(new Manager());
        EXPECT_TRUE(world.m_kLevel->AttachComponent(manager.Get()));
        for (u32 i = 0; i < updates; ++i) {
            ZrUpdateContext context;
            context.SetUpdateTime(0.25f * f32(i));
            manager->Update(context);
        }
        EXPECT_TRUE(world.m_kLevel->DetachComponent(manager.Get()));
        return manager;
    };
    ZrSettings::SetBoolUnsafe("ZR_GAME_DIVERGENCE_REPLAY_MODE", false);
    const ZrRefPtr<Manager> recorded = run(3);
    EXPECT_EQ(recorded->GetMode(), Manager::MODE_RECORD);
    EXPECT_EQ(std::filesystem::file_size(file), 3u * (20u + 52u));

    ZrSettings::SetBoolUnsafe("ZR_GAME_DIVERGENCE_REPLAY_MODE", true);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    const ZrRefPtr<Manager> replayed = run(5);
    ZrSettings::SetBoolUnsafe("ZR_GAME_DIVERGENCE_REPLAY_MODE", false);
    EXPECT_EQ(CountDivergences(mark), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Divergence file completed"), 2u);
    ASSERT_EQ(replayed->GetHistory().size(), 5u);
    EXPECT_EQ(replayed->GetHistory()[2].m_uGameRandom, recorded->GetHistory()[2].m_uGameRandom);
    // Without a ball the ball's scale is 0.
    EXPECT_EQ(replayed->GetHistory()[0].m_kBall.m_fScale, 0.0f);
    std::filesystem::remove(file);
}

TEST(DivergenceCheckManager, AFilePathThatLeavesTheUserFolderIsRefusedForTheDefault)
{
    // The match level starts the logger whose ring the refusals are counted in.
    ZrTestMatchLevel world;
    KeptFilePath kept;
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetAbsolutePath(ZrFileSystem::GetUserSavesRoot(), folder));
    const std::u16string cases[] = {u"../x.bin", u"a\\..\\..\\x.bin", u"/tmp/x.bin", u"\\x.bin", u"c:\\x.bin", u".."};
    for (const std::u16string& text : cases) {
        ZrSettings::SetString16Unsafe("ZR_GAME_DIRVERGENCE_FILE_PATH", ZrString16(text.c_str()));
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrPath resolved;
        ASSERT_TRUE(ZrFileSystem::GetAbsolutePath(Manager::ResolveFilePath(), resolved));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "ZR_GAME_DIRVERGENCE_FILE_PATH"), 1u);
        ZrPath expected = folder;
        expected.Append(ZrPath(u"DivergenceData.bin"));
        EXPECT_TRUE(resolved == expected) << ZrToUtf8(resolved).CStr();
    }
    // A name in a sub-folder, or with dots inside it, stays.
    ZrSettings::SetString16Unsafe("ZR_GAME_DIRVERGENCE_FILE_PATH", ZrString16(u"runs\\..x.bin"));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(Manager::ResolveFilePath().GetFileName(), ZrPath(u"..x.bin"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "ZR_GAME_DIRVERGENCE_FILE_PATH"), 0u);
}

TEST(DivergenceCheckManager, TheFileLayoutReadsBackAndACorruptRestIsRefused)
{
    std::vector<u8> bytes;
    Manager::WriteSnapshot(OneAgentSnapshot(), bytes);
    EXPECT_EQ(bytes.size(), 20u + (20u + 52u + 4u + 4u + 8u + 4u + 12u) + 52u);
    size_t offset = 0;
    Manager::Snapshot back;
    ASSERT_TRUE(Manager::ReadSnapshot(bytes.data(), bytes.size(), offset, back));
    EXPECT_EQ(offset, bytes.size());
    EXPECT_FALSE(Manager::Compare(OneAgentSnapshot(), back));
    EXPECT_EQ(back.m_kAgents[42].m_kRoute, (std::vector<u32>{1, 2, 3}));

    // Cut anywhere: refused, the offset unchanged.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        size_t at = 0;
        EXPECT_FALSE(Manager::ReadSnapshot(bytes.data(), cut, at, back)) << cut;
        EXPECT_EQ(at, 0u);
    }
    // An agent count or a route length beyond its bound.
    std::vector<u8> huge = bytes;
    huge[16] = 0xFF;
    huge[17] = 0xFF;
    offset = 0;
    EXPECT_FALSE(Manager::ReadSnapshot(huge.data(), huge.size(), offset, back));
    huge = bytes;
    const size_t routeCount = 20 + 20 + 52 + 4 + 4 + 8;
    huge[routeCount + 3] = 0x7F;
    offset = 0;
    EXPECT_FALSE(Manager::ReadSnapshot(huge.data(), huge.size(), offset, back));
}

TEST(DivergenceCheckManager, WhatDiverges)
{
    ZrTestStartSceneFramework();
    const Manager::Snapshot base = OneAgentSnapshot();
    const u32 outside = ZrLabel8("OutOfPlayground").m_uValue;
    struct Row
    {
        const char* m_pName;
        void (*m_pChange)(Manager::Snapshot& s, u32 outside);
        bool m_bDiverges;
        u32 m_uLines;
    };
    const Row rows[] = {
        {"same", [](Manager::Snapshot&, u32) {}, false, 0},
        {"moved", [](Manager::Snapshot& s, u32) { s.m_kAgents[42].m_kTransform.m_kTranslation.m_fX = 9.0f; }, true, 0},
        {"moved outside",
         [](Manager::Snapshot& s, u32 out) {
             s.m_kAgents[42].m_uPlace = out;
             s.m_kAgents[42].m_uGomapStep = 3;
             s.m_kAgents[42].m_kTransform.m_kTranslation.m_fX = 9.0f;
         },
         true, 0},
        {"other owned object", [](Manager::Snapshot& s, u32) { s.m_kAgents[42].m_kOwned = {5, 7}; }, true, 0},
        {"extra agent", [](Manager::Snapshot& s, u32) { s.m_kAgents[43] = Manager::Agent(); }, true, 1},
        {"ball", [](Manager::Snapshot& s, u32) { s.m_kBall.m_kTranslation.m_fY = 1.0f; }, true, 1},
        {"random", [](Manager::Snapshot& s, u32) { s.m_uGameRandom = 1; }, true, 1},
    };
    for (const Row& row : rows) {
        Manager::Snapshot now = base;
        row.m_pChange(now, outside);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(Manager::Compare(base, now), row.m_bDiverges) << row.m_pName;
        EXPECT_EQ(CountDivergences(mark), row.m_uLines) << row.m_pName;
    }
    // Out of the grounds on both sides: moving and a new gomap step are no divergence.
    Manager::Snapshot old = base;
    old.m_kAgents[42].m_uPlace = outside;
    Manager::Snapshot now = old;
    now.m_kAgents[42].m_uGomapStep = 3;
    now.m_kAgents[42].m_kTransform.m_kTranslation.m_fX = 9.0f;
    EXPECT_FALSE(Manager::Compare(old, now));
}
