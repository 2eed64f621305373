// ZrEnvironmentUpgradeManager: scores and levels, unlocks and offers, versions of the grounds, punishment steps and
// the attach that makes the zoom controller and the sequence.
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/ZrVice.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/settings/ZrClubIds.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/toasts/ZrToast.h"
#include "club/toasts/ZrToastActions.h"
#include "club/toasts/ZrToastManager.h"
#include "club/upgrades/ZrPlaygroundUpgradeSequence.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "data/ZrDataTables.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrUpdateContext.h"
#include "training/ZrTrainingExerciseManager.h"

#include <algorithm>
#include <cstring>

namespace
{
using Defs = ZrEnvironmentUpgradeDefinitions;
using UpgradeRows = ZrEnvironmentUpgradeDataTable;

constexpr u16 UPGRADE_MANAGER_FLAGS = 6;

void BuildEnvironmentUpgradeManager(ZrRttiGenericClass* type)
{
    using M = ZrEnvironmentUpgradeManager;
    ZrRttiRegisterMethod<M, &M::LevelScoreIncreaseHandler>(type, "LevelScoreIncreaseHandler");
    ZrRttiRegisterMethod<M, &M::OnBadBehaviourEvent>(type, "OnBadBehaviourEvent");
    ZrRttiRegisterField(type, "m_uCurrentLevel", &M::m_uCurrentLevel);
    ZrRttiRegisterField(type, "m_uCurrentUpgradeLevel", &M::m_uCurrentUpgradeLevel);
    ZrRttiRegisterField(type, "m_uLevelScore", &M::m_uLevelScore);
    ZrRttiRegisterField(type, "m_uTotalScore", &M::m_uTotalScore);
    ZrRttiRegisterField(type, "m_uCurrentVicePunishmentIndex", &M::m_uCurrentVicePunishmentIndex);
}

void PostUpgradeEvent(ZrEventId* id, ZrRttiVirtualObject* data, u32 parameter)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    ZrEventMessage message(id, data);
    message.SetParameter(parameter);
    if (!events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

// The type's "EnvironmentUpgrade" row; the null handle without one or without the table.
ZrDbRowRef FindUpgradeRow(u32 type)
{
    ZrDbRowVector rows;
    UpgradeRows::SelectByType(i8(type), &rows);
    for (const ZrDbRowRef& row : rows)
        return row;
    return ZrDbRowRef{0, 0};
}

// The "EnvironmentExercise" row of the exercise type at the location category; none when there is none.
ZrDbRowRef FindEnvironmentExerciseRow(u32 type, u32 category)
{
    struct Search
    {
        u32 m_uType;
        u32 m_uCategory;
        ZrDbRowRef m_kRow;
    } search{type, category, ZrDbRowRef{0, 0}};
    ZrEnvironmentExerciseDataTable* table = ZrEnvironmentExerciseDataTable::GetBound();
    if (!table)
        return search.m_kRow;
    table->ForEachRow(
        [](const ZrDbRowRef& row, void* user) {
            auto* s = static_cast<Search*>(user);
            if (ZrEnvironmentExerciseDataTable::GetExerciseType(row.m_uRecord) != s->m_uType ||
                ZrEnvironmentExerciseDataTable::GetLocationCategory(row.m_uRecord) != s->m_uCategory)
                return true;
            s->m_kRow = row;
            return false;
        },
        &search);
    return search.m_kRow;
}

using Location = ZrTrainingExerciseManager::Location;

// Marks the unlock's exercises of its training location available and calls each (location, type) after marking one;
// false when the level has no location of the unlock's category.
template <class F>
bool MarkExercisesAvailable(ZrTrainingExerciseManager* training, const Defs::ExerciseUnlock& unlock, F&& each)
{
    Location* location = training->GetDefinition(unlock.m_uLocationCategory);
    if (!location)
        return false;
    for (u32 type : unlock.m_kExerciseTypes) {
        if (ZrTrainingExerciseManager::Exercise* exercise = location->GetTypeDefinition(type)) {
            exercise->m_bAvailable = true;
            each(*location, type);
        }
    }
    return true;
}

ZrRttiArg BranchArg(u32 value)
{
    ZrRttiArg arg;
    arg.Set<u32>(ZrRttiType<u32>::Get(), value);
    return arg;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEnvironmentUpgradeManager, "ZrEnvironmentUpgradeManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrEnvironmentUpgradeManager, UPGRADE_MANAGER_FLAGS,
                             BuildEnvironmentUpgradeManager)

ZrEnvironmentUpgradeManager::ZrEnvironmentUpgradeManager()
{
    std::memset(m_uCurrentLevel, 0, sizeof(m_uCurrentLevel));
    std::memset(m_uCurrentUpgradeLevel, 0, sizeof(m_uCurrentUpgradeLevel));
    std::memset(m_uLevelScore, 0, sizeof(m_uLevelScore));
    std::memset(m_uTotalScore, 0, sizeof(m_uTotalScore));
    std::memset(m_uCurrentVicePunishmentIndex, 0, sizeof(m_uCurrentVicePunishmentIndex));
    std::memset(m_bViceHandled, 0, sizeof(m_bViceHandled));
}

ZrEnvironmentUpgradeManager::~ZrEnvironmentUpgradeManager() = default;

ZrEnvironmentUpgradeManager* ZrEnvironmentUpgradeManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrEnvironmentUpgradeManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

//-----------------------------------------------------------------------------
// Attach, detach, update
//-----------------------------------------------------------------------------

bool ZrEnvironmentUpgradeManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    m_kDefinitions.Load(ZrPath(g_kGameEnvironmentUpgradeDefinitionsPath));
    // The zoom controller belongs to the club screens above club life: made by its registered class, when there.
    m_kZoomCameraController = nullptr;
    const ZrRttiGenericClass* zoomType =
        ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrBuildingZoomCameraController"));
    ZrLevel* level = GetLevel();
    if (zoomType && level && level->GetActiveCamera()) {
        ZrRefPtr<ZrObject> zoom = ZrGameStream::CreateObject(zoomType);
        m_kZoomCameraController = dynamic_cast<ZrComponent*>(zoom.Get());
        if (m_kZoomCameraController)
            level->GetActiveCamera()->AttachComponent(m_kZoomCameraController.Get());
    }
    m_kSequence = new ZrPlaygroundUpgradeSequence(this, m_kZoomCameraController.Get());
    std::memset(m_bViceHandled, 0, sizeof(m_bViceHandled));
    return true;
}

bool ZrEnvironmentUpgradeManager::OnTargetDetach(bool bulk)
{
    ZrLevel* level = GetLevel();
    if (!bulk && m_kZoomCameraController && level && level->GetActiveCamera())
        level->GetActiveCamera()->DetachComponent(m_kZoomCameraController.Get());
    if (m_kSequence)
        m_kSequence->UnlockInput();
    m_kSequence = nullptr;
    m_kZoomCameraController = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrEnvironmentUpgradeManager::Update(ZrUpdateContext& context)
{
    UpdateDebugTriggers();
    if (m_kSequence)
        m_kSequence->Update(context.GetUpdateTimeDelta());
}

void ZrEnvironmentUpgradeManager::UpdateDebugTriggers()
{
    const bool levelUp = g_kTriggerEnvironmentUpgradeManagerTriggerLevelUp.GetBoolValue();
    const bool upgradeLevelUp = g_kTriggerEnvironmentUpgradeManagerTriggerUpgradeLevelUp.GetBoolValue();
    if (!levelUp && !upgradeLevelUp)
        return;
    const u32 branch = ZrParseChallengeUpgradeBranch(g_kGameDebugUpgradeBranch);
    if (branch >= INVALID_BRANCH)
        return;
    if (levelUp) {
        if (const Defs::LevelDefinition* next = m_kDefinitions.FindLevelDefinition(branch, m_uCurrentLevel[branch] + 1)) {
            AddScore(branch, f32(next->m_uScoreValue));
            CheckLevelUp(branch);
            if (!next->m_kUpgradeItems.empty() && m_kSequence && m_kSequence->IsIdle())
                m_kSequence->StartScan();
        }
    }
    if (upgradeLevelUp) {
        for (u32 level = u32(m_uCurrentLevel[branch]) + 1; level < 256; ++level) {
            const Defs::LevelDefinition* d = m_kDefinitions.FindLevelDefinition(branch, u8(level));
            if (!d)
                break;
            if (d->m_kUpgradeItems.empty() && d->m_kUpgradeChoices.empty())
                continue;
            m_uCurrentLevel[branch] = u8(level);
            ResolveNextVersions(branch);
            if (!d->m_kUpgradeItems.empty() && m_kSequence && m_kSequence->IsIdle())
                m_kSequence->StartScan();
            break;
        }
    }
}

//-----------------------------------------------------------------------------
// Scores and levels
//-----------------------------------------------------------------------------

void ZrEnvironmentUpgradeManager::AddScore(u32 branch, f32 score)
{
    if (branch >= UPGRADE_BRANCH_COUNT || !(score >= 0.0f))
        return;
    // Truncated toward zero; a score beyond 32 bits saturates instead of wrapping through an undefined cast.
    const u32 points = score >= 4294967295.0f ? 0xFFFFFFFFu : u32(score);
    m_uLevelScore[branch] += points;
    m_uTotalScore[branch] += points;
}

void ZrEnvironmentUpgradeManager::CheckLevelUp(u32 branch)
{
    if (branch >= UPGRADE_BRANCH_COUNT)
        return;
    const Defs::LevelDefinition* d = m_kDefinitions.FindLevelDefinition(branch, u8(m_uCurrentLevel[branch] + 1));
    if (!d || m_uLevelScore[branch] < d->m_uScoreValue)
        return;
    ++m_uCurrentLevel[branch];
    m_uLevelScore[branch] -= d->m_uScoreValue;
    ResolveNextVersions(branch);
    UnlockActivities(*d);
    UnlockExercises(*d);
    OfferUpgrade(branch, *d);
}

void ZrEnvironmentUpgradeManager::AddNextLevelScore(u32 branch)
{
    if (branch >= UPGRADE_BRANCH_COUNT)
        return;
    const Defs::LevelDefinition* d = m_kDefinitions.FindLevelDefinition(branch, u8(m_uCurrentLevel[branch] + 1));
    if (!d)
        return;
    AddScore(branch, f32(d->m_uScoreValue));
    CheckLevelUp(branch);
    if (!d->m_kUpgradeItems.empty())
        m_bUpgradePending = true;
}

void ZrEnvironmentUpgradeManager::ResolveNextVersions(u32 branch)
{
    auto levels = m_kDefinitions.m_kBranchLevels.find(branch);
    const u8 level = m_uCurrentLevel[branch];
    if (levels == m_kDefinitions.m_kBranchLevels.end() || level == 0 || level > levels->second.size())
        return;
    for (Defs::UpgradeItem& item : levels->second[level - 1].m_kUpgradeItems)
        if (item.m_uVersionNumber == 0)
            item.m_uVersionNumber = GetTargetVersion(item);
}

void ZrEnvironmentUpgradeManager::UnlockActivities(const Defs::LevelDefinition& level)
{
    ZrBuildingActivityManager* activities = static_cast<ZrBuildingActivityManager*>(
        GetLevel() ? GetLevel()->GetComponentByRtti(ZrBuildingActivityManager::GetStaticRtti()) : nullptr);
    if (!activities)
        return;
    for (const Defs::ActivityUnlock& unlock : level.m_kActivityUnlocks) {
        const ZrLabel8 building(unlock.m_strBuildingName);
        const ZrLabel8 activity(unlock.m_strActivityName);
        if (!activities->FindActivity(building, activity))
            continue;
        const bool hadActivity = activities->GetCurrentActivity(building).m_uValue != 0;
        activities->SetActivityAvailable(building, activity);
        // A building without a running activity opens the new one at once.
        if (!hadActivity) {
            ZrRefPtr<ZrTaskContext> load(new ZrTaskContext);
            if (ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(false)) {
                load->SetWorkflowGroup(group);
                group->Release();
            }
            activities->SetActivity(building, activity, load.Get());
        }
        ZrEnvironmentActivityDataTable* table = ZrEnvironmentActivityDataTable::GetBound();
        if (table && !IsActivityUnlocked(activity)) {
            const ZrDbRowRef row = table->CreateRow();
            if (row.m_uRecord)
                ZrEnvironmentActivityDataTable::SetActivityHash(row.m_uRecord, activity.m_uValue);
        }
        if (unlock.m_bPopUp)
            PostUpgradeEvent(&g_kEventGameBuildingActivityAvailable, this, 0);
    }
}

bool ZrEnvironmentUpgradeManager::HasExerciseRow(u32 type, u32 category)
{
    return FindEnvironmentExerciseRow(type, category).m_uRecord != 0;
}

ZrDbRowRef ZrEnvironmentUpgradeManager::FindExerciseRow(u32 type, u32 category)
{
    return FindEnvironmentExerciseRow(type, category);
}

bool ZrEnvironmentUpgradeManager::IsActivityUnlocked(ZrLabel8 activity)
{
    ZrEnvironmentActivityDataTable* table = ZrEnvironmentActivityDataTable::GetBound();
    return table && ZrDataTable::CountEqualIn(table, ZrEnvironmentActivityDataTable::COLUMN_ACTIVITY_HASH,
                                              ZrDataKey::Uint(activity.m_uValue)) != 0;
}

bool ZrEnvironmentUpgradeManager::FindUnlockingUpgrade(u32 category, u32 type, u32& branch, u32& level) const
{
    for (const auto& [number, levels] : m_kDefinitions.m_kBranchLevels)
        for (size_t i = 0; i < levels.size(); ++i)
            for (const Defs::ExerciseUnlock& unlock : levels[i].m_kExerciseUnlocks)
                if (unlock.m_uLocationCategory == category &&
                    std::find(unlock.m_kExerciseTypes.begin(), unlock.m_kExerciseTypes.end(), type) !=
                        unlock.m_kExerciseTypes.end()) {
                    branch = number;
                    level = static_cast<u32>(i);
                    return true;
                }
    return false;
}

void ZrEnvironmentUpgradeManager::UnlockExercises(const Defs::LevelDefinition& level)
{
    ZrTrainingExerciseManager* training = ZrTrainingExerciseManager::FindInLevel(GetLevel());
    if (!training)
        return;
    for (const Defs::ExerciseUnlock& unlock : level.m_kExerciseUnlocks) {
        const bool found = MarkExercisesAvailable(training, unlock, [&](const Location&, u32 type) {
            ZrEnvironmentExerciseDataTable* table = ZrEnvironmentExerciseDataTable::GetBound();
            if (!table || FindEnvironmentExerciseRow(type, unlock.m_uLocationCategory).m_uRecord)
                return;
            const ZrDbRowRef row = table->CreateRow();
            if (row.m_uRecord) {
                ZrEnvironmentExerciseDataTable::SetExerciseType(row.m_uRecord, u8(type));
                ZrEnvironmentExerciseDataTable::SetLocationCategory(row.m_uRecord, u8(unlock.m_uLocationCategory));
            }
        });
        if (found && unlock.m_bPopUp)
            PostUpgradeEvent(&g_kEventGameTrainingExerciseAvailable, this, 0);
    }
}

void ZrEnvironmentUpgradeManager::OfferUpgrade(u32 branch, const Defs::LevelDefinition& level)
{
    if (level.m_kUpgradeItems.empty() && level.m_kUpgradeChoices.empty())
        return;
    if (!g_bGameBoolEnvironmentUpgradeDeactivateInterface) {
        ZrRttiArg arg = BranchArg(branch);
        ZrToastAction::CallMethod(ZrToastAction::FindLevelComponent(GetLevel(), "ZrPlaygroundGuiManager"),
                                  "OpenBuildingUpgrade", &arg, 1);
        return;
    }
    m_uCurrentUpgradeLevel[branch] = m_uCurrentLevel[branch];
    ZrLevel* owner = GetLevel();
    if (ZrStatisticsTracker* tracker = owner ? static_cast<ZrStatisticsTracker*>(owner->GetComponentByRtti(
                                                   ZrStatisticsTracker::GetStaticRtti()))
                                             : nullptr)
        tracker->EditStat(ZrString8("ZR_STAT_BUILDINGS_UPGRADES"), 1.0f);
}

void ZrEnvironmentUpgradeManager::ApplyUpgrade(u32 branch, const Defs::UpgradeItem* item, u8 level)
{
    if (branch >= UPGRADE_BRANCH_COUNT)
        return;
    if (item && m_kSequence && m_kSequence->IsIdle())
        m_kSequence->StartItem(item, branch, level);
    m_uCurrentUpgradeLevel[branch] = level;
}

void ZrEnvironmentUpgradeManager::CollectOpenChoices(u32 branch, u8 level,
                                                     std::vector<const Defs::UpgradeItem*>& out) const
{
    const Defs::LevelDefinition* d = m_kDefinitions.FindLevelDefinition(branch, level);
    if (!d)
        return;
    for (const Defs::UpgradeItem& choice : d->m_kUpgradeChoices) {
        const u8 current = GetUpgradeVersion(choice.m_eType);
        if (choice.m_uVersionNumber != 0) {
            if (choice.m_uVersionNumber != current)
                out.push_back(&choice);
            continue;
        }
        const Defs::UpgradeDefinition* upgrade = m_kDefinitions.FindUpgrade(choice.m_eType);
        const Defs::VersionDefinition* first = upgrade ? m_kDefinitions.FindFirstVersion(*upgrade) : nullptr;
        if (!upgrade)
            ZR_LOG_ERROR("%s", "There are no versions.");
        if (first && current < first->m_uNumber)
            out.push_back(&choice);
    }
}

void ZrEnvironmentUpgradeManager::StartPendingUpgrades()
{
    if (m_bUpgradePending && m_kSequence && m_kSequence->IsIdle())
        m_kSequence->StartScan();
}

bool ZrEnvironmentUpgradeManager::IsUpgradeInProgress() const
{
    return m_kSequence && !m_kSequence->IsIdle();
}

bool ZrEnvironmentUpgradeManager::HasUnplayedItems(u32 branch) const
{
    const Defs::LevelDefinition* d = m_kDefinitions.FindLevelDefinition(branch, m_uCurrentLevel[branch]);
    if (!d)
        return false;
    for (const Defs::UpgradeItem& item : d->m_kUpgradeItems)
        if (item.m_uVersionNumber != 0 && item.m_uVersionNumber != GetUpgradeVersion(item.m_eType))
            return true;
    return false;
}

void ZrEnvironmentUpgradeManager::UnlockPunishmentStep(u32 vice)
{
    if (vice < VICE_FIRST || vice >= VICE_FIRST + VICE_COUNT)
        return;
    const u32 index = vice - VICE_FIRST;
    if (m_bViceHandled[index])
        return;
    m_bViceHandled[index] = true;
    const std::vector<Defs::PunishmentStep>* steps = m_kDefinitions.FindPunishmentSteps(vice);
    if (!steps || steps->empty())
        return;
    const u32 step = m_uCurrentVicePunishmentIndex[index];
    if (step >= steps->size())
        return;
    m_uCurrentVicePunishmentIndex[index] = step + 1 >= steps->size() ? 0 : u8(step + 1);
    ZrLevel* level = GetLevel();
    ZrTrainingExerciseManager* training = ZrTrainingExerciseManager::FindInLevel(level);
    if (!training)
        return;
    auto* toasts = level ? static_cast<ZrToastManager*>(level->GetComponentByRtti(ZrToastManager::GetStaticRtti()))
                         : nullptr;
    for (const Defs::ExerciseUnlock& unlock : (*steps)[step].m_kExerciseUnlocks) {
        MarkExercisesAvailable(training, unlock, [&](const Location& location, u32) {
            if (toasts) {
                const ZrToast& definition = toasts->GetDefinition(ZrConstString16(u"PunishmentExerciseAvailable"));
                const ZrString16 place = ZrSettings::GetType(location.m_strTextKey.CStr()) == ZrSettings::TYPE_UCS2
                                             ? ZrSettings::GetString16Unsafe(location.m_strTextKey.CStr())
                                             : ZrString16();
                ZrRefPtr<ZrToastAction> action(new ZrOpenTrainingLocationToastAction(toasts, unlock.m_uLocationCategory));
                toasts->AddToast(definition.m_strText.Arg(place), action.Get(), definition.m_uIcon, 86400.0f,
                                 ZrToast::NONE, true);
            }
            PostUpgradeEvent(&g_kEventGameTrainingExerciseAvailable, this, 0);
        });
    }
}

//-----------------------------------------------------------------------------
// Versions of the grounds
//-----------------------------------------------------------------------------

u8 ZrEnvironmentUpgradeManager::GetUpgradeVersion(u32 type) const
{
    const ZrDbRowRef row = FindUpgradeRow(type);
    return row.m_uRecord ? UpgradeRows::GetVersionNumber(row.m_uRecord) : 0;
}

u8 ZrEnvironmentUpgradeManager::GetTargetVersion(const Defs::UpgradeItem& item) const
{
    if (item.m_uVersionNumber != 0)
        return item.m_uVersionNumber;
    // The next defined version above the one standing; the current one when there is none, so nothing replays.
    const u8 current = GetUpgradeVersion(item.m_eType);
    if (const Defs::UpgradeDefinition* upgrade = m_kDefinitions.FindUpgrade(item.m_eType)) {
        const auto next = upgrade->m_kVersions.upper_bound(current);
        if (next != upgrade->m_kVersions.end())
            return next->first;
    }
    return current;
}

ZrSceneInstance* ZrEnvironmentUpgradeManager::FindSceneInstance(const ZrStringBase8& name) const
{
    ZrLevel* level = GetLevel();
    return level && name.Length() ? level->FindSceneInstance(ZrLabel8(ZrString8(name))) : nullptr;
}

ZrObject* ZrEnvironmentUpgradeManager::FindUpgradeObject(u32 type) const
{
    const Defs::UpgradeDefinition* upgrade = m_kDefinitions.FindUpgrade(type);
    ZrLevel* level = GetLevel();
    if (!upgrade || !level || !level->GetGameplayInterpreter())
        return nullptr;
    return level->GetGameplayInterpreter()->GetLevelObject(ZrLabel8(upgrade->m_strObjectName));
}

void ZrEnvironmentUpgradeManager::DisableCurrentVersion(u32 type)
{
    const ZrDbRowRef row = FindUpgradeRow(type);
    if (!row.m_uRecord)
        return;
    const Defs::UpgradeDefinition* upgrade = m_kDefinitions.FindUpgrade(type);
    const Defs::VersionDefinition* version =
        upgrade ? m_kDefinitions.FindVersion(*upgrade, UpgradeRows::GetVersionNumber(row.m_uRecord)) : nullptr;
    if (!upgrade)
        ZR_LOG_ERROR("%s", "There is no version definition!");
    if (!version)
        return;
    if (ZrSceneInstance* instance = FindSceneInstance(version->m_strSceneInstance))
        instance->Disable();
    if (ZrDataTable* table = UpgradeRows::GetBound())
        table->DeleteRow(row);
}

void ZrEnvironmentUpgradeManager::EnableVersion(u32 type, u8 number)
{
    ZrDataTable* table = UpgradeRows::GetBound();
    ZrDbRowRef row = FindUpgradeRow(type);
    if (!row.m_uRecord && table)
        row = table->CreateRow();
    if (row.m_uRecord) {
        UpgradeRows::SetType(row.m_uRecord, i8(type));
        UpgradeRows::SetVersionNumber(row.m_uRecord, number);
    }
    const Defs::UpgradeDefinition* upgrade = m_kDefinitions.FindUpgrade(type);
    const Defs::VersionDefinition* version = upgrade ? m_kDefinitions.FindVersion(*upgrade, number) : nullptr;
    if (!upgrade)
        ZR_LOG_ERROR("%s", "There is no version definition!");
    if (!version)
        return;
    ZrSceneInstance* instance = FindSceneInstance(version->m_strSceneInstance);
    if (!instance)
        return;
    if (!instance->Enable()) {
        ZR_LOG_ERROR("Could not enable environment upgrade: %s\n", version->m_strSceneInstance.CStr());
        return;
    }
    // Nested pieces keep their own current version when their parent is rebuilt.
    ZrLinkProvider::Module* module = instance->GetActiveModule();
    const u32 count = module ? module->GetElementCount() : 0;
    for (u32 i = 0; i < count; ++i) {
        ZrSceneInstance* child = dynamic_cast<ZrSceneInstance*>(module->GetElement(i));
        if (!child)
            continue;
        const Defs::VersionDefinition* w = m_kDefinitions.FindVersionBySceneInstance(child->GetName());
        const Defs::UpgradeDefinition* u = w ? m_kDefinitions.FindUpgradeOfVersion(w) : nullptr;
        if (!u || w->m_uNumber != GetUpgradeVersion(u->m_eType))
            continue;
        if (!child->Enable()) {
            ZR_LOG_ERROR("Could not enable environment upgrade: %s\n", child->GetName().CStr());
            return;
        }
    }
}

bool ZrEnvironmentUpgradeManager::InitialiseScene()
{
    for (const auto& entry : m_kDefinitions.m_kUpgrades) {
        const Defs::UpgradeDefinition& upgrade = entry.second;
        u8 standing = GetUpgradeVersion(upgrade.m_eType);
        for (const auto& v : upgrade.m_kVersions) {
            const Defs::VersionDefinition& version = v.second;
            // The first active version stands when no row names one; every other version is switched off.
            const bool surplus = (standing != 0 && version.m_uNumber != standing) || !version.m_bIsActive;
            if (!surplus) {
                standing = version.m_uNumber;
                continue;
            }
            ZrSceneInstance* instance = FindSceneInstance(version.m_strSceneInstance);
            if (instance && instance->GetActiveModule()) {
                ZR_LOG_ERROR("%s", "Part of the scene (environment upgrade) is needing to be disabled when initialising.");
                instance->Disable();
            }
        }
        if (standing == 0)
            continue;
        EnableVersion(upgrade.m_eType, standing);
        if (ZrObject* object = FindUpgradeObject(upgrade.m_eType))
            PostUpgradeEvent(&g_kEventGameEnvironmentObjectInitialised, object, upgrade.m_eType);
    }
    // An upgrade earned just before the save was left pending, which no load carries: play it now. Version-0
    // items are not resolved again here: after a load nothing tells whether they were played, and replaying one
    // would rebuild the piece once more at every load.
    for (u32 branch = 0; branch < INVALID_BRANCH; ++branch)
        if (HasUnplayedItems(branch))
            m_bUpgradePending = true;
    if (m_bUpgradePending && m_kSequence && m_kSequence->IsIdle())
        m_kSequence->StartScan();
    return true;
}

bool ZrEnvironmentUpgradeManager::StartFade(bool out)
{
    // The screen-transition component belongs to the level screens above club life: found and called by name.
    ZrObject* transition = ZrToastAction::FindLevelComponent(GetLevel(), "ZrScreenTransitionLevelComponent");
    if (!transition)
        return false;
    ZrRttiArg arg;
    arg.Set<i32>(ZrRttiType<i32>::Get(), out ? 1 : 0);
    return ZrToastAction::CallMethod(transition, "StartFade", &arg, 1);
}

bool ZrEnvironmentUpgradeManager::StartFadeOut()
{
    return StartFade(true);
}

bool ZrEnvironmentUpgradeManager::StartFadeIn()
{
    return StartFade(false);
}
