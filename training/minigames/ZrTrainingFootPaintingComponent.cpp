// ZrTrainingFootPaintingComponent: canvases, chairs and the painters' sitting down.
#include "training/minigames/ZrTrainingFootPaintingComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrTagList.h"

#include <cfloat>
#include <cstring>

namespace
{
const ZrLabel8 g_kPaintingSitDown("SITDOWNSIMPLECHAIR");
const ZrLabel8 g_kPaintingVisualMode("FootPaintingExercise");
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingFootPaintingComponent, "ZrTrainingFootPaintingComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingFootPaintingComponent,
                             6, nullptr)

ZrTrainingFootPaintingComponent::ZrTrainingFootPaintingComponent()
{
    SetName(ZrString8("TrainingFootPaintingComponent"));
}

ZrTrainingFootPaintingComponent::~ZrTrainingFootPaintingComponent() = default;

bool ZrTrainingFootPaintingComponent::OnTargetAttach()
{
    if (!ZrTrainingExerciseComponent::OnTargetAttach())
        return false;
    m_kCanvases.clear();
    const std::vector<ZrEntity*> objects = FindLocationObjects("");
    for (ZrEntity* object : objects) {
        if (!std::strstr(object->GetName().CStr(), "Canvas"))
            continue;
        Canvas canvas;
        canvas.m_pCanvas = object;
        canvas.m_kPaintAnimation = GetTagParameter(object, "CharacterAnimation");
        const ZrLabel8 chair = GetTagParameter(object, "Chair");
        for (ZrEntity* other : objects)
            if (other != object && !chair.IsEmpty() && ZrTagList::HasTag(other->GetTags(), chair)) {
                canvas.m_pChair = other;
                break;
            }
        m_kCanvases.push_back(canvas);
    }
    return true;
}

ZrTrainingFootPaintingComponent::Canvas* ZrTrainingFootPaintingComponent::FindCanvasOf(
    const ZrPlayerBaseEntity* player)
{
    for (Canvas& canvas : m_kCanvases)
        if (player && canvas.m_pPlayer == player)
            return &canvas;
    return nullptr;
}

const ZrTrainingFootPaintingComponent::Canvas* ZrTrainingFootPaintingComponent::FindCanvas(
    const ZrPlayerBaseEntity* player) const
{
    return const_cast<ZrTrainingFootPaintingComponent*>(this)->FindCanvasOf(player);
}

bool ZrTrainingFootPaintingComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    Canvas* free = nullptr;
    for (Canvas& canvas : m_kCanvases)
        if (!canvas.m_pPlayer) {
            free = &canvas;
            break;
        }
    if (!free)
        return false;
    AddParticipantAt(player, FLT_MAX);
    free->m_pPlayer = player;
    ZrVec3 at, facing;
    GetNodeTransform(free->m_pChair ? free->m_pChair : free->m_pCanvas, "D_Bip01_Ground", at, facing);
    HoldForExercise(player, at, facing);
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
        ai->RunEntityInteractionAnimation(g_kPaintingSitDown, ZrLabel8(), free->m_pChair, nullptr, false);
    RollInjuryRisk(player);
    return true;
}

void ZrTrainingFootPaintingComponent::StopInteraction(ZrPlayerBaseEntity* player)
{
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
        ai->StopCurrentState(0);
}

bool ZrTrainingFootPaintingComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    if (player->GetCurrentVisualMode() == g_kPaintingVisualMode)
        player->PopVisualMode(false);
    bool started = false;
    for (const Participant& participant : GetParticipants())
        if (participant.first == player)
            started = participant.second != FLT_MAX;
    if (Canvas* canvas = FindCanvasOf(player))
        canvas->m_pPlayer = nullptr;
    if (started)
        StopInteraction(player);
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

bool ZrTrainingFootPaintingComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    Canvas* canvas = FindCanvasOf(player);
    if (event != g_kPaintingSitDown || !canvas)
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    for (const Participant& participant : GetParticipants())
        if (participant.first == player && participant.second == FLT_MAX)
            StartRoundTimer(player);
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
        ai->RunEntityInteractionAnimation(canvas->m_kPaintAnimation, ZrLabel8(), canvas->m_pCanvas, nullptr, false);
    return true;
}

void ZrTrainingFootPaintingComponent::Update(ZrUpdateContext&)
{
    if (!GetParticipants().empty())
        UpdateRounds();
}
