// The supporters who visit the club grounds of a new career, headless: the morning check sets up the supporters' gate
// (a spawner), which in the afternoon lets visitors in at the car park gate on the level clock; each takes a seat of
// the supporters' bench (an ownable node), walks there, watches, gives the seat back, walks back to the gate and leaves
// (deactivated, the gate's to let in again).
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrEntitySpawner.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrObjectOwnershipManager.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "animation/ZrEngineControllerSequence.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrDate.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrBtvScreen.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrGroundsPeopleFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrPeopleEntities.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The agents's behaviours as the game loads them with every other script.
class GroundsVisitorsTest : public ZrGroundsPeopleFixture
{
protected:
    GroundsVisitorsTest() : ZrGroundsPeopleFixture(u"Scripts\\Gameplay\\Agents") {}
};

f32 GroundsVisitorsFlat(const ZrVec3& a, const ZrVec3& b)
{
    return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY);
}

// What one visitor went through.
struct Visit
{
    ZrVec3 m_vArrival;
    const ZrSceneGraphNode* m_pSeat = nullptr;
    bool m_bSat = false;
    bool m_bGaveBack = false;
    bool m_bLeft = false;
    // His facing while he last sat watching.
    ZrVec3 m_vWatching;
    // His pelvis above his feet: the lowest while he sat, the last while he walked.
    f32 m_fSittingPelvis = 1e9f;
    f32 m_fWalkingPelvis = 0.0f;
    // Where he stood when he gave the seat back (risen from it).
    ZrVec3 m_vRisen;
    bool m_bStoodUp = false;
    // Where he last moved 0.5 m from while following his path, and when (the level clock).
    ZrVec3 m_vStill;
    f32 m_fStillSince = 0.0f;
};

// The grounds' supporter, his head and the supporters' bench, his own state stopped so that only the test moves him
// and his gaze.
struct GroundsVisitorsStillSupporter
{
    ZrSupporterEntity* m_pSupporter = nullptr;
    ZrEntity* m_pBench = nullptr;
    ZrPersonAiComponent* m_pAi = nullptr;
    const ZrSceneGraphNode* m_pHead = nullptr;
};

::testing::AssertionResult GroundsVisitorsHoldSupporterStill(ZrGroundsScreenRun& grounds,
                                                             GroundsVisitorsStillSupporter& still)
{
    const ::testing::AssertionResult loaded = grounds.LoadAndStepTwice();
    if (!loaded)
        return loaded;
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    if (!director)
        return ::testing::AssertionFailure() << "no game director in the grounds";
    still.m_pSupporter = ZrRttiKindCast<ZrSupporterEntity>(director->GetEntity(ZrLabel8("Supporter")));
    still.m_pBench = static_cast<ZrEntity*>(
        level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("SupportersBench")));
    if (!still.m_pSupporter || !still.m_pBench)
        return ::testing::AssertionFailure() << "no supporter or no supporters' bench";
    still.m_pAi = ZrPersonAiComponent::FindIn(still.m_pSupporter);
    still.m_pHead = still.m_pSupporter->GetSceneGraphNode(ZrString8("Bip01 Head"));
    if (!still.m_pAi || !still.m_pHead)
        return ::testing::AssertionFailure() << "the supporter has no person AI or no head";
    still.m_pAi->StopCurrentState(0);
    return ::testing::AssertionSuccess();
}

} // namespace

// After the morning check the gate stands ready with nobody let in; from 13:00 on the level clock it lets visitors in
// at the car park gate's node, at least its smallest pause apart and never more than its cap at a time. Each visitor
// holds a seat of the supporters' bench that nobody else holds, reaches it within his arrival distance and stays there
// while he watches, turned to the pitch (north) within 15 degrees; he never stands inside a building's "NavCollide" box
// nor stays within 0.5 m of one spot on his path for more than 20 s of walking; he gives the seat back before he walks
// off and is deactivated at the gate, after which the gate lists him as inactive; his seat is free again. The gate
// later lets him in again (no new visitor in his place), seen at the gate, and he takes a seat again. Two runs of the
// same seed let in the same visitors at the same frames and leave everyone at the same place bit for bit. (About 1,800
// steps of the whole screen a run: the first visitor's afternoon on the level clock, walks included.)
TEST_F(GroundsVisitorsTest, VisitorsComeInAtTheGateTakeABenchSeatWatchGiveItBackAndLeaveTwiceAlike)
{
    ZrSequenceManagerScope sequences;
    // One fixed seed for the game's draws (the gate's pauses among them), as a career run's "--seed" gives.
    const i32 savedSeed = ZrSettings::GetIntUnsafe("RANDOMIZER_GAME");
    ASSERT_TRUE(ZrSettings::SetInt("RANDOMIZER_GAME", ZrSettings::RIGHTS_MASK, 7));
    const auto run = [&](std::vector<f32>& trace, std::vector<std::string>& names) {
        ZrRandomizer::SeedAll();
        ZrGroundsScreenRun grounds;
        // Running, as the application runs it: the directors (the gate among them) plan only then.
        ASSERT_TRUE(grounds.Load(true));
        ZrRefPtr<ZrPlaygroundTestScreen>& screen = grounds.m_kScreen;
        ASSERT_EQ(screen->GetState(), ZrScreen::RUNNING);
        const auto step = [&]() { grounds.Step(); };
        ZrLevel* level = screen->GetLevel();
        ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
        ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(level);
        ZrObjectOwnershipManager* owners = ZrObjectOwnershipManager::FindInLevel(level);
        ASSERT_TRUE(director && setups && owners && level->GetGameTimer());
        ZrGameTimer* clock = level->GetGameTimer();
        // The morning check.
        step();
        step();
        ZrEntitySpawner* gate = director->GetEntitySpawner(ZrLabel8("SupportersGate"));
        ASSERT_TRUE(gate) << ZrTestLogText(ZrLogger::ERROR);
        EXPECT_EQ(gate->GetMaxEntities(), 3u);
        ASSERT_EQ(gate->GetNumEntitySetups(), 1u);
        EXPECT_EQ(gate->GetEntitySetup(0), ZrLabel8("VisitingSupporter"));
        ZrObject* bench = level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("SupportersBench"));
        ASSERT_TRUE(bench);
        ASSERT_EQ(owners->GetNumOwnableNodes(ZrLabel8("SupportersBench")), 10u) << "the bench's ten seats";
        const ZrDate morning = clock->GetDate();
        ASSERT_LT(morning.GetHour(), 13u);
        for (u32 i = 0; i < 50; ++i)
            step();
        EXPECT_EQ(gate->GetNumActiveEntities(), 0u) << "nobody before the visiting hours";
        EXPECT_EQ(director->GetEntity(ZrLabel8("Visitor")), nullptr);

        // The afternoon.
        clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 13));
        const f32 afternoon = clock->GetSeconds();
        const ZrPath3DManager* paths = ZrPath3DManager::Get();
        ASSERT_TRUE(paths && paths->IsInitialised());
        ZrObject* gateObject = level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("CarParkGate"));
        ASSERT_TRUE(gateObject);
        // The gate's node: the path graph's walkable node nearest the car park gate.
        const ZrVec3 gateAt = static_cast<ZrEntity*>(gateObject)->GetTranslation();
        const ZrVec3 door = paths->GetClosestDropPoint(gateAt, ZrPathGraph::FLAG_WALKABLE_BY_PERSON).m_vPosition;
        EXPECT_LT(GroundsVisitorsFlat(door, gateAt), 4.0f) << door.m_fX << "," << door.m_fY;
        const std::vector<ZrGroundsBuildingBox> boxes = ZrGroundsBuildingBoxes(level);
        ASSERT_EQ(boxes.size(), 6u);
        std::map<std::string, Visit> visits;
        std::vector<f32> arrivals;
        u32 steps = 0;
        ZrSupporterEntity* back = nullptr;
        // The visitors waiting at the gate, inactive, before the step that let the first one in again.
        u32 waitingBefore = 0;
        for (; steps < 4000; ++steps) {
            const u32 waiting = gate->GetNumInactiveEntitiesWithSetup(ZrLabel8("VisitingSupporter"));
            step();
            const f32 now = clock->GetSeconds();
            u32 active = 0;
            std::map<const ZrSceneGraphNode*, std::string> seated;
            for (u32 n = 1; n <= 1000; ++n) {
                const std::string name = n == 1 ? "Visitor" : "Visitor" + std::to_string(n);
                auto* visitor = ZrRttiKindCast<ZrSupporterEntity>(director->GetEntity(ZrLabel8(name.c_str())));
                if (!visitor)
                    break;
                auto found = visits.find(name);
                if (found == visits.end()) {
                    // Just let in: at the gate, of the gate's set-up.
                    EXPECT_EQ(setups->GetAiAgentSetupLabel(visitor->GetLabel()), ZrLabel8("VisitingSupporter"));
                    EXPECT_LT(GroundsVisitorsFlat(visitor->GetTranslation(), door), 0.5f)
                        << name << " at " << visitor->GetTranslation().m_fX << "," << visitor->GetTranslation().m_fY
                        << " door " << door.m_fX << "," << door.m_fY;
                    EXPECT_GE(now - afternoon, 0.0f);
                    if (!arrivals.empty()) {
                        EXPECT_GE(now - arrivals.back(), gate->GetMinPostponeTime() - 1.0f) << name;
                    }
                    arrivals.push_back(now);
                    names.push_back(name);
                    Visit visit;
                    visit.m_vArrival = visitor->GetTranslation();
                    found = visits.emplace(name, visit).first;
                }
                Visit& visit = found->second;
                const bool isActive = director->IsActive(visitor);
                active += isActive;
                ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(visitor);
                ASSERT_TRUE(ai);
                const ZrPersonAnimationComponent* animation = visitor->GetAnimationComponent();
                const ZrSceneGraphNode* pelvis = visitor->GetSceneGraphNode(ZrString8("Bip01 Pelvis"));
                ASSERT_TRUE(animation && pelvis);
                const f32 pelvisHeight = pelvis->GetWorldTranslation().m_fZ - visitor->GetTranslation().m_fZ;
                if (ai->IsFollowingPath())
                    visit.m_fWalkingPelvis = pelvisHeight;
                const ZrSceneGraphNode* seat = owners->GetOwnedNode(visitor, ZrLabel8("Seat"));
                if (seat) {
                    EXPECT_FALSE(visit.m_bGaveBack) << name << " takes no second seat";
                    EXPECT_EQ(owners->GetNodeOwner(seat, now, 0.0f), visitor) << name;
                    EXPECT_TRUE(seated.emplace(seat, name).second) << name << " shares a seat";
                    if (!visit.m_pSeat)
                        visit.m_pSeat = seat;
                    EXPECT_EQ(seat, visit.m_pSeat) << name << " keeps his seat";
                    // Sitting on it: seated (the person's seated flag), on the seat's spot, playing the sitting loop.
                    if (animation->GetCurrentAnimation() == ZrLabel8("STAYSIT")) {
                        EXPECT_TRUE(ai->IsSit()) << name;
                        EXPECT_LT(GroundsVisitorsFlat(visitor->GetTranslation(), seat->GetWorldTranslation()), 0.05f)
                            << name << " sits on his seat";
                        visit.m_bSat = true;
                        visit.m_vWatching = visitor->GetForward();
                        visit.m_fSittingPelvis = std::min(visit.m_fSittingPelvis, pelvisHeight);
                    }
                } else if (visit.m_pSeat && !visit.m_bGaveBack) {
                    visit.m_bGaveBack = true;
                    EXPECT_TRUE(visit.m_bSat) << name << " sat before he gave it back";
                    EXPECT_GT(visit.m_vWatching.m_fY, std::cos(0.26f))
                        << name << " sat facing the pitch (his seat's way) within 15 degrees: " << visit.m_vWatching.m_fX
                        << "," << visit.m_vWatching.m_fY;
                    EXPECT_LT(visit.m_fSittingPelvis, visit.m_fWalkingPelvis - 0.2f)
                        << name << "'s pelvis while he sat against while he walked";
                    // He stood up where he sat before he walked off.
                    EXPECT_FALSE(ai->IsSit()) << name;
                    visit.m_vRisen = visitor->GetTranslation();
                    visit.m_bStoodUp = GroundsVisitorsFlat(visit.m_vRisen, visit.m_pSeat->GetWorldTranslation()) < 0.3f;
                    EXPECT_TRUE(visit.m_bStoodUp) << name << " stood up at his seat, at " << visit.m_vRisen.m_fX << ","
                                                  << visit.m_vRisen.m_fY;
                    EXPECT_EQ(owners->GetNodeOwner(visit.m_pSeat, now, 0.0f), nullptr) << "free again";
                }
                if (!isActive && !visit.m_bLeft) {
                    visit.m_bLeft = true;
                    EXPECT_TRUE(visit.m_bGaveBack) << name;
                    EXPECT_LT(GroundsVisitorsFlat(visitor->GetTranslation(), door),
                              ai->GetArrivalDistance(ZrPersonAiComponent::WALK) + 0.05f)
                        << name << " leaves at the gate";
                    EXPECT_GE(gate->GetNumInactiveEntitiesWithSetup(ZrLabel8("VisitingSupporter")), 1u);
                }
                if (isActive) {
                    const ZrVec3 at = visitor->GetTranslation();
                    ASSERT_FALSE(ZrGroundsInsideABuilding(boxes, at)) << name << " inside a building at step " << steps;
                    // On his path he never stays within 0.5 m of one spot for more than 20 s of walking (the steps'
                    // time: the level clock runs many times faster than people walk).
                    const f32 walked = f32(steps) * ZR_GROUNDS_STEP;
                    if (!ai->IsFollowingPath() || GroundsVisitorsFlat(at, visit.m_vStill) > 0.5f) {
                        visit.m_vStill = at;
                        visit.m_fStillSince = walked;
                    }
                    EXPECT_LE(walked - visit.m_fStillSince, 20.0f)
                        << name << " stuck at " << at.m_fX << "," << at.m_fY;
                    if (steps % 25 == 0)
                        trace.insert(trace.end(), {at.m_fX, at.m_fY, at.m_fZ});
                }
            }
            EXPECT_LE(active, gate->GetMaxEntities());
            EXPECT_EQ(gate->GetNumActiveEntities(), active) << "step " << steps;
            if (HasFailure())
                break;
            // On till the gate lets the first visitor in again, in place of a new one.
            const auto first = visits.find("Visitor");
            if (first != visits.end() && first->second.m_bLeft) {
                auto* again = ZrRttiKindCast<ZrSupporterEntity>(director->GetEntity(ZrLabel8("Visitor")));
                if (again && director->IsActive(again)) {
                    back = again;
                    waitingBefore = waiting;
                    break;
                }
            }
        }
        ASSERT_TRUE(visits.count("Visitor"))
            << "let in within " << steps * ZR_GROUNDS_STEP << " s" << ZrTestLogText(ZrLogger::ERROR);
        const Visit& first = visits["Visitor"];
        EXPECT_TRUE(first.m_pSeat && first.m_bSat && first.m_bGaveBack && first.m_bLeft)
            << "seat " << (first.m_pSeat != nullptr) << " sat " << first.m_bSat << " gave back " << first.m_bGaveBack
            << " left " << first.m_bLeft << " after " << steps << " steps" << ZrTestLogText(ZrLogger::ERROR);
        ASSERT_TRUE(back) << "let in again within " << steps * ZR_GROUNDS_STEP << " s";
        EXPECT_TRUE(back->IsVisible());
        EXPECT_LT(GroundsVisitorsFlat(back->GetTranslation(), door), 0.5f) << "back at the gate";
        EXPECT_EQ(gate->GetNumInactiveEntitiesWithSetup(ZrLabel8("VisitingSupporter")) + 1u, waitingBefore)
            << "he came back from the gate's waiting visitors";
        EXPECT_EQ(director->GetEntity(ZrLabel8("Visitor4")), nullptr) << "no new visitor in his place";
        const u32 again = steps;
        for (; steps < again + 100 && !owners->GetOwnedNode(back, ZrLabel8("Seat")); ++steps)
            step();
        EXPECT_TRUE(owners->GetOwnedNode(back, ZrLabel8("Seat"))) << "he takes a seat again";
        trace.push_back(f32(steps));
        trace.insert(trace.end(), arrivals.begin(), arrivals.end());
        ASSERT_TRUE(screen->BeginUnload(true));
    };
    std::vector<f32> first, second;
    std::vector<std::string> firstNames, secondNames;
    run(first, firstNames);
    if (!HasFailure())
        run(second, secondNames);
    EXPECT_TRUE(ZrSettings::SetInt("RANDOMIZER_GAME", ZrSettings::RIGHTS_MASK, savedSeed));
    if (HasFailure())
        return;
    EXPECT_EQ(firstNames, secondNames);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(f32)), 0)
        << "the same seed lets in and walks the visitors alike bit for bit";
}

// One supporter of the morning sent to a seat of the supporters' bench, headless on the grounds of a new career: he
// walks the last steps to the seat, sits down (SITDOWNBENCH) and sits (STAYSIT, his AI waiting), seated by the
// person's flag, on the seat's spot facing its way (the pitch) with his pelvis lower than standing; asked to, he stands
// up (STANDUP) back to his stance, no longer seated, where he sat, and walks on.
TEST_F(GroundsVisitorsTest, ASupporterSentToABenchSeatWalksThereSitsDownSitsStandsUpAndWalksOn)
{
    ZrSequenceManagerScope sequences;
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load(true));
    ZrRefPtr<ZrPlaygroundTestScreen>& screen = grounds.m_kScreen;
    const auto step = [&]() { grounds.Step(); };
    // The morning check makes the grounds' people.
    step();
    step();
    ZrLevel* level = screen->GetLevel();
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ASSERT_TRUE(director);
    auto* supporter = ZrRttiKindCast<ZrSupporterEntity>(director->GetEntity(ZrLabel8("Supporter")));
    auto* bench = static_cast<ZrEntity*>(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("SupportersBench")));
    ASSERT_TRUE(supporter && bench);
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(supporter);
    const ZrPersonAnimationComponent* animation = supporter->GetAnimationComponent();
    ZrSceneGraphNode* seat = bench->GetSceneGraphNode(ZrString8("D_Bip01_Ground5"));
    const ZrSceneGraphNode* pelvis = supporter->GetSceneGraphNode(ZrString8("Bip01 Pelvis"));
    ASSERT_TRUE(ai && animation && seat && pelvis);
    const ZrVec3 at = seat->GetWorldTranslation();
    const ZrVec3 facing = seat->GetWorldRotation().Transform(ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_GT(facing.m_fY, 0.99f) << "the seat faces the pitch, north";
    // Standing 1.5 m behind the seat's spot and 1 m aside, turned away from the pitch.
    supporter->SetTranslation(ZrVec3(at.m_fX + 1.0f, at.m_fY - 1.5f, at.m_fZ));
    const auto pelvisHeight = [&]() { return pelvis->GetWorldTranslation().m_fZ - supporter->GetTranslation().m_fZ; };
    for (u32 i = 0; i < 10; ++i)
        step();
    ASSERT_FALSE(ai->IsSit());
    const f32 standing = pelvisHeight();
    EXPECT_GT(standing, 0.8f);

    ASSERT_TRUE(ai->GoSitBench(seat, true));
    EXPECT_TRUE(ai->IsPlayingXmlAnimation());
    // The labels the animation component played, in order, and what held while he sat.
    std::vector<std::string> played;
    const auto note = [&]() {
        // Labels are hashes: the names looked for, else the hash.
        const ZrLabel8 current = animation->GetCurrentAnimation();
        std::string label = std::to_string(current.m_uValue);
        for (const char* name : {"STANCE", "WALK", "SITDOWNBENCH", "STAYSIT", "STANDUP", "SIT", "TURN90LEFT",
                                 "TURN90RIGHT", "TURN180LEFT", "TURN180RIGHT", "MOODSTANCE"})
            if (current == ZrLabel8(name))
                label = name;
        if (played.empty() || played.back() != label)
            played.push_back(label);
    };
    f32 sitting = 1e9f;
    u32 sat = 0;
    for (u32 i = 0; i < 500 && sat < 50; ++i) {
        step();
        note();
        if (animation->GetCurrentAnimation() == ZrLabel8("STAYSIT")) {
            ++sat;
            EXPECT_TRUE(ai->IsSit());
            EXPECT_FALSE(ai->IsPlayingXmlAnimation() && ai->IsFollowingPath());
            sitting = std::min(sitting, pelvisHeight());
        }
    }
    ASSERT_EQ(sat, 50u) << "he sits within 20 s";
    EXPECT_LT(GroundsVisitorsFlat(supporter->GetTranslation(), at), 0.05f) << "on the seat's spot";
    const ZrVec3 forward = supporter->GetForward();
    EXPECT_GT(forward.m_fX * facing.m_fX + forward.m_fY * facing.m_fY, std::cos(0.26f)) << "facing the seat's way";
    EXPECT_LT(sitting, standing - 0.2f) << "his pelvis sits lower than it stands";
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[played.size() - 2], "SITDOWNBENCH");
    EXPECT_EQ(played.back(), "STAYSIT");
    // Seated, his attitude shows in his upper body (a supporter has none to show: the plain motion), and he sits on.
    ASSERT_TRUE(ai->DoSitLockersRoomMood(true));
    EXPECT_EQ(animation->GetUpBodyAnimation(), ZrLabel8("SITLOCKERSROOMMOOD"));
    ASSERT_TRUE(animation->GetUpBodySequence() && animation->GetUpBodySequence()->GetSequenceData());
    EXPECT_STREQ(animation->GetUpBodySequence()->GetSequenceData()->GetName().CStr(), "SITLOCKERSROOMMOOD");
    const f32 seatedPelvis = pelvisHeight();
    for (u32 i = 0; i < 20; ++i) {
        step();
        EXPECT_TRUE(ai->IsSit());
        EXPECT_NEAR(pelvisHeight(), seatedPelvis, 0.03f) << "the gesture moves his upper body only";
    }

    ASSERT_TRUE(ai->DoStandUp(true));
    played.clear();
    for (u32 i = 0; i < 200 && (ai->IsPlayingXmlAnimation() || ai->IsSit()); ++i) {
        step();
        note();
    }
    EXPECT_FALSE(ai->IsSit());
    EXPECT_FALSE(ai->IsPlayingXmlAnimation());
    // The seated loop may show for a step before standing up starts.
    if (!played.empty() && played.front() == "SIT")
        played.erase(played.begin());
    ASSERT_GE(played.size(), 1u);
    EXPECT_EQ(played.front(), "STANDUP") << testing::PrintToString(played);
    EXPECT_LT(GroundsVisitorsFlat(supporter->GetTranslation(), at), 0.3f) << "standing where he sat";
    for (u32 i = 0; i < 10; ++i)
        step();
    EXPECT_NEAR(pelvisHeight(), standing, 0.05f) << "standing again";
    const ZrVec3 on(at.m_fX - 6.0f, at.m_fY - 3.0f, at.m_fZ);
    ASSERT_TRUE(ai->GoToPoint(on, true, true, ZrPersonAiComponent::WALK, 0));
    // He turns about first.
    for (u32 i = 0; i < 100 && GroundsVisitorsFlat(supporter->GetTranslation(), at) <= 0.2f; ++i)
        step();
    EXPECT_TRUE(ai->IsFollowingPath());
    EXPECT_GT(GroundsVisitorsFlat(supporter->GetTranslation(), at), 0.2f) << "he walks on";
    ASSERT_TRUE(screen->BeginUnload(true));
}

// A supporter standing on the grounds looks at the supporters' bench placed at a row's angle from his facing, 6 m
// away: his head bone turns until its face points at the bench within a few degrees, to either side and as far as
// his head turns, while his body stays put; let go, his head comes back to his facing.
TEST_F(GroundsVisitorsTest, ASupportersHeadSettlesOnWhatHeLooksAtWithinAFewDegrees)
{
    ZrSequenceManagerScope sequences;
    ZrGroundsScreenRun grounds;
    GroundsVisitorsStillSupporter still;
    ASSERT_TRUE(GroundsVisitorsHoldSupporterStill(grounds, still));
    ZrSupporterEntity* supporter = still.m_pSupporter;
    ZrEntity* bench = still.m_pBench;
    ZrPersonAiComponent* ai = still.m_pAi;
    const ZrSceneGraphNode* head = still.m_pHead;
    const auto levelUnit = [](f32 x, f32 y) {
        const f32 length = std::hypot(x, y);
        return std::make_pair(x / length, y / length);
    };
    // The angle from his facing to where his face points, on the level, to the left positive.
    const auto faceAngle = [&]() {
        const ZrMat3 r = head->GetWorldRotation();
        const auto face = levelUnit(-r[1], -r[4]);
        const ZrVec3 forward = supporter->GetForward();
        const auto ahead = levelUnit(forward.m_fX, forward.m_fY);
        return std::atan2(ahead.first * face.second - ahead.second * face.first,
                          ahead.first * face.first + ahead.second * face.second);
    };
    const ZrVec3 target = bench->GetTranslation();
    const f32 rows[] = {0.5f, -0.5f, 1.0f, -1.0f};
    for (const f32 angle : rows) {
        SCOPED_TRACE(angle);
        const ZrVec3 forward = supporter->GetForward();
        const auto ahead = levelUnit(forward.m_fX, forward.m_fY);
        const f32 c = std::cos(angle), s = std::sin(angle);
        const f32 toX = ahead.first * c - ahead.second * s, toY = ahead.first * s + ahead.second * c;
        supporter->SetTranslation(ZrVec3(target.m_fX - 6.0f * toX, target.m_fY - 6.0f * toY, target.m_fZ));
        for (u32 i = 0; i < 10; ++i)
            grounds.Step();
        EXPECT_LT(std::fabs(faceAngle()), 0.09f) << "he looks ahead first";
        ASSERT_TRUE(ai->SetTargetToLookAt(bench));
        for (u32 i = 0; i < 60; ++i)
            grounds.Step();
        EXPECT_NEAR(faceAngle(), angle, 0.09f) << "his face points at the bench";
        EXPECT_LT(std::fabs(ai->GetHeadYaw()), 0.09f) << "little is left to turn";
        const ZrVec3 now = supporter->GetForward();
        EXPECT_GT(now.m_fX * forward.m_fX + now.m_fY * forward.m_fY, 0.999f) << "his body stays as it faced";
        ASSERT_TRUE(ai->SetTargetToLookAt(nullptr));
        for (u32 i = 0; i < 40; ++i)
            grounds.Step();
        EXPECT_LT(std::fabs(faceAngle()), 0.09f) << "let go, he looks ahead again";
    }
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// A supporter standing close beside the supporters' bench looks at it, steeply below his head (or, the bench
// lifted, steeply above): his head bone pitches until its face points at the bench within a few degrees, while his
// body stays put; let go, his face comes back to about level.
TEST_F(GroundsVisitorsTest, ASupportersHeadPitchesDownOrUpToABenchCloseBelowOrAboveHim)
{
    ZrSequenceManagerScope sequences;
    ZrGroundsScreenRun grounds;
    GroundsVisitorsStillSupporter still;
    ASSERT_TRUE(GroundsVisitorsHoldSupporterStill(grounds, still));
    ZrSupporterEntity* supporter = still.m_pSupporter;
    ZrEntity* bench = still.m_pBench;
    ZrPersonAiComponent* ai = still.m_pAi;
    const ZrSceneGraphNode* head = still.m_pHead;
    // The face's angle above the level, down negative.
    const auto facePitch = [&]() {
        const ZrMat3 r = head->GetWorldRotation();
        return std::atan2(-r[7], std::hypot(r[1], r[4]));
    };
    const ZrVec3 ground = bench->GetTranslation();
    const ZrVec3 forward = supporter->GetForward();
    const f32 ahead = std::hypot(forward.m_fX, forward.m_fY);
    // How far ahead of him the bench stands, and how high it is lifted.
    const std::pair<f32, f32> rows[] = {{1.5f, 0.0f}, {0.8f, 0.0f}, {1.0f, 3.2f}};
    for (const auto& [distance, lift] : rows) {
        SCOPED_TRACE(testing::Message() << distance << " m ahead, lifted " << lift << " m");
        const ZrVec3 target(ground.m_fX, ground.m_fY, ground.m_fZ + lift);
        bench->SetTranslation(target);
        supporter->SetTranslation(ZrVec3(target.m_fX - distance * forward.m_fX / ahead,
                                         target.m_fY - distance * forward.m_fY / ahead, ground.m_fZ));
        for (u32 i = 0; i < 10; ++i)
            grounds.Step();
        EXPECT_LT(std::fabs(facePitch()), 0.2f) << "he looks about level first";
        ASSERT_TRUE(ai->SetTargetToLookAt(bench));
        for (u32 i = 0; i < 60; ++i)
            grounds.Step();
        const ZrVec3 at = head->GetWorldTranslation();
        const f32 wanted = std::atan2(target.m_fZ - at.m_fZ, std::hypot(target.m_fX - at.m_fX, target.m_fY - at.m_fY));
        EXPECT_GT(std::fabs(wanted), 0.7f) << "the bench is steeply below or above his head";
        EXPECT_NEAR(facePitch(), wanted, 0.09f) << "his face points at the bench";
        EXPECT_LT(std::fabs(ai->GetHeadPitch()), 0.09f) << "little is left to pitch";
        const ZrVec3 now = supporter->GetForward();
        EXPECT_GT(now.m_fX * forward.m_fX + now.m_fY * forward.m_fY, 0.999f * ahead * ahead) << "his body stays";
        ASSERT_TRUE(ai->SetTargetToLookAt(nullptr));
        for (u32 i = 0; i < 40; ++i)
            grounds.Step();
        EXPECT_LT(std::fabs(facePitch()), 0.2f) << "let go, he looks about level again";
    }
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// A supporter standing on the grounds shows a mood change in his upper body: "MOODCHANGE" (or "ATTITUDECHANGE")
// with a change's label plays that label's own motion, with the empty label the plain one, each over his stance
// until it ends, while he stands on; the mood handed to him shows in his face.
TEST_F(GroundsVisitorsTest, ASupporterShowsAMoodChangeInHisUpperBodyAndHisMoodInHisFace)
{
    ZrSequenceManagerScope sequences;
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load(true));
    grounds.Step();
    grounds.Step();
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ASSERT_TRUE(director);
    auto* supporter = ZrRttiKindCast<ZrSupporterEntity>(director->GetEntity(ZrLabel8("Supporter")));
    ASSERT_TRUE(supporter);
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(supporter);
    const ZrPersonAnimationComponent* animation = supporter->GetAnimationComponent();
    ASSERT_TRUE(ai && animation);
    ai->StopCurrentState(0);
    for (u32 i = 0; i < 10; ++i)
        grounds.Step();
    const auto name = [](const ZrEngineControllerSequence* sequence) {
        return std::string(sequence && sequence->GetSequenceData() ? sequence->GetSequenceData()->GetName().CStr()
                                                                   : "");
    };
    const struct
    {
        const char* m_pLabel;
        const char* m_pMotion;
        const char* m_pMove;
    } rows[] = {{"happy_heavy", "MOODCHANGE_HAPPY_HEAVY", "MOODCHANGE"},
                {"angry_light", "MOODCHANGE_ANGRY_LIGHT", "MOODCHANGE"},
                {"", "MOODCHANGE", "MOODCHANGE"},
                {"increase_pressure", "ATTITUDECHANGE_INCREASE_PRESSURE", "ATTITUDECHANGE"},
                {"decrease_competitiveness", "ATTITUDECHANGE_DECREASE_COMPETITIVENESS", "ATTITUDECHANGE"},
                {"", "ATTITUDECHANGE", "ATTITUDECHANGE"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.m_pMove) + " " + row.m_pLabel);
        const u32 before = ai->GetInteractionCount();
        ai->RunInteraction(ZrLabel8(row.m_pMove), ZrLabel8(row.m_pLabel));
        EXPECT_EQ(ai->GetInteractionCount(), before + 1);
        EXPECT_EQ(animation->GetUpBodyAnimation(), ZrLabel8(row.m_pMove));
        EXPECT_EQ(name(animation->GetUpBodySequence()), row.m_pMotion);
        EXPECT_FALSE(ai->IsPlayingXmlAnimation()) << "over his stance, not instead of it";
        // The motion lasts 1.6 s: well within 100 steps it has ended.
        u32 steps = 0;
        const auto playing = [&]() {
            const ZrEngineControllerSequence* motion = animation->GetUpBodySequence();
            return ZrPersonAnimationComponent::IsSequenceRunning(motion) ||
                   ZrPersonAnimationComponent::IsSequenceStarting(motion);
        };
        for (; steps < 100 && playing(); ++steps)
            grounds.Step();
        EXPECT_GT(steps, 10u) << "it plays a while";
        EXPECT_LT(steps, 100u) << "and ends";
        EXPECT_FALSE(ai->IsSit());
    }

    // The mood (5, happy) goes to his face.
    ai->SetMoodState(5);
    EXPECT_EQ(ai->GetMoodState(), 5u);
    EXPECT_EQ(animation->GetMood(), 5u);
    ASSERT_TRUE(animation->IsFacialExpressionEnabled()) << "his stance shows his face";
    EXPECT_EQ(name(animation->GetFaceSequence()), "FACEEXPRESSION_HAPPY");
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// An afternoon saved while visitors watch and continued from the save: the save keeps the day's clock and the game's
// generators, not the level's people (visitors, the gate and the seats live only in the level). The continued day is
// the saved day from its opening hour on the directors' clock; nobody is let in and no seat is held at the load. Two
// continuations, after different draws before the load, start with the same generator state: the save's.
TEST_F(GroundsVisitorsTest, AnAfternoonSavedContinuesFromTheSavedDaysOpeningWithTheSavedGeneratorsAndNobodyIn)
{
    ZrSequenceManagerScope sequences;
    const i32 savedSeed = ZrSettings::GetIntUnsafe("RANDOMIZER_GAME");
    ASSERT_TRUE(ZrSettings::SetInt("RANDOMIZER_GAME", ZrSettings::RIGHTS_MASK, 7));
    constexpr i32 SLOT = 1;
    ZrDate savedDate;
    {
        ZrRandomizer::SeedAll();
        ZrGroundsScreenRun grounds;
        ASSERT_TRUE(grounds.Load(true));
        ZrLevel* level = grounds.m_kScreen->GetLevel();
        ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
        ZrGameTimer* clock = level->GetGameTimer();
        ASSERT_TRUE(director && clock);
        grounds.Step();
        grounds.Step();
        ZrEntitySpawner* gate = director->GetEntitySpawner(ZrLabel8("SupportersGate"));
        ASSERT_TRUE(gate);
        const ZrDate morning = clock->GetDate();
        clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 13));
        u32 steps = 0;
        for (; steps < 3000 && gate->GetNumActiveEntities() < 2; ++steps)
            grounds.Step();
        ASSERT_GE(gate->GetNumActiveEntities(), 2u) << "two visitors in within " << steps << " steps";
        ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(SLOT, grounds.m_kScreen.Get()))
            << ZrTestLogText(ZrLogger::ERROR);
        savedDate = clock->GetDate();
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    }
    ASSERT_GE(savedDate.GetHour(), 13u);

    std::vector<i32> states;
    for (const u32 drawsBefore : {1u, 5u}) {
        ZrRandomizer::SeedAll();
        for (u32 i = 0; i < drawsBefore; ++i)
            g_kRandomizerGame.Draw();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(SLOT);
        ZrGroundsScreenRun grounds;
        grounds.m_kScreen->m_iSaveSlot = SLOT;
        ASSERT_TRUE(grounds.m_kScreen->BeginLoad(nullptr)) << ZrTestLogText(ZrLogger::ERROR);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ASSERT_EQ(grounds.m_kScreen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        states.push_back(g_kRandomizerGame.GetState());
        ASSERT_TRUE(grounds.m_kScreen->StartRunning());
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrLevel* level = grounds.m_kScreen->GetLevel();
        ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
        ZrObjectOwnershipManager* owners = ZrObjectOwnershipManager::FindInLevel(level);
        ZrGameTimer* clock = grounds.m_kScreen->GetGameTimer();
        ASSERT_TRUE(director && owners && clock);
        EXPECT_EQ(director->GetGameTimer(), clock);
        EXPECT_TRUE(clock->GetDate().IsSameDay(savedDate)) << "the saved day";
        EXPECT_LT(clock->GetDate().GetHour(), 13u) << "from its opening hour";
        EXPECT_EQ(director->GetEntity(ZrLabel8("Visitor")), nullptr) << "no visitor outlives the level";
        ZrObject* bench = level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("SupportersBench"));
        ASSERT_TRUE(bench);
        for (u32 seat = 0; seat < owners->GetNumOwnableNodes(bench->GetLabel()); ++seat)
            EXPECT_EQ(owners->GetNodeOwner(owners->GetOwnableNode(bench->GetLabel(), seat),
                                           f32(owners->GetCurrentTime()), 0.0f),
                      nullptr)
                << "seat " << seat;
        for (u32 i = 0; i < 10; ++i)
            grounds.Step();
        EXPECT_EQ(director->GetEntity(ZrLabel8("Visitor")), nullptr);
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    }
    EXPECT_TRUE(ZrSettings::SetInt("RANDOMIZER_GAME", ZrSettings::RIGHTS_MASK, savedSeed));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], states[1]) << "the save's generator states come back with the load";
}
