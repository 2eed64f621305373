// ZrPlayerBaseEntity: the club-world person of one footballer: it carries the player's data component in the
// person's data slot, his animation condition (the person's walk style: drunk, sneaky, stomach ache, injured, ill),
// his icons over the head (the person's player icons) and the icon choices of the club-grounds filters. Nothing of it
// is saved: the player lives in the database and the managers.
#pragma once

#include "club/ZrVice.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "data/ZrUserPersonData.h"
#include "world/ZrPersonEntity.h"

#include <vector>

class ZrGomap;
class ZrGuiInterfacePlayerIcons;
class ZrHighlightComponent;
class ZrInjuryManager;
class ZrLevel;
class ZrPlayerDataComponent;
class ZrSkillsManager;
struct ZrExerciseRound;

class ZrPlayerBaseEntity : public ZrPersonEntity
{
public:
    // The answer of a filter that shows no icon.
    static constexpr u32 NO_ICON = 0xFFFFFFFFu;
    // Training skill 20: none.
    static constexpr u32 NO_SKILL = 20;
    // The key skill answered when no key skill is defined (a skill attribute, Players column).
    static constexpr u32 UNDEFINED_KEY_SKILL = 1;
    static constexpr u32 ISSUE_ICON_NUMBER = 7;
    static constexpr u32 INJURY_ICON_NUMBER = 1;
    // The mood icon's arrow code for none (0 up, 1 down).
    static constexpr i32 NO_ARROW = 2;

    // A person who also joins the groups "Players" and "UserSquad".
    ZrPlayerBaseEntity();
    ~ZrPlayerBaseEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrPlayerBaseEntity* DynamicCast(ZrObject* object);

    // The person's post-creation (AI, animation and the player's data components) when it has not run, then the
    // highlight and gomap components; true at once when the data component is there.
    bool BuildComponents();
    // The player's data component in the person's data slot.
    ZrRefPtr<ZrEntityComponent> CreateDataComponent() override;
    virtual ZrHighlightComponent* CreateHighlightComponent();

    //--- person-entity members
    // Null until the components are made.
    ZrPlayerDataComponent* GetDataComponent() const;
    ZrGuiInterfacePlayerIcons* GetPlayerIcons() const { return GetExclamationMarkInterface(); }
    void SetPlayerIcons(ZrGuiInterfacePlayerIcons* icons);
    ZrLabel8 GetAnimationCondition() const { return GetWalkStyle(); }
    // The level of the activity that holds the entity, else null.
    ZrLevel* GetOwnerLevel() const;

    // 0 none, 1 training, 2 match; 0 when new.
    virtual void SetMode(u32 mode) { m_uMode = mode; }
    u32 GetMode() const { return m_uMode; }

    virtual void SetPlayerTag(i32 tag) { m_iPlayerTag = tag; }
    i32 GetPlayerTag() const { return m_iPlayerTag; }
    i32 GetIssueIconState() const { return m_eIssueIconState; }

    //--- values through the data component (the fixed answers without one)
    f32 GetSkillValue(u32 skill) const;
    f32 GetSkillPercent(u32 skill) const { return GetSkillValue(skill) * 100.0f; }
    f32 GetAttributeValue(u32 skill) const;
    f32 GetAttributePercent(u32 skill) const { return GetAttributeValue(skill) * 100.0f; }
    f32 GetSkillMaximumValue(u32 skill) const;
    f32 GetEnergy() const;
    bool IsGoalkeeper() const;
    bool IsRightFooted() const;
    // -1 with one error line for a player without user data.
    f32 GetBadBehaviorEntityValue() const;
    ZrInjuryManager* GetInjuryManager() const;
    ZrSkillsManager* GetSkillsManager() const;
    // The player's person data (visible mood, mood vectors); a null record without user data.
    ZrUserPersonData GetUserPersonData() const;

    //--- animation condition
    bool IsInInjuredAnimationCondition() const;
    bool IsInIllAnimationCondition() const;
    bool IsDrunk() const;
    bool IsSneaky() const;
    bool IsStomachAche() const;
    // True sets the condition; false sets "normal" only over the same condition.
    void SetIsDrunk(bool on);
    void SetIsSneaky(bool on);
    void SetIsStomachAche(bool on);
    void ClearInjuryAnimationLabel();
    // "normal" clears; a side-less injury label takes the side of the preferred foot.
    void SetInjuryAnimationLabel(ZrLabel8 label);
    ZrLabel8 GetInjuryAnimationLabel() const;
    // The left form for preferred foot 1, the right form otherwise; other labels unchanged.
    static ZrLabel8 ResolveInjurySide(ZrLabel8 label, u32 preferredFoot);
    // The main planner has the status "PerformingExercise"; false without a planner.
    bool IsPerformingExercise() const;

    //--- animation frequencies (training skills 10, 6, 3, 4, 0, 1), within [-limit, limit]
    f32 GetAnimationFrequency(u32 skill) const;
    static f32 ComputeAnimationFrequency(f32 value, f32 mid, f32 limit);

    // The vice with an enabled building activity the player most desires (the level's vices manager); Vice_Empty
    // while no building activity is enabled.
    ZrVice GetMostDesiredFreeTimeActivity() const;

    //--- forwards to the icons interface (nothing without one)
    // The mood-change icon: up or down, kept until removed when persistent.
    void AddIncreaseDecreaseMoodIcon(bool increase, bool persistent);
    void ShowSkillChangeIcon(u32 icon, bool gain);
    void ShowInjuryIcon(u32 seriousness);
    void ShowMainSkill(u32 whole, u32 fraction, u32 frame);
    void ShowMoodIcon(u32 state, u32 direction, bool arrow);
    void ShowIssueIcon(u32 state);
    // The activity progress icon of a vice that rises (increase) or falls (decrease).
    void ShowActivityProgressIcon(bool increase, bool decrease);
    void RemoveIcon(u32 number);
    // The icon of a match command over him (slot 13).
    void ShowCommandIcon(const ZrString8& command);

    // Outside a match: the issue icon of the user player's issue level (icon 7 removed at level 0); while the issue
    // mark display is off, a current issue whose last mark action is 2 (improving) counts as level 0.
    void UpdateIssueIcon();
    // The mood-change icon of an exercise assignment: (false, false) for an exercise without gains (or none),
    // (true, false) for main skill 19, else whether the main skill is the player's key skill.
    void ShowMoodIconOnExerciseAssignment(const ZrExerciseRound* exercise);

    //--- filter icons
    // The player's key skill as a skill attribute (Players column); 1 when none is defined.
    u32 GetKeySkill() const;
    u32 GetKeySkillIcon() const;
    static u32 KeySkillIcon(u32 keySkill);
    u32 GetEnergyIcon() const;
    // The most desired activity's vice icon; no icon without a player icons interface or a desired vice.
    u32 GetViceIcon() const;
    u32 GetInjuryIcon() const;
    // Category slot 16, 17 or 18 against the user squad's mean of that category, within its sweet spot.
    u32 GetAverageIcon(u32 categorySlot) const;
    // The user squad's mean of a category, in percent; 0 without players.
    static f32 GetSquadCategoryMeanPercent(u32 categorySlot);
    u32 GetWeakestCategoryIcon() const { return GetExtremeCategoryIcon(false); }
    u32 GetStrongestCategoryIcon() const { return GetExtremeCategoryIcon(true); }
    // The weakest training skill of [first, last): 20 when none is taken.
    u32 GetWeakestSkill(u32 first, u32 last) const;
    u32 GetWeakestSkillIcon(u32 first, u32 last) const;
    u32 GetWhatsOnMyMindIcon() const;
    u32 GetIssueFilterIcon() const;
    u32 GetMoodFilterIcon() const;
    // Role filter types: 1 defenders, 2 attackers, 3 midfielders, 4 goalkeepers, 5 an unknown role (logged).
    static u32 RoleFilterType(u32 role);
    // The role icon, or for a refused drop the wrong-role icon, of the first role's filter type.
    u32 GetRoleIcon(bool refusedDrop) const;
    // 0..17 in the user squad's formation, 18 outside it.
    u32 GetFormationPosition() const;
    // Bench, eleven or reserve; the eleven-only form answers no icon outside the first eleven.
    u32 GetTeamIcon() const;
    u32 GetElevenIcon() const;

private:
    u32 GetExtremeCategoryIcon(bool strongest) const;
    bool IsCondition(ZrLabel8 label) const { return GetWalkStyle().m_uValue == label.m_uValue; }
    void SetCondition(ZrLabel8 label, bool on);

    u32 m_uMode = 0;
    i32 m_iPlayerTag = 0;
    i32 m_eIssueIconState = 2;
};
