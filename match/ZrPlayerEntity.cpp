// ZrPlayerEntity: the player's components, modes, physics link, match kit and visual modes, and the role tests by the
// line of the formation role.
#include "match/ZrPlayerEntity.h"

#include "animation/ZrPlayerAnimationComponent.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "data/ZrMatchTypes.h"
#include "match/passing/ZrPassCalculation.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrPlayerSupportRunsComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "physics/ZrPhysicsShape.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrModel.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrPlaceComponent.h"

#include <cmath>

namespace
{
const ZrLabel8 MATCH_OTHER_ROLE("MatchOtherRole");
const ZrLabel8 ANIMATION_BALL("ball");
const ZrLabel8 SLIDING_TACKLE("SLIDINGTACKLE");
const ZrLabel8 STUMBLE("STUMBLE");
const ZrLabel8 STUMBLE_BACKWARD("STUMBLEBACKWARD");
// The training-dresses mode a match player wears in another role.
constexpr u32 OTHER_ROLE_DRESSING_MODE = 2;

// A missing component, or one already attached here, counts as attached.
bool AttachOnceAtEnd(ZrPlayerEntity* player, ZrComponent* component)
{
    if (!component || component->GetOwner() == player)
        return true;
    return player->AttachComponent(component, player->GetComponents().Size());
}

f32 RoundToHundredth(f32 v)
{
    constexpr f64 STEP = 0.01;
    return f32(std::ceil(f64(v) / STEP - 0.5) * STEP);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerEntity, "ZrPlayerEntity", ZrPlayerBaseEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerEntity, 6, nullptr)

ZrPlayerEntity::ZrPlayerEntity()
{
    for (f32& skill : m_afMatchSkills)
        skill = 0.0f;
}

ZrPlayerEntity::~ZrPlayerEntity() = default;

//-----------------------------------------------------------------------------
// Components
//-----------------------------------------------------------------------------

ZrPlayerAiComponent* ZrPlayerEntity::GetPlayerAiComponent(const ZrPlayerEntity* player)
{
    return player ? ZrRttiKindCast<ZrPlayerAiComponent>(player->GetAgentAiComponent()) : nullptr;
}

ZrPlayerAnimationComponent* ZrPlayerEntity::GetPlayerAnimationComponent(const ZrPlayerEntity* player)
{
    return player ? ZrRttiKindCast<ZrPlayerAnimationComponent>(player->GetAgentAnimationComponent()) : nullptr;
}

bool ZrPlayerEntity::HasPlayerComponents(const ZrPlayerEntity* player)
{
    return GetPlayerAiComponent(player) && GetPlayerAnimationComponent(player);
}

ZrRefPtr<ZrPersonAiComponent> ZrPlayerEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new ZrPlayerAiComponent());
}

void ZrPlayerEntity::CreatePositionComponent()
{
    m_kPosition = new ZrPlayerPositionComponent();
}

ZrPlayerPositionComponent* ZrPlayerEntity::PositionHolder()
{
    if (!m_kPosition)
        CreatePositionComponent();
    return m_kPosition.Get();
}

void ZrPlayerEntity::SetRole(u32 role)
{
    if (ZrPlayerPositionComponent* position = PositionHolder())
        position->SetPositionKind(role > ROLE_NONE ? i32(ROLE_NONE) : i32(role));
    // The keeper's animations (stances, dives, catches, smothers) are looked up by this group: without it every one
    // of them is refused to him and he never saves a ball.
    static const ZrLabel8 s_kGoalkeepers("Goalkeepers");
    const bool keeper = IsGoalkeeper();
    if (keeper && !IsInGroup(s_kGoalkeepers))
        AddGroupLabel(s_kGoalkeepers);
    else if (!keeper && IsInGroup(s_kGoalkeepers))
        RemoveGroupLabel(s_kGoalkeepers);
}

u32 ZrPlayerEntity::GetRole() const
{
    const i32 position = m_kPosition ? m_kPosition->GetPosition() : i32(ROLE_NONE);
    return position < 0 || position > i32(ROLE_NONE) ? ROLE_NONE : u32(position);
}

void ZrPlayerEntity::SetLine(u32 line)
{
    if (ZrPlayerPositionComponent* position = PositionHolder())
        position->SetLine(i32(line));
}

void ZrPlayerEntity::CreateMarkingComponent()
{
    m_kMarking = new ZrPlayerMarkingComponent();
}

void ZrPlayerEntity::CreateTasksComponent()
{
    m_kTasks = new ZrPlayerTasksComponent();
}

void ZrPlayerEntity::CreateTrainingTasksComponent()
{
    m_kTrainingTasks = new ZrPlayerTrainingTasksComponent();
}

void ZrPlayerEntity::CreateSupportRunsComponent()
{
    m_kSupportRuns = new ZrPlayerSupportRunsComponent();
}

void ZrPlayerEntity::CreatePassCalculation()
{
    m_kPassCalculation = new ZrPassCalculation();
}

void ZrPlayerEntity::CreateComponents()
{
    ZrPlayerBaseEntity::CreateComponents();
    if (!m_kPosition)
        CreatePositionComponent();
    if (!m_kMarking)
        CreateMarkingComponent();
    if (!m_kTasks)
        CreateTasksComponent();
    if (!m_kTrainingTasks)
        CreateTrainingTasksComponent();
    if (!m_kSupportRuns)
        CreateSupportRunsComponent();
    if (!m_kPassCalculation)
        CreatePassCalculation();
}

bool ZrPlayerEntity::AttachComponents()
{
    // Every attachment is tried whatever the others answer.
    bool ok = ZrPlayerBaseEntity::AttachComponents();
    ZrComponent* const parts[] = {m_kSupportRuns.Get(),      m_kPosition.Get(),      m_kMarking.Get(),
                                  m_kPassCalculation.Get(), m_kTrainingTasks.Get(), m_kTasks.Get()};
    for (ZrComponent* component : parts)
        ok = AttachOnceAtEnd(this, component) && ok;
    return ok;
}

//-----------------------------------------------------------------------------
// Modes and placing
//-----------------------------------------------------------------------------

void ZrPlayerEntity::SetMode(u32 mode)
{
    if (mode == MODE_MATCH) {
        if (m_kTrainingTasks)
            m_kTrainingTasks->SetNoTraining();
        if (m_kTasks)
            m_kTasks->ChooseDefaultTask(false);
    } else if (mode == MODE_TRAINING) {
        if (m_kTasks)
            m_kTasks->ReturnToNullTask();
    } else if (mode == MODE_NONE) {
        if (m_kTrainingTasks)
            m_kTrainingTasks->SetNoTraining();
        if (m_kTasks)
            m_kTasks->ReturnToNullTask();
    }
    ZrPlayerBaseEntity::SetMode(mode);
}

bool ZrPlayerEntity::DetachFromLevel(bool value)
{
    if (m_kTasks)
        m_kTasks->DropMatchContext();
    return ZrPlayerBaseEntity::DetachFromLevel(value);
}

bool ZrPlayerEntity::AttachToLevel()
{
    if (!ZrPlayerBaseEntity::AttachToLevel())
        return false;
    SetMode(MODE_NONE);
    return true;
}

void ZrPlayerEntity::ResetAtPosition(f32 x, f32 y, f32 z)
{
    Teleport(x, y, z);
    SetTranslation(ZrVec3(x, y, z));
    if (m_kPosition)
        m_kPosition->Reset();
    if (m_kMarking)
        m_kMarking->Reset();
    if (m_kTasks)
        m_kTasks->Reset();
    if (m_kTrainingTasks)
        m_kTrainingTasks->Reset();
    if (m_kSupportRuns)
        m_kSupportRuns->Reset();
    if (m_kPassCalculation)
        m_kPassCalculation->Reset();
}

//-----------------------------------------------------------------------------
// Match queries
//-----------------------------------------------------------------------------

ZrVec3 ZrPlayerEntity::GetRoundedPosition(const ZrPlayerEntity* player)
{
    const ZrPlayerAiComponent* ai = GetPlayerAiComponent(player);
    const ZrEntity* owner = ai ? ZrRttiKindCast<ZrEntity>(ai->GetOwner()) : player;
    const ZrVec3 p = owner ? owner->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    return ZrVec3(RoundToHundredth(p.m_fX), RoundToHundredth(p.m_fY), RoundToHundredth(p.m_fZ));
}

bool ZrPlayerEntity::IsFreeToAct(const ZrPlayerEntity* player)
{
    const ZrPlayerAiComponent* ai = GetPlayerAiComponent(player);
    const ZrPlayerAnimationComponent* animation = GetPlayerAnimationComponent(player);
    if (!ai || !animation)
        return true;
    if (animation->GetObjectLabel() == SLIDING_TACKLE || animation->IsFalling())
        return false;
    const ZrLabel8 state = ai->GetCurrentAnimationState();
    return state != STUMBLE && state != STUMBLE_BACKWARD;
}

u32 ZrPlayerEntity::GetMatchKit(const ZrPlayerEntity* player, bool)
{
    // The match manager keeps no kit entries yet: without a team or entries, none.
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    if (!tasks || !tasks->GetTeam())
        return 0;
    return 0;
}

//-----------------------------------------------------------------------------
// Physics
//-----------------------------------------------------------------------------

bool ZrPlayerEntity::AttachToPhysicsScene(ZrPlayerEntity* player, ZrPhysicsScene* scene)
{
    if (!player || !scene)
        return false;
    if (player->m_kPhysicsScene) {
        ZR_LOG_ERROR("%s is already attached to %s\n", player->GetDebugName().CStr(),
                     player->m_kPhysicsScene->GetDebugName().CStr());
        return false;
    }
    // The physics objects component comes with the physics layer: a player without one is attached.
    player->m_kPhysicsScene = scene;
    return true;
}

bool ZrPlayerEntity::DetachFromPhysicsScene(ZrPlayerEntity* player)
{
    if (!player || !player->m_kPhysicsScene)
        return false;
    player->m_kPhysicsScene = nullptr;
    return true;
}

void ZrPlayerEntity::SetCollisionBodyActive(bool active)
{
    // The collision shapes of every actor his physics component holds; the contact skin comes back when on.
    constexpr f32 CONTACT_SKIN = 0.4f;
    if (const ZrPhysicsObjectsComponent* physics = ZrPhysicsObjectsComponent::FindIn(this)) {
        for (u32 i = 0; i < physics->GetPhysicsObjectCount(); ++i) {
            ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(physics->GetPhysicsObject(i));
            for (u32 s = 0; actor && s < actor->GetPhysicsShapeCount(); ++s) {
                ZrPhysicsShape* shape = actor->GetPhysicsShape(s);
                if (!shape)
                    continue;
                shape->SetShapeFlag(ZrPhysicsShape::SF_DISABLE_COLLISION, !active);
                if (active)
                    shape->SetSkinWidth(CONTACT_SKIN);
            }
        }
    }
    m_bCollisionBodyActive = active;
}

void ZrPlayerEntity::SetPhysicsCollisions(ZrPlayerEntity* player, bool enabled)
{
    if (player)
        player->m_bPhysicsCollisions = enabled;
}

//-----------------------------------------------------------------------------
// Visual modes
//-----------------------------------------------------------------------------

void ZrPlayerEntity::ChangeVisualMode(ZrPlayerEntity* player, ZrLabel8 mode)
{
    if (!player)
        return;
    if (mode == MATCH_OTHER_ROLE && !player->HasVisualMode(MATCH_OTHER_ROLE)) {
        const ZrPlayerPositionComponent* position = player->GetPositionComponent();
        const bool goalkeeperKit = position && position->PlaysInGoal();
        const u32 kit = GetMatchKit(player, goalkeeperKit);
        const ZrPlayerDataComponent* data = player->GetDataComponent();
        const ZrPlayerData row = data ? data->GetPlayerData() : ZrPlayerData();
        ZrRefPtr<ZrModel> dresses = ZrEntityFactory::LoadTrainingDressesModel(
            row, OTHER_ROLE_DRESSING_MODE, goalkeeperKit, kit, 0, true, false, false);
        player->RegisterVisualModeModel(MATCH_OTHER_ROLE, ZrString8(), ZrString8(), dresses.Get());
    }
    ZrPlaceComponent* place = ZrPlaceComponent::GetOrCreateComponent(player);
    ZrObject* remembered = place ? place->GetPlace() : nullptr;
    const bool placed = place && place->IsPlaceSet();
    if (place)
        place->UnsetPlace();
    player->PushVisualMode(mode, false);
    if (place && placed)
        place->SetPlace(remembered);
    if (ZrReplayTimeLineManager* lines = ZrReplayTimeLineManager::Instance())
        lines->ClearTimeLines();
}

ZrPlayerEntity* ZrPlayerEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrPlayerEntity*>(object);
}

bool ZrPlayerEntity::IsPlayerOnPitch(const ZrPlayerEntity* player)
{
    if (!player)
        return false;
    // A placed player's line is his position code, which substitutions and sendings-off change; the set-up's state
    // only until then.
    if (player->m_kPosition && player->m_kPosition->IsLinePlaced())
        return player->m_kPosition->GetLine() >= 0 && u32(player->m_kPosition->GetLine()) <= LINE_ATTACKER;
    return player->m_uMatchState <= LAST_ON_PITCH_STATE;
}

u32 ZrPlayerEntity::GetLineOfPositionRole(u32 role)
{
    if (role == ZrMatchTypes::GOALKEEPER)
        return 0;
    if (role <= ZrMatchTypes::SWEEPER)
        return 1;
    if (role <= ZrMatchTypes::CENTRALMIDFIELDOF3)
        return 2;
    if (role <= ZrMatchTypes::FORWARDOF3)
        return LINE_ATTACKER;
    return LINE_BENCH;
}

bool ZrPlayerEntity::IsGoalkeeper() const
{
    return GetLineOfPositionRole(GetRole()) == 0;
}

bool ZrPlayerEntity::IsDefence() const
{
    return GetLineOfPositionRole(GetRole()) == 1;
}

bool ZrPlayerEntity::IsMidfield() const
{
    return GetLineOfPositionRole(GetRole()) == 2;
}

bool ZrPlayerEntity::IsAttack() const
{
    return GetLineOfPositionRole(GetRole()) == LINE_ATTACKER;
}

u32 ZrPlayerEntity::GetLine() const
{
    if (m_kPosition && m_kPosition->IsLinePlaced())
        return m_kPosition->GetLine() < 0 ? LINE_OFF : u32(m_kPosition->GetLine());
    if (m_uMatchState == BENCH_STATE)
        return LINE_BENCH;
    const u32 line = GetLineOfPositionRole(GetRole());
    return m_uMatchState > LAST_ON_PITCH_STATE || line == LINE_BENCH ? LINE_OFF : line;
}

