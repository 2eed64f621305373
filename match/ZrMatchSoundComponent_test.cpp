// ZrMatchSoundComponent tests: the sound set follows the kind of day, the game's match sounds play by name (once
// while playing when asked), an unknown name or a level without directors plays nothing and reports nothing.
#include "match/ZrMatchSoundComponent.h"

#include "animation/ZrPlayerAnimationComponent.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "game/flow/ZrPhaseDirector.h"
#include "io/ZrTempFolderFixture.h"
#include "media/audio/ZrAudioDirector.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "match/ZrBallEntity.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrBallTrajectorySimulator.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsScene.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace
{
class MatchSoundTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        // The game's two sound sets, named as the game's configuration names them.
        for (const char* file : {"LevelMatch.xml", "LevelTraining.xml"})
            std::filesystem::copy_file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Audio/SoundDefs/Match/" + file, file);
        std::ofstream("Config.xml") << "<players><player name=\"LEVEL_MATCH\" value=\"LevelMatch.xml\"/>"
                                       "<player name=\"LEVEL_TRAINING\" value=\"LevelTraining.xml\"/></players>";
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        m_kLevel->DetachAll();
        m_kLevel = nullptr;
        // The phase director's start-of-day post stays queued: a later test's dispatch would hand it to its players.
        if (ZrEventsManager::Instance()) {
            ZrEventsManager::Destroy();
            ZrEventsManager::Create();
        }
        ZrStopAudioForTests();
        ZrTempFolderFixture::TearDown();
    }
    // The directors of the day, then the sound component.
    ZrMatchSoundComponent* Attach(bool directors, ZrPhaseDirector::DayType day)
    {
        if (directors) {
            ZrRefPtr<ZrAudioDirector> audio(new ZrAudioDirector());
            ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
            EXPECT_TRUE(m_kLevel->AttachComponent(audio.Get()));
            EXPECT_TRUE(audio->LoadConfiguration(ZrPath(u"Config.xml")));
            EXPECT_TRUE(m_kLevel->AttachComponent(phases.Get()));
            if (day == ZrPhaseDirector::DAYTYPE_MATCH)
                phases->StartDay(day);
        }
        ZrRefPtr<ZrMatchSoundComponent> sounds(new ZrMatchSoundComponent());
        EXPECT_TRUE(m_kLevel->AttachComponent(sounds.Get()));
        return ZrMatchSoundComponent::FindInLevel(m_kLevel.Get());
    }

    ZrAudioTestClock m_kClock;
    ZrRefPtr<ZrLevel> m_kLevel;
};
} // namespace

TEST_F(MatchSoundTest, AMatchDayPlaysTheMatchSetAndAnyOtherDayTheTrainingSet)
{
    ZrMatchSoundComponent* sounds = Attach(true, ZrPhaseDirector::DAYTYPE_MATCH);
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->GetSoundSet(), ZrLabel8("LEVEL_MATCH"));
    ASSERT_NE(sounds->GetSoundPlayers(), nullptr);
    for (const char* name : {"WHISTLE", "CROWD_CHEER", "BALL_KICK"}) {
        EXPECT_TRUE(sounds->PlaySound(ZrConstString8(name), nullptr, false)) << name;
        ZrDesignerEventSimplePlayer* player = sounds->GetSoundPlayers()->GetPlayer(ZrConstString8(name));
        ASSERT_NE(player, nullptr) << name;
        EXPECT_TRUE(player->IsPlaying()) << name;
    }
    // Only when not playing: the whistle still sounds, so nothing starts.
    EXPECT_FALSE(sounds->PlaySound(ZrConstString8("WHISTLE"), nullptr, true));
    // The referee's whistles by the match's state.
    for (const char* name : {"REFEREE_START", "REFEREE_SOFT", "REFEREE_LOUD", "REFEREE_HALF", "REFEREE_END"})
        EXPECT_TRUE(sounds->PlaySound(ZrConstString8(name), nullptr, false)) << name;
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(sounds->PlaySound(ZrConstString8("NO_SUCH_SOUND"), nullptr, false));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, mark), "");
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "");

    // The crowd's cheer takes its intensity from the value (within the parameter's range); the whistle has none.
    ZrDesignerEventSimplePlayer* crowd = sounds->GetSoundPlayers()->GetPlayer(ZrConstString8("CROWD_CHEER"));
    for (const auto& [value, expected] : {std::pair{0.7f, 0.7f}, std::pair{3.0f, 1.0f}, std::pair{0.0f, 0.0f}}) {
        crowd->Stop();
        ASSERT_TRUE(sounds->PlaySound(ZrConstString8("CROWD_CHEER"), nullptr, false, value)) << value;
        ASSERT_TRUE(crowd->GetInstance() && crowd->GetInstance()->GetHandle());
        ZrSound::EventParameter* intensity = nullptr;
        ASSERT_EQ(crowd->GetInstance()->GetHandle()->getParameter("intensity", &intensity), 0);
        f32 read = -1.0f;
        intensity->getValue(&read);
        EXPECT_EQ(read, expected) << value;
    }
    EXPECT_TRUE(sounds->PlaySound(ZrConstString8("WHISTLE"), nullptr, false, 0.5f));

    m_kLevel->DetachAll();
    sounds = Attach(true, ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    EXPECT_EQ(sounds->GetSoundSet(), ZrLabel8("LEVEL_TRAINING"));
    EXPECT_TRUE(sounds->PlaySound(ZrConstString8("WHISTLE"), nullptr, false));
    EXPECT_FALSE(sounds->PlaySound(ZrConstString8("CROWD_CHEER"), nullptr, false)) << "no crowd at training";
}

TEST_F(MatchSoundTest, WithoutTheDirectorsNothingPlays)
{
    ZrMatchSoundComponent* sounds = Attach(false, ZrPhaseDirector::DAYTYPE_MATCH);
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->GetSoundSet(), ZrLabel8());
    EXPECT_EQ(sounds->GetSoundPlayers(), nullptr);
    EXPECT_FALSE(sounds->PlaySound(ZrConstString8("WHISTLE"), nullptr, false));
}

TEST_F(MatchSoundTest, TheBallSoundsItsCatchesTouchesBouncesPostsAndNetAtItsIntensity)
{
    ZrMatchSoundComponent* sounds = Attach(true, ZrPhaseDirector::DAYTYPE_MATCH);
    ASSERT_NE(sounds->GetSoundPlayers(), nullptr);
    ZrRefPtr<ZrActivity> activity(new ZrActivity());
    ASSERT_TRUE(m_kLevel->AttachActivity(activity.Get()));
    ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
    ASSERT_TRUE(ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    ASSERT_TRUE(activity->AttachEntity(ball.Get(), 500));
    // A goalkeeper with his animation in the match look.
    ZrRefPtr<ZrPlayerEntity> keeper(new ZrPlayerEntity());
    ASSERT_TRUE(keeper->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    ZrRefPtr<ZrPlayerAnimationComponent> animation(new ZrPlayerAnimationComponent());
    ASSERT_TRUE(keeper->AddVisualMode(ZrLabel8("Match"), nullptr, animation.Get(), nullptr));
    keeper->SetVisualMode(ZrLabel8("Match"), true);
    ASSERT_EQ(ZrPlayerEntity::GetPlayerAnimationComponent(keeper.Get()), animation.Get());
    auto player = [&](const char* name) { return sounds->GetSoundPlayers()->GetPlayer(ZrConstString8(name)); };
    auto playing = [&](const char* name) { return player(name) && player(name)->IsPlaying(); };
    auto stopAll = [&]() {
        for (const char* name : {"BALL_KEEPER_CATCH", "BALL_TOUCH", "BALL_BOUNCE", "BALL_POST", "BALL_NET"})
            if (player(name))
                player(name)->Stop();
    };
    const ZrLabel8 inHands("ball_in_hands");
    const struct
    {
        bool m_bSaving;
        bool m_bInHands;
        const char* m_pPlays;
    } takes[] = {{true, true, "BALL_KEEPER_CATCH"}, {false, true, nullptr}, {true, false, "BALL_TOUCH"},
                 {false, false, "BALL_TOUCH"}};
    for (const auto& take : takes) {
        stopAll();
        ball->SetOwnerPlayer(nullptr);
        animation->SetSavingBall(take.m_bSaving);
        animation->SetObjectLabel(take.m_bInHands ? inHands : ZrLabel8());
        EXPECT_TRUE(ball->SetOwnerPlayer(keeper.Get()));
        for (const char* name : {"BALL_KEEPER_CATCH", "BALL_TOUCH"}) {
            const bool expected = take.m_pPlays && std::string(take.m_pPlays) == name;
            EXPECT_EQ(playing(name), expected) << name << " saving " << take.m_bSaving << " hands " << take.m_bInHands;
        }
    }

    // Contacts: a soft bounce is silent, a hard one plays at intensity 1; posts and net sound.
    ball->SetOwnerPlayer(nullptr);
    stopAll();
    ball->OnContact(ZrConstString8("Ball"), ZrConstString8("Pitch"), ZrVec3(3.0f, 0.0f, -0.5f));
    EXPECT_FALSE(playing("BALL_BOUNCE"));
    ball->OnContact(ZrConstString8("Pitch"), ZrConstString8("Ball"), ZrVec3(0.0f, 0.0f, -25.0f));
    ASSERT_TRUE(playing("BALL_BOUNCE"));
    ZrSound::EventParameter* intensity = nullptr;
    ASSERT_EQ(player("BALL_BOUNCE")->GetInstance()->GetHandle()->getParameter("intensity", &intensity), 0);
    f32 value = -1.0f;
    intensity->getValue(&value);
    EXPECT_EQ(value, 1.0f);
    // The bounce's "material" is the pitch's, bound at the first bounce and set at each start.
    ZrSound::EventParameter* material = nullptr;
    ASSERT_EQ(player("BALL_BOUNCE")->GetInstance()->GetHandle()->getParameter("material", &material), 0);
    value = -1.0f;
    material->getValue(&value);
    EXPECT_EQ(value, ZrBallEntity::BOUNCE_MATERIAL);
    ball->OnContact(ZrConstString8("Ball"), ZrConstString8("Posts02"), ZrVec3(20.0f, 0.0f, 0.0f));
    EXPECT_TRUE(playing("BALL_POST"));
    EXPECT_FALSE(playing("BALL_NET"));
    ball->OnContact(ZrConstString8("Net"), ZrConstString8("Ball"), ZrVec3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(playing("BALL_NET"));
    activity->DetachEntity(ball.Get());
}

TEST_F(MatchSoundTest, AKickSoundsByItsKindAtItsSpeedAndAThrowFromTheHandsIsSilent)
{
    ZrMatchSoundComponent* sounds = Attach(true, ZrPhaseDirector::DAYTYPE_MATCH);
    ASSERT_NE(sounds->GetSoundPlayers(), nullptr);
    ZrPhysicsModule::RegisterClasses();
    ASSERT_TRUE(ZrPhysicsManager::Create());
    {
        // The world's parameters (the swept ball among them), the ball's body in the stadium's world, and its
        // simulator over it.
        ZrRefPtr<ZrPhysXStream> parameters = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "Parameters.xml");
        ASSERT_TRUE(parameters);
        for (const auto& parameter : parameters->GetParameters())
            ZrPhysicsManager::Get()->GetSdk()->SetParameter(parameter.first, parameter.second);
        ZrRefPtr<ZrPhysXStream> stadium = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "StadiumPhysics.xml");
        ZrRefPtr<ZrPhysXStream> ballFile = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "BallPhysics.xml");
        ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(stadium->FindScene(ZrString8("StadiumPhysics")), true);
        ASSERT_TRUE(scene);
        ZrRefPtr<ZrPhysicsActor> body = ZrPhysicsActor::CreateFromStream(
            ZrBallPhysicsActor::GetStaticRtti(), ballFile->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball")));
        ASSERT_TRUE(scene->AttachPhysicsObject(body.Get()));
        const std::string text = "<pitch name=\"BigPitch\" physics_scene=\"StadiumPhysics\" center_x=\"0\" "
                                 "center_y=\"0\" center_z=\"0\" width=\"68\" length=\"105\" box_width=\"40\" "
                                 "box_length=\"16\" six_yards_box_width=\"18\" six_yards_box_length=\"6\" "
                                 "goal_width=\"7.32\" goal_length=\"2\" goal_high=\"2.44\" "
                                 "center_circle_radius=\"9\"/>";
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> node =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
        ZrPitchInfo pitch;
        ASSERT_TRUE(node && ZrPitchUtility::ParsePitch(node.Get(), pitch));
        ZrRefPtr<ZrActivity> activity(new ZrActivity());
        ASSERT_TRUE(m_kLevel->AttachActivity(activity.Get()));
        ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
        ASSERT_TRUE(ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        ASSERT_TRUE(activity->AttachEntity(ball.Get(), 500));
        ball->SetTrajectorySceneTag(ZrLabel8("AddToBigPitchTrajSim"));
        // The stadium's bodies go into the flight's world.
        ZrTagList copied;
        ZrTagList::Append(copied, ZrString8("AddToBigPitchTrajSim"));
        for (u32 i = 0; i < scene->GetPhysicsObjectCount(); ++i)
            if (scene->GetPhysicsObject(i) != body.Get())
                scene->GetPhysicsObject(i)->SetTags(copied);
        ASSERT_TRUE(ball->ActivatePhysics(static_cast<ZrBallPhysicsActor*>(body.Get()), pitch));
        ZrRefPtr<ZrPlayerEntity> keeper(new ZrPlayerEntity());
        ASSERT_TRUE(keeper->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        ZrRefPtr<ZrPlayerAnimationComponent> animation(new ZrPlayerAnimationComponent());
        ASSERT_TRUE(keeper->AddVisualMode(ZrLabel8("Match"), nullptr, animation.Get(), nullptr));
        keeper->SetVisualMode(ZrLabel8("Match"), true);
        auto player = [&](const char* name) { return sounds->GetSoundPlayers()->GetPlayer(ZrConstString8(name)); };
        const char* const kicks[] = {"BALL_KEEPER_DEFLECT", "BALL_HEADER", "BALL_SHOT", "BALL_PASS", "BALL_LAUNCH"};
        const struct
        {
            bool m_bDeflection, m_bFoot, m_bShot, m_bInHands;
            ZrVec3 m_kVelocity;
            const char* m_pPlays;
        } rows[] = {
            {true, true, false, false, ZrVec3(10.0f, 0.0f, 2.0f), "BALL_KEEPER_DEFLECT"},
            {false, false, false, false, ZrVec3(10.0f, 0.0f, 2.0f), "BALL_HEADER"},
            {false, true, true, false, ZrVec3(10.0f, 0.0f, 2.0f), "BALL_SHOT"},
            // Below the squared speed 1000 a pass, at it a launch; the scale never changes the sound.
            {false, true, false, false, ZrVec3(31.0f, 0.0f, 0.0f), "BALL_PASS"},
            {false, true, false, false, ZrVec3(0.0f, 31.7f, 0.0f), "BALL_LAUNCH"},
            // A throw: not a foot kick by a player holding the ball in his hands.
            {false, false, false, true, ZrVec3(10.0f, 0.0f, 2.0f), nullptr},
        };
        ZrUpdateContext context;
        context.SetUpdateTime(1.0f);
        context.SetUpdateTimeDelta(0.04f);
        for (const auto& row : rows) {
            for (const char* name : kicks)
                if (player(name))
                    player(name)->Stop();
            ball->Teleport(ZrVec3(0.0f, 0.0f, 0.126f));
            ball->OnUpdate(context);
            animation->SetObjectLabel(row.m_bInHands ? ZrLabel8("ball_in_hands") : ZrLabel8());
            ball->SetLastToucher(keeper.Get());
            ASSERT_TRUE(ball->KickTo(row.m_kVelocity, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 0.5f,
                                     row.m_bShot, row.m_bDeflection, row.m_bFoot, false));
            for (const char* name : kicks) {
                const bool expected = row.m_pPlays && std::string(row.m_pPlays) == name;
                ASSERT_NE(player(name), nullptr) << name;
                EXPECT_EQ(player(name)->IsPlaying(), expected) << name << " for " << (row.m_pPlays ? row.m_pPlays : "a throw");
            }
            if (row.m_pPlays) {
                ZrSound::EventParameter* intensity = nullptr;
                ASSERT_EQ(player(row.m_pPlays)->GetInstance()->GetHandle()->getParameter("intensity", &intensity), 0);
                f32 value = -1.0f;
                intensity->getValue(&value);
                EXPECT_FLOAT_EQ(value, ZrBallEntity::SoundIntensity(row.m_kVelocity)) << row.m_pPlays;
            }
        }
        // A penalty into the west goal: its flight's net sounds when the played time reaches the net's record, not
        // at the kick.
        ASSERT_NE(player("BALL_NET"), nullptr);
        player("BALL_NET")->Stop();
        ball->Teleport(ZrVec3(-41.5f, 0.0f, 0.126f));
        ball->OnUpdate(context);
        // At 25 m/s, aimed above the goal's centre by what gravity takes over the 11 m.
        const ZrVec3 aim(-11.0f, 0.0f, 2.1f - 0.126f);
        const f32 length = aim.Length();
        ASSERT_TRUE(ball->KickTo(ZrVec3(aim.m_fX * 25.0f / length, 0.0f, aim.m_fZ * 25.0f / length),
                                 ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f, true, false, true, true));
        EXPECT_FALSE(player("BALL_NET")->IsPlaying());
        f32 netTime = -1.0f;
        for (u32 i = 0; i < ball->GetTrajectoryContactCount() && netTime < 0.0f; ++i) {
            ZrMotionRecord record;
            const ZrBallTrajectorySimulator::Contact* touch = ball->GetTrajectoryContact(i);
            if (touch->m_strName == ZrString8("Net") && ball->GetTrajectoryRecordAt(touch->m_uRecord, record))
                netTime = record.m_fTime;
        }
        ASSERT_GT(netTime, 1.0f) << "the flight meets the net";
        f32 now = 1.0f;
        f32 heardAt = -1.0f;
        for (u32 i = 0; i < 100 && heardAt < 0.0f && ball->GetState() == ZrBallEntity::STATE_KICKED; ++i) {
            now += 0.04f;
            context.SetUpdateTime(now);
            ball->OnUpdate(context);
            if (player("BALL_NET")->IsPlaying())
                heardAt = now;
        }
        EXPECT_GE(heardAt, netTime);
        EXPECT_LT(heardAt, netTime + 0.04f);
        ball->DeactivatePhysics();
        activity->DetachEntity(ball.Get());
        scene->DetachAllPhysicsObjects();
        scene->Deinitialize();
    }
    ZrPhysicsManager::Destroy();
}

TEST_F(MatchSoundTest, TheScenesReportsSoundAPostHitAndAPlayersBodyNotAtAll)
{
    ZrMatchSoundComponent* sounds = Attach(true, ZrPhaseDirector::DAYTYPE_MATCH);
    ASSERT_NE(sounds->GetSoundPlayers(), nullptr);
    ZrPhysicsModule::RegisterClasses();
    ASSERT_TRUE(ZrPhysicsManager::Create());
    {
        ZrRefPtr<ZrPhysXStream> stadium = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "StadiumPhysics.xml");
        ZrRefPtr<ZrPhysXStream> ballFile = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "BallPhysics.xml");
        ZrPhysXStreamActor* description = ballFile->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball"));
        ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(stadium->FindScene(ZrString8("StadiumPhysics")), true);
        ASSERT_TRUE(scene);
        ZrRefPtr<ZrPhysicsActor> body =
            ZrPhysicsActor::CreateFromStream(ZrBallPhysicsActor::GetStaticRtti(), description);
        ASSERT_TRUE(scene->AttachPhysicsObject(body.Get()));
        ZrRefPtr<ZrActivity> activity(new ZrActivity());
        ASSERT_TRUE(m_kLevel->AttachActivity(activity.Get()));
        ZrRefPtr<ZrBallEntity> ball(new ZrBallEntity());
        ASSERT_TRUE(ball->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        ASSERT_TRUE(activity->AttachEntity(ball.Get(), 500));
        ZrPitchInfo pitch;
        ASSERT_TRUE(ball->ActivatePhysics(static_cast<ZrBallPhysicsActor*>(body.Get()), pitch));
        ASSERT_TRUE(ball->AreContactsReported());
        // A player's body: a sphere of the ball's description tied to him, tagged as a net would be, so that only
        // its being a player's keeps it silent.
        ZrRefPtr<ZrPlayerEntity> footballer(new ZrPlayerEntity());
        ASSERT_TRUE(footballer->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        ZrRefPtr<ZrPhysicsActor> limb = ZrPhysicsActor::CreateFromStream(ZrPhysicsActor::GetStaticRtti(), description);
        ZrTagList tags;
        ZrTagList::Append(tags, ZrString8("Net"));
        limb->SetTags(tags);
        ASSERT_TRUE(scene->AttachPhysicsObject(limb.Get()));
        ASSERT_TRUE(limb->SetTargetEntity(footballer.Get(), nullptr));
        auto player = [&](const char* name) { return sounds->GetSoundPlayers()->GetPlayer(ZrConstString8(name)); };
        const char* const contacts[] = {"BALL_TOUCH", "BALL_BOUNCE", "BALL_POST", "BALL_NET"};
        auto playing = [&] {
            std::string out;
            for (const char* name : contacts)
                if (player(name) && player(name)->IsPlaying())
                    out += std::string(out.empty() ? "" : " ") + name;
            return out;
        };
        ZrUpdateContext context;
        context.SetUpdateTime(1.0f);
        context.SetUpdateTimeDelta(0.04f);
        auto throwAt = [&](ZrPhysicsActor* mover, const ZrVec3& ballAt, const ZrVec3& from, const ZrVec3& velocity) {
            for (const char* name : contacts)
                if (player(name))
                    player(name)->Stop();
            ball->Teleport(ballAt);
            ball->OnUpdate(context);
            mover->SetTranslation(from);
            mover->SetLinearVelocity(velocity);
            // A quarter of a second: before a ball thrown at the height of the bar comes down to the grass.
            for (u32 i = 0; i < 15; ++i) {
                scene->Simulate(1.0f / 60.0f);
                scene->FetchResults();
            }
        };
        // The body pushes a ball lying on the grass away: the ball's touch of him is silent.
        throwAt(limb.Get(), ZrVec3(0.0f, 0.0f, 0.126f), ZrVec3(-1.0f, 0.0f, 0.126f), ZrVec3(10.0f, 0.0f, 0.0f));
        EXPECT_GT(body->GetTranslation().m_fX, 0.5f) << "the body met the ball";
        EXPECT_EQ(playing(), "");
        // The ball thrown at the post of the west goal rings off it.
        limb->SetTranslation(ZrVec3(0.0f, 20.0f, 0.126f));
        throwAt(body.Get(), ZrVec3(-52.56f, 2.0f, 1.2f), ZrVec3(-52.56f, 2.0f, 1.2f), ZrVec3(0.0f, 15.0f, 0.0f));
        EXPECT_EQ(playing(), "BALL_POST");
        limb->SetTargetEntity(nullptr, nullptr);
        ball->DeactivatePhysics();
        activity->DetachEntity(ball.Get());
        scene->DetachAllPhysicsObjects();
        scene->Deinitialize();
    }
    ZrPhysicsManager::Destroy();
}
