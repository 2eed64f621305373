// Training drop groups tests: the one unlimited group of a role nobody knows, acceptance by assigned and eligible
// players of full and open groups, the commit that takes a player from every group that held him, and a role the
// exercise manager holds: one group per rule, each refusal's reason and the places its training rows take; the
// entity classes reader.
#include "world/ZrTrainingDropGroups.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "club/ZrVice.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataTables.h"
#include "io/ZrMemStream.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrPlayerEntity.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingExerciseManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
std::vector<ZrEntity*> Listed(const std::list<ZrRefPtr<ZrEntity>>& list)
{
    std::vector<ZrEntity*> out;
    for (const ZrRefPtr<ZrEntity>& entity : list)
        out.push_back(entity.Get());
    return out;
}

ZrRefPtr<ZrXmlNode> ParseXml(const std::string& text)
{
    ZrMemStream stream(text.data(), u32(text.size()));
    u32 line = 0;
    return ZrXmlNode::Parse(stream, &line);
}

class TrainingDropGroupsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        for (u32 i = 0; i < 4; ++i)
            m_aPlayers[i] = new ZrEntity();
    }
    std::vector<ZrEntity*> Candidates() const
    {
        return {m_aPlayers[2].Get(), m_aPlayers[0].Get(), m_aPlayers[3].Get()};
    }
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrEntity> m_aPlayers[4];
};
} // namespace

TEST_F(TrainingDropGroupsTest, ARoleNobodyKnowsGivesOneUnlimitedGroupOfEveryCandidateInOrder)
{
    const u32 roles[] = {0u, 7u, 0xFFFFFFFFu};
    for (u32 role : roles) {
        for (ZrLevel* level : {m_kLevel.Get(), static_cast<ZrLevel*>(nullptr)}) {
            ZrTrainingDropGroups groups;
            groups.emplace_back();
            ZrTrainingDropRefusals refusals;
            BuildTrainingDropGroups(level, role, Candidates(), groups, refusals);
            ASSERT_EQ(groups.size(), 1u) << role;
            const ZrTrainingDropGroup& group = groups.front();
            EXPECT_TRUE(group.m_kAssigned.empty());
            EXPECT_EQ(Listed(group.m_kEligible), Candidates());
            EXPECT_EQ(group.m_uCapacity, ZrTrainingDropGroup::UNLIMITED);
            EXPECT_EQ(group.m_uOccupied, 0u);
            EXPECT_FALSE(group.IsFull());
            EXPECT_TRUE(refusals.empty());
            EXPECT_TRUE(TrainingDropGroupsAccept(groups, m_aPlayers[3].Get()));
            EXPECT_FALSE(TrainingDropGroupsAccept(groups, m_aPlayers[1].Get())) << "not among the candidates";
        }
    }
}

// Rows: the group's capacity and places taken, and whether an assigned and an eligible player are accepted.
TEST_F(TrainingDropGroupsTest, AFullGroupRefusesEligiblePlayersButKeepsThoseAlreadyInTheRole)
{
    struct Row
    {
        u8 m_uCapacity;
        u8 m_uOccupied;
        bool m_bEligibleAccepted;
    };
    const Row rows[] = {{2, 0, true}, {2, 1, true}, {2, 2, false}, {2, 3, false}, {0, 0, false},
                        {ZrTrainingDropGroup::UNLIMITED, 254, true}};
    for (const Row& row : rows) {
        ZrTrainingDropGroup group;
        group.m_uCapacity = row.m_uCapacity;
        group.m_uOccupied = row.m_uOccupied;
        group.m_kAssigned.emplace_back(m_aPlayers[0].Get());
        group.m_kEligible.emplace_back(m_aPlayers[1].Get());
        EXPECT_TRUE(TrainingDropGroupAccepts(group, m_aPlayers[0].Get())) << int(row.m_uCapacity);
        EXPECT_EQ(TrainingDropGroupAccepts(group, m_aPlayers[1].Get()), row.m_bEligibleAccepted)
            << int(row.m_uCapacity) << " " << int(row.m_uOccupied);
        EXPECT_FALSE(TrainingDropGroupAccepts(group, m_aPlayers[2].Get()));
    }
    // The first group that accepts answers for the list.
    ZrTrainingDropGroups groups(2);
    groups.front().m_uCapacity = 1;
    groups.front().m_uOccupied = 1;
    groups.front().m_kEligible.emplace_back(m_aPlayers[1].Get());
    EXPECT_FALSE(TrainingDropGroupsAccept(groups, m_aPlayers[1].Get()));
    groups.back().m_kEligible.emplace_back(m_aPlayers[1].Get());
    EXPECT_TRUE(TrainingDropGroupsAccept(groups, m_aPlayers[1].Get()));
}

TEST_F(TrainingDropGroupsTest, ACommittedPlayerLeavesEveryGroupThatHeldHimEachCountingAPlace)
{
    ZrTrainingDropGroups groups(3);
    auto it = groups.begin();
    ZrTrainingDropGroup& first = *it++;
    ZrTrainingDropGroup& second = *it++;
    ZrTrainingDropGroup& third = *it;
    first.m_kEligible = {ZrRefPtr<ZrEntity>(m_aPlayers[0].Get()), ZrRefPtr<ZrEntity>(m_aPlayers[1].Get())};
    second.m_kEligible = {ZrRefPtr<ZrEntity>(m_aPlayers[1].Get())};
    second.m_uOccupied = 4;
    third.m_kEligible = {ZrRefPtr<ZrEntity>(m_aPlayers[2].Get())};
    CommitTrainingDropPlayer(groups, m_aPlayers[1].Get());
    EXPECT_EQ(Listed(first.m_kEligible), std::vector<ZrEntity*>{m_aPlayers[0].Get()});
    EXPECT_EQ(first.m_uOccupied, 1u);
    EXPECT_TRUE(second.m_kEligible.empty());
    EXPECT_EQ(second.m_uOccupied, 5u);
    EXPECT_EQ(Listed(third.m_kEligible), std::vector<ZrEntity*>{m_aPlayers[2].Get()});
    EXPECT_EQ(third.m_uOccupied, 0u);
    // Committed once: a second commit finds him nowhere.
    CommitTrainingDropPlayer(groups, m_aPlayers[1].Get());
    EXPECT_EQ(first.m_uOccupied, 1u);
    EXPECT_EQ(second.m_uOccupied, 5u);
    EXPECT_FALSE(TrainingDropGroupsAccept(groups, m_aPlayers[1].Get()));
}

//-----------------------------------------------------------------------------
// A role the training exercise manager holds: rules, refusals and places taken
//-----------------------------------------------------------------------------
namespace
{
using ZrManager = ZrTrainingExerciseManager;

class TrainingDropRoleTest : public ZrTestCareerClub
{
protected:
    static constexpr u32 ROLE_ID = 5;
    static constexpr u32 ROLE_VALUE = 2;

    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        MakeSquad(4, 60, false);
        for (u32 player : m_kPlayers) {
            // Backs (line 1) with no further roles, until a test says otherwise.
            SetRoles(player, 65);
            ZrRefPtr<ZrPlayerEntity> entity(new ZrPlayerEntity());
            ASSERT_TRUE(entity->BuildComponents());
            entity->GetDataComponent()->SetPlayerData(ZrPlayerData(player));
            m_kPlayerEntities.push_back(entity);
        }
        m_kManager = new ZrManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
        m_kRole.m_uId = ROLE_ID;
        m_kRole.m_uRole = ROLE_VALUE;
        m_kRole.m_kDefinition = {31, 4, 1, 0};
        m_kRules.assign(1, AnyPlayer());
    }
    static void SetRoles(u32 player, i8 first)
    {
        ZrPlayersDataTable::SetFirstRole(player, first);
        ZrPlayersDataTable::SetSecondRole(player, 0);
        ZrPlayersDataTable::SetThirdRole(player, 0);
        ZrPlayersDataTable::SetFourthRole(player, 0);
    }
    // An entry for every line, every level and any number of persons.
    static ZrManager::EligibilityRule AnyPlayer(std::vector<u32> lines = {0, 1, 2, 3})
    {
        ZrManager::EligibilityRule rule;
        rule.m_kPlayerLines = std::move(lines);
        rule.m_uMaxPersons = ZrTrainingDropGroup::UNLIMITED;
        return rule;
    }
    // The manager's eligibility rules of the role are the fixture's entries; the injured levels stay.
    void PutRules()
    {
        ZrTrainingExercisesEligibilityRules& rules = m_kManager->GetTrainingExercisesEligibilityRules();
        const std::vector<u32> levels[2] = {rules.GetInjuredLevels(true), rules.GetInjuredLevels(false)};
        rules.Clear();
        rules.SetInjuredLevels(true, levels[0]);
        rules.SetInjuredLevels(false, levels[1]);
        for (const ZrManager::EligibilityRule& rule : m_kRules)
            ASSERT_TRUE(rules.AddRule(m_kRole.m_kDefinition.m_uType, ZrLabel8::FromValue(ROLE_VALUE), rule));
    }
    void TearDown() override
    {
        m_kPlayerEntities.clear();
        ZrTestCareerClub::TearDown();
    }
    ZrPlayerEntity* Player(u32 i) const { return m_kPlayerEntities[i].Get(); }
    std::vector<ZrEntity*> All() const
    {
        std::vector<ZrEntity*> out;
        for (const ZrRefPtr<ZrPlayerEntity>& entity : m_kPlayerEntities)
            out.push_back(entity.Get());
        return out;
    }
    void Build(ZrTrainingDropGroups& groups, ZrTrainingDropRefusals& refusals)
    {
        ASSERT_TRUE(m_kManager->AddRole(m_kRole));
        PutRules();
        BuildTrainingDropGroups(m_kLevel.Get(), ROLE_ID, All(), groups, refusals);
    }
    u32 Reason(const ZrTrainingDropRefusals& refusals, u32 i) const
    {
        const auto found = refusals.find(Player(i));
        return found == refusals.end() ? 0u : found->second;
    }
    void Injure(ZrInjuryManager& injuries, u32 i)
    {
        ZrInjuryManager::InjuredPlayer entry;
        entry.m_kEntity = Player(i);
        entry.m_kInjuryId = ZrLabel8("Knock");
        entry.m_uUnitsToInjuryEnd = 10;
        injuries.AddInjuredPlayer(entry);
    }

    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayerEntities;
    ZrRefPtr<ZrManager> m_kManager;
    ZrManager::ExerciseRole m_kRole;
    std::vector<ZrManager::EligibilityRule> m_kRules;
};
} // namespace

TEST_F(TrainingDropRoleTest, PlayersInTheRoleAreAssignedOthersEligibleAndEachRuleIsOneGroupWithItsCapacity)
{
    // Player 0 and 1, midfielders, fall under the first rule (two places), the backs under the second (unlimited).
    SetRoles(m_kPlayers[0], 66);
    SetRoles(m_kPlayers[1], 66);
    m_kRules = {AnyPlayer({2}), AnyPlayer()};
    m_kRules[0].m_uMaxPersons = 2;
    m_kManager->AssignRole(Player(1), ROLE_ID);
    m_kManager->AssignRole(Player(2), ROLE_ID + 1);
    ZrTrainingDropGroups groups;
    ZrTrainingDropRefusals refusals;
    std::vector<ZrEntity*> candidates = All();
    ZrRefPtr<ZrEntity> plain(new ZrEntity());
    candidates.insert(candidates.begin() + 1, plain.Get());
    ASSERT_TRUE(m_kManager->AddRole(m_kRole));
    PutRules();
    BuildTrainingDropGroups(m_kLevel.Get(), ROLE_ID, candidates, groups, refusals);
    ASSERT_EQ(groups.size(), 2u);
    const ZrTrainingDropGroup& first = groups.front();
    const ZrTrainingDropGroup& second = groups.back();
    EXPECT_EQ(Listed(first.m_kAssigned), std::vector<ZrEntity*>{Player(1)});
    EXPECT_EQ(Listed(first.m_kEligible), std::vector<ZrEntity*>{Player(0)});
    EXPECT_EQ(first.m_uCapacity, 2u);
    EXPECT_EQ(Listed(second.m_kEligible), (std::vector<ZrEntity*>{Player(2), Player(3)}));
    EXPECT_EQ(second.m_uCapacity, ZrTrainingDropGroup::UNLIMITED);
    EXPECT_TRUE(refusals.empty()) << "the entity that is no player is skipped without a reason";
    // A rule whose lines are not player 0's applies not to him: reason 4.
    SetRoles(m_kPlayers[3], 67);
    m_kRules = {AnyPlayer({3})};
    Build(groups, refusals);
    EXPECT_EQ(Reason(refusals, 0), u32(TRAINING_DROP_NO_RULE));
    EXPECT_EQ(Reason(refusals, 3), 0u);
}

TEST_F(TrainingDropRoleTest, ACommitTakesThePlayerFromTheEligibleAndAFullGroupStillAcceptsThoseInTheRole)
{
    m_kRules[0].m_uMaxPersons = 1;
    m_kManager->AssignRole(Player(3), ROLE_ID);
    ZrTrainingDropGroups groups;
    ZrTrainingDropRefusals refusals;
    Build(groups, refusals);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(TrainingDropGroupsAccept(groups, Player(0)));
    CommitTrainingDropPlayer(groups, Player(0));
    EXPECT_EQ(groups.front().m_uOccupied, 1u);
    EXPECT_FALSE(TrainingDropGroupsAccept(groups, Player(0))) << "committed";
    EXPECT_FALSE(TrainingDropGroupsAccept(groups, Player(1))) << "eligible, but the group is full";
    EXPECT_TRUE(TrainingDropGroupsAccept(groups, Player(3))) << "already in the role";
}

TEST_F(TrainingDropRoleTest, ActiveTrainingRowsOfTheRoleTakeThePlacesOfTheirPlayersRule)
{
    SetRoles(m_kPlayers[0], 66);
    m_kRules = {AnyPlayer({2}), AnyPlayer()};
    ZrDataTable* trainings = ZrPlayerTrainingsDataTable::GetBound();
    ASSERT_NE(trainings, nullptr);
    // Rows: player, active, exercise id, role, intensity; only the first two count (one per rule).
    struct Row
    {
        u32 m_uPlayer;
        bool m_bActive;
        u32 m_uExercise;
        u32 m_uRole;
        u8 m_uIntensity;
    };
    const Row rows[] = {{0, true, 31, ROLE_VALUE, 1}, {2, true, 31, ROLE_VALUE, 1}, {2, false, 31, ROLE_VALUE, 1},
                        {2, true, 30, ROLE_VALUE, 1}, {2, true, 31, ROLE_VALUE + 1, 1}, {2, true, 31, ROLE_VALUE, 2}};
    for (const Row& row : rows) {
        const u32 record = trainings->CreateRow().m_uRecord;
        ZrPlayerTrainingsDataTable::SetPlayer(record, ZrDbRowRef::FromRecord(m_kPlayers[row.m_uPlayer]));
        ZrPlayerTrainingsDataTable::SetActive(record, row.m_bActive);
        ZrPlayerTrainingsDataTable::SetExerciseId(record, row.m_uExercise);
        ZrPlayerTrainingsDataTable::SetRole(record, row.m_uRole);
        ZrPlayerTrainingsDataTable::SetIntensity(record, row.m_uIntensity);
    }
    ZrTrainingDropGroups groups;
    ZrTrainingDropRefusals refusals;
    Build(groups, refusals);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.front().m_uOccupied, 1u);
    EXPECT_EQ(groups.back().m_uOccupied, 1u);
}

// Rows: whether the level has each manager, the rule and the exercise, a player's energy, injury and vice value,
// and the reason (0: eligible).
TEST_F(TrainingDropRoleTest, EachRefusalHasItsReasonAndAManagerMissingFromTheLevelTestsNothing)
{
    struct Row
    {
        const char* m_pName;
        bool m_bEnergyManager;
        bool m_bInjuryManager;
        f32 m_fMinEnergy;
        bool m_bInjuredOnly;
        u32 m_uType;
        bool m_bViceNeeded;
        f32 m_fEnergy;
        bool m_bInjured;
        u32 m_uIntensity; // the exercise's; injured players are admitted at 2 (not matching) or 3 (matching)
        u32 m_uInjuryMask;
        u32 m_uReason;
    };
    const u32 UPPER = ZrInjuryManager::CATEGORY_UPPER_BODY;
    const Row rows[] = {
        {"eligible", true, true, 20, false, 4, false, 50, false, 1, 0, 0},
        {"low energy", true, true, 60, false, 4, false, 50, false, 1, 0, TRAINING_DROP_LOW_ENERGY},
        {"low energy, no energy manager", false, true, 60, false, 4, false, 50, false, 1, 0, 0},
        {"full energy on type 20", true, true, 0, false, 20, false, 100, false, 1, 0, TRAINING_DROP_FULL_ENERGY},
        {"full energy on type 20, no energy manager", false, true, 0, false, 20, false, 100, false, 1, 0, 0},
        {"full energy on type 4", true, true, 0, false, 4, false, 100, false, 1, 0, 0},
        {"no vice", true, true, 0, false, 4, true, 50, false, 1, 0, TRAINING_DROP_NO_VICE},
        {"injured only, healthy", true, true, 0, true, 4, false, 50, false, 1, 0, TRAINING_DROP_INJURED_ONLY},
        {"injured only, no injury manager", true, false, 0, true, 4, false, 50, true, 1, 0,
         TRAINING_DROP_INJURED_ONLY},
        {"injured only, injured, no intensity test", true, true, 0, true, 4, false, 50, true, 1, 0, 0},
        {"injured, intensity not admitted", true, true, 0, false, 4, false, 50, true, 1, 0,
         TRAINING_DROP_INJURY_INTENSITY},
        {"injured, not matching, admitted", true, true, 0, false, 4, false, 50, true, 2, 0, 0},
        {"injured, matching set used", true, true, 0, false, 4, false, 50, true, 2, UPPER,
         TRAINING_DROP_INJURY_INTENSITY},
        {"injured, matching, admitted", true, true, 0, false, 4, false, 50, true, 3, UPPER, 0},
        {"injured, no injury manager", true, false, 0, false, 4, false, 50, true, 1, 0, 0},
    };
    ZrRefPtr<ZrEnergyManager> energy(new ZrEnergyManager());
    m_kManager->SetInjuredIntensities(false, {2});
    m_kManager->SetInjuredIntensities(true, {3});
    m_kManager->SetViceRequirement(9, 4, Vice_Alcohol);
    for (const Row& row : rows) {
        ZrInjuryManager* injuryManager = new ZrInjuryManager();
        ZrRefPtr<ZrInjuryManager> held(injuryManager);
        ASSERT_TRUE(ZrInjuryManager::LoadInjuriesRoot(
            ParseXml("<config><injury name=\"Knock\" symbol=\"S\" description=\"D\"/></config>").Get(),
            injuryManager));
        if (row.m_bEnergyManager) {
            ASSERT_TRUE(m_kLevel->AttachComponent(energy.Get()));
        }
        if (row.m_bInjuryManager) {
            ASSERT_TRUE(m_kLevel->AttachComponent(injuryManager));
        }
        ZrPlayerData(m_kPlayers[0]).SetEnergy(row.m_fEnergy);
        if (row.m_bInjured)
            Injure(*injuryManager, 0);
        m_kRules[0].m_fMinEnergy = row.m_fMinEnergy;
        m_kRules[0].m_bInjuryRequired = row.m_bInjuredOnly;
        m_kRules[0].m_uBodyParts = row.m_uInjuryMask;
        m_kRole.m_kDefinition.m_uType = row.m_uType;
        m_kRole.m_kDefinition.m_uIntensity = row.m_uIntensity;
        m_kRole.m_kDefinition.m_uViceKey = row.m_bViceNeeded ? 9 : 0;
        ZrTrainingDropGroups groups;
        ZrTrainingDropRefusals refusals;
        Build(groups, refusals);
        EXPECT_EQ(Reason(refusals, 0), row.m_uReason) << row.m_pName;
        const bool eligible = !groups.empty() && TrainingDropGroupsAccept(groups, Player(0));
        EXPECT_EQ(eligible, row.m_uReason == 0) << row.m_pName;
        if (row.m_bEnergyManager)
            m_kLevel->DetachComponent(energy.Get());
        if (row.m_bInjuryManager)
            m_kLevel->DetachComponent(injuryManager);
    }
}

//-----------------------------------------------------------------------------
// The entity classes reader
//-----------------------------------------------------------------------------
namespace
{
class EntityClassesReaderTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
    }
    bool Load(const std::string& body)
    {
        WriteFile(Work() / "DragAndDrop.xml", "<GameplaySpecs>" + body + "</GameplaySpecs>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kClasses.clear();
        ZrEntityClassesReader reader(m_kClasses);
        return reader.LoadFile(ZrPath(u"DragAndDrop.xml"));
    }
    std::vector<const ZrRttiGenericClass*> m_kClasses;
};
} // namespace

TEST_F(EntityClassesReaderTest, EachEntityNodeGivesItsRegisteredClassOrAnEmptyEntryAndNothingIsCreated)
{
    // Rows: the "Class" named and the entry expected (null: unknown, or no reflected class with a vtable).
    const struct
    {
        const char* m_pName;
        const ZrRttiGenericClass* m_pClass;
    } rows[] = {
        {"ZrPlayerEntity", ZrPlayerEntity::GetStaticRtti()},
        {"ZrEntity", ZrEntity::GetStaticRtti()},
        {"ZrNoSuchEntity", nullptr},
        {"", nullptr},
        {"ZrString8", nullptr},
        {"ZrRttiObject", nullptr},
    };
    std::string body = "<Rule Target=\"Ground\"/>";
    for (const auto& row : rows)
        body += std::string("<Entity Class=\"") + row.m_pName + "\"/>";
    ASSERT_TRUE(Load(body));
    ASSERT_EQ(m_kClasses.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(m_kClasses[i], rows[i].m_pClass) << rows[i].m_pName;
}

TEST_F(EntityClassesReaderTest, AnEntityWithoutClassFailsTheFileAndTheBaseLoaderStillReadsItsIncludes)
{
    EXPECT_FALSE(Load("<Entity Class=\"ZrEntity\"/><Entity/>"));
    EXPECT_EQ(m_kClasses.size(), 1u);
    WriteFile(Work() / "More.xml", "<GameplaySpecs><Entity Class=\"ZrPlayerEntity\"/></GameplaySpecs>");
    ASSERT_TRUE(Load("<Include Path=\"More.xml\"/><Entity Class=\"ZrEntity\"/>"));
    EXPECT_EQ(m_kClasses, (std::vector<const ZrRttiGenericClass*>{ZrPlayerEntity::GetStaticRtti(),
                                                                   ZrEntity::GetStaticRtti()}));
}
