// ZrGuiTrainingTips: the tips beside the placed exercises: their records, panels, buttons, events and the erase hold.
#include "screens/training/ZrGuiTrainingTips.h"

#include "ai/ZrPathFinderUtility.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrLevel.h"
#include "app/ZrCamera.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "club/progress/ZrTutorialTipManager.h"
#include "club/squad/ZrUserSquadManager.h"
#include "data/ZrDataTables.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"
#include "training/ZrExerciseUtilities.h"

#include <algorithm>
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "club/squad/ZrVicesManager.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/training/ZrIconUtilities.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "gui/ZrGuiRegistrations.h"
#include "core/ZrLogger.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMovie3D.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiClass.h"
#include "screens/training/ZrGuiTrainingSettings.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingExercisesEligibilityRules.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <cmath>

// Made by the club-grounds GUI manager: no create functions.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTrainingTips, "ZrGuiTrainingTips", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiTrainingTips, 6, nullptr)

// Made by the tips only.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTrainingTips::TipsGroundEntity, "ZrGuiTrainingTips::TipsGroundEntity", ZrEntity,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiTrainingTips_TipsGroundEntity,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTrainingTips::TipsEntity, "ZrGuiTrainingTips::TipsEntity", ZrEntity,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiTrainingTips_TipsEntity, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZrGuiTrainingTips* ZrGuiTrainingTips::DynamicCast(ZrObject* object)
{
    return object && ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()) ? static_cast<ZrGuiTrainingTips*>(object)
                                                                               : nullptr;
}

void ZrGuiTrainingTips::SetPointerActive(bool active)
{
    if (!active) {
        m_bInputFree = true;
        RemovePreview();
    }
}

//-----------------------------------------------------------------------------
// The counter panels
//-----------------------------------------------------------------------------

ZrGuiTrainingTips::CounterPlan ZrGuiTrainingTips::PlanCounters(u32 assigned, u32 capacity, u32 minimum,
                                                               bool twentyFour)
{
    CounterPlan plan;
    const auto kind = [assigned, minimum](u32 j) {
        return j < assigned ? COUNTER_SELECTED : j < minimum ? COUNTER_RED : COUNTER_WHITE;
    };
    if (twentyFour) {
        plan.m_ePanel = PANEL_TWENTY_FOUR;
        plan.m_kElements.assign(24, COUNTER_HIDDEN);
        for (u32 i = 0; i < 24; ++i)
            if (i < capacity && capacity != 1)
                plan.m_kElements[i] = kind(i);
        return plan;
    }
    const bool nine = capacity < 4 || (capacity >= 7 && capacity < 10);
    plan.m_ePanel = nine ? PANEL_NINE : PANEL_ELEVEN;
    const u32 size = nine ? 9 : 11;
    plan.m_kElements.assign(size, COUNTER_HIDDEN);
    // The first visible element and one past the last.
    const u32 first = capacity < 7 ? 3 : 0;
    const u32 end = capacity < 7 ? capacity + 3 : capacity;
    if (nine && capacity == 1)
        plan.m_eBigCounter = assigned == capacity ? COUNTER_SELECTED : minimum > 0 ? COUNTER_RED : COUNTER_WHITE;
    if (capacity == 1)
        return plan;
    for (u32 i = first; i < end && i < size; ++i)
        plan.m_kElements[i] = kind(i - first);
    return plan;
}

u32 ZrGuiTrainingTips::CounterFrame(ECounter counter)
{
    switch (counter) {
    case COUNTER_WHITE: return g_uGuiMiTrainingCounterWhite;
    case COUNTER_RED: return g_uGuiMiTrainingCounterRed;
    case COUNTER_SELECTED: return g_uGuiMiTrainingCounterSelected;
    default: return 0;
    }
}

u32 ZrGuiTrainingTips::GetTrainingIconFrame(bool green, u32 roleKind, u32 exerciseType)
{
    constexpr u32 KIND_ATTACK_CORNER_KICK = 1;
    constexpr u32 KIND_ATTACK = 4;
    constexpr u32 KIND_TAKE_SHOT = 7;
    constexpr u32 KIND_GOALKEEPING = 8;
    struct Pair
    {
        const u32& m_uNormal;
        const u32& m_uGreen;
    };
    const Pair player{g_uGuiMiTrainingWhitePlayerSymbol, g_uGuiMiTrainingGreenPlayerSymbol};
    const Pair keeper{g_uGuiMiTrainingWhiteKeeperSymbol, g_uGuiMiTrainingGreenKeeperSymbol};
    const Pair match{g_uGuiMiTrainingMatchIcon, g_uGuiMiTrainingGreenMatchIcon};
    const Pair fitness{g_uGuiMiTrainingNaturalFitnessIcon, g_uGuiMiTrainingGreenNaturalFitnessIcon};
    const Pair finishing{g_uGuiMiTrainingFinishingIcon, g_uGuiMiTrainingGreenFinishingIcon};
    const Pair marking{g_uGuiMiTrainingMarkingIcon, g_uGuiMiTrainingGreenMarkingIcon};
    const Pair strength{g_uGuiMiTrainingStrengthIcon, g_uGuiMiTrainingGreenStrengthIcon};
    const Pair aerial{g_uGuiMiTrainingAerialSkillsIcon, g_uGuiMiTrainingGreenAerialSkillsIcon};
    const Pair setPieces{g_uGuiMiTrainingSetPiecesIcon, g_uGuiMiTrainingGreenSetPiecesIcon};
    const Pair alcohol{g_uGuiMiTrainingAlcoholIcon, g_uGuiMiTrainingGreenAlcoholIcon};
    const Pair egotism{g_uGuiMiTrainingEgotismIcon, g_uGuiMiTrainingGreenEgotismIcon};
    const Pair food{g_uGuiMiTrainingFoodIcon, g_uGuiMiTrainingGreenFoodIcon};
    const Pair gambling{g_uGuiMiTrainingGamblingIcon, g_uGuiMiTrainingGreenGamblingIcon};
    const Pair partyLife{g_uGuiMiTrainingPartyLifeIcon, g_uGuiMiTrainingGreenPartyLifeIcon};
    const Pair sex{g_uGuiMiTrainingSexIcon, g_uGuiMiTrainingGreenSexIcon};
    const Pair passing{g_uGuiMiTrainingPassingIcon, g_uGuiMiTrainingGreenPassingIcon};
    const Pair energy{g_uGuiMiTrainingEnergyIcon, g_uGuiMiTrainingGreenEnergyIcon};
    const Pair injury{g_uGuiMiTrainingInjuryIcon, g_uGuiMiTrainingGreenInjuryIcon};
    const Pair dribbling{g_uGuiMiTrainingDribblingIcon, g_uGuiMiTrainingGreenDribblingIcon};
    const Pair punishments{g_uGuiMiTrainingPunishmentsIcon, g_uGuiMiTrainingGreenPunishmentsIcon};
    const Pair leadership{g_uGuiMiTrainingLeadershipIcon, g_uGuiMiTrainingGreenLeadershipIcon};
    const Pair creativity{g_uGuiMiTrainingCreativityIcon, g_uGuiMiTrainingGreenCreativityIcon};
    const Pair speedLadder{g_uGuiMiTrainingSpeedLadderIcon, g_uGuiMiTrainingGreenSpeedLadderIcon};
    const Pair stamina{g_uGuiMiTrainingStaminaIcon, g_uGuiMiTrainingGreenStaminaIcon};
    const Pair determination{g_uGuiMiTrainingDeterminationIcon, g_uGuiMiTrainingGreenDeterminationIcon};
    const Pair positioning{g_uGuiMiTrainingPositioningIcon, g_uGuiMiTrainingGreenPositioningIcon};
    const Pair teamWork{g_uGuiMiTrainingTeamWorkIcon, g_uGuiMiTrainingGreenTeamWorkIcon};
    const Pair* icon = &player;
    switch (exerciseType) {
    case 2: icon = &match; break;
    case 3: case 55: icon = &fitness; break;
    case 4:
        icon = roleKind == KIND_ATTACK ? &finishing : roleKind == KIND_GOALKEEPING ? &keeper : &marking;
        break;
    case 5: case 38: icon = &strength; break;
    case 6: case 13: case 19:
        icon = roleKind == KIND_ATTACK_CORNER_KICK ? &aerial
               : roleKind == KIND_TAKE_SHOT        ? &finishing
               : roleKind == KIND_GOALKEEPING      ? &keeper
                                                   : &setPieces;
        break;
    case 7: icon = &alcohol; break;
    case 8: icon = &egotism; break;
    case 9: icon = &food; break;
    case 10: icon = &gambling; break;
    case 11: icon = &partyLife; break;
    case 12: icon = &sex; break;
    case 14: case 32: icon = &keeper; break;
    case 15: case 17: case 56: icon = &aerial; break;
    case 18: case 54: icon = &passing; break;
    case 20: icon = &energy; break;
    case 21: icon = &injury; break;
    case 22: case 27: icon = &dribbling; break;
    case 23: icon = &setPieces; break;
    case 24: case 25: case 28: case 30: case 31: case 34: case 37: icon = &punishments; break;
    case 26: case 46: icon = &leadership; break;
    case 29: case 44: icon = &creativity; break;
    case 33: case 41: case 42: case 43: case 50: icon = &speedLadder; break;
    case 35: case 57: icon = &finishing; break;
    case 36: case 39: case 49: icon = &stamina; break;
    case 40: icon = roleKind == KIND_GOALKEEPING ? &keeper : &finishing; break;
    case 45: case 51: icon = &determination; break;
    case 47: case 52: icon = &positioning; break;
    case 48: case 58: icon = &teamWork; break;
    default: break; // 0, 1, 16 and the types past the last: the player
    }
    return green ? icon->m_uGreen : icon->m_uNormal;
}

ZrGuiTrainingTips::PanelNames ZrGuiTrainingTips::DefaultPanelNames()
{
    return {"ElevenElementsCounterPanel", "NineElementsCounterPanel", "ElevenCounter%1", "NineCounter%1",
            "BigCounter", "PlayerSilhouetteMultiIcon"};
}

namespace
{
ZrGuiWidget* FindWidget(ZrGuiMovie* movie, const std::string& name)
{
    return ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrString8(name.c_str()), true));
}

std::string Numbered(const std::string& pattern, u32 number)
{
    std::string name = pattern;
    const size_t at = name.find("%1");
    if (at != std::string::npos)
        name.replace(at, 2, std::to_string(number));
    return name;
}

// The first of count indices whose category (by categoryOf) is the one given; count when none is.
u32 TrainingTipsIndexOf(u32 category, u32 count, u32 (*categoryOf)(u32))
{
    for (u32 i = 0; i < count; ++i)
        if (categoryOf(i) == category)
            return i;
    return count;
}

void ShowCounter(ZrGuiWidget* widget, ZrGuiTrainingTips::ECounter counter)
{
    if (!widget)
        return;
    widget->SetVisible(counter != ZrGuiTrainingTips::COUNTER_HIDDEN);
    if (counter == ZrGuiTrainingTips::COUNTER_HIDDEN)
        return;
    if (auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(widget))
        icon->SetIcon(i32(ZrGuiTrainingTips::CounterFrame(counter)));
}
} // namespace

void ZrGuiTrainingTips::FillCounters(ZrGuiMovie* movie, const PanelNames& names, const CounterPlan& plan)
{
    if (!movie)
        return;
    ZrGuiWidget* nine = FindWidget(movie, names.m_strNine);
    ZrGuiWidget* eleven = FindWidget(movie, names.m_strEleven);
    ZrGuiWidget* twentyFour = FindWidget(movie, "TwentyFourElementsCounterPanel");
    if (nine)
        nine->SetVisible(plan.m_ePanel == PANEL_NINE);
    if (eleven)
        eleven->SetVisible(plan.m_ePanel == PANEL_ELEVEN);
    if (twentyFour)
        twentyFour->SetVisible(plan.m_ePanel == PANEL_TWENTY_FOUR);
    const std::string& element = plan.m_ePanel == PANEL_TWENTY_FOUR ? std::string("Counter%1")
                                 : plan.m_ePanel == PANEL_NINE     ? names.m_strNineElement
                                                                   : names.m_strElevenElement;
    for (u32 i = 0; i < plan.m_kElements.size(); ++i) {
        ZrGuiWidget* widget = FindWidget(movie, Numbered(element, i + 1));
        if (!widget)
            continue;
        // A hidden element keeps its frame.
        ShowCounter(widget, plan.m_kElements[i]);
    }
    if (plan.m_ePanel == PANEL_TWENTY_FOUR)
        return;
    ShowCounter(FindWidget(movie, names.m_strBigCounter), plan.m_eBigCounter);
}

//-----------------------------------------------------------------------------
// Filling a tip
//-----------------------------------------------------------------------------

std::vector<ZrGuiTrainingTips::RoleCount> ZrGuiTrainingTips::CountRoles(const ZrTrainingExercise& exercise,
                                                                        const ZrTrainingGuiExercise& definition,
                                                                        const ZrTrainingExerciseManager* manager)
{
    std::vector<RoleCount> roles;
    if (!manager)
        return roles;
    const ZrTrainingExercisesEligibilityRules& rules = manager->GetTrainingExercisesEligibilityRules();
    for (const auto& [value, role] : exercise.GetRoles()) {
        const ZrLabel8 label = role.GetTrainingExerciseRoleLabel();
        RoleCount count;
        count.m_uKind = ZrTrainingExerciseRole::GetRoleIndex(label);
        count.m_uCapacity = rules.CalculateMaxNumPersons(definition.m_uType, definition.m_uLevel, label);
        count.m_uMinimum = rules.CalculateMinNumPersons(definition.m_uType, definition.m_uLevel, label);
        count.m_uAssigned = ZrTrainingExerciseManager::CountPlayersInRole(exercise, label);
        roles.push_back(count);
    }
    return roles;
}

bool ZrGuiTrainingTips::LayoutPanelNames(u32 layout, u32 kind, PanelNames& out)
{
    using Role = ZrTrainingExerciseRole;
    const auto suffixed = [&out](const char* suffix) {
        const std::string s(suffix);
        out = {"ElevenElementsCounterPanel" + s, "NineElementsCounterPanel" + s, "Counter%1Eleven" + s,
               "Counter%1Nine" + s, "BigCounterNine" + s, "PlayerSilhouetteMultiIcon" + s};
        return true;
    };
    switch (layout) {
    case 0:
    case 6:
        if (kind != Role::ROLE_NONE && kind != Role::ROLE_TAKER && kind != Role::ROLE_GOALKEEPING)
            return false;
        out = DefaultPanelNames();
        return true;
    case 1:
        if (kind == Role::ROLE_TAKER || kind == Role::ROLE_TAKE_SHOT)
            return suffixed("Right");
        return kind == Role::ROLE_GOALKEEPING && suffixed("Left");
    case 2: {
        const char* suffix = kind == Role::ROLE_ATTACK_CORNER_KICK ? "_attack"
                             : kind == Role::ROLE_TAKER            ? "_take"
                             : kind == Role::ROLE_GOALKEEPING      ? "_defend"
                                                                   : nullptr;
        if (!suffix)
            return false;
        const std::string s(suffix);
        out = {"CounterEleven" + s,   "CounterNine" + s,    "CounterEleven%1" + s,
               "CounterNine%1" + s,   "BigCounterNine" + s, "SilhouetteMI" + s};
        return true;
    }
    case 3:
    case 4:
        if (kind == Role::ROLE_DEFEND)
            return suffixed("Def");
        if (kind == Role::ROLE_ATTACK)
            return suffixed("Atk");
        return kind == Role::ROLE_GOALKEEPING && suffixed("Goal");
    case 5:
        if (kind == Role::ROLE_HOME)
            return suffixed("Left");
        return kind == Role::ROLE_AWAY && suffixed("Right");
    case LAYOUT_INDOOR:
        if (kind != Role::ROLE_NONE)
            return false;
        return suffixed("");
    default: return false;
    }
}

void ZrGuiTrainingTips::FillRolePanels(ZrGuiMovie* movie, u32 layout, u32 exerciseType,
                                       const std::vector<RoleCount>& roles)
{
    if (!movie || (layout > LAYOUT_LAST && layout != LAYOUT_INDOOR))
        return;
    const bool standard = layout == 0 || layout == 6;
    // The default and indoor layouts have one silhouette whatever the kind.
    const bool shared = standard || layout == LAYOUT_INDOOR;
    for (const RoleCount& role : roles) {
        PanelNames names;
        bool served = LayoutPanelNames(layout, role.m_uKind, names);
        // A drill of one plain role (the passing pairs on a two-by-three area) still shows who it needs: its
        // counters go on the one-role panel every tip movie holds.
        if (!served && role.m_uKind == ZrTrainingExerciseRole::ROLE_NONE && layout != LAYOUT_INDOOR) {
            names = DefaultPanelNames();
            served = true;
        }
        if (standard && role.m_uCapacity >= 12) {
            FillCounters(movie, DefaultPanelNames(),
                         PlanCounters(role.m_uAssigned, role.m_uCapacity, role.m_uMinimum, true));
        } else if (served) {
            FillCounters(movie, names, PlanCounters(role.m_uAssigned, role.m_uCapacity, role.m_uMinimum, false));
        }
        if (!served && !shared)
            continue;
        const std::string silhouette = served ? names.m_strSilhouette
                                       : layout == LAYOUT_INDOOR ? std::string("PlayerSilhouetteMultiIcon")
                                                                 : DefaultPanelNames().m_strSilhouette;
        // A tip movie holds the silhouettes of several layouts hidden: the one set shows.
        if (auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(FindWidget(movie, silhouette))) {
            icon->SetIcon(i32(GetTrainingIconFrame(role.m_uAssigned >= role.m_uMinimum, role.m_uKind, exerciseType)));
            icon->SetVisible(true);
        }
    }
}

void ZrGuiTrainingTips::RefreshStatusAndIntensity(ZrGuiMovie* movie, const ZrTrainingGuiExercise& definition,
                                                  const ZrTrainingExercise& exercise,
                                                  const ZrTrainingExerciseManager* manager)
{
    using Types = ZrTrainingExercisesDataTypes;
    if (!movie)
        return;
    ZrGuiWidget* status = FindWidget(movie, "StatusIconButton");
    if (exercise.GetExerciseLevel() == Types::EXERCISE_LEVEL_SUPER) {
        // A key that is no localised text leaves the shown text as it was.
        const char* key = definition.m_kSkills.empty()
                              ? nullptr
                              : ZrSkillsManager::GetSkillLabelKeyOfStat(definition.m_kSkills.front().m_uColumn);
        const ZrSettingsRecord* record = key ? ZrSettings::Find(key) : nullptr;
        ZrStringBase16 text;
        if (status && record && (record->m_uFlags & ZrSettings::TYPE_MASK) == ZrSettings::TYPE_UCS2 &&
            ZrSettings::GetValue64(key, ZrSettings::RIGHTS_MASK, &text))
            status->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT, text);
        return;
    }
    if (status)
        status->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT,
                                  definition.m_strShortName.IsEmpty() ? definition.m_strName : definition.m_strShortName);
    if (!manager)
        return;
    ZrGuiWidget* buttons[3] = {FindWidget(movie, "Intensity1Button"), FindWidget(movie, "Intensity2Button"),
                               FindWidget(movie, "Intensity3Button")};
    const u32 category = exercise.GetLocationCategory();
    const bool hidden = manager->IsIntensityLocked(exercise) ||
                        category == Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC ||
                        category == Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE;
    const u32 level = exercise.GetExerciseLevel();
    for (u32 i = 0; i < 3; ++i) {
        ZrGuiWidget* button = buttons[i];
        if (!button)
            continue;
        if (hidden) {
            button->SetVisible(false);
            continue;
        }
        button->SetDisabled(i == level || !manager->IsExerciseAvailable(category, definition.m_uType, i, true));
        if (i > 0)
            button->SetFlashPropertyBool(513, level >= i);
    }
}

void ZrGuiTrainingTips::RefreshTipPanels(const ZrTrainingGuiExercise& definition, const ZrTrainingExercise& exercise,
                                         const ZrTrainingExerciseManager* manager, ZrGuiMovie* movie)
{
    // The definition's category index is its area, whose data definitions name the tip's movies.
    if (!movie || definition.m_uArea > LAYOUT_LAST)
        return;
    FillRolePanels(movie, definition.m_uArea, definition.m_uType, CountRoles(exercise, definition, manager));
    RefreshStatusAndIntensity(movie, definition, exercise, manager);
}

void ZrGuiTrainingTips::FillIndoorPanels(const ZrTrainingGuiExercise& definition, const ZrTrainingExercise& exercise,
                                         const ZrTrainingExerciseManager* manager, ZrGuiMovie* movie)
{
    if (!movie)
        return;
    FillRolePanels(movie, LAYOUT_INDOOR, definition.m_uType, CountRoles(exercise, definition, manager));
    RefreshStatusAndIntensity(movie, definition, exercise, manager);
}

//-----------------------------------------------------------------------------
// Where a tip stands
//-----------------------------------------------------------------------------

u32 ZrGuiTrainingTips::TipQuadrant(u32 slot, u32 rows, u32 columns)
{
    if (slot == 0 || columns == 0)
        return 0;
    const u32 at = slot - 1;
    u32 quadrant = at % columns >= columns / 2 ? 1u : 0u;
    if (at >= rows / 2 * columns)
        quadrant += 2;
    return quadrant;
}

ZrString16 ZrGuiTrainingTips::ChooseTipMovie(const std::map<std::string, ZrString16>& area, u32 quadrant,
                                             std::string* key)
{
    static const char* const KEYS[4][3] = {{"TipsMovie", nullptr, nullptr},
                                           {"TipsMovieRight", "TipsMovie", nullptr},
                                           {"TipsMovieDown", "TipsMovie", nullptr},
                                           {"TipsMovieDownRight", "TipsMovieRight", "TipsMovie"}};
    if (quadrant > 3)
        quadrant = 0;
    for (const char* name : KEYS[quadrant]) {
        if (!name)
            break;
        const auto found = area.find(name);
        if (found != area.end() && !found->second.IsEmpty()) {
            if (key)
                *key = name;
            return found->second;
        }
    }
    return ZrString16();
}

//-----------------------------------------------------------------------------
// The tips' records
//-----------------------------------------------------------------------------

ZrGuiTrainingTips::TipRecord* ZrGuiTrainingTips::FindTip(const ZrTrainingExercise* exercise)
{
    for (TipRecord& record : m_kTips)
        if (exercise && record.m_kExercise.Get() == exercise)
            return &record;
    return nullptr;
}

void ZrGuiTrainingTips::MarkDirty(const ZrTrainingExercise* exercise)
{
    if (TipRecord* record = FindTip(exercise))
        record->m_bDirty = true;
}

void ZrGuiTrainingTips::RefillDirtyTips()
{
    for (TipRecord& record : m_kTips) {
        if (!record.m_bDirty || !record.m_kExercise)
            continue;
        ZrTrainingGuiExercise definition;
        const bool found =
            record.m_pDefinitions &&
            ZrTrainingGuiDefinitions::FindExercise(record.m_pDefinitions->m_kCategories,
                                                   record.m_kExercise->GetExerciseType(),
                                                   record.m_kExercise->GetExerciseLevel(), definition);
        if (!found) {
            // Ending the pass here starved every later tip for good; this one waits, the others go on.
            if (!record.m_bMissingLogged)
                ZR_LOG_ERROR("Training tip: no definition of exercise type %u level %u\n",
                             record.m_kExercise->GetExerciseType(), record.m_kExercise->GetExerciseLevel());
            record.m_bMissingLogged = true;
            continue;
        }
        FillTipPanels(record, definition);
        record.m_bDirty = false;
        record.m_bMissingLogged = false;
    }
}

void ZrGuiTrainingTips::FillTipPanels(TipRecord& record, const ZrTrainingGuiExercise& definition)
{
    if (!record.m_kExercise || !record.m_pDefinitions)
        return;
    if (record.m_bTwoMovie) {
        FillIndoorPanels(definition, *record.m_kExercise, m_pExerciseManager, record.m_kMovie.Get());
        return;
    }
    RefreshTipPanels(definition, *record.m_kExercise, m_pExerciseManager, record.m_kMovie.Get());
}

bool ZrGuiTrainingTips::EraseTip(const ZrTrainingExercise* exercise)
{
    for (auto it = m_kTips.begin(); it != m_kTips.end(); ++it)
        if (exercise && it->m_kExercise.Get() == exercise) {
            m_kTips.erase(it);
            if (m_pErasing == exercise)
                m_pErasing = nullptr;
            return true;
        }
    return false;
}

//-----------------------------------------------------------------------------
// The interface's life
//-----------------------------------------------------------------------------

namespace
{
const ZrEventId* const TIPS_EVENTS[] = {
    &g_kEventGameTrainingExerciseCreated,        &g_kEventGameTrainingExerciseDeleted,
    &g_kEventGameClearTrainingTipsInterface,     &g_kEventGamePersonAssignedToExercise,
    &g_kEventGamePersonUnassignedFromExercise,   &g_kEventGamePersonEndedExercise,
    &g_kEventGameAllTrainingExercisesDeletedAndUnassigned, &g_kEventGameUpdateTrainingTipsInterface,
};
} // namespace

bool ZrGuiTrainingTips::Initialise()
{
    ZrLevel* level = GetLevel();
    if (level) {
        if (!m_pExerciseManager)
            m_pExerciseManager = ZrTrainingExerciseManager::FindInLevel(level);
        if (!m_pSquadManager)
            m_pSquadManager = ZrUserSquadManager::FindInLevel(level);
        if (!m_pTutorialTips)
            m_pTutorialTips =
                static_cast<ZrTutorialTipManager*>(level->GetComponentByRtti(ZrTutorialTipManager::GetStaticRtti()));
        for (u32 i = 0; i < OUTDOOR_COUNT; ++i) {
            if (m_apOutdoor[i])
                continue;
            auto definitions = std::make_shared<ZrTrainingGuiDefinitions>();
            // A file that fails is logged by its reader and keeps what it read.
            ZrTrainingGuiDefinitions::Load(ZrPath(OutdoorDefinitionsPath(i)), *definitions);
            m_apOutdoor[i] = definitions;
        }
        for (u32 i = 0; i < INDOOR_COUNT; ++i) {
            if (m_apIndoorParsers[i])
                continue;
            auto parser = std::make_shared<ZrTrainingExerciseGuiParser>();
            // A failed parse keeps the versions read before it, as the building's own screen reads it.
            const bool parsed = parser->LoadFromXml(ZrPath(IndoorInterfacePath(i))) || parser->GetVersionCount() > 0;
            m_apIndoorParsers[i] = parser;
            if (!parsed || m_apIndoor[i])
                continue;
            auto definitions = std::make_shared<ZrTrainingGuiDefinitions>();
            ZrString16 script;
            if (!parser->GetScript(script) || script.IsEmpty())
                ZR_LOG_ERROR("%s", "No script name found\n");
            else if (!ZrTrainingGuiDefinitions::Load(ZrPath(script.CStr()), *definitions))
                ZR_LOG_ERROR("Error loading exercise definition %s\n", ZrNarrow(script).CStr());
            m_apIndoor[i] = definitions;
        }
        if (!m_kTipsActivity) {
            m_kTipsActivity = new ZrActivity();
            m_kTipsActivity->SetName(ZrString8("GuiTipsActivity"));
            if (level->AttachActivity(m_kTipsActivity.Get()))
                level->GetActivities().SetPriority(m_kTipsActivity.Get(), g_uGuiTipsActivityPriority);
            else {
                ZR_LOG_ERROR("%s", "Cannot attach the GUI tips activity\n");
                m_kTipsActivity = nullptr;
            }
        }
    }
    if (ZrEventsManager* events = ZrEventsManager::Instance(); events && !m_bSubscribed) {
        for (const ZrEventId* id : TIPS_EVENTS)
            events->Subscribe(id, ZrEventDelegate{this, &OnTipsEvent});
        m_bSubscribed = true;
    }
    BuildAllTips();
    return ZrGui3dInterface::Initialise();
}

void ZrGuiTrainingTips::Detach()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance(); events && m_bSubscribed) {
        for (const ZrEventId* id : TIPS_EVENTS)
            events->Unsubscribe(id, ZrEventDelegate{this, &OnTipsEvent});
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
    RemovePreview();
    RemoveTipEntities(nullptr);
    if (m_kTipsActivity && GetLevel())
        GetLevel()->DetachActivity(m_kTipsActivity.Get());
    m_kTipsActivity = nullptr;
    m_kHand.Leave();
    m_kHand.ClaimSharedKeys(false);
    m_kHand.SetFramed(nullptr);
    ZrGui3dInterface::Detach();
}

void ZrGuiTrainingTips::OnTipsEvent(void* object, const ZrEventMessage& message)
{
    auto* self = static_cast<ZrGuiTrainingTips*>(object);
    const ZrEventId* id = message.GetEventId();
    if (id == &g_kEventGameTrainingExerciseCreated || id == &g_kEventGameTrainingExerciseDeleted) {
        const ZrRttiGenericClass* kind = message.m_kData.GetType();
        if (!message.GetData() || !kind || !ZrRttiClass::IsKindOf(kind, ZrTrainingExercise::GetStaticRtti()))
            return;
        auto* exercise = static_cast<ZrTrainingExercise*>(message.GetData());
        if (id == &g_kEventGameTrainingExerciseCreated) {
            self->CreateTip(exercise);
            self->ShowAllTips(self->m_bTipsVisible);
            return;
        }
        // A building's tip of two movies has a record for each.
        while (TipRecord* record = self->FindTip(exercise)) {
            self->RemoveTipItem(record->m_kMovie.Get());
            self->EraseTip(exercise);
            self->m_uPickedTip = 0;
        }
        return;
    }
    if (id == &g_kEventGameClearTrainingTipsInterface || id == &g_kEventGameAllTrainingExercisesDeletedAndUnassigned) {
        self->ShowAllTips(false);
        self->m_uPickedTip = 0;
        return;
    }
    if (id == &g_kEventGameUpdateTrainingTipsInterface) {
        self->ShowAllTips(true);
        return;
    }
    const ZrRttiGenericClass* type = message.m_kData.GetType();
    if (!message.GetData() || !type || !ZrRttiClass::IsKindOf(type, ZrExerciseEventData::GetStaticRtti()))
        return;
    const auto* data = static_cast<const ZrExerciseEventData*>(message.GetData());
    if (id != &g_kEventGamePersonAssignedToExercise) {
        // The activity bar goes with the assignment.
        ZrObject* person = data->GetPerson();
        if (ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(person))
            player->RemoveIcon(12);
    }
    self->MarkDirty(data->GetExercise());
}

void ZrGuiTrainingTips::ShowAllTips(bool show)
{
    for (u32 i = 0; i < GetItemCount(); ++i)
        if (ZrSceneObject* model = GetItem(i).m_kModel.Get())
            model->SetVisible(show);
    if (!show)
        for (const TipRecord& record : m_kTips)
            HideParticipantIcons(record);
    m_bTipsVisible = show;
    // The indoor tips' entities keep to their side and their building at once.
    for (const ZrRefPtr<ZrEntity>& entity : m_kTipEntities) {
        if (auto* ground = ZrRttiKindCast<TipsGroundEntity>(entity.Get()))
            ground->Refresh();
        else if (auto* pair = ZrRttiKindCast<TipsEntity>(entity.Get()))
            pair->Refresh(nullptr);
    }
}

//-----------------------------------------------------------------------------
// Participants
//-----------------------------------------------------------------------------

std::vector<ZrPlayerBaseEntity*> ZrGuiTrainingTips::GetParticipants(const ZrTrainingExercise& exercise) const
{
    std::vector<ZrPlayerBaseEntity*> players;
    const ZrPlayerTrainingsDataTable* table = ZrPlayerTrainingsDataTable::GetBound();
    for (u32 slot = 0; m_pSquadManager && table && slot < table->GetRowCount(); ++slot) {
        const u32 record = table->GetRowAt(slot).m_uRecord;
        if (!record || !ZrPlayerTrainingsDataTable::GetActive(record) ||
            ZrPlayerTrainingsDataTable::GetExerciseId(record) != exercise.GetTrainingExerciseId() ||
            ZrPlayerTrainingsDataTable::GetIntensity(record) != exercise.GetExerciseLevel())
            continue;
        if (ZrPlayerBaseEntity* player =
                m_pSquadManager->FindEntityOfPlayerRecord(ZrPlayerTrainingsDataTable::GetPlayer(record).m_uRecord))
            players.push_back(player);
    }
    return players;
}

u32 ZrGuiTrainingTips::ParticipantIconSlot(const ZrTrainingExercise& exercise) const
{
    const ZrTrainingExerciseManager::Exercise* type =
        m_pExerciseManager ? m_pExerciseManager->GetExerciseTypeDefinition(exercise) : nullptr;
    return type && type->GetViceType() != 0 ? 11u : 12u;
}

void ZrGuiTrainingTips::HideParticipantIcons(const TipRecord& record)
{
    if (!record.m_kExercise)
        return;
    const u32 slot = ParticipantIconSlot(*record.m_kExercise);
    for (ZrPlayerBaseEntity* player : GetParticipants(*record.m_kExercise))
        player->RemoveIcon(slot);
}

//-----------------------------------------------------------------------------
// Building the outdoor tips
//-----------------------------------------------------------------------------

u32 ZrGuiTrainingTips::OutdoorCategory(u32 index)
{
    using Types = ZrTrainingExercisesDataTypes;
    static const u32 CATEGORIES[OUTDOOR_COUNT] = {Types::LOCATION_CATEGORY_MAIN_PITCH, Types::LOCATION_CATEGORY_SMALL_PITCH,
                                                  Types::LOCATION_CATEGORY_GOALKEEPER_PITCH,
                                                  Types::LOCATION_CATEGORY_RUNNING_TRACK};
    return index < OUTDOOR_COUNT ? CATEGORIES[index] : Types::LOCATION_CATEGORY_NONE;
}

const char16_t* ZrGuiTrainingTips::OutdoorDefinitionsPath(u32 index)
{
    static const char16_t* const PATHS[OUTDOOR_COUNT] = {u"Scripts\\GUI\\TrainingExerciseGuiDefinitions.xml",
                                                         u"Scripts\\GUI\\TrainingSmallPitchGuiDefinitions.xml",
                                                         u"Scripts\\GUI\\TrainingGoalPitchGuiDefinitions.xml",
                                                         u"Scripts\\GUI\\TrainingRunningTrackGuiDefinitions.xml"};
    return index < OUTDOOR_COUNT ? PATHS[index] : u"";
}

u32 ZrGuiTrainingTips::OutdoorIndex(u32 category)
{
    return TrainingTipsIndexOf(category, OUTDOOR_COUNT, &OutdoorCategory);
}

void ZrGuiTrainingTips::SetOutdoorDefinitions(u32 index, std::shared_ptr<const ZrTrainingGuiDefinitions> definitions)
{
    if (index < OUTDOOR_COUNT)
        m_apOutdoor[index] = std::move(definitions);
}

ZrMat3 ZrGuiTrainingTips::TipRotation()
{
    return ZrMat3(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f);
}

void ZrGuiTrainingTips::BuildAllTips()
{
    while (!m_kTips.empty()) {
        RemoveTipItem(m_kTips.back().m_kMovie.Get());
        m_kTips.pop_back();
    }
    RemoveTipEntities(nullptr);
    m_uPickedTip = 0;
    if (!m_pExerciseManager)
        return;
    // Each exercise once, in its category's slots' order: an exercise in two slots has one tip.
    std::vector<const ZrTrainingExercise*> met;
    const auto createTips = [&](u32 category, bool outdoor) {
        const ZrTrainingExerciseManager::CategoryRecord* grid = m_pExerciseManager->GetCategoryRecord(category);
        const u32 slots = grid ? u32(grid->m_uRows) * grid->m_uColumns : 0;
        for (u32 slot = 1; slot <= slots && slot < 256; ++slot) {
            ZrTrainingExercise* exercise = m_pExerciseManager->GetTrainingExerciseInSlotLocation(category, u8(slot));
            if (!exercise || std::find(met.begin(), met.end(), exercise) != met.end())
                continue;
            met.push_back(exercise);
            if (outdoor)
                CreateOutdoorTip(exercise);
            else
                CreateIndoorTip(exercise);
        }
    };
    for (u32 i = 0; i < OUTDOOR_COUNT; ++i)
        createTips(OutdoorCategory(i), true);
    for (u32 i = 0; i < INDOOR_COUNT; ++i)
        createTips(IndoorCategory(i), false);
}

ZrGuiMovie* ZrGuiTrainingTips::CreateTipMovie(const ZrTrainingGuiDefinitions& definitions, u32 type, u32 level,
                                              u32 slot, u32 category)
{
    if (!m_pExerciseManager || slot == ZrTrainingExercise::NO_SLOT ||
        category >= ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_NONE)
        return nullptr;
    ZrTrainingGuiExercise definition;
    if (!ZrTrainingGuiDefinitions::FindExercise(definitions.m_kCategories, type, level, definition))
        return nullptr;
    const auto area = definitions.m_kAreas.find(definition.m_uArea);
    ZrString16 mesh;
    if (area == definitions.m_kAreas.end() ||
        !ZrTrainingGuiDefinitions::GetAreaString(definitions, definition.m_uArea, "TipsMeshName", mesh))
        return nullptr;
    const ZrTrainingExerciseManager::CategoryRecord* grid = m_pExerciseManager->GetCategoryRecord(category);
    const ZrTrainingExerciseManager::SlotRecord* place = m_pExerciseManager->GetSlotRecord(category, u8(slot));
    if (!grid || !place)
        return nullptr;
    const ZrString16 path = ChooseTipMovie(area->second, TipQuadrant(slot, grid->m_uRows, grid->m_uColumns));
    if (path.IsEmpty())
        return nullptr;
    const ZrString8 meshName = ZrNarrow(mesh);
    ZrGuiMovie* movie = LoadLayout(ZrPath(path.CStr()), &meshName, 4);
    if (!movie) {
        ZR_LOG_ERROR("Error loading gui file: %s\n", ZrNarrow(path).CStr());
        return nullptr;
    }
    ZrSceneObject* model = GetItem(GetItemCount() - 1).m_kModel.Get();
    if (model) {
        ZrVec3 position = place->m_kTransform.GetTranslation();
        position.m_fZ += g_fGuiTrainingTipsZOffset;
        model->Prop_SetTranslation(position);
        // The fixed rotation first, in the tip's own frame: slot × fixed.
        model->Prop_SetRotation(TipRotation().Multiply(place->m_kTransform.GetRotation()));
        model->SetVisible(true);
    }
    return movie;
}

bool ZrGuiTrainingTips::CreateOutdoorTip(ZrTrainingExercise* exercise)
{
    if (!exercise || !m_pExerciseManager)
        return false;
    const u32 index = OutdoorIndex(exercise->GetLocationCategory());
    if (index >= OUTDOOR_COUNT || !m_apOutdoor[index])
        return false;
    ZrTrainingGuiExercise definition;
    if (!ZrTrainingGuiDefinitions::FindExercise(m_apOutdoor[index]->m_kCategories, exercise->GetExerciseType(),
                                                exercise->GetExerciseLevel(), definition))
        return false;
    ZrGuiMovie* movie = CreateTipMovie(*m_apOutdoor[index], exercise->GetExerciseType(), exercise->GetExerciseLevel(),
                                       exercise->GetLocationSlot(), exercise->GetLocationCategory());
    if (!movie)
        return false;
    AddTipRecord(exercise, movie, m_apOutdoor[index], false);
    RefreshTipPanels(definition, *exercise, m_pExerciseManager, movie);
    return true;
}

void ZrGuiTrainingTips::AddTipRecord(ZrTrainingExercise* exercise, ZrGuiMovie* movie,
                                     const std::shared_ptr<const ZrTrainingGuiDefinitions>& definitions, bool twoMovie)
{
    // A new tip shows its status checked.
    if (ZrGuiWidget* status = FindWidget(movie, "StatusIconButton"))
        status->SetFlashPropertyBool(513, true);
    BindTipButtons(movie, true);
    TipRecord record;
    record.m_pDefinitions = definitions;
    record.m_kExercise = exercise;
    record.m_kMovie = movie;
    record.m_bTwoMovie = twoMovie;
    m_kTips.push_back(record);
}

bool ZrGuiTrainingTips::CreateTip(ZrTrainingExercise* exercise)
{
    if (exercise && OutdoorIndex(exercise->GetLocationCategory()) < OUTDOOR_COUNT)
        return CreateOutdoorTip(exercise);
    return CreateIndoorTip(exercise);
}

//-----------------------------------------------------------------------------
// Building the indoor tips
//-----------------------------------------------------------------------------

u32 ZrGuiTrainingTips::IndoorCategory(u32 index)
{
    using Types = ZrTrainingExercisesDataTypes;
    static const u32 CATEGORIES[INDOOR_COUNT] = {Types::LOCATION_CATEGORY_GYMNASIUM,
                                                 Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC,
                                                 Types::LOCATION_CATEGORY_LOCKER_ROOM,
                                                 Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE};
    return index < INDOOR_COUNT ? CATEGORIES[index] : Types::LOCATION_CATEGORY_NONE;
}

const char16_t* ZrGuiTrainingTips::IndoorInterfacePath(u32 index)
{
    static const char16_t* const PATHS[INDOOR_COUNT] = {u"Interfaces\\Gym.xml", u"Interfaces\\Clinic.xml",
                                                        u"Interfaces\\Locker.xml",
                                                        u"Interfaces\\Physiotherapist.xml"};
    return index < INDOOR_COUNT ? PATHS[index] : u"";
}

u32 ZrGuiTrainingTips::IndoorIndex(u32 category)
{
    return TrainingTipsIndexOf(category, INDOOR_COUNT, &IndoorCategory);
}

void ZrGuiTrainingTips::SetIndoorSource(u32 index, std::shared_ptr<const ZrTrainingExerciseGuiParser> parser,
                                        std::shared_ptr<const ZrTrainingGuiDefinitions> definitions)
{
    if (index >= INDOOR_COUNT)
        return;
    m_apIndoorParsers[index] = std::move(parser);
    m_apIndoor[index] = std::move(definitions);
}

void ZrGuiTrainingTips::MeasureTipModel(ZrSceneObject* model, f32& width, f32& height)
{
    width = 0.0f;
    height = 0.0f;
    ZrSceneGraph* graph = model ? model->GetSceneGraph() : nullptr;
    ZrCollisionObject* collision = graph ? graph->GetCollisionObject(false) : nullptr;
    for (u32 i = 0; collision && i < collision->GetElementCount(); ++i) {
        const ZrCollisionObject::VolumeList& volumes = ZrCollisionObject::GetVolumes(collision->GetElement(i), false);
        auto* box = volumes.empty() ? nullptr : ZrRttiKindCast<ZrBoxBoundingVolume>(volumes.front().Get());
        if (!box || !box->GetBox())
            continue;
        width = std::fabs(2.0f * box->GetBox()->m_afExtent[0]);
        height = std::fabs(2.0f * box->GetBox()->m_afExtent[2]);
        return;
    }
}

void ZrGuiTrainingTips::TwoMoviePoses(const ZrTransform& first, const ZrTransform& second, f32 a, f32 b,
                                      ZrTransform poses[4], ZrVec3 points[4])
{
    // About the vertical axis, rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1); exact for the quarter turns.
    const auto turn = [](f32 c, f32 s) { return ZrMat3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f); };
    poses[0] = first * ZrTransform(ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f), 1.0f);
    poses[1] = first * ZrTransform(turn(-1.0f, 0.0f), ZrVec3(a, -b, 0.0f), 1.0f);
    poses[2] = second * ZrTransform(turn(0.0f, -1.0f), ZrVec3(0.0f, -b, 0.0f), 1.0f);
    poses[3] = second * ZrTransform(turn(0.0f, 1.0f), ZrVec3(a, 0.0f, 0.0f), 1.0f);
    for (u32 i = 0; i < 4; ++i) {
        const ZrVec3 half(0.5f * (i < 2 ? a : b), 0.0f, 0.0f);
        const ZrVec3 along = poses[i].m_mRotation.Transform(half);
        const ZrVec3 at = poses[i].m_vTranslation;
        points[i] = ZrVec3(at.m_fX + along.m_fX, at.m_fY + along.m_fY, at.m_fZ + along.m_fZ);
    }
}

i32 ZrGuiTrainingTips::FarthestPose(const ZrVec3& camera, const ZrVec3 points[4])
{
    f32 distances[4];
    for (u32 i = 0; i < 4; ++i) {
        const f32 x = points[i].m_fX - camera.m_fX, y = points[i].m_fY - camera.m_fY, z = points[i].m_fZ - camera.m_fZ;
        distances[i] = x * x + y * y + z * z;
    }
    for (u32 i = 0; i < 4; ++i) {
        bool farthest = true;
        for (u32 j = 0; j < 4 && farthest; ++j)
            farthest = j == i || distances[i] > distances[j];
        if (farthest)
            return i32(i);
    }
    return -1;
}

ZrGuiMovie* ZrGuiTrainingTips::LoadIndoorMovie(const ZrString16& path, ZrSceneObject** model)
{
    *model = nullptr;
    ZrGuiMovie* movie = path.IsEmpty() ? nullptr : LoadLayout(ZrPath(path.CStr()), nullptr, 4);
    if (!movie) {
        ZR_LOG_ERROR("Error loading gui file: %s\n", ZrNarrow(path).CStr());
        return nullptr;
    }
    *model = GetItem(GetItemCount() - 1).m_kModel.Get();
    return movie;
}

bool ZrGuiTrainingTips::CreateIndoorTip(ZrTrainingExercise* exercise)
{
    if (!exercise || !m_pExerciseManager)
        return false;
    const u32 category = exercise->GetLocationCategory();
    const u32 index = IndoorIndex(category);
    if (index >= INDOOR_COUNT || !m_apIndoorParsers[index] || !m_apIndoor[index])
        return false;
    const ZrTrainingExerciseGuiParser& parser = *m_apIndoorParsers[index];
    ZrTrainingGuiExercise definition;
    if (!ZrTrainingGuiDefinitions::FindExercise(m_apIndoor[index]->m_kCategories, exercise->GetExerciseType(),
                                                exercise->GetExerciseLevel(), definition))
        return false;
    const u32 slot = exercise->GetLocationSlot();
    const ZrTrainingExerciseManager::SlotRecord* place =
        slot < ZrTrainingExercise::NO_SLOT ? m_pExerciseManager->GetSlotRecord(category, u8(slot)) : nullptr;
    if (!place)
        return false;
    // The building's version and entity: its upgrade's version (0 without one), the level object of its label.
    ZrLevel* level = GetLevel();
    const auto* upgrades = level ? static_cast<const ZrEnvironmentUpgradeManager*>(
                                       level->GetComponentByRtti(ZrEnvironmentUpgradeManager::GetStaticRtti()))
                                 : nullptr;
    const i32 version =
        upgrades ? i32(upgrades->GetUpgradeVersion(ZrTrainingExercisesDataTypes::GetBuildingUpgradeType(category))) : 0;
    ZrString8 label;
    ZrBuildingEntity* building = parser.GetBuildingLabel(label) ? ZrBuildingEntity::FindInLevel(level, label) : nullptr;

    ZrString16 ground;
    if (parser.GetTipsBoxMovie(version, i32(slot), ground) && !ground.IsEmpty()) {
        ZrSceneObject* model = nullptr;
        ZrGuiMovie* movie = LoadIndoorMovie(ground, &model);
        if (!movie)
            return false;
        f32 width = 0.0f, height = 0.0f;
        MeasureTipModel(model, width, height);
        ZrTransform pose = place->m_kTransform;
        pose.m_vTranslation.m_fZ += g_fGuiTrainingTipsZOffset;
        pose.m_mRotation = TipRotation().Multiply(place->m_kTransform.GetRotation());
        ZrRefPtr<TipsGroundEntity> entity(new TipsGroundEntity(this, pose, movie, model, width, height, building));
        if (m_kTipsActivity)
            m_kTipsActivity->AttachEntity(entity.Get());
        m_kTipEntities.push_back(ZrRefPtr<ZrEntity>(entity.Get()));
        entity->Refresh();
        AddTipRecord(exercise, movie, m_apIndoor[index], false);
        RefreshTipPanels(definition, *exercise, m_pExerciseManager, movie);
        return true;
    }
    ZrString16 pathX, pathY;
    if (!parser.GetTipsBoxMovieX(version, i32(slot), pathX) || !parser.GetTipsBoxMovieY(version, i32(slot), pathY))
        return false;
    ZrSceneObject* firstModel = nullptr;
    ZrGuiMovie* first = LoadIndoorMovie(pathX, &firstModel);
    if (!first)
        return false;
    ZrSceneObject* secondModel = nullptr;
    ZrGuiMovie* second = LoadIndoorMovie(pathY, &secondModel);
    if (!second) {
        // Half a tip would stand for good: the first movie goes too.
        RemoveTipItem(first);
        return false;
    }
    FillIndoorPanels(definition, *exercise, m_pExerciseManager, first);
    FillIndoorPanels(definition, *exercise, m_pExerciseManager, second);
    f32 a = 0.0f, h1 = 0.0f, b = 0.0f, h2 = 0.0f;
    MeasureTipModel(firstModel, a, h1);
    MeasureTipModel(secondModel, b, h2);
    ZrTransform raised1 = place->m_kTransform;
    raised1.m_vTranslation.m_fZ += h1;
    ZrTransform raised2 = place->m_kTransform;
    raised2.m_vTranslation.m_fZ += h2;
    ZrRefPtr<TipsEntity> entity(
        new TipsEntity(this, raised1, first, firstModel, second, secondModel, a, b, raised2, building));
    if (m_kTipsActivity)
        m_kTipsActivity->AttachEntity(entity.Get());
    m_kTipEntities.push_back(ZrRefPtr<ZrEntity>(entity.Get()));
    AddTipRecord(exercise, first, m_apIndoor[index], true);
    AddTipRecord(exercise, second, m_apIndoor[index], true);
    entity->Refresh(nullptr);
    return true;
}

void ZrGuiTrainingTips::RemoveTipEntities(const ZrGuiMovie* movie)
{
    for (auto it = m_kTipEntities.begin(); it != m_kTipEntities.end();) {
        auto* ground = ZrRttiKindCast<TipsGroundEntity>(it->Get());
        auto* pair = ZrRttiKindCast<TipsEntity>(it->Get());
        const bool match = !movie || (ground && ground->GetMovie() == movie) || (pair && pair->HasMovie(movie));
        if (!match) {
            ++it;
            continue;
        }
        if (ground)
            ground->ForgetTips();
        if (pair)
            pair->ForgetTips();
        if (ZrActivity* activity = (*it)->GetActivity())
            activity->DetachEntity(it->Get());
        it = m_kTipEntities.erase(it);
    }
}

ZrGuiTrainingTips::TipsGroundEntity::TipsGroundEntity(ZrGuiTrainingTips* tips, const ZrTransform& pose,
                                                      ZrGuiMovie* movie, ZrSceneObject* model, f32 width, f32 height,
                                                      ZrBuildingEntity* building)
    : m_pTips(tips), m_kPose(pose), m_kMovie(movie), m_kModel(model), m_fWidth(width), m_fHeight(height),
      m_kBuilding(building)
{
}

void ZrGuiTrainingTips::TipsGroundEntity::OnUpdate(ZrUpdateContext&)
{
    Refresh();
}

void ZrGuiTrainingTips::TipsGroundEntity::Refresh()
{
    if (!m_kModel)
        return;
    const bool shown = m_pTips && m_pTips->AreTipsVisible() && (!m_kBuilding || m_kBuilding->GetOpenState() != 0);
    m_kModel->SetVisible(shown);
    if (shown)
        m_kModel->Prop_SetTransform(m_kPose);
}

ZrGuiTrainingTips::TipsEntity::TipsEntity(ZrGuiTrainingTips* tips, const ZrTransform& first, ZrGuiMovie* firstMovie,
                                          ZrSceneObject* firstModel, ZrGuiMovie* secondMovie,
                                          ZrSceneObject* secondModel, f32 a, f32 b, const ZrTransform& second,
                                          ZrBuildingEntity* building)
    : m_pTips(tips), m_kFirstMovie(firstMovie), m_kFirstModel(firstModel), m_kSecondMovie(secondMovie),
      m_kSecondModel(secondModel), m_kBuilding(building)
{
    TwoMoviePoses(first, second, a, b, m_akPoses, m_avPoints);
}

void ZrGuiTrainingTips::TipsEntity::OnUpdate(ZrUpdateContext& context)
{
    ZrCamera* camera = context.GetRenderCamera();
    if (!camera && m_pTips && m_pTips->GetLevel())
        camera = m_pTips->GetLevel()->GetRenderCamera();
    const ZrVec3 at = camera ? camera->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    Refresh(camera ? &at : nullptr);
}

void ZrGuiTrainingTips::TipsEntity::Refresh(const ZrVec3* camera)
{
    const bool open = m_pTips && m_pTips->AreTipsVisible() && (!m_kBuilding || m_kBuilding->GetOpenState() != 0);
    if (open && camera) {
        // No strict farthest side keeps the side taken before.
        const i32 farthest = FarthestPose(*camera, m_avPoints);
        if (farthest >= 0)
            m_iPose = farthest;
    }
    const bool firstShown = open && (m_iPose == 0 || m_iPose == 1);
    const bool secondShown = open && (m_iPose == 2 || m_iPose == 3);
    if (m_kFirstModel) {
        m_kFirstModel->SetVisible(firstShown);
        if (firstShown)
            m_kFirstModel->Prop_SetTransform(m_akPoses[m_iPose]);
    }
    if (m_kSecondModel) {
        m_kSecondModel->SetVisible(secondShown);
        if (secondShown)
            m_kSecondModel->Prop_SetTransform(m_akPoses[m_iPose]);
    }
}

bool ZrGuiTrainingTips::ShowLevelPreview(const ZrTrainingExercise* exercise, u32 level)
{
    m_bInputFree = false;
    TipRecord* record = FindTip(exercise);
    ZrTrainingGuiExercise preview;
    if (!record || !FindLevelPreview(exercise, level, preview))
        return false;
    RemovePreview();
    const u32 category = exercise->GetLocationCategory();
    const u8 first = u8(exercise->GetLocationSlot());
    const u8 slot = m_pExerciseManager
                        ? m_pExerciseManager->SlotForNewLevel(category, first, preview.m_uType,
                                                              exercise->GetExerciseLevel(), level)
                        : first;
    ZrGuiMovie* movie = CreateTipMovie(*record->m_pDefinitions, preview.m_uType, level,
                                       slot == ZrTrainingExercise::NO_SLOT ? first : slot, category);
    if (!movie)
        return false;
    m_kPreview = movie;
    return true;
}

void ZrGuiTrainingTips::RemovePreview()
{
    if (!m_kPreview)
        return;
    RemoveTipItem(m_kPreview.Get());
    m_kPreview = nullptr;
}

void ZrGuiTrainingTips::RemoveTipItem(ZrGuiMovie* movie)
{
    if (!movie)
        return;
    for (auto it = m_kItems.begin(); it != m_kItems.end(); ++it) {
        if (!*it || (*it)->m_kMovie.Get() != movie)
            continue;
        ZrRefPtr<ZrSceneObject> model = (*it)->m_kModel;
        BindTipButtons(movie, false);
        m_kItems.erase(it);
        RemoveTipEntities(movie);
        if (model) {
            model->SetVisible(false);
            for (auto object = m_kLevelObjects.begin(); object != m_kLevelObjects.end(); ++object)
                if (object->Get() == model.Get()) {
                    m_kLevelObjects.erase(object);
                    if (GetLevel())
                        GetLevel()->DetachEntity(model.Get());
                    break;
                }
        }
        return;
    }
}

void ZrGuiTrainingTips::UpdateMiniGameHand(const ZrTrainingMiniGameHand::Input& input)
{
    std::vector<const ZrTrainingExercise*> exercises;
    for (const TipRecord& record : m_kTips)
        exercises.push_back(record.m_kExercise.Get());
    ZrLevel* level = GetLevel();
    const ZrCamera* camera = level ? level->GetRenderCamera() : nullptr;
    // Without a camera nothing is framed; a held player stays held.
    m_kHand.SetFramed(camera ? ZrTrainingMiniGameHand::FindFramed(exercises, camera->GetTranslation(),
                                                                  camera->GetForward())
                             : nullptr);
    ZrTrainingMiniGameHand::Input asked = input;
    // The press on "Play" takes as the take trigger does.
    asked.m_bTake = asked.m_bTake || m_bPlayAsked;
    m_bPlayAsked = false;
    m_kHand.Update(asked);
    ShowPlayButtons();
}

const ZrTrainingExercise* ZrGuiTrainingTips::GetPlayOffered() const
{
    const ZrTrainingExerciseComponent* framed = m_kHand.GetFramed();
    if (!framed || m_kHand.GetPlayer())
        return nullptr;
    for (const TipRecord& record : m_kTips) {
        const ZrTrainingExercise* exercise = record.m_kExercise.Get();
        if (exercise && ZrRttiKindCast<ZrTrainingExerciseComponent>(exercise->GetComponent()) == framed)
            return exercise;
    }
    return nullptr;
}

bool ZrGuiTrainingTips::AskPlay(const ZrTrainingExercise* exercise)
{
    if (!exercise || exercise != GetPlayOffered())
        return false;
    m_bPlayAsked = true;
    return true;
}

void ZrGuiTrainingTips::ShowPlayButtons()
{
    const ZrTrainingExercise* offered = GetPlayOffered();
    for (TipRecord& record : m_kTips)
        if (ZrGuiWidget* play = record.m_kMovie ? FindWidget(record.m_kMovie.Get(), "PlayButton") : nullptr) {
            const bool show = offered && record.m_kExercise.Get() == offered;
            if (play->IsVisible() != show)
                play->SetVisible(show);
        }
}

void ZrGuiTrainingTips::OnPlayClick(ZrGuiWidget* widget, i32)
{
    if (TipRecord* record = FindTipOfWidget(widget))
        AskPlay(record->m_kExercise.Get());
}

void ZrGuiTrainingTips::Update()
{
    // The hand first: a take press it claims must not also press the focused tip control below.
    ZrTrainingMiniGameHand::Input input = ZrTrainingMiniGameHand::ReadTriggers();
    // The pointer on the world, not on a tip's control, aims the held player.
    const ZrInputManager* manager = ZrInputManager::Instance();
    const ZrCamera* camera = GetLevel() ? GetLevel()->GetRenderCamera() : nullptr;
    f32 x = 0.0f, y = 0.0f;
    if (m_kHand.GetPlayer() && camera && m_bInputFree && manager && manager->HasPointer() &&
        manager->IsCursorInWindow() && manager->GetScreenSpaceCursorPos(&x, &y))
        input.m_bPointer = ZrTrainingMiniGameHand::GroundUnderPointer(*camera, x, y, input.m_vPointer);
    UpdateMiniGameHand(input);
    ZrGui3dInterface::Update();
    if (!m_bTipsVisible)
        return;
    const ZrTrainingExercise* erased = nullptr;
    const ZrTrainingExercise* held = m_pErasing;
    TipRecord* heldTip = FindTip(held);
    ZrRefPtr<ZrGuiMovie> heldMovie(heldTip ? heldTip->m_kMovie.Get() : nullptr);
    const f32 fill = AdvanceErase(GuiClock(), &erased);
    if (erased)
        RemoveTipItem(heldMovie.Get());
    // The held button's bar shows the fill.
    if (held && fill >= 0.0f)
        if (TipRecord* record = FindTip(held))
            if (ZrGuiWidget* button = FindWidget(record->m_kMovie.Get(), "EraseButton")) {
                ZrFlashValue value;
                value.SetNumber(fill);
                button->CallFlashMethod(1026, &value, 1);
            }
    if (erased && m_pExerciseManager) {
        m_iLastSound = SOUND_ERASE;
        // The manager's deletion event takes the tip's movie.
        ZrTrainingExercise* exercise = m_pExerciseManager->FindExercise(erased->GetTrainingExerciseId());
        if (exercise) {
            ZrLevel* world = m_pExerciseManager->GetLevel();
            ZrPathFinderUtility::RegisterTaggedObstacles(world, false, true);
            m_pExerciseManager->DeleteExercise(*exercise);
            ZrPathFinderUtility::RegisterTaggedObstacles(world, true, true);
        }
    }
    RefillDirtyTips();
    for (const TipRecord& record : m_kTips)
        if (record.m_bExpanded)
            ShowParticipantIcons(record);
}

void ZrGuiTrainingTips::TreatmentBar(u32 unitsLeft, u32 unitsPerDay, u32& days, u32& percent)
{
    const u32 d = unitsPerDay > 0 ? unitsPerDay : 1;
    days = (unitsLeft + d - 1) / d;
    percent = unitsLeft % d == 0 ? 95u : (unitsLeft % d) * 95u / d;
}

void ZrGuiTrainingTips::ShowParticipantIcons(const TipRecord& record)
{
    using Types = ZrTrainingExercisesDataTypes;
    const ZrTrainingExercise* exercise = record.m_kExercise.Get();
    if (!exercise)
        return;
    const u32 type = exercise->GetExerciseType();
    const ZrTrainingExerciseManager::Exercise* definition =
        m_pExerciseManager ? m_pExerciseManager->GetExerciseTypeDefinition(*exercise) : nullptr;
    const u32 vice = definition ? definition->GetViceType() : 0;
    ZrLevel* level = GetLevel();
    const ZrInjuryManager* injuries =
        level ? static_cast<ZrInjuryManager*>(level->GetComponentByRtti(ZrInjuryManager::GetStaticRtti())) : nullptr;
    const ZrVicesManager* vices = level ? ZrVicesManager::FindInLevel(level) : nullptr;
    for (ZrPlayerBaseEntity* player : GetParticipants(*exercise)) {
        ZrGuiInterfacePlayerIcons* icons = player->GetPlayerIcons();
        if (!icons)
            continue;
        if (type == Types::EXERCISE_TYPE_PHYSIO_TREATMENT) {
            if (!injuries)
                continue;
            const std::vector<ZrInjuryManager::CopiedInjury> list = injuries->CopyPlayerInjuries(player);
            const ZrInjuryManager::CopiedInjury* current = nullptr;
            for (const ZrInjuryManager::CopiedInjury& injury : list)
                if (!current || injury.m_uOrdering > current->m_uOrdering)
                    current = &injury;
            if (!current)
                continue;
            u32 days = 0, percent = 0;
            TreatmentBar(current->m_uUnitsLeft, ZrInjuryManager::GetUnitsPerDay(), days, percent);
            icons->ShowActivityBar(player, ZrIconUtilities::ActivityToMultiIconIndex(type), i32(days), i32(percent));
        } else if (type == Types::EXERCISE_TYPE_IMPROVE_RELATIONSHIP) {
            icons->ShowActivityBar(player, ZrIconUtilities::ActivityToMultiIconIndex(type), 0, 0);
        } else if (type == Types::EXERCISE_TYPE_PHYSIO_MASSAGE) {
            const i32 energy = i32(player->GetEnergy());
            icons->ShowActivityBar(player, ZrIconUtilities::ActivityToMultiIconIndex(type), energy, energy);
        } else if (vice != 0 && vices) {
            f32 value = vices->GetViceValue(player, ZrVice(vice));
            value = value < 0.0f ? 0.0f : value > 100.0f ? 100.0f : value;
            icons->ShowViceChangeIcon(player, 1, i32(vice), true, i32(value), i32(value), true);
        }
    }
}

//-----------------------------------------------------------------------------
// The tip's button handlers
//-----------------------------------------------------------------------------

namespace
{
const char* const INTENSITY_BUTTONS[3] = {"Intensity1Button", "Intensity2Button", "Intensity3Button"};

// The button family's handlers: a check box's or a button's.
void BindCode(ZrGuiWidget* widget, u32 code, const ZrGuiHandler& handler, bool bind)
{
    if (auto* box = ZrRttiKindCast<ZrGuiCheckBox>(widget)) {
        if (bind)
            box->AddCheckHandler(code, handler);
        else
            box->RemoveCheckHandler(code, handler);
    } else if (auto* button = ZrRttiKindCast<ZrGuiButton>(widget)) {
        if (bind)
            button->AddButtonHandler(code, handler);
        else
            button->RemoveButtonHandler(code, handler);
    }
}

void BindPointer(ZrGuiWidget* widget, const ZrGuiHandler& over, const ZrGuiHandler& out, bool bind)
{
    if (!widget)
        return;
    if (bind) {
        widget->AddPointerOverHandler(over, 0xFFFFFFFFu);
        widget->AddPointerOutHandler(out, 0xFFFFFFFFu);
    } else {
        widget->RemovePointerOverHandler(over, 0xFFFFFFFFu);
        widget->RemovePointerOutHandler(out, 0xFFFFFFFFu);
    }
}
} // namespace

void ZrGuiTrainingTips::BindTipButtons(ZrGuiMovie* movie, bool bind)
{
    if (!movie)
        return;
    const ZrGuiHandler over = ZrBind<&ZrGuiTrainingTips::OnControlOver>(this);
    const ZrGuiHandler out = ZrBind<&ZrGuiTrainingTips::OnControlOut>(this);
    if (ZrGuiWidget* status = FindWidget(movie, "StatusIconButton")) {
        BindPointer(status, ZrBind<&ZrGuiTrainingTips::OnStatusOver>(this), ZrBind<&ZrGuiTrainingTips::OnStatusOut>(this),
                    bind);
        BindCode(status, 518, ZrBind<&ZrGuiTrainingTips::OnStatusOut>(this), bind);
        BindCode(status, ZrGuiCheckBox::EVENT_CLICK, ZrBind<&ZrGuiTrainingTips::OnStatusClick>(this), bind);
    }
    if (ZrGuiWidget* erase = ZrRttiKindCast<ZrGuiStatusIconButton>(FindWidget(movie, "EraseButton"))) {
        BindCode(erase, ZrGuiButton::EVENT_PRESS, ZrBind<&ZrGuiTrainingTips::OnErasePress>(this), bind);
        BindCode(erase, ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiTrainingTips::OnEraseRelease>(this), bind);
        BindCode(erase, ZrGuiButton::EVENT_518, ZrBind<&ZrGuiTrainingTips::OnEraseRelease>(this), bind);
        BindPointer(erase, over, out, bind);
    }
    if (ZrGuiWidget* play = FindWidget(movie, "PlayButton")) {
        BindCode(play, ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiTrainingTips::OnPlayClick>(this), bind);
        BindPointer(play, over, out, bind);
        if (bind)
            play->SetVisible(false);
    }
    if (!FindWidget(movie, INTENSITY_BUTTONS[0]))
        return;
    for (u32 i = 0; i < 3; ++i) {
        ZrGuiWidget* button = FindWidget(movie, INTENSITY_BUTTONS[i]);
        if (!button)
            continue;
        if (bind)
            button->SetFlashPropertyBool(258, false);
        const ZrGuiHandler leave = ZrBind<&ZrGuiTrainingTips::OnIntensityOut>(this);
        BindCode(button, ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiTrainingTips::OnIntensityClick>(this), bind);
        BindCode(button, 518, leave, bind);
        BindPointer(button, ZrBind<&ZrGuiTrainingTips::OnIntensityOver>(this), leave, bind);
    }
}

ZrGuiTrainingTips::TipRecord* ZrGuiTrainingTips::FindTipOfWidget(const ZrGuiWidget* widget)
{
    if (!widget)
        return nullptr;
    for (TipRecord& record : m_kTips)
        if (record.m_kMovie && (widget->GetMovie() == record.m_kMovie.Get() ||
                                record.m_kMovie->FindChildByName(widget->GetName(), true) == widget))
            return &record;
    return nullptr;
}

f32 ZrGuiTrainingTips::GuiClock() const
{
    const ZrGuiManager* gui = ZrGuiManager::Get();
    return m_fClock >= 0.0f ? m_fClock : gui ? gui->GetGuiTime() : 0.0f;
}

void ZrGuiTrainingTips::OnStatusOver(ZrGuiWidget* widget, i32)
{
    m_bInputFree = false;
    if (TipRecord* record = FindTipOfWidget(widget)) {
        if (auto* background = ZrRttiKindCast<ZrGuiMultiIcon>(FindWidget(record->m_kMovie.Get(), "BackgroundMultiIcon")))
            background->SetIcon(2);
        ShowExerciseDescription(*record);
    }
}

void ZrGuiTrainingTips::OnStatusOut(ZrGuiWidget* widget, i32)
{
    m_bInputFree = true;
    if (TipRecord* record = FindTipOfWidget(widget))
        if (auto* background = ZrRttiKindCast<ZrGuiMultiIcon>(FindWidget(record->m_kMovie.Get(), "BackgroundMultiIcon")))
            background->SetIcon(1);
    ZrGuiInterfacePlayerIcons::RemovePlayerHint();
}

bool ZrGuiTrainingTips::ShowExerciseDescription(const TipRecord& record)
{
    ZrTrainingGuiExercise definition;
    const ZrTrainingExercise* exercise = record.m_kExercise.Get();
    if (!exercise || !record.m_pDefinitions ||
        !ZrTrainingGuiDefinitions::FindExercise(record.m_pDefinitions->m_kCategories, exercise->GetExerciseType(),
                                                exercise->GetExerciseLevel(), definition)) {
        ZR_LOG_ERROR("%s", "Cannot find the exercise description\n");
        return false;
    }
    const ZrString16 text = LocalizeText(definition.m_strDescription);
    if (text.IsEmpty())
        return false;
    ZrRefPtr<ZrGuiHintText> hint(new ZrGuiHintText(text, ZrVec3(1.0f, 1.0f, 1.0f)));
    ZrEventMessage message(&g_kEventGuiShowHintText, hint.Get());
    message.SetPriority(i32(0x80000000u));
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message)) {
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
        return false;
    }
    return true;
}

void ZrGuiTrainingTips::OnStatusClick(ZrGuiWidget* widget, i32 value)
{
    if (TipRecord* record = FindTipOfWidget(widget))
        OnStatusClicked(record->m_kExercise.Get(), value, widget);
}

void ZrGuiTrainingTips::OnErasePress(ZrGuiWidget* widget, i32)
{
    if (TipRecord* record = FindTipOfWidget(widget))
        PressErase(record->m_kExercise.Get(), GuiClock());
}

void ZrGuiTrainingTips::OnEraseRelease(ZrGuiWidget* widget, i32)
{
    if (m_pErasing && widget) {
        ZrFlashValue empty;
        empty.SetNumber(0.0f);
        widget->CallFlashMethod(1026, &empty, 1);
    }
    ReleaseErase();
}

void ZrGuiTrainingTips::OnControlOver(ZrGuiWidget* widget, i32)
{
    m_bInputFree = false;
    (void)widget;
}

void ZrGuiTrainingTips::OnControlOut(ZrGuiWidget*, i32)
{
    m_bInputFree = true;
}

u32 ZrGuiTrainingTips::IntensityLevel(const ZrGuiWidget* widget)
{
    for (u32 level = 0; widget && level < 3; ++level)
        if (widget->GetName() == ZrString8(INTENSITY_BUTTONS[level]))
            return level;
    return ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_INVALID;
}

void ZrGuiTrainingTips::OnIntensityClick(ZrGuiWidget* widget, i32)
{
    TipRecord* record = FindTipOfWidget(widget);
    const u32 level = IntensityLevel(widget);
    if (!record || level > ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_HARD)
        return;
    RemovePreview();
    ChangeTipLevel(record->m_kExercise.Get(), level);
}

void ZrGuiTrainingTips::OnIntensityOver(ZrGuiWidget* widget, i32)
{
    m_bInputFree = false;
    TipRecord* record = FindTipOfWidget(widget);
    const u32 level = IntensityLevel(widget);
    if (record && level <= ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_HARD)
        ShowLevelPreview(record->m_kExercise.Get(), level);
}

void ZrGuiTrainingTips::OnIntensityOut(ZrGuiWidget*, i32)
{
    m_bInputFree = true;
    RemovePreview();
}

//-----------------------------------------------------------------------------
// The tip's buttons
//-----------------------------------------------------------------------------

void ZrGuiTrainingTips::OnStatusClicked(const ZrTrainingExercise* exercise, i32 value, ZrGuiWidget* button)
{
    TipRecord* record = FindTip(exercise);
    if (!record)
        return;
    if (value == 0) {
        if (record->m_bExpanded)
            HideParticipantIcons(*record);
        record->m_bExpanded = !record->m_bExpanded;
        return;
    }
    if (value != 1)
        return;
    if (button) {
        // A value not yet sent to the node is the one to flip.
        bool checked = false;
        ZrFlashValue waiting;
        if (button->GetWaitingProperty(513, waiting))
            checked = waiting.GetType() == ZrFlashValue::TYPE_BOOL && waiting.GetBool();
        else
            button->GetFlashPropertyBool(checked, 513);
        button->SetFlashPropertyBool(513, !checked);
    }
    if (m_pTutorialTips)
        m_pTutorialTips->OpenTutorialTipByEvent(ZrLabel8("TrainingTipsButton"));
}

ZrTrainingExercise* ZrGuiTrainingTips::ChangeTipLevel(ZrTrainingExercise* exercise, u32 level)
{
    using Types = ZrTrainingExercisesDataTypes;
    TipRecord* record = FindTip(exercise);
    if (!record || !record->m_pDefinitions || !m_pExerciseManager)
        return nullptr;
    const std::vector<ZrTrainingGuiCategory>& categories = record->m_pDefinitions->m_kCategories;
    const u32 current = exercise->GetExerciseLevel();
    ZrTrainingGuiExercise definition;
    u32 type = 0;
    const bool found = level <= Types::EXERCISE_LEVEL_HARD && level != current &&
                       current != Types::EXERCISE_LEVEL_SUPER && !m_pExerciseManager->IsIntensityLocked(*exercise) &&
                       ZrTrainingGuiDefinitions::FindExercise(categories, exercise->GetExerciseType(), current,
                                                              definition) &&
                       ZrTrainingGuiDefinitions::FindTypeByLevel(
                           categories, u32(ZrTrainingGuiDefinitions::FindCategoryIndex(categories, definition)), level,
                           type);
    if (!found) {
        m_iLastSound = SOUND_DISABLED;
        return nullptr;
    }
    ZrLevel* world = m_pExerciseManager->GetLevel();
    ZrPathFinderUtility::RegisterTaggedObstacles(world, false, true);
    ZrTrainingExercise* changed = m_pExerciseManager->ChangeExerciseLevel(*exercise, type, level);
    ZrPathFinderUtility::RegisterTaggedObstacles(world, true, true);
    if (!changed)
        m_iLastSound = SOUND_DISABLED;
    return changed;
}

bool ZrGuiTrainingTips::FindLevelPreview(const ZrTrainingExercise* exercise, u32 level,
                                         ZrTrainingGuiExercise& preview) const
{
    const TipRecord* record = nullptr;
    for (const TipRecord& each : m_kTips)
        if (exercise && each.m_kExercise.Get() == exercise) {
            record = &each;
            break;
        }
    if (!record || !record->m_pDefinitions || level == exercise->GetExerciseLevel())
        return false;
    const std::vector<ZrTrainingGuiCategory>& categories = record->m_pDefinitions->m_kCategories;
    ZrTrainingGuiExercise current;
    u32 type = 0;
    if (!ZrTrainingGuiDefinitions::FindExercise(categories, exercise->GetExerciseType(), exercise->GetExerciseLevel(),
                                                current))
        return false;
    const i32 row = ZrTrainingGuiDefinitions::FindCategoryIndex(categories, current);
    if (row < 0 || !ZrTrainingGuiDefinitions::FindTypeByLevel(categories, u32(row), level, type) ||
        !ZrTrainingGuiDefinitions::FindExercise(categories, type, level, preview))
        return false;
    // Another area has another tip movie; the same one shows no preview.
    return preview.m_uArea != current.m_uArea;
}

//-----------------------------------------------------------------------------
// The erase hold
//-----------------------------------------------------------------------------

void ZrGuiTrainingTips::PressErase(const ZrTrainingExercise* exercise, f32 clock)
{
    if (!exercise)
        return;
    m_pErasing = exercise;
    m_fEraseStart = clock;
    m_bInputFree = false;
}

void ZrGuiTrainingTips::ReleaseErase()
{
    if (m_pErasing)
        m_fReleasedBar = 0.0f;
    m_pErasing = nullptr;
    m_bInputFree = true;
}

f32 ZrGuiTrainingTips::AdvanceErase(f32 clock, const ZrTrainingExercise** erased)
{
    if (erased)
        *erased = nullptr;
    if (!m_pErasing)
        return -1.0f;
    // A filling time of 0 or less fills at once rather than dividing by it.
    const f32 fill = g_fGameTrainingtipsFillingTime > 0.0f
                         ? (clock - m_fEraseStart) / g_fGameTrainingtipsFillingTime + g_fGameTrainingtipsStartValue
                         : 1.0f;
    // The clock's rounding must not hold a full bar back by a frame.
    if (fill >= 1.0f - 1e-5f) {
        const ZrTrainingExercise* exercise = m_pErasing;
        m_pErasing = nullptr;
        m_bInputFree = true;
        EraseTip(exercise);
        if (erased)
            *erased = exercise;
    }
    return fill;
}
