// ZrDragAndDropFilters: the keys each filter compares and how a group's first player sets the reference.
#include "screens/club/ZrDragAndDropFilters.h"

#include "ai/ZrAiAgentEntity.h"
#include "game/flow/ZrGameDirector.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/ZrVice.h"
#include "club/squad/ZrVicesManager.h"
#include "club/upgrades/ZrDesiresIconsComponent.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseManager.h"

namespace
{
// Frames are unsigned; the player's "no icon" (all bits) reads as the reference value -1.
i32 Frame(u32 frame)
{
    return i32(frame);
}

ZrTrainingActivity* TrainingOf(const ZrEntity* entity)
{
    ZrActivity* activity = entity ? entity->GetActivity() : nullptr;
    if (!activity || !ZrRttiClass::IsKindOf(activity->GetRtti(), ZrTrainingActivity::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrTrainingActivity*>(activity);
}

// The place the game director keeps (it puts every agent it registers on the playground); outside a level with a
// director, the playground.
ZrLabel8 PlaceOf(ZrEntity* entity)
{
    const ZrAiAgentEntity* agent = ZrAiAgentEntity::DynamicCast(entity);
    const ZrGameDirector* director = agent ? agent->GetGameDirector() : nullptr;
    return director ? director->GetEntityPlace(agent) : DragAndDropFilter::PlaygroundPlace();
}
} // namespace

ZrLabel8 DragAndDropFilter::PlaygroundPlace()
{
    return ZrLabel8("Playground");
}

bool DragAndDropFilter::Accept(ZrEntity* entity, const Choice& choice)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    return player && AcceptPlayer(player, choice);
}

ZrRefPtr<DragAndDropFilter> DragAndDropFilter::CreateForRule(u32 kind, u32 value)
{
    using Icons = ZrDesiresIconsComponent;
    DragAndDropFilter* filter = nullptr;
    switch (kind) {
    case Icons::RULE_TEAM_SECOND_FORM: filter = new ElevenFilter(i32(value)); break;
    case Icons::RULE_TEAM_FIRST_FORM: filter = new TeamFilter(i32(value)); break;
    case Icons::RULE_ROLE: filter = new RoleFilter(i32(value)); break;
    case Icons::RULE_SAME_PLACE: filter = new SamePlaceFilter(); break;
    case Icons::RULE_SAME_EXERCISE: filter = new SameExerciseFilter(); break;
    case Icons::RULE_SAME_VALUE:
        switch (value) {
        case Icons::Training: filter = new KeySkillFilter(); break;
        case Icons::Vices: filter = new ViceFilter(false); break;
        case Icons::VicesWithSides: filter = new ViceFilter(true); break;
        case Icons::Mood: filter = new MoodFilter(); break;
        case Icons::Energy: filter = new EnergyFilter(); break;
        case Icons::Injury: filter = new InjuryFilter(); break;
        case Icons::PhysicalAverage: filter = new PhysicalFilter(); break;
        case Icons::TacticalAverage: filter = new TacticalFilter(); break;
        case Icons::TechnicalAverage: filter = new TechnicalFilter(); break;
        case Icons::Issue: filter = new IssueFilter(); break;
        case Icons::MinTacTecPhyAvg: filter = new AverageFilter(true); break;
        case Icons::MaxTacTecPhyAvg: filter = new AverageFilter(false); break;
        case Icons::MinPhysical: filter = new SkillGroupFilter(2); break;
        case Icons::MinTactical: filter = new SkillGroupFilter(0); break;
        case Icons::MinTechnical: filter = new SkillGroupFilter(1); break;
        default: break;
        }
        break;
    default: break;
    }
    if (!filter)
        ZR_LOG_WARNING("DragAndDropFilter: no filter for rule %u with value %u\n", kind, value);
    return ZrRefPtr<DragAndDropFilter>(filter);
}

//-----------------------------------------------------------------------------
// Attribute filters
//-----------------------------------------------------------------------------

bool DragAndDropAttributeFilter::AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice)
{
    if (choice.empty()) {
        m_iReference = Key(player);
        return true;
    }
    return Key(player) == m_iReference;
}

bool KeySkillFilter::AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice)
{
    if (!choice.empty() && m_iReference == NO_KEY_SKILL)
        return false;
    return DragAndDropAttributeFilter::AcceptPlayer(player, choice);
}

i32 KeySkillFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetKeySkillIcon());
}

i32 ViceFilter::Key(ZrPlayerBaseEntity* player) const
{
    const ZrVice vice = player->GetMostDesiredFreeTimeActivity();
    if (!player->GetPlayerIcons() || !IsVice(vice))
        return NO_REFERENCE;
    if (!m_bWithValue)
        return Frame(ZrVicesManager::GetViceIcon(vice));
    ZrActivity* activity = player->GetActivity();
    ZrVicesManager* vices = activity ? ZrVicesManager::FindInLevel(activity->GetLevel()) : nullptr;
    const f32 value = vices ? vices->GetViceValue(player, vice) : ZrVicesManager::GetBaseViceValue(player, vice);
    return Frame(ZrGuiInterfaceGameHUD::ViceFilterIcon(vice, i32(value)));
}

i32 EnergyFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetEnergyIcon());
}

i32 InjuryFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetInjuryIcon());
}

i32 PhysicalFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetAverageIcon(ZrPlayerDataComponent::SLOT_PHYSICAL_AVERAGE));
}

i32 TacticalFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetAverageIcon(ZrPlayerDataComponent::SLOT_TACTICAL_AVERAGE));
}

i32 TechnicalFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetAverageIcon(ZrPlayerDataComponent::SLOT_TECHNICAL_AVERAGE));
}

i32 IssueFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetIssueFilterIcon());
}

i32 MoodFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetMoodFilterIcon());
}

i32 AverageFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(m_bMinimum ? player->GetWeakestCategoryIcon() : player->GetStrongestCategoryIcon());
}

i32 SkillGroupFilter::Key(ZrPlayerBaseEntity* player) const
{
    // The player skips the handling skill (10) unless he keeps goal and finishing (9) when he does.
    switch (m_uGroup) {
    case 0: return Frame(player->GetWeakestSkillIcon(11, 16));
    case 1: return Frame(player->GetWeakestSkillIcon(5, 11));
    case 2: return Frame(player->GetWeakestSkillIcon(0, 5));
    default: return NO_REFERENCE;
    }
}

//-----------------------------------------------------------------------------
// Value filters
//-----------------------------------------------------------------------------

bool DragAndDropValueFilter::AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice)
{
    if (choice.empty()) {
        m_bClosed = Key(player) != m_iValue;
        return true;
    }
    return !m_bClosed && Key(player) == m_iValue;
}

i32 RoleFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetRoleIcon(false));
}

i32 TeamFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetTeamIcon());
}

i32 ElevenFilter::Key(ZrPlayerBaseEntity* player) const
{
    return Frame(player->GetElevenIcon());
}

//-----------------------------------------------------------------------------
// Place and exercise
//-----------------------------------------------------------------------------

bool SamePlaceFilter::AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice)
{
    if (choice.empty()) {
        m_kReference = ZrRefPtr<ZrEntity>(player);
        return true;
    }
    if (!m_kReference)
        return false;
    const ZrLabel8 place = PlaceOf(player);
    return place == PlaygroundPlace() || place == PlaceOf(m_kReference.Get());
}

bool SameExerciseFilter::AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice)
{
    if (choice.empty()) {
        m_kReference = ZrRefPtr<ZrEntity>(player);
        return true;
    }
    if (!m_kReference)
        return false;
    ZrTrainingActivity* training = TrainingOf(player);
    if (!training)
        return true;
    if (TrainingOf(m_kReference.Get()) != training)
        return false;
    const u32 exercise = training->GetCurrentExercise(player);
    return exercise != ZrTrainingExerciseManager::NO_EXERCISE &&
           exercise == training->GetCurrentExercise(m_kReference.Get());
}
