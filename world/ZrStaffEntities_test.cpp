// ZrStaffEntities tests: each staff member's (and a supporter's) name, groups, gender and coach type, and the AI and
// animation classes the post-creation makes for it.
#include "world/ZrStaffEntities.h"

#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "career/entities/ZrNonplayerDataComponent.h"
#include "engine/main/EnSystem.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<u32> Labels(std::initializer_list<const char*> names)
{
    std::vector<u32> labels;
    for (const char* name : names)
        labels.push_back(ZrLabel8(name).Hash());
    return labels;
}
std::vector<u32> Groups(const ZrPersonEntity& person)
{
    std::vector<u32> groups;
    for (ZrLabel8 group : person.GetGroups())
        groups.push_back(group.Hash());
    return groups;
}
} // namespace

TEST(StaffEntitiesTest, EachMemberHasItsNameGroupsAndComponentClasses)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    struct Row
    {
        ZrRefPtr<ZrPersonEntity> m_kPerson;
        const char* m_pName;
        std::vector<u32> m_aGroups;
        ZrRttiVirtualClass* m_pAi;
        ZrRttiVirtualClass* m_pAnimation;
        bool m_bHighHeel;
    };
    const Row rows[] = {
        {new ZrCoachEntity(), "Coach", Labels({"Agent", "People", "Men", "UserSquad", "Coach"}),
         ZrCoachAiComponent::GetStaticRtti(), ZrPlayerAnimationComponent::GetStaticRtti(), false},
        {new ZrAssistantManagerEntity(), "AssistantManager",
         Labels({"Agent", "People", "Men", "UserSquad", "Coach", "AssistantManager"}), ZrCoachAiComponent::GetStaticRtti(),
         ZrPlayerAnimationComponent::GetStaticRtti(), false},
        {new ZrPhysiotherapistEntity(), "Physiotherapist", Labels({"Agent", "People", "Men"}),
         ZrPhysioDocAiComponent::GetStaticRtti(), ZrPersonAnimationComponent::GetStaticRtti(), false},
        {new ZrSecretaryEntity(), "Secretary", Labels({"Agent", "People", "Women"}),
         ZrPersonAiComponent::GetStaticRtti(), ZrPersonAnimationComponent::GetStaticRtti(), true},
        {new ZrDjEntity(), "", Labels({"Agent", "People", "Men"}), ZrDjAiComponent::GetStaticRtti(),
         ZrPersonAnimationComponent::GetStaticRtti(), false},
        {new ZrSupporterEntity(), "Supporter", Labels({"Agent", "People", "Men", "Supporters"}),
         ZrSupporterAiComponent::GetStaticRtti(), ZrPersonAnimationComponent::GetStaticRtti(), false},
    };
    for (const Row& row : rows) {
        ZrPersonEntity* person = row.m_kPerson.Get();
        EXPECT_STREQ(person->GetName().CStr(), row.m_pName);
        EXPECT_EQ(person->GetLabel(), ZrLabel8(row.m_pName)) << row.m_pName;
        EXPECT_EQ(Groups(*person), row.m_aGroups) << row.m_pName;
        EXPECT_EQ(person->HasHighHeel(), row.m_bHighHeel) << row.m_pName;
        ASSERT_TRUE(person->PostCreate()) << row.m_pName;
        ASSERT_NE(person->GetAiComponent(), nullptr) << row.m_pName;
        EXPECT_EQ(person->GetAiComponent()->GetRtti(), row.m_pAi) << row.m_pName;
        EXPECT_EQ(person->GetAnimationComponent()->GetRtti(), row.m_pAnimation) << row.m_pName;
    }
    EXPECT_EQ(static_cast<ZrCoachEntity*>(rows[0].m_kPerson.Get())->GetCoachType(), 0u);
    EXPECT_EQ(static_cast<ZrCoachEntity*>(rows[1].m_kPerson.Get())->GetCoachType(), 4u);
    // A supporter's data is a nonplayer's.
    auto* supporter = static_cast<ZrSupporterEntity*>(rows[5].m_kPerson.Get());
    ASSERT_NE(supporter->GetNonplayerDataComponent(), nullptr);
    EXPECT_EQ(static_cast<ZrEntityComponent*>(supporter->GetNonplayerDataComponent()), supporter->GetDataSlot());
    EXPECT_EQ(supporter->GetDataComponent(), nullptr) << "no person data component";
}
