// ZrPlayerBaseEntity: the accessors, condition rules, icon forwards and filter choices of a user's player entity.
#include "career/entities/ZrPlayerBaseEntity.h"


#include "ai/ZrGomapComponent.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrExerciseRound.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "career/settings/ZrCareerIconSettings.h"
#include "career/settings/ZrCareerIds.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrLogger.h"
#include "data/ZrDataModelModule.h"
#include "data/ZrFormationData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPlayerData.h"
#include "data/ZrUserSquadData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/club/ZrHighlightComponent.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr u16 PLAYER_BASE_ENTITY_FLAGS = 6;
// 2^-23, below which a difference counts as negative.
constexpr f32 NEGATIVE_EPSILON = -1.1920929e-07f;

// The animation's frequency factors of a player owner: the skills' animation frequencies.
bool DescribeAnimationFactors(const ZrComponentsTarget* owner, ZrPlayerAnimationComponent::FrequencyFactors& out)
{
    const auto* player = ZrRttiKindCast<ZrPlayerBaseEntity>(const_cast<ZrComponentsTarget*>(owner));
    if (!player)
        return false;
    out.m_fHandling = player->GetAnimationFrequency(10);
    out.m_fDribbling = player->GetAnimationFrequency(6);
    out.m_fNaturalFitness = player->GetAnimationFrequency(3);
    out.m_fAerialAbility = player->GetAnimationFrequency(4);
    out.m_fStrength = player->GetAnimationFrequency(0);
    out.m_fSpeed = player->GetAnimationFrequency(1);
    return true;
}
// The animation layer asks the players through it.
const bool s_bAnimationFactorsQuery = (ZrPlayerAnimationComponent::SetFactorsQuery(&DescribeAnimationFactors), true);

// The side-less injury labels and their left and right forms.
struct SidedLabel
{
    const ZrLabel8* m_pSideless;
    const ZrLabel8* m_pLeft;
    const ZrLabel8* m_pRight;
};
const SidedLabel SIDED_LABELS[] = {
    {&g_kLabelInjuryLightArm, &g_kLabelInjuryLightArmLeft, &g_kLabelInjuryLightArmRight},
    {&g_kLabelInjuryHardArm, &g_kLabelInjuryHardArmLeft, &g_kLabelInjuryHardArmRight},
    {&g_kLabelInjuryLightHand, &g_kLabelInjuryLightHandLeft, &g_kLabelInjuryLightHandRight},
    {&g_kLabelInjuryHardHand, &g_kLabelInjuryHardHandLeft, &g_kLabelInjuryHardHandRight},
    {&g_kLabelInjuryLightLeg, &g_kLabelInjuryLightLegLeft, &g_kLabelInjuryLightLegRight},
    {&g_kLabelInjuryHardLeg, &g_kLabelInjuryHardLegLeft, &g_kLabelInjuryHardLegRight},
    {&g_kLabelInjuryLightFoot, &g_kLabelInjuryLightFootLeft, &g_kLabelInjuryLightFootRight},
    {&g_kLabelInjuryHardFoot, &g_kLabelInjuryHardFootLeft, &g_kLabelInjuryHardFootRight},
};
// The 24 labels of an injured condition: illness, head, neck, back, then both sides.
const ZrLabel8* const INJURED_LABELS[] = {
    &g_kLabelInjuryLightIll,       &g_kLabelInjuryHardIll,        &g_kLabelInjuryLightHead,
    &g_kLabelInjuryHardHead,       &g_kLabelInjuryLightNeck,      &g_kLabelInjuryHardNeck,
    &g_kLabelInjuryLightBack,      &g_kLabelInjuryHardBack,       &g_kLabelInjuryLightArmLeft,
    &g_kLabelInjuryHardArmLeft,    &g_kLabelInjuryLightHandLeft,  &g_kLabelInjuryHardHandLeft,
    &g_kLabelInjuryLightLegLeft,   &g_kLabelInjuryHardLegLeft,    &g_kLabelInjuryLightFootLeft,
    &g_kLabelInjuryHardFootLeft,   &g_kLabelInjuryLightArmRight,  &g_kLabelInjuryHardArmRight,
    &g_kLabelInjuryLightHandRight, &g_kLabelInjuryHardHandRight,  &g_kLabelInjuryLightLegRight,
    &g_kLabelInjuryHardLegRight,   &g_kLabelInjuryLightFootRight, &g_kLabelInjuryHardFootRight,
};

// Skill attributes (Players columns) that a key skill may be, with their training skill.
struct KeySkill
{
    u32 m_uAttribute;
    u32 m_uTrainingSkill;
};
const KeySkill KEY_SKILLS[] = {
    {ZrPlayerData::FIRST_SKILL_COLUMN + 0, 1},   {ZrPlayerData::FIRST_SKILL_COLUMN + 1, 2},
    {ZrPlayerData::FIRST_SKILL_COLUMN + 2, 4},   {ZrPlayerData::FIRST_SKILL_COLUMN + 3, 0},
    {ZrPlayerData::FIRST_SKILL_COLUMN + 5, 10},  {ZrPlayerData::FIRST_SKILL_COLUMN + 6, 9},
    {ZrPlayerData::FIRST_SKILL_COLUMN + 8, 7},   {ZrPlayerData::FIRST_SKILL_COLUMN + 9, 8},
    {ZrPlayerData::FIRST_SKILL_COLUMN + 10, 6},  {ZrPlayerData::FIRST_SKILL_COLUMN + 11, 11},
    {ZrPlayerData::FIRST_SKILL_COLUMN + 12, 12},
};

u32 TrainingSkillOfKeySkill(u32 attribute)
{
    for (const KeySkill& key : KEY_SKILLS) {
        if (key.m_uAttribute == attribute)
            return key.m_uTrainingSkill;
    }
    return ZrPlayerBaseEntity::NO_SKILL;
}

// The first eleven are positions 0..10, the bench 11..17.
constexpr u32 FIRST_BENCH_POSITION = 11;
constexpr u32 GOALKEEPER_ROLE = 64;
constexpr u32 HANDLING_SKILL = 10;
constexpr u32 FINISHING_SKILL = 9;
// The exercise main skill that always counts as a gain.
constexpr u32 ALWAYS_GAIN_MAIN_SKILL = 19;
// The last mark action of an issue that last improved.
constexpr i32 ISSUE_ACTION_IMPROVING = 2;

i32 RoundedPercent(f32 x)
{
    return static_cast<i32>(std::ceil(100.0f * x - 0.5f));
}

// The script methods, in registration order (the exercise assignment's comes with the training exercises).
void BuildPlayerBaseEntity(ZrRttiGenericClass* type)
{
    using E = ZrPlayerBaseEntity;
    ZrRttiRegisterMethod<E, &E::GetDataComponent>(type, "GetDataComponent");
    ZrRttiRegisterMethod<E, &E::GetBadBehaviorEntityValue>(type, "GetBadBehaviorEntityValue");
    ZrRttiRegisterMethod<E, &E::GetInjuryManager>(type, "GetInjuryManager");
    ZrRttiRegisterMethod<E, &E::IsInInjuredAnimationCondition>(type, "IsInInjuredAnimationCondition");
    ZrRttiRegisterMethod<E, &E::IsInIllAnimationCondition>(type, "IsInIllAnimationCondition");
    ZrRttiRegisterMethod<E, &E::IsDrunk>(type, "IsDrunk");
    ZrRttiRegisterMethod<E, &E::IsSneaky>(type, "IsSneaky");
    ZrRttiRegisterMethod<E, &E::IsStomachAche>(type, "IsStomachAche");
    ZrRttiRegisterMethod<E, &E::SetIsDrunk>(type, "SetIsDrunk");
    ZrRttiRegisterMethod<E, &E::SetIsSneaky>(type, "SetIsSneaky");
    ZrRttiRegisterMethod<E, &E::SetIsStomachAche>(type, "SetIsStomachAche");
    ZrRttiRegisterMethod<E, &E::ClearInjuryAnimationLabel>(type, "ClearInjuryAnimationLabel");
    ZrRttiRegisterMethod<E, &E::GetMostDesiredFreeTimeActivity>(type, "GetMostDesiredFreeTimeActivity");
    ZrRttiRegisterMethod<E, &E::AddIncreaseDecreaseMoodIcon>(type, "AddIncreaseDecreaseMoodIcon");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerBaseEntity, "ZrPlayerBaseEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerBaseEntity, PLAYER_BASE_ENTITY_FLAGS, BuildPlayerBaseEntity)

ZrPlayerBaseEntity::ZrPlayerBaseEntity()
{
    AddGroupLabel(g_kLabelPlayers);
    AddGroupLabel(ZrLabel8("UserSquad"));
}

ZrPlayerBaseEntity::~ZrPlayerBaseEntity() = default;

ZrPlayerBaseEntity* ZrPlayerBaseEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrPlayerBaseEntity*>(object);
}

bool ZrPlayerBaseEntity::BuildComponents()
{
    if (GetDataComponent())
        return true;
    // The person's AI, animation and data (the player's) components.
    if (!PostCreate() || !GetDataComponent())
        return false;
    // The glow the club grounds show when the player may be picked up or put down.
    if (!GetComponentByRtti(ZrHighlightComponent::GetStaticRtti())) {
        ZrRefPtr<ZrHighlightComponent> highlight(CreateHighlightComponent());
        if (highlight && !AttachComponent(highlight.Get()))
            return false;
    }
    // The planners that the club's managers ask about free time, activities and exercises.
    if (!GetGomapComponent()) {
        CreateGomapComponent();
        if (!AttachComponent(m_kGomapComponent.Get()))
            return false;
    }
    return true;
}

ZrPlayerDataComponent* ZrPlayerBaseEntity::GetDataComponent() const
{
    return ZrRttiKindCast<ZrPlayerDataComponent>(GetDataSlot());
}

bool ZrPlayerBaseEntity::IsPerformingExercise() const
{
    const ZrGomap* gomap = GetGomap();
    return gomap && gomap->HasStatusEffect(ZrLabel8("PerformingExercise"));
}

ZrRefPtr<ZrEntityComponent> ZrPlayerBaseEntity::CreateDataComponent()
{
    return ZrRefPtr<ZrEntityComponent>(new ZrPlayerDataComponent());
}

ZrHighlightComponent* ZrPlayerBaseEntity::CreateHighlightComponent()
{
    return new ZrHighlightComponent();
}

void ZrPlayerBaseEntity::SetPlayerIcons(ZrGuiInterfacePlayerIcons* icons)
{
    SetExclamationMarkInterface(icons);
}

ZrLevel* ZrPlayerBaseEntity::GetOwnerLevel() const
{
    return GetActivity() ? GetActivity()->GetLevel() : nullptr;
}

//-----------------------------------------------------------------------------
// Values
//-----------------------------------------------------------------------------

f32 ZrPlayerBaseEntity::GetSkillValue(u32 skill) const
{
    const ZrPlayerDataComponent* data = GetDataComponent();
    if (!data)
        return 1.0f;
    const u32 slot = ZrPlayerDataComponent::SlotOfSkill(skill);
    return slot == ZrPlayerDataComponent::NO_SLOT ? data->GetRawStat(skill) : data->GetRawStat(slot);
}

f32 ZrPlayerBaseEntity::GetAttributeValue(u32 skill) const
{
    const ZrPlayerDataComponent* data = GetDataComponent();
    if (!data)
        return 1.0f;
    const u32 slot = ZrPlayerDataComponent::SlotOfSkill(skill);
    return slot == ZrPlayerDataComponent::NO_SLOT ? data->GetRawStat(skill) : data->GetStat(slot);
}

f32 ZrPlayerBaseEntity::GetSkillMaximumValue(u32 skill) const
{
    if (!GetDataComponent())
        return 0.0f;
    return ZrSkillsManager::GetSkillMaximumValue(GetDataComponent()->GetBaseSkillValue(skill));
}

f32 ZrPlayerBaseEntity::GetEnergy() const
{
    return GetDataComponent() ? GetDataComponent()->GetEnergy() : 100.0f;
}

bool ZrPlayerBaseEntity::IsGoalkeeper() const
{
    const ZrPlayerDataComponent* data = GetDataComponent();
    return data && data->HasPlayer() && data->GetPlayerData().IsFirstRoleGoalkeeper();
}

bool ZrPlayerBaseEntity::IsRightFooted() const
{
    if (!GetDataComponent() || GetDataComponent()->GetUserPlayerRecord() == 0)
        return true;
    return GetDataComponent()->GetPlayerData().GetPreferredFoot() != 1;
}

f32 ZrPlayerBaseEntity::GetBadBehaviorEntityValue() const
{
    const u32 user = GetDataComponent() ? GetDataComponent()->GetUserPlayerRecord() : 0;
    if (user == 0) {
        ZR_LOG_ERROR("%s", "Invalid BadBehavior Entity Value\n");
        return -1.0f;
    }
    return ZrUserPlayerData(user).GetBadBehavior().m_fAmount;
}

ZrInjuryManager* ZrPlayerBaseEntity::GetInjuryManager() const
{
    ZrLevel* level = GetOwnerLevel();
    return level ? static_cast<ZrInjuryManager*>(level->GetComponentByRtti(ZrInjuryManager::GetStaticRtti())) : nullptr;
}

ZrUserPersonData ZrPlayerBaseEntity::GetUserPersonData() const
{
    return GetDataComponent() ? GetDataComponent()->GetUserPersonData() : ZrUserPersonData();
}

ZrSkillsManager* ZrPlayerBaseEntity::GetSkillsManager() const
{
    ZrLevel* level = GetOwnerLevel();
    return level ? static_cast<ZrSkillsManager*>(level->GetComponentByRtti(ZrSkillsManager::GetStaticRtti())) : nullptr;
}

//-----------------------------------------------------------------------------
// Animation condition
//-----------------------------------------------------------------------------

bool ZrPlayerBaseEntity::IsInInjuredAnimationCondition() const
{
    return std::any_of(std::begin(INJURED_LABELS), std::end(INJURED_LABELS),
                       [&](const ZrLabel8* label) { return IsCondition(*label); });
}

bool ZrPlayerBaseEntity::IsInIllAnimationCondition() const
{
    return IsCondition(g_kLabelInjuryLightIll) || IsCondition(g_kLabelInjuryHardIll);
}

bool ZrPlayerBaseEntity::IsDrunk() const
{
    return IsCondition(g_kLabelDrunk);
}

bool ZrPlayerBaseEntity::IsSneaky() const
{
    return IsCondition(g_kLabelSneaky);
}

bool ZrPlayerBaseEntity::IsStomachAche() const
{
    return IsCondition(g_kLabelStomachache);
}

void ZrPlayerBaseEntity::SetCondition(ZrLabel8 label, bool on)
{
    if (on)
        SetWalkStyle(label);
    else if (IsCondition(label))
        SetWalkStyle(g_kLabelNormal);
}

void ZrPlayerBaseEntity::SetIsDrunk(bool on)
{
    SetCondition(g_kLabelDrunk, on);
}

void ZrPlayerBaseEntity::SetIsSneaky(bool on)
{
    SetCondition(g_kLabelSneaky, on);
}

void ZrPlayerBaseEntity::SetIsStomachAche(bool on)
{
    SetCondition(g_kLabelStomachache, on);
}

void ZrPlayerBaseEntity::ClearInjuryAnimationLabel()
{
    if (!IsInInjuredAnimationCondition())
        return;
    RemoveIcon(INJURY_ICON_NUMBER);
    SetWalkStyle(g_kLabelNormal);
}

ZrLabel8 ZrPlayerBaseEntity::ResolveInjurySide(ZrLabel8 label, u32 preferredFoot)
{
    for (const SidedLabel& sided : SIDED_LABELS) {
        if (sided.m_pSideless->m_uValue == label.m_uValue)
            return preferredFoot == 1 ? *sided.m_pLeft : *sided.m_pRight;
    }
    return label;
}

void ZrPlayerBaseEntity::SetInjuryAnimationLabel(ZrLabel8 label)
{
    if (label.m_uValue == g_kLabelNormal.m_uValue) {
        ClearInjuryAnimationLabel();
        return;
    }
    const ZrPlayerDataComponent* data = GetDataComponent();
    const u32 foot = data && data->HasPlayer() ? data->GetPlayerData().GetPreferredFoot() : 0;
    SetWalkStyle(ResolveInjurySide(label, foot));
}

ZrLabel8 ZrPlayerBaseEntity::GetInjuryAnimationLabel() const
{
    return IsInInjuredAnimationCondition() ? GetWalkStyle() : g_kLabelNormal;
}

//-----------------------------------------------------------------------------
// Animation frequencies
//-----------------------------------------------------------------------------

f32 ZrPlayerBaseEntity::ComputeAnimationFrequency(f32 value, f32 mid, f32 limit)
{
    const f32 d = value - mid;
    return d > NEGATIVE_EPSILON ? d * limit / (1.0f - mid) : d * limit / mid;
}

f32 ZrPlayerBaseEntity::GetAnimationFrequency(u32 skill) const
{
    struct Row
    {
        u32 m_uSkill;
        const f32* m_pMid;
        const f32* m_pLimit;
    };
    const Row rows[] = {
        {10, &g_fHandlingMidValue, &g_fAnimationHandlingFrequencyLimit},
        {6, &g_fDribblingMidValue, &g_fAnimationDribblingFrequencyLimit},
        {3, &g_fIntegrityMidValue, &g_fAnimationIntegrityFrequencyLimit},
        {4, &g_fAerialabilityMidValue, &g_fAnimationAerialabilityFrequencyLimit},
        {0, &g_fStrengthMidValue, &g_fAnimationStrengthFrequencyLimit},
        {1, &g_fSpeedMidValue, &g_fAnimationSpeedFrequencyLimit},
    };
    for (const Row& row : rows) {
        if (row.m_uSkill == skill)
            return ComputeAnimationFrequency(GetAttributeValue(skill), *row.m_pMid, *row.m_pLimit);
    }
    return 0.0f;
}

//-----------------------------------------------------------------------------
// Icons
//-----------------------------------------------------------------------------

// Each forward shows the icon over this player and keeps the request in the interface's record, which the drag
// and drop and the tests still read back.
void ZrPlayerBaseEntity::AddIncreaseDecreaseMoodIcon(bool increase, bool persistent)
{
    if (!GetPlayerIcons())
        return;
    GetPlayerIcons()->ShowMoodChangeIcon(this, increase, persistent);
    GetPlayerIcons()->ShowMoodChangeIcon(increase, persistent);
}

void ZrPlayerBaseEntity::ShowSkillChangeIcon(u32 icon, bool gain)
{
    if (!GetPlayerIcons())
        return;
    // A short-lived rising arrow: up for a gain, down for a loss.
    GetPlayerIcons()->ShowSkillChangeIcon(this, gain ? 0 : 1, icon, false);
    GetPlayerIcons()->ShowSkillChangeIcon(icon, gain);
}

void ZrPlayerBaseEntity::ShowInjuryIcon(u32 seriousness)
{
    if (!GetPlayerIcons())
        return;
    GetPlayerIcons()->ShowInjuryIcon(this, i32(seriousness));
    GetPlayerIcons()->ShowInjuryIcon(seriousness);
}

void ZrPlayerBaseEntity::ShowMainSkill(u32 whole, u32 fraction, u32 frame)
{
    if (GetPlayerIcons())
        GetPlayerIcons()->ShowMainSkill(whole, fraction, frame);
}

void ZrPlayerBaseEntity::ShowMoodIcon(u32 state, u32 direction, bool arrow)
{
    if (!GetPlayerIcons())
        return;
    // The change's direction shows as the arrow only for a heavy change; the icon goes after its time.
    GetPlayerIcons()->ShowMoodIcon(this, i32(state), false, arrow ? i32(direction) : NO_ARROW);
    GetPlayerIcons()->ShowMoodIcon(state, direction, arrow);
}

void ZrPlayerBaseEntity::ShowIssueIcon(u32 state)
{
    if (!GetPlayerIcons())
        return;
    GetPlayerIcons()->ShowIssueIcon(this, i32(state));
    GetPlayerIcons()->ShowIssueIcon(state);
}

void ZrPlayerBaseEntity::ShowActivityProgressIcon(bool increase, bool decrease)
{
    if (GetPlayerIcons())
        GetPlayerIcons()->ShowActivityProgressIcon(increase, decrease);
}

void ZrPlayerBaseEntity::RemoveIcon(u32 number)
{
    if (!GetPlayerIcons())
        return;
    GetPlayerIcons()->RemoveIcon(this, number, true);
    GetPlayerIcons()->RemoveIcon(number);
}

void ZrPlayerBaseEntity::ShowCommandIcon(const ZrString8& command)
{
    if (GetPlayerIcons())
        GetPlayerIcons()->ShowMatchCommandIcon(this, command);
}

u32 ZrPlayerBaseEntity::GetKeySkill() const
{
    if (!GetPlayerIcons() || !GetDataComponent() || !GetDataComponent()->HasPlayer())
        return UNDEFINED_KEY_SKILL;
    const ZrPlayerData& player = GetDataComponent()->GetPlayerData();
    const u32 role = player.GetFirstRole();
    struct Entry
    {
        u32 m_uSkill;
        f32 m_fWeight;
    };
    std::vector<Entry> entries;
    for (u32 i = 0; i < 5; ++i) {
        u32 column = UNDEFINED_KEY_SKILL, weight = 0;
        if (!ZrPlayerData::GetRoleCriterion(role, i, &column, &weight))
            column = UNDEFINED_KEY_SKILL;
        entries.push_back(Entry{column, static_cast<f32>(weight)});
    }
    const ZrSkillsManager* skills = GetSkillsManager();
    u32 picked = UNDEFINED_KEY_SKILL;
    while (!entries.empty()) {
        picked = UNDEFINED_KEY_SKILL;
        f32 best = -1.0f;
        for (const Entry& entry : entries) {
            if (entry.m_uSkill == UNDEFINED_KEY_SKILL)
                continue;
            const f32 value = player.GetAttribute(static_cast<i32>(entry.m_uSkill - ZrPlayerData::FIRST_SKILL_COLUMN),
                                                  false, true);
            const f32 product = entry.m_fWeight * (1.0f - value);
            if (product > best) {
                best = product;
                picked = entry.m_uSkill;
            }
        }
        const u32 training = TrainingSkillOfKeySkill(picked);
        bool remove = training == NO_SKILL || !skills || !skills->IsSkillTrainable(training);
        if (!remove) {
            if (!g_bGameFiltericonKeyskillSkipSkillsAtMaximumValue)
                return picked;
            const i32 attribute = static_cast<i32>(picked - ZrPlayerData::FIRST_SKILL_COLUMN);
            const f32 effective = player.GetAttribute(attribute, false, true);
            const f32 base = player.GetAttribute(attribute, true, true);
            const f32 stepped = std::min(1.0f, ZrSkillsManager::GetSkillMaximumValue(base));
            if (RoundedPercent(effective) != RoundedPercent(stepped))
                return picked;
            remove = true;
        }
        const auto first = std::find_if(entries.begin(), entries.end(),
                                        [&](const Entry& entry) { return entry.m_uSkill == picked; });
        entries.erase(first == entries.end() ? entries.begin() : first);
    }
    return picked;
}

u32 ZrPlayerBaseEntity::KeySkillIcon(u32 keySkill)
{
    if (keySkill == UNDEFINED_KEY_SKILL)
        return g_uGuiMiActivityTrainingMaxValue;
    switch (TrainingSkillOfKeySkill(keySkill)) {
    case 1: return g_uGuiMiActivitySpeedLadderIcon;
    case 2: return g_uGuiMiActivityStaminaIcon;
    case 4: return g_uGuiMiActivityAerialSkillsIcon;
    case 0: return g_uGuiMiActivityStrengthIcon;
    case 10: return g_uGuiMiActivityGoalkeepingCoachIcon;
    case 9: return g_uGuiMiActivityFinishingIcon;
    case 7: return g_uGuiMiActivityPassingIcon;
    case 8: return g_uGuiMiActivityMarkingIcon;
    case 6: return g_uGuiMiActivityDribblingIcon;
    case 11: return g_uGuiMiActivityPositioningIcon;
    case 12: return g_uGuiMiActivityCreativityIcon;
    default: return NO_ICON;
    }
}

u32 ZrPlayerBaseEntity::GetKeySkillIcon() const
{
    return KeySkillIcon(GetKeySkill());
}

u32 ZrPlayerBaseEntity::GetEnergyIcon() const
{
    const f32 energy = GetEnergy();
    if (energy > g_fFiltericonEnergyThresholdHigh)
        return g_uGuiMiActivityEnergyHighIcon;
    if (energy > g_fFiltericonEnergyThresholdMedium)
        return g_uGuiMiActivityEnergyMidIcon;
    if (energy > g_fFiltericonEnergyThresholdLow)
        return g_uGuiMiActivityEnergyLowIcon;
    return g_uGuiMiActivityNotDroppableBecauseNoEnergy;
}

u32 ZrPlayerBaseEntity::GetInjuryIcon() const
{
    const ZrInjuryManager* injuries = GetInjuryManager();
    if (!injuries)
        return NO_ICON;
    const u32 seriousness = injuries->GetPlayerSeriousness(this);
    switch (seriousness) {
    case ZrInjuryManager::SERIOUSNESS_LIGHT: return g_uGuiMiActivityInjuryLowIcon;
    case ZrInjuryManager::SERIOUSNESS_MEDIUM: return g_uGuiMiActivityInjuryMidIcon;
    case ZrInjuryManager::SERIOUSNESS_HARD: return g_uGuiMiActivityInjuryHighIcon;
    case ZrInjuryManager::NO_SERIOUSNESS: return g_uGuiMiActivityInjuryHealthyIcon;
    default: return NO_ICON;
    }
}

u32 ZrPlayerBaseEntity::GetAverageIcon(u32 categorySlot) const
{
    struct Row
    {
        u32 m_uSlot;
        const f32* m_pSweetSpot;
        const u32* m_pBigger;
        const u32* m_pAverage;
        const u32* m_pLess;
    };
    const Row rows[] = {
        {ZrPlayerDataComponent::SLOT_PHYSICAL_AVERAGE, &g_fGameFiltericonPhysicalAverageSweetspot,
         &g_uGuiMiActivityPhysicalBiggerthanaverageIcon, &g_uGuiMiActivityPhysicalAverageIcon,
         &g_uGuiMiActivityPhysicalLessthanaverageIcon},
        {ZrPlayerDataComponent::SLOT_TECHNICAL_AVERAGE, &g_fGameFiltericonTechnicalAverageSweetspot,
         &g_uGuiMiActivityTechnicalBiggerthanaverageIcon, &g_uGuiMiActivityTechnicalAverageIcon,
         &g_uGuiMiActivityTechnicalLessthanaverageIcon},
        {ZrPlayerDataComponent::SLOT_TACTICAL_AVERAGE, &g_fGameFiltericonTacticalAverageSweetspot,
         &g_uGuiMiActivityTacticalBiggerthanaverageIcon, &g_uGuiMiActivityTacticalAverageIcon,
         &g_uGuiMiActivityTacticalLessthanaverageIcon},
    };
    if (!GetPlayerIcons())
        return NO_ICON;
    for (const Row& row : rows) {
        if (row.m_uSlot != categorySlot)
            continue;
        const f32 percent = 100.0f * GetSkillValue(categorySlot);
        const f32 mean = GetSquadCategoryMeanPercent(categorySlot);
        if (percent > mean + *row.m_pSweetSpot)
            return *row.m_pBigger;
        if (percent < mean - *row.m_pSweetSpot)
            return *row.m_pLess;
        return *row.m_pAverage;
    }
    return NO_ICON;
}

f32 ZrPlayerBaseEntity::GetSquadCategoryMeanPercent(u32 categorySlot)
{
    const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
    if (squad.IsNull())
        return 0.0f;
    ZrPlayerList players;
    squad.GetSquad().GetPlayers(players);
    if (players.empty())
        return 0.0f;
    f32 sum = 0.0f;
    for (const ZrPlayerData& player : players) {
        if (categorySlot == ZrPlayerDataComponent::SLOT_PHYSICAL_AVERAGE)
            sum += player.GetPhysicalAverage(false);
        else if (categorySlot == ZrPlayerDataComponent::SLOT_TECHNICAL_AVERAGE)
            sum += player.GetTechnicalAverage(false);
        else
            sum += player.GetMentalAverage(false);
    }
    return 100.0f * sum / static_cast<f32>(players.size());
}

u32 ZrPlayerBaseEntity::GetExtremeCategoryIcon(bool strongest) const
{
    if (!GetPlayerIcons())
        return NO_ICON;
    const f32 technical = GetSkillPercent(ZrPlayerDataComponent::SLOT_TECHNICAL_AVERAGE);
    const f32 tactical = GetSkillPercent(ZrPlayerDataComponent::SLOT_TACTICAL_AVERAGE);
    const f32 physical = GetSkillPercent(ZrPlayerDataComponent::SLOT_PHYSICAL_AVERAGE);
    const f32 extreme = strongest ? std::max({technical, tactical, physical}) : std::min({technical, tactical, physical});
    // Ties go to tactical, then technical.
    if (extreme == tactical)
        return strongest ? g_uGuiMiActivityFilterAvgMaxTactical : g_uGuiMiActivityFilterAvgMinTactical;
    if (extreme == technical)
        return strongest ? g_uGuiMiActivityFilterAvgMaxTechnical : g_uGuiMiActivityFilterAvgMinTechnical;
    return strongest ? g_uGuiMiActivityFilterAvgMaxPhysical : g_uGuiMiActivityFilterAvgMinPhysical;
}

u32 ZrPlayerBaseEntity::GetWeakestSkill(u32 first, u32 last) const
{
    const bool goalkeeper = GetDataComponent() && GetDataComponent()->HasPlayer() &&
                            GetDataComponent()->GetPlayerData().GetFirstRole() == GOALKEEPER_ROLE;
    u32 weakest = NO_SKILL;
    f32 lowest = FLT_MAX;
    for (u32 skill = first; skill < last; ++skill) {
        if ((skill == HANDLING_SKILL && !goalkeeper) || (skill == FINISHING_SKILL && goalkeeper))
            continue;
        const f32 percent = GetSkillPercent(skill);
        if (percent < lowest) {
            lowest = percent;
            weakest = skill;
        }
    }
    return weakest;
}

u32 ZrPlayerBaseEntity::GetWeakestSkillIcon(u32 first, u32 last) const
{
    if (!GetPlayerIcons() || first >= last)
        return NO_ICON;
    return ZrSkillsManager::GetSkillIcon(GetWeakestSkill(first, last));
}

u32 ZrPlayerBaseEntity::GetWhatsOnMyMindIcon() const
{
    return g_uGuiMiActivityFilterWhatsonmymindNothing;
}

u32 ZrPlayerBaseEntity::GetIssueFilterIcon() const
{
    const u32 user = GetDataComponent() ? GetDataComponent()->GetUserPlayerRecord() : 0;
    if (user == 0)
        return g_uGuiMiActivityFilterIssueNoneIcon;
    const ZrUserPlayerData data(user);
    i32 highest = 0;
    for (u32 i = 0; i < ZrUserPlayerState::ISSUE_COUNT; ++i)
        highest = std::max(highest, data.GetIssueMark(i));
    switch (highest) {
    case 1: return g_uGuiMiActivityFilterIssueGreenIcon;
    case 2: return g_uGuiMiActivityFilterIssueYellowIcon;
    case 3: return g_uGuiMiActivityFilterIssueRedIcon;
    default: return g_uGuiMiActivityFilterIssueNoneIcon;
    }
}

u32 ZrPlayerBaseEntity::GetMoodFilterIcon() const
{
    const u32* const icons[] = {&g_uGuiMiActivityMoodDepressed, &g_uGuiMiActivityMoodSad,
                                &g_uGuiMiActivityMoodUnmotivated, &g_uGuiMiActivityMoodNeutral,
                                &g_uGuiMiActivityMoodSerene, &g_uGuiMiActivityMoodHappy,
                                &g_uGuiMiActivityMoodEnthusiastic};
    const ZrUserPersonState* mood = GetUserPersonData().GetState();
    if (!mood || mood->m_eVisibleMood < 0 || mood->m_eVisibleMood >= i32(std::size(icons)))
        return g_uGuiMiActivityFilterIssueNoneIcon;
    return *icons[mood->m_eVisibleMood];
}

u32 ZrPlayerBaseEntity::RoleFilterType(u32 role)
{
    switch (role) {
    case 64: return 4;
    case 65: case 69: case 73: case 81: case 101: case 105: return 1;
    case 66: case 70: case 74: case 82: case 98: case 102: case 106: return 3;
    case 67: case 99: return 2;
    default:
        ZR_LOG_WARNING("%s", "ZrPortraitBar::FromRoleToFilterType - Found an unknown role\n");
        return 5;
    }
}

u32 ZrPlayerBaseEntity::GetRoleIcon(bool refusedDrop) const
{
    if (!GetPlayerIcons() || !GetDataComponent() || !GetDataComponent()->HasPlayer())
        return NO_ICON;
    switch (RoleFilterType(GetDataComponent()->GetPlayerData().GetFirstRole())) {
    case 1:
        return refusedDrop ? g_uGuiMiActivityNotDroppableBecauseWrongRoleDefenders : g_uGuiMiActivityFilterRoleDefenders;
    case 2:
        return refusedDrop ? g_uGuiMiActivityNotDroppableBecauseWrongRoleAttackers : g_uGuiMiActivityFilterRoleAttackers;
    case 3:
        return refusedDrop ? g_uGuiMiActivityNotDroppableBecauseWrongRoleMidfielders
                           : g_uGuiMiActivityFilterRoleMidfielders;
    case 4:
        return refusedDrop ? g_uGuiMiActivityNotDroppableBecauseWrongRoleGoalkeepers
                           : g_uGuiMiActivityFilterRoleGoalkeepers;
    default: return NO_ICON;
    }
}

u32 ZrPlayerBaseEntity::GetFormationPosition() const
{
    if (!GetDataComponent() || !GetDataComponent()->HasPlayer())
        return ZrFormationData::NO_POSITION;
    const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
    if (squad.IsNull())
        return ZrFormationData::NO_POSITION;
    const u32 position =
        squad.GetSquad().GetCurrentFormation().GetPositionOfPlayer(GetDataComponent()->GetPlayerData().GetRecord());
    return std::min(position, ZrFormationData::NO_POSITION);
}

u32 ZrPlayerBaseEntity::GetTeamIcon() const
{
    if (!GetPlayerIcons())
        return NO_ICON;
    const u32 position = GetFormationPosition();
    if (position >= FIRST_BENCH_POSITION && position < ZrFormationData::NO_POSITION)
        return g_uGuiMiActivityFilterTeamSubstitutes;
    if (position == ZrFormationData::NO_POSITION)
        return g_uGuiMiActivityFilterTeamReserve;
    const ZrFormationData formation = ZrUserSquadData::GetCurrent().GetSquad().GetCurrentFormation();
    return formation.GetRoleOfPosition(position) != ZrFormationData::ROLE_NONE ? g_uGuiMiActivityFilterTeamEleven
                                                                               : g_uGuiMiActivityFilterTeamReserve;
}

u32 ZrPlayerBaseEntity::GetElevenIcon() const
{
    if (!GetPlayerIcons())
        return NO_ICON;
    return GetFormationPosition() < FIRST_BENCH_POSITION ? g_uGuiMiActivityFilterTeamEleven : NO_ICON;
}

//-----------------------------------------------------------------------------
// Issue icon and exercise assignment
//-----------------------------------------------------------------------------

void ZrPlayerBaseEntity::UpdateIssueIcon()
{
    if (ZrPlayerDataComponent::IsMatchRunning())
        return;
    const u32 user = GetDataComponent() ? GetDataComponent()->GetUserPlayerRecord() : 0;
    if (user == 0)
        return;
    const ZrUserPlayerData data(user);
    i32 level = data.GetMainIssueLevel();
    const i32 index = data.GetMainIssueIndex();
    if (!ZrDataDisplaySwitch::IsOn() && index >= 0 && index < i32(ZrUserPlayerState::ISSUE_COUNT) &&
        data.GetIssueLastMarkAction(u32(index)) == ISSUE_ACTION_IMPROVING)
        level = 0;
    if (level < 1 || level > 3) {
        RemoveIcon(ISSUE_ICON_NUMBER);
        return;
    }
    m_eIssueIconState = 3 - level;
    ShowIssueIcon(static_cast<u32>(m_eIssueIconState));
}

void ZrPlayerBaseEntity::ShowMoodIconOnExerciseAssignment(const ZrExerciseRound* exercise)
{
    u32 mainSkill = NO_SKILL;
    if (!exercise || !ZrSkillsManager::GetExerciseMainSkill(*exercise, &mainSkill)) {
        AddIncreaseDecreaseMoodIcon(false, false);
        return;
    }
    if (mainSkill == ALWAYS_GAIN_MAIN_SKILL) {
        AddIncreaseDecreaseMoodIcon(true, false);
        return;
    }
    AddIncreaseDecreaseMoodIcon(mainSkill == TrainingSkillOfKeySkill(GetKeySkill()), false);
}

//-----------------------------------------------------------------------------
// Vices
//-----------------------------------------------------------------------------
ZrVice ZrPlayerBaseEntity::GetMostDesiredFreeTimeActivity() const
{
    return ZrVicesManager::GetMostDesiredFreeTimeActivity(this);
}

u32 ZrPlayerBaseEntity::GetViceIcon() const
{
    return GetPlayerIcons() ? ZrVicesManager::GetViceIcon(GetMostDesiredFreeTimeActivity()) : NO_ICON;
}
