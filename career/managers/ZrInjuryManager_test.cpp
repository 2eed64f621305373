// ZrInjuryManager_test: the injuries file, value by value, its faults, and the lookups over the bundled file; the
// rolls, the healing by days and sessions, and the injuries stored between loads.
#include "career/managers/ZrInjuryManager.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapMessageManager.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "core/ZrSettings.h"
#include "data/ZrUserPlayerData.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestDocuments.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
class InjuryManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ASSERT_TRUE(m_kDocuments.Start());
    }
    void TearDown() override { m_kDocuments.Stop(); }

    // Loads the document into a fresh manager, as the file under the default path.
    bool Load(ZrInjuryManager& manager, const std::string& xml)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"Test.xml", xml);
        return ZrInjuryManager::LoadInjuriesInfo(ZrPath(ZrConstString16(u"Scripts/Injuries/Test.xml")), &manager);
    }

    static std::string Injury(const std::string& name, const std::string& info)
    {
        return "<injury name=\"" + name + "\" symbol=\"S\" description=\"D\">" + info + "</injury>";
    }

    static std::string Info(const std::string& overrides)
    {
        // Defaults of a valid element; an override replaces the attribute of the same name.
        const char* names[] = {"type",       "min_units", "max_units", "seriousness", "inactive_ratio", "recurrence",
                               "contagious", "category",  "cause",     "treatment",   "animation"};
        const char* values[] = {"injury", "2", "4", "medium", "50", "YES", "NO", "leg", "sprinting", "rest", "limp"};
        std::string out = "<info";
        for (u32 i = 0; i < 11; ++i) {
            const std::string key = std::string(" ") + names[i] + "=";
            const size_t at = (" " + overrides).find(key);
            if (at != std::string::npos) {
                const size_t end = overrides.find('"', overrides.find('"', at) + 1);
                out += " " + overrides.substr(at, end + 1 - at);
            } else if (overrides.find(std::string("-") + names[i]) == std::string::npos) {
                out += key + "\"" + values[i] + "\"";
            }
        }
        return out + " />";
    }

    ZrMemoryXmlFiles m_kFiles;
    ZrTestDocuments m_kDocuments;
};

ZrInjuryManager::InjuryInfo Find(const ZrInjuryManager& manager, const char* name)
{
    ZrInjuryManager::InjuryInfo info;
    EXPECT_TRUE(manager.FindInjuryInfo(ZrLabel8(name), &info)) << name;
    return info;
}
} // namespace

TEST_F(InjuryManagerTest, ReadsEveryAttribute)
{
    ZrInjuryManager manager;
    ASSERT_TRUE(Load(manager, "<config>" + Injury("Sore", Info("")) + "</config>"));
    const ZrInjuryManager::InjuryInfo info = Find(manager, "Sore");
    EXPECT_EQ(info.m_kLabel, ZrLabel8("Sore"));
    EXPECT_TRUE(info.m_strName == ZrConstString16(u"Sore"));
    EXPECT_STREQ(info.m_strSymbol.CStr(), "S");
    EXPECT_STREQ(info.m_strDescription.CStr(), "D");
    EXPECT_EQ(info.m_uType, ZrInjuryManager::TYPE_INJURY);
    EXPECT_EQ(info.m_uMinUnits, 2u);
    EXPECT_EQ(info.m_uMaxUnits, 4u);
    EXPECT_EQ(info.m_uSeriousness, ZrInjuryManager::SERIOUSNESS_MEDIUM);
    EXPECT_EQ(info.m_uInactiveRatio, 50u);
    EXPECT_TRUE(info.m_bRecurrence);
    EXPECT_FALSE(info.m_bContagious);
    EXPECT_EQ(info.m_uCategory, ZrInjuryManager::CATEGORY_LEG);
    EXPECT_EQ(info.m_uCause, ZrInjuryManager::CAUSE_SPRINTING);
    EXPECT_EQ(info.m_uTreatment, ZrInjuryManager::TREATMENT_REST);
    EXPECT_EQ(info.m_kAnimation, ZrLabel8("limp"));
}

TEST_F(InjuryManagerTest, AttributeValues)
{
    struct Row
    {
        const char* m_pOverride;
        const char* m_pLog; // expected error line, or null
        u32 ZrInjuryManager::InjuryInfo::*m_pField;
        u32 m_uExpected;
    };
    using I = ZrInjuryManager::InjuryInfo;
    const Row rows[] = {
        {"type=\"illness\"", nullptr, &I::m_uType, 1},
        {"type=\"Illness\"", "Injury has wrong type!", &I::m_uType, 0},
        {"min_units=\"5\" max_units=\"3\"", nullptr, &I::m_uMinUnits, 3},
        {"min_units=\"5\" max_units=\"3\"", nullptr, &I::m_uMaxUnits, 3},
        {"max_units=\"x7\"", nullptr, &I::m_uMaxUnits, 0},
        {"max_units=\"99999999999\"", nullptr, &I::m_uMaxUnits, 0},
        {"seriousness=\"hard\"", nullptr, &I::m_uSeriousness, 2},
        {"seriousness=\"grave\"", "Injury has wrong seriousness!", &I::m_uSeriousness, 0},
        {"category=\"neck\"", nullptr, &I::m_uCategory, 32},
        {"category=\"Neck\"", "Injury has wrong category", &I::m_uCategory, 1},
        {"treatment=\"physio\"", nullptr, &I::m_uTreatment, 1},
        {"treatment=\"massage\"", "Injury has wrong treatment!", &I::m_uTreatment, 1},
    };
    for (const Row& row : rows) {
        ZrInjuryManager manager;
        const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(Load(manager, "<config>" + Injury("A", Info(row.m_pOverride)) + "</config>")) << row.m_pOverride;
        EXPECT_EQ(Find(manager, "A").*row.m_pField, row.m_uExpected) << row.m_pOverride;
        if (row.m_pLog) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, row.m_pLog), 1u) << row.m_pOverride;
        }
    }
}

TEST_F(InjuryManagerTest, CausesAndBools)
{
    struct Row
    {
        const char* m_pCause;
        u16 m_uBits;
    };
    const Row rows[] = {
        {"wear_tear;free_time", 256 | 512},
        {"sprinting, jumping", 4 | 8},
        {"impact_player impact_fall", 1 | 2},
        {"nothing", 0},
    };
    for (const Row& row : rows) {
        ZrInjuryManager manager;
        ASSERT_TRUE(Load(manager, "<config>" + Injury("A", Info(std::string("cause=\"") + row.m_pCause + "\"")) +
                                      "</config>"));
        EXPECT_EQ(Find(manager, "A").m_uCause, row.m_uBits) << row.m_pCause;
    }
    ZrInjuryManager manager;
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load(manager, "<config>" + Injury("A", Info("recurrence=\"yes\" contagious=\"YES\"")) + "</config>"));
    EXPECT_FALSE(Find(manager, "A").m_bRecurrence);
    EXPECT_TRUE(Find(manager, "A").m_bContagious);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Injury has wrong bool value!"), 1u);
}

TEST_F(InjuryManagerTest, FaultsStopTheLoadAndKeepWhatWasStored)
{
    struct Row
    {
        std::string m_strXml;
        bool m_bResult;
        u32 m_uStored;
        const char* m_pLog;
    };
    const Row rows[] = {
        {"<definitions>" + Injury("A", Info("")) + "</definitions>", false, 0, "Unexpected tag definitions"},
        {"<config/>", true, 0, nullptr},
        {"<config><other/>" + Injury("A", Info("")) + "</config>", true, 1, nullptr},
        {"<config>" + Injury("A", Info("")) + "<injury symbol=\"S\" description=\"D\"/>" + Injury("B", Info("")) +
             "</config>",
         false, 1, "Injury has no name!"},
        {"<config><injury name=\"A\" description=\"D\"/></config>", false, 0, "Injury has no symbol!"},
        {"<config><injury name=\"A\" symbol=\"S\"/></config>", false, 0, "Injury has no description!"},
        {"<config>" + Injury("A", "<data/>") + "</config>", false, 0, "invalid chindren tag for injury!"},
        {"<config>" + Injury("A", Info("-type")) + "</config>", false, 0, "Injury has no type!"},
        {"<config>" + Injury("A", Info("-animation")) + "</config>", false, 0, "Injury has no valid attribute!"},
        {"<config><injury", false, 0, "Error parsing"},
    };
    for (const Row& row : rows) {
        ZrInjuryManager manager;
        const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(Load(manager, row.m_strXml), row.m_bResult) << row.m_strXml;
        EXPECT_EQ(manager.GetDefinitionCount(), row.m_uStored) << row.m_strXml;
        if (row.m_pLog) {
            EXPECT_GE(ZrTestCountLogAfter(ZrLogger::ERROR, start, row.m_pLog), 1u) << row.m_strXml;
        }
    }
}

TEST_F(InjuryManagerTest, InjuryWithoutInfoHasTheDefaultsAndLaterInfoWins)
{
    ZrInjuryManager manager;
    ASSERT_TRUE(Load(manager, "<config>" + Injury("Bare", "") +
                                  Injury("Twice", Info("seriousness=\"light\"") + Info("seriousness=\"hard\"")) +
                                  Injury("Twice", Info("category=\"arm\"")) + "</config>"));
    const ZrInjuryManager::InjuryInfo bare = Find(manager, "Bare");
    EXPECT_EQ(bare.m_uType, ZrInjuryManager::TYPE_INJURY);
    EXPECT_EQ(bare.m_uSeriousness, ZrInjuryManager::SERIOUSNESS_LIGHT);
    EXPECT_EQ(bare.m_uCategory, ZrInjuryManager::CATEGORY_UPPER_BODY);
    EXPECT_EQ(bare.m_uTreatment, ZrInjuryManager::TREATMENT_PHYSIO);
    EXPECT_EQ(bare.m_kAnimation, ZrLabel8("normal"));
    EXPECT_EQ(bare.m_uCause, 0u);
    // The second element of a name replaces the first.
    EXPECT_EQ(manager.GetDefinitionCount(), 2u);
    EXPECT_EQ(Find(manager, "Twice").m_uCategory, ZrInjuryManager::CATEGORY_ARM);
    EXPECT_EQ(Find(manager, "Twice").m_uSeriousness, ZrInjuryManager::SERIOUSNESS_MEDIUM);
    EXPECT_FALSE(manager.FindInjuryInfo(ZrLabel8("Absent"), nullptr));
}

TEST_F(InjuryManagerTest, BundledFileGivesCandidatesForEveryCauseAndSeriousness)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Injuries/InjuriesInfo.xml", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream bytes;
    bytes << file.rdbuf();
    m_kFiles.Set(u"InjuriesInfo.xml", bytes.str());

    // The constructor reads the file under the default path setting.
    ZrInjuryManager manager;
    ASSERT_TRUE(manager.AreDefinitionsLoaded());
    for (u32 bit = 1; bit <= ZrInjuryManager::CAUSE_FREE_TIME; bit <<= 1) {
        for (u32 seriousness = 0; seriousness <= 2; ++seriousness) {
            const auto candidates = manager.GetInjuryCandidates(bit, seriousness);
            EXPECT_FALSE(candidates.empty()) << bit << " " << seriousness;
            for (const auto& info : candidates) {
                EXPECT_EQ(info.m_uSeriousness, seriousness);
                EXPECT_TRUE(info.m_uCause & bit);
                EXPECT_LE(info.m_uMinUnits, info.m_uMaxUnits);
            }
        }
    }
    for (u32 seriousness = 0; seriousness <= 2; ++seriousness) {
        const auto illnesses = manager.GetIllnessCandidates(seriousness);
        ASSERT_FALSE(illnesses.empty());
        for (const auto& info : illnesses) {
            EXPECT_EQ(info.m_uType, ZrInjuryManager::TYPE_ILLNESS);
            EXPECT_EQ(info.m_uCause, ZrInjuryManager::CAUSE_FREE_TIME);
        }
    }
    // Two bits at once need both.
    EXPECT_TRUE(manager.GetInjuryCandidates(ZrInjuryManager::CAUSE_SPRINTING | ZrInjuryManager::CAUSE_CATCHING_BALL,
                                            0).empty());
    EXPECT_STREQ(manager.GetName().CStr(), "InjuryManager");
}

TEST_F(InjuryManagerTest, MissingFileLeavesTheManagerWithoutDefinitions)
{
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrInjuryManager manager;
    EXPECT_FALSE(manager.AreDefinitionsLoaded());
    EXPECT_EQ(manager.GetDefinitionCount(), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "ZrInjuryManager(), xml file not found!"), 1u);
}

//-----------------------------------------------------------------------------
// Rolls, days and storage
//-----------------------------------------------------------------------------

namespace
{
std::string BundledInjuries()
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Injuries/InjuriesInfo.xml", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class InjuryDaysTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ASSERT_TRUE(m_kDocuments.Start());
        m_pFiles = std::make_unique<ZrMemoryXmlFiles>();
        m_pFiles->Set(u"InjuriesInfo.xml", BundledInjuries());
        ZrGomapMessageManager::Get().Clear();
    }
    void TearDown() override
    {
        ZrSettings::SetUint("ZR_INJURY_INJURY_CHANCE_OFFSET", ZrSettings::RIGHTS_CONFIG, 0);
        ZrTestCareerClub::TearDown();
        m_pFiles.reset();
        m_kDocuments.Stop();
    }
    ZrInjuryManager* Manager()
    {
        ZrInjuryManager* manager = Attach(m_kInjuries);
        EXPECT_TRUE(manager->AreDefinitionsLoaded());
        return manager;
    }
    // One current injury of a definition with the given units.
    ZrInjuryManager::InjuredPlayer Entry(ZrPlayerBaseEntity* player, const char* id, u32 units, u32 inactive)
    {
        ZrInjuryManager::InjuredPlayer entry;
        entry.m_kEntity = player;
        entry.m_kInjuryId = ZrLabel8(id);
        entry.m_uUnitsToInjuryEnd = units;
        entry.m_uInactivityUnits = inactive;
        entry.m_uTotalInjuryUnits = units;
        entry.m_uTotalInactivityUnits = inactive;
        return entry;
    }
    // The name of a bundled definition of the type and seriousness.
    std::string FirstOf(u32 type, u32 seriousness)
    {
        const auto list = type == ZrInjuryManager::TYPE_ILLNESS
                              ? m_kInjuries->GetIllnessCandidates(seriousness)
                              : m_kInjuries->GetInjuryCandidates(ZrInjuryManager::CAUSE_SPRINTING, seriousness);
        return list.empty() ? std::string() : ZrNarrow(list[0].m_strName).CStr();
    }

    std::unique_ptr<ZrMemoryXmlFiles> m_pFiles;
    ZrTestDocuments m_kDocuments;
    ZrRefPtr<ZrInjuryManager> m_kInjuries;
};
} // namespace

TEST_F(InjuryDaysTest, EntriesTakeTheirUnitsFromTheDefinitionAndNaturalFitness)
{
    EXPECT_EQ(ZrInjuryManager::GetUnitsPerDay(), 240u);
    ZrInjuryManager::InjuryInfo info;
    info.m_uMinUnits = 2;
    info.m_uMaxUnits = 4;
    info.m_uInactiveRatio = 50;
    const ZrInjuryManager::InjuredPlayer entry = ZrInjuryManager::BuildEntry(info, nullptr, 0.5f);
    EXPECT_EQ(entry.m_uUnitsToInjuryEnd, 720u);
    EXPECT_EQ(entry.m_uInactivityUnits, 360u);
    EXPECT_EQ(entry.m_uTotalInjuryUnits, 720u);
    EXPECT_EQ(entry.m_uTotalInactivityUnits, 360u);
    EXPECT_EQ(ZrInjuryManager::BuildEntry(info, nullptr, 1.0f).m_uUnitsToInjuryEnd, 480u);
    EXPECT_EQ(ZrInjuryManager::BuildEntry(info, nullptr, 0.0f).m_uUnitsToInjuryEnd, 960u);

    struct Row
    {
        u32 m_uDraw;
        u32 m_uSeriousness;
    };
    const Row rows[] = {{0, 0}, {50, 0}, {51, 1}, {85, 1}, {86, 2}, {99, 2}};
    for (const Row& row : rows)
        EXPECT_EQ(ZrInjuryManager::SeriousnessOfDraw(row.m_uDraw, 50, 35), row.m_uSeriousness) << row.m_uDraw;
}

TEST_F(InjuryDaysTest, InjuriesHealByDaysAndSessionsAndAreStoredAtTheDayEnd)
{
    MakeSquad(14);
    ZrInjuryManager* injuries = Manager();
    Deliver(&g_kEventGamePlayersLoaded);
    ASSERT_TRUE(injuries->AreInjuriesLoaded());
    EXPECT_EQ(injuries->GetFitPlayers(), 14u);
    EXPECT_EQ(injuries->GetPlayerSeriousness(Entity(0)), u32(ZrInjuryManager::NO_SERIOUSNESS));
    EXPECT_EQ(injuries->GetSeriousInjuryRequiringPhysio(Entity(0)), 0u);

    const std::string light = FirstOf(ZrInjuryManager::TYPE_INJURY, 0);
    const std::string hard = FirstOf(ZrInjuryManager::TYPE_INJURY, 2);
    injuries->AddInjuredPlayer(Entry(Entity(0), light.c_str(), 240, 240));
    injuries->AddInjuredPlayer(Entry(Entity(1), hard.c_str(), 1000, 500));
    EXPECT_EQ(injuries->GetFitPlayers(), 12u);
    EXPECT_TRUE(injuries->IsPlayerInjured(Entity(0)));
    EXPECT_TRUE(injuries->IsPlayerInInactivityPeriod(Entity(1)));
    EXPECT_EQ(injuries->GetPlayerSeriousness(Entity(1)), 2u);

    // One physiotherapy session takes off one unit and marks the day as trained.
    injuries->OnPhysioSessionUpdateUnitsToInjuryEnd(Entity(1));
    EXPECT_EQ(injuries->GetPlayerInjuries(Entity(1))[0].m_uUnitsToInjuryEnd, 999u);
    EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(1)), 1);
    injuries->OnPhysioSessionUpdateInactivityUnits(Entity(1));
    EXPECT_EQ(injuries->GetPlayerInjuries(Entity(1))[0].m_uInactivityUnits, 499u);

    // A 240-unit injury ends at the first day end; the other is stored with its rest.
    Deliver(&g_kEventGameEndOfPlaygroundDay);
    EXPECT_FALSE(injuries->IsPlayerInjured(Entity(0)));
    EXPECT_EQ(injuries->GetFitPlayers(), 13u);
    const auto rest = injuries->GetPlayerInjuries(Entity(1));
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].m_uUnitsToInjuryEnd, 759u);
    EXPECT_EQ(rest[0].m_uInactivityUnits, 499u);
    ZrDbRowVector rows;
    ZrUserPlayerData(UserPlayer(1)).GetInjuries(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(ZrUserPlayersInjuriesDataTable::GetDaysToInjuryEnd(rows[0].m_uRecord), 759u);
    EXPECT_EQ(ZrUserPlayersInjuriesDataTable::GetTotInjuryDays(rows[0].m_uRecord), 1000u);
    EXPECT_NE(ZrPlayerData(m_kPlayers[1]).GetInjuryDuration(), 0u);
    EXPECT_EQ(ZrPlayerData(m_kPlayers[0]).GetInjuryDuration(), 0u);

    // A second level's manager reads them back when the players are loaded.
    m_kLevel->DetachComponent(injuries);
    ZrRefPtr<ZrInjuryManager> again;
    Attach(again);
    Deliver(&g_kEventGamePlayersLoaded);
    const auto loaded = again->GetPlayerInjuries(Entity(1));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].m_kInjuryId.m_uValue, ZrLabel8(hard.c_str()).m_uValue);
    EXPECT_EQ(loaded[0].m_uUnitsToInjuryEnd, 759u);
    EXPECT_EQ(loaded[0].m_uInactivityUnits, 499u);
    EXPECT_EQ(again->GetFitPlayers(), 13u);
    m_kLevel->DetachComponent(again.Get());
}

TEST_F(InjuryDaysTest, TrainingInjuriesNeedTwelveFitPlayersAndOneInjuryAtATime)
{
    MakeSquad(12);
    ZrInjuryManager* injuries = Manager();
    Deliver(&g_kEventGamePlayersLoaded);
    ZrExerciseRound round;
    round.m_bCanInjure = true;
    round.m_fInjuryFactor = 1.0f;
    round.m_uInjuryCauses = ZrInjuryManager::CAUSE_SPRINTING | ZrInjuryManager::CAUSE_JUMPING;
    round.m_uInjuryBodyParts = 0xFFFF;
    // A bonus of 1000 per cent makes every roll a hit.
    ASSERT_TRUE(injuries->ComputeTrainingInjury(round, Entity(0), 1000.0f));
    EXPECT_TRUE(injuries->HasPendingInjury(Entity(0)));
    EXPECT_FALSE(injuries->IsPlayerInjured(Entity(0)));
    injuries->ApplyPendingInjuries(Entity(0), true);
    EXPECT_FALSE(injuries->HasPendingInjury(Entity(0)));
    EXPECT_TRUE(injuries->IsPlayerInjured(Entity(0)));
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("PlayerInjured"), Entity(0)), 1u);
    EXPECT_EQ(Icons(Entity(0))->Count(ZrGuiInterfacePlayerIcons::REQUEST_INJURY_ICON), 1u);
    const ZrGuiInterfacePlayerIcons::PlayerIconsData* shown = Icons(Entity(0))->FindData(Entity(0));
    ASSERT_TRUE(shown && shown->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_INJURY]) << "the injury icon over him";
    EXPECT_EQ(injuries->GetFitPlayers(), 11u);
    // Now eleven fit: nobody else is injured in training, and the injured player gets no second injury.
    EXPECT_FALSE(injuries->ComputeTrainingInjury(round, Entity(1), 1000.0f));
    injuries->SetFitPlayers(12);
    EXPECT_FALSE(injuries->PickTrainingInjury(Entity(0), round));
    // An exercise that cannot injure, or with no body part, gives nothing.
    ZrExerciseRound harmless = round;
    harmless.m_bCanInjure = false;
    EXPECT_FALSE(injuries->ComputeTrainingInjury(harmless, Entity(2), 1000.0f));
    harmless = round;
    harmless.m_uInjuryBodyParts = 0;
    EXPECT_FALSE(injuries->PickTrainingInjury(Entity(2), harmless));
    // Indoor exercises use 0.2 for weather and season: at most 4 per cent of k (natural fitness 0.6, energy 50).
    ZrExerciseRound indoor = round;
    indoor.m_bIndoor = true;
    EXPECT_NEAR(injuries->ComputeTrainingChance(indoor, Entity(2), 0.0f), 0.4f * 0.5f * 0.2f * 0.2f * 100.0f, 1e-4f);
    injuries->RemovePendingInjuries(Entity(2));
    injuries->RemovePlayerFromInjured(Entity(0));
    EXPECT_FALSE(injuries->IsPlayerInjured(Entity(0)));
    EXPECT_EQ(injuries->GetFitPlayers(), 13u);
}

TEST_F(InjuryDaysTest, FreeTimeIllnessesWaitForTheSecondDayAndStopAtElevenFit)
{
    MakeSquad(14);
    ZrInjuryManager* injuries = Manager();
    Deliver(&g_kEventGamePlayersLoaded);
    ZrSettings::SetUint("ZR_INJURY_INJURY_CHANCE_OFFSET", ZrSettings::RIGHTS_CONFIG, 1000);
    // The first training-ground day after the phase director was made rolls nothing.
    Deliver(&g_kEventGameStartOfPlaygroundDay);
    EXPECT_EQ(injuries->GetInjuredPlayers().size(), 0u);
    m_kPhases->SwitchPhase();
    Deliver(&g_kEventGameStartOfPlaygroundDay);
    // Every roll hits until only eleven are fit.
    EXPECT_EQ(injuries->GetInjuredPlayers().size(), 3u);
    EXPECT_EQ(injuries->GetFitPlayers(), 11u);
    for (const auto& entry : injuries->GetInjuredPlayers()) {
        EXPECT_TRUE(injuries->IsPlayerIll(entry.m_kEntity.Get()));
        EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("PlayerInjuredAtNight"), entry.m_kEntity.Get()), 1u);
        // An ill player gets no second illness.
        injuries->SetFitPlayers(14);
        EXPECT_FALSE(injuries->ComputeFreeTimeInjuryDetection(entry.m_kEntity.Get()));
        injuries->SetFitPlayers(11);
    }
}

TEST_F(InjuryDaysTest, APlayerWhosePlannerSkipsFreeTimeInjuriesIsNeverTakenIllInHisFreeTime)
{
    MakeSquad(14);
    ZrInjuryManager* injuries = Manager();
    Deliver(&g_kEventGamePlayersLoaded);
    ZrSettings::SetUint("ZR_INJURY_INJURY_CHANCE_OFFSET", ZrSettings::RIGHTS_CONFIG, 1000);
    injuries->SetFitPlayers(14);
    ASSERT_NE(Entity(0)->GetGomap(), nullptr);
    Entity(0)->GetGomap()->GetAttributes()->SetAttributeBool(ZrLabel8("SkipFreeTimeInjury"), true);
    Entity(1)->GetGomap()->GetAttributes()->SetAttributeBool(ZrLabel8("SkipFreeTimeInjury"), false);
    // Every roll hits: only the player his planner keeps out of harm is passed over.
    EXPECT_FALSE(injuries->ComputeFreeTimeInjuryDetection(Entity(0)));
    EXPECT_FALSE(injuries->IsPlayerIll(Entity(0)));
    EXPECT_TRUE(injuries->ComputeFreeTimeInjuryDetection(Entity(1)));
    EXPECT_TRUE(injuries->IsPlayerIll(Entity(1)));
    EXPECT_TRUE(injuries->ComputeFreeTimeInjuryDetection(Entity(2))) << "no attribute: rolled as before";
}

TEST_F(InjuryDaysTest, AClubDayStartedBeforeItsPlayersArriveKeepsTheStoredInjuriesAndRollsThen)
{
    // A later club day whose grounds start the day before their players are made.
    MakeSquad(14, 60, false);
    ZrInjuryManager* injuries = Manager();
    const ZrLabel8 hard(FirstOf(ZrInjuryManager::TYPE_INJURY, 2).c_str());
    ZrUserPlayerData(UserPlayer(1)).AddInjury(hard.m_uValue, 759, 499, 1000, 500);
    m_kPhases->m_bFirstPhase = false;
    ZrSettings::SetUint("ZR_INJURY_INJURY_CHANCE_OFFSET", ZrSettings::RIGHTS_CONFIG, 1000);
    Deliver(&g_kEventGameStartOfPlaygroundDay);
    EXPECT_FALSE(injuries->AreInjuriesLoaded());
    EXPECT_TRUE(injuries->GetInjuredPlayers().empty());

    for (u32 player : m_kPlayers)
        AddEntity(player);
    Deliver(&g_kEventGamePlayersLoaded);
    const auto held = injuries->GetPlayerInjuries(Entity(1));
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held[0].m_kInjuryId.m_uValue, hard.m_uValue);
    EXPECT_EQ(held[0].m_uUnitsToInjuryEnd, 759u);
    // The night's rolls then ran: every one hits until only eleven are fit (the injured player falls ill too,
    // which costs no fit player).
    EXPECT_EQ(injuries->GetFitPlayers(), 11u);
    EXPECT_EQ(injuries->GetInjuredPlayers().size(), 4u);
    // A later announcement of the players rolls no second time.
    Deliver(&g_kEventGamePlayersLoaded);
    EXPECT_EQ(injuries->GetInjuredPlayers().size(), 4u);
}

TEST_F(InjuryDaysTest, BandagesFollowTheSideOfThePreferredFoot)
{
    MakeSquad(2);
    ZrInjuryManager* injuries = Manager();
    // Find one injury per body part among the bundled definitions.
    auto of = [&](u32 category) {
        for (u32 s = 0; s < 3; ++s)
            for (u32 bit = 1; bit <= ZrInjuryManager::CAUSE_WEAR_TEAR; bit <<= 1)
                for (const auto& info : injuries->GetInjuryCandidates(bit, s))
                    if (info.m_uCategory == category)
                        return std::string(ZrNarrow(info.m_strName).CStr());
        return std::string();
    };
    const std::string foot = of(ZrInjuryManager::CATEGORY_FOOT);
    const std::string leg = of(ZrInjuryManager::CATEGORY_LEG);
    ASSERT_FALSE(foot.empty());
    ASSERT_FALSE(leg.empty());
    ZrPlayersDataTable::SetPreferredFoot(m_kPlayers[1], 1);
    for (u32 i = 0; i < 2; ++i) {
        injuries->AddInjuredPlayer(Entry(Entity(i), foot.c_str(), 240, 0));
        injuries->AddInjuredPlayer(Entry(Entity(i), leg.c_str(), 240, 0));
    }
    EXPECT_EQ(injuries->CalculateRequiredBandages(Entity(0)), 1u | 8u);
    EXPECT_EQ(injuries->CalculateRequiredBandages(Entity(1)), 2u | 4u);
    EXPECT_NE(injuries->GetSeriousInjuryRequiringPhysio(Entity(0)), 0u);
}

TEST_F(InjuryDaysTest, TheCareersFirstDayStartsWithoutInjuries)
{
    MakeSquad(12);
    ZrUserPlayerData(UserPlayer(0)).AddInjury(ZrLabel8("Stored").m_uValue, 480, 0, 480, 0);
    ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
    timer->SetStartDate(ZrDate(2031, 8, 8, 9, 0));
    ZrRefPtr<ZrTimeManagementComponent> clock(new ZrTimeManagementComponent());
    clock->SetGameTimer(timer.Get());
    m_kPhases->m_eDayType = ZrPhaseDirector::DAYTYPE_MATCH;
    ASSERT_TRUE(m_kLevel->AttachComponent(clock.Get()));
    ZrInjuryManager* injuries = Manager();
    Deliver(&g_kEventGamePlayersLoaded);
    EXPECT_TRUE(injuries->GetInjuredPlayers().empty());
    EXPECT_EQ(Rows(m_pData->GetUserPlayersInjuriesTable()), 0u);
    m_kLevel->DetachComponent(clock.Get());
}
