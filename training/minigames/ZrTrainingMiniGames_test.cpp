// The mini-games' frame: each class is reflected in the game module under its parent and made by name (the two
// bases never are), a location without a start object lays nothing out and makes no coach, and the rounds timed on
// the players' motion last their set seconds at the club grounds' speed of the calendar.
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "animation/ZrSimpleAnimationComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrTestSilhouetteRange.h"
#include "training/minigames/ZrPhysiotherapyExerciseComponent.h"
#include "training/minigames/ZrTrainingDefuseBombComponent.h"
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

#include <cmath>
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
        {"ZrTrainingDefuseBombComponent", "ZrTrainingExerciseComponent", true},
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

TEST_F(MiniGamesFrameTest, ThePitchsPunishmentsAndSuperTrainingsAreMadeOfTheirClassesFromTheShippedExerciseFile)
{
    ASSERT_TRUE(ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create());
    ZrXmlDocManager::GetInstance()->FlushCache();
    // The shipped exercise definitions file and scenes, as the build's data folder holds them.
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
        for (const char* name : {"TrainingExerciseDefinitions.xml", "TrainingExercisesEligibilityRules.xml"})
            files.Set(ZrString16().FromUtf8(name).CStr(),
                      ReadMiniGameFile((std::string("/Scripts/Gameplay/TrainingExercises/") + name).c_str()));
        for (const char* scene : {"PunishmentHeavyPenalty", "PunishmentDrillSergeant", "PunishmentShotSilhouette",
                                  "PunishmentRunAndDrag", "SuperDefuseBomb", "SuperBombPassing", "SuperFootPainting",
                                  "SuperChickenDance"})
            files.Set(ZrString16().FromUtf8((std::string(scene) + ".xml").c_str()).CStr(),
                      ReadMiniGameFile((std::string("/Scripts/Gameplay/TrainingExercises/Scenes/") + scene + ".xml").c_str()));
        ZrRefPtr<ZrTrainingExerciseManager> manager(new ZrTrainingExerciseManager());
        ASSERT_TRUE(m_kLevel->AttachComponent(manager.Get()));
        ASSERT_TRUE(manager->Initialise());
        const u32 pitch = Types::LOCATION_CATEGORY_MAIN_PITCH;
        std::vector<ZrTrainingExerciseManager::Sector> sectors;
        for (u8 c = 1; c <= 6; ++c)
            sectors.push_back({1, c, ZrTransform(ZrMat3::IDENTITY, ZrVec3(f32(c) * 30.0f, 0.0f, 0.0f), 1.0f)});
        ASSERT_TRUE(manager->SetCategoryGrid(pitch, sectors));
        ZrTestExerciseLocation players(m_kTraining.Get());
        const struct
        {
            u32 m_uType;
            const char* m_pClass;
            // The dance takes a player too: its platform's model carries the four dancers' spots.
            bool m_bTakes;
        } kinds[] = {
            {Types::EXERCISE_TYPE_PUNISHMENT_HEAVY_PENALTY_KICK, "ZrPunishmentPenaltyComponent", true},
            {Types::EXERCISE_TYPE_PUNISHMENT_DRILL_SERGEANT, "ZrPunishmentDrillSergeantComponent", true},
            {Types::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING, "ZrPunishmentShotSilhouetteComponent", true},
            {Types::EXERCISE_TYPE_PUNISHMENT_RUN_AND_DRAG, "ZrPunishmentRunAndDragComponent", true},
            {Types::EXERCISE_TYPE_SUPERTRAINING_DEFUSE_BOMB, "ZrTrainingDefuseBombComponent", true},
            {Types::EXERCISE_TYPE_SUPERTRAINING_BOMB_PASSING, "ZrTrainingBombPassingComponent", true},
            {Types::EXERCISE_TYPE_SUPERTRAINING_FOOT_PAINTING, "ZrTrainingFootPaintingComponent", true},
            {Types::EXERCISE_TYPE_SUPERTRAINING_DANCING_COREOGRAPHY, "ZrTrainingDanceComponent", true},
        };
        for (const auto& kind : kinds) {
            const ZrTrainingExerciseDefinition* definition = manager->GetDefinition(pitch);
            ASSERT_NE(definition, nullptr);
            const auto* type = definition->GetTypeDefinition(kind.m_uType);
            ASSERT_NE(type, nullptr) << kind.m_pClass;
            EXPECT_STREQ(type->m_strClass.CStr(), kind.m_pClass);
            ZrTrainingExercise* exercise = manager->AddExercise(kind.m_uType, Types::EXERCISE_LEVEL_LIGHT, pitch, 1);
            ASSERT_NE(exercise, nullptr) << kind.m_pClass;
            auto* component = ZrRttiKindCast<ZrTrainingExerciseComponent>(exercise->GetComponent());
            ASSERT_NE(component, nullptr) << kind.m_pClass;
            EXPECT_STREQ(component->GetRtti()->GetName(), kind.m_pClass);
            EXPECT_EQ(component->GetExerciseType(), kind.m_uType);
            ZrPlayerEntity* player = players.Player(ZrVec3(30.0f, -6.0f, 0.0f));
            EXPECT_EQ(component->AddPlayer(player, ZrLabel8()), kind.m_bTakes) << kind.m_pClass;
            EXPECT_EQ(component->IsParticipant(player), kind.m_bTakes) << kind.m_pClass;
            // The bombs' model: each spark 6 m along +y from its bomb at the fuse's end, and a fuse that burns.
            if (auto* defuse = ZrRttiKindCast<ZrTrainingDefuseBombComponent>(component)) {
                ASSERT_EQ(defuse->GetBombs().size(), 2u);
                for (const ZrTrainingDefuseBombComponent::Bomb& bomb : defuse->GetBombs()) {
                    const ZrVec3 at = bomb.m_pObject->GetTranslation();
                    const ZrVec3 spark = ZrTrainingDefuseBombComponent::GetSparkPosition(bomb);
                    EXPECT_NEAR(spark.m_fX - at.m_fX, 0.0f, 1e-4f);
                    EXPECT_NEAR(spark.m_fY - at.m_fY, 6.0f, 1e-4f);
                    ASSERT_NE(bomb.m_pFuse, nullptr);
                    EXPECT_EQ(bomb.m_pFuse->GetSequencePath(ZrLabel8("generic_sequence")),
                              ZrPath(u"Anim\\Props\\Bomb_Fuse.kf"));
                }
            }
            component->RemovePlayer(player, true);
            manager->RemoveExercise(*exercise);
        }
        manager->OnPhaseSkip();
        m_kLevel->DetachComponent(manager.Get());
    }
    ZrXmlDocManager::GetInstance()->FlushCache();
}

namespace
{
// A round of a mini-game timed on its players' motion, and the setting that gives its length.
enum EMotionRound : u32
{
    ROUND_BOMB_FUSE,
    ROUND_SILHOUETTE_RISE,
    ROUND_SILHOUETTE_STAND,
    ROUND_SILHOUETTE_FALL,
};

struct MotionRoundCase
{
    const char* m_pName;
    EMotionRound m_eRound;
    const f32* m_pLength;
};

// The object's node of that name at the local position.
void AddNode(ZrEntity* object, const char* name, const ZrVec3& at)
{
    auto* root = EnDynamicCast<EnNode>(object->GetSceneGraphRoot()->GetEngineObject());
    auto* node = new EnNode;
    node->SetName(EnFixedString(name));
    root->AttachChild(node);
    object->GetSceneGraphNode(ZrString8(name))->SetLocalTranslation(at);
}
} // namespace

TEST_F(MiniGamesFrameTest, AtTheClubGroundsSpeedEachRoundTimedOnTheMotionLastsItsSetSecondsOfIt)
{
    const MotionRoundCase cases[] = {
        {"a bomb's fuse", ROUND_BOMB_FUSE, &g_fTrainingDefuseBombExplodingTime},
        {"a silhouette's rise", ROUND_SILHOUETTE_RISE, &g_fPunishmentShotSilhouetteAnimationLength},
        {"a silhouette's stand", ROUND_SILHOUETTE_STAND, &g_fPunishmentShotSilhouetteStayingUpTimeDuration},
        {"a silhouette's fall", ROUND_SILHOUETTE_FALL, &g_fPunishmentShotSilhouetteAnimationLength},
    };
    // Frames of 0.04 s: each adds the grounds' factor times that to the calendar.
    const f32 frame = 0.04f;
    ZrGameTimer* timer = m_kLevel->GetGameTimer();
    timer->SetGameTimeFactor(ZrGameTimer::GAME_TIME_FACTOR_NORMAL);
    ASSERT_EQ(timer->GetTimeFactor(), 20.0f);
    ZrUpdateContext context;
    for (const MotionRoundCase& c : cases) {
        ZrTestExerciseLocation location(m_kTraining.Get());
        ZrRefPtr<ZrTrainingDefuseBombComponent> defuse;
        ZrRefPtr<ZrTestSilhouetteRange> range;
        ZrTrainingExerciseComponent* game = nullptr;
        if (c.m_eRound == ROUND_BOMB_FUSE) {
            ZrEntity* bomb = location.Add("BombDiffuse01", ZrVec3(10.0f, 0.0f, 0.0f));
            AddNode(bomb, "D_Bip01_Ground", ZrVec3(-2.0f, 0.0f, 0.0f));
            AddNode(bomb, "Spark", ZrVec3(0.0f, 4.0f, 0.0f));
            defuse = new ZrTrainingDefuseBombComponent();
            ASSERT_TRUE(location.Attach(defuse.Get(), Types::EXERCISE_TYPE_SUPERTRAINING_DEFUSE_BOMB,
                                        Types::EXERCISE_LEVEL_SUPER));
            game = defuse.Get();
        } else {
            location.Add("TrainingExerciseStartPosition", ZrVec3(10.0f, 0.0f, 0.0f));
            AddNode(location.Add("ShootingTargets01", ZrVec3(20.0f, 0.0f, 0.0f)), "D_Target01", ZrVec3(0.0f, 0.0f, 0.0f));
            range = new ZrTestSilhouetteRange();
            ASSERT_TRUE(location.Attach(range.Get(), Types::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING, 0));
            game = range.Get();
        }
        // The state the round runs in, read after each update.
        auto inRound = [&]() {
            switch (c.m_eRound) {
            case ROUND_BOMB_FUSE:
                return defuse->GetBombs()[0].m_uExplosions == 0;
            case ROUND_SILHOUETTE_RISE:
                return range->GetTargetState() == ZrTestSilhouetteRange::TARGET_RISING;
            case ROUND_SILHOUETTE_STAND:
                return range->GetTargetState() == ZrTestSilhouetteRange::TARGET_UP;
            default:
                return range->GetTargetState() == ZrTestSilhouetteRange::TARGET_FALLING;
            }
        };
        auto update = [&]() {
            timer->AddSeconds(frame * timer->GetTimeFactor());
            game->Update(context);
        };
        if (c.m_eRound == ROUND_BOMB_FUSE) {
            // He stands well away from his spark: the fuse burns its whole round.
            ZrPlayerEntity* player = location.Player(ZrVec3(0.0f, -20.0f, 0.0f));
            ASSERT_TRUE(defuse->AddPlayer(player, ZrLabel8()));
            player->SetTranslation(ZrVec3(0.0f, -20.0f, 0.0f));
            ASSERT_TRUE(defuse->OnExerciseEvent(player, ZrLabel8("EventPlayerReady")));
        }
        // Up to the round's start (the rise starts at the attach).
        for (u32 i = 0; i < 4000 && !inRound(); ++i)
            update();
        ASSERT_TRUE(inRound()) << c.m_pName;
        const f32 motionStart = c.m_eRound == ROUND_BOMB_FUSE ? defuse->GetBombs()[0].m_fRoundStart
                                                             : game->GetMotionClock();
        const f32 levelStart = game->GetLevelClock();
        for (u32 i = 0; i < 4000 && inRound(); ++i)
            update();
        ASSERT_FALSE(inRound()) << c.m_pName << " never ended";
        const f32 motion = game->GetMotionClock() - motionStart;
        // Ended on the first frame past its length.
        EXPECT_GE(motion, *c.m_pLength - 1e-3f) << c.m_pName;
        EXPECT_LE(motion, *c.m_pLength + frame + 1e-3f) << c.m_pName;
        EXPECT_NEAR(game->GetLevelClock() - levelStart, 20.0f * motion, 20.0f * frame) << c.m_pName;
    }
}
