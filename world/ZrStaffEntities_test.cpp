// ZrStaffEntities tests: each staff member's (and a supporter's) name, groups, gender and coach type, and the AI and
// animation classes the post-creation makes for it.
#include "world/ZrStaffEntities.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrDjAnimationComponent.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "career/entities/ZrNonplayerDataComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrVec3.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrAiAgentFinder.h"
#include "world/ZrEntityFactory.h"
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
         ZrDjAnimationComponent::GetStaticRtti(), false},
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

// The staff on the grounds from the game's own object files: each made by the entity factory with its own classes,
// placed by the game director, and the coach found in the playground by his group and place.
TEST(StaffEntitiesTest, TheGamesStaffFilesPutTheStaffOnTheGroundsWhereTheFinderFindsThem)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    const struct
    {
        const char16_t* m_pFile;
        ZrRttiVirtualClass* m_pClass;
        const char* m_pPlace;
    } staff[] = {{u"Character\\People\\XML\\Coach.xml", ZrCoachEntity::GetStaticRtti(), "Playground"},
                 {u"Character\\People\\XML\\Secretary.xml", ZrSecretaryEntity::GetStaticRtti(), "Office"},
                 {u"Character\\People\\XML\\Physiotherapist.xml", ZrPhysiotherapistEntity::GetStaticRtti(), "Gym"}};
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    std::vector<ZrRefPtr<ZrPersonEntity>> people;
    for (const auto& member : staff) {
        ZrRefPtr<ZrObject> made =
            ZrEntityFactory::CreateAndInitialize(ZrPath(member.m_pFile), nullptr, ZrPersonEntity::GetStaticRtti(), nullptr);
        auto* person = ZrRttiKindCast<ZrPersonEntity>(made.Get());
        ASSERT_TRUE(person) << ZrNarrow(ZrString16(member.m_pFile)).CStr();
        EXPECT_EQ(person->GetRtti(), member.m_pClass);
        ASSERT_NE(person->GetAiComponent(), nullptr) << "post-created";
        ASSERT_TRUE(director->AttachEntityToDefaultActivity(person, person->GetGroups()));
        person->SetCurrentPlace(ZrLabel8(member.m_pPlace));
        people.emplace_back(person);
    }
    ZrFileSystem::SetCurrentDir(folder, true);
    EXPECT_TRUE(people[1]->HasHighHeel());

    ZrRefPtr<ZrObjectFinder::Query> query(new ZrObjectFinder::Query());
    query->AddFilter(new ZrAiAgentFinder::GroupFilter(ZrLabel8("Coach")));
    query->AddFilter(new ZrAiAgentFinder::PlaceFilter(ZrLabel8("Playground")));
    EXPECT_EQ(ZrAiAgentFinder::SearchAgent(director.Get(), query.Get()), static_cast<ZrObject*>(people[0].Get()));
    ZrRefPtr<ZrObjectFinder::Query> office(new ZrObjectFinder::Query());
    office->AddFilter(new ZrAiAgentFinder::PlaceFilter(ZrLabel8("Office")));
    EXPECT_EQ(ZrAiAgentFinder::SearchAgent(director.Get(), office.Get()), static_cast<ZrObject*>(people[1].Get()));
    level->DetachAllComponents(false);
    level->DetachAllActivities();
}

// Every person file that reads the kit editor's whole footballer (both his "L0_" near and "L1_" far parts) gives the
// model LOD ranges, so that it lists those parts by their level and one level draws at a time, never both at once.
TEST(StaffEntitiesTest, ThePeoplesFilesShowOneLevelOfTheFootballersPartsAtATime)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    const struct
    {
        const char16_t* m_pFile;
        const ZrRttiGenericClass* m_pClass;
    } files[] = {{u"Character\\People\\XML\\Coach.xml", ZrEntity::GetStaticRtti()},
                 {u"Character\\People\\XML\\Secretary.xml", ZrEntity::GetStaticRtti()},
                 {u"Character\\People\\XML\\Physiotherapist.xml", ZrEntity::GetStaticRtti()},
                 {u"Character\\People\\XML\\ClubPerson.xml", ZrEntity::GetStaticRtti()},
                 {u"Character\\Player\\Common\\XML\\MatchDressesModel.xml", ZrModel::GetStaticRtti()},
                 {u"Character\\Player\\Common\\XML\\MatchPlainPlayer.xml", ZrEntity::GetStaticRtti()}};
    // The dresses are named after the player's row.
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    table->SetParam(ZrString8("playerRowId"), ZrString16(u"7"));
    for (const auto& file : files) {
        const std::string name = ZrNarrow(ZrString16(file.m_pFile)).CStr();
        ZrRefPtr<ZrObject> made =
            ZrEntityFactory::CreateAndInitialize(ZrPath(file.m_pFile), table.Get(), file.m_pClass, nullptr);
        ZrModel* model = ZrRttiKindCast<ZrModel>(made.Get());
        if (auto* entity = ZrRttiKindCast<ZrEntity>(made.Get()))
            model = ZrRttiKindCast<ZrModel>(entity->GetSceneObject());
        ASSERT_TRUE(model) << name;
        EXPECT_EQ(model->GetLodCount(), 2u) << name;
        // Seven parts at each level, each shown at its own level only.
        u32 perLevel[2] = {0, 0};
        for (ZrMesh* mesh : model->GetMeshes()) {
            const char* meshName = mesh->GetEngineObject()->GetName().GetString();
            const u32 level = meshName[1] == '1' ? 1u : 0u;
            EXPECT_EQ(mesh->GetCameraLodMask(), 1u << level) << name << " " << meshName;
            ++perLevel[level];
        }
        EXPECT_EQ(perLevel[0], 7u) << name;
        EXPECT_EQ(perLevel[1], 7u) << name;
    }
    ZrFileSystem::SetCurrentDir(folder, true);
}

// The shipped staff set-ups make the staff through the set-up manager's tasks: each member of his class and gender,
// named from his base name (a second coach "Coach2"), attached to the level's activity and put in his place by his
// set-up's "PostAttachment"; two runs give the same names and places.
TEST(StaffEntitiesTest, TheShippedStaffSetupsMakeTheStaffThroughTheSetupManager)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    const struct
    {
        const char* m_pSetup;
        const char* m_pName;
        ZrRttiVirtualClass* m_pClass;
        const char* m_pGender;
        const char* m_pPlace;
    } staff[] = {{"Coach", "Coach", ZrCoachEntity::GetStaticRtti(), "Men", "Playground"},
                 {"Secretary", "Secretary", ZrSecretaryEntity::GetStaticRtti(), "Women", "Office"},
                 {"Physiotherapist", "Physiotherapist", ZrPhysiotherapistEntity::GetStaticRtti(), "Men", "Gym"},
                 {"Coach", "Coach2", ZrCoachEntity::GetStaticRtti(), "Men", "Playground"}};
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& run : runs) {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
        ZrRefPtr<ZrAiAgentSetupManager> setups(new ZrAiAgentSetupManager());
        ASSERT_TRUE(level->AttachComponent(director.Get()));
        ASSERT_TRUE(level->AttachComponent(setups.Get()));
        ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
        context->BeginWorkflow();
        // The first two are given a spot; the others stand at the origin.
        f32 spot = 0.0f;
        for (const auto& member : staff) {
            ZrRefPtr<ZrGomapAttributesMap> attributes(
                spot < 2.0f ? setups->InstantiateSetupCreationAttributes(ZrLabel8(member.m_pSetup)) : nullptr);
            spot += 1.0f;
            if (attributes) {
                attributes->SetAttributeNumber(ZrLabel8("PositionX"), spot * 3.0f);
                attributes->SetAttributeNumber(ZrLabel8("PositionY"), -spot);
            }
            EXPECT_TRUE(
                setups->CreateAndAttachAiAgentBySetup(ZrLabel8(member.m_pSetup), attributes.Get(), context.Get()));
        }
        ZrTaskWorkflow* workflow = context->GetCurrentWorkflow();
        workflow->AddRef();
        // The loads on the workers, the naming and attaching here, as the game's frame runs its main-thread tasks.
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get()) {
            ZrTaskJobSlot* main = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
            context->EndWorkflow();
            while (workflow->GetUnfinishedCount() > 0) {
                if (!scheduler->RunTasks(main, 1))
                    ZrSleep(1);
            }
            scheduler->DestroyJobSlot(main);
        } else {
            context->SetRunsInlineWithoutScheduler(true);
            context->EndWorkflow();
        }
        workflow->Release();
        for (const auto& member : staff) {
            auto* person = ZrRttiKindCast<ZrPersonEntity>(director->GetEntity(ZrLabel8(member.m_pName)));
            ASSERT_TRUE(person) << member.m_pName;
            EXPECT_EQ(person->GetRtti(), member.m_pClass) << member.m_pName;
            EXPECT_EQ(person->GetGenderType(), ZrLabel8(member.m_pGender)) << member.m_pName;
            EXPECT_EQ(person->GetCurrentPlace(), ZrLabel8(member.m_pPlace)) << member.m_pName;
            EXPECT_TRUE(director->IsActive(person)) << member.m_pName;
            EXPECT_EQ(setups->GetAiAgentSetupLabel(person->GetLabel()), ZrLabel8(member.m_pSetup));
            run.push_back(std::string(person->GetName().CStr()) + "@" + member.m_pPlace);
        }
        for (u32 index = 0; index < 4; ++index) {
            const auto* person = director->GetEntity(ZrLabel8(staff[index].m_pName));
            const f32 spotOf = index < 2 ? static_cast<f32>(index + 1) : 0.0f;
            ASSERT_TRUE(person);
            const ZrVec3 at = person->GetTranslation();
            EXPECT_EQ(at.m_fX, spotOf * 3.0f) << staff[index].m_pName;
            EXPECT_EQ(at.m_fY, -spotOf) << staff[index].m_pName;
            EXPECT_EQ(at.m_fZ, 0.0f) << staff[index].m_pName;
        }
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Failed to load agent"), 0u);
        director->RemoveAllEntities();
        level->DetachAllComponents(false);
        level->DetachAllActivities();
    }
    ZrFileSystem::SetCurrentDir(folder, true);
    EXPECT_EQ(runs[0], runs[1]);
}
