// ZrHeadlessTrainingPlan: the plan file's checks and bounds, the shipped plan, and applying a plan through the
// exercise manager: its exercises added, its roles given the eligible players in squad order, the fewest each needs
// first and then one more each in turn up to its most; the players the punishments director holds an unserved
// violation for sent to the plan's punishments first.
#include "training/ZrHeadlessTrainingPlan.h"

#include "club/ZrVice.h"
#include "club/squad/ZrTrainingPunishmentsDirector.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataTables.h"
#include "db/ZrDbRowRef.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
using Plan = ZrHeadlessTrainingPlan;

std::string Exercise(const char* type, const char* slot = "1", const char* roles = "<Role Name=\"\"/>")
{
    return std::string("<Exercise Type=\"") + type +
           "\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_MAIN_PITCH\" Slot=\"" + slot + "\">" + roles +
           "</Exercise>";
}

class HeadlessTrainingPlanTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ASSERT_TRUE(ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create());
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_pFiles = std::make_unique<ZrMemoryXmlFiles>();
    }
    void TearDown() override
    {
        ZrTestCareerClub::TearDown();
        m_pFiles.reset();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    // Reads the plan text; true when every element was taken.
    bool Read(const std::string& body, Plan& plan)
    {
        m_pFiles->Set(u"Plan.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body);
        ZrXmlDocManager::GetInstance()->FlushCache();
        return plan.Load(ZrPath(u"Plan.xml"));
    }

    // The scene framework, a squad of count, the training activity and an initialised exercise manager without the
    // initial passing exercise.
    void StartManager(u32 count, ZrRefPtr<ZrTrainingActivity>& training, ZrRefPtr<ZrTrainingExerciseManager>& manager)
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        MakeSquad(count);
        training = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(training.Get()));
        Attach(manager);
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, false);
        manager->Initialise();
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, true);
    }
    // The types on the main pitch at the light level, each the test exercise in a scene of one entity.
    // punishments: per type of types, the vice it cures when it is a punishment (none for a drill).
    void DefineOnThePitch(ZrTrainingExerciseManager& manager, std::initializer_list<u32> types,
                          const std::map<u32, u32>& punishments = {})
    {
        m_pFiles->Set(u"PassingScene.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<stream><object class="ZrEntity" name="PassingRoot"/></stream>)");
        ZrTrainingExerciseDefinition location(Types::LOCATION_CATEGORY_MAIN_PITCH, ZrString8("ZR_PITCH"), {});
        for (u32 type : types) {
            ZrTrainingExerciseDefinition::TypeDefinition definition(type, true);
            definition.m_strClass = ZrString8("ZrTestExerciseComponent");
            if (const auto found = punishments.find(type); found != punishments.end()) {
                definition.m_bPunishment = true;
                definition.m_uViceType = found->second;
            }
            ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition placement;
            placement.m_uLevel = Types::EXERCISE_LEVEL_LIGHT;
            placement.m_strXml = ZrString16(u"PassingScene.xml");
            placement.m_strEntity = ZrString16(u"PassingRoot");
            definition.AddLevelDefinition(0, Types::EXERCISE_LEVEL_LIGHT, placement);
            location.AddTypeDefinition(type, definition);
        }
        manager.AddDefinition(location);
    }
    // Every player's first role the line's value, the other three none.
    void SetLines(std::initializer_list<i8> lines)
    {
        u32 i = 0;
        for (i8 line : lines) {
            ZrPlayersDataTable::SetFirstRole(m_kPlayers[i], line);
            ZrPlayersDataTable::SetSecondRole(m_kPlayers[i], 0);
            ZrPlayersDataTable::SetThirdRole(m_kPlayers[i], 0);
            ZrPlayersDataTable::SetFourthRole(m_kPlayers[i], 0);
            ++i;
        }
    }

    std::unique_ptr<ZrMemoryXmlFiles> m_pFiles;
};
} // namespace

TEST_F(HeadlessTrainingPlanTest, APlansElementsAreCheckedAndBounded)
{
    const std::string passing = Exercise("EXERCISE_TYPE_PASSING");
    const struct
    {
        std::string m_strBody;
        bool m_bTaken;
        size_t m_uExercises;
    } cases[] = {
        {"<HeadlessTrainingPlan>" + passing + "</HeadlessTrainingPlan>", true, 1},
        {"<TrainingPlan>" + passing + "</TrainingPlan>", false, 0},
        {"<HeadlessTrainingPlan>" + Exercise("EXERCISE_TYPE_DANCING") + "</HeadlessTrainingPlan>", false, 0},
        {"<HeadlessTrainingPlan>" + Exercise("EXERCISE_TYPE_PASSING", "256") + "</HeadlessTrainingPlan>", false, 0},
        {"<HeadlessTrainingPlan>" + Exercise("EXERCISE_TYPE_PASSING", "-1") + "</HeadlessTrainingPlan>", false, 0},
        {"<HeadlessTrainingPlan>" + Exercise("EXERCISE_TYPE_PASSING", "1x") + "</HeadlessTrainingPlan>", false, 0},
        {"<HeadlessTrainingPlan><Exercise Type=\"EXERCISE_TYPE_PASSING\" Level=\"EXERCISE_LEVEL_LIGHT\" "
         "Category=\"LOCATION_CATEGORY_MAIN_PITCH\"/></HeadlessTrainingPlan>",
         false, 0},
        {"<HeadlessTrainingPlan><Exercise Type=\"EXERCISE_TYPE_PASSING\" Level=\"EXERCISE_LEVEL_LIGHT\" "
         "Category=\"LOCATION_CATEGORY_ROOF\" Slot=\"1\"/></HeadlessTrainingPlan>",
         false, 0},
        // A plan names no files: an include is refused.
        {"<HeadlessTrainingPlan><Include File=\"Other.xml\"/>" + passing + "</HeadlessTrainingPlan>", false, 1},
        // A role of another element or too long a name is refused; the exercise stays with its other roles.
        {"<HeadlessTrainingPlan>" +
             Exercise("EXERCISE_TYPE_PASSING", "1",
                      ("<Role Name=\"\"/><Player/><Role Name=\"" + std::string(65, 'a') + "\"/>").c_str()) +
             "</HeadlessTrainingPlan>",
         false, 1},
    };
    for (const auto& c : cases) {
        Plan plan;
        EXPECT_EQ(Read(c.m_strBody, plan), c.m_bTaken) << c.m_strBody;
        EXPECT_EQ(plan.GetExercises().size(), c.m_uExercises) << c.m_strBody;
    }
    // Past the bounds: 16 exercises and 8 roles are kept, each cut with one line.
    std::string many = "<HeadlessTrainingPlan>";
    for (u32 i = 0; i < Plan::MAX_EXERCISES + 1; ++i)
        many += passing;
    std::string roles;
    for (u32 i = 0; i < Plan::MAX_ROLES + 1; ++i)
        roles += "<Role Name=\"Attack\"/>";
    Plan plan;
    EXPECT_FALSE(Read(many + "</HeadlessTrainingPlan>", plan));
    EXPECT_EQ(plan.GetExercises().size(), size_t(Plan::MAX_EXERCISES));
    plan.Clear();
    EXPECT_FALSE(Read("<HeadlessTrainingPlan>" + Exercise("EXERCISE_TYPE_PASSING", "1", roles.c_str()) +
                          "</HeadlessTrainingPlan>",
                      plan));
    ASSERT_EQ(plan.GetExercises().size(), 1u);
    EXPECT_EQ(plan.GetExercises()[0].m_kRoles.size(), size_t(Plan::MAX_ROLES));
    EXPECT_EQ(plan.GetExercises()[0].m_kRoles[0], ZrLabel8("Attack"));
}

TEST_F(HeadlessTrainingPlanTest, TheShippedPlanHoldsTheLongRunTheSprintThePassingAndBothPunishments)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) +
                           "/Scripts/Gameplay/TrainingExercises/HeadlessTrainingPlan.xml",
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    m_pFiles->Set(u"HeadlessTrainingPlan.xml", bytes.str());
    Plan plan;
    ASSERT_TRUE(plan.Load(ZrPath(u"HeadlessTrainingPlan.xml")));
    ASSERT_EQ(plan.GetExercises().size(), 5u);
    EXPECT_EQ(plan.GetExercises()[0].m_uType, Types::EXERCISE_TYPE_RUN);
    EXPECT_EQ(plan.GetExercises()[0].m_uLevel, Types::EXERCISE_LEVEL_LIGHT);
    EXPECT_EQ(plan.GetExercises()[0].m_uCategory, Types::LOCATION_CATEGORY_RUNNING_TRACK);
    EXPECT_EQ(plan.GetExercises()[1].m_uType, Types::EXERCISE_TYPE_SPRINT);
    EXPECT_EQ(plan.GetExercises()[1].m_uLevel, Types::EXERCISE_LEVEL_MEDIUM);
    EXPECT_EQ(plan.GetExercises()[2].m_uType, Types::EXERCISE_TYPE_PASSING);
    EXPECT_EQ(plan.GetExercises()[3].m_uType, Types::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING);
    EXPECT_EQ(plan.GetExercises()[3].m_uCategory, Types::LOCATION_CATEGORY_GOALKEEPER_PITCH);
    EXPECT_EQ(plan.GetExercises()[4].m_uType, Types::EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN);
    EXPECT_EQ(plan.GetExercises()[4].m_uCategory, Types::LOCATION_CATEGORY_RUNNING_TRACK);
    for (const Plan::Exercise& exercise : plan.GetExercises()) {
        ASSERT_EQ(exercise.m_kRoles.size(), 1u);
        EXPECT_TRUE(exercise.m_kRoles[0].IsEmpty());
    }
}

TEST_F(HeadlessTrainingPlanTest, APlanAddsItsExercisesAndFillsEachRoleWithTheEligiblePlayersInSquadOrder)
{
    ZrRefPtr<ZrTrainingActivity> training;
    ZrRefPtr<ZrTrainingExerciseManager> manager;
    StartManager(5, training, manager);
    ASSERT_FALSE(HasFatalFailure());
    DefineOnThePitch(*manager, {Types::EXERCISE_TYPE_PASSING});
    // Backs and midfielders with 30 of energy, two at most.
    ZrTrainingExercisesEligibilityRules::EligibilityRules rule;
    rule.m_kPlayerLines = {1, 2};
    rule.m_uMaxPersons = 2;
    rule.m_fMinEnergy = 30.0f;
    manager->GetTrainingExercisesEligibilityRules().AddRule(Types::EXERCISE_TYPE_PASSING, ZrLabel8(), rule);
    // Player 0 keeps goal, player 1 lacks energy: players 2 and 3 take the role, 4 is one too many.
    SetLines({64, 65, 66, 65, 66});
    ZrUserPlayersDataTable::SetEnergy(UserPlayer(1), 10.0f);

    Plan plan;
    ASSERT_TRUE(Read("<HeadlessTrainingPlan>" + Exercise("EXERCISE_TYPE_PASSING") +
                         Exercise("EXERCISE_TYPE_SHOTS") + "</HeadlessTrainingPlan>",
                     plan));
    std::vector<ZrPlayerBaseEntity*> squad;
    for (u32 i = 0; i < 5; ++i)
        squad.push_back(Entity(i));
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "cannot be made");
    EXPECT_EQ(plan.Apply(*manager, squad), 2u);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "cannot be made"), before + 1) << "the shots have no definition";
    ASSERT_EQ(manager->GetExerciseCount(), 1u);
    const ZrTrainingExercise* exercise = manager->FindExercise(1);
    ASSERT_NE(exercise, nullptr);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(manager->GetCurrentExercise(Entity(i)), i == 2 || i == 3 ? 1u : ZrTrainingExerciseManager::NO_EXERCISE)
            << i;
    EXPECT_EQ(manager->GetTrainingExerciseInSlotLocation(Types::LOCATION_CATEGORY_MAIN_PITCH, 1), nullptr)
        << "no grid: the exercise occupies no slot";

    // Applied again (the next day), the plan keeps the exercise its row places at the slot and counts the same
    // assignments up.
    EXPECT_EQ(plan.Apply(*manager, squad), 2u);
    EXPECT_EQ(manager->GetExerciseCount(), 1u);
    EXPECT_EQ(manager->FindExercise(2), nullptr);
    for (u32 i = 2; i < 4; ++i) {
        const ZrDbRowRef row = manager->ActiveTrainingOfPlayer(Entity(i));
        ASSERT_NE(row.m_uRecord, 0u) << i;
        EXPECT_EQ(ZrPlayerTrainingsDataTable::GetCount(row.m_uRecord), 2u) << i;
    }
    manager->OnPhaseSkip();
    m_kLevel->DetachActivity(training.Get());
}

TEST_F(HeadlessTrainingPlanTest, EveryRoleTakesItsFewestPersonsFirstAndThenOneMoreInTurnUpToItsMost)
{
    ZrRefPtr<ZrTrainingActivity> training;
    ZrRefPtr<ZrTrainingExerciseManager> manager;
    StartManager(7, training, manager);
    ASSERT_FALSE(HasFatalFailure());
    DefineOnThePitch(*manager, {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_TYPE_SPRINT, Types::EXERCISE_TYPE_RUN});
    SetLines({66, 66, 66, 66, 66, 66, 66});
    // The passing takes 1 to 5, the sprint 2 to 3, the run 0 to 1: taking the most in plan order would leave the
    // sprint one short and the run empty.
    const struct
    {
        u32 m_uType;
        u8 m_uFewest;
        u8 m_uMost;
    } rules[] = {{Types::EXERCISE_TYPE_PASSING, 1, 5}, {Types::EXERCISE_TYPE_SPRINT, 2, 3}, {Types::EXERCISE_TYPE_RUN, 0, 1}};
    for (const auto& r : rules) {
        ZrTrainingExercisesEligibilityRules::EligibilityRules rule;
        rule.m_kPlayerLines = {2};
        rule.m_uMinPersons = r.m_uFewest;
        rule.m_uMaxPersons = r.m_uMost;
        manager->GetTrainingExercisesEligibilityRules().AddRule(r.m_uType, ZrLabel8(), rule);
    }
    Plan plan;
    ASSERT_TRUE(Read("<HeadlessTrainingPlan>" + Exercise("EXERCISE_TYPE_PASSING", "1") +
                         Exercise("EXERCISE_TYPE_SPRINT", "2") + Exercise("EXERCISE_TYPE_RUN", "3") +
                         "</HeadlessTrainingPlan>",
                     plan));
    std::vector<ZrPlayerBaseEntity*> squad;
    for (u32 i = 0; i < 7; ++i)
        squad.push_back(Entity(i));
    EXPECT_EQ(plan.Apply(*manager, squad), 7u);
    // Fewest first: player 0 to the passing, 1 and 2 to the sprint; then one more each in turn: 3 to the passing, 4
    // to the sprint (its most), 5 to the run (its most), 6 to the passing.
    const u32 expected[] = {1, 2, 2, 1, 2, 3, 1};
    for (u32 i = 0; i < 7; ++i)
        EXPECT_EQ(manager->GetCurrentExercise(Entity(i)), expected[i]) << i;
    manager->OnPhaseSkip();
    m_kLevel->DetachActivity(training.Get());
}

TEST_F(HeadlessTrainingPlanTest, ThePlayersToPunishGoFirstToThePunishmentThatCuresTheirAddictionAndTheOthersTrain)
{
    using D = ZrTrainingPunishmentsDirector;
    constexpr u32 kSaveShots = Types::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING;
    constexpr u32 kChicken = Types::EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN;
    ZrRefPtr<ZrTrainingActivity> training;
    ZrRefPtr<ZrTrainingExerciseManager> manager;
    StartManager(6, training, manager);
    ASSERT_FALSE(HasFatalFailure());
    ZrRefPtr<D> punishments;
    Attach(punishments);
    DefineOnThePitch(*manager, {Types::EXERCISE_TYPE_PASSING, kSaveShots, kChicken},
                     {{kSaveShots, Vice_Alcohol}, {kChicken, Vice_Party}});
    SetLines({66, 66, 66, 66, 66, 66});
    for (u32 type : {u32(Types::EXERCISE_TYPE_PASSING), kSaveShots, kChicken}) {
        ZrTrainingExercisesEligibilityRules::EligibilityRules rule;
        rule.m_kPlayerLines = {2};
        rule.m_uMaxPersons = 6;
        manager->GetTrainingExercisesEligibilityRules().AddRule(type, ZrLabel8(), rule);
    }
    std::vector<ZrPlayerBaseEntity*> squad;
    for (u32 i = 0; i < 6; ++i)
        squad.push_back(Entity(i));
    Plan punishing;
    ASSERT_TRUE(Read("<HeadlessTrainingPlan>" + Exercise("EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING", "2") +
                         Exercise("EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN", "3") + "</HeadlessTrainingPlan>",
                     punishing));
    // Nobody to punish, with or without the director: the punishments are not placed and nobody is assigned.
    EXPECT_EQ(punishing.Apply(*manager, squad), 0u);
    EXPECT_EQ(punishing.Apply(*manager, squad, punishments.Get()), 0u);
    EXPECT_EQ(manager->GetExerciseCount(), 0u);

    // 0 a party addict, 1 late, 3 an alcohol addict with a lateness too, 4 late with his punishment served (on
    // hold): 0 to the chicken, 1 to the first punishment, 3 to the save shots; 2, 4 and 5 train.
    punishments->SetViolation(Entity(0), D::PARTYADDICTION);
    punishments->SetViolation(Entity(1), D::LATENESS);
    punishments->SetViolation(Entity(3), D::Violations(D::ALCOHOLADDICTION | D::LATENESS));
    punishments->SetViolation(Entity(4), D::LATENESS);
    punishments->SetExerciseState(Entity(4), D::EXERCISE_STARTED);
    // Three game hours in one step: far past the punishment's time, and the hold that follows not yet counted.
    punishments->Advance(3.0f * 3600.0f);
    ASSERT_NE(punishments->FindRecord(Entity(4))->m_uStatus & D::STATUS_ON_HOLD, 0u);
    const struct
    {
        u32 m_uViolations;
        u32 m_uVice;
    } vices[] = {{0, Vice_Empty},
                 {D::LATENESS | D::NOCARE, Vice_Empty},
                 {D::PARTYADDICTION, Vice_Party},
                 {D::FOODADDICTION | D::EGOADDICTION, Vice_Food},
                 {D::SEXADDICTION, Vice_Sex},
                 {D::GAMBLINGADDICTION | D::RESPECTOFTHETEAM, Vice_Gambling},
                 {D::EGOADDICTION, Vice_Ego}};
    for (const auto& v : vices)
        EXPECT_EQ(Plan::ViceOfViolations(v.m_uViolations), v.m_uVice) << v.m_uViolations;

    Plan plan;
    ASSERT_TRUE(Read("<HeadlessTrainingPlan>" + Exercise("EXERCISE_TYPE_PASSING", "1") +
                         Exercise("EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING", "2") +
                         Exercise("EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN", "3") + "</HeadlessTrainingPlan>",
                     plan));
    EXPECT_EQ(plan.Apply(*manager, squad, punishments.Get()), 6u);
    ASSERT_EQ(manager->GetExerciseCount(), 3u);
    const auto typeOf = [&](u32 i) {
        const ZrTrainingExercise* exercise = manager->FindExercise(manager->GetCurrentExercise(Entity(i)));
        return exercise ? exercise->GetExerciseType() : u32(Types::EXERCISE_TYPE_NONE);
    };
    const u32 expected[] = {kChicken, kSaveShots, Types::EXERCISE_TYPE_PASSING, kSaveShots,
                            Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_TYPE_PASSING};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(typeOf(i), expected[i]) << i;
    manager->OnPhaseSkip();
    m_kLevel->DetachActivity(training.Get());
}
