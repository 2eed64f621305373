// ZrPersonEntity tests: a new person's groups, the gender that swaps its group, high heels for women only, the conga
// line's walk style, and the components the post-creation makes and attaches once; the club president's name, groups,
// willingness to talk and nonplayer data component.
#include "world/ZrPersonEntity.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "career/entities/ZrNonplayerDataComponent.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PersonEntityTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartSceneForTests(); }

    static std::vector<u32> Groups(const ZrPersonEntity& person)
    {
        std::vector<u32> groups;
        for (ZrLabel8 group : person.GetGroups())
            groups.push_back(group.Hash());
        return groups;
    }
    static std::vector<u32> Labels(std::initializer_list<const char*> names)
    {
        std::vector<u32> labels;
        for (const char* name : names)
            labels.push_back(ZrLabel8(name).Hash());
        return labels;
    }
};
} // namespace

TEST_F(PersonEntityTest, TheGenderIsOneGroupAndOnlyAKnownGenderIsTaken)
{
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    EXPECT_EQ(Groups(*person), Labels({"Agent", "People", "Men"}));
    EXPECT_EQ(person->GetWalkStyle(), ZrLabel8("normal"));

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    struct Row
    {
        const char* m_pGender;
        bool m_bTaken;
        std::vector<u32> m_kGroups;
    };
    const Row rows[] = {
        {"Kids", true, Labels({"Agent", "People", "Kids"})},
        {"Robots", false, Labels({"Agent", "People", "Kids"})},
        {"Women", true, Labels({"Agent", "People", "Women"})},
        {"Women", true, Labels({"Agent", "People", "Women"})},
        {"Men", true, Labels({"Agent", "People", "Men"})},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(person->SetGenderType(ZrLabel8(row.m_pGender)), row.m_bTaken) << row.m_pGender;
        EXPECT_EQ(Groups(*person), row.m_kGroups) << row.m_pGender;
    }
    EXPECT_EQ(person->GetGenderType(), ZrLabel8("Men"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "No valid gender type passed"), 1u);
}

TEST_F(PersonEntityTest, HighHeelsAreForWomenAndTheCongaLineOnlyUndoesItself)
{
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    EXPECT_FALSE(person->SetHighHeel(true));
    EXPECT_FALSE(person->HasHighHeel());
    ASSERT_TRUE(person->SetGenderType(ZrLabel8("Women")));
    EXPECT_TRUE(person->SetHighHeel(true));
    EXPECT_TRUE(person->HasHighHeel());

    person->SetIsCongaLine(true);
    EXPECT_TRUE(person->IsCongaLine());
    person->SetIsCongaLine(false);
    EXPECT_EQ(person->GetWalkStyle(), ZrLabel8("normal"));
    person->SetWalkStyle(ZrLabel8("drunk"));
    person->SetIsCongaLine(false);
    EXPECT_EQ(person->GetWalkStyle(), ZrLabel8("drunk"));
}

TEST_F(PersonEntityTest, PostCreationAttachesTheAiAndAnimationComponentsOnce)
{
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    EXPECT_EQ(person->GetAiComponent(), nullptr);
    ASSERT_TRUE(person->PostCreate());
    ZrPersonAiComponent* ai = person->GetAiComponent();
    ZrPersonAnimationComponent* animation = person->GetAnimationComponent();
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(ai->GetOwner(), person.Get());
    EXPECT_EQ(ZrPersonAiComponent::FindIn(person.Get()), ai);
    EXPECT_EQ(ZrPersonAnimationComponent::FindIn(person.Get()), animation);
    // A second post-creation keeps the same components, attached once.
    ASSERT_TRUE(person->PostCreate());
    EXPECT_EQ(person->GetAiComponent(), ai);
    EXPECT_EQ(person->GetComponents().CountLive(), 2u);
    EXPECT_EQ(person->GetDataComponent(), nullptr) << "a plain person's data component comes with the person data";
}

TEST_F(PersonEntityTest, ThePresidentIsAManOfTheManagementWhoAcceptsATalk)
{
    ZrRefPtr<ZrPresidentEntity> president(new ZrPresidentEntity());
    EXPECT_STREQ(president->GetName().CStr(), "President");
    EXPECT_EQ(president->GetLabel(), ZrLabel8("President"));
    EXPECT_EQ(Groups(*president), Labels({"Agent", "People", "Men", "UserSquad", "Management", "President"}));
    EXPECT_EQ(ZrPersonEntity::DynamicCast(president.Get()), president.Get());
    // A plain person turns a talk down until the planner answers for him; the president takes it.
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    ASSERT_TRUE(person->PostCreate());
    EXPECT_FALSE(person->GetAiComponent()->AcceptsDialogue());
    ASSERT_TRUE(president->PostCreate());
    ASSERT_NE(president->GetAiComponent(), nullptr);
    EXPECT_TRUE(president->GetAiComponent()->AcceptsDialogue());
    // His data component is the nonplayer one, attached once, unbound until the squad gives him his row.
    auto* data = ZrRttiKindCast<ZrNonplayerDataComponent>(president->GetDataComponent());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetOwner(), president.Get());
    EXPECT_FALSE(data->IsNonplayerDataSet());
    ASSERT_TRUE(president->PostCreate());
    EXPECT_EQ(president->GetDataComponent(), data);
    EXPECT_EQ(president->GetComponents().CountLive(), 3u);
    EXPECT_EQ(ZrPresidentEntity::DynamicCast(person.Get()), nullptr);
}
