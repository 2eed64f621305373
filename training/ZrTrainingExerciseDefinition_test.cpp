// ZrTrainingExerciseDefinition tests: the placement lookups and their fall-backs, the definitions file's reader (what
// failing elements keep, the version maps, replaced locations, refused paths and numbers, bounds), the exercise
// manager reading the file its setting names, and the shipped files' invariants: every training data exercise is a
// defined type of the same name, and every role the data and the eligibility rules name is one the components answer.
#include "training/ZrTrainingExerciseDefinition.h"

#include "core/ZrLogger.h"
#include "club/ZrVice.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingExercisesEligibilityRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace
{
using Definition = ZrTrainingExerciseDefinition;
using TypeDefinition = Definition::TypeDefinition;
using Types = ZrTrainingExercisesDataTypes;

TypeDefinition::LevelDefinition Placement(u8 slot, u32 side, u8 environment = 0)
{
    TypeDefinition::LevelDefinition placement;
    placement.m_uSlot = slot;
    placement.m_uSide = side;
    placement.m_uEnvironmentLevel = environment;
    return placement;
}

TEST(TrainingExerciseDefinition, PlacementsFallBackToVersionZeroAndSlotZero)
{
    TypeDefinition type(Types::EXERCISE_TYPE_SHOTS, true);
    const u32 light = Types::EXERCISE_LEVEL_LIGHT;
    const u32 hard = Types::EXERCISE_LEVEL_HARD;
    ASSERT_TRUE(type.AddLevelDefinition(0, light, Placement(0, Types::SIDE_LEFT)));
    ASSERT_TRUE(type.AddLevelDefinition(0, light, Placement(2, Types::SIDE_RIGHT, 2)));
    ASSERT_TRUE(type.AddLevelDefinition(0, light, Placement(2, Types::SIDE_LEFT)));
    ASSERT_TRUE(type.AddLevelDefinition(0, hard, Placement(4, Types::SIDE_LEFT)));
    ASSERT_TRUE(type.AddLevelDefinition(1, hard, Placement(5, Types::SIDE_RIGHT, 1)));

    const struct
    {
        u8 m_uVersion;
        u32 m_uLevel;
        u8 m_uSlot;
        int m_iSlotFound; // -1: none
        u32 m_uSideFound;
    } cases[] = {
        {0, light, 2, 2, Types::SIDE_RIGHT}, // the first of two placements on the slot
        {0, light, 7, 0, Types::SIDE_LEFT},  // no placement on the slot: slot 0
        {1, light, 2, 2, Types::SIDE_RIGHT}, // the version has no light placement: version 0
        {1, hard, 5, 5, Types::SIDE_RIGHT},
        {1, hard, 4, 4, Types::SIDE_LEFT},   // version 1 has no slot 4 nor 0: version 0's slot 4
        {1, hard, 0, -1, 0},                 // slot 0 never falls back to itself
        {0, Types::EXERCISE_LEVEL_SUPER, 1, -1, 0},
    };
    for (const auto& c : cases) {
        const TypeDefinition::LevelDefinition* found = type.FindLevelDefinition(c.m_uVersion, c.m_uLevel, c.m_uSlot);
        if (c.m_iSlotFound < 0) {
            EXPECT_EQ(found, nullptr) << int(c.m_uVersion) << " " << c.m_uLevel << " " << int(c.m_uSlot);
            continue;
        }
        ASSERT_NE(found, nullptr) << int(c.m_uVersion) << " " << c.m_uLevel << " " << int(c.m_uSlot);
        EXPECT_EQ(found->m_uSlot, u8(c.m_iSlotFound));
        EXPECT_EQ(found->m_uSide, c.m_uSideFound);
    }
    // The slot of a side is never slot 0; 255 when no placement matches.
    EXPECT_EQ(type.GetSlotForSide(0, light, Types::SIDE_LEFT), 2u);
    EXPECT_EQ(type.GetSlotForSide(0, light, Types::SIDE_RIGHT), 2u);
    EXPECT_EQ(type.GetSlotForSide(0, light, Types::SIDE_NONE), Definition::NO_SLOT);
    EXPECT_EQ(type.GetSlotForSide(3, light, Types::SIDE_LEFT), Definition::NO_SLOT);
    TypeDefinition onlyZero;
    ASSERT_TRUE(onlyZero.AddLevelDefinition(0, light, Placement(0, Types::SIDE_LEFT)));
    EXPECT_EQ(onlyZero.GetSlotForSide(0, light, Types::SIDE_LEFT), Definition::NO_SLOT);
    // Environment levels: some placement at or below the level.
    EXPECT_TRUE(type.HasEnvironmentLevel(0, 0));
    EXPECT_FALSE(type.HasEnvironmentLevel(1, 0));
    EXPECT_TRUE(type.HasEnvironmentLevel(1, 1));
    EXPECT_FALSE(type.HasEnvironmentLevel(1, light, 5));
    EXPECT_FALSE(type.HasEnvironmentLevel(0, light, 1) && !type.HasEnvironmentLevel(0, light, 0));
    EXPECT_EQ(type.GetPlacementCount(), 5u);

    Definition location(Types::LOCATION_CATEGORY_MAIN_PITCH, ZrString8("ZR_KEY"), {type, {Types::EXERCISE_TYPE_PASSING, false}});
    ASSERT_NE(location.GetTypeDefinition(Types::EXERCISE_TYPE_SHOTS), nullptr);
    EXPECT_TRUE(location.GetTypeDefinition(Types::EXERCISE_TYPE_SHOTS)->m_bAvailable);
    EXPECT_FALSE(location.GetTypeDefinition(Types::EXERCISE_TYPE_PASSING)->m_bAvailable);
    EXPECT_EQ(location.GetTypeDefinition(Types::EXERCISE_TYPE_CORNER_KICK), nullptr);
}

std::string ReadDefinitionsGameFile(const std::string& relative)
{
    std::ifstream in(std::string(BTV_GAMEDATA_SOURCE_DIR) + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TrainingDefinitionsFileTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrLogger::Create();
        ZrTempFolderFixture::SetUp();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    bool Load(const std::string& body)
    {
        WriteFile(Work() / "Definitions.xml", "<GameplaySpecs>" + body + "</GameplaySpecs>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        return Definition::LoadDefinitions(ZrPath(u"Definitions.xml"), m_kLocations, m_kBuildings);
    }
    const TypeDefinition* Type(u32 category, u32 type) const
    {
        const auto found = m_kLocations.find(category);
        return found == m_kLocations.end() ? nullptr : found->second.GetTypeDefinition(type);
    }
    std::map<u32, Definition> m_kLocations;
    std::map<u32, u32> m_kBuildings;
};

TEST_F(TrainingDefinitionsFileTest, ElementsFillTheDefinitionsAndFailingOnesKeepWhatTheyRead)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(R"(
        <Location Type="LOCATION_CATEGORY_MAIN_PITCH" CategoryTextSetting="ZR_OLD"/>
        <Location Type="LOCATION_CATEGORY_MAIN_PITCH" Building="Clubhouse" CategoryTextSetting="ZR_PITCH">
          <Type Name="Shots" Type="EXERCISE_TYPE_SHOTS" Class="ZrTrainingShotsComponent" Vice="Vice_Ego"
                IsPunishment="1" IsSupertraining="2" IsIntensityLocked="1" DressingMode="GLADIATOR_UNIFORM">
            <Level Type="EXERCISE_LEVEL_LIGHT" Slot="3" NumSlotsWide="2" Side="SIDE_RIGHT" Entity="ShotsExercise"
                   Xml="Scenes\Shots.xml"/>
            <Version Number="0">
              <Level Type="EXERCISE_LEVEL_LIGHT" Slot="4" Entity="ShotsExercise" Xml="Scenes/Shots.xml"/>
            </Version>
            <Version Number="2">
              <Level Type="EXERCISE_LEVEL_HARD" EnvironmentLevel="1" Entity="ShotsExercise" Xml="Shots.xml"/>
              <Other/>
            </Version>
            <Version Number="300"><Level Type="EXERCISE_LEVEL_HARD" Entity="E" Xml="X.xml"/></Version>
            <Other/>
          </Type>
          <Type Name="Passing" Type="EXERCISE_TYPE_PASSING" IsAvailable="1" IsIntensityLocked="x">
            <Level Type="EXERCISE_LEVEL_MEDIUM" Slot="256" Entity="E" Xml="X.xml"/>
            <Level Type="EXERCISE_LEVEL_MEDIUM" Slot="1" Entity="E" Xml="..\..\Outside.xml"/>
            <Level Type="EXERCISE_LEVEL_MEDIUM" Slot="2" Entity="E" Xml="C:\Outside.xml"/>
            <Level Type="EXERCISE_LEVEL_MEDIUM" Slot="3" Entity="E"/>
          </Type>
          <Other/>
        </Location>
        <Location CategoryTextSetting="ZR_NONE"/>)"));
    const std::string warnings = ZrTestLogTextAfter(ZrLogger::WARNING, before);
    EXPECT_EQ(ZrTestCountIn(warnings, "Only expecting a <Type> node.\n"), 1u);
    EXPECT_EQ(ZrTestCountIn(warnings, "Only expecting a <Version> or <Level> node.\n"), 1u);
    EXPECT_EQ(ZrTestCountIn(warnings, "Only expecting a <Level> node.\n"), 1u);
    EXPECT_EQ(ZrTestCountIn(warnings, "is not a number from 0 to 255\n"), 3u);
    EXPECT_EQ(ZrTestCountIn(warnings, "leaves the data folder, the placement is refused\n"), 2u);
    // The missing IsAvailable, the missing Xml and the location without Type.
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "Error on Xml attribute. Looking for '"), 3u);

    // The later location of the category replaced the earlier; the building names its category.
    ASSERT_EQ(m_kLocations.count(Types::LOCATION_CATEGORY_MAIN_PITCH), 1u);
    const Definition& pitch = m_kLocations[Types::LOCATION_CATEGORY_MAIN_PITCH];
    EXPECT_STREQ(pitch.m_strTextKey.CStr(), "ZR_PITCH");
    EXPECT_EQ(pitch.GetBuildingLabel(), ZrLabel8("Clubhouse"));
    EXPECT_EQ(m_kBuildings[ZrLabel8("Clubhouse").m_uValue], u32(Types::LOCATION_CATEGORY_MAIN_PITCH));
    EXPECT_EQ(m_kLocations.count(Types::LOCATION_CATEGORY_NONE), 1u) << "stored with its defaults";

    const TypeDefinition* shots = Type(Types::LOCATION_CATEGORY_MAIN_PITCH, Types::EXERCISE_TYPE_SHOTS);
    ASSERT_NE(shots, nullptr);
    EXPECT_STREQ(shots->GetName().CStr(), "Shots");
    EXPECT_EQ(shots->GetNameLabel(), ZrLabel8("Shots"));
    EXPECT_STREQ(shots->m_strClass.CStr(), "ZrTrainingShotsComponent");
    EXPECT_STREQ(shots->m_strDressingMode.CStr(), "GLADIATOR_UNIFORM");
    EXPECT_EQ(shots->GetViceType(), Types::ParseVice(ZrString16(u"Vice_Ego")));
    EXPECT_TRUE(shots->m_bPunishment);
    EXPECT_FALSE(shots->m_bSupertraining) << "only 1 is set";
    EXPECT_TRUE(shots->m_bIntensityLocked);
    EXPECT_FALSE(shots->m_bAvailable) << "no IsAvailable";
    // The Level under Type and the one inside version 0 share one map; version 300 is refused.
    ASSERT_EQ(shots->m_kLevels.size(), 2u);
    EXPECT_EQ(shots->m_kLevels.at(0).count(Types::EXERCISE_LEVEL_LIGHT), 2u);
    const TypeDefinition::LevelDefinition* three = shots->GetLevelDefinition(0, Types::EXERCISE_LEVEL_LIGHT, 3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->m_uSlotsWide, 2u);
    EXPECT_EQ(three->m_uSlotsHigh, 1u);
    EXPECT_EQ(three->m_uSide, u32(Types::SIDE_RIGHT));
    EXPECT_TRUE(three->m_strEntity == u"ShotsExercise");
    EXPECT_TRUE(three->m_strXml == u"Scenes\\Shots.xml");
    EXPECT_EQ(shots->GetLevelDefinition(0, Types::EXERCISE_LEVEL_LIGHT, 4)->m_uSide, u32(Types::SIDE_NONE));
    EXPECT_TRUE(shots->HasEnvironmentLevel(2, Types::EXERCISE_LEVEL_HARD, 1));

    const TypeDefinition* passing = Type(Types::LOCATION_CATEGORY_MAIN_PITCH, Types::EXERCISE_TYPE_PASSING);
    ASSERT_NE(passing, nullptr);
    EXPECT_TRUE(passing->m_bAvailable);
    EXPECT_FALSE(passing->m_bIntensityLocked) << "not a number";
    // A wrong slot and two paths outside place nothing; a missing Xml is stored with the default, as every missing
    // attribute.
    ASSERT_EQ(passing->GetPlacementCount(), 1u);
    EXPECT_EQ(passing->GetLevelDefinition(0, Types::EXERCISE_LEVEL_MEDIUM, 3)->m_strXml.Length(), 0u);
}

TEST_F(TrainingDefinitionsFileTest, PlacementsOfATypeAreCutAtTheirBound)
{
    std::string levels;
    for (u32 i = 0; i <= Definition::MAX_ENTRIES; ++i)
        levels += "<Level Type=\"EXERCISE_LEVEL_LIGHT\" Entity=\"E\" Xml=\"X.xml\"/>";
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load("<Location Type=\"LOCATION_CATEGORY_GYMNASIUM\" CategoryTextSetting=\"K\"><Type "
                      "Type=\"EXERCISE_TYPE_BENCH_PRESS\" IsAvailable=\"1\">" + levels + "</Type></Location>"));
    const TypeDefinition* type = Type(Types::LOCATION_CATEGORY_GYMNASIUM, Types::EXERCISE_TYPE_BENCH_PRESS);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetPlacementCount(), Definition::MAX_ENTRIES);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "the rest is cut\n"), 1u);
}

TEST_F(TrainingDefinitionsFileTest, TheManagerReadsTheShippedFilesAndTheyHoldTogether)
{
    // The manager reads the file its setting names, below the data folder.
    const std::string shipped = ReadDefinitionsGameFile("/Scripts/Gameplay/TrainingExercises/TrainingExerciseDefinitions.xml");
    std::filesystem::create_directories(Work() / "Scripts" / "Gameplay" / "TrainingExercises");
    WriteFile(Work() / "Scripts" / "Gameplay" / "TrainingExercises" / "TrainingExerciseDefinitions.xml", shipped);
    ZrRefPtr<ZrTrainingExerciseManager> manager(new ZrTrainingExerciseManager());
    u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(manager->LoadExerciseDefinitions());
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, before), "");
    EXPECT_EQ(manager->GetCategoryOfBuilding(ZrLabel8("Gymnasium")), u32(Types::LOCATION_CATEGORY_GYMNASIUM));
    EXPECT_EQ(manager->GetCategoryOfBuilding(ZrLabel8("Stadium")), Types::LOCATION_CATEGORY_NONE);
    EXPECT_EQ(manager->GetCategoryOfBuilding(ZrLabel8("Infirmary")), u32(Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE));
    const ZrTrainingExerciseDefinition* clinic = manager->GetDefinition(Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC);
    ASSERT_NE(clinic, nullptr);
    ASSERT_NE(clinic->GetTypeDefinition(Types::EXERCISE_TYPE_CURE_SEX_ADDICTION), nullptr);
    EXPECT_EQ(clinic->GetTypeDefinition(Types::EXERCISE_TYPE_CURE_SEX_ADDICTION)->GetViceType(), u32(Vice_Sex));
    const ZrTrainingExerciseDefinition* pitch = manager->GetDefinition(Types::LOCATION_CATEGORY_MAIN_PITCH);
    ASSERT_NE(pitch, nullptr);
    const TypeDefinition* shots = pitch->GetTypeDefinition(Types::EXERCISE_TYPE_SHOTS);
    ASSERT_NE(shots, nullptr);
    EXPECT_EQ(shots->GetSlotForSide(0, Types::EXERCISE_LEVEL_LIGHT, Types::SIDE_RIGHT), 6u);
    EXPECT_FALSE(shots->m_bAvailable) << "the grounds' growth opens the shots";

    // Every type has a class, a name and placements at light, medium and hard (a punishment at light); every
    // placement's scene stays below the data folder.
    std::map<u32, std::set<u32>> names; // type -> name labels
    for (u32 category : {Types::LOCATION_CATEGORY_GOALKEEPER_PITCH, Types::LOCATION_CATEGORY_GYMNASIUM,
                         Types::LOCATION_CATEGORY_LOCKER_ROOM, Types::LOCATION_CATEGORY_MAIN_PITCH,
                         Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE, Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC,
                         Types::LOCATION_CATEGORY_RUNNING_TRACK, Types::LOCATION_CATEGORY_SMALL_PITCH}) {
        const ZrTrainingExerciseDefinition* location = manager->GetDefinition(category);
        ASSERT_NE(location, nullptr) << category;
        EXPECT_FALSE(location->m_strTextKey.IsEmpty()) << category;
        for (const auto& entry : location->m_kTypes) {
            const TypeDefinition& type = entry.second;
            EXPECT_LT(type.m_uType, Types::EXERCISE_TYPE_NONE);
            EXPECT_FALSE(type.m_strClass.IsEmpty()) << type.m_strName.CStr();
            names[type.m_uType].insert(type.GetNameLabel().m_uValue);
            ASSERT_EQ(type.m_kLevels.count(0), 1u) << type.m_strName.CStr();
            for (u32 level = 0; level < (type.m_bPunishment ? 1u : 3u); ++level)
                EXPECT_GT(type.m_kLevels.at(0).count(level), 0u) << type.m_strName.CStr() << " " << level;
            for (const auto& version : type.m_kLevels)
                for (const auto& placement : version.second) {
                    EXPECT_TRUE(ZrPath::StaysBelowItsFolder(placement.second.m_strXml) &&
                                !placement.second.m_strEntity.IsEmpty());
                    // The scene exists and its root, the entity nothing in it is attached to, is the placement's.
                    std::string file = ZrToUtf8(placement.second.m_strXml).CStr();
                    std::replace(file.begin(), file.end(), '\\', '/');
                    const std::string scene = ReadDefinitionsGameFile(("/" + file).c_str());
                    const std::string entity = ZrToUtf8(placement.second.m_strEntity).CStr();
                    EXPECT_NE(scene.find("<object class=\"ZrEntity\" name=\"" + entity + "\""), std::string::npos)
                        << file << " " << entity;
                    EXPECT_EQ(scene.find("<attachment id=\"" + entity + "\""), std::string::npos) << file;
                }
        }
    }

    // Every training data exercise is a defined type of the same name.
    ZrTrainingExerciseData data;
    const std::string info = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Gameplay/TrainingExercises/TrainingInfo.xml";
    ASSERT_TRUE(data.LoadExerciseData(ZrPath(ZrString16().FromUtf8(info.c_str()))));
    for (const ZrTrainingExerciseData::Exercise& exercise : data.GetExercises())
        EXPECT_EQ(names[exercise.m_uType].count(exercise.m_kName.m_uValue), 1u) << exercise.m_uType;

    // Every role the data and the eligibility rules name is one the components answer; every type has rules.
    ZrTrainingExercisesEligibilityRules rules;
    const std::string eligibility = std::string(BTV_GAMEDATA_SOURCE_DIR) +
                                    "/Scripts/Gameplay/TrainingExercises/TrainingExercisesEligibilityRules.xml";
    ASSERT_TRUE(rules.LoadEligibilityRules(ZrPath(ZrString16().FromUtf8(eligibility.c_str()))));
    const std::regex role("<TrainingExerciseRole Name=\"([A-Za-z]*)\"");
    u32 roles = 0;
    for (const char* file : {"/Scripts/Gameplay/TrainingExercises/TrainingInfo.xml",
                             "/Scripts/Gameplay/TrainingExercises/TrainingExercisesEligibilityRules.xml"}) {
        const std::string xml = ReadDefinitionsGameFile(file);
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), role); it != std::sregex_iterator(); ++it, ++roles)
            EXPECT_LT(ZrTrainingExerciseRole::GetRoleIndex(ZrLabel8((*it)[1].str().c_str())),
                      u32(ZrTrainingExerciseRole::ROLE_UNKNOWN))
                << file << " " << (*it)[1].str();
    }
    EXPECT_GT(roles, 40u);
    for (const auto& type : names) {
        u32 count = 0;
        for (const char* label : {"", "Attack", "Defend", "Taker", "TakeShot", "Goalkeeping", "AttackCornerKick"})
            count += rules.GetRuleCount(type.first, ZrLabel8(label));
        EXPECT_GT(count, 0u) << type.first;
    }
}

TEST_F(TrainingDefinitionsFileTest, EveryShippedPlacementNamesASectorOfTheGroundsOrTheWholeOfAnOpenArea)
{
    // A placement at a slot without a sector would leave the exercise's root at the world's origin; slot 0 (the
    // whole area) is kept for the open grounds only, the rooms have their one sector at slot 1.
    const std::string shipped = ReadDefinitionsGameFile("/Scripts/Gameplay/TrainingExercises/TrainingExerciseDefinitions.xml");
    std::filesystem::create_directories(Work() / "Scripts" / "Gameplay" / "TrainingExercises");
    WriteFile(Work() / "Scripts" / "Gameplay" / "TrainingExercises" / "TrainingExerciseDefinitions.xml", shipped);
    ZrRefPtr<ZrTrainingExerciseManager> manager(new ZrTrainingExerciseManager());
    ASSERT_TRUE(manager->LoadExerciseDefinitions());
    const std::string sectors = ReadDefinitionsGameFile("/Art/Level/TrainingSectors.xml");
    const struct
    {
        u32 m_uCategory;
        bool m_bWholeArea; // slot 0 places on the whole of it
    } kCases[] = {
        {Types::LOCATION_CATEGORY_GOALKEEPER_PITCH, false},      {Types::LOCATION_CATEGORY_GYMNASIUM, false},
        {Types::LOCATION_CATEGORY_LOCKER_ROOM, false},           {Types::LOCATION_CATEGORY_MAIN_PITCH, true},
        {Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE, false}, {Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC, false},
        {Types::LOCATION_CATEGORY_RUNNING_TRACK, true},          {Types::LOCATION_CATEGORY_SMALL_PITCH, false},
    };
    for (const auto& row : kCases) {
        std::string group = Types::GetSectorGroupName(row.m_uCategory);
        group.replace(group.find("TrainingExerciseSectors"), std::string::npos, "Sector_R");
        u32 count = 0;
        for (size_t at = sectors.find("name=\"" + group); at != std::string::npos;
             at = sectors.find("name=\"" + group, at + 1))
            ++count;
        ASSERT_GT(count, 0u) << group;
        const ZrTrainingExerciseDefinition* location = manager->GetDefinition(row.m_uCategory);
        ASSERT_NE(location, nullptr) << group;
        for (const auto& entry : location->m_kTypes)
            for (const auto& version : entry.second.m_kLevels)
                for (const auto& placement : version.second) {
                    const u32 slot = placement.second.m_uSlot;
                    EXPECT_TRUE((slot == 0 && row.m_bWholeArea) || (slot >= 1 && slot <= count))
                        << entry.second.m_strName.CStr() << " at slot " << slot << " of " << count;
                    // A room's lookup of slot 0 finds nothing, so a plan naming it is refused.
                    if (!row.m_bWholeArea) {
                        EXPECT_EQ(entry.second.FindLevelDefinition(version.first, placement.first, 0), nullptr)
                            << entry.second.m_strName.CStr();
                    }
                }
    }
}
} // namespace
