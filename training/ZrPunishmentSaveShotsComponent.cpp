// ZrPunishmentSaveShotsComponent: the objects file, the draws, the keeper's turns and the throws.
#include "training/ZrPunishmentSaveShotsComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrSimpleAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrString.h"
#include "core/ZrText.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "match/ZrBallEntity.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrComponent.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPunishmentSaveShotsComponent, "ZrPunishmentSaveShotsComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPunishmentSaveShotsComponent, 6, nullptr)

namespace
{
using namespace ZrTrainingDrills;
using ZrMatchVector::AddScaled;

// 2^-23: an object nearer than the threshold by at least this touches the keeper.
constexpr f32 TOUCH_MARGIN = 1.1920929e-07f;
// Longer attribute texts are refused: no object needs them.
constexpr u32 MAX_TEXT = 256;

const ZrLabel8 CLEAN("TRAININGSAVESHOTSCLEAN");
const ZrLabel8 DODGE("TRAININGSAVESHOTSDODGE");
const ZrLabel8 PARRY("TRAININGSAVESHOTSPARRY");
const ZrLabel8 PARRY_BURST("TRAININGSAVESHOTSPARRYBURST");
const ZrLabel8 MISS_SAVE("EventGoalieMissSave");
const ZrLabel8 CATCH_SAVE("EventGoalieCatchSave");

bool Holds(const ZrStringBase16& text, const char16_t* word)
{
    return std::u16string_view(text.CStr(), text.Length()).find(word) != std::u16string_view::npos;
}

} // namespace

ZrPunishmentSaveShotsComponent::ZrPunishmentSaveShotsComponent()
{
    SetName(ZrString8("PunishmentSaveShotsComponent"));
    LoadObjects(ZrPath::FromSetting("ZR_PUNISHMENT_SAVE_SHOTS_PATH", g_kPunishmentSaveShotsPath,
                                    u"Scripts\\Gameplay\\TrainingExercises\\PunishmentSaveShotsObjectsToThrow.xml"));
}

ZrPunishmentSaveShotsComponent::~ZrPunishmentSaveShotsComponent() = default;

//-----------------------------------------------------------------------------
// The objects file
//-----------------------------------------------------------------------------
bool ZrPunishmentSaveShotsComponent::LoadObjects(const ZrPath& path)
{
    m_aObjectsToThrow.clear();
    m_fTotalProbability = 0.0f;
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->LoadDocument(path) : ZrRefPtr<ZrXmlNode>();
    bool loaded = false;
    if (!root)
        ZR_LOG_WARNING("Error parsing %s. Last error = %s\n", ZrToUtf8(path).CStr(), "the file cannot be read");
    else
        loaded = LoadObjectsFrom(root.Get());
    if (!loaded)
        ZR_LOG_ERROR("%s", "ZrPunishmentSaveShotsComponent, xml file not found!\n");
    return loaded;
}

bool ZrPunishmentSaveShotsComponent::LoadObjectsFrom(const ZrXmlNode* root)
{
    m_aObjectsToThrow.clear();
    m_fTotalProbability = 0.0f;
    if (!root || !(root->GetName() == u"config")) {
        ZR_LOG_WARNING("Unexpected tag %s looking for <config />\n",
                       root ? ZrNarrow(root->GetName()).CStr() : "(none)");
        return false;
    }
    // From the last child to the first, so the list holds the objects in reverse file order.
    for (u32 i = root->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* child = root->GetChild(i);
        if (!(child->GetName() == u"object"))
            continue;
        if (m_aObjectsToThrow.size() >= MAX_OBJECTS) {
            ZR_LOG_WARNING("The objects to throw are at most %u; the rest are left out\n", MAX_OBJECTS);
            return false;
        }
        if (!ReadObject(child))
            return false;
    }
    return true;
}

bool ZrPunishmentSaveShotsComponent::ReadObject(const ZrXmlNode* node)
{
    ZrString16 name;
    ZrString16 path;
    ZrString16 probability;
    ZrString16 actions;
    if (!node->FindAttribute(ZrConstString16(u"name"), name)) {
        ZR_LOG_WARNING("%s", "Object has no name!\n");
        return false;
    }
    if (!node->FindAttribute(ZrConstString16(u"path"), path)) {
        ZR_LOG_WARNING("%s", "Object has no path!\n");
        return false;
    }
    if (!node->FindAttribute(ZrConstString16(u"probability"), probability)) {
        ZR_LOG_WARNING("%s", "Object has no probability!\n");
        return false;
    }
    if (!node->FindAttribute(ZrConstString16(u"action_type"), actions)) {
        ZR_LOG_WARNING("%s", "Object has no reaction to it!\n");
        return false;
    }
    if (name.Length() > MAX_TEXT || actions.Length() > MAX_TEXT) {
        ZR_LOG_WARNING("An object's name and reactions are at most %u characters\n", MAX_TEXT);
        return false;
    }
    // Only a description below the game data's folder is made.
    if (path.IsEmpty() || path.Length() > MAX_TEXT || !ZrPath::StaysBelowItsFolder(path) || !ZrPath(path).IsValid()) {
        ZR_LOG_WARNING("Object %s has no path below the game data\n", ZrNarrow(name).CStr());
        return false;
    }
    const char16_t* cursor = probability.CStr();
    f32 weight = 0.0f;
    if (probability.IsEmpty() || !ZrParseFloat16(&cursor, &weight) || *cursor != 0 || !std::isfinite(weight) ||
        weight < 0.0f || weight > MAX_WEIGHT) {
        ZR_LOG_WARNING("Object %s has no probability from 0 to %g\n", ZrNarrow(name).CStr(), f64(MAX_WEIGHT));
        return false;
    }
    ObjectToThrow object;
    object.m_kName = ZrLabel8(ZrNarrow(name));
    object.m_fProbability = weight;
    object.m_uActionMask = ParseActionMask(actions);
    object.m_kPath = ZrPath(path);
    m_aObjectsToThrow.push_back(object);
    m_fTotalProbability += weight;
    return true;
}

u8 ZrPunishmentSaveShotsComponent::ParseActionMask(const ZrStringBase16& text)
{
    u8 mask = 0;
    mask |= Holds(text, u"save") ? u8(SHOT_SAVE) : u8(0);
    mask |= Holds(text, u"clean") ? u8(SHOT_CLEAN) : u8(0);
    mask |= Holds(text, u"parry") ? u8(SHOT_PARRY) : u8(0);
    mask |= Holds(text, u"dodge") ? u8(SHOT_DODGE) : u8(0);
    return mask;
}

//-----------------------------------------------------------------------------
// The draws
//-----------------------------------------------------------------------------
i32 ZrPunishmentSaveShotsComponent::PickObject(const std::vector<ObjectToThrow>& objects, f32 total, f32 p)
{
    if (!(total > 0.0f))
        return -1;
    f32 sum = 0.0f;
    i32 lastPositive = -1;
    for (u32 i = 0; i < objects.size(); ++i) {
        sum += objects[i].m_fProbability;
        if (sum > p)
            return i32(i);
        if (objects[i].m_fProbability > 0.0f)
            lastPositive = i32(i);
    }
    // The draw reached the total (the generator's float reaches 1.0): the last object that can be drawn.
    return lastPositive;
}

i32 ZrPunishmentSaveShotsComponent::DrawObject()
{
    if (!(m_fTotalProbability > 0.0f))
        return -1;
    const f32 p = GetRandom().GetRandomFloat() * m_fTotalProbability;
    return PickObject(m_aObjectsToThrow, m_fTotalProbability, p);
}

u32 ZrPunishmentSaveShotsComponent::DrawShotKind(u8 mask)
{
    u32 kinds[4];
    u32 count = 0;
    for (u32 kind : {u32(SHOT_SAVE), u32(SHOT_CLEAN), u32(SHOT_DODGE), u32(SHOT_PARRY)})
        if (mask & kind)
            kinds[count++] = kind;
    if (count == 0)
        return SHOT_SAVE;
    return kinds[GetRandom().Next() % count];
}

//-----------------------------------------------------------------------------
// Geometry
//-----------------------------------------------------------------------------
ZrVec3 ZrPunishmentSaveShotsComponent::SideOfUp() const
{
    // up x D.
    const ZrVec3& d = GetGoalDirection();
    return ZrVec3(-d.m_fY, d.m_fX, 0.0f);
}

ZrVec3 ZrPunishmentSaveShotsComponent::ComputeShotTarget(u32 kind)
{
    ZrVec3 target = GetGoalPosition();
    switch (kind) {
    case SHOT_SAVE: {
        ZrRandUint& random = GetRandom();
        const u32 r1 = random.Next();
        const u32 r2 = random.Next();
        const u32 r3 = random.Next();
        target.m_fZ += g_fPunishmentSaveShotsShotSaveZ + 0.1f * f32(r1 % 10);
        const f32 aside = 0.1f * f32(r2 % 30);
        target = AddScaled(target, SideOfUp(), r3 % 2 == 0 ? aside : -aside);
        break;
    }
    case SHOT_CLEAN:
        target.m_fZ += g_fPunishmentSaveShotsShotCleanZ;
        break;
    case SHOT_DODGE:
        target.m_fZ += g_fPunishmentSaveShotsShotDodgeZ;
        break;
    case SHOT_PARRY:
        target.m_fZ += g_fPunishmentSaveShotsShotParryZ;
        break;
    default:
        target.m_fZ += g_fPunishmentSaveShotsShotBurstZ;
        break;
    }
    return target;
}

ZrVec3 ZrPunishmentSaveShotsComponent::ComputeKnockAwayTarget(const ZrVec3& ground)
{
    const u32 r = GetRandom().Next();
    const ZrVec3 aside = AddScaled(ground, SideOfUp(), 0.5f - 0.1f * f32(r % 10));
    return AddScaled(aside, GetGoalDirection(), 2.0f);
}

ZrVec3 ZrPunishmentSaveShotsComponent::ComputeRowPlace(u32 i, u32 n) const
{
    // S = D x up.
    const ZrVec3& d = GetGoalDirection();
    const ZrVec3 s(d.m_fY, -d.m_fX, 0.0f);
    const f32 b = g_fPunishmentSaveShotsBiggestObjectSize;
    return AddScaled(AddScaled(m_vSpawnPoint, s, -f32(n) * b * 0.5f), s, f32(i) * b);
}

//-----------------------------------------------------------------------------
// Set-up
//-----------------------------------------------------------------------------
void ZrPunishmentSaveShotsComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
    DeterminePitch(position);
    SetGoalNearestTo(position);
    ZrEntity* machine = nullptr;
    const ZrTrainingExercise* exercise = GetTrainingExercise();
    if (auto* module = exercise ? ZrRttiKindCast<ZrLinkProvider::Module>(exercise->GetScene()) : nullptr)
        for (u32 i = 0; i < module->GetElementCount(); ++i) {
            ZrEntity* entity = ZrRttiKindCast<ZrEntity>(module->GetElement(i));
            if (entity && std::strstr(entity->GetName().CStr(), "BallMachine"))
                machine = entity;
        }
    SetBallMachine(machine);
}

void ZrPunishmentSaveShotsComponent::SetBallMachine(ZrEntity* machine)
{
    m_kBallMachine = machine;
    m_vSpawnPoint = ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX);
    const ZrSceneGraphNode* spawn = machine ? machine->GetSceneGraphNode(ZrString8("D_Ball_Spawn")) : nullptr;
    if (spawn) {
        const ZrVec3 local = spawn->GetLocalTranslation();
        const ZrVec3 turned = machine->GetRotation().Transform(local);
        const ZrVec3 at = machine->GetTranslation();
        m_vSpawnPoint = ZrVec3(turned.m_fX + at.m_fX, turned.m_fY + at.m_fY, turned.m_fZ + at.m_fZ);
    }
    // Without the spawn point nothing is laid out: the objects would stand around an unset point.
    if (!HasSpawnPoint())
        return;
    const u32 n = u32(m_aObjectsToThrow.size());
    for (u32 i = 0; i < n; ++i) {
        ObjectToThrow& object = m_aObjectsToThrow[i];
        ZrRefPtr<ZrBallEntity> entity = CreateObject(object.m_kPath, ComputeRowPlace(i, n));
        if (object.m_spEntity && object.m_spEntity != entity)
            DropObject(object);
        object.m_spEntity = entity;
        if (entity)
            entity->SetVisible(false);
    }
}

ZrRefPtr<ZrBallEntity> ZrPunishmentSaveShotsComponent::CreateObject(const ZrPath& path, const ZrVec3& position)
{
    return CreateBall(path, true, position);
}

void ZrPunishmentSaveShotsComponent::DropObject(ObjectToThrow& object)
{
    ZrBallEntity* ball = object.m_spEntity.Get();
    if (!ball)
        return;
    if (m_kCurrentObject == ball)
        m_kCurrentObject = nullptr;
    ball->LeavePhysicsScene();
    if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
        activity->DetachEntity(ball);
    object.m_spEntity = nullptr;
}

bool ZrPunishmentSaveShotsComponent::OnTargetDetach(bool bulk)
{
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kKeeper.Get()))
        ai->SetBall(nullptr);
    for (ObjectToThrow& object : m_aObjectsToThrow)
        DropObject(object);
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}

void ZrPunishmentSaveShotsComponent::SetVisible(bool visible)
{
    ZrTrainingExerciseComponent::SetVisible(visible);
    for (ObjectToThrow& object : m_aObjectsToThrow)
        if (object.m_spEntity)
            object.m_spEntity->SetVisible(false);
    if (m_kCurrentObject)
        m_kCurrentObject->SetVisible(visible);
}

//-----------------------------------------------------------------------------
// Players and turns
//-----------------------------------------------------------------------------
bool ZrPunishmentSaveShotsComponent::IsKeeper(const ZrEntity* entity) const
{
    return entity && m_kKeeper && static_cast<const ZrEntity*>(m_kKeeper.Get()) == entity;
}

std::vector<ZrPlayerBaseEntity*> ZrPunishmentSaveShotsComponent::GetQueue() const
{
    std::vector<ZrPlayerBaseEntity*> queue;
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : m_aQueue)
        queue.push_back(player.Get());
    return queue;
}

bool ZrPunishmentSaveShotsComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    AddParticipant(player);
    m_aQueue.push_back(ZrRefPtr<ZrPlayerBaseEntity>(player));
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(player))
        ai->SetPitchType(GetPitchLabel());
    LineUpQueue();
    RollInjuryRisk(player);
    return true;
}

bool ZrPunishmentSaveShotsComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return true;
    if (IsKeeper(player))
        OnPause();
    m_aQueue.erase(std::remove_if(m_aQueue.begin(), m_aQueue.end(),
                                  [player](const ZrRefPtr<ZrPlayerBaseEntity>& p) { return p.Get() == player; }),
                   m_aQueue.end());
    LineUpQueue();
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

void ZrPunishmentSaveShotsComponent::LineUpQueue()
{
    const ZrVec3& d = GetGoalDirection();
    const ZrVec3 s(d.m_fY, -d.m_fX, 0.0f);
    const ZrVec3 start = AddScaled(AddScaled(GetGoalPosition(), d, 1.0f), s, g_fPunishmentSaveShotsQueueDist);
    PlaceQueue(GetQueue(), start, s, ZrVec3(-s.m_fX, -s.m_fY, 0.0f), !m_kKeeper, false);
}

void ZrPunishmentSaveShotsComponent::ChooseNextKeeper()
{
    if (m_kKeeper || m_aQueue.empty())
        return;
    m_kKeeper = m_aQueue.front();
    m_aQueue.erase(m_aQueue.begin());
    SendKeeperBack();
}

void ZrPunishmentSaveShotsComponent::SendKeeperBack()
{
    if (m_kKeeper)
        SendPlayerTo(GetGoalPosition(), m_kKeeper.Get(), GetGoalDirection(), false);
}

void ZrPunishmentSaveShotsComponent::OnPause()
{
    if (ZrPlayerBaseEntity* keeper = m_kKeeper.Get()) {
        m_aQueue.push_back(m_kKeeper);
        if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(keeper))
            tasks->SetNoTraining();
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(keeper))
            ai->GoWait(true);
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(keeper))
            ai->SetBall(nullptr);
        m_kKeeper = nullptr;
    }
    ResetObjects();
    m_fReadyTime = 0.0f;
    m_eShotKind = SHOT_SAVE;
    m_uShotsTaken = 0;
}

void ZrPunishmentSaveShotsComponent::ChangeKeeper()
{
    OnPause();
    RestartExercise();
    LineUpQueue();
}

void ZrPunishmentSaveShotsComponent::AfterReaction()
{
    if (m_uShotsTaken <= g_uPunishmentSaveShotsShotsToChangeKeeper)
        SendKeeperBack();
    else
        ChangeKeeper();
}

bool ZrPunishmentSaveShotsComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (event == READY) {
        if (player && IsKeeper(player)) {
            if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(player))
                tasks->SetControlledByExercise(true, GetGoalPosition(), GetGoalDirection());
            RunKeeperAnimation(READY_TO_SAVE);
            ResetObjects();
            m_fReadyTime = GetLevelClock();
            return true;
        }
        if (player && !m_kKeeper) {
            ChooseNextKeeper();
            return true;
        }
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, ZrLabel8("EventPlayerReadyInQueue"));
    }
    const bool burstEnd = event == PARRY_BURST;
    const bool reaction = event == CLEAN || event == DODGE || event == PARRY || event == PUNCH_SAVE ||
                          event == MISS_SAVE;
    const bool caught = event == CATCH_SAVE;
    if (!burstEnd && !reaction && !caught)
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    if (!player || !IsKeeper(player))
        return true;
    if (burstEnd) {
        if (m_uShotsTaken <= g_uPunishmentSaveShotsShotsToChangeKeeper) {
            ResetObjects();
            m_eShotKind = SHOT_SAVE;
            SendKeeperBack();
        } else {
            ChangeKeeper();
        }
        return true;
    }
    if (caught) {
        // Out of his hands and thrown away, so the next object finds them free.
        if (m_kCurrentObject)
            m_kCurrentObject->SetOwnerPlayer(nullptr);
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(player)) {
            ai->SetCurrentAnimationState(ZrLabel8());
            ai->SetBallAttachment(ZrLabel8());
        }
        if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(player))
            tasks->DeflectBall();
    }
    AfterReaction();
    return true;
}

//-----------------------------------------------------------------------------
// The update and the throws
//-----------------------------------------------------------------------------
void ZrPunishmentSaveShotsComponent::Update(ZrUpdateContext&)
{
    if (IsPaused() || GetParticipants().empty())
        return;
    UpdateRounds();
    if (m_fReadyTime == 0.0f) {
        CheckCollision();
        return;
    }
    if (GetLevelClock() - m_fReadyTime <= g_fPunishmentSaveShotsTimeOffset)
        return;
    const u32 r = GetRandom().Next() % 100;
    if (r < g_uPunishmentSaveShotsBurstProbabilityPercentage)
        ThrowBurst();
    else
        ThrowSingle();
    m_fReadyTime = 0.0f;
}

void ZrPunishmentSaveShotsComponent::RunKeeperAnimation(ZrLabel8 animation)
{
    if (ZrPersonAiComponent* ai = m_kKeeper ? ZrPersonAiComponent::FindIn(m_kKeeper.Get()) : nullptr)
        ai->RunAnimation(animation, ZrLabel8());
}

bool ZrPunishmentSaveShotsComponent::CanThrow()
{
    if (!m_kKeeper)
        return false;
    if (!HasSpawnPoint()) {
        if (!m_bWarnedNoMachine)
            ZR_LOG_WARNING("%s", "The save-shots punishment has no ball machine with a D_Ball_Spawn node: nothing "
                                 "is thrown\n");
        m_bWarnedNoMachine = true;
        return false;
    }
    return true;
}

void ZrPunishmentSaveShotsComponent::ReadyObject(ObjectToThrow& object)
{
    ZrBallEntity* ball = object.m_spEntity.Get();
    m_kCurrentObject = ball;
    if (!ball)
        return;
    m_vObjectRestPosition = ball->GetTranslation();
    if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kKeeper.Get()))
        ai->SetBall(ball);
    ball->Teleport(m_vSpawnPoint);
    if (IsVisible())
        ball->SetVisible(true);
}

void ZrPunishmentSaveShotsComponent::Shoot(const ZrVec3& target, f32 power, bool thrown)
{
    m_vShotTarget = target;
    if (ZrPlayerTrainingTasksComponent* tasks =
            m_kKeeper ? ZrPlayerTrainingTasksComponent::FindIn(m_kKeeper.Get()) : nullptr)
        tasks->KickBall(target, 0.0f, power, false, true);
    ZrComponent* found = thrown && m_kBallMachine
                             ? m_kBallMachine->GetComponentByRtti(ZrSimpleAnimationComponent::GetStaticRtti())
                             : nullptr;
    auto* animation = static_cast<ZrSimpleAnimationComponent*>(found);
    if (animation) {
        const ZrLabel8 sequence("generic_sequence");
        if (animation->GetSequences().count(sequence.m_uValue)) {
            animation->StopSequence();
            animation->StartSequence(sequence);
        }
    }
}

void ZrPunishmentSaveShotsComponent::ThrowSingle()
{
    if (!CanThrow())
        return;
    ResetObjects();
    const i32 drawn = DrawObject();
    // No object can be drawn (none, or every weight 0): no shot.
    if (drawn < 0 || !m_aObjectsToThrow[u32(drawn)].m_spEntity)
        return;
    ObjectToThrow& object = m_aObjectsToThrow[u32(drawn)];
    m_eShotKind = DrawShotKind(object.m_uActionMask);
    ReadyObject(object);
    Shoot(ComputeShotTarget(m_eShotKind), g_fPunishmentSaveShotsShotPower, true);
    ++m_uShotsTaken;
    ++m_uThrows;
    switch (m_eShotKind) {
    case SHOT_SAVE:
        if (ZrPlayerAiComponent* ai = DrillPlayerAi(m_kKeeper.Get()))
            ai->RequestSave(ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), GetLevelClock());
        break;
    case SHOT_CLEAN:
        RunKeeperAnimation(CLEAN);
        break;
    case SHOT_DODGE:
        RunKeeperAnimation(DODGE);
        break;
    default:
        RunKeeperAnimation(PARRY);
        break;
    }
}

void ZrPunishmentSaveShotsComponent::ThrowBurst()
{
    if (!CanThrow() || m_aObjectsToThrow.empty())
        return;
    const bool first = m_eShotKind != SHOT_BURST;
    if (first) {
        m_kBurstCursor = 0;
        m_eShotKind = SHOT_BURST;
    }
    m_kBurstCursor = (m_kBurstCursor + 1) % u32(m_aObjectsToThrow.size());
    ReadyObject(m_aObjectsToThrow[m_kBurstCursor]);
    if (!m_kCurrentObject)
        return;
    ZrVec3 target = GetGoalPosition();
    target.m_fZ += g_fPunishmentSaveShotsShotBurstZ;
    Shoot(target, g_fPunishmentSaveShotsBurstShotPower, true);
    if (first) {
        ++m_uShotsTaken;
        ++m_uThrows;
        RunKeeperAnimation(PARRY_BURST);
    }
}

bool ZrPunishmentSaveShotsComponent::CheckCollision()
{
    if (!m_kCurrentObject || !m_kKeeper ||
        !(m_eShotKind == SHOT_CLEAN || m_eShotKind == SHOT_PARRY || m_eShotKind == SHOT_BURST))
        return false;
    ZrVec3 ground = m_kCurrentObject->GetTranslation();
    ground.m_fZ = 0.0f;
    const ZrVec3 keeper = m_kKeeper->GetTranslation();
    const ZrVec3 d(ground.m_fX - keeper.m_fX, ground.m_fY - keeper.m_fY, ground.m_fZ - keeper.m_fZ);
    f32 threshold = g_fPunishmentSaveShotsSqrCollisionDistance;
    if (const ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(m_kKeeper.Get()))
        threshold = ai->ScaleByFrameTime(threshold);
    if (m_eShotKind == SHOT_BURST)
        threshold *= 2.0f;
    if (!(d.SquaredLength() < threshold - TOUCH_MARGIN))
        return false;
    Shoot(ComputeKnockAwayTarget(ground), g_fPunishmentSaveShotsShotPower, false);
    if (m_eShotKind == SHOT_BURST)
        ThrowBurst();
    return true;
}

void ZrPunishmentSaveShotsComponent::ResetObjects()
{
    if (m_eShotKind != SHOT_BURST) {
        if (m_kCurrentObject) {
            m_kCurrentObject->SetVisible(false);
            if (m_vObjectRestPosition.m_fX != FLT_MAX)
                m_kCurrentObject->Teleport(m_vObjectRestPosition);
        }
        m_kCurrentObject = nullptr;
        return;
    }
    m_kBurstCursor = 0;
    m_kCurrentObject = nullptr;
    const u32 n = u32(m_aObjectsToThrow.size());
    for (u32 i = 0; i < n; ++i)
        if (ZrBallEntity* ball = m_aObjectsToThrow[i].m_spEntity.Get()) {
            ball->SetVisible(false);
            if (HasSpawnPoint())
                ball->Teleport(ComputeRowPlace(i, n));
        }
}
