// A test match played end to end through the replay: the activity with its time lines' keeper, a ball moved by
// scripted steps and a referee and two players whose keyed bones their controller managers animate. It records 30 s,
// plays the last 10 s back and returns to live: the ball stands halfway between two recorded samples when the replay
// time is halfway between them, and the referee's bones at a replay time are those he had live then; two runs
// record the same time lines; 90 minutes keep every line within the window's bound.
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrReplayTimeLine.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrVec3.h"
#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnNode.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

// Named: the unity build joins this file with others of the folder.
namespace ReplayEndToEndTests
{
constexpr f32 STEP = 0.04f;
const char* const BONES[] = {"Bip01 Pelvis", "Bip01 Spine", "Bip01 Head"};

// The ball takes one scripted step a frame: a kick every 3 s gives it a new velocity, so its path bends.
class StepBall : public ZrEntity
{
public:
    void OnUpdate(ZrUpdateContext& context) override
    {
        const u32 kick = u32(context.GetUpdateTime() / 3.0f);
        const f32 vx = f32(int(kick % 5u) - 2) * 0.7f + 0.3f;
        const f32 vy = f32(int(kick % 3u) - 1) * 1.1f;
        m_vPlace.m_fX += vx * STEP;
        m_vPlace.m_fY += vy * STEP;
        SetTranslation(m_vPlace);
    }
    ZrVec3 m_vPlace = ZrVec3(0.0f, 0.0f, 0.11f);
};

// A person: a root, a pelvis, a spine and a head; each sequence keys the three bones' rotations and the pelvis'
// translation. The script plays them by the activity's time: run, then every 4 s a walk or a run fading in or out.
class ScriptedPerson : public ZrEntity
{
public:
    void OnUpdate(ZrUpdateContext&) override
    {
        ZrEngineControllerManager* manager = GetControllerManager();
        if (!manager)
            return;
        const u32 step = m_uSteps++;
        if (step == 25u) {
            manager->ActivateSequenceByName("Run", 0, 1.0f, 0.0f, -1, "", -1.0f, 0.0f, -1.0f, 0);
        } else if (step > 25u && step % 100u == m_uPhase) {
            const bool walk = (step / 100u) % 2u == 1u;
            ZrEngineControllerSequence* on = FindByName(walk ? "Walk" : "Run");
            ZrEngineControllerSequence* off = FindByName(walk ? "Run" : "Walk");
            if (!on)
                manager->ActivateSequenceByName(walk ? "Walk" : "Run", 0, 1.0f, 0.2f, -1, "", -1.0f, 0.0f, -1.0f, 0);
            if (off && !(m_bSteadyRun && walk))
                off->Deactivate(0.3f, false, false);
        } else if (step > 25u && step % 100u == (m_uPhase + 50u) % 100u) {
            if (ZrEngineControllerSequence* s = FindByName((step / 100u) % 2u == 1u ? "Walk" : "Run"))
                s->SetWeight(0.5f + 0.25f * f32(step % 3u));
        }
    }
    ZrEngineControllerSequence* FindByName(const char* name) const
    {
        ZrEngineControllerManager* manager = GetControllerManager();
        for (u32 i = 0; i < manager->GetSequenceCount(); ++i) {
            ZrEngineControllerSequence* s = manager->GetSequenceAt(i);
            if (s->GetSequenceData() && s->GetSequenceData()->GetName() == ZrString8(name) && s->GetState() != 0u)
                return s;
        }
        return nullptr;
    }
    u32 m_uSteps = 0;
    u32 m_uPhase = 0;
    // Run, once started, is never stopped: its event stays open across the window while its weight changes.
    bool m_bSteadyRun = false;
};

EnEvaluator::IDTag TransformTag(const char* bone)
{
    return EnEvaluator::IDTag(EnFixedString(bone), EnFixedString(), EnFixedString("EnTransformController"),
                              EnFixedString(), EnFixedString());
}

// A looped sequence that swings the bone about x and moves it along z, in three linear keys.
EnTransformEvaluator* Swing(const char* bone, f32 duration, f32 angle, f32 lift)
{
    auto* evaluator = new EnTransformEvaluator;
    evaluator->SetIDTag(TransformTag(bone));
    using Key = EnAnimationKey;
    auto* rotations = static_cast<EnRotKey*>(Key::GetCell(Key::ROTATION_KEY, Key::LINEAR).m_pfnNewArray(3));
    auto* places = static_cast<EnPosKey*>(Key::GetCell(Key::POINT3_KEY, Key::LINEAR).m_pfnNewArray(3));
    for (u32 i = 0; i < 3; ++i) {
        const f32 a = (i == 1 ? angle : 0.0f) * 0.5f;
        rotations[i].m_fTime = places[i].m_fTime = 0.5f * duration * f32(i);
        rotations[i].m_kQuat = EnQuaternion(std::cos(a), std::sin(a), 0.0f, 0.0f);
        places[i].m_kValue = EnPoint3(0.0f, 0.0f, 0.2f + (i == 1 ? lift : 0.0f));
    }
    evaluator->SetRotKeys(rotations, 3, Key::LINEAR);
    evaluator->SetPosKeys(places, 3, Key::LINEAR);
    return evaluator;
}

struct BoneLocal
{
    f32 m_afValue[12];
};

// The activity, its keeper, the ball and three people, the referee first; each with his replay lines.
struct EndToEndMatch
{
    EndToEndMatch()
    {
        m_kActivity = new ZrActivity();
        m_kActivity->SetName(ZrString8("TestMatch"));
        m_kKeeper = new ZrReplayTimeLineManagerComponent();
        EXPECT_TRUE(m_kActivity->AttachComponent(m_kKeeper.Get()));
        m_kBall = new StepBall();
        m_kBall->SetName(ZrString8("Ball"));
        EXPECT_TRUE(m_kBall->SetSceneObject(NewSceneObject().Get()));
        // The ball's line: a transform line without thresholds.
        ZrRefPtr<ZrReplayTimeLineComponent> ballLine(new ZrReplayTimeLineComponent());
        ballLine->SetTimeLineType(ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
        EXPECT_TRUE(m_kBall->AttachComponent(ballLine.Get()));
        EXPECT_TRUE(m_kActivity->AttachEntity(m_kBall.Get()));
        if (!ballLine->GetInterface())
            ballLine->StartTimeLine();
        m_pBallLine = ballLine->GetInterface() ? ballLine->GetInterface()->GetTimeLine() : nullptr;
        EXPECT_NE(m_pBallLine, nullptr);
        const char* const names[] = {"Referee", "Home", "Away"};
        for (u32 i = 0; i < 3; ++i) {
            m_akPeople[i] = new ScriptedPerson();
            m_akPeople[i]->SetName(ZrString8(names[i]));
            m_akPeople[i]->m_uPhase = 10u * i;
            EXPECT_TRUE(m_akPeople[i]->SetSceneObject(NewSceneObject().Get()));
            auto* root = EnDynamicCast<EnNode>(m_akPeople[i]->GetSceneGraphRoot()->GetEngineObject());
            EXPECT_NE(root, nullptr);
            EnNode* parent = root;
            for (const char* bone : BONES) {
                auto* node = new EnNode;
                node->SetName(EnFixedString(bone));
                parent->AttachChild(node);
                parent = node;
            }
            ZrEngineControllerManager* manager = m_akPeople[i]->CreateControllerManager(false);
            EXPECT_NE(manager, nullptr);
            for (u32 s = 0; s < 2; ++s) {
                const f32 duration = s ? 1.6f : 0.8f;
                auto* data = new EnSequenceData(EnFixedString(s ? "Walk" : "Run"), duration, EnSequenceData::LOOP);
                for (u32 b = 0; b < 3; ++b)
                    data->AddEvaluator(Swing(BONES[b], duration, (s ? 0.3f : 0.9f) * f32(b + 1), 0.05f * f32(b)));
                ZrRefPtr<ZrEngineSequenceData> wrapped(new ZrEngineSequenceData(data));
                EXPECT_TRUE(manager->AddSequenceData(wrapped.Get()));
            }
            if (i == 0) {
                // The referee's lines as the game gives them to an official.
                EXPECT_TRUE(ZrReplayTimeLineComponent::AttachOfficialLines(m_akPeople[i].Get(), 0.0f));
            } else {
                for (i32 type : {ZrReplayTimeLineComponent::TIME_LINE_ANIMATION,
                                 ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM}) {
                    ZrRefPtr<ZrReplayTimeLineComponent> line(new ZrReplayTimeLineComponent());
                    line->SetTimeLineType(type);
                    EXPECT_TRUE(m_akPeople[i]->AttachComponent(line.Get()));
                }
            }
            EXPECT_TRUE(m_kActivity->AttachEntity(m_akPeople[i].Get()));
        }
        // Ball, then two lines for each of the three.
        EXPECT_EQ(m_kKeeper->GetTimeLineCount(), 7u);
    }
    ~EndToEndMatch()
    {
        m_kActivity->DetachAllEntities();
        m_kActivity->DetachAllComponents(true);
    }
    static ZrRefPtr<ZrSceneObject> NewSceneObject()
    {
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        return object;
    }
    // One match-screen update at 25 Hz: the running activity, then the time lines' clock.
    void Step()
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(STEP);
        if (m_kActivity->IsRunning())
            m_kActivity->Update(context);
        if (ZrReplayTimeLineManager* manager = ZrReplayTimeLineManager::Instance())
            manager->Update(context, nullptr, m_kActivity->IsRunning());
    }
    // The referee's bones' local transforms as the engine holds them.
    std::vector<BoneLocal> RefereeBones() const
    {
        std::vector<BoneLocal> out;
        for (const char* bone : BONES) {
            const ZrSceneGraphNode* node = m_akPeople[0]->GetSceneGraphNode(ZrString8(bone));
            EXPECT_TRUE(node && node->GetEngineObject()) << bone;
            if (!node || !node->GetEngineObject())
                return out;
            const EnTransform& local = node->GetEngineObject()->GetLocalTransform();
            BoneLocal b{};
            for (u32 r = 0; r < 3; ++r)
                for (u32 c = 0; c < 3; ++c)
                    b.m_afValue[3 * r + c] = local.m_kRotate.m_afEntry[r][c];
            b.m_afValue[9] = local.m_kTranslate.m_fX;
            b.m_afValue[10] = local.m_kTranslate.m_fY;
            b.m_afValue[11] = local.m_kTranslate.m_fZ;
            out.push_back(b);
        }
        return out;
    }

    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrReplayTimeLineManagerComponent> m_kKeeper;
    ZrRefPtr<StepBall> m_kBall;
    ZrReplayTimeLine* m_pBallLine = nullptr;
    ZrRefPtr<ScriptedPerson> m_akPeople[3];
};

class ReplayEndToEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_pManager = ZrReplayTimeLineManager::Instance();
    }
    void TearDown() override { ZrReplayTimeLineManager::Destroy(); }

    ZrReplayTimeLineManager* m_pManager = nullptr;
};

bool SameEvent(const ZrReplayTimeLineEvent* x, const ZrReplayTimeLineEvent* y, i32 type)
{
    if (x->m_iId != y->m_iId || x->m_iKind != y->m_iKind || x->m_fStart != y->m_fStart || x->m_bClosed != y->m_bClosed ||
        x->m_fEnd != y->m_fEnd)
        return false;
    if (type == ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM) {
        const ZrTransform& a = static_cast<const ZrReplayTimeLineEventTransform*>(x)->m_kTransform;
        const ZrTransform& b = static_cast<const ZrReplayTimeLineEventTransform*>(y)->m_kTransform;
        for (u32 k = 0; k < 9; ++k)
            if (a.m_mRotation[k] != b.m_mRotation[k])
                return false;
        return a.m_vTranslation.m_fX == b.m_vTranslation.m_fX && a.m_vTranslation.m_fY == b.m_vTranslation.m_fY &&
               a.m_vTranslation.m_fZ == b.m_vTranslation.m_fZ && a.m_fScale == b.m_fScale;
    }
    const auto* a = static_cast<const ZrReplayTimeLineEventAnimation*>(x);
    const auto* b = static_cast<const ZrReplayTimeLineEventAnimation*>(y);
    return a->m_strSequenceName == b->m_strSequenceName && a->m_iPriority == b->m_iPriority &&
           a->m_fEaseIn == b->m_fEaseIn && a->m_fStartFrame == b->m_fStartFrame && a->m_kWeights == b->m_kWeights &&
           a->m_iSourceId == b->m_iSourceId;
}
} // namespace ReplayEndToEndTests

using ReplayEndToEndTests::BONES;
using ReplayEndToEndTests::BoneLocal;
using ReplayEndToEndTests::EndToEndMatch;
using ReplayEndToEndTests::ReplayEndToEndTest;
using ReplayEndToEndTests::SameEvent;

TEST_F(ReplayEndToEndTest, ThirtySecondsRecordedTheLastTenPlayBackWithTheBallAndTheRefereesBonesAsTheyWereLive)
{
    // The reference's keeper is not registered with the manager: it records nothing and no replay stops it.
    ZrReplayTimeLineManager::Destroy();
    EndToEndMatch reference;
    ZrReplayTimeLineManager::Create();
    m_pManager = ZrReplayTimeLineManager::Instance();
    EndToEndMatch match;
    m_pManager->StartRecording();
    // The referee's bones at each live step, by the activity's time after it.
    std::vector<std::pair<f32, std::vector<BoneLocal>>> live;
    for (u32 i = 0; i < 750; ++i) {
        match.Step();
        live.emplace_back(match.m_kActivity->GetActivityTime(), match.RefereeBones());
    }
    ASSERT_NEAR(m_pManager->GetRecordedTime(), 30.0f, 1e-3f);
    const std::vector<BoneLocal> liveBones = match.RefereeBones();
    ASSERT_EQ(liveBones.size(), 3u);
    // The referee is moving: his pose at 25 s is not the one at 30 s.
    const auto at25 = std::min_element(live.begin(), live.end(), [](const auto& a, const auto& b) {
        return std::fabs(a.first - 25.0f) < std::fabs(b.first - 25.0f);
    });
    ASSERT_NEAR(at25->first, 25.0f, 1e-3f);
    f32 moved = 0.0f;
    for (u32 b = 0; b < 3; ++b)
        for (u32 k = 0; k < 12; ++k)
            moved = std::max(moved, std::fabs(at25->second[b].m_afValue[k] - liveBones[b].m_afValue[k]));
    ASSERT_GT(moved, 1e-2f);

    // Into playback, paused, then to 25 s and to halfway between the two ball samples around 25.02 s.
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    u32 steps = 0;
    while (!match.m_pBallLine->IsPlaying()) {
        match.Step();
        ASSERT_LT(++steps, 10u);
    }
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PAUSED);
    match.Step();
    const f32 start = match.m_kKeeper->GetReplayStart();
    const f32 duration = match.m_kKeeper->GetReplayDuration();
    // The last 10 s before the switch, whose own step ran the activity once more.
    EXPECT_NEAR(duration, 10.0f, 1e-3f);
    EXPECT_NEAR(start + duration, match.m_kActivity->GetActivityTime(), 1e-3f);
    const auto seek = [&](f32 time) {
        match.m_kKeeper->SetPosition((time - start) / duration);
        ZrUpdateContext context;
        match.m_kKeeper->Update(context);
        return match.m_kKeeper->GetReplayTime();
    };

    // (b) The referee's bones at 25 s equal those recorded live then.
    const f32 g = seek(at25->first);
    ASSERT_NEAR(g, at25->first, 1e-5f);
    const std::vector<BoneLocal> replayed = match.RefereeBones();
    ASSERT_EQ(replayed.size(), 3u);
    for (u32 b = 0; b < 3; ++b)
        for (u32 k = 0; k < 12; ++k)
            EXPECT_NEAR(replayed[b].m_afValue[k], at25->second[b].m_afValue[k], 1e-5f) << BONES[b] << " " << k;

    // (a) The ball's two translation samples around 25 s, and the replay time halfway between them.
    const ZrReplayTimeLineEventTransform* before = nullptr;
    const ZrReplayTimeLineEventTransform* after = nullptr;
    for (u32 i = 0; i < match.m_pBallLine->GetEventCount(); ++i) {
        const auto* e = static_cast<const ZrReplayTimeLineEventTransform*>(match.m_pBallLine->GetEventAt(i));
        if (e->m_iKind != ZrReplayTimeLineEventTransform::CHANNEL_TRANSLATION)
            continue;
        if (e->m_fStart <= 25.01f)
            before = e;
        else if (!after)
            after = e;
    }
    ASSERT_TRUE(before && after);
    ASSERT_NEAR(before->m_fStart, 25.0f, 1e-3f);
    ASSERT_NEAR(after->m_fStart - before->m_fStart, ReplayEndToEndTests::STEP, 1e-4f);
    const f32 half = seek(0.5f * (before->m_fStart + after->m_fStart));
    const f32 w = (after->m_fStart - half) / (after->m_fStart - before->m_fStart);
    ASSERT_NEAR(w, 0.5f, 1e-3f) << "the replay time stands halfway";
    const ZrVec3& a = before->m_kTransform.m_vTranslation;
    const ZrVec3& b = after->m_kTransform.m_vTranslation;
    ASSERT_GT(std::fabs(a.m_fX - b.m_fX) + std::fabs(a.m_fY - b.m_fY), 1e-3f) << "the ball moves between them";
    const ZrVec3 ball = match.m_kBall->GetTranslation();
    // Exactly the recorded samples' interpolation at that time, and within rounding of their midpoint.
    EXPECT_EQ(ball.m_fX, b.m_fX + w * (a.m_fX - b.m_fX));
    EXPECT_EQ(ball.m_fY, b.m_fY + w * (a.m_fY - b.m_fY));
    EXPECT_EQ(ball.m_fZ, b.m_fZ + w * (a.m_fZ - b.m_fZ));
    EXPECT_NEAR(ball.m_fX, 0.5f * (a.m_fX + b.m_fX), 1e-4f);
    EXPECT_NEAR(ball.m_fY, 0.5f * (a.m_fY + b.m_fY), 1e-4f);

    // Back to live from the end of the window: the ball and the referee are where live play left them.
    m_pManager->SetReturnToLiveAtEnd(true);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    steps = 0;
    while (m_pManager->GetMode() != ZrReplayTimeLineManager::MODE_LIVE || m_pManager->IsModeChangePending()) {
        match.Step();
        ASSERT_LT(++steps, 400u);
    }
    EXPECT_TRUE(match.m_kActivity->IsRunning());
    EXPECT_FALSE(match.m_akPeople[0]->GetControllerManager()->IsReplaying());
    // The same match without a replay, as many activity steps on: the same ball and the same referee.
    while (reference.m_akPeople[0]->m_uSteps < match.m_akPeople[0]->m_uSteps)
        reference.Step();
    EXPECT_EQ(match.m_kActivity->GetActivityTime(), reference.m_kActivity->GetActivityTime());
    EXPECT_EQ(match.m_kBall->GetTranslation().m_fX, reference.m_kBall->GetTranslation().m_fX);
    EXPECT_EQ(match.m_kBall->GetTranslation().m_fY, reference.m_kBall->GetTranslation().m_fY);
    // For 10 s on, the ball and every person's bones equal, bit for bit, the same match without a replay.
    for (u32 i = 0; i < 250; ++i) {
        match.Step();
        reference.Step();
        ASSERT_EQ(match.m_kActivity->GetActivityTime(), reference.m_kActivity->GetActivityTime());
        ASSERT_EQ(match.m_kBall->GetTranslation().m_fX, reference.m_kBall->GetTranslation().m_fX) << i;
        ASSERT_EQ(match.m_kBall->GetTranslation().m_fY, reference.m_kBall->GetTranslation().m_fY) << i;
        const std::vector<BoneLocal> back = match.RefereeBones();
        const std::vector<BoneLocal> unreplayed = reference.RefereeBones();
        ASSERT_EQ(back.size(), unreplayed.size());
        for (u32 b = 0; b < back.size(); ++b)
            for (u32 k = 0; k < 12; ++k)
                ASSERT_EQ(back[b].m_afValue[k], unreplayed[b].m_afValue[k]) << "step " << i << " " << BONES[b] << " " << k;
    }
}

TEST_F(ReplayEndToEndTest, TwoRunsRecordTheSameTimeLines)
{
    EndToEndMatch first;
    EndToEndMatch second;
    m_pManager->StartRecording();
    for (u32 i = 0; i < 750; ++i) {
        first.Step();
        second.Step();
    }
    ASSERT_EQ(first.m_kKeeper->GetTimeLineCount(), second.m_kKeeper->GetTimeLineCount());
    u32 animationEvents = 0;
    for (u32 l = 0; l < first.m_kKeeper->GetTimeLineCount(); ++l) {
        const ZrReplayTimeLine* x = first.m_kKeeper->GetTimeLineAt(l);
        const ZrReplayTimeLine* y = second.m_kKeeper->GetTimeLineAt(l);
        ASSERT_EQ(x->GetType(), y->GetType()) << l;
        ASSERT_EQ(x->GetEventCount(), y->GetEventCount()) << l;
        ASSERT_GT(x->GetEventCount(), 0u) << l;
        if (x->GetType() == ZrReplayTimeLineComponent::TIME_LINE_ANIMATION)
            animationEvents += x->GetEventCount();
        for (u32 i = 0; i < x->GetEventCount(); ++i)
            ASSERT_TRUE(SameEvent(x->GetEventAt(i), y->GetEventAt(i), x->GetType())) << "line " << l << " event " << i;
    }
    EXPECT_GT(animationEvents, 3u * 4u) << "the people's sequences changed within the window";
}

// 90 minutes at 25 Hz: every line stays within its window's bound. A transform line holds at most the samples of
// the window on its two channels plus the open ones and one ending at the window's edge; an animation line the
// script's operations within the window, one open event a running sequence, and a weight curve no longer than them.
namespace ReplayEndToEndTests
{
// An event by its channel and start; its end only tells whether it was still inside the window.
struct EventKey
{
    i32 m_iId;
    i32 m_iKind;
    f32 m_fStart;
    f32 m_fEnd;
    bool m_bClosed;
    bool operator<(const EventKey& o) const
    {
        return std::tie(m_iId, m_iKind, m_fStart) < std::tie(o.m_iId, o.m_iKind, o.m_fStart);
    }
};

std::vector<EventKey> KeysOf(const ZrReplayTimeLine& line)
{
    std::vector<EventKey> keys;
    for (u32 e = 0; e < line.GetEventCount(); ++e) {
        const ZrReplayTimeLineEvent* event = line.GetEventAt(e);
        keys.push_back({event->m_iId, event->m_iKind, event->m_fStart, event->m_fEnd, event->m_bClosed});
    }
    return keys;
}
} // namespace ReplayEndToEndTests

using ReplayEndToEndTests::EventKey;
using ReplayEndToEndTests::KeysOf;

TEST_F(ReplayEndToEndTest, NinetyMinutesKeepEveryLineWithinTheWindow)
{
    EndToEndMatch match;
    m_pManager->StartRecording();
    const u32 transformBound = 2u * (250u + 2u);
    // Per 100 steps the script starts or stops one sequence and changes one weight: 10 s hold at most 3 changes
    // of each kind, each recorded as at most two events (the change and an ease), and two running sequences.
    const u32 animationBound = 3u * 2u * 2u + 2u + 2u;
    u32 most[7] = {};
    u32 mostPoints = 0;
    const u32 steps = 90u * 60u * 25u;
    // Each line's events one second before the end: those still inside the window then must all be kept.
    std::vector<std::vector<EventKey>> before(match.m_kKeeper->GetTimeLineCount());
    match.m_akPeople[2]->m_bSteadyRun = true;
    for (u32 i = 0; i < steps; ++i) {
        match.Step();
        if (i + 26u == steps) {
            for (u32 l = 0; l < match.m_kKeeper->GetTimeLineCount(); ++l)
                before[l] = KeysOf(*match.m_kKeeper->GetTimeLineAt(l));
        }
        if (i % 25u != 0u)
            continue;
        for (u32 l = 0; l < match.m_kKeeper->GetTimeLineCount(); ++l) {
            const ZrReplayTimeLine* line = match.m_kKeeper->GetTimeLineAt(l);
            most[l] = std::max(most[l], line->GetEventCount());
            if (line->GetType() != ZrReplayTimeLineComponent::TIME_LINE_ANIMATION)
                continue;
            for (u32 e = 0; e < line->GetEventCount(); ++e)
                mostPoints = std::max(mostPoints, u32(static_cast<const ZrReplayTimeLineEventAnimation*>(
                                                          line->GetEventAt(e))->m_kWeights.size()));
        }
    }
    for (u32 l = 0; l < match.m_kKeeper->GetTimeLineCount(); ++l) {
        const ZrReplayTimeLine* line = match.m_kKeeper->GetTimeLineAt(l);
        const bool animation = line->GetType() == ZrReplayTimeLineComponent::TIME_LINE_ANIMATION;
        EXPECT_LE(most[l], animation ? animationBound : transformBound) << line->GetName().CStr();
        EXPECT_GT(most[l], 1u) << line->GetName().CStr();
    }
    EXPECT_GE(most[0], 2u * 249u) << "the ball's line holds the whole window";
    EXPECT_LE(mostPoints, 3u * 2u + 2u) << "weight points within the window";

    // The window's rule after 90 minutes, line by line.
    const f32 oldest = match.m_kKeeper->GetCurrentTime() -
                       std::min(m_pManager->GetRecordedTime(), ZrReplayTimeLineManager::GetLongestWindow());
    ASSERT_GT(oldest, 80.0f * 60.0f);
    u32 openCurves = 0;
    for (u32 l = 0; l < match.m_kKeeper->GetTimeLineCount(); ++l) {
        const ZrReplayTimeLine* line = match.m_kKeeper->GetTimeLineAt(l);
        SCOPED_TRACE(line->GetName().CStr());
        const bool animation = line->GetType() == ZrReplayTimeLineComponent::TIME_LINE_ANIMATION;
        std::vector<std::pair<i32, i32>> openChannels;
        for (u32 e = 0; e < line->GetEventCount(); ++e) {
            const ZrReplayTimeLineEvent* event = line->GetEventAt(e);
            if (event->m_bClosed) {
                EXPECT_GE(event->m_fEnd, oldest) << "closed event " << e << " starting at " << event->m_fStart;
                continue;
            }
            // A transform channel is its id and kind; a running sequence its id.
            openChannels.emplace_back(event->m_iId, animation ? 0 : event->m_iKind);
            if (!animation)
                continue;
            const std::vector<std::pair<f32, f32>>& weights =
                static_cast<const ZrReplayTimeLineEventAnimation*>(event)->m_kWeights;
            openCurves += weights.front().first < oldest ? 1u : 0u;
            for (size_t w = 0; w + 1 < weights.size(); ++w)
                EXPECT_GT(weights[w + 1].first, oldest) << "point " << w << " of open event " << e;
        }
        std::sort(openChannels.begin(), openChannels.end());
        EXPECT_EQ(std::adjacent_find(openChannels.begin(), openChannels.end()), openChannels.end())
            << "two open events on one channel";
        // Nothing still inside the window is missing: every event of a second ago that was open or ended at or
        // after the oldest kept time is still there, the first of them included.
        std::vector<EventKey> mustKeep;
        for (const EventKey& key : before[l]) {
            if (!key.m_bClosed || key.m_fEnd >= oldest)
                mustKeep.push_back(key);
        }
        ASSERT_FALSE(mustKeep.empty());
        std::vector<EventKey> now = KeysOf(*line);
        for (EventKey& key : now)
            key.m_bClosed = false;
        for (EventKey& key : mustKeep)
            key.m_bClosed = false;
        std::sort(now.begin(), now.end());
        std::sort(mustKeep.begin(), mustKeep.end());
        EXPECT_TRUE(std::includes(now.begin(), now.end(), mustKeep.begin(), mustKeep.end()))
            << mustKeep.size() << " to keep, " << now.size() << " kept";
    }
    EXPECT_GT(openCurves, 0u) << "the steady run's curve reaches back before the window";
}
