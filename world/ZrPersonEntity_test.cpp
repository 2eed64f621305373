// ZrPersonEntity tests: a new person's groups, the gender that swaps its group, high heels for women only, the conga
// line's walk style and its restart, and the components the post-creation makes and attaches once; the club
// president's name, groups, willingness to talk and nonplayer data component; the exclamation mark that asks the icons
// once a change, the rain jackets in LOD order, and the person data's late look-up.
#include "world/ZrPersonEntity.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "career/entities/ZrNonplayerDataComponent.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrPersonDataComponent.h"
#include "world/ZrPeopleEntities.h"
#include "world/ZrPersonAnimationHooks.h"
#include "engine/main/EnSystem.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/club/ZrHighlightComponent.h"
#include "screens/match/ZrPlayerIconEntity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PersonEntityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        // Models are engine objects.
        if (!EnIsEngineStarted())
            EnEngineStartup();
    }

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
    EXPECT_EQ(person->GetComponents().CountLive(), 3u);
    ASSERT_NE(person->GetDataComponent(), nullptr) << "a plain person's data is a person data component";
    EXPECT_EQ(person->GetDataComponent()->GetOwner(), person.Get());
}

TEST_F(PersonEntityTest, TheGenderTestsAnswerAsTheWholeDescriptionWithOrWithoutTheGenderQuery)
{
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    ASSERT_TRUE(person->PostCreate());
    ZrPersonAnimationComponent* animation = person->GetAnimationComponent();
    ASSERT_NE(animation, nullptr);
    const auto restore = ZrPersonAnimationComponent::GetOwnerQuery();
    for (const char* gender : {"Men", "Women", "Kids"}) {
        ASSERT_TRUE(person->SetGenderType(ZrLabel8(gender)));
        ZrPersonAnimationOwner owner;
        ASSERT_TRUE(ZrDescribePersonAnimationOwner(person.Get(), owner));
        // The whole description alone (a new owner query drops the gender query), then with the gender query.
        for (bool quick : {false, true}) {
            ZrPersonAnimationComponent::SetOwnerQuery(&ZrDescribePersonAnimationOwner);
            if (quick)
                ZrPersonAnimationComponent::SetGenderQuery(&ZrDescribePersonAnimationGender);
            EXPECT_EQ(animation->IsMale(), owner.m_kGender == ZrLabel8("Men")) << gender << quick;
            EXPECT_EQ(animation->IsFemale(), owner.m_kGender == ZrLabel8("Women")) << gender << quick;
            EXPECT_EQ(animation->IsKid(), owner.m_kGender == ZrLabel8("Kids")) << gender << quick;
        }
    }
    // Without an owner query nothing is a person, the gender query notwithstanding.
    ZrPersonAnimationComponent::SetOwnerQuery(nullptr);
    ZrPersonAnimationComponent::SetGenderQuery(&ZrDescribePersonAnimationGender);
    EXPECT_FALSE(animation->IsMale());
    EXPECT_FALSE(animation->IsKid());
    ZrInstallPersonAnimationHooks();
    if (restore != &ZrDescribePersonAnimationOwner)
        ZrPersonAnimationComponent::SetOwnerQuery(restore);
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
    auto* data = ZrRttiKindCast<ZrNonplayerDataComponent>(president->GetDataSlot());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetOwner(), president.Get());
    EXPECT_FALSE(data->IsNonplayerDataSet());
    ASSERT_TRUE(president->PostCreate());
    EXPECT_EQ(president->GetDataSlot(), data);
    EXPECT_EQ(president->GetDataComponent(), nullptr) << "the nonplayer data is no person data component";
    EXPECT_EQ(president->GetComponents().CountLive(), 3u);
    EXPECT_EQ(ZrPresidentEntity::DynamicCast(person.Get()), nullptr);
}

// The newspaper boy is a kid among the people; the generic woman walks on high heels.
TEST_F(PersonEntityTest, TheNewspaperBoyIsAKidAndTheBasicWomanWearsHighHeels)
{
    ZrRefPtr<ZrNewspaperBoyEntity> boy(new ZrNewspaperBoyEntity());
    EXPECT_STREQ(boy->GetName().CStr(), "NewspaperBoy");
    EXPECT_EQ(boy->GetLabel(), ZrLabel8("NewspaperBoy"));
    EXPECT_EQ(boy->GetGenderType(), ZrLabel8("Kids"));
    EXPECT_EQ(Groups(*boy), Labels({"Agent", "People", "Kids"}));
    ZrRefPtr<ZrBasicFemaleEntity> woman(new ZrBasicFemaleEntity());
    EXPECT_EQ(woman->GetGenderType(), ZrLabel8("Women"));
    EXPECT_TRUE(woman->HasHighHeel());
    EXPECT_EQ(Groups(*woman), Labels({"Agent", "People", "Women"}));
}

TEST_F(PersonEntityTest, TheCongaLineRestartsTheWalkOnlyWhenItChangesIt)
{
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    ASSERT_TRUE(person->PostCreate());
    ZrPersonAnimationComponent* animation = person->GetAnimationComponent();
    struct Row
    {
        const char* m_pBefore;
        bool m_bOn;
        const char* m_pAfter;
        u32 m_uRestarts;
    };
    const Row rows[] = {
        {"drunk", false, "drunk", 0},          // another style: untouched, not restarted
        {"drunk", true, "congaline", 1},
        {"congaline", false, "normal", 1},
        {"normal", false, "normal", 0},
    };
    for (const Row& row : rows) {
        person->SetWalkStyle(ZrLabel8(row.m_pBefore));
        const u32 before = animation->GetCharacterStateRestarts();
        person->SetIsCongaLine(row.m_bOn);
        EXPECT_EQ(person->GetWalkStyle(), ZrLabel8(row.m_pAfter)) << row.m_pBefore << row.m_bOn;
        EXPECT_EQ(animation->GetCharacterStateRestarts() - before, row.m_uRestarts) << row.m_pBefore << row.m_bOn;
    }
    // The speed frequency reaches the animation within its limit (0.3).
    person->SetAnimationSpeedFrequency(0.9f);
    EXPECT_FLOAT_EQ(animation->GetAnimationSpeedFrequency(), 0.3f);
    person->SetAnimationSpeedFrequency(-0.1f);
    EXPECT_FLOAT_EQ(animation->GetAnimationSpeedFrequency(), -0.1f);
    ZrRefPtr<ZrModel> model(new ZrModel());
    ASSERT_TRUE(person->SetSceneObject(model.Get()));
    person->Teleport(4.0f, 5.0f, 0.5f);
    EXPECT_FLOAT_EQ(person->GetTranslation().m_fY, 5.0f);
}

TEST_F(PersonEntityTest, TheExclamationMarkAsksTheIconsOnlyOnAChange)
{
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    // Without the icons nothing is stored.
    person->SetExclamationMarkVisibility(true);
    EXPECT_FALSE(person->IsExclamationMarkVisible());

    ZrRefPtr<ZrGuiInterfacePlayerIcons> icons(new ZrGuiInterfacePlayerIcons());
    person->SetExclamationMarkInterface(icons.Get());
    person->SetExclamationMarkVisibility(true);
    EXPECT_TRUE(person->IsExclamationMarkVisible());
    ZrGuiInterfacePlayerIcons::PlayerIconsData* data = icons->FindData(person.Get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_eIssueKind, ZrPersonEntity::EXCLAMATION_ICON_KIND);
    // Forget what the icons were told: the same value again must not tell them anew.
    data->m_eIssueKind = 0;
    person->SetExclamationMarkVisibility(true);
    EXPECT_EQ(data->m_eIssueKind, 0);
    person->SetExclamationMarkVisibility(false);
    EXPECT_FALSE(person->IsExclamationMarkVisible());
    ZrPlayerIconEntity* icon = data->m_aIcons[ZrPersonEntity::EXCLAMATION_ICON_SLOT].Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->IsActive());
    EXPECT_EQ(icon->GetState(), u32(ZrPlayerIconEntity::STATE_HIDDEN)) << "hidden at once";
    icons->OnClose();
}

TEST_F(PersonEntityTest, AFallingGlowStartsFullOnAPersonsHighlightAndFades)
{
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    // Without a highlight component the glow runs through its states and colours nothing.
    ASSERT_TRUE(person->StartEmittanceFall(0.0f, 1.0f));
    ZrRefPtr<ZrHighlightComponent> highlight(new ZrHighlightComponent());
    ASSERT_TRUE(person->AttachComponent(highlight.Get(), 0));
    person->UpdateFade(2.0f);
    ASSERT_EQ(person->GetFadeState(), ZrAiAgentEntity::FADE_STATE_VISIBLE);

    ASSERT_TRUE(person->StartEmittanceFall(10.0f, 1.0f));
    EXPECT_FLOAT_EQ(highlight->GetColour().m_fX, 3.0f) << "full glow at once";
    EXPECT_FLOAT_EQ(highlight->GetColour().m_fY, 3.0f);
    EXPECT_FLOAT_EQ(highlight->GetColour().m_fZ, 3.0f);
    person->UpdateFade(10.25f);
    EXPECT_NEAR(highlight->GetColour().m_fX, 2.25f, 1e-5f);
    person->UpdateFade(11.5f);
    EXPECT_FLOAT_EQ(highlight->GetColour().m_fX, 0.0f);
    EXPECT_EQ(person->GetFadeState(), ZrAiAgentEntity::FADE_STATE_VISIBLE);
}

TEST_F(PersonEntityTest, TheRainJacketsAreTheModelsOwnInLodOrder)
{
    static bool s_bMeshNames = (ZrMesh::CreateStatic(), true);
    ASSERT_TRUE(s_bMeshNames);
    ZrRefPtr<ZrModel> model(new ZrModel());
    const char* const names[] = {"L2_RainJacket", "Body", "L0_RainJacket"};
    std::vector<ZrRefPtr<ZrMesh>> meshes;
    for (const char* name : names) {
        meshes.emplace_back(new ZrMesh(new EnMesh, false, false));
        meshes.back()->SetName(ZrString8(name));
        ASSERT_TRUE(model->AttachMesh(meshes.back().Get(), nullptr, false));
    }
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    ASSERT_TRUE(person->SetSceneObject(model.Get()));
    ASSERT_TRUE(person->PostCreate());
    ASSERT_EQ(person->GetOutdoorMeshes().size(), 2u);
    EXPECT_EQ(person->GetOutdoorMeshes()[0], meshes[2].Get()) << "L0 first";
    EXPECT_EQ(person->GetOutdoorMeshes()[1], meshes[0].Get());
    person->ChangeOutdoorMeshesVisibility(false);
    EXPECT_FALSE(meshes[0]->IsVisible());
    EXPECT_TRUE(meshes[1]->IsVisible()) << "the body keeps its visibility";
    person->ChangeOutdoorMeshesVisibility(true);
    EXPECT_TRUE(meshes[2]->IsVisible());
}

TEST_F(PersonEntityTest, ThePersonDataResolvesItsIdentifierOnceAndCopiesAcross)
{
    ZrRefPtr<ZrPersonDataComponent> data(new ZrPersonDataComponent());
    EXPECT_EQ(data->GetState(), ZrPersonDataComponent::STATE_NONE);
    EXPECT_FALSE(data->Resolve());
    // A row known at once resolves without a look-up, whatever the database holds.
    data->SetRow(ZrPersonData(0x1234));
    EXPECT_EQ(data->GetIdentifier(), 0x1234u);
    EXPECT_TRUE(data->Resolve());
    EXPECT_EQ(data->GetState(), ZrPersonDataComponent::STATE_ROW);
    // An identifier that names no row falls back to none.
    data->SetIdentifier(0);
    EXPECT_EQ(data->GetState(), ZrPersonDataComponent::STATE_IDENTIFIER);
    EXPECT_FALSE(data->Resolve());
    EXPECT_EQ(data->GetState(), ZrPersonDataComponent::STATE_NONE);

    ZrRefPtr<ZrPersonEntity> first(new ZrPersonEntity());
    ZrRefPtr<ZrPersonEntity> second(new ZrPersonEntity());
    ASSERT_TRUE(first->PostCreate());
    ASSERT_TRUE(second->PostCreate());
    first->GetDataComponent()->SetIdentifier(77);
    second->CopyPersonFrom(first.Get());
    EXPECT_EQ(second->GetDataComponent()->GetState(), ZrPersonDataComponent::STATE_IDENTIFIER);
    EXPECT_EQ(second->GetDataComponent()->GetIdentifier(), 77u);
}
