// ZrPunishmentRunAndDragComponent: the sprint with a fixed distance, a dragging run and its own finish line.
#include "training/minigames/ZrPunishmentRunAndDragComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "match/helpers/ZrMatchVector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrPlayerTrainingTasksComponent.h"

#include <vector>

ZR_SETTING_FLOAT(g_fRunAndDragMeters, "ZR_RUN_AND_DRAG_METERS", ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(g_fRunAndDragSecondLineQueueDistance, "ZR_RUN_AND_DRAG_SECOND_LINE_QUEUE_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 3.5f);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPunishmentRunAndDragComponent, "ZrPunishmentRunAndDragComponent",
                             ZrTrainingSprintComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrPunishmentRunAndDragComponent,
                             6, nullptr)

ZrPunishmentRunAndDragComponent::ZrPunishmentRunAndDragComponent()
{
    SetName(ZrString8("PunishmentRunAndDragComponent"));
}

ZrPunishmentRunAndDragComponent::~ZrPunishmentRunAndDragComponent() = default;

void ZrPunishmentRunAndDragComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    ZrTrainingSprintComponent::SetStartPosition(position, direction);
    m_vRunStart = position;
    m_vRunDirection = ZrMatchVector::Unit(direction);
}

f32 ZrPunishmentRunAndDragComponent::GetRunLength() const
{
    return g_fRunAndDragMeters;
}

f32 ZrPunishmentRunAndDragComponent::GetFirstLineGap() const
{
    return g_fRunAndDragSecondLineQueueDistance;
}

bool ZrPunishmentRunAndDragComponent::IsPastFinishLine(const ZrVec3& position) const
{
    const ZrVec3 f = ZrMatchVector::AddScaled(m_vRunStart, m_vRunDirection, g_fRunAndDragMeters);
    const ZrVec3 ahead = ZrMatchVector::AddScaled(f, m_vRunDirection, 1.0f);
    const ZrVec3 toAhead(ahead.m_fX - position.m_fX, ahead.m_fY - position.m_fY, ahead.m_fZ - position.m_fZ);
    const ZrVec3 toLine(f.m_fX - position.m_fX, f.m_fY - position.m_fY, f.m_fZ - position.m_fZ);
    return toAhead.SquaredLength() - toLine.SquaredLength() <= -1.1920929e-7f;
}

void ZrPunishmentRunAndDragComponent::StartRun(ZrPlayerBaseEntity* runner)
{
    if (!runner)
        return;
    if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(runner))
        tasks->SetControlledByExercise(false, ZrVec3::Unset(), ZrVec3::Unset());
    runner->SetAnimationSpeedFrequency(runner->GetAnimationFrequency(1));
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(runner))
        ai->RunAnimation(ZrLabel8("TRAININGRUNANDDRAG"), ZrLabel8());
}

void ZrPunishmentRunAndDragComponent::OnRunnerFinished(ZrPlayerBaseEntity* runner)
{
    bool running = false;
    for (const Runner& entry : GetRunningLine())
        running = running || entry.first == runner;
    ZrTrainingSprintComponent::OnRunnerFinished(runner);
    if (running)
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(runner))
            ai->StopCurrentState(0);
}

void ZrPunishmentRunAndDragComponent::Update(ZrUpdateContext& context)
{
    if (IsLineRunning()) {
        // Copied: an arrival may send the whole line back.
        const std::vector<Runner> runners = GetRunningLine();
        for (const Runner& runner : runners) {
            if (runner.second || !IsPastFinishLine(runner.first->GetTranslation()))
                continue;
            if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(runner.first))
                ai->GoWait(true);
            OnRunnerFinished(runner.first);
            if (!IsLineRunning())
                break;
        }
    }
    ZrTrainingSprintComponent::Update(context);
}
