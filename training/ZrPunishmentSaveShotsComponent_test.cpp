// ZrPunishmentSaveShotsComponent: the objects file and its bounds, the weighted draw (with the draw that reaches the
// total and the total of 0), the shot targets, the keeper's six shots and the change of keeper, and a scene without
// a ball machine.
#include "training/ZrPunishmentSaveShotsComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrIds.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "io/ZrFileSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestGeneratedAnimations.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseSettings.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Shots = ZrPunishmentSaveShotsComponent;

const char* const SHIPPED_PATH = "/Scripts/Gameplay/TrainingExercises/PunishmentSaveShotsObjectsToThrow.xml";

std::string ReadSource(const char* path)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string Shipped()
{
    return ReadSource(SHIPPED_PATH);
}

// Its objects are plain balls with a body in the activity (the game's are physical, from their descriptions); it
// keeps the events it hears.
class ZrTestSaveShotsComponent : public ZrPunishmentSaveShotsComponent
{
public:
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override
    {
        m_kHeard.push_back(event);
        return ZrPunishmentSaveShotsComponent::OnExerciseEvent(entity, event);
    }
    std::vector<ZrLabel8> m_kHeard;

protected:
    ZrRefPtr<ZrBallEntity> CreateObject(const ZrPath&, const ZrVec3& position) override
    {
        ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
        ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get());
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->AttachEntity(ball.Get());
        ball->Teleport(position);
        return ball;
    }
};

class SaveShotsTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_pDocuments = std::make_unique<ZrTestXmlDocumentsScope>();
        m_kFiles.Set(u"PunishmentSaveShotsObjectsToThrow.xml", Shipped());
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kShots = new ZrTestSaveShotsComponent();
        m_kShots->SetExerciseType(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING);
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kShots.Get()));
        // The goal at the origin, the exercise out along +x; the machine 12 m out, its spawn node 1 m up.
        m_kShots->SetGoal(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
        m_kMachine = new ZrEntity();
        m_kMachine->SetName(ZrString8("TrainingBallMachine01"));
        ASSERT_TRUE(m_kMachine->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        auto* root = EnDynamicCast<EnNode>(m_kMachine->GetSceneGraphRoot()->GetEngineObject());
        auto* spawn = new EnNode;
        spawn->SetName(EnFixedString("D_Ball_Spawn"));
        root->AttachChild(spawn);
        m_kMachine->GetSceneGraphNode(ZrString8("D_Ball_Spawn"))->SetLocalTranslation(ZrVec3(0.0f, 0.0f, 1.0f));
        m_kMachine->SetTranslation(ZrVec3(12.0f, 0.0f, 0.0f));
        // A training morning: the clock is well past its start.
        m_kLevel->GetGameTimer()->AddSeconds(3600.0f);
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kPlayers)
            m_kTraining->DetachEntity(player.Get());
        m_kTraining->DetachComponent(m_kShots.Get());
        m_kLevel->DetachActivity(m_kTraining.Get());
        m_kShots = nullptr;
        m_pDocuments.reset();
        ZrTestCareerClub::TearDown();
    }
    ZrPlayerEntity* Join()
    {
        m_kPlayers.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
        ZrPlayerEntity* player = m_kPlayers.back().Get();
        EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(player->PostCreate());
        EXPECT_TRUE(m_kTraining->AttachEntity(player));
        EXPECT_TRUE(m_kShots->AddPlayer(player, ZrLabel8()));
        return player;
    }
    // The keeper stands ready; the wait passes and the update throws.
    void ReadyAndThrow()
    {
        ASSERT_NE(m_kShots->GetKeeper(), nullptr);
        m_kShots->OnExerciseEvent(m_kShots->GetKeeper(), ZrLabel8("EventPlayerReady"));
        ASSERT_GT(m_kShots->GetReadyTime(), 0.0f);
        m_kLevel->GetGameTimer()->AddSeconds(25.5f);
        ZrUpdateContext context;
        m_kShots->Update(context);
    }
    // The keeper's reaction to the kind of shot thrown.
    ZrLabel8 Reaction() const
    {
        switch (m_kShots->GetShotKind()) {
        case Shots::SHOT_CLEAN:
            return ZrLabel8("TRAININGSAVESHOTSCLEAN");
        case Shots::SHOT_DODGE:
            return ZrLabel8("TRAININGSAVESHOTSDODGE");
        case Shots::SHOT_PARRY:
            return ZrLabel8("TRAININGSAVESHOTSPARRY");
        case Shots::SHOT_BURST:
            return ZrLabel8("TRAININGSAVESHOTSPARRYBURST");
        default:
            return ZrLabel8("EventGoalieMissSave");
        }
    }

    ZrMemoryXmlFiles m_kFiles;
    std::unique_ptr<ZrTestXmlDocumentsScope> m_pDocuments;
    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTestSaveShotsComponent> m_kShots;
    ZrRefPtr<ZrEntity> m_kMachine;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
};

std::vector<Shots::ObjectToThrow> Weights(std::initializer_list<f32> weights)
{
    std::vector<Shots::ObjectToThrow> objects;
    for (f32 weight : weights) {
        objects.emplace_back();
        objects.back().m_fProbability = weight;
    }
    return objects;
}
} // namespace

TEST_F(SaveShotsTest, TheShippedObjectsAreReadInReverseOrderWithTheirWeightsAndReactions)
{
    // The exercise manager makes it by the name its definition gives.
    const ZrRttiGenericClass* kind = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrPunishmentSaveShotsComponent"));
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(ZrRttiClass::IsKindOf(kind, ZrTrainingExerciseComponent::GetStaticRtti()));
    const std::vector<Shots::ObjectToThrow>& objects = m_kShots->GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].m_kName, ZrLabel8("RubberChicken"));
    EXPECT_EQ(objects[1].m_kName, ZrLabel8("MedicineBall"));
    EXPECT_EQ(objects[2].m_kName, ZrLabel8("TrainingBall"));
    EXPECT_EQ(objects[0].m_fProbability, 0.0f);
    EXPECT_EQ(objects[1].m_fProbability, 3.0f);
    EXPECT_EQ(objects[2].m_fProbability, 1.0f);
    EXPECT_EQ(objects[0].m_uActionMask, Shots::SHOT_CLEAN | Shots::SHOT_DODGE);
    EXPECT_EQ(objects[1].m_uActionMask, 0u);
    EXPECT_EQ(objects[2].m_uActionMask, Shots::SHOT_SAVE | Shots::SHOT_PARRY);
    EXPECT_EQ(m_kShots->GetTotalProbability(), 4.0f);
    EXPECT_EQ(ZrToUtf8(objects[1].m_kPath), ZrString8("Object\\Training\\SaveShots\\XML\\MedicineBall.xml"));
}

TEST_F(SaveShotsTest, AnObjectsFileOutsideItsBoundsKeepsTheObjectsBeforeTheBadOne)
{
    const auto object = [](const char* name, const char* path, const char* weight) {
        return std::string("<object name=\"") + name + "\" path=\"" + path + "\" probability=\"" + weight +
               "\" action_type=\"save\"/>";
    };
    std::string many = "<config>";
    for (u32 i = 0; i < Shots::MAX_OBJECTS + 5; ++i)
        many += object("a", "a.xml", "1");
    many += "</config>";
    // Read from the last object to the first: the bad one is the first, so the one after it is kept.
    const struct
    {
        std::string m_strXml;
        u32 m_uKept;
        bool m_bLoaded;
    } cases[] = {
        {"<stream/>", 0, false},
        {"<config>" + object("bad", "a.xml", "1") + object("good", "b.xml", "2") + "</config>", 2, true},
        {"<config><object name=\"x\" path=\"a.xml\" probability=\"1\"/>" + object("b", "b.xml", "1") + "</config>",
         1, false},
        {"<config>" + object("x", "..\\a.xml", "1") + object("b", "b.xml", "1") + "</config>", 1, false},
        {"<config>" + object("x", "C:\\a.xml", "1") + object("b", "b.xml", "1") + "</config>", 1, false},
        {"<config>" + object("x", "\\a.xml", "1") + object("b", "b.xml", "1") + "</config>", 1, false},
        {"<config>" + object("x", "", "1") + object("b", "b.xml", "1") + "</config>", 1, false},
        {"<config>" + object("x", "a.xml", "-1") + object("b", "b.xml", "1") + "</config>", 1, false},
        {"<config>" + object("x", "a.xml", "nan") + object("b", "b.xml", "1") + "</config>", 1, false},
        {"<config>" + object("x", "a.xml", "1e39") + object("b", "b.xml", "1") + "</config>", 1, false},
        {"<config>" + object("x", "a.xml", "2e6") + object("b", "b.xml", "1") + "</config>", 1, false},
        {"<config>" + object("x", "a.xml", "1kg") + object("b", "b.xml", "1") + "</config>", 1, false},
        {"<config><thing/>" + object("b", "b.xml", "0.5") + "</config>", 1, true},
        {many, Shots::MAX_OBJECTS, false},
    };
    for (const auto& c : cases) {
        m_kFiles.Set(u"Objects.xml", c.m_strXml);
        ZrXmlDocManager::GetInstance()->FlushCache();
        EXPECT_EQ(m_kShots->LoadObjects(ZrPath(u"Scripts\\Objects.xml")), c.m_bLoaded) << c.m_strXml;
        EXPECT_EQ(m_kShots->GetObjects().size(), c.m_uKept) << c.m_strXml;
        f32 total = 0.0f;
        for (const Shots::ObjectToThrow& kept : m_kShots->GetObjects())
            total += kept.m_fProbability;
        EXPECT_EQ(m_kShots->GetTotalProbability(), total) << c.m_strXml;
    }
    EXPECT_GE(ZrTestCountLog(ZrLogger::ERROR, "ZrPunishmentSaveShotsComponent, xml file not found!\n"), 1u);
}

TEST_F(SaveShotsTest, ActionTextsSetABitPerWordAndNoWordMeansASave)
{
    const struct
    {
        const char16_t* m_pText;
        u32 m_uMask;
    } cases[] = {
        {u"", 0},
        {u"catch", 0},
        {u"save", 1},
        {u"saveparry", 9},
        {u"clean dodge", 6},
        {u"parry, dodge, clean, save", 15},
        {u"Save", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shots::ParseActionMask(ZrConstString16(c.m_pText)), c.m_uMask)
            << ZrNarrow(ZrConstString16(c.m_pText)).CStr();
    for (u32 i = 0; i < 50; ++i)
        EXPECT_EQ(m_kShots->DrawShotKind(0), u32(Shots::SHOT_SAVE));
    // A two-word mask gives both kinds and no other.
    u32 seen = 0;
    for (u32 i = 0; i < 200; ++i)
        seen |= m_kShots->DrawShotKind(Shots::SHOT_CLEAN | Shots::SHOT_PARRY);
    EXPECT_EQ(seen, u32(Shots::SHOT_CLEAN | Shots::SHOT_PARRY));
}

TEST_F(SaveShotsTest, WeightsOneAndThreeAreDrawnAboutOneToThreeAndWeightZeroNever)
{
    // The shipped list: weights 0, 3 and 1.
    u32 counts[3] = {0, 0, 0};
    for (u32 i = 0; i < 4000; ++i) {
        const i32 drawn = m_kShots->DrawObject();
        ASSERT_GE(drawn, 0);
        ASSERT_LT(drawn, 3);
        ++counts[drawn];
    }
    EXPECT_EQ(counts[0], 0u);
    EXPECT_NEAR(f64(counts[1]) / 4000.0, 0.75, 0.03);
    EXPECT_NEAR(f64(counts[2]) / 4000.0, 0.25, 0.03);
}

TEST(SaveShotsDraw, ADrawReachingTheTotalTakesTheLastObjectOfPositiveWeightAndATotalOfZeroNone)
{
    const std::vector<Shots::ObjectToThrow> objects = Weights({1.0f, 3.0f, 0.0f});
    const struct
    {
        f32 m_fP;
        i32 m_iPicked;
    } cases[] = {{0.0f, 0}, {0.999f, 0}, {1.0f, 1}, {3.999f, 1}, {4.0f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Shots::PickObject(objects, 4.0f, c.m_fP), c.m_iPicked) << c.m_fP;
    EXPECT_EQ(Shots::PickObject(Weights({0.0f, 0.0f}), 0.0f, 0.0f), -1);
    EXPECT_EQ(Shots::PickObject(Weights({}), 0.0f, 0.0f), -1);
}

TEST_F(SaveShotsTest, SaveShotsAimTwoToTwoPointNineMetresUpAndUpToTwoPointNineAsideAndKnocksAwayStayNear)
{
    f32 lowest = FLT_MAX, highest = -FLT_MAX, left = 0.0f, right = 0.0f;
    for (u32 i = 0; i < 2000; ++i) {
        const ZrVec3 target = m_kShots->ComputeShotTarget(Shots::SHOT_SAVE);
        EXPECT_EQ(target.m_fX, 0.0f);
        lowest = std::min(lowest, target.m_fZ);
        highest = std::max(highest, target.m_fZ);
        // up x D is +y for D along +x.
        left = std::max(left, target.m_fY);
        right = std::min(right, target.m_fY);
    }
    EXPECT_NEAR(lowest, 2.0f, 1e-5f);
    EXPECT_NEAR(highest, 2.9f, 1e-5f);
    EXPECT_NEAR(left, 2.9f, 1e-5f);
    EXPECT_NEAR(right, -2.9f, 1e-5f);
    const struct
    {
        u32 m_uKind;
        f32 m_fZ;
    } heights[] = {{Shots::SHOT_CLEAN, 2.6f}, {Shots::SHOT_DODGE, 2.6f}, {Shots::SHOT_PARRY, 2.3f}};
    for (const auto& h : heights)
        EXPECT_TRUE(m_kShots->ComputeShotTarget(h.m_uKind).IsEqual(ZrVec3(0.0f, 0.0f, h.m_fZ))) << h.m_uKind;

    f32 low = FLT_MAX, high = -FLT_MAX;
    for (u32 i = 0; i < 500; ++i) {
        const ZrVec3 away = m_kShots->ComputeKnockAwayTarget(ZrVec3(3.0f, 1.0f, 0.0f));
        EXPECT_NEAR(away.m_fX, 5.0f, 1e-6f);
        low = std::min(low, away.m_fY - 1.0f);
        high = std::max(high, away.m_fY - 1.0f);
    }
    EXPECT_NEAR(low, -0.4f, 1e-5f);
    EXPECT_NEAR(high, 0.5f, 1e-5f);
}

TEST_F(SaveShotsTest, TheObjectsStandHiddenInARowThroughTheSpawnPoint)
{
    m_kShots->SetBallMachine(m_kMachine.Get());
    ASSERT_TRUE(m_kShots->HasSpawnPoint());
    EXPECT_TRUE(m_kShots->GetSpawnPoint().IsEqual(ZrVec3(12.0f, 0.0f, 1.0f)));
    const std::vector<Shots::ObjectToThrow>& objects = m_kShots->GetObjects();
    // S = D x up = -y; three objects 0.7 apart starting 1.05 m along -S.
    for (u32 i = 0; i < objects.size(); ++i) {
        ASSERT_NE(objects[i].m_spEntity.Get(), nullptr) << i;
        const ZrVec3 at = objects[i].m_spEntity->GetTranslation();
        EXPECT_NEAR(at.m_fX, 12.0f, 1e-5f) << i;
        EXPECT_NEAR(at.m_fY, 1.05f - 0.7f * f32(i), 1e-5f) << i;
        EXPECT_FALSE(objects[i].m_spEntity->IsVisible()) << i;
    }
}

TEST_F(SaveShotsTest, AKeeperFacesSixShotsAndTheReactionToTheSixthSendsHimToTheBackOfTheQueue)
{
    m_kShots->SetBallMachine(m_kMachine.Get());
    ZrPlayerEntity* first = Join();
    // Alone, he is keeper at once.
    EXPECT_EQ(m_kShots->GetKeeper(), first);
    ZrPlayerEntity* second = Join();
    EXPECT_EQ(m_kShots->GetKeeper(), first);
    ASSERT_EQ(m_kShots->GetQueue().size(), 1u);
    for (u32 shot = 1; shot <= 6; ++shot) {
        ReadyAndThrow();
        ASSERT_EQ(m_kShots->GetShotsTaken(), shot);
        ASSERT_NE(m_kShots->GetCurrentObject(), nullptr) << shot;
        EXPECT_EQ(m_kShots->GetReadyTime(), 0.0f);
        // The weight-0 object never flies.
        EXPECT_NE(m_kShots->GetCurrentObject(), m_kShots->GetObjects()[0].m_spEntity.Get());
        m_kShots->OnExerciseEvent(first, Reaction());
        EXPECT_EQ(m_kShots->GetKeeper(), shot < 6 ? first : nullptr) << shot;
    }
    // The next keeper is the front of the queue once he reports ready.
    const std::vector<ZrPlayerBaseEntity*> queue = m_kShots->GetQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0], second);
    EXPECT_EQ(queue[1], first);
    EXPECT_EQ(m_kShots->GetShotsTaken(), 0u);
    m_kShots->OnExerciseEvent(second, ZrLabel8("EventPlayerReady"));
    EXPECT_EQ(m_kShots->GetKeeper(), second);
    // A reaction of someone else than the keeper is ignored.
    ReadyAndThrow();
    EXPECT_TRUE(m_kShots->OnExerciseEvent(first, ZrLabel8("TRAININGSAVESHOTSCLEAN")));
    EXPECT_EQ(m_kShots->GetKeeper(), second);
    EXPECT_EQ(m_kShots->GetShotsTaken(), 1u);
}

// A caught object leaves the keeper's hands and his tasks throw it away along the exercise's direction (here the
// kick is tried: the test has no trajectory simulator); his turn goes on.
TEST_F(SaveShotsTest, ACaughtObjectIsThrownAwayByTheKeepersTasks)
{
    m_kShots->SetBallMachine(m_kMachine.Get());
    ZrPlayerEntity* keeper = Join();
    ReadyAndThrow();
    ZrBallEntity* object = m_kShots->GetCurrentObject();
    ASSERT_NE(object, nullptr);
    object->SetOwnerPlayer(keeper);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(m_kShots->OnExerciseEvent(keeper, ZrLabel8("EventGoalieCatchSave")));
    EXPECT_EQ(object->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "cannot knock the ball away"), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "the trajectory simulator has not been initialized"), 1u)
        << "the throw away is kicked";
    EXPECT_EQ(m_kShots->GetKeeper(), keeper);
}

TEST_F(SaveShotsTest, OnePlayerAloneIsKeeperAgainAtOnceAfterHisTurn)
{
    m_kShots->SetBallMachine(m_kMachine.Get());
    ZrPlayerEntity* alone = Join();
    for (u32 turn = 0; turn < 2; ++turn)
        for (u32 shot = 1; shot <= 6; ++shot) {
            ReadyAndThrow();
            ASSERT_EQ(m_kShots->GetShotsTaken(), shot);
            m_kShots->OnExerciseEvent(alone, Reaction());
            ASSERT_EQ(m_kShots->GetKeeper(), alone) << turn << " " << shot;
        }
    EXPECT_TRUE(m_kShots->GetQueue().empty());
    EXPECT_EQ(m_kShots->GetThrowCount(), 12u);
}

TEST_F(SaveShotsTest, WithoutABallMachineNothingIsThrownAndOneLineSaysSo)
{
    m_kShots->SetBallMachine(nullptr);
    EXPECT_FALSE(m_kShots->HasSpawnPoint());
    // A machine without the spawn node is no better.
    ZrRefPtr<ZrEntity> bare(new ZrEntity());
    ASSERT_TRUE(bare->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    m_kShots->SetBallMachine(bare.Get());
    EXPECT_FALSE(m_kShots->HasSpawnPoint());
    for (const Shots::ObjectToThrow& object : m_kShots->GetObjects())
        EXPECT_EQ(object.m_spEntity.Get(), nullptr) << "laid out round an unset point";
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Join();
    for (u32 i = 0; i < 3; ++i) {
        ReadyAndThrow();
        EXPECT_EQ(m_kShots->GetCurrentObject(), nullptr);
        m_kShots->ThrowBurst();
        EXPECT_EQ(m_kShots->GetCurrentObject(), nullptr);
    }
    EXPECT_EQ(m_kShots->GetThrowCount(), 0u);
    EXPECT_EQ(m_kShots->GetShotsTaken(), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "has no ball machine"), 1u);
}

TEST_F(SaveShotsTest, WeightsTotallingZeroThrowNothing)
{
    m_kFiles.Set(u"Objects.xml", "<config><object name=\"a\" path=\"a.xml\" probability=\"0\" action_type=\"save\"/>"
                                 "<object name=\"b\" path=\"b.xml\" probability=\"0\" action_type=\"\"/></config>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ASSERT_TRUE(m_kShots->LoadObjects(ZrPath(u"Scripts\\Objects.xml")));
    ASSERT_EQ(m_kShots->GetObjects().size(), 2u);
    m_kShots->SetBallMachine(m_kMachine.Get());
    Join();
    EXPECT_EQ(m_kShots->DrawObject(), -1);
    m_kShots->OnExerciseEvent(m_kShots->GetKeeper(), ZrLabel8("EventPlayerReady"));
    for (u32 i = 0; i < 5; ++i)
        m_kShots->ThrowSingle();
    EXPECT_EQ(m_kShots->GetCurrentObject(), nullptr);
    EXPECT_EQ(m_kShots->GetThrowCount(), 0u);
    EXPECT_EQ(m_kShots->GetShotsTaken(), 0u);
}

// The punishment's shipped scene stands its ball machine at the start position; the machine's model puts the spawn
// node at its barrel's mouth, 0.9 m ahead and 0.95 m up.
TEST_F(SaveShotsTest, TheShippedSceneHasABallMachineWithItsSpawnNode)
{
    if (!EnIsEngineStarted())
        EnEngineStartup();
    m_kFiles.Set(u"PunishmentSaveShots.xml",
                 ReadSource("/Scripts/Gameplay/TrainingExercises/Scenes/PunishmentSaveShots.xml"));
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    ZrGameStream stream;
    const bool loaded =
        stream.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\Scenes\\PunishmentSaveShots.xml"), false);
    ZrObject* found =
        loaded && stream.GetScene() ? stream.GetScene()->FindObjectByName(ZrString8("PunishmentSaveShotsBallMachine"))
                                    : nullptr;
    ZrEntity* machine = ZrRttiKindCast<ZrEntity>(found);
    if (machine)
        m_kShots->SetBallMachine(machine);
    ZrFileSystem::SetCurrentDir(folder, true);
    ASSERT_TRUE(loaded) << stream.GetLastErrorMessage().CStr();
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(m_kShots->HasSpawnPoint());
    EXPECT_NEAR(m_kShots->GetSpawnPoint().m_fX, 0.9f, 1e-5f);
    EXPECT_NEAR(m_kShots->GetSpawnPoint().m_fY, -4.0f, 1e-5f);
    EXPECT_NEAR(m_kShots->GetSpawnPoint().m_fZ, 0.95f, 1e-5f);
}

// In the game the keeper's reaction is his drill's animation of the generated data, played by his animation
// component: its end reaches the exercise through his training tasks as the animation's label, and his turn goes
// on (he is sent back to the goal for the next throw) instead of stalling.
TEST_F(SaveShotsTest, AKeepersReactionOnTheGeneratedDataEndsByItsAnimationsEndAndHisTurnGoesOn)
{
    // Objects that can only be cleared away.
    m_kFiles.Set(u"Objects.xml", "<config><object name=\"a\" path=\"a.xml\" probability=\"1\" "
                                 "action_type=\"clean\"/></config>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ASSERT_TRUE(m_kShots->LoadObjects(ZrPath(u"Scripts\\Objects.xml")));
    ZrTestGeneratedAnimations animations;
    ASSERT_TRUE(animations.Load(m_kFiles)) << "the generated database, and no other test's";
    // A single throw every time: the burst's draw comes from the game's generator, seeded from the clock here.
    struct NoBurst
    {
        u32 m_uOld = g_uPunishmentSaveShotsBurstProbabilityPercentage;
        NoBurst() { g_uPunishmentSaveShotsBurstProbabilityPercentage = 0; }
        ~NoBurst() { g_uPunishmentSaveShotsBurstProbabilityPercentage = m_uOld; }
    } noBurst;
    {
        m_kShots->SetBallMachine(m_kMachine.Get());
        // He joins through the activity, which tells his tasks the exercise he trains in.
        m_kPlayers.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
        ZrPlayerEntity* keeper = m_kPlayers.back().Get();
        ASSERT_TRUE(keeper->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        ASSERT_TRUE(keeper->PostCreate());
        ASSERT_TRUE(m_kTraining->AttachEntity(keeper));
        ASSERT_TRUE(m_kTraining->MovePlayerToExercise(keeper, m_kShots.Get()));
        ASSERT_EQ(m_kShots->GetKeeper(), keeper);
        ASSERT_EQ(keeper->GetMode(), ZrPlayerEntity::MODE_TRAINING);
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(keeper);
        ZrPersonAnimationComponent* animation = keeper->GetAnimationComponent();
        ASSERT_NE(ai, nullptr);
        ASSERT_NE(animation, nullptr);
        ASSERT_TRUE(animation->Activate());
        ASSERT_NE(keeper->GetTrainingTasksComponent(), nullptr);
        ReadyAndThrow();
        ASSERT_EQ(m_kShots->GetShotKind(), u32(Shots::SHOT_CLEAN));
        ASSERT_EQ(m_kShots->GetShotsTaken(), 1u);
        ASSERT_TRUE(ai->IsInFsmState(ZrPersonAiComponent::XmlLoadedState())) << "he plays the reaction";
        EXPECT_EQ(ai->GetStateData().m_kAnimation, ZrLabel8("TRAININGSAVESHOTSCLEAN"));
        m_kShots->m_kHeard.clear();
        ZrUpdateContext context;
        const ZrLabel8 reaction("TRAININGSAVESHOTSCLEAN");
        bool heard = false;
        // The animation's 1.2 s and its blends; four seconds at most.
        for (u32 step = 0; step < 100 && !heard; ++step) {
            m_kLevel->GetGameTimer()->AddSeconds(0.04f);
            context.SetUpdateTimeDelta(0.04f);
            context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
            ai->Update(context);
            animation->Update(context);
            if (ZrEngineControllerManager* manager = keeper->GetControllerManager())
                manager->Update(context);
            heard = std::find(m_kShots->m_kHeard.begin(), m_kShots->m_kHeard.end(), reaction) !=
                    m_kShots->m_kHeard.end();
        }
        EXPECT_TRUE(heard) << "the reaction's end never reached the exercise";
        EXPECT_EQ(m_kShots->GetKeeper(), keeper) << "one shot of six: his turn goes on";
        EXPECT_FALSE(ai->IsInFsmState(ZrPersonAiComponent::XmlLoadedState())) << "he left the ended reaction";
        const ZrPlayerTrainingTasksComponent* tasks = keeper->GetTrainingTasksComponent();
        EXPECT_TRUE(tasks->IsInFsmState(ZrPlayerTrainingTasksComponent::MovingToPointState()))
            << "back to the goal for the next throw";
        animation->Deactivate();
    }
}
