// A visiting supporter on the club grounds, drawn on the OpenGL device offscreen: given the visit, he takes the
// first seat of the supporters' bench by the main pitch's rail, walks there and sits down on it; seen from the pitch,
// his chest stands out of what is behind him, his pelvis rests at the seat's height and the bench's blue frame shows
// beside him.
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrObjectOwnershipManager.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrPath.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrPeopleEntities.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using Frame = ZrClubGroundsFrame;
using Rgb = Frame::Rgb;

// The grounds' path graph as the club grounds' screen loads it, when the frame's level screen has not.
bool VisitorsDrawnLoadPaths(ZrLevel* level)
{
    if (!ZrPath3DManager::Get() && !ZrPath3DManager::Create())
        return false;
    if (ZrPath3DManager::Get()->IsInitialised())
        return true;
    auto* anchor =
        ZrRttiKindCast<ZrEntity>(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("NavMesh_Anchor")));
    const ZrSceneGraphNode* node = anchor ? anchor->GetSceneGraphRoot() : nullptr;
    return ZrPath3DManager::Get()->Load(node ? node->GetLocalRotation() : ZrMat3::IDENTITY,
                                        node ? node->GetLocalTranslation() : ZrVec3(0.0f, 0.0f, 0.0f),
                                        ZrPath(u"Environment\\Playground01\\NavMesh\\script\\Mesh"));
}

// The path graph and the people's behaviours the tests load are process-wide: gone again when a test ends, as
// before it, for the tests after it (a drop on the grounds lands on the graph's nearest point while one is loaded).
struct VisitorsDrawnRestore
{
    bool m_bHadPaths = ZrPath3DManager::Get() != nullptr;
    VisitorsDrawnRestore() = default;
    VisitorsDrawnRestore(const VisitorsDrawnRestore&) = delete;
    VisitorsDrawnRestore& operator=(const VisitorsDrawnRestore&) = delete;
    ~VisitorsDrawnRestore()
    {
        ZrGomapSpecsLibrary::Instance().Clear();
        if (!m_bHadPaths)
            ZrPath3DManager::Destroy();
    }
};

f32 VisitorsDrawnApart(const Rgb& a, const Rgb& b)
{
    f32 apart = 0.0f;
    for (u32 c = 0; c < 3; ++c)
        apart = std::max(apart, std::fabs(a.m_af[c] - b.m_af[c]));
    return apart;
}

// The shot's pixel where the frame's camera sees the point, and its place; none at 0, 0 when the point is outside.
Rgb VisitorsDrawnPixelAt(const Frame& frame, const EnPixelData* picture, const ZrVec3& point, u32& x, u32& y)
{
    f32 fx = 0.0f, fy = 0.0f;
    const bool seen = frame.CameraProjection().Project(EnPoint3(point.m_fX, point.m_fY, point.m_fZ), fx, fy) &&
                      fx >= 0.0f && fy >= 0.0f && fx < Frame::WIDTH && fy < Frame::HEIGHT;
    x = seen ? u32(fx) : 0u;
    y = seen ? u32(fy) : 0u;
    return seen ? Frame::Pixel(picture, x, y) : Rgb{};
}

// A person sitting facing the pitch: his pelvis at a seat's height; the frame aimed at him from 2 m on the pitch's
// side and a little up, shot under the name; the pixel of his chest and its place.
void VisitorsDrawnShootChest(Frame& frame, const ZrEntity* person, const char* name, EnPointer<EnPixelData>& shot,
                             Rgb& chest, u32& cx, u32& cy)
{
    const ZrVec3 at = person->GetTranslation();
    const ZrSceneGraphNode* pelvis = person->GetSceneGraphNode(ZrString8("Bip01 Pelvis"));
    const ZrSceneGraphNode* neck = person->GetSceneGraphNode(ZrString8("Bip01 Neck"));
    ASSERT_TRUE(pelvis && neck);
    const ZrVec3 hip = pelvis->GetWorldTranslation(), top = neck->GetWorldTranslation();
    EXPECT_NEAR(hip.m_fZ - at.m_fZ, 0.55f, 0.15f) << "his pelvis at the seat's height";

    ASSERT_TRUE(frame.Aim(ZrVec3(at.m_fX, at.m_fY + 2.0f, at.m_fZ + 1.2f), ZrVec3(at.m_fX, at.m_fY, at.m_fZ + 0.7f)));
    frame.SetStep(0.0f);
    shot = frame.Shoot(name);
    ASSERT_TRUE(shot);
    // His chest: two thirds up from the pelvis to the neck, on the pitch's side of his spine.
    const ZrVec3 chestAt(hip.m_fX + (top.m_fX - hip.m_fX) * 0.66f, hip.m_fY + (top.m_fY - hip.m_fY) * 0.66f + 0.12f,
                         hip.m_fZ + (top.m_fZ - hip.m_fZ) * 0.66f);
    chest = VisitorsDrawnPixelAt(frame, shot.Get(), chestAt, cx, cy);
    ASSERT_TRUE(cx || cy) << "his chest is in the frame";
}
} // namespace

// He starts 8 m east of the bench on the walk; once there (his seat held, his walk ended), the camera looks at him
// from 5 m inside the rail. His projected chest differs by more than 24/255 from the same pixel with him hidden; a
// point of the bench's seat 1.2 m west of him reads its blue (blue above red and green).
TEST(ZrGroundsVisitorsDrawn, AVisitorSittingOnTheSupportersBenchStandsOutOfTheGroundsBesideTheBenchsBlueFrame)
{
    ZrSequenceManagerScope sequences;
    VisitorsDrawnRestore restore;
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds(14));
    ZrLevel* level = frame.GetLevel();
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ZrObjectOwnershipManager* owners = ZrObjectOwnershipManager::FindInLevel(level);
    ASSERT_TRUE(director && owners);
    ASSERT_TRUE(VisitorsDrawnLoadPaths(level));
    ASSERT_TRUE(ZrGomapSpecsLibrary::Instance().Load(ZrPath(u"Scripts\\Gameplay\\Agents")));
    auto* bench =
        ZrRttiKindCast<ZrEntity>(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("SupportersBench")));
    ASSERT_TRUE(bench);
    ZrSceneGraphNode* firstSeat = owners->GetOwnableNode(ZrLabel8("SupportersBench"), 0);
    ASSERT_TRUE(firstSeat);

    ZrRefPtr<ZrObject> made = ZrEntityFactory::CreateAndInitialize(ZrPath(u"Character\\People\\XML\\Supporter.xml"),
                                                                  nullptr, ZrSupporterEntity::GetStaticRtti(), nullptr);
    auto* visitor = ZrRttiKindCast<ZrSupporterEntity>(made.Get());
    ASSERT_TRUE(visitor);
    visitor->SetName(ZrString8("Visitor"));
    const ZrVec3 home = bench->GetTranslation();
    visitor->SetTranslation(ZrVec3(home.m_fX + 8.0f, home.m_fY - 1.5f, home.m_fZ));
    ASSERT_TRUE(director->AttachEntityToDefaultActivity(visitor, visitor->GetGroups()));
    ASSERT_TRUE(visitor->PrepareForLevel());
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(visitor);
    ASSERT_TRUE(ai && visitor->GetGomap());
    visitor->InitialiseGomap(ZrLabel8("SupporterVisit"));

    const ZrSceneGraphNode* seat = nullptr;
    const ZrPersonAnimationComponent* animation = visitor->GetAnimationComponent();
    ASSERT_TRUE(animation);
    // Seated for half a second (the sitting loop blended in).
    u32 steps = 0, seated = 0;
    for (; steps < 1000 && seated < 12; ++steps) {
        frame.Update();
        seat = owners->GetOwnedNode(visitor, ZrLabel8("Seat"));
        seated = animation->GetCurrentAnimation() == ZrLabel8("STAYSIT") ? seated + 1 : 0;
    }
    ASSERT_TRUE(seat) << "he took a seat";
    ASSERT_EQ(seated, 12u) << "he sat within " << steps << " steps";
    EXPECT_TRUE(ai->IsSit());
    const ZrVec3 at = visitor->GetTranslation();
    EXPECT_LT(std::hypot(at.m_fX - seat->GetWorldTranslation().m_fX, at.m_fY - seat->GetWorldTranslation().m_fY),
              0.05f);
    // His pelvis at the bench's seat top (0.49 m high): he rests on it, not above it. Seen from the pitch's side, 2 m
    // north of him (this side of the rail) and a little up, looking at his chest.
    EnPointer<EnPixelData> shot;
    Rgb chest{};
    u32 cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(VisitorsDrawnShootChest(frame, visitor, "grounds_visitor_on_bench", shot, chest, cx, cy));
    // The seat's top beside him, on the pitch's side of the back: the first seat of the name index is the east end's
    // (the catalogue visits the bench's nodes from the last), so the bench runs west of him.
    const ZrVec3 seatAt(at.m_fX - 1.2f, home.m_fY + 0.1f, home.m_fZ + 0.49f);
    u32 sx = 0, sy = 0;
    const Rgb wood = VisitorsDrawnPixelAt(frame, shot.Get(), seatAt, sx, sy);
    ASSERT_TRUE(sx || sy) << "the seat beside him is in the frame";
    EXPECT_GT(wood.m_af[2], std::max(wood.m_af[0], wood.m_af[1]))
        << "the bench's blue at " << sx << "," << sy << ": " << wood.m_af[0] << "," << wood.m_af[1] << ","
        << wood.m_af[2];

    visitor->SetVisible(false);
    EnPointer<EnPixelData> behind(frame.Shoot("grounds_visitor_hidden"));
    ASSERT_TRUE(behind);
    EXPECT_GT(VisitorsDrawnApart(chest, Frame::Pixel(behind.Get(), cx, cy)), 24.0f)
        << "his chest stands out at " << cx << "," << cy << ": " << chest.m_af[0] << "," << chest.m_af[1] << ","
        << chest.m_af[2];
    visitor->SetVisible(true);
    owners->RemoveAiAgentEntityOwnerships(visitor);
    director->RemoveAllEntities();
}

// A member of the staff on the staff's bench by the main pitch: the coach, 3 m east of the bench's first seat on the
// pitch's side, is sent to sit there as on a bench by the pitch; he walks to the seat's spot, sits down and sits
// facing the pitch (north, against the seat's first axis) with his pelvis at the seat's height. Seen from 2 m inside
// the rail, his chest reads his red shirt and stands out of what is behind him; the bench's seat 1.2 m west of him
// reads its blue.
TEST(ZrGroundsVisitorsDrawn, TheCoachSentToTheStaffBenchSitsFacingThePitchHisShirtSeenBesideTheBenchsBlueSeat)
{
    ZrSequenceManagerScope sequences;
    VisitorsDrawnRestore restore;
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds(14));
    ZrLevel* level = frame.GetLevel();
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ZrObjectOwnershipManager* owners = ZrObjectOwnershipManager::FindInLevel(level);
    ASSERT_TRUE(director && owners);
    ASSERT_TRUE(VisitorsDrawnLoadPaths(level));
    auto* bench = ZrRttiKindCast<ZrEntity>(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("StaffBench")));
    ASSERT_TRUE(bench);
    ZrSceneGraphNode* seat = owners->GetOwnableNode(ZrLabel8("StaffBench"), 0);
    ASSERT_TRUE(seat);
    const ZrVec3 spot = seat->GetWorldTranslation();
    const ZrVec3 back = seat->GetWorldRotation().Transform(ZrVec3(1.0f, 0.0f, 0.0f));
    EXPECT_LT(back.m_fY, -0.99f) << "the seat's first axis points back at the backrest, south";

    ZrRefPtr<ZrObject> made = ZrEntityFactory::CreateAndInitialize(ZrPath(u"Character\\People\\XML\\Coach.xml"),
                                                                  nullptr, ZrPersonEntity::GetStaticRtti(), nullptr);
    auto* coach = ZrRttiKindCast<ZrPersonEntity>(made.Get());
    ASSERT_TRUE(coach);
    coach->SetTranslation(ZrVec3(spot.m_fX + 3.0f, spot.m_fY + 1.0f, spot.m_fZ));
    ASSERT_TRUE(director->AttachEntityToDefaultActivity(coach, coach->GetGroups()));
    ASSERT_TRUE(coach->PrepareForLevel());
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(coach);
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(coach);
    ASSERT_TRUE(ai && animation);
    for (u32 i = 0; i < 5; ++i)
        frame.Update();
    ASSERT_TRUE(ai->GoSitLockersRoomOrPitchBench(seat, true));
    bool satDown = false;
    u32 steps = 0, seated = 0;
    for (; steps < 1000 && seated < 12; ++steps) {
        frame.Update();
        satDown = satDown || animation->GetCurrentAnimation() == ZrLabel8("SITDOWNLOCKERSROOMORPITCHBENCH");
        seated = animation->GetCurrentAnimation() == ZrLabel8("STAYSIT") ? seated + 1 : 0;
    }
    EXPECT_TRUE(satDown) << "he sat down as on a bench by the pitch";
    ASSERT_EQ(seated, 12u) << "he sat within " << steps << " steps";
    EXPECT_TRUE(ai->IsSit());
    EXPECT_EQ(animation->GetCharacterState(), ZrLabel8("sit_lockers_room_or_pitch_bench"));
    const ZrVec3 at = coach->GetTranslation();
    EXPECT_LT(std::hypot(at.m_fX - spot.m_fX, at.m_fY - spot.m_fY), 0.05f) << "on the seat's spot";
    const ZrVec3 forward = coach->GetForward();
    EXPECT_GT(forward.m_fY, std::cos(0.26f)) << "facing the pitch: " << forward.m_fX << "," << forward.m_fY;
    EnPointer<EnPixelData> shot;
    Rgb chest{};
    u32 cx = 0, cy = 0;
    ASSERT_NO_FATAL_FAILURE(VisitorsDrawnShootChest(frame, coach, "grounds_coach_on_staff_bench", shot, chest, cx, cy));
    EXPECT_GT(chest.m_af[0], std::max(chest.m_af[1], chest.m_af[2]) + 30.0f)
        << "his red shirt at " << cx << "," << cy << ": " << chest.m_af[0] << "," << chest.m_af[1] << ","
        << chest.m_af[2];
    const ZrVec3 home = bench->GetTranslation();
    const ZrVec3 seatAt(at.m_fX - 1.2f, home.m_fY + 0.1f, home.m_fZ + 0.49f);
    u32 sx = 0, sy = 0;
    const Rgb wood = VisitorsDrawnPixelAt(frame, shot.Get(), seatAt, sx, sy);
    ASSERT_TRUE(sx || sy) << "the seat beside him is in the frame";
    EXPECT_GT(wood.m_af[2], std::max(wood.m_af[0], wood.m_af[1]))
        << "the bench's blue at " << sx << "," << sy << ": " << wood.m_af[0] << "," << wood.m_af[1] << ","
        << wood.m_af[2];

    coach->SetVisible(false);
    EnPointer<EnPixelData> behind(frame.Shoot("grounds_coach_on_staff_bench_hidden"));
    ASSERT_TRUE(behind);
    EXPECT_GT(VisitorsDrawnApart(chest, Frame::Pixel(behind.Get(), cx, cy)), 24.0f)
        << "his chest stands out at " << cx << "," << cy;
    coach->SetVisible(true);
    director->RemoveAllEntities();
}
