// A squad player's animation drawn on the club grounds on the OpenGL device offscreen at 1280 x 720: the user squad
// manager makes the roster's first outfield player, whose animation component plays his stance on his controller
// manager, and the grounds' check camera looks at him from the front. At the drawn frame's time, the places of his
// pelvis and knees (where his posed skeleton puts them) show his figure over what is behind him (read from a frame
// where he is hidden); told to run, they show it where the run puts them, his pelvis far from where it stood, and that
// place shows the grounds again: the skin follows the pose, not the figure file's bind pose. The middle of his face,
// carried from the bind pose by the head bone that forward kinematics from the stance's keys places, shows his own
// face's synthesised texture under the grounds' ambient light and sun, worked out, never read from a stored image;
// looking at a mark beside him, his drawn head turns and carries that face round to a camera on that side.
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrRefPtr.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/squad/ZrUserSquadManager.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnTransform.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrFaceSample.h"
#include "tests/ZrKeyedPose.h"
#include "tests/ZrPointedDragAndDrop.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;

// The user's club's first outfield player (the first active squad of a league the game plays) made on the loaded grounds by the user squad manager, as a new career's
// grounds make the squad; null when that fails.
ZrPersonEntity* MakeSquadPlayer(Frame& frame)
{
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(frame.GetLevel());
    const u32 club = ZrTestFirstPlayedLeagueSquad();
    if (!squad || club == 0u)
        return nullptr;
    squad->SetUserSquad(ZrSquadData(club));
    squad->GeneratePlayersEntities(0, 1, ZrLabel8("PlaygroundPlayer"), ZrLabel8("PlaygroundGoalkeeper"), nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    return squad->GetNumPlayers() == 1u ? ZrRttiKindCast<ZrPersonEntity>(squad->GetPlayerAt(0)) : nullptr;
}

// The grounds drawn at the game window's size (1280 x 720) with the squad's first player on them; skips without an
// OpenGL device.
void StartGroundsWithPlayer(Frame& frame, ZrPersonEntity*& player)
{
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    player = MakeSquadPlayer(frame);
    ASSERT_TRUE(player);
}

// The sequence manager and the grounds' frame for the test's life, started with the squad's first player.
struct GroundsWithPlayer
{
    ZrSequenceManagerScope m_kSequences;
    Frame m_kFrame;
    ZrPersonEntity* m_pPlayer = nullptr;
    // False when the test ends here: skipped without an OpenGL device, or failed.
    bool Start()
    {
        StartGroundsWithPlayer(m_kFrame, m_pPlayer);
        return !::testing::Test::IsSkipped() && !::testing::Test::HasFatalFailure();
    }
};

// While it lives, the person's planner accepts being selected for dragging.
struct AcceptingPlannerScope
{
    explicit AcceptingPlannerScope(ZrEntity* person) : m_pPerson(person)
    {
        ZrGomapMessageManager::Get().SetPlanner(
            person,
            [](void*, const ZrGomapMessageManager::Message& message,
               std::vector<ZrGomapMessageManager::Attribute>* attributes) {
                if (message.m_kMessage.m_uValue == ZrLabel8("SelectedForDragging").m_uValue)
                    attributes->push_back(ZrGomapMessageManager::MakeFloatAttribute(ZrLabel8("Success"), 1.0f));
            },
            nullptr);
    }
    ~AcceptingPlannerScope() { ZrGomapMessageManager::Get().SetPlanner(m_pPerson, nullptr, nullptr); }
    AcceptingPlannerScope(const AcceptingPlannerScope&) = delete;
    AcceptingPlannerScope& operator=(const AcceptingPlannerScope&) = delete;
    ZrEntity* m_pPerson;
};

f32 Apart(const EnPixelData* a, const EnPixelData* b, u32 x, u32 y)
{
    f32 apart = 0.0f;
    for (u32 c = 0; c < 3; ++c)
        apart = std::max(apart, std::fabs(f32(Frame::Channel(a, x, y, c)) - f32(Frame::Channel(b, x, y, c))));
    return apart;
}

// Where his own face meets the camera's ray through the face's axis 3 cm under the head's centre (0 0 1.67 in the
// figure's bind space), with the head bone drawn where the transform puts it: the camera-facing vertex of his near
// head nearest that ray (below the hair's edge, above the chin and the collar), its place on the screen, its normal
// in the bind pose, and the colour the device gives it: the global ambient as an 8-bit colour and the sun by N.L, each
// by the material's colours, clamped, times his synthesised face texture sampled there.
struct FaceOnTheRay
{
    f32 m_fX = 0.0f, m_fY = 0.0f;
    f32 m_afLit[3] = {0.0f, 0.0f, 0.0f};
    EnPoint3 m_kBindNormal;
    f32 m_fOffRay = 1e9f;
};

bool WorkOutFaceOnTheRay(Frame& frame, ZrPersonEntity* player, const EnTransform& headBone, FaceOnTheRay& out)
{
    const ZrSceneGraphNode* hips = player->GetSceneGraphNode(ZrString8("Bip01"));
    if (!hips || !hips->GetEngineObject())
        return false;
    EnAVObject* figure = hips->GetEngineObject();
    while (figure->GetParent())
        figure = figure->GetParent();
    // His near head is his own face (the face loader's mesh, which the face collection put in the kit's plain head's
    // place, skinned to the head bone alone): its bind-space vertices ride with the head bone from the bind pose.
    auto* headMesh = EnDynamicCast<EnMesh>(figure->GetObjectByName(EnFixedString("L0_PlayerHead")));
    auto* skin = headMesh ? static_cast<EnSkinningMeshModifier*>(
                                headMesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI))
                          : nullptr;
    if (!skin || skin->GetBoneCount() != 1u)
        return false;
    const EnTransform headFromBind = headBone * skin->GetSkinToBone(0);
    const std::vector<f32> positions = ZrReadMeshStream(headMesh, "POSITION_BP", 3);
    const std::vector<f32> normals = ZrReadMeshStream(headMesh, "NORMAL_BP", 3);
    const std::vector<f32> uvs = ZrReadMeshStream(headMesh, "TEXCOORD", 2);
    const size_t vertices = positions.size() / 3;
    if (vertices == 0 || normals.size() != positions.size() || uvs.size() != vertices * 2)
        return false;
    const Frame::Projection projection = frame.CameraProjection();
    const EnPoint3 middle = headFromBind.TransformPoint(EnPoint3(0.0f, 0.0f, 1.67f));
    EnPoint3 ray = middle - projection.m_kEye;
    ray.Normalize();
    size_t best = vertices;
    EnPoint3 position, normal;
    for (size_t v = 0; v < vertices; ++v) {
        const EnPoint3 p =
            headFromBind.TransformPoint(EnPoint3(positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]));
        EnPoint3 n = headFromBind.m_kRotate * EnPoint3(normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]);
        n.Normalize();
        EnPoint3 toEye = projection.m_kEye - p;
        toEye.Normalize();
        if (n.Dot(toEye) < 0.5f)
            continue;
        const EnPoint3 along = p - projection.m_kEye;
        const EnPoint3 off = along - ray * along.Dot(ray);
        if (off.Length() < out.m_fOffRay) {
            out.m_fOffRay = off.Length();
            best = v;
            position = p;
            normal = n;
        }
    }
    if (best >= vertices)
        return false;
    out.m_kBindNormal = EnPoint3(normals[best * 3], normals[best * 3 + 1], normals[best * 3 + 2]);
    out.m_kBindNormal.Normalize();
    EnDirectionalLight* sun = EnDynamicCast<EnDirectionalLight>(Frame::FindLight(frame.GetLevel(), "Sun"));
    EnLight* ambient = Frame::FindLight(frame.GetLevel(), "Ambient");
    const auto* material = static_cast<const EnMaterialProperty*>(headMesh->GetProperty(EnProperty::MATERIAL));
    const auto* record = ZrRttiKindCast<ZrPlayerBaseEntity>(player);
    if (!sun || !ambient || !material || !record || !record->GetDataComponent())
        return false;
    const f32 nDotL = std::max(0.0f, -normal.Dot(sun->GetWorldDirection()));
    ZrFaceTexture face;
    if (!ZrSynthesiseFaceForTest(BTV_GAMEDATA_BUILD_DIR,
                                 ZrFaceCoordsPathOf(record->GetDataComponent()->GetPlayerData().GetRecord()), face) ||
        !projection.Project(position, out.m_fX, out.m_fY))
        return false;
    const EnColor a = ambient->GetAmbientColor(), d = sun->GetDiffuseColor();
    const EnColor me = material->GetEmittance(), ma = material->GetAmbientColor(), md = material->GetDiffuseColor();
    const f32 ambientColour[3] = {a.m_fR, a.m_fG, a.m_fB}, sunColour[3] = {d.m_fR, d.m_fG, d.m_fB};
    const f32 emit[3] = {me.m_fR, me.m_fG, me.m_fB}, amb[3] = {ma.m_fR, ma.m_fG, ma.m_fB},
              dif[3] = {md.m_fR, md.m_fG, md.m_fB};
    for (u32 c = 0; c < 3; ++c) {
        const f32 light = std::min(1.0f, emit[c] + amb[c] * std::floor(ambientColour[c] * 255.0f) / 255.0f +
                                             dif[c] * nDotL * sunColour[c]);
        out.m_afLit[c] = light * face.Sample(uvs[best * 2], uvs[best * 2 + 1], c);
    }
    return true;
}
} // namespace

TEST(ZrPersonAnimationDrawn, APlayersSkinFollowsHisStanceAndThenHisRun)
{
    ZrSequenceManagerScope sequences;
    Frame frame;
    // At the size a match frame has, as the game's window is by default.
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_EQ(Frame::GetWidth(), Frame::MATCH_WIDTH);
    ASSERT_EQ(Frame::GetHeight(), Frame::MATCH_HEIGHT);
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    // The user's club: the first active squad of a league the game plays, as a new career takes it.
    ZrPersonEntity* player = MakeSquadPlayer(frame);
    ASSERT_TRUE(player);
    ZrPersonAnimationComponent* animation = player->GetAnimationComponent();
    ASSERT_TRUE(animation && animation->GetControllerManager());
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("STANCE"));

    // From 3 m in front of him (the grounds turn him to face -y) and 2 m to his left, looking at his waist.
    const ZrVec3 at = player->GetTranslation();
    ASSERT_TRUE(frame.Aim(ZrVec3(at.m_fX + 2.0f, at.m_fY - 3.0f, at.m_fZ + 1.3f), ZrVec3(at.m_fX, at.m_fY, at.m_fZ + 1.0f)));
    player->SetVisible(false);
    EnPointer<EnPixelData> behind(frame.Shoot("person_animation_behind"));
    player->SetVisible(true);
    ASSERT_TRUE(behind);

    const char* const BONES[] = {"Bip01 Pelvis", "Bip01 L Calf", "Bip01 R Calf"};
    struct Spot
    {
        f32 x = 0.0f, y = 0.0f;
    };
    // Where the drawn frame's skeleton puts each bone's origin on the screen; each shows his figure there.
    const auto check = [&](const EnPixelData* shot, const char* what, Spot (&spots)[3]) {
        const Frame::Projection projection = frame.CameraProjection();
        for (u32 i = 0; i < 3; ++i) {
            const ZrSceneGraphNode* node = player->GetSceneGraphNode(ZrString8(BONES[i]));
            ASSERT_TRUE(node && node->GetEngineObject()) << BONES[i];
            const EnPoint3 p = node->GetEngineObject()->GetWorldTransform().m_kTranslate;
            ASSERT_TRUE(projection.Project(p, spots[i].x, spots[i].y)) << what << " " << BONES[i];
            ASSERT_TRUE(spots[i].x >= 0.0f && spots[i].y >= 0.0f && spots[i].x < Frame::MATCH_WIDTH &&
                        spots[i].y < Frame::MATCH_HEIGHT)
                << what << " " << BONES[i] << " " << spots[i].x << "," << spots[i].y;
            EXPECT_GT(Apart(shot, behind.Get(), u32(spots[i].x), u32(spots[i].y)), 24.0f)
                << what << ": his figure covers his " << BONES[i] << " at " << spots[i].x << "," << spots[i].y;
        }
    };
    EnPointer<EnPixelData> standing(frame.Shoot("person_animation_stance"));
    ASSERT_TRUE(standing);
    Spot stance[3];
    check(standing.Get(), "standing", stance);
    ASSERT_FALSE(HasFatalFailure());

    // His head at the drawn frame, by forward kinematics from the stance's keys at its sequence's time then: the
    // stance plays alone at full weight, so its keys make the whole pose.
    ZrEngineControllerManager* manager = animation->GetControllerManager();
    ASSERT_EQ(manager->GetSequenceCount(), 1u);
    const ZrEngineControllerSequence* stanceSequence = manager->GetSequenceAt(0);
    ASSERT_EQ(stanceSequence->GetSequenceData()->GetName(), ZrString8("STANCE"));
    ASSERT_EQ(stanceSequence->GetWeight(), 1.0f);
    const ZrSceneGraphNode* hips = player->GetSceneGraphNode(ZrString8("Bip01"));
    ASSERT_TRUE(hips && hips->GetEngineObject());
    EnAVObject* skeleton = hips->GetEngineObject();
    // The bones the stance does not key keep their bind locals.
    std::map<std::string, EnTransform> locals, worlds;
    ZrBindLocals(skeleton, locals);
    ASSERT_TRUE(ZrKeyLocals(*stanceSequence->GetSequenceData()->GetEngineSequence(), stanceSequence->GetCurrentTime(),
                            locals));
    ZrKeyedWorlds(skeleton, skeleton->GetParent() ? skeleton->GetParent()->GetWorldTransform() : EnTransform(), locals,
                  worlds);
    ASSERT_TRUE(worlds.count("Bip01 Head"));
    const EnTransform& headBone = worlds["Bip01 Head"];
    const EnPoint3 engineHead =
        player->GetSceneGraphNode(ZrString8("Bip01 Head"))->GetEngineObject()->GetWorldTransform().m_kTranslate;
    EXPECT_LT((engineHead - headBone.m_kTranslate).Length(), 1e-3f) << "the drawn head bone stands where the keys say";
    FaceOnTheRay face;
    ASSERT_TRUE(WorkOutFaceOnTheRay(frame, player, headBone, face));
    ASSERT_LT(face.m_fOffRay, 0.03f) << "a vertex of his face lies on the ray";
    const f32 hx = face.m_fX, hy = face.m_fY;
    const f32* litColour = face.m_afLit;
    f32 apartFromBehind = 0.0f;
    for (u32 c = 0; c < 3; ++c)
        apartFromBehind = std::max(apartFromBehind,
                                   std::fabs(f32(Frame::Channel(behind.Get(), u32(hx), u32(hy), c)) - litColour[c]));
    ASSERT_GT(apartFromBehind, 40.0f) << "his lit face is not the sky behind his head";
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(f32(Frame::Channel(standing.Get(), u32(hx), u32(hy), c)), litColour[c], 4.0f)
            << "his face at " << hx << "," << hy << ", channel " << c;

    ASSERT_TRUE(animation->PlayRun());
    EnPointer<EnPixelData> running(frame.Shoot("person_animation_run"));
    ASSERT_TRUE(running);
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("RUN"));
    Spot run[3];
    check(running.Get(), "running", run);
    ASSERT_FALSE(HasFatalFailure());
    // The run poses him where he stands: his AI places him, so its root motion does not carry his skeleton off
    // his entity (his pelvis stays within a few centimetres of where it stood, over his place).
    const EnPoint3 hipsNow = hips->GetEngineObject()->GetWorldTransform().m_kTranslate;
    EXPECT_LT(std::hypot(hipsNow.m_fX - at.m_fX, hipsNow.m_fY - at.m_fY), 1e-3f) << "his skeleton is on him";
    EXPECT_LT(std::hypot(run[0].x - stance[0].x, run[0].y - stance[0].y), 40.0f);
    // The legs are posed apart in the run: the knees' spacing on the screen changes.
    const f32 kneesStanding = std::hypot(stance[1].x - stance[2].x, stance[1].y - stance[2].y);
    const f32 kneesRunning = std::hypot(run[1].x - run[2].x, run[1].y - run[2].y);
    EXPECT_GT(std::fabs(kneesRunning - kneesStanding), 5.0f) << kneesStanding << " " << kneesRunning;
}

// A squad player on the grounds looks at a mark 6 m to his left at his head's height, drawn on the OpenGL device at
// 1280 x 720 with the camera 2.5 m along that way from his head: his body keeps facing ahead while his drawn head bone
// turns until its face points at the mark within a few degrees, and the camera, which before the turn met the side
// of his head, now looks his face in the face: the pixel where its ray meets his face shows his synthesised face
// texture, lit by the grounds' ambient light and sun, where the turned head bone carries it.
TEST(ZrPersonAnimationDrawn, APlayersHeadTurnsToWhatHeLooksAtAndTheCameraThereSeesHisFace)
{
    GroundsWithPlayer grounds;
    if (!grounds.Start())
        return;
    Frame& frame = grounds.m_kFrame;
    ZrPersonEntity* player = grounds.m_pPlayer;
    ZrPersonAnimationComponent* animation = player->GetAnimationComponent();
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player);
    ASSERT_TRUE(animation && animation->GetControllerManager() && ai);
    const ZrSceneGraphNode* headNode = player->GetSceneGraphNode(ZrString8("Bip01 Head"));
    ASSERT_TRUE(headNode && headNode->GetEngineObject());
    // One frame poses his skeleton where he stands.
    frame.Frame();
    const ZrVec3 forward = player->GetForward();
    const ZrVec3 left = player->GetLeft();
    const EnPoint3 headAt = headNode->GetEngineObject()->GetWorldTransform().m_kTranslate;
    // The face points along the head bone's negative second axis; its angle from his facing on the level, to his left
    // positive.
    const auto faceAngle = [&]() {
        const EnPoint3 axis = headNode->GetEngineObject()->GetWorldTransform().m_kRotate.GetColumn(1);
        const f32 fx = -axis.m_fX, fy = -axis.m_fY;
        return std::atan2(forward.m_fX * fy - forward.m_fY * fx, forward.m_fX * fx + forward.m_fY * fy);
    };
    const f32 sideways = std::atan2(forward.m_fX * left.m_fY - forward.m_fY * left.m_fX,
                                    forward.m_fX * left.m_fX + forward.m_fY * left.m_fY);
    ASSERT_NEAR(std::fabs(sideways), 1.5707963f, 1e-3f);
    const ZrVec3 eye(headAt.m_fX + left.m_fX * 2.5f, headAt.m_fY + left.m_fY * 2.5f, headAt.m_fZ);
    ASSERT_TRUE(frame.Aim(eye, ZrVec3(headAt.m_fX, headAt.m_fY, headAt.m_fZ)));
    EnPointer<EnPixelData> ahead(frame.Shoot("person_head_ahead"));
    ASSERT_TRUE(ahead);
    EXPECT_LT(std::fabs(faceAngle()), 0.09f) << "he looks ahead first";
    // Looking ahead, the ray from the camera meets the side of his head: the face there points across it.
    FaceOnTheRay side;
    ASSERT_TRUE(WorkOutFaceOnTheRay(frame, player, headNode->GetEngineObject()->GetWorldTransform(), side));
    EXPECT_LT(-side.m_kBindNormal.m_fY, 0.7f) << "no front of his face towards the camera yet";

    ZrRefPtr<ZrEntity> mark(new ZrEntity());
    ASSERT_TRUE(mark->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    mark->SetTranslation(ZrVec3(headAt.m_fX + left.m_fX * 6.0f, headAt.m_fY + left.m_fY * 6.0f, headAt.m_fZ));
    ASSERT_TRUE(ai->SetTargetToLookAt(mark.Get()));
    for (u32 i = 0; i < 60; ++i)
        frame.Frame();
    EnPointer<EnPixelData> turned(frame.Shoot("person_head_turned"));
    ASSERT_TRUE(turned);
    const f32 angle = faceAngle();
    EXPECT_NEAR(angle, sideways, 0.09f) << "his face points at the mark";
    const ZrVec3 now = player->GetForward();
    EXPECT_GT(now.m_fX * forward.m_fX + now.m_fY * forward.m_fY, 0.999f) << "his body keeps facing ahead";
    // The camera's ray now meets the front of his face, which shows lit where the turned head bone carries it.
    FaceOnTheRay face;
    ASSERT_TRUE(WorkOutFaceOnTheRay(frame, player, headNode->GetEngineObject()->GetWorldTransform(), face));
    ASSERT_LT(face.m_fOffRay, 0.03f) << "a vertex of his face lies on the ray";
    EXPECT_GT(-face.m_kBindNormal.m_fY, 0.7f) << "the front of his face turned to the camera";
    ASSERT_TRUE(face.m_fX >= 0.0f && face.m_fY >= 0.0f && face.m_fX < Frame::MATCH_WIDTH &&
                face.m_fY < Frame::MATCH_HEIGHT);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(f32(Frame::Channel(turned.Get(), u32(face.m_fX), u32(face.m_fY), c)), face.m_afLit[c], 4.0f)
            << "his face at " << face.m_fX << "," << face.m_fY << ", channel " << c;
    ASSERT_TRUE(ai->SetTargetToLookAt(nullptr));
}

// The cursor lifts a squad player through the grounds' drag and drop on the OpenGL device at 1280 x 720: carried
// 1.5 m aside, he hangs at the carry slot's height over the cursor's ground point, his feet clear of the ground, his
// pelvis and knees showing his figure there while the place he stood shows the grounds again; put down, he falls,
// lands and stands in his stance on the ground where he was dropped, his figure shown there.
TEST(ZrPersonAnimationDrawn, ALiftedPlayerHangsOverTheCursorAndStandsWhereHeIsDropped)
{
    GroundsWithPlayer grounds;
    if (!grounds.Start())
        return;
    Frame& frame = grounds.m_kFrame;
    ZrPersonEntity* player = grounds.m_pPlayer;
    ZrPersonAnimationComponent* animation = player->GetAnimationComponent();
    ASSERT_TRUE(animation && animation->GetControllerManager());
    // The drag and drop the grounds' screen attaches to its level (its components file names it).
    ZrRefPtr<ZrDragAndDropComponent> drag(new ZrDragAndDropComponent());
    ASSERT_TRUE(frame.GetLevel()->AttachComponent(drag.Get()));
    // Attached to a running level it is activated as a level's activation does.
    ASSERT_TRUE(drag->OnActivate());
    ASSERT_TRUE(ZrPersonAiComponent::FindIn(player));

    const ZrVec3 at = player->GetTranslation();
    ASSERT_TRUE(frame.Aim(ZrVec3(at.m_fX + 3.0f, at.m_fY - 7.0f, at.m_fZ + 2.0f),
                          ZrVec3(at.m_fX + 0.75f, at.m_fY, at.m_fZ + 1.2f)));
    player->SetVisible(false);
    EnPointer<EnPixelData> behind(frame.Shoot("person_drag_behind"));
    player->SetVisible(true);
    ASSERT_TRUE(behind);

    const auto bone = [&](const char* name) {
        const ZrSceneGraphNode* node = player->GetSceneGraphNode(ZrString8(name));
        return node && node->GetEngineObject() ? node->GetEngineObject()->GetWorldTransform().m_kTranslate
                                               : EnPoint3(0.0f, 0.0f, -1000.0f);
    };
    const char* const BONES[] = {"Bip01 Pelvis", "Bip01 L Calf", "Bip01 R Calf"};
    // Where the drawn skeleton puts each bone, his figure covers what is behind him.
    const auto figureShown = [&](const EnPixelData* shot, const char* what) {
        const Frame::Projection projection = frame.CameraProjection();
        for (const char* name : BONES) {
            f32 x = 0.0f, y = 0.0f;
            ASSERT_TRUE(projection.Project(bone(name), x, y)) << what << " " << name;
            ASSERT_TRUE(x >= 0.0f && y >= 0.0f && x < Frame::MATCH_WIDTH && y < Frame::MATCH_HEIGHT)
                << what << " " << name << " " << x << "," << y;
            EXPECT_GT(Apart(shot, behind.Get(), u32(x), u32(y)), 24.0f) << what << ": his " << name << " at " << x
                                                                         << "," << y;
        }
    };
    f32 stoodX = 0.0f, stoodY = 0.0f;
    ASSERT_TRUE(frame.CameraProjection().Project(bone("Bip01 Pelvis"), stoodX, stoodY));

    // Clicked, his planner accepts, the drag and drop carries him; the cursor is on the ground 1.5 m aside.
    AcceptingPlannerScope planner(player);
    using PA = ZrPersonAnimationComponent;
    drag->AddCandidate(player);
    drag->Step(0.0f);
    ASSERT_EQ(drag->GetCarried().size(), 1u);
    EXPECT_EQ(animation->GetTaskState(), u32(PA::TASK_STATE_DRAG));
    drag->OnCursorMoved(ZrVec3(at.m_fX + 1.5f, at.m_fY, at.m_fZ));
    // Tenth-of-a-second steps: fewer frames drawn while the lift, the fall and the landing play.
    frame.SetStep(0.1f);
    for (u32 i = 0; i < 100 && animation->GetStepIndex() == 0; ++i)
        frame.Frame();
    EXPECT_EQ(animation->GetStepIndex(), 1u) << "he hangs";
    EnPointer<EnPixelData> lifted(frame.Shoot("person_drag_lifted"));
    ASSERT_TRUE(lifted);
    EXPECT_EQ(animation->GetTaskState(), u32(PA::TASK_STATE_DRAG)) << "he hangs while held";
    const ZrDragAndDropComponent::CarryRecord* record = drag->FindCarryRecord(player);
    ASSERT_TRUE(record);
    ASSERT_GT(record->m_vOffset.m_fZ, 0.2f) << "the carry slot is above the cursor";
    const ZrVec3 held = player->GetTranslation();
    EXPECT_NEAR(held.m_fX, at.m_fX + 1.5f, 0.05f);
    EXPECT_NEAR(held.m_fY, at.m_fY, 0.05f);
    EXPECT_NEAR(held.m_fZ - at.m_fZ, record->m_vOffset.m_fZ, 0.05f) << "lifted by the slot's height";
    EXPECT_GT(std::min(bone("Bip01 L Foot").m_fZ, bone("Bip01 R Foot").m_fZ) - at.m_fZ, 0.1f)
        << "his feet are off the ground";
    figureShown(lifted.Get(), "lifted");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LT(Apart(lifted.Get(), behind.Get(), u32(stoodX), u32(stoodY)), 8.0f)
        << "the place his pelvis stood at " << stoodX << "," << stoodY << " shows the grounds";

    // Put down: his AI takes the drop point; he falls, lands and stands again on the ground.
    drag->DropAll();
    EXPECT_TRUE(drag->GetCarried().empty());
    EXPECT_EQ(animation->GetTaskState(), u32(PA::TASK_STATE_DROP));
    for (u32 i = 0; i < 100 && animation->GetTaskState() != PA::TASK_STATE_XML_LOADED; ++i)
        frame.Frame();
    EXPECT_EQ(animation->GetTaskState(), u32(PA::TASK_STATE_XML_LOADED)) << "landed";
    EXPECT_TRUE(animation->IsStanding());
    EnPointer<EnPixelData> dropped(frame.Shoot("person_drag_dropped"));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("STANCE"));
    const ZrVec3 down = player->GetTranslation();
    EXPECT_NEAR(down.m_fZ, at.m_fZ, 0.05f) << "on the ground";
    EXPECT_LT(std::hypot(down.m_fX - held.m_fX, down.m_fY - held.m_fY), 1.5f) << "where he was dropped";
    figureShown(dropped.Get(), "dropped");
}

// Dragged beside the training pitch's south exercise area (12 x 8 m about its entity, its sand 8 cm up), the pointer
// off its mesh east of its east edge, a player is put down on the outline point nearest the pointer on screen: within
// a pixel of the nearest point of the area's four projected edges (straight on screen, so found exactly), and stands
// there once he has landed.
TEST(ZrPersonAnimationDrawn, APlayerDroppedBesideTheExerciseAreaIsPutDownOnItsOutlinePointNearestThePointer)
{
    GroundsWithPlayer grounds;
    if (!grounds.Start())
        return;
    Frame& frame = grounds.m_kFrame;
    ZrPersonEntity* player = grounds.m_pPlayer;
    ZrPersonAnimationComponent* animation = player->GetAnimationComponent();
    ASSERT_TRUE(animation);
    const ZrEntity* south =
        frame.GetLevel()->GetMainActivity()->FindEntityByName(ZrString8("TrainingPitch_ExerciseAreaSouth"));
    ASSERT_TRUE(south);
    ZrRefPtr<ZrPointedDragAndDrop> drag(new ZrPointedDragAndDrop());
    ASSERT_TRUE(frame.GetLevel()->AttachComponent(drag.Get()));
    ASSERT_TRUE(drag->OnActivate());

    const f32 sx = south->GetX(), sy = south->GetY(), z = 0.08f;
    ASSERT_TRUE(frame.Aim(ZrVec3(sx, sy - 24.0f, 14.0f), ZrVec3(sx, sy + 2.0f, 0.0f)));
    frame.Frame();
    const Frame::Projection projection = frame.CameraProjection();
    const auto screen = [&](f32 x, f32 y, f32 height, f32& px, f32& py) {
        return projection.Project(EnPoint3(x, y, height), px, py);
    };
    // The pointer over the ground 1 m east of the east edge.
    f32 cx = 0.0f, cy = 0.0f;
    ASSERT_TRUE(screen(sx + 7.0f, sy + 1.0f, z, cx, cy));
    const f32 corners[4][2] = {{sx - 6.0f, sy - 4.0f}, {sx + 6.0f, sy - 4.0f}, {sx + 6.0f, sy + 4.0f},
                               {sx - 6.0f, sy + 4.0f}};
    f32 best = 1e30f, bx = 0.0f, by = 0.0f;
    for (u32 side = 0; side < 4; ++side) {
        f32 ax = 0.0f, ay = 0.0f, ex = 0.0f, ey = 0.0f;
        ASSERT_TRUE(screen(corners[side][0], corners[side][1], z, ax, ay));
        ASSERT_TRUE(screen(corners[(side + 1) % 4][0], corners[(side + 1) % 4][1], z, ex, ey));
        const f32 dx = ex - ax, dy = ey - ay;
        const f32 t = std::clamp(((cx - ax) * dx + (cy - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        const f32 qx = ax + t * dx, qy = ay + t * dy;
        const f32 d = (qx - cx) * (qx - cx) + (qy - cy) * (qy - cy);
        if (d < best) {
            best = d;
            bx = qx;
            by = qy;
        }
    }
    ASSERT_GT(best, 4.0f) << "the pointer is off the outline by more than two pixels";

    AcceptingPlannerScope planner(player);
    using PA = ZrPersonAnimationComponent;
    drag->AddCandidate(player);
    drag->Step(0.0f);
    ASSERT_EQ(drag->GetCarried().size(), 1u);
    drag->m_fX = cx / f32(Frame::MATCH_WIDTH);
    drag->m_fY = cy / f32(Frame::MATCH_HEIGHT);
    drag->OnCursorMoved(ZrVec3(sx + 7.0f, sy + 1.0f, z));
    frame.SetStep(0.1f);
    for (u32 i = 0; i < 100 && animation->GetStepIndex() == 0; ++i)
        frame.Frame();
    drag->DropAll();
    EXPECT_TRUE(drag->GetCarried().empty());
    f32 px = 0.0f, py = 0.0f;
    const ZrVec3 put = player->GetTranslation();
    ASSERT_TRUE(screen(put.m_fX, put.m_fY, z, px, py));
    EXPECT_NEAR(px, bx, 1.0f) << "put down at " << put.m_fX << "," << put.m_fY;
    EXPECT_NEAR(py, by, 1.0f) << "put down at " << put.m_fX << "," << put.m_fY;
    for (u32 i = 0; i < 100 && animation->GetTaskState() != PA::TASK_STATE_XML_LOADED; ++i)
        frame.Frame();
    EXPECT_EQ(animation->GetTaskState(), u32(PA::TASK_STATE_XML_LOADED)) << "landed";
    EnPointer<EnPixelData> landed(frame.Shoot("exercise_area_drop_landed"));
    ASSERT_TRUE(landed);
    const ZrVec3 down = player->GetTranslation();
    ASSERT_TRUE(screen(down.m_fX, down.m_fY, z, px, py));
    EXPECT_NEAR(px, bx, 1.0f) << "stands at " << down.m_fX << "," << down.m_fY;
    EXPECT_NEAR(py, by, 1.0f) << "stands at " << down.m_fX << "," << down.m_fY;
}
