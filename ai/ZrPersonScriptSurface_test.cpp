// Person AI script surface tests: the seat requests walking to their seat point (and the lockers' benches turned
// the other way), the mood label and the attitude change of a player, the dialogue requests and the return to a
// dialogue, the reel-in keeping its catch's path, the dressing callbacks, and the new names on the class.
#include "ai/ZrPersonAiComponent.h"

#include "ai/ZrAiAgentEntity.h"
#include "animation/ZrIds.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrLevel.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using AI = ZrPersonAiComponent;

// The person AI over a table of definitions (every name defined), with the attitude the test gives.
class SurfaceAi : public AI
{
public:
    std::map<u32, ZrIds::AnimationRecord> m_kTable;
    bool m_bPlayer = false;
    f32 m_afAttitude[4] = {}; // previous pressure, previous competitiveness, pressure, competitiveness

    void Define(const char* name) { m_kTable[ZrLabel8(name).m_uValue] = ZrIds::AnimationRecord(); }
    bool GetAttitudeValues(f32& previousPressure, f32& previousCompetitiveness, f32& pressure,
                           f32& competitiveness) const override
    {
        if (!m_bPlayer)
            return false;
        previousPressure = m_afAttitude[0];
        previousCompetitiveness = m_afAttitude[1];
        pressure = m_afAttitude[2];
        competitiveness = m_afAttitude[3];
        return true;
    }

protected:
    bool UsesXmlAnimation(ZrLabel8) const override { return true; }
    const ZrIds::AnimationRecord* FindAnimationDefinition(ZrLabel8 animation, ZrLabel8 special,
                                                          ZrLabel8& resolved) const override
    {
        const auto found = m_kTable.find(animation.m_uValue);
        resolved = special;
        return found == m_kTable.end() ? nullptr : &found->second;
    }
    bool StartAnimationDefinition(ZrLabel8, ZrLabel8, const ZrIds::AnimationRecord*) override { return true; }
};

class PersonScriptSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        for (const char* name : {"SITDOWNBENCH", "SITDOWNSOFA", "SITDOWNLOCKERSROOMORPITCHBENCH", "SITDOWNLOCKERSROOM",
                                 "SITLOCKERSROOMMOOD", "MOODCHANGE", "ATTITUDECHANGE", "REELINSUCCESSFUL",
                                 "SITDOWNGUESTCHAIR", "DRESSBEGIN"})
            m_kAi->Define(name);
        m_kBench = ZrRefPtr<ZrAiAgentEntity>(new ZrAiAgentEntity());
        m_kModel = ZrRefPtr<ZrModel>(new ZrModel());
        // A bench at (8, 4) whose seat node stands 1 m along +y from it, turned a quarter to the left.
        m_kBench->SetName(ZrString8("Bench"));
        m_kBench->SetSceneObject(m_kModel.Get());
        auto* root = EnDynamicCast<EnNode>(m_kBench->GetSceneGraphRoot()->GetEngineObject());
        ASSERT_TRUE(root);
        auto* seat = new EnNode;
        seat->SetName(EnFixedString("Seat"));
        seat->SetTranslate(EnPoint3(0.0f, 1.0f, 0.0f));
        EnMatrix3 quarter;
        quarter.MakeRotation(1.57079633f, 0.0f, 0.0f, 1.0f);
        seat->SetRotate(quarter);
        root->AttachChild(seat);
        m_kBench->SetTranslation(ZrVec3(8.0f, 4.0f, 0.0f));
        root->Update(0.0f);
        m_pSeat = m_kBench->GetSceneGraphNode(ZrString8("Seat"));
        ASSERT_TRUE(m_pSeat);
    }
    bool InXml(const AI& ai, const char* name) const
    {
        return ai.IsInFsmState(AI::XmlLoadedState()) && ai.GetStateData().m_kAnimation == ZrLabel8(name);
    }

    ZrRefPtr<SurfaceAi> m_kAi{new SurfaceAi()};
    ZrRefPtr<ZrAiAgentEntity> m_kBench;
    ZrRefPtr<ZrModel> m_kModel;
    ZrSceneGraphNode* m_pSeat = nullptr;
};

bool g_bSoundHeard = false;
std::string g_strSound;
bool RecordSound(ZrComponentsTarget*, u32 sound, const char* name)
{
    g_bSoundHeard = sound == ZrPersonAnimationComponent::SOUND_START;
    g_strSound = name ? name : "";
    return true;
}
} // namespace

// Each seat request takes its animation, walks first to the seat's place and ends turned as its row says: along
// the node's first axis or, for the lockers' and pitch benches, against it; queued behind a busy state the
// queued request carries the walk; without a node he sits where he stands.
TEST_F(PersonScriptSurfaceTest, EachSeatRequestWalksToItsSeatPointTurnedAsItsRowSays)
{
    const struct Row
    {
        const char* m_pName;
        const char* m_pAnimation;
        f32 m_fAlong; // the final direction along (1) or against (-1) the node's first axis
        bool (*m_pCall)(AI&, ZrSceneGraphNode*, bool);
    } rows[] = {
        {"bench", "SITDOWNBENCH", 1.0f, [](AI& ai, ZrSceneGraphNode* n, bool i) { return ai.GoSitBench(n, i); }},
        {"sofa", "SITDOWNSOFA", 1.0f, [](AI& ai, ZrSceneGraphNode* n, bool i) { return ai.GoSitSofa(n, i); }},
        {"lockers", "SITDOWNLOCKERSROOMORPITCHBENCH", -1.0f,
         [](AI& ai, ZrSceneGraphNode* n, bool i) { return ai.GoSitLockersRoomOrPitchBench(n, i); }},
        {"lockers with attitude", "SITDOWNLOCKERSROOM", -1.0f,
         [](AI& ai, ZrSceneGraphNode* n, bool) { return ai.GoSitLockersRoomOrPitchBenchWithAttitudeCheck(n); }},
    };
    // Turned a quarter, the node's first axis lies along y.
    const ZrVec3 axis = m_pSeat->GetWorldRotation().Transform(ZrVec3(1.0f, 0.0f, 0.0f));
    ASSERT_NEAR(std::fabs(axis.m_fY), 1.0f, 1e-5f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pName);
        m_kAi->Reset();
        ASSERT_TRUE(row.m_pCall(*m_kAi, m_pSeat, true));
        ASSERT_TRUE(InXml(*m_kAi, row.m_pAnimation));
        const AI::PersonStateData& data = m_kAi->GetStateData();
        ASSERT_EQ(data.m_kPath.size(), 1u);
        EXPECT_NEAR(data.m_kPath[0].m_vPosition.m_fX, 8.0f, 1e-5f);
        EXPECT_NEAR(data.m_kPath[0].m_vPosition.m_fY, 5.0f, 1e-5f);
        EXPECT_NEAR(data.m_kTargetPosition.m_fX, 0.0f, 1e-5f);
        EXPECT_NEAR(data.m_kTargetPosition.m_fY, row.m_fAlong * axis.m_fY, 1e-5f);
        EXPECT_EQ(data.m_uSpeedIndex, AI::WALK);
    }

    // Busy and locked in another animation, a non-immediate request is queued and the queued one walks.
    m_kAi->Reset();
    ASSERT_TRUE(m_kAi->RunAnimation(ZrLabel8("DRESSBEGIN"), ZrLabel8(), true));
    m_kAi->SetCurrentStateLocked(true);
    ASSERT_TRUE(m_kAi->GoSitLockersRoomOrPitchBench(m_pSeat, false));
    EXPECT_TRUE(InXml(*m_kAi, "DRESSBEGIN"));
    EXPECT_TRUE(m_kAi->GetStateData().m_kPath.empty());
    ASSERT_EQ(m_kAi->GetQueuedStateData().m_kAnimation, ZrLabel8("SITDOWNLOCKERSROOMORPITCHBENCH"));
    ASSERT_EQ(m_kAi->GetQueuedStateData().m_kPath.size(), 1u);
    EXPECT_NEAR(m_kAi->GetQueuedStateData().m_kTargetPosition.m_fY, -axis.m_fY, 1e-5f);

    m_kAi->Reset();
    ASSERT_TRUE(m_kAi->GoSitLockersRoomOrPitchBench(nullptr, true));
    EXPECT_TRUE(m_kAi->GetStateData().m_kPath.empty()) << "no seat node: he sits where he stands";
}

// The mood label by the larger axis of the attitude point and the threshold 0.4, and the attitude change's
// gesture by the larger axis of the change (a zero change is neutral, equal axes go to the pressure); anyone who
// is no player is refused and has no mood.
TEST_F(PersonScriptSurfaceTest, APlayersMoodAndAttitudeChangeChooseTheirGestureByTheLargerAxis)
{
    EXPECT_EQ(m_kAi->GetMoodLabel(), ZrLabel8());
    EXPECT_FALSE(m_kAi->AttitudeAdjust(true)) << "no player";
    EXPECT_TRUE(m_kAi->IsWaiting());

    m_kAi->m_bPlayer = true;
    const struct Row
    {
        f32 m_afAttitude[4];
        const char* m_pMood;
        const char* m_pAnimation;
        const char* m_pSpecial;
    } rows[] = {
        {{0.0f, 0.0f, 0.0f, 0.0f}, "concentrated", "MOODCHANGE", "neutral"},
        {{0.2f, 0.3f, 0.2f, 0.3f}, "concentrated", "MOODCHANGE", "neutral"},
        {{0.0f, 0.0f, 0.1f, 0.6f}, "high_competitiveness", "ATTITUDECHANGE", "increase_competitiveness"},
        {{0.0f, 0.0f, 0.1f, -0.6f}, "low_competitiveness", "ATTITUDECHANGE", "decrease_competitiveness"},
        {{0.0f, 0.0f, 0.7f, 0.2f}, "high_pressure", "ATTITUDECHANGE", "increase_pressure"},
        {{0.9f, 0.0f, -0.5f, 0.0f}, "low_pressure", "ATTITUDECHANGE", "decrease_pressure"},
        {{0.0f, 0.5f, 0.3f, 0.5f}, "high_competitiveness", "ATTITUDECHANGE", "increase_pressure"},
        // Equal axes: the competitiveness names the mood, the pressure the change.
        {{0.0f, 0.0f, 0.5f, -0.5f}, "low_competitiveness", "ATTITUDECHANGE", "increase_pressure"},
        {{0.5f, -0.2f, 0.5f, 0.0f}, "high_pressure", "ATTITUDECHANGE", "increase_competitiveness"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.m_pMood) + " " + row.m_pSpecial);
        std::memcpy(m_kAi->m_afAttitude, row.m_afAttitude, sizeof(row.m_afAttitude));
        m_kAi->Reset();
        EXPECT_EQ(m_kAi->GetMoodLabel(), ZrLabel8(row.m_pMood));
        ASSERT_TRUE(m_kAi->AttitudeAdjust(true));
        EXPECT_TRUE(InXml(*m_kAi, row.m_pAnimation));
        EXPECT_EQ(m_kAi->GetCurrentAiAnimationSpecialState(), ZrLabel8(row.m_pSpecial));
        // The lockers' sitting down and its mood gesture carry the mood.
        m_kAi->Reset();
        ASSERT_TRUE(m_kAi->GoSitLockersRoomOrPitchBenchWithAttitudeCheck(nullptr));
        EXPECT_EQ(m_kAi->GetCurrentAiAnimationSpecialState(), ZrLabel8(row.m_pMood));
        m_kAi->Reset();
        ASSERT_TRUE(m_kAi->DoSitLockersRoomMood(true));
        EXPECT_TRUE(InXml(*m_kAi, "SITLOCKERSROOMMOOD"));
        EXPECT_EQ(m_kAi->GetCurrentAiAnimationSpecialState(), ZrLabel8(row.m_pMood));
    }
}

// "dialogue mode" at once with GoDialogue, through the request rule with GoDialogueLite (at once while waiting,
// queued behind a busy state); both refused while dragged or already talking; the callback brings him back to
// the dialogue after an animation he began in it, unless something else is queued.
TEST_F(PersonScriptSurfaceTest, DialogueRequestsFollowTheRequestRuleAndTheCallbackReturnsToTheDialogue)
{
    ASSERT_TRUE(m_kAi->GoDialogueLite());
    EXPECT_TRUE(m_kAi->IsInDialogueMode()) << "waiting unlocked, the request starts at once";
    EXPECT_FALSE(m_kAi->GoDialogueLite());
    EXPECT_FALSE(m_kAi->GoDialogue());

    // A gesture during the talk; the callback queues the dialogue again.
    ASSERT_TRUE(m_kAi->RunAnimation(ZrLabel8("MOODCHANGE"), ZrLabel8("neutral"), true));
    ASSERT_TRUE(InXml(*m_kAi, "MOODCHANGE"));
    m_kAi->OnForceToDialogueStateCallback();
    EXPECT_EQ(m_kAi->GetNextFsmState(), &AI::DialogueModeState());
    m_kAi->OnStateFinished(false);
    EXPECT_TRUE(m_kAi->IsInDialogueMode());

    // Coming from elsewhere, or with a request queued, the callback changes nothing.
    m_kAi->Reset();
    ASSERT_TRUE(m_kAi->RunAnimation(ZrLabel8("MOODCHANGE"), ZrLabel8("neutral"), true));
    m_kAi->OnForceToDialogueStateCallback();
    EXPECT_EQ(m_kAi->GetNextFsmState(), nullptr);

    // Busy and locked: the light request is queued, the immediate one replaces it at once when unlocked.
    m_kAi->SetCurrentStateLocked(true);
    ASSERT_TRUE(m_kAi->GoDialogueLite());
    EXPECT_TRUE(InXml(*m_kAi, "MOODCHANGE"));
    EXPECT_EQ(m_kAi->GetNextFsmState(), &AI::DialogueModeState());
    m_kAi->SetCurrentStateLocked(false);
    ASSERT_TRUE(m_kAi->GoDialogue());
    EXPECT_TRUE(m_kAi->IsInDialogueMode());
    EXPECT_EQ(m_kAi->GetNextFsmState(), nullptr);

    m_kAi->Reset();
    m_kAi->StartCarried();
    ASSERT_TRUE(m_kAi->IsCarried());
    EXPECT_FALSE(m_kAi->GoDialogue());
    EXPECT_FALSE(m_kAi->GoDialogueLite());
    EXPECT_TRUE(m_kAi->IsCarried());
}

// The reel-in keeps the catch's path only when taken; a "from_path" creation without a path logs its line.
TEST_F(PersonScriptSurfaceTest, TheReelInKeepsItsCatchsPathOnlyWhenTaken)
{
    ZrRefPtr<ZrAiAgentEntity> angler(new ZrAiAgentEntity());
    ZrRefPtr<ZrModel> model(new ZrModel());
    angler->SetSceneObject(model.Get());
    auto* hand = new EnNode;
    hand->SetName(EnFixedString("HandleDummyR"));
    EnDynamicCast<EnNode>(angler->GetSceneGraphRoot()->GetEngineObject())->AttachChild(hand);
    ASSERT_TRUE(angler->AttachComponent(m_kAi.Get()));
    ZrIds::TagEntry create;
    create.m_kInfo = ZrLabel8("create");
    create.m_kObject = ZrLabel8("from_path");
    create.m_kCharacterDummy = ZrLabel8("right_hand_dummy");
    create.m_kSpecial = ZrLabel8("hold_object");
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kAi->OnAnimationEvent(create);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "No obect path se in animation that require it."), 1u);
    EXPECT_EQ(m_kAi->GetHeldObject(AI::DUMMY_RIGHT_HAND), nullptr);

    m_kAi->m_kTable.erase(ZrLabel8("REELINSUCCESSFUL").m_uValue);
    EXPECT_FALSE(m_kAi->DoReelIn(ZrPath(u"Art\\Props\\Fish.xml")));
    EXPECT_TRUE(m_kAi->GetCaughtObjectPath().IsEmpty());
    m_kAi->Define("REELINSUCCESSFUL");
    ASSERT_TRUE(m_kAi->DoReelIn(ZrPath(u"Art\\Props\\Fish.xml")));
    EXPECT_TRUE(InXml(*m_kAi, "REELINSUCCESSFUL"));
    EXPECT_EQ(ZrToUtf8(m_kAi->GetCaughtObjectPath().GetFileName()), ZrString8("Fish.xml"));
    angler->DetachAllComponents(true);
}

// The dressing's sound plays "sound_change_clothes" through the sound handler; its end clears the lock and keeps
// the state for its caller; the glows need a person and change nothing without one.
TEST_F(PersonScriptSurfaceTest, TheDressingCallbacksPlayTheirSoundAndEndWithoutLeavingTheState)
{
    ZrRefPtr<ZrAiAgentEntity> person(new ZrAiAgentEntity());
    ASSERT_TRUE(person->AttachComponent(m_kAi.Get()));
    EXPECT_EQ(m_kAi->GetSoundObject(), nullptr) << "without the audio layer no definitions are read";
    const ZrPersonAnimationComponent::SoundHandler saved = ZrPersonAnimationComponent::GetSoundHandler();
    ZrPersonAnimationComponent::SetSoundHandler(&RecordSound);
    g_bSoundHeard = false;
    m_kAi->OnDressingSoundCallback();
    ZrPersonAnimationComponent::SetSoundHandler(saved);
    EXPECT_TRUE(g_bSoundHeard);
    EXPECT_EQ(g_strSound, "sound_change_clothes");

    ASSERT_TRUE(m_kAi->RunAnimation(ZrLabel8("DRESSBEGIN"), ZrLabel8(), true));
    m_kAi->SetCurrentStateLocked(true);
    m_kAi->OnDressingEmittanceToWhiteCallback();
    m_kAi->OnDressingEmittanceFromWhiteCallback();
    m_kAi->OnDressingAnimationEndCallback();
    EXPECT_FALSE(m_kAi->IsCurrentStateLocked());
    EXPECT_TRUE(InXml(*m_kAi, "DRESSBEGIN")) << "the caller leaves the state";
    person->DetachAllComponents(true);
}

// The new requests and callbacks are script methods of the class under their own names.
TEST_F(PersonScriptSurfaceTest, TheNewRequestsAndCallbacksAreScriptMethodsOfTheClass)
{
    const ZrRttiGenericClass* type = AI::GetStaticRtti();
    for (const char* name :
         {"GoSitLockersRoomOrPitchBenchWithAttitudeCheck", "GoSitLockersRoomOrPitchBench", "GoSitMainOffice",
          "GoDialogueLite", "AttitudeAdjust", "DoReelIn", "OnDressingEmittanceToWhiteCallback",
          "OnDressingEmittanceFromWhiteCallback", "OnDressingSoundCallback", "OnDressingAnimationEndCallback",
          "OnForceToDialogueStateCallback"}) {
        bool found = false;
        for (u32 i = 0; i < type->m_uMethodCount && !found; ++i)
            found = type->m_pMethods[i].m_pName && std::strcmp(type->m_pMethods[i].m_pName, name) == 0;
        EXPECT_TRUE(found) << name;
    }
}

// In a level, the main office's chair is asked of the level's interpreter: a guest chair is sat on as one, a big
// sofa at the node, anything else and a person outside a level are refused.
TEST(PersonMainOfficeTest, TheMainOfficesSeatIsChosenByTheInterpretersTags)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<SurfaceAi> ai(new SurfaceAi());
    for (const char* name : {"SITDOWNGUESTCHAIR", "SITDOWNSOFA"})
        ai->Define(name);
    EXPECT_FALSE(ai->GoSitMainOffice(ZrLabel8("Guest"), nullptr, true)) << "outside a level";

    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    std::vector<ZrRefPtr<ZrEntity>> entities;
    std::vector<ZrRefPtr<ZrModel>> models;
    const auto make = [&](const char* name, const char* tag) {
        ZrRefPtr<ZrAiAgentEntity> entity(new ZrAiAgentEntity());
        entity->SetName(ZrString8(name));
        ZrRefPtr<ZrModel> model(new ZrModel());
        entity->SetSceneObject(model.Get());
        if (tag) {
            ZrTagList tags;
            ZrTagList::Append(tags, ZrString8(tag));
            entity->SetTags(tags);
        }
        EXPECT_TRUE(director->AttachEntityToDefaultActivity(entity.Get(), {}));
        entities.push_back(ZrRefPtr<ZrEntity>(entity.Get()));
        models.push_back(model);
        return entity;
    };
    ZrRefPtr<ZrAiAgentEntity> person = make("Secretary", nullptr);
    ASSERT_TRUE(person->AttachComponent(ai.Get()));
    make("Guest", "guest_chair");
    make("Sofa", "big_sofa");
    make("Desk", "desk");

    ASSERT_TRUE(ai->GoSitMainOffice(ZrLabel8("Guest"), nullptr, true));
    EXPECT_EQ(ai->GetCurrentAiAnimationName(), ZrLabel8("SITDOWNGUESTCHAIR"));
    ai->Reset();
    ASSERT_TRUE(ai->GoSitMainOffice(ZrLabel8("Sofa"), nullptr, true));
    EXPECT_EQ(ai->GetCurrentAiAnimationName(), ZrLabel8("SITDOWNSOFA"));
    ai->Reset();
    EXPECT_FALSE(ai->GoSitMainOffice(ZrLabel8("Desk"), nullptr, true));
    EXPECT_FALSE(ai->GoSitMainOffice(ZrLabel8("Nobody"), nullptr, true));
    EXPECT_TRUE(ai->IsWaiting());

    ai->RemoveAllInteractiveObjects(true);
    for (auto& entity : entities) {
        entity->DetachFromParentEntities();
        entity->DetachAllComponents(true);
    }
    entities.clear();
    level->DetachAllComponents(false);
    level->DetachAllActivities();
}
