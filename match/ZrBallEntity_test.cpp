// ZrBallEntity tests: ownership (a non-player frees the ball like null), the teleported ball's one update in place,
// the landing marker's walk (never for a flat pass), the sound intensities, the record queries' bounds and the kick
// refused without a trajectory simulator; the ball files with their parameters and descriptor, the marker entity,
// the golden model and the carried ball's roll.
#include "match/ZrBallEntity.h"

#include "animation/ZrPlayerAnimationComponent.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrWeatherManager.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "match/ZrBallSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnSystem.h"
#include "io/ZrFileSystem.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "physics/ZrPhysicsModule.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class BallEntityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kActivity = new ZrActivity();
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        ASSERT_TRUE(m_kActivity->AttachEntity(m_kBall.Get(), g_uPriorityBallFree));
        m_kPlayer = new ZrPlayerEntity();
        ASSERT_TRUE(m_kPlayer->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    }
    void TearDown() override { m_kActivity->DetachEntity(m_kBall.Get()); }
    void Step(f32 delta = 0.02f)
    {
        m_fTime += delta;
        m_kContext.SetUpdateTime(m_fTime);
        m_kContext.SetUpdateTimeDelta(delta);
        m_kBall->OnUpdate(m_kContext);
    }
    u32 Priority() const
    {
        u32 priority = 0;
        EXPECT_TRUE(m_kActivity->GetEntityPriority(m_kBall.Get(), &priority));
        return priority;
    }

    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrPlayerEntity> m_kPlayer;
    ZrUpdateContext m_kContext;
    f32 m_fTime = 1.0f;
};

// A flight from x = 0 at 25 records a second, heights by the function.
template <typename F> std::vector<ZrMotionRecord> Flight(u32 count, F height)
{
    std::vector<ZrMotionRecord> records(count);
    for (u32 i = 0; i < count; ++i) {
        records[i].m_fTime = f32(i) / 25.0f;
        records[i].m_kPosition = ZrVec3(f32(i), 0.0f, height(i));
    }
    return records;
}
} // namespace

TEST_F(BallEntityTest, APlayerTakesControlAndAnythingElseFreesTheBallLikeNull)
{
    EXPECT_TRUE(m_kBall->SetOwnerPlayer(m_kPlayer.Get()));
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_CONTROLLED);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), m_kPlayer.Get());
    EXPECT_EQ(m_kBall->GetLastToucher(), m_kPlayer.Get());
    EXPECT_EQ(Priority(), g_uPriorityBallControlled) << "updated after the players while held";

    // A held ball follows its owner's ball point, rounded to the centimetre.
    m_kPlayer->SetTranslation(ZrVec3(3.004f, -2.0f, 0.0f));
    Step();
    EXPECT_FLOAT_EQ(m_kBall->GetTranslation().m_fX, 3.0f);

    ZrRefPtr<ZrEntity> post(new ZrEntity());
    EXPECT_FALSE(m_kBall->SetOwnerPlayer(post.Get()));
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_FREE);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(m_kBall->GetLastToucher(), m_kPlayer.Get()) << "the owner became the last toucher";
    EXPECT_EQ(Priority(), g_uPriorityBallFree);
    EXPECT_TRUE(m_kBall->SetOwnerPlayer(m_kPlayer.Get()));
    EXPECT_FALSE(m_kBall->SetOwnerPlayer(nullptr));
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_FREE);

    // A touch by something else leaves the last toucher.
    m_kBall->SetLastTouchPlayer(post.Get());
    EXPECT_EQ(m_kBall->GetLastToucher(), m_kPlayer.Get());
    m_kBall->SetLastTouchPlayer(nullptr);
    EXPECT_EQ(m_kBall->GetLastToucher(), m_kPlayer.Get());
}

TEST_F(BallEntityTest, ATeleportedBallStaysInPlaceForExactlyOneUpdateThenIsFreeFromRest)
{
    EXPECT_TRUE(m_kBall->SetOwnerPlayer(m_kPlayer.Get()));
    m_kBall->SetPlayerVector(ZrVec3(1.0f, 1.0f, 1.0f));
    m_kBall->Teleport(ZrVec3(10.0f, 5.0f, 0.11f));
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_TELEPORTED);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(m_kBall->GetPlayerVector().m_fX, 0.0f);
    // An update without time changes nothing.
    Step(0.0f);
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_TELEPORTED);
    Step();
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_FREE);
    EXPECT_EQ(m_kBall->GetTranslation().m_fX, 10.0f);
    EXPECT_EQ(m_kBall->GetTranslation().m_fY, 5.0f);
    EXPECT_EQ(m_kBall->GetSpeed(), 0.0f);
    Step();
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_FREE);

    // A full reset lets go of every player and kick flag.
    m_kBall->ResetAndTeleport(ZrVec3(0.0f, 0.0f, 0.11f));
    EXPECT_EQ(m_kBall->GetLastToucher(), nullptr);
    EXPECT_EQ(m_kBall->GetLastShooter(), nullptr);
    EXPECT_TRUE(m_kBall->IsFootKick());
}

TEST(BallTargetTest, OnlyALoftedFlightThatComesDownShowsWhereItLands)
{
    ZrVec3 at(9.0f, 9.0f, 9.0f);
    // A flat pass rolling at 0.11 and one skimming at 0.45 at most: never.
    EXPECT_FALSE(ZrBallEntity::FindBallTarget(Flight(20, [](u32) { return 0.11f; }), 0, at));
    EXPECT_FALSE(ZrBallEntity::FindBallTarget(
        Flight(20, [](u32 i) { return 0.11f + 0.34f * std::sin(f32(i) * 3.14159f / 19.0f); }), 0, at));
    EXPECT_EQ(at.m_fX, 9.0f) << "nothing written";
    EXPECT_FALSE(ZrBallEntity::FindBallTarget({}, 0, at));

    // A lob: up from 0.11 to about 8 m, down to its bounce at record 21 and up again; the marker lies where the
    // line through the last two records of the fall (extended) crosses 0.01 m.
    const auto lob = Flight(30, [](u32 i) {
        const f32 x = f32(i);
        return i <= 20 ? 0.11f + x * (20.5f - x) * 0.075f : 0.11f + (x - 21.0f) * (29.0f - x) * 0.05f;
    });
    for (u32 current : {0u, 5u, 15u}) {
        ASSERT_TRUE(ZrBallEntity::FindBallTarget(lob, current, at)) << current;
        const f32 h20 = lob[20].m_kPosition.m_fZ;
        const f32 h21 = lob[21].m_kPosition.m_fZ;
        EXPECT_NEAR(at.m_fX, 20.0f + (0.01f - h20) / (h21 - h20), 1e-4f) << current;
        EXPECT_EQ(at.m_fZ, g_fBallEntityBallTargetHeight);
    }
    // A flight still climbing to its last record never comes down.
    EXPECT_FALSE(ZrBallEntity::FindBallTarget(Flight(10, [](u32 i) { return 0.11f + f32(i); }), 0, at));
}

TEST(BallSoundTest, IntensitiesFollowTheSpeedAndABounceOfHalfAMetreASecondIsSilent)
{
    const struct
    {
        f32 m_fVertical;
        f32 m_fIntensity;
    } bounces[] = {{0.0f, -1.0f}, {0.5f, -1.0f}, {-0.5f, -1.0f}, {9.0f, 0.5f}, {-9.0f, 0.5f}, {18.0f, 1.0f},
                   {30.0f, 1.0f}};
    for (const auto& b : bounces)
        EXPECT_FLOAT_EQ(ZrBallEntity::BounceIntensity(b.m_fVertical), b.m_fIntensity) << b.m_fVertical;
    EXPECT_GT(ZrBallEntity::BounceIntensity(0.51f), 0.0f);
    EXPECT_FLOAT_EQ(ZrBallEntity::SoundIntensity(ZrVec3(0.0f, 0.0f, 0.0f)), 0.0f);
    EXPECT_FLOAT_EQ(ZrBallEntity::SoundIntensity(ZrVec3(300.0f, 400.0f, 0.0f)), 500.0f / 1500.0f);
    EXPECT_FLOAT_EQ(ZrBallEntity::SoundIntensity(ZrVec3(0.0f, 0.0f, -4000.0f)), 1.0f);
}

TEST_F(BallEntityTest, WithoutATrajectorySimulatorNoKickIsMadeAndNoRecordIsRead)
{
    EXPECT_TRUE(m_kBall->SetOwnerPlayer(m_kPlayer.Get()));
    m_kBall->SetName(ZrString8("MatchBall"));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kBall->KickTo(ZrVec3(25.0f, 0.0f, 2.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                                 true, false, true, false));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark,
                                  "Cannot kick MatchBall: the trajectory simulator has not been initialized"),
              1u);
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_CONTROLLED) << "still held";
    EXPECT_EQ(m_kBall->GetKickCount(), 0u);
    ZrMotionRecord record;
    EXPECT_FALSE(m_kBall->GetMotionRecordAt(m_kBall->GetReachableCount(), record));
    EXPECT_FALSE(m_kBall->GetTrajectoryRecordAt(m_kBall->GetTrajectoryCount(), record));
    // A kicked ball without records turns free at its first update.
    m_kBall->SetState(ZrBallEntity::STATE_KICKED);
    Step();
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_FREE);
}

namespace
{
// The ball files of the game's data folder (the build tree's: its models are generated), read in a match activity of
// a level.
class BallFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        // The match draws from the game's generators as its entities join.
        ZrRandomizer::SeedAll();
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kFolder));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
        m_bEntered = true;
        m_kLevel = new ZrLevel();
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kMatch.Get()));
    }
    void TearDown() override
    {
        if (m_kLevel)
            m_kLevel->DetachAll();
        m_kMatch = nullptr;
        m_kLevel = nullptr;
        ZrPitchUtility::DestroyInstance();
        if (m_bEntered)
            ZrFileSystem::SetCurrentDir(m_kFolder, true);
    }
    u32 Priority(ZrEntity* entity) const
    {
        u32 priority = 0;
        EXPECT_TRUE(m_kMatch->GetEntityPriority(entity, &priority));
        return priority;
    }
    static std::string RootName(const ZrEntity& entity)
    {
        const ZrSceneObject* model = entity.GetSceneObject();
        const ZrSceneGraphNode* root = model ? model->GetSceneGraphRoot() : nullptr;
        return root && root->GetName() ? root->GetName() : "";
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrPath m_kFolder;
    bool m_bEntered = false;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
};
} // namespace

TEST_F(BallFilesTest, TheBallWithoutPhysicsIsTheCompetitionsWithItsReplayAndItsHiddenMarker)
{
    const struct
    {
        bool m_bCompetition;
        bool m_bReplay;
        const char* m_pRoot;
    } rows[] = {{false, false, "Ball"}, {true, true, "CHL_Ball"}};
    for (const auto& row : rows) {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrBallEntity> ball =
            ZrBallEntity::Create(ZrLabel8("BigPitch"), false, m_kMatch.Get(), 500, row.m_bReplay, row.m_bCompetition);
        ASSERT_NE(ball.Get(), nullptr) << row.m_pRoot;
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "") << row.m_pRoot;
        EXPECT_EQ(std::string(ball->GetName().CStr()), "Ball");
        EXPECT_EQ(RootName(*ball), row.m_pRoot);
        EXPECT_EQ(Priority(ball.Get()), 500u);
        EXPECT_EQ(ball->GetPitchType(), ZrLabel8()) << "the file names no pitch";
        EXPECT_EQ(ball->GetTrajectorySceneTag(), ZrLabel8());
        auto* replay = static_cast<ZrReplayTimeLineComponent*>(
            ball->GetComponentByRtti(ZrReplayTimeLineComponent::GetStaticRtti()));
        EXPECT_EQ(replay != nullptr, row.m_bReplay);
        if (replay) {
            EXPECT_EQ(replay->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
        }
        // Without a physics actor the radius is the model's: the leather sphere's.
        EXPECT_NEAR(ball->GetRadius(), ZrBallEntity::BALL_RADIUS, 0.01f);
        // The marker joined the match after the ball, hidden; it leaves with the ball.
        ZrEntity* target = ball->GetBallTarget();
        ASSERT_NE(target, nullptr);
        EXPECT_NE(ZrRttiKindCast<ZrSimpleModel>(target->GetSceneObject()), nullptr) << "the marker's scene";
        EXPECT_EQ(target->GetActivity(), m_kMatch.Get());
        EXPECT_EQ(Priority(target), ZrBallEntity::PRIORITY_BALL_TARGET);
        EXPECT_FALSE(target->IsVisible());
        ZrRefPtr<ZrEntity> held(target);
        ASSERT_TRUE(m_kMatch->DetachEntity(ball.Get()));
        EXPECT_EQ(held->GetActivity(), nullptr);
        EXPECT_EQ(ball->GetBallTarget(), nullptr);
    }
    // A reduced match shows no marker; an activity that is no match neither.
    m_kMatch->SetReducedMode(true);
    ZrRefPtr<ZrBallEntity> reduced = ZrBallEntity::Create(ZrLabel8("BigPitch"), false, m_kMatch.Get(), 500, false, false);
    ASSERT_NE(reduced.Get(), nullptr);
    EXPECT_EQ(reduced->GetBallTarget(), nullptr);
    m_kMatch->DetachEntity(reduced.Get());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrBallEntity::Create(ZrLabel8("BigPitch"), false, nullptr, 500, false, false).Get(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot attach Ball to no activity"), 1u);
}

TEST_F(BallFilesTest, APhysicalBallNeedsThePitchesAPitchOfItsTypeAndItsBody)
{
    const auto create = [this](const char* pitch) {
        return ZrBallEntity::Create(ZrLabel8(pitch), true, m_kMatch.Get(), 500, true, false);
    };
    ZrPitchUtility::DestroyInstance();
    u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(create("BigPitch").Get(), nullptr);
    ASSERT_TRUE(ZrPitchUtility::CreateInstance());
    EXPECT_EQ(create("BigPitch").Get(), nullptr) << "made but not read";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "Cannot create a ball with physical properties: ZrPitchUtility is not initialized"),
              2u);
    ASSERT_TRUE(ZrPitchUtility::Instance()->LoadPitches());
    mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(create("NoSuchPitch").Get(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "Cannot create a ball with physical properties: cannot find a pitch with the given "
                                  "type"),
              1u);
    // The physical file loads with its body (its pitch and simulator tag expanded), but the ball joins only a level
    // holding the pitch's scene, and only through an activity in a level.
    ZrPhysicsModule::RegisterClasses();
    mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(create("BigPitch").Get(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find a physics scene component: \"StadiumPhysics\""),
              1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "\n"), 1u) << "the file itself loaded";
    ZrRefPtr<ZrMatchActivity> alone(new ZrMatchActivity());
    mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrBallEntity::Create(ZrLabel8("BigPitch"), true, alone.Get(), 500, true, false).Get(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot initialize Ball: "), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "is not attached to the level"), 1u);
    EXPECT_EQ(m_kMatch->GetEntities().CountLive(), 0u);
}

TEST(BallParametersTest, ThePitchNamesItsSimulatorsTagAndTheWeatherItsBallUnlessWinterOutsideTheCup)
{
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    auto value = [&table](const char* name) {
        ZrString16 text;
        return table->GetParam(ZrString8(name), &text, nullptr) ? std::string(ZrNarrow(text).CStr()) : "<none>";
    };
    const ZrString8 pitch("BigPitch");
    ZrBallEntity::FillCreationParameters(table.Get(), &pitch, true, nullptr);
    EXPECT_EQ(value("PitchType"), "BigPitch");
    EXPECT_EQ(value("TrajSimTag"), "AddToBigPitchTrajSim");
    EXPECT_EQ(value("Competition"), "CHL_");
    EXPECT_EQ(value("Weather"), "<none>") << "no weather manager";
    table = new ZrParameterTable();
    ZrBallEntity::FillCreationParameters(table.Get(), nullptr, false, nullptr);
    EXPECT_EQ(value("PitchType"), "<none>");
    EXPECT_EQ(value("Competition"), "");

    ZrRefPtr<ZrWeatherManager> weather(new ZrWeatherManager());
    const struct
    {
        ZrWeatherTypes::Season m_eSeason;
        u32 m_uWeather;
        bool m_bCompetition;
        const char* m_pBall;
    } rows[] = {
        {ZrWeatherTypes::Season(0), 2, false, "Snow"}, {ZrWeatherTypes::Season(0), 2, true, "Dry"},
        {ZrWeatherTypes::SEASON_SUMMER, 2, false, "Dry"}, {ZrWeatherTypes::SEASON_SUMMER, 4, false, "Rain"},
        {ZrWeatherTypes::SEASON_SUMMER, 5, true, "Snow"},  {ZrWeatherTypes::SEASON_SUMMER, 3, false, "Dry"},
        {ZrWeatherTypes::Season(0), 4, true, "Rain"},
    };
    for (const auto& row : rows) {
        table = new ZrParameterTable();
        weather->m_eSeason = row.m_eSeason;
        weather->m_eWeather = ZrWeatherTypes::Weather(row.m_uWeather);
        ZrBallEntity::FillCreationParameters(table.Get(), nullptr, row.m_bCompetition, weather.Get());
        EXPECT_EQ(value("Weather"), row.m_pBall) << row.m_eSeason << " " << row.m_uWeather << " " << row.m_bCompetition;
    }
}

TEST(BallDescriptorTest, ThePitchAndTheSimulatorsTagAreReadAndWrittenOnlyWhenGivenAndAnEmptyTagFails)
{
    ZrStartObjectModelForTests();
    ZrTestXmlDocumentsScope documents;
    ZrMemoryXmlFiles files;
    const auto load = [&files](ZrGameStream& stream, const std::string& xml) {
        ZrXmlDocManager::GetInstance()->FlushCache();
        files.Set(u"ball.xml", "<stream>" + xml + "</stream>");
        return stream.Load(ZrPath(u"ball.xml"), false);
    };
    ZrGameStream full;
    ASSERT_TRUE(load(full, "<object class=\"ZrBallEntity\" name=\"Ball\" pitch=\"BigPitch\">"
                           "<trajectory_simulator tag=\"AddToBigPitchTrajSim\"/></object>"))
        << full.GetLastErrorMessage().CStr();
    auto* ball = static_cast<ZrBallEntity*>(full.GetScene()->FindObjectOfType(ZrBallEntity::GetStaticRtti()));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetPitchType(), ZrLabel8("BigPitch"));
    EXPECT_EQ(ball->GetTrajectorySceneTag(), ZrLabel8("AddToBigPitchTrajSim"));
    ZrRefPtr<ZrDescriptor> base = full.GetScene()->GetDescriptor(ball);
    ASSERT_TRUE(base);
    auto* descriptor = static_cast<ZrBallEntity::Descriptor*>(base.Get());
    EXPECT_EQ(std::string(descriptor->Prop_GetPitchType().CStr()), "BigPitch");
    ZrRefPtr<ZrXmlNode> saved = full.SaveToNode();
    ASSERT_TRUE(saved && saved->GetChildCount() > 0);
    ZrString16 text;
    EXPECT_TRUE(saved->GetChild(0)->GetAttribute(u"pitch", text));
    ASSERT_NE(saved->GetChild(0)->FindChild(ZrConstString16(u"trajectory_simulator")), nullptr);

    // Neither given: neither label, neither written.
    ZrGameStream bare;
    ASSERT_TRUE(load(bare, "<object class=\"ZrBallEntity\" name=\"Ball\"/>")) << bare.GetLastErrorMessage().CStr();
    ZrRefPtr<ZrXmlNode> plain = bare.SaveToNode();
    ASSERT_TRUE(plain && plain->GetChildCount() > 0);
    EXPECT_FALSE(plain->GetChild(0)->GetAttribute(u"pitch", text));
    EXPECT_EQ(plain->GetChild(0)->FindChild(ZrConstString16(u"trajectory_simulator")), nullptr);

    ZrGameStream empty;
    EXPECT_FALSE(load(empty, "<object class=\"ZrBallEntity\" name=\"Ball\"><trajectory_simulator tag=\"\"/></object>"));
    EXPECT_NE(std::string(empty.GetLastErrorMessage().CStr()).find("Cannot specify an empty tag for the trajectory "
                                                                   "simulator"),
              std::string::npos)
        << empty.GetLastErrorMessage().CStr();
}

TEST_F(BallFilesTest, TheReplaysGoldenBallTakesThePlaceOfTheOwnModelOnceAndGivesItBack)
{
    ZrRefPtr<ZrBallEntity> ball = ZrBallEntity::Create(ZrLabel8("BigPitch"), false, m_kMatch.Get(), 500, false, false);
    ASSERT_NE(ball.Get(), nullptr);
    ZrRefPtr<ZrSceneObject> own(ball->GetSceneObject());
    ASSERT_TRUE(ball->SetGoldenModel());
    EXPECT_TRUE(ball->HasGoldenModel());
    EXPECT_EQ(RootName(*ball), "Ball_Gold");
    EXPECT_NE(ball->GetSceneObject(), own.Get());
    EXPECT_FALSE(ball->SetGoldenModel()) << "once";
    ASSERT_TRUE(ball->RestoreModel());
    EXPECT_EQ(ball->GetSceneObject(), own.Get());
    EXPECT_FALSE(ball->HasGoldenModel());
    EXPECT_FALSE(ball->RestoreModel()) << "nothing saved";
    m_kMatch->DetachEntity(ball.Get());
}

// A carried ball moving faster than 1 m/s rolls about its owner's right (the negated left) by the distance over
// twice its radius; slower, or in the owner's hands, it does not turn.
TEST_F(BallEntityTest, ACarriedBallRollsAboutItsOwnersRightUnlessSlowOrInHisHands)
{
    ZrRefPtr<ZrPlayerAnimationComponent> animation(new ZrPlayerAnimationComponent());
    ASSERT_TRUE(m_kPlayer->AddVisualMode(ZrLabel8("Match"), nullptr, animation.Get(), nullptr));
    m_kPlayer->SetVisualMode(ZrLabel8("Match"), true);
    // The owner faces +x (his left +y): his ball point moves along x.
    ZrMat3 facing;
    facing.FromAxisAngle(0.0f, ZrVec3(0.0f, 0.0f, 1.0f));
    m_kPlayer->SetRotation(facing);
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(m_kPlayer.Get()));
    const f32 radius = m_kBall->GetRadius();
    const struct
    {
        f32 m_fStep;
        bool m_bInHands;
        bool m_bRolls;
    } rows[] = {{0.01f, false, false}, {0.1f, false, true}, {0.1f, true, false}};
    f32 x = 0.0f;
    for (const auto& row : rows) {
        animation->SetObjectLabel(row.m_bInHands ? ZrLabel8("ball_in_hands") : ZrLabel8());
        m_kBall->SetRotation(ZrMat3::IDENTITY);
        m_kPlayer->SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        Step();
        x += row.m_fStep;
        m_kPlayer->SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        m_kBall->SetRotation(ZrMat3::IDENTITY);
        Step();
        const ZrVec3 left = m_kPlayer->GetLeft();
        const ZrMat3 turned = m_kBall->GetRotation();
        ZrMat3 expected = ZrMat3::IDENTITY;
        if (row.m_bRolls && radius > 0.0f)
            expected.FromAxisAngle(row.m_fStep * 0.5f / radius, ZrVec3(-left.m_fX, -left.m_fY, -left.m_fZ));
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(turned.m.m_aMatrix[r * 3 + c], expected.m.m_aMatrix[r * 3 + c], 1e-4f)
                    << row.m_fStep << " hands " << row.m_bInHands << " [" << r << "][" << c << "]";
    }
}
