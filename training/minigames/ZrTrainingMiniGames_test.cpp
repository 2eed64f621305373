// The mini-games' frame: each class is reflected in the game module under its parent and made by name (the two
// bases never are), and a location without a start object lays nothing out and makes no coach.
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/minigames/ZrPhysiotherapyExerciseComponent.h"
#include "training/minigames/ZrTrainingViceComponent.h"

#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExerciseManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
using Types = ZrTrainingExercisesDataTypes;

std::string ReadMiniGameFile(const char* relative)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class MiniGamesFrameTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    ZrRefPtr<ZrTrainingActivity> m_kTraining;
};
} // namespace

TEST_F(MiniGamesFrameTest, EachClassIsReflectedUnderItsParentAndMadeByNameButTheBases)
{
    const struct
    {
        const char* m_pName;
        const char* m_pParent;
        bool m_bMade;
    } classes[] = {
        {"ZrTrainingPatternExerciseComponent", "ZrTrainingExerciseComponent", false},
        {"ZrTrainingJumpComponent", "ZrTrainingPatternExerciseComponent", true},
        {"ZrTrainingSlalomComponent", "ZrTrainingPatternExerciseComponent", true},
        {"ZrTrainingSpeedLadderComponent", "ZrTrainingPatternExerciseComponent", true},
        {"ZrTrainingViceComponent", "ZrTrainingExerciseComponent", true},
        {"ZrPhysiotherapyExerciseComponent", "ZrTrainingExerciseComponent", true},
        {"ZrTrainingImproveRelationshipComponent", "ZrTrainingExerciseComponent", true},
        {"ZrTrainingKingComponent", "ZrTrainingExerciseComponent", true},
        {"ZrTrainingMatchComponent", "ZrTrainingExerciseComponent", false},
        {"ZrTraining3Vs3MatchComponent", "ZrTrainingMatchComponent", true},
        {"ZrTraining5Vs5MatchComponent", "ZrTrainingMatchComponent", true},
        {"ZrTraining11Vs11MatchComponent", "ZrTrainingMatchComponent", true},
        {"ZrPunishmentPenaltyComponent", "ZrTrainingExerciseComponent", true},
        {"ZrPunishmentDrillSergeantComponent", "ZrTrainingExerciseComponent", true},
        {"ZrPunishmentRunAndDragComponent", "ZrTrainingSprintComponent", true},
        {"ZrTrainingFootPaintingComponent", "ZrTrainingExerciseComponent", true},
        {"ZrTrainingDanceComponent", "ZrTrainingExerciseComponent", true},
        {"ZrPunishmentShotSilhouetteComponent", "ZrTrainingExerciseComponent", true},
        {"ZrTrainingBombPassingComponent", "ZrTrainingExerciseComponent", true},
    };
    for (const auto& c : classes) {
        const ZrRttiGenericClass* kind = ZrRttiAsClass(ZrRttiManager::GetRttiByName(c.m_pName));
        ASSERT_NE(kind, nullptr) << c.m_pName;
        ASSERT_NE(kind->GetParent(), nullptr) << c.m_pName;
        EXPECT_STREQ(kind->GetParent()->GetName(), c.m_pParent) << c.m_pName;
        EXPECT_TRUE(ZrRttiClass::IsKindOf(kind, ZrTrainingExerciseComponent::GetStaticRtti())) << c.m_pName;
        void* instance = nullptr;
        const bool made = kind->Create(&instance) && instance;
        EXPECT_EQ(made, c.m_bMade) << c.m_pName;
        if (!made)
            continue;
        ZrRefPtr<ZrTrainingExerciseComponent> component(static_cast<ZrTrainingExerciseComponent*>(
            ZrRttiClass::Convert(instance, kind, ZrTrainingExerciseComponent::GetStaticRtti())));
        ASSERT_NE(component, nullptr) << c.m_pName;
        EXPECT_STREQ(component->GetRtti()->GetName(), c.m_pName);
    }
}

TEST_F(MiniGamesFrameTest, WithoutAStartObjectTheCircleAndTheRoomLayNothingOutAndMakeNoCoach)
{
    ZrTestExerciseLocation location(m_kTraining.Get());
    location.Add("Seat01", ZrVec3(1.0f, 0.0f, 0.0f));
    location.Add("Bed01", ZrVec3(2.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrTestWithCoach<ZrTrainingViceComponent>> vice(new ZrTestWithCoach<ZrTrainingViceComponent>());
    ASSERT_TRUE(location.Attach(vice.Get(), Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION, 0));
    EXPECT_EQ(vice->GetCoach(), nullptr);
    EXPECT_TRUE(vice->GetSeats().empty());
    EXPECT_FALSE(vice->AddPlayer(location.Player(), ZrLabel8()));
    m_kTraining->DetachComponent(vice.Get());

    ZrRefPtr<ZrTestWithCoach<ZrPhysiotherapyExerciseComponent>> physio(
        new ZrTestWithCoach<ZrPhysiotherapyExerciseComponent>());
    ASSERT_TRUE(location.Attach(physio.Get(), Types::EXERCISE_TYPE_PHYSIO_MASSAGE, 0));
    EXPECT_EQ(physio->GetCoach(), nullptr);
    EXPECT_TRUE(physio->GetBeds().empty());
    EXPECT_EQ(physio->GetMode(), u32(ZrPhysiotherapyExerciseComponent::MODE_NONE)) << "never set up";
}

TEST_F(MiniGamesFrameTest, TheShippedClinicAndPhysioScenesGiveTheCircleSixChairsAndTheRoomTwoBedsAndTwoChairs)
{
    ASSERT_TRUE(ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create());
    ZrXmlDocManager::GetInstance()->FlushCache();
    // The hot spots' pick shape is built data.
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    struct FolderScope
    {
        ZrPath m_kFolder;
        ~FolderScope() { ZrFileSystem::SetCurrentDir(m_kFolder, true); }
    } back{folder};
    {
        ZrMemoryXmlFiles files;
        files.Set(u"Cure.xml", ReadMiniGameFile("/Scripts/Gameplay/TrainingExercises/Scenes/CureAlcoholAddiction.xml"));
        files.Set(u"Physio.xml", ReadMiniGameFile("/Scripts/Gameplay/TrainingExercises/Scenes/PhysioMassage.xml"));
        ZrRefPtr<ZrTrainingExerciseManager> manager(new ZrTrainingExerciseManager());
        ASSERT_TRUE(m_kLevel->AttachComponent(manager.Get()));
        const struct
        {
            u32 m_uCategory;
            u32 m_uType;
            const char* m_pClass;
            const char16_t* m_pXml;
            const char16_t* m_pEntity;
        } rooms[] = {
            {Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC, Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION,
             "ZrTrainingViceComponent", u"Cure.xml", u"CureAlcoholAddictionExercise"},
            {Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE, Types::EXERCISE_TYPE_PHYSIO_MASSAGE,
             "ZrPhysiotherapyExerciseComponent", u"Physio.xml", u"PhysioMassageExercise"},
        };
        for (const auto& room : rooms) {
            ZrTrainingExerciseDefinition location(room.m_uCategory, ZrString8("ZR_ROOM"), {});
            ZrTrainingExerciseDefinition::TypeDefinition type(room.m_uType, true);
            type.m_strClass = ZrString8(room.m_pClass);
            ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition placement;
            placement.m_uLevel = Types::EXERCISE_LEVEL_LIGHT;
            placement.m_strXml = ZrString16(room.m_pXml);
            placement.m_strEntity = ZrString16(room.m_pEntity);
            type.AddLevelDefinition(0, Types::EXERCISE_LEVEL_LIGHT, placement);
            location.AddTypeDefinition(room.m_uType, type);
            manager->AddDefinition(location);
            std::vector<ZrTrainingExerciseManager::Sector> sectors{
                {1, 1, ZrTransform(ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f), 1.0f)}};
            ASSERT_TRUE(manager->SetCategoryGrid(room.m_uCategory, sectors));
        }
        ZrTrainingExercise* cure = manager->AddExercise(Types::EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION,
                                                        Types::EXERCISE_LEVEL_LIGHT,
                                                        Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC, 1);
        ASSERT_NE(cure, nullptr);
        auto* vice = ZrRttiKindCast<ZrTrainingViceComponent>(cure->GetComponent());
        ASSERT_NE(vice, nullptr);
        EXPECT_EQ(vice->GetSeats().size(), 6u);
        EXPECT_TRUE(vice->GetSeats()[0].m_bPsychologist);
        ZrTrainingExercise* massage = manager->AddExercise(Types::EXERCISE_TYPE_PHYSIO_MASSAGE,
                                                           Types::EXERCISE_LEVEL_LIGHT,
                                                           Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE, 1);
        ASSERT_NE(massage, nullptr);
        auto* physio = ZrRttiKindCast<ZrPhysiotherapyExerciseComponent>(massage->GetComponent());
        ASSERT_NE(physio, nullptr);
        EXPECT_EQ(physio->GetMode(), u32(ZrPhysiotherapyExerciseComponent::MODE_MASSAGE));
        ASSERT_EQ(physio->GetBeds().size(), 2u);
        EXPECT_EQ(physio->GetChairs().size(), 2u);
        EXPECT_EQ(physio->GetBeds()[1].m_kLayAnimation, ZrLabel8("PHYSIOLIEONBED"));
        EXPECT_EQ(physio->GetBeds()[0].m_kDoctorAnimation, ZrLabel8("PHYSIOTREAT"));
        manager->OnPhaseSkip();
        m_kLevel->DetachComponent(manager.Get());
    }
    ZrXmlDocManager::GetInstance()->FlushCache();
}
