// ZrDragAndDropEligibilityRules tests: what each rule refuses and with which flags, the rule of a target, and the
// file's reader (bad values refused, the first rule of a target kept, reading a file again).
#include "world/ZrDragAndDropEligibilityRules.h"

#include "app/ZrEntity.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "scene/ZrTagList.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Rules = ZrDragAndDropEligibilityRules;

TEST(DragAndDropEligibilityRules, EachRuleRefusesWithItsOwnFlag)
{
    Rules::Person fit;
    fit.m_bPlayer = true;
    fit.m_fEnergy = 60.0f;
    fit.m_uRoleType = 1;
    fit.m_uVices = 1u << (Vice_Alcohol - VICE_FIRST);
    Rules::Person injured = fit;
    injured.m_bInjured = true;
    Rules::Person tired = fit;
    tired.m_fEnergy = 10.0f;
    Rules::Person rested = fit;
    rested.m_fEnergy = 100.0f;
    Rules::Person keeper = fit;
    keeper.m_uRoleType = 4;
    Rules::Person sober = fit;
    sober.m_uVices = 0;
    Rules::Person staff; // not a player

    Rules::Rule refuseInjured;
    refuseInjured.m_eInjured = Rules::INJURED_REFUSE;
    Rules::Rule requireInjured;
    requireInjured.m_eInjured = Rules::INJURED_REQUIRE;
    Rules::Rule energy;
    energy.m_fMinEnergy = 20.0f;
    energy.m_fMaxEnergy = 100.0f;
    Rules::Rule outfield;
    outfield.m_uRoleTypes = (1u << 1) | (1u << 2) | (1u << 3);
    Rules::Rule drinkers;
    drinkers.m_uVices = (1u << (Vice_Alcohol - VICE_FIRST)) | (1u << (Vice_Party - VICE_FIRST));
    Rules::Rule playersOnly;
    playersOnly.m_bPlayersOnly = true;
    const struct
    {
        const Rules::Rule* m_pRule;
        const Rules::Person* m_pPerson;
        u32 m_uFlags;
        bool m_bEligible;
    } rows[] = {
        {&refuseInjured, &fit, 0, true},
        {&refuseInjured, &injured, Rules::FLAG_INJURED, false},
        {&requireInjured, &injured, 0, true},
        {&requireInjured, &fit, Rules::FLAG_INJURY_REQUIRED, false},
        {&energy, &tired, Rules::FLAG_NO_ENERGY, false},
        {&energy, &rested, Rules::FLAG_MAX_ENERGY, false}, // the maximum itself is refused
        {&energy, &fit, 0, true},
        {&outfield, &keeper, Rules::FLAG_WRONG_ROLE, false},
        {&outfield, &fit, 0, true},
        {&drinkers, &sober, Rules::FLAG_NO_MATCHING_VICE, false},
        {&drinkers, &fit, 0, true},
        {&energy, &staff, 0, true}, // other people are judged only by PlayersOnly
        {&playersOnly, &staff, 0, false},
    };
    for (const auto& row : rows) {
        bool eligible = !row.m_bEligible;
        EXPECT_EQ(Rules::Check(*row.m_pRule, *row.m_pPerson, &eligible), row.m_uFlags) << &row - rows;
        EXPECT_EQ(eligible, row.m_bEligible) << &row - rows;
    }
    // Several reasons add up.
    Rules::Person both = tired;
    both.m_bInjured = true;
    Rules::Rule strict = energy;
    strict.m_eInjured = Rules::INJURED_REFUSE;
    bool eligible = true;
    EXPECT_EQ(Rules::Check(strict, both, &eligible), u32(Rules::FLAG_INJURED | Rules::FLAG_NO_ENERGY));
}

class DragAndDropEligibilityFileTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    bool Load(const std::string& rules)
    {
        WriteFile(Work() / "Rules.xml", "<GameplaySpecs>" + rules + "</GameplaySpecs>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        return m_kRules.Load(ZrPath(u"Rules.xml"));
    }
    Rules m_kRules;
};

TEST_F(DragAndDropEligibilityFileTest, RulesReadTheirTargetsAndBadValuesRefuseTheirRule)
{
    EXPECT_TRUE(Load(R"(<Rule Target="Ground" MaxEnergy="100"/>
                        <Rule Target="TrainingExerciseHotSpot" Injured="Refuse" MinEnergy="15" PlayersOnly="TRUE"
                              Roles=" Defenders ,Goalkeepers" Vices="Alcohol,Ego"/>
                        <Rule Target="Ground" MinEnergy="50"/>)"));
    ASSERT_EQ(m_kRules.GetRuleCount(), 2u);
    const Rules::Rule& training = m_kRules.GetRule(1);
    EXPECT_EQ(training.m_eInjured, u32(Rules::INJURED_REFUSE));
    EXPECT_FLOAT_EQ(training.m_fMinEnergy, 15.0f);
    EXPECT_LT(training.m_fMaxEnergy, 0.0f);
    EXPECT_EQ(training.m_uRoleTypes, (1u << 1) | (1u << 4));
    EXPECT_EQ(training.m_uVices, (1u << (Vice_Alcohol - VICE_FIRST)) | (1u << (Vice_Ego - VICE_FIRST)));
    EXPECT_TRUE(training.m_bPlayersOnly);
    // The first rule of a target holds: the ground keeps its maximum, without a minimum.
    const Rules::Rule* ground = m_kRules.FindRule(nullptr);
    ASSERT_NE(ground, nullptr);
    EXPECT_FLOAT_EQ(ground->m_fMaxEnergy, 100.0f);
    EXPECT_LT(ground->m_fMinEnergy, 0.0f);

    // A hot spot takes the first rule whose target it carries as a tag; one without any takes everyone.
    ZrRefPtr<ZrEntity> hotSpot(new ZrEntity());
    ZrTagList tags;
    ZrTagList::Append(tags, ZrString8("HotSpot"));
    ZrTagList::Append(tags, ZrString8("TrainingExerciseHotSpot"));
    hotSpot->SetTags(tags);
    EXPECT_EQ(m_kRules.FindRule(hotSpot.Get()), &m_kRules.GetRule(1));
    ZrRefPtr<ZrEntity> bench(new ZrEntity());
    EXPECT_EQ(m_kRules.FindRule(bench.Get()), nullptr);
    // Judged as they stand: a player without data has full energy, so the ground's maximum refuses him.
    ZrRefPtr<ZrEntity> player(new ZrPlayerBaseEntity());
    ZrRefPtr<ZrEntity> staff(new ZrEntity());
    const Rules::Result result = m_kRules.Evaluate(nullptr, {player, staff}, nullptr);
    ASSERT_EQ(result.m_kEligible.size(), 1u);
    EXPECT_EQ(result.m_kEligible[0].Get(), staff.Get());
    EXPECT_EQ(result.m_kFlags.at(player.Get()), u32(Rules::FLAG_MAX_ENERGY));
    EXPECT_EQ(m_kRules.Evaluate(bench.Get(), {player, staff}, nullptr).m_kEligible.size(), 2u);

    // Every bad value refuses its rule alone; the file says it failed.
    const char* bad[] = {
        R"(<Rule/>)",
        R"(<Rule Target="A" Injured="Sometimes"/>)",
        R"(<Rule Target="A" MinEnergy="nan"/>)",
        R"(<Rule Target="A" MaxEnergy="101"/>)",
        R"(<Rule Target="A" MinEnergy="-1"/>)",
        R"(<Rule Target="A" MinEnergy="5%"/>)",
        R"(<Rule Target="A" Roles="Defenders,,Attackers"/>)",
        R"(<Rule Target="A" Roles="Keepers"/>)",
        R"(<Rule Target="A" Vices="Chess"/>)",
    };
    for (const char* rule : bad) {
        EXPECT_FALSE(Load(std::string(rule) + R"(<Rule Target="B"/>)")) << rule;
        ASSERT_EQ(m_kRules.GetRuleCount(), 1u) << rule;
        EXPECT_TRUE(m_kRules.GetRule(0).m_kTarget == ZrLabel8("B")) << rule;
    }
}

TEST_F(DragAndDropEligibilityFileTest, AFileHoldsABoundedNumberOfRules)
{
    std::string rules;
    for (u32 i = 0; i < Rules::MAX_RULES + 3; ++i)
        rules += "<Rule Target=\"T" + std::to_string(i) + "\"/>";
    EXPECT_FALSE(Load(rules));
    EXPECT_EQ(m_kRules.GetRuleCount(), Rules::MAX_RULES);
}
} // namespace
