// The training screens' shared behaviour (modes, categories, the exercise list's rows, slots, keys, placing and
// erasing through the exercise manager) and their registrations: the building locations' base and the four
// buildings' screens are known by name, as scripts and the registered classes of the training buildings name them.
#include "screens/training/ZrGuiTrainingScreens.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrCamera.h"
#include "app/ZrEsfManager.h"
#include "app/ZrInputEventsManager.h"
#include "ai/ZrPathFinderUtility.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrSkillsManager.h"
#include "club/progress/ZrChallenge.h"
#include "club/progress/ZrChallengeManager.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataTables.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiRegistrations.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWidget.h"
#include "gui/ZrGuiWindow.h"
#include "match/ZrGameEvents.h"
#include "io/ZrFileSystem.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "screens/club/ZrGuiRegisteredInterfaces.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneObject.h"
#include "engine/main/EnNode.h"
#include "scene/ZrEsf.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/training/ZrGuiTrainingSettings.h"
#include "screens/training/ZrTrainingExerciseGuiParser.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceTrainingCommon, "ZrGuiInterfaceTrainingCommon", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceTrainingCommon, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceTrainingBase, "ZrGuiInterfaceTrainingBase", ZrGuiInterfaceTrainingCommon,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceTrainingBase, 6, nullptr)
// Never made by the registry: the grounds' GUI manager makes them by location.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceClinic, "ZrGuiInterfaceClinic", ZrGuiInterfaceTrainingBase, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceClinic, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceGym, "ZrGuiInterfaceGym", ZrGuiInterfaceTrainingBase, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceGym, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceLocker, "ZrGuiInterfaceLocker", ZrGuiInterfaceTrainingBase, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceLocker, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfacePhysio, "ZrGuiInterfacePhysio", ZrGuiInterfaceTrainingBase, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfacePhysio, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
constexpr u32 LOCATION_PHYSIOTHERAPIST = 4;
constexpr u32 LOCATION_CLINIC = 5;
constexpr i32 SOUND_ERASE = 0;
constexpr i32 SOUND_MOVE = 1;
constexpr i32 SOUND_PLACE = 2;
constexpr i32 SOUND_DISABLED = 3;

// Read beside the training screens' own triggers.
ZrInputTriggerName s_kTrainingMenuRight("MENU_RIGHT");
ZrInputTriggerName s_kTrainingCancel("CANCEL");

// The path finding learns the changed obstacles after every placement or removal in a building.
void PostNavmeshCollisionRequest()
{
    ZrEventMessage message(&g_kEventGameRequestCollisionOnNavmesh, nullptr);
    message.SetPriority(0x7FFFFFFF);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

// The tips hide while a training screen is open and show again once it closes; both at the lowest priority.
void PostTipsEvent(ZrEventId* id)
{
    ZrEventMessage message(id, nullptr);
    message.SetPriority(i32(0x80000000u));
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

// A screen keeps its building open while it is up: the buildings' context counts the request under the screens'
// own source, so the screen's close withdraws only its own open.
const ZrLabel8 SOURCE_TRAINING_INTERFACE("Interface");

void PostTrainingBuildingRequest(bool open, ZrBuildingEntity* building)
{
    ZrEventMessage message(open ? &g_kEventGameOpenBuildingRequest : &g_kEventGameCloseBuildingRequest, building);
    message.SetPriority(0);
    message.SetParameter(SOURCE_TRAINING_INTERFACE.m_uValue);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

// What the training data give the exercise's bars; 0 without them.
u8 ExerciseIntensity(const ZrTrainingGuiExercise& exercise)
{
    const ZrTrainingExerciseData* data = ZrTrainingExerciseData::Instance();
    return data ? data->GetIntensity(exercise.m_uLevel, exercise.m_uType) : 0;
}

bool IsJoypadInput()
{
    return ZrTrainingIsJoypadInput();
}
} // namespace

//-----------------------------------------------------------------------------
// Categories
//-----------------------------------------------------------------------------

void ZrGuiInterfaceTrainingCommon::FillCategoryFlags(ZrTrainingGuiCategory& category)
{
    category.m_auMenuFlags[FLAG_AVAILABLE] = HasAvailableExercise(category) ? 1 : 0;
    category.m_auMenuFlags[FLAG_NEW] = HasNewExercise(category) ? 1 : 0;
}

void ZrGuiInterfaceTrainingCommon::AddCategory(const ZrTrainingGuiCategory& category)
{
    // The reader hands the categories over last to first: in front keeps them in file order.
    m_pChosen = nullptr;
    m_kSlotExercises.clear();
    m_kCategories.insert(m_kCategories.begin(), category);
}

void ZrGuiInterfaceTrainingCommon::AddAreaDefinition(u32 area, const ZrTrainingGuiDefinitions::AreaStrings& strings)
{
    m_kAreas[area] = strings;
}

bool ZrGuiInterfaceTrainingCommon::LoadCategories(const ZrPath& path)
{
    m_kCategories.clear();
    m_kAreas.clear();
    m_pChosen = nullptr;
    m_kSlotExercises.clear();
    const bool loaded = ZrTrainingGuiDefinitions::LoadIntoMenu(path, *this);
    SortCategories();
    return loaded;
}

bool ZrGuiInterfaceTrainingCommon::IsOffered(const ZrTrainingGuiExercise& exercise) const
{
    return m_pManager && m_pManager->IsExerciseAvailable(m_uLocation, exercise.m_uType, exercise.m_uLevel, true);
}

bool ZrGuiInterfaceTrainingCommon::HasAvailableExercise(const ZrTrainingGuiCategory& category) const
{
    return std::any_of(category.m_kExercises.begin(), category.m_kExercises.end(),
                       [this](const ZrTrainingGuiExercise& exercise) { return IsOffered(exercise); });
}

bool ZrGuiInterfaceTrainingCommon::HasNewExercise(const ZrTrainingGuiCategory& category) const
{
    return std::any_of(category.m_kExercises.begin(), category.m_kExercises.end(),
                       [this](const ZrTrainingGuiExercise& exercise) {
                           const ZrDbRowRef row = ZrEnvironmentUpgradeManager::FindExerciseRow(exercise.m_uType, m_uLocation);
                           return row.m_uRecord != 0 && !ZrEnvironmentExerciseDataTable::GetShown(row.m_uRecord);
                       });
}

void ZrGuiInterfaceTrainingCommon::MarkExerciseShown(u32 type) const
{
    const ZrDbRowRef row = ZrEnvironmentUpgradeManager::FindExerciseRow(type, m_uLocation);
    if (row.m_uRecord != 0 && !ZrEnvironmentExerciseDataTable::GetShown(row.m_uRecord))
        ZrEnvironmentExerciseDataTable::SetShown(row.m_uRecord, true);
}

const ZrTrainingGuiExercise* ZrGuiInterfaceTrainingCommon::FindOnlyOfferedExercise(
    const ZrTrainingGuiCategory& category) const
{
    const ZrTrainingGuiExercise* only = nullptr;
    u32 offered = 0;
    for (const ZrTrainingGuiExercise& exercise : category.m_kExercises)
        if (IsOffered(exercise) && ++offered == 1)
            only = &exercise;
    return offered == 1 ? only : nullptr;
}

void ZrGuiInterfaceTrainingCommon::MarkShownExercises()
{
    for (const ZrTrainingGuiCategory& category : m_kCategories) {
        if (!category.m_auMenuFlags[FLAG_NEW])
            continue;
        if (const ZrTrainingGuiExercise* only = FindOnlyOfferedExercise(category))
            MarkExerciseShown(only->m_uType);
    }
}

void ZrGuiInterfaceTrainingCommon::SortCategories()
{
    // The chosen exercise and the slots' definitions point into the categories.
    m_pChosen = nullptr;
    m_kSlotExercises.clear();
    std::stable_partition(m_kCategories.begin(), m_kCategories.end(), &IsAvailable);
}

const char16_t* ZrGuiInterfaceTrainingCommon::MenuMoviePath(u32 categoryCount, u32* buttonCount)
{
    u32 buttons = 10;
    const char16_t* path = u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingMainMenu52.xml";
    if (categoryCount < 5) {
        buttons = 4;
        path = u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingMainMenu41.xml";
    } else if (categoryCount < 9) {
        buttons = 8;
        path = u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingMainMenu42.xml";
    }
    if (buttonCount)
        *buttonCount = buttons;
    return path;
}

const char* ZrGuiInterfaceTrainingCommon::MenuTitleKey(u32 location)
{
    return location == LOCATION_PHYSIOTHERAPIST || location == LOCATION_CLINIC ? "ZR_GUI_TEXT_CLINIC_ACTIVITIES"
                                                                               : "ZR_GUI_TEXT_BUILDING_TRAINING";
}

ZrString16 ZrGuiInterfaceTrainingCommon::FindLockTooltip(const ZrTrainingGuiCategory& category) const
{
    ZrLevel* level = GetLevel();
    if (!level || category.m_kExercises.empty())
        return ZrString16();
    const ZrEnvironmentUpgradeManager* upgrades = ZrEnvironmentUpgradeManager::FindInLevel(level);
    const auto* challenges =
        static_cast<const ZrChallengeManager*>(level->GetComponentByRtti(ZrChallengeManager::GetStaticRtti()));
    u32 branch = 0;
    u32 index = 0;
    if (!upgrades || !challenges ||
        !upgrades->FindUnlockingUpgrade(m_uLocation, category.m_kExercises.front().m_uType, branch, index))
        return ZrString16();
    const ZrChallenge* challenge = challenges->GetChallenge(branch, index);
    if (!challenge || challenge->m_strDescription.IsEmpty())
        return ZrString16();
    return LocalizeText(ZrString16().FromString8(ZrString8("@") + challenge->m_strDescription.CStr()));
}

std::vector<ZrGuiInterfaceTrainingCommon::ButtonState> ZrGuiInterfaceTrainingCommon::FillCategoryButtons(i32 page,
                                                                                                        u32 buttonCount)
{
    m_iPage = page;
    std::vector<ButtonState> buttons;
    for (size_t i = 0; i < m_kCategories.size() && buttons.size() < buttonCount; ++i) {
        if (static_cast<i32>(m_kCategories[i].m_uGroup) != page)
            continue;
        const ZrTrainingGuiCategory& category = m_kCategories[i];
        ButtonState state;
        state.m_iCategory = static_cast<i32>(i);
        state.m_bButtonShown = IsAvailable(category);
        state.m_bLockShown = !state.m_bButtonShown;
        if (state.m_bButtonShown) {
            state.m_strCaption = category.m_strName;
            state.m_uIcon = category.m_uIcon;
            // A description may name a language text ("@KEY"); the definitions give plain texts.
            if (const ZrTrainingGuiExercise* only = FindOnlyOfferedExercise(category))
                state.m_strTooltip = LocalizeText(only->m_strDescription);
            else if (!category.m_strHint.IsEmpty())
                state.m_strTooltip = LocalizeText(ZrString16().FromString8(ZrString8("@") + category.m_strHint.CStr()));
        } else {
            state.m_strLockTooltip = FindLockTooltip(category);
        }
        buttons.push_back(state);
    }
    buttons.resize(buttonCount);
    return buttons;
}

//-----------------------------------------------------------------------------
// The exercise list
//-----------------------------------------------------------------------------

i32 ZrGuiInterfaceTrainingCommon::FindCategoryOfPage(i32 k) const
{
    i32 seen = 0;
    for (size_t i = 0; i < m_kCategories.size(); ++i)
        if (static_cast<i32>(m_kCategories[i].m_uGroup) == m_iPage && seen++ == k)
            return static_cast<i32>(i);
    return -1;
}

bool ZrGuiInterfaceTrainingCommon::OpenCategory(i32 k)
{
    LeaveEraseMode();
    m_iOpenCategory = 0;
    m_pChosen = nullptr;
    m_uFocusedSlot = NO_SLOT;
    const i32 index = FindCategoryOfPage(k);
    if (index < 0)
        return false;
    m_iOpenCategory = index;
    m_kRows.clear();
    ZrTrainingGuiCategory& category = m_kCategories[index];
    category.m_auMenuFlags[FLAG_NEW] = 0;
    bool first = true;
    u32 lastType = 0;
    for (const ZrTrainingGuiExercise& exercise : category.m_kExercises) {
        if (!IsOffered(exercise) || (!first && exercise.m_uType == lastType))
            continue;
        m_kRows.push_back(exercise.m_strName);
        MarkExerciseShown(exercise.m_uType);
        lastType = exercise.m_uType;
        first = false;
    }
    if (m_kRows.size() == 1) {
        SelectExercise(0);
        return true;
    }
    ShowCategoryMenu(false);
    SetMode(TRAINING_MODE_BROWSE);
    return true;
}

const ZrTrainingGuiExercise* ZrGuiInterfaceTrainingCommon::GetAvailableExercise(i32 category, i32 n) const
{
    if (category < 0 || static_cast<size_t>(category) >= m_kCategories.size() || n < 0)
        return nullptr;
    const std::vector<ZrTrainingGuiExercise>& exercises = m_kCategories[category].m_kExercises;
    i32 seen = 0;
    for (const ZrTrainingGuiExercise& exercise : exercises)
        if (IsOffered(exercise) && seen++ == n)
            return &exercise;
    return static_cast<size_t>(n) < exercises.size() ? &exercises[n] : nullptr;
}

void ZrGuiInterfaceTrainingCommon::SelectExercise(i32 n)
{
    LeaveEraseMode();
    m_pChosen = GetAvailableExercise(m_iOpenCategory, n);
    if (m_pChosen)
        ShowExerciseDetails(*m_pChosen);
    SetMode(TRAINING_MODE_PLACE);
    SetSlotColour(g_kColourTrainingSelect);
    HighlightFirstFreeSlot();
}

void ZrGuiInterfaceTrainingCommon::UnfocusMenuButton()
{
    // With the mouse a button left focused would still show its rollover after the menu changed under it.
    if (IsJoypadInput() || !m_kMenuMovie)
        return;
    auto* window = ZrRttiKindCast<ZrGuiWindow>(m_kMenuMovie->FindChildByName(ZrString8("MainWindow"), true));
    if (!window)
        return;
    if (auto* focused = ZrRttiKindCast<ZrGuiWidget>(window->GetFocusedChild()))
        focused->SetFocussed(false);
}

void ZrGuiInterfaceTrainingCommon::BackToCategories()
{
    UnfocusMenuButton();
    ShowCategoryMenu(true);
    LeaveEraseMode();
    m_uListSelection = NO_ROW;
    m_pChosen = nullptr;
    m_bListDisabled = false;
    m_kRows.clear();
    SetMode(TRAINING_MODE_BROWSE);
}

void ZrGuiInterfaceTrainingCommon::CloseTraining()
{
    SetMode(TRAINING_MODE_BROWSE);
}

//-----------------------------------------------------------------------------
// Modes
//-----------------------------------------------------------------------------

void ZrGuiInterfaceTrainingCommon::SetMode(ETrainingMode mode)
{
    if (mode == m_eMode)
        return;
    if (mode == TRAINING_MODE_BROWSE)
        ClearHighlight();
    m_eMode = mode;
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        ZrEventMessage message(&g_kEventGuiSelectTraining, nullptr);
        message.SetParameter(mode);
        events->DispatchMessage(message);
    }
}

void ZrGuiInterfaceTrainingCommon::EnterEraseMode()
{
    // Entering again while erasing keeps the state remembered first (else the list's state would be lost).
    if (m_eMode == TRAINING_MODE_PLACE)
        UnfocusMenuButton();
    if (m_eMode != TRAINING_MODE_ERASE)
        m_bSavedListDisabled = m_bListDisabled;
    SetMode(TRAINING_MODE_ERASE);
    m_bListDisabled = false;
    SetSlotColour(g_kColourTrainingDelete);
    ShowEraseChecked(true);
}

void ZrGuiInterfaceTrainingCommon::LeaveEraseMode()
{
    if (m_eMode != TRAINING_MODE_ERASE)
        return;
    m_bListDisabled = m_bSavedListDisabled;
    SetMode(TRAINING_MODE_BROWSE);
    SetSlotColour(g_kColourTrainingSelect);
    ShowEraseChecked(false);
}

void ZrGuiInterfaceTrainingCommon::ToggleEraseMode()
{
    if (m_eMode == TRAINING_MODE_ERASE)
        LeaveEraseMode();
    else
        EnterEraseMode();
}

void ZrGuiInterfaceTrainingCommon::SetPaused(bool paused)
{
    ZrGui3dInterface::SetPaused(paused);
    if (paused) {
        m_eSavedMode = m_eMode;
        ClearHighlight();
        SetMode(TRAINING_MODE_BROWSE);
    } else {
        SetMode(m_eSavedMode);
    }
}

//-----------------------------------------------------------------------------
// Slots
//-----------------------------------------------------------------------------

u8 ZrGuiInterfaceTrainingCommon::FindFirstFreeSlot(const ZrTrainingGuiExercise& exercise) const
{
    if (!m_pManager)
        return NO_SLOT;
    u8 remembered = NO_SLOT;
    std::vector<u8> covered;
    for (u32 slot = 1; slot <= GetSlotCount(); ++slot) {
        covered.clear();
        m_pManager->ComputeSlots(exercise.m_uType, exercise.m_uLevel, m_uLocation, static_cast<u8>(slot), covered);
        if (covered.empty())
            continue;
        if (remembered == NO_SLOT)
            remembered = covered.front();
        if (!m_pManager->GetTrainingExerciseInSlotLocation(m_uLocation, static_cast<u8>(slot)))
            return static_cast<u8>(slot);
    }
    return remembered;
}

void ZrGuiInterfaceTrainingCommon::HighlightFirstFreeSlot()
{
    if (!m_pChosen)
        return;
    const u8 slot = FindFirstFreeSlot(*m_pChosen);
    if (slot != 0 && slot != NO_SLOT)
        HighlightSlot(static_cast<u8>(slot - 1));
}

void ZrGuiInterfaceTrainingCommon::HighlightSlot(u8 slot)
{
    if (slot == m_uHighlightedSlot)
        return;
    m_uFocusedSlot = slot;
    m_uHighlightedSlot = slot;
    PlayTrainingSound(SOUND_MOVE);
}

void ZrGuiInterfaceTrainingCommon::ClearHighlight()
{
    m_uHighlightedSlot = NO_SLOT;
}

void ZrGuiInterfaceTrainingCommon::ActivateSlot(u8 slot)
{
    if (!m_pManager)
        return;
    if (m_eMode == TRAINING_MODE_PLACE && m_pChosen) {
        // An invalid slot removes nothing (the removals came first, so a wrong activation lost exercises).
        if (slot == NO_SLOT) {
            PlayTrainingSound(SOUND_DISABLED);
            return;
        }
        const u8 anchor = static_cast<u8>(slot + 1);
        std::vector<u8> covered;
        m_pManager->ComputeSlots(m_pChosen->m_uType, m_pChosen->m_uLevel, m_uLocation, anchor, covered);
        covered.insert(covered.begin(), anchor);
        for (u8 taken : covered)
            if (ZrTrainingExercise* occupant = m_pManager->GetTrainingExerciseInSlotLocation(m_uLocation, taken)) {
                ZrRefPtr<ZrTrainingExercise> held(occupant);
                m_pManager->DeleteExercise(*occupant);
            }
        if (!m_pManager->AddExercise(m_pChosen->m_uType, m_pChosen->m_uLevel, m_uLocation, anchor)) {
            PlayTrainingSound(SOUND_DISABLED);
            return;
        }
        PlayTrainingSound(SOUND_PLACE);
        ShowSlotExercises();
        PostNavmeshCollisionRequest();
    } else if (m_eMode == TRAINING_MODE_ERASE && slot != NO_SLOT) {
        ZrTrainingExercise* occupant =
            m_pManager->GetTrainingExerciseInSlotLocation(m_uLocation, static_cast<u8>(slot + 1));
        if (!occupant)
            return;
        ZrRefPtr<ZrTrainingExercise> held(occupant);
        m_pManager->DeleteExercise(*occupant);
        ShowSlotExercises();
        PostNavmeshCollisionRequest();
        PlayTrainingSound(SOUND_ERASE);
    }
}

f32 ZrGuiInterfaceTrainingCommon::LevelFraction(u32 level) { return ZrGuiExerciseDefinitions::LevelFraction(level); }

void ZrGuiInterfaceTrainingCommon::FillExerciseDetails(ZrGuiMovie* movie, const ZrTrainingGuiExercise& exercise,
                                                       bool hideIntensityLabel)
{
    if (!movie)
        return;
    auto find = [movie](const char* name) {
        return ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrString8(name), true));
    };
    const std::vector<ZrTrainingGuiSkill>& skills = exercise.m_kSkills;
    auto* intensity = ZrRttiKindCast<ZrGuiStatusIndicator>(find("IntensityBar"));
    if (!skills.empty() && skills[0].m_bIsEffect) {
        if (intensity)
            intensity->SetVisible(false);
        if (ZrGuiWidget* label = hideIntensityLabel ? find("Intensity") : nullptr)
            label->SetVisible(false);
    } else if (!skills.empty() && intensity) {
        intensity->SetVisible(true);
        ZrGuiExerciseDefinitions::SetIntensityBar(intensity, exercise.m_uLevel, ExerciseIntensity(exercise));
    }
    for (u32 row = 0; row < 3; ++row) {
        const std::string n = std::to_string(row + 1);
        auto* label = ZrRttiKindCast<ZrGuiLabel>(find(("Skill" + n).c_str()));
        auto* bar = ZrRttiKindCast<ZrGuiStatusIndicator>(find(("Skill" + n + "Bar").c_str()));
        const bool filled = row < skills.size();
        if (label)
            label->SetVisible(filled);
        if (bar)
            bar->SetVisible(filled);
        if (!filled)
            continue;
        const ZrTrainingGuiSkill& skill = skills[row];
        if (skill.m_bIsEffect) {
            if (label)
                label->SetText(skill.m_strText);
            if (bar)
                bar->SetVisible(false);
        } else {
            if (label)
                label->SetTextId(ZrString8(ZrSkillsManager::GetSkillLabelKeyOfStat(skill.m_uColumn)));
            ZrGuiExerciseDefinitions::SetSkillBar(bar, skill.m_uSkillLevel, ExerciseIntensity(exercise));
        }
    }
}

u8 ZrGuiInterfaceTrainingCommon::MatchPickedSlot(const ZrPickResults& hits, const std::vector<ZrLabel8>& slotNodes)
{
    for (u32 h = 0; h < hits.GetCount(); ++h) {
        const ZrCollisionObject::Element* element = hits.GetHit(h).m_pElement;
        if (!element)
            continue;
        for (size_t slot = 0; slot < slotNodes.size() && slot < NO_SLOT; ++slot)
            if (ZrCollisionObject::HasGroup(element, slotNodes[slot]))
                return static_cast<u8>(slot);
    }
    return NO_SLOT;
}

void ZrGuiInterfaceTrainingCommon::OnPointerSlot(u8 slot, bool click)
{
    if (slot == NO_SLOT || slot >= GetSlotCount())
        return;
    if (click)
        ActivateSlot(slot);
    else if (m_eMode != TRAINING_MODE_BROWSE)
        HighlightSlot(slot);
}

u8 ZrGuiInterfaceTrainingCommon::PickSlotAt(const ZrVec3& point) const
{
    ZrLevel* level = GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (!camera || !m_kSectors)
        return NO_SLOT;
    const ZrVec3 origin = camera->GetTranslation();
    ZrVec3 direction(point.m_fX - origin.m_fX, point.m_fY - origin.m_fY, point.m_fZ - origin.m_fZ);
    if (direction.IsZero())
        return NO_SLOT;
    direction.Unitize();
    ZrPickResults hits(ZrPickResults::PICK_ALL_SORTED);
    m_kSectors->Pick(origin, direction, hits);
    return PickSlot(hits);
}

void ZrGuiInterfaceTrainingCommon::SubscribePointer(bool on)
{
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (on == m_bPointerSubscribed || !input)
        return;
    m_bPointerSubscribed = on;
    ZrInputEventList& clicks = input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED);
    ZrInputEventList& moves = input->GetEventList(ZrInputEventsManager::ON_CURSOR_MOVED);
    if (on) {
        clicks.Subscribe(959, &OnPointerClickEvent, this);
        moves.Subscribe(959, &OnPointerMoveEvent, this);
    } else {
        clicks.Unsubscribe(&OnPointerClickEvent, this);
        moves.Unsubscribe(&OnPointerMoveEvent, this);
    }
}

void ZrGuiInterfaceTrainingCommon::OnPointerClickEvent(void* self, ZrObject*, const ZrVec3& point, bool)
{
    auto* screen = static_cast<ZrGuiInterfaceTrainingCommon*>(self);
    screen->OnPointerSlot(screen->PickSlotAt(point), true);
}

void ZrGuiInterfaceTrainingCommon::OnPointerMoveEvent(void* self, ZrObject*, const ZrVec3& point, bool)
{
    auto* screen = static_cast<ZrGuiInterfaceTrainingCommon*>(self);
    screen->OnPointerSlot(screen->PickSlotAt(point), false);
}

const ZrTrainingGuiExercise* ZrGuiInterfaceTrainingCommon::FindExerciseDefinition(
    const ZrTrainingExercise& exercise) const
{
    for (const ZrTrainingGuiCategory& category : m_kCategories)
        for (const ZrTrainingGuiExercise& definition : category.m_kExercises)
            if (definition.m_uType == exercise.GetExerciseType() && definition.m_uLevel == exercise.GetExerciseLevel())
                return &definition;
    ZR_LOG_ERROR("%s", "Unrecognized Training exercise\n");
    return nullptr;
}

void ZrGuiInterfaceTrainingCommon::ShowSlotExercises()
{
    for (u8 slot = 0; slot < GetSlotCount(); ++slot) {
        const ZrTrainingExercise* held =
            m_pManager ? m_pManager->GetTrainingExerciseInSlotLocation(m_uLocation, static_cast<u8>(slot + 1)) : nullptr;
        ShowSlotExercise(slot, held ? FindExerciseDefinition(*held) : nullptr);
    }
}

void ZrGuiInterfaceTrainingCommon::ShowSlotExercise(u8 slot, const ZrTrainingGuiExercise* exercise)
{
    if (slot >= GetSlotCount())
        return;
    if (m_kSlotExercises.size() < GetSlotCount())
        m_kSlotExercises.resize(GetSlotCount(), nullptr);
    m_kSlotExercises[slot] = exercise;
}

const ZrTrainingGuiExercise* ZrGuiInterfaceTrainingCommon::GetSlotExercise(u8 slot) const
{
    return slot < m_kSlotExercises.size() && slot < GetSlotCount() ? m_kSlotExercises[slot] : nullptr;
}

void ZrGuiInterfaceTrainingCommon::HandleSlotKeys(bool joypad, const SlotKeys& keys)
{
    if (!joypad && !keys.m_bForceCloseMenu)
        return;
    if (m_eMode == TRAINING_MODE_BROWSE) {
        if (keys.m_bPadY)
            EnterEraseMode();
        return;
    }
    if (keys.m_bMenuLeft) {
        if (m_uFocusedSlot != NO_SLOT && m_uFocusedSlot > 0)
            HighlightSlot(static_cast<u8>(m_uFocusedSlot - 1));
    } else if (keys.m_bMenuRight) {
        if (m_uFocusedSlot != NO_SLOT && m_uFocusedSlot + 1 < GetSlotCount())
            HighlightSlot(static_cast<u8>(m_uFocusedSlot + 1));
    } else if (keys.m_bSelect) {
        ActivateSlot(m_uFocusedSlot);
    } else if (keys.m_bCancel) {
        LeaveEraseMode();
        HighlightFirstFreeSlot();
    } else if (keys.m_bPadY) {
        EnterEraseMode();
    }
}

void ZrGuiInterfaceTrainingCommon::Update()
{
    SlotKeys keys;
    keys.m_bForceCloseMenu = g_kTrainingTriggerForceCloseMenu.GetBoolValue();
    keys.m_bMenuLeft = g_kTrainingTriggerMenuLeft.GetBoolValue();
    keys.m_bMenuRight = s_kTrainingMenuRight.GetBoolValue();
    keys.m_bMenuUp = g_kTrainingTriggerMenuUp.GetBoolValue();
    keys.m_bMenuDown = g_kTrainingTriggerMenuDown.GetBoolValue();
    keys.m_bSelect = g_kTrainingTriggerSelect.GetBoolValue();
    keys.m_bCancel = s_kTrainingCancel.GetBoolValue();
    keys.m_bPadY = g_kTrainingTriggerPadY.GetBoolValue();
    HandleSlotKeys(IsJoypadInput(), keys);
    ZrGui3dInterface::Update();
}

const char* ZrGuiInterfaceTrainingCommon::TrainingSoundName(i32 kind)
{
    switch (kind) {
    case SOUND_ERASE: return g_kGuiEraseBox.CStr();
    case SOUND_MOVE: return g_kGuiMoveBox.CStr();
    case SOUND_PLACE: return g_kGuiPlaceBox.CStr();
    case SOUND_DISABLED: return "SOUND_DISABLED";
    default: return nullptr;
    }
}

void ZrGuiInterfaceTrainingCommon::PlayTrainingSound(i32 kind)
{
    m_iLastSound = kind;
    // The audio manager's root configurator resolves the name; an empty or unknown one plays nothing.
    const char* name = TrainingSoundName(kind);
    if (name && *name)
        ZrDesignerEventManager::PlaySound(ZrConstString8(name));
}

//-----------------------------------------------------------------------------
// The building screens
//-----------------------------------------------------------------------------

void ZrGuiInterfaceTrainingBase::AddCategory(const ZrTrainingGuiCategory& category)
{
    const ZrTrainingExerciseManager* manager = GetExerciseManager();
    const bool own = manager && std::any_of(category.m_kExercises.begin(), category.m_kExercises.end(),
                                            [this, manager](const ZrTrainingGuiExercise& exercise) {
                                                return manager->IsTypeDefined(GetLocation(), exercise.m_uType);
                                            });
    if (own)
        ZrGuiInterfaceTrainingCommon::AddCategory(category);
}

ZrGuiInterfaceTrainingBase* ZrGuiInterfaceTrainingBase::CreateForLocation(u32 location)
{
    switch (location) {
    case 1: return new ZrGuiInterfaceGym();
    case 2: return new ZrGuiInterfaceLocker();
    case LOCATION_PHYSIOTHERAPIST: return new ZrGuiInterfacePhysio();
    case LOCATION_CLINIC: return new ZrGuiInterfaceClinic();
    default: return nullptr;
    }
}

const char16_t* ZrGuiInterfaceTrainingBase::BuildingDefinitionPath(u32 location)
{
    switch (location) {
    case 1: return u"Interfaces\\Gym.xml";
    case 2: return u"Interfaces\\Locker.xml";
    case LOCATION_PHYSIOTHERAPIST: return u"Interfaces\\Physiotherapist.xml";
    case LOCATION_CLINIC: return u"Interfaces\\Clinic.xml";
    default: return nullptr;
    }
}

const char* ZrGuiInterfaceTrainingBase::CameraPointName(u32 location)
{
    switch (location) {
    case 1: return "GymnasiumPanelCamera";
    case 2: return "TrainingPanelCamera";
    case LOCATION_PHYSIOTHERAPIST: return "PhysioPanelCamera";
    case LOCATION_CLINIC: return "ClinicPanelCamera";
    default: return nullptr;
    }
}


u8 ZrGuiInterfaceTrainingBase::PickSlot(const ZrPickResults& hits) const
{
    std::vector<ZrLabel8> nodes;
    nodes.reserve(m_kSlots.size());
    for (const SlotData& slot : m_kSlots)
        nodes.push_back(slot.m_kNode);
    return MatchPickedSlot(hits, nodes);
}

bool ZrGuiInterfaceTrainingBase::ReadBuildingDefinition(const ZrPath& path, i32 version)
{
    m_kSlots.clear();
    SetSlotCount(0);
    ZrTrainingExerciseGuiParser parser;
    const bool loaded = parser.LoadFromXml(path);
    // A failed load keeps the versions read before it: the root's values are all there once one version is.
    if (!loaded && parser.GetVersionCount() == 0)
        return false;
    if (!parser.GetSubmenuPath(m_strSubmenuPath) || !parser.GetScript(m_strScript) ||
        !parser.GetBuildingLabel(m_strBuildingLabel))
        return false;
    u8 count = 0;
    if (!parser.GetMainMenuModel(version, m_strMainMenuModel) || !parser.GetSubMenuModel(version, m_strSubMenuModel) ||
        !parser.GetMainMenuMeshName(version, m_strMainMenuMeshName) ||
        !parser.GetSubMenuMeshName(version, m_strSubMenuMeshName) ||
        !parser.GetSectorsMeshName(version, m_strSectorsMeshName) || !parser.GetSectorCount(version, count))
        return true;
    for (i32 sector = 1; sector <= count; ++sector) {
        SlotData slot;
        if (!parser.GetSectorNodeName(version, sector, slot.m_kNode) ||
            !parser.GetSelectedBox(version, sector, slot.m_strSelectedBox) ||
            !parser.GetSelectionBox(version, sector, slot.m_strSelectionBox) ||
            !parser.GetSelectedBoxTopMeshName(version, sector, slot.m_strTopMeshName) ||
            !parser.GetSelectedBoxTopMovie(version, sector, slot.m_strTopMovie))
            break;
        m_kSlots.push_back(std::move(slot));
    }
    SetSlotCount(static_cast<u8>(m_kSlots.size()));
    return true;
}

i32 ZrGuiInterfaceTrainingBase::FindBuildingVersion() const
{
    ZrLevel* level = GetLevel();
    const auto* upgrades = level ? static_cast<const ZrEnvironmentUpgradeManager*>(
                                       level->GetComponentByRtti(ZrEnvironmentUpgradeManager::GetStaticRtti()))
                                 : nullptr;
    if (!upgrades) {
        ZR_LOG_ERROR("%s", "InitializeUpgradeVersion() Cannot find the ZrEnvironmentUpgradeManager\n");
        return 0;
    }
    return upgrades->GetUpgradeVersion(ZrTrainingExercisesDataTypes::GetBuildingUpgradeType(GetLocation()));
}

bool ZrGuiInterfaceTrainingBase::LoadExerciseGui()
{
    if (m_strScript.IsEmpty() || !LoadCategories(ZrPath(m_strScript))) {
        ZR_LOG_ERROR("%s", "unable to load exercise gui\n");
        return false;
    }
    m_pMenuMovie = MenuMoviePath(static_cast<u32>(m_kCategories.size()), &m_uButtonCount);
    return true;
}

//-----------------------------------------------------------------------------
// The building screens' window side
//-----------------------------------------------------------------------------

namespace
{
// A model on the scene file's first node; null (logged) without one.
ZrRefPtr<ZrModel> LoadSlotModel(const ZrPath& scene)
{
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(scene);
    EnNode* node = esf && esf->GetObjectCount() > 0 ? EnDynamicCast<EnNode>(esf->GetObjectAt(0)) : nullptr;
    if (!node) {
        ZR_LOG_ERROR("%s", "Cannot find the slot model's scene\n");
        return nullptr;
    }
    ZrRefPtr<ZrModel> model(new ZrModel());
    model->AttachEngineObject(node, -1, -1, ZrModel::NO_RENDER_PRIORITY, true);
    return model;
}

} // namespace

bool ZrGuiInterfaceTrainingBase::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    ZrLevel* level = GetLevel();
    if (!GetExerciseManager() && level)
        SetExerciseManager(ZrTrainingExerciseManager::FindInLevel(level));
    const char16_t* definition = BuildingDefinitionPath(GetLocation());
    if (!definition || !ReadBuildingDefinition(ZrPath(definition), FindBuildingVersion())) {
        ZR_LOG_ERROR("Unable to read the training building description %s\n",
                     definition ? ZrNarrow(ZrString16(definition)).CStr() : "(none)");
        return false;
    }
    m_kSectors = ZrTrainingExerciseManager::FindSectorGroup(level, GetLocation());
    // The manager answers the categories' availability on this thread, before the job.
    if (!LoadExerciseGui())
        return false;
    PostTipsEvent(&g_kEventGameClearTrainingTipsInterface);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiInterfaceTrainingBase::LoadLayoutJob()
{
    LoadMenuMovies(m_strSubmenuPath);
    SetStatus(LOADED);
}

ZrString8 ZrGuiInterfaceTrainingBase::GetPanelName() const
{
    std::string name = m_strBuildingLabel.CStr();
    name += "ActivityPanel";
    return ZrString8(name.c_str());
}

void ZrGuiInterfaceTrainingCommon::LoadMenuMovies(const ZrString16& listPath)
{
    m_kMenuMovie = m_pMenuMovie ? LoadGuiFile(ZrPath(m_pMenuMovie)) : nullptr;
    m_kListMovie = listPath.IsEmpty() ? nullptr : LoadGuiFile(ZrPath(listPath));
}

bool ZrGuiInterfaceTrainingCommon::IsMenuMovie(const ZrGuiMovie* movie) const
{
    return movie && (movie == m_kMenuMovie.Get() || movie == m_kListMovie.Get());
}

void ZrGuiInterfaceTrainingCommon::HangMenusAtPanel()
{
    ZrLevel* level = GetLevel();
    if (GetItemCount() == 0) {
        // The list first: the window sequence places the last item's model at the panel, the list takes its place.
        if (m_kListMovie)
            AddOnPickModel(m_kListMovie.Get(), nullptr, 1);
        if (m_kMenuMovie)
            AddOnPickModel(m_kMenuMovie.Get(), nullptr, 1);
        // Cancel (Escape, the pad's B) on the list goes back to the categories, on the menu closes the screen.
        SetCancelDelegate(m_kListMovie.Get(), &OnListCancel, this);
        SetCancelDelegate(m_kMenuMovie.Get(), &OnMenuCancel, this);
    }
    ZrSceneObject* panel = level ? level->FindEntityByName(GetPanelName()) : nullptr;
    if (panel && ZrRttiClass::IsKindOf(panel->GetRtti(), ZrTargetVolume::GetStaticRtti())) {
        for (u32 i = 0; i < GetItemCount(); ++i)
            if (ZrSceneObject* model = GetItem(i).m_kModel.Get(); model && IsMenuMovie(GetItem(i).m_kMovie.Get())) {
                model->Prop_SetTranslation(panel->Prop_GetTranslation());
                model->Prop_SetRotation(panel->Prop_GetRotation());
            }
    }
}

void ZrGuiInterfaceTrainingCommon::CloseMenus()
{
    BindMenuWidgets(false);
    if (m_bShown)
        SetVisible(false);
    ZrGuiGeneric3dWindow::FinishClose(*this);
    m_bShown = false;
}

void ZrGuiInterfaceTrainingCommon::ReleaseMenuMovies()
{
    m_kMenuMovie = nullptr;
    m_kListMovie = nullptr;
}

ZrBuildingEntity* ZrGuiInterfaceTrainingCommon::FindBuilding() const
{
    return ZrBuildingEntity::FindInLevel(GetLevel(), GetBuildingName());
}

void ZrGuiInterfaceTrainingCommon::RequestBuilding(bool open)
{
    // A close without its open would stand as a close of its own and keep the building shut for everyone.
    if (open == m_bBuildingRequested)
        return;
    m_bBuildingRequested = open;
    PostTrainingBuildingRequest(open, FindBuilding());
}

void ZrGuiInterfaceTrainingBase::MarkCompleted()
{
    ZrLevel* level = GetLevel();
    HangMenusAtPanel();
    // One cube per slot on its sector, hidden until it shows an exercise.
    m_kCubes.clear();
    DetachSelections();
    m_pSelectionsLevel = level;
    ZrTrainingExerciseManager* manager = GetExerciseManager();
    for (u8 slot = 0; slot < GetSlotCount(); ++slot) {
        const SlotData& data = m_kSlots[slot];
        auto cube = std::make_unique<ZrTrainingExerciseCube>(ZrPath(data.m_strSelectedBox), data.m_strTopMeshName,
                                                             ZrPath(data.m_strTopMovie));
        const ZrTrainingExerciseManager::SlotRecord* record =
            manager ? manager->GetSlotRecord(GetLocation(), static_cast<u8>(slot + 1)) : nullptr;
        if (record)
            cube->SetTransform(record->m_kTransform);
        cube->Show(false);
        if (level && cube->GetModel() && !cube->AttachToLevel(level))
            ZR_LOG_ERROR("%s", "Unable to attach the selected box model to the level\n");
        m_kCubes.push_back(std::move(cube));
        ZrRefPtr<ZrModel> selection = LoadSlotModel(ZrPath(data.m_strSelectionBox));
        if (selection) {
            if (record)
                selection->Prop_SetTransform(record->m_kTransform);
            selection->SetVisible(false);
            if (level && !level->AttachEntity(selection.Get())) {
                ZR_LOG_ERROR("%s", "Unable to attach the selection box model to the level\n");
                selection = nullptr;
            }
        }
        m_kSelections.push_back(selection);
    }
    SetSlotColour(g_kColourTrainingSelect);
    if (m_kSectors)
        m_kSectors->SetVisible(true);
    ShowSlotExercises();
    RequestBuilding(true);
    BindMenuWidgets(true);
    ShowCategoryMenu(true);
    FillMenuButtons(0);
    NavigateWindowByPad(GetMenuMovie());
    SubscribePointer(true);
    ZrGui3dInterface::MarkCompleted();
    ZrGuiGeneric3dWindow::ShowAtCompletion(*this);
}

void ZrGuiInterfaceTrainingCommon::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    if (visible)
        ShowCategoryMenu(IsCategoryMenuShown());
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    placement.m_pCamera = GetCameraPointName();
    ZrGuiGeneric3dWindow::RunSequenceOnChange(*this, visible, placement, m_bShown);
}

void ZrGuiInterfaceTrainingBase::Detach()
{
    MarkShownExercises();
    SubscribePointer(false);
    for (std::unique_ptr<ZrTrainingExerciseCube>& cube : m_kCubes)
        cube->DetachFromLevel();
    m_kCubes.clear();
    DetachSelections();
    if (m_kSectors)
        m_kSectors->SetVisible(false);
    m_kSectors = nullptr;
    CloseMenus();
    PostTipsEvent(&g_kEventGameUpdateTrainingTipsInterface);
    RequestBuilding(false);
    ZrGuiInterfaceTrainingCommon::Detach();
    ReleaseMenuMovies();
}

void ZrGuiInterfaceTrainingBase::DetachSelections()
{
    for (const ZrRefPtr<ZrModel>& selection : m_kSelections)
        if (selection && m_pSelectionsLevel && m_pSelectionsLevel->IsAttached(selection.Get()))
            m_pSelectionsLevel->DetachEntity(selection.Get());
    m_kSelections.clear();
    m_pSelectionsLevel = nullptr;
}

ZrModel* ZrGuiInterfaceTrainingBase::GetSlotSelection(u8 slot) const
{
    return slot < m_kSelections.size() ? m_kSelections[slot].Get() : nullptr;
}

void ZrGuiInterfaceTrainingBase::HighlightSlot(u8 slot)
{
    ZrGuiInterfaceTrainingCommon::HighlightSlot(slot);
    for (size_t i = 0; i < m_kSelections.size(); ++i)
        if (m_kSelections[i])
            m_kSelections[i]->SetVisible(i == GetHighlightedSlot());
}

void ZrGuiInterfaceTrainingBase::ClearHighlight()
{
    ZrGuiInterfaceTrainingCommon::ClearHighlight();
    for (const ZrRefPtr<ZrModel>& selection : m_kSelections)
        if (selection)
            selection->SetVisible(false);
}

void ZrGuiInterfaceTrainingBase::SetSlotColour(const ZrColor& colour)
{
    for (const ZrRefPtr<ZrModel>& selection : m_kSelections)
        if (selection)
            for (ZrMesh* mesh : selection->GetMeshes())
                if (ZrMaterial* material = mesh ? mesh->GetMaterial() : nullptr)
                    material->SetEmittanceColor(colour);
}

void ZrGuiInterfaceTrainingCommon::ShowExerciseDetails(const ZrTrainingGuiExercise& exercise)
{
    FillExerciseDetails(m_kListMovie.Get(), exercise, true);
}

void ZrGuiInterfaceTrainingBase::OnLevelGone()
{
    for (std::unique_ptr<ZrTrainingExerciseCube>& cube : m_kCubes)
        cube->DetachFromLevel();
    m_kCubes.clear();
    DetachSelections();
    m_kSectors = nullptr;
    SetExerciseManager(nullptr);
}

ZrTrainingExerciseCube* ZrGuiInterfaceTrainingBase::GetSlotCube(u8 slot) const
{
    return slot < m_kCubes.size() ? m_kCubes[slot].get() : nullptr;
}

void ZrGuiInterfaceTrainingBase::ShowSlotExercise(u8 slot, const ZrTrainingGuiExercise* exercise)
{
    ZrGuiInterfaceTrainingCommon::ShowSlotExercise(slot, exercise);
    ZrTrainingExerciseCube* cube = GetSlotCube(slot);
    if (!cube)
        return;
    if (exercise)
        cube->ShowExercise(*exercise);
    else
        cube->Show(false);
}

void ZrGuiInterfaceTrainingCommon::ShowCategoryMenu(bool shown)
{
    m_bCategoryMenuShown = shown;
    if (ZrFlashMovie* menu = m_kMenuMovie ? m_kMenuMovie->GetFlashMovie() : nullptr)
        menu->SetVisible(shown);
    if (ZrFlashMovie* list = m_kListMovie ? m_kListMovie->GetFlashMovie() : nullptr)
        list->SetVisible(!shown);
    if (!shown) {
        FillList();
        NavigateWindowByPad(m_kListMovie.Get());
    }
}

void ZrGuiInterfaceTrainingCommon::NavigateWindowByPad(ZrGuiMovie* movie)
{
    // With the pad the shown movie's window is sent method 260 with 2, as the menus expect.
    if (!IsJoypadInput() || !movie)
        return;
    for (u32 i = 0; i < movie->GetChildCount(); ++i)
        if (auto* window = ZrRttiKindCast<ZrGuiWindow>(movie->GetChild(i))) {
            window->MoveFocus(ZrGuiWindow::DIRECTION_DOWN);
            return;
        }
}

namespace
{
template <class T>
T* FindIn(ZrGuiMovie* movie, const char* name)
{
    return movie ? ZrRttiKindCast<T>(movie->FindChildByName(ZrString8(name), true)) : nullptr;
}
} // namespace

void ZrGuiInterfaceTrainingCommon::BindMenuWidgets(bool bind)
{
    const ZrGuiHandler category = ZrBind<&ZrGuiInterfaceTrainingCommon::OnCategoryButtonClicked>(this);
    const ZrGuiHandler listClose = ZrBind<&ZrGuiInterfaceTrainingCommon::OnListClose>(this);
    const ZrGuiHandler menuClose = ZrBind<&ZrGuiInterfaceTrainingCommon::OnMenuClose>(this);
    const ZrGuiHandler row = ZrBind<&ZrGuiInterfaceTrainingCommon::OnListItemClicked>(this);
    const ZrGuiHandler erase = ZrBind<&ZrGuiInterfaceTrainingCommon::OnEraseClicked>(this);
    for (ZrGuiButton* button : m_kButtons)
        if (button)
            button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, category);
    if (m_pListClose)
        m_pListClose->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, listClose);
    if (m_pMenuClose)
        m_pMenuClose->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, menuClose);
    if (m_pList)
        m_pList->RemoveContainerHandler(ZrGuiButton::EVENT_CLICK, row);
    for (ZrGuiCheckBox*& box : m_apErase) {
        if (box)
            box->RemoveCheckHandler(ZrGuiCheckBox::EVENT_CLICK, erase);
        box = nullptr;
    }
    m_kButtons.clear();
    m_pListClose = m_pMenuClose = nullptr;
    m_pList = nullptr;
    if (!bind)
        return;
    for (u32 n = 1; n <= m_uButtonCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof(name), "Button%02u", n);
        ZrGuiButton* button = FindIn<ZrGuiButton>(m_kMenuMovie.Get(), name);
        m_kButtons.push_back(button);
        if (button)
            button->AddButtonHandler(ZrGuiButton::EVENT_CLICK, category);
    }
    if ((m_pListClose = FindIn<ZrGuiButton>(m_kListMovie.Get(), "Close")))
        m_pListClose->AddButtonHandler(ZrGuiButton::EVENT_CLICK, listClose);
    if ((m_pMenuClose = FindIn<ZrGuiButton>(m_kMenuMovie.Get(), "Close")))
        m_pMenuClose->AddButtonHandler(ZrGuiButton::EVENT_CLICK, menuClose);
    if ((m_pList = FindIn<ZrGuiListContainer>(m_kListMovie.Get(), "MainList")))
        m_pList->AddContainerHandler(ZrGuiButton::EVENT_CLICK, row);
    // The erase boxes take clicks only with the keyboard and mouse (the pad's Y erases).
    if (!IsJoypadInput()) {
        ZrGuiMovie* movies[2] = {m_kMenuMovie.Get(), m_kListMovie.Get()};
        for (u32 i = 0; i < 2; ++i)
            if ((m_apErase[i] = FindIn<ZrGuiCheckBox>(movies[i], "Erase")))
                m_apErase[i]->AddCheckHandler(ZrGuiCheckBox::EVENT_CLICK, erase);
    }
    // The menu's title: the clinic's in the physiotherapist's office and the psychology clinic.
    if (auto* window = FindIn<ZrGuiWindow>(m_kMenuMovie.Get(), "MainWindow"))
        if (ZrGuiLabel* title = window->GetTitleLabel())
            title->SetTextId(ZrConstString8(MenuTitleKey(GetLocation())));
}

void ZrGuiInterfaceTrainingCommon::ShowEraseChecked(bool checked)
{
    for (ZrGuiCheckBox* box : m_apErase) {
        if (!box)
            continue;
        box->SetChecked(checked);
        if (!checked)
            box->SetFlashPropertyString8(ZrGuiCheckBox::PROPERTY_FRAME, ZrGuiCheckBox::IDLE_FRAME);
    }
}

void ZrGuiInterfaceTrainingCommon::OnEraseClicked(ZrGuiWidget*, i32) { ToggleEraseMode(); }

void ZrGuiInterfaceTrainingCommon::FillMenuButtons(i32 page)
{
    const std::vector<ButtonState> states = FillCategoryButtons(page, m_uButtonCount);
    for (u32 n = 1; n <= states.size(); ++n) {
        const ButtonState& state = states[n - 1];
        char name[20];
        std::snprintf(name, sizeof(name), "Button%02u", n);
        if (ZrGuiButton* button = FindIn<ZrGuiButton>(m_kMenuMovie.Get(), name)) {
            // A shown button carries its category's name, icon and tooltip; a left-over one is disabled.
            if (state.m_bButtonShown) {
                button->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION, state.m_strCaption);
                if (auto* icon = ZrRttiKindCast<ZrGuiIconButton>(button))
                    icon->SetIconIndex(state.m_uIcon);
                button->SetHintText(state.m_strTooltip);
            }
            button->SetDisabled(state.m_iCategory < 0);
            button->SetVisible(state.m_bButtonShown);
        }
        std::snprintf(name, sizeof(name), "LockPanel%02u", n);
        if (ZrGuiWidget* lock = FindIn<ZrGuiWidget>(m_kMenuMovie.Get(), name))
        {
            lock->SetVisible(state.m_bLockShown);
            if (state.m_bLockShown)
                lock->SetHintText(state.m_strLockTooltip);
        }
        std::snprintf(name, sizeof(name), "Panel%02u", n);
        if (ZrGuiWidget* highlight = FindIn<ZrGuiWidget>(m_kMenuMovie.Get(), name))
            highlight->SetVisible(state.m_iCategory >= 0 &&
                                  m_kCategories[state.m_iCategory].m_auMenuFlags[FLAG_NEW] != 0);
    }
}

void ZrGuiInterfaceTrainingCommon::FillList()
{
    if (ZrGuiLabel* subtitle = FindIn<ZrGuiLabel>(m_kListMovie.Get(), "TrainingSubTitleLabel"))
        if (GetOpenCategory() >= 0 && static_cast<size_t>(GetOpenCategory()) < m_kCategories.size())
            subtitle->SetText(m_kCategories[GetOpenCategory()].m_strName);
    if (!m_pList)
        return;
    const std::vector<ZrString16>& rows = GetRows();
    m_pList->SetRowCount(static_cast<u32>(rows.size()));
    for (u32 r = 0; r < rows.size(); ++r)
        if (auto* label = ZrRttiKindCast<ZrGuiLabel>(m_pList->GetCellWidget(0, r)))
            label->SetText(rows[r]);
}

void ZrGuiInterfaceTrainingCommon::OnCategoryButtonClicked(ZrGuiWidget* button, i32)
{
    for (size_t i = 0; i < m_kButtons.size(); ++i)
        if (m_kButtons[i] && m_kButtons[i] == button) {
            OpenCategory(static_cast<i32>(i));
            return;
        }
}

void ZrGuiInterfaceTrainingCommon::OnListItemClicked(ZrGuiWidget*, i32 row)
{
    if (row >= 0)
        SelectExercise(row);
}

void ZrGuiInterfaceTrainingCommon::OnListClose(ZrGuiWidget*, i32) { BackToCategories(); }

void ZrGuiInterfaceTrainingCommon::OnListCancel(void* self, ZrGuiMovie*)
{
    static_cast<ZrGuiInterfaceTrainingCommon*>(self)->BackToCategories();
}

void ZrGuiInterfaceTrainingCommon::OnMenuCancel(void* self, ZrGuiMovie*)
{
    static_cast<ZrGuiInterfaceTrainingCommon*>(self)->OnMenuClose(nullptr, 0);
}

void ZrGuiInterfaceTrainingCommon::OnMenuClose(ZrGuiWidget*, i32)
{
    CloseTraining();
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(this))
        manager->CloseInterface(this);
}


//-----------------------------------------------------------------------------
// The pitches' screen
//-----------------------------------------------------------------------------

namespace
{
constexpr u32 AREA_1X2 = 2;
constexpr u32 AREA_2X1 = 3;
constexpr u32 AREA_2X3 = 4;
constexpr u32 AREA_4X3 = 5;
constexpr u32 AREA_LAST = 6;
} // namespace

ZrGuiInterfaceTraining::ZrGuiInterfaceTraining(u32 location)
    : ZrGuiInterfaceTrainingCommon(location), m_pHighlighter(std::make_unique<ZrTrainingSectorHighlighter>(nullptr))
{
}

u8 ZrGuiInterfaceTraining::GetSlotCount() const
{
    u8 rows = 0;
    u8 columns = 0;
    GetGridShape(&rows, &columns, nullptr, nullptr);
    return static_cast<u8>(rows * columns);
}

ZrGuiInterfaceTraining::~ZrGuiInterfaceTraining()
{
    SubscribePointer(false);
    RemoveAllCubes();
}

void ZrGuiInterfaceTraining::GetLocationShape(u32 location, u8* rows, u8* columns)
{
    u8 r = 0;
    u8 c = 0;
    switch (location) {
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH: r = 3, c = 4; break;
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH: r = 1, c = 2; break;
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GOALKEEPER_PITCH: r = 1, c = 1; break;
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_RUNNING_TRACK: r = 2, c = 1; break;
    default: break;
    }
    if (rows)
        *rows = r;
    if (columns)
        *columns = c;
}

void ZrGuiInterfaceTraining::GetAreaExtent(u32 area, u8* width, u8* height)
{
    u8 w = 1;
    u8 h = 1;
    switch (area) {
    case AREA_1X2: h = 2; break;
    case AREA_2X1: w = 2; break;
    case AREA_2X3: w = 2, h = 3; break;
    case AREA_4X3: w = 4, h = 3; break;
    default: break;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void ZrGuiInterfaceTraining::GetGridShape(u8* rows, u8* columns, u8* height, u8* width) const
{
    // The level's grid is what the manager places on; the default only stands in before it has one.
    const ZrTrainingExerciseManager* manager = GetExerciseManager();
    const ZrTrainingExerciseManager::CategoryRecord* record =
        manager ? manager->GetCategoryRecord(GetLocation()) : nullptr;
    if (record && record->m_uRows > 0 && record->m_uColumns > 0) {
        if (rows)
            *rows = record->m_uRows;
        if (columns)
            *columns = record->m_uColumns;
    } else {
        GetLocationShape(GetLocation(), rows, columns);
    }
    const ZrTrainingGuiExercise* chosen = GetChosenExercise();
    GetAreaExtent(chosen ? chosen->m_uArea : 0, width, height);
}

bool ZrGuiInterfaceTraining::FitExerciseAtSlot(const ZrTrainingGuiExercise& exercise, u8* slot) const
{
    ZrTrainingExerciseManager* manager = GetExerciseManager();
    if (!manager || !slot || *slot == NO_SLOT || exercise.m_uArea > AREA_LAST)
        return false;
    u8 rows = 0;
    u8 columns = 0;
    GetGridShape(&rows, &columns, nullptr, nullptr);
    if (columns == 0)
        return false;
    // The tall areas start on the first row, the whole pitch at its first sector.
    u8 at = *slot;
    if (exercise.m_uArea == AREA_2X3)
        at = static_cast<u8>(at % columns);
    else if (exercise.m_uArea == AREA_4X3)
        at = 0;
    std::vector<u8> covered;
    const auto covers = [&](u8 anchor) {
        covered.clear();
        manager->ComputeSlots(exercise.m_uType, exercise.m_uLevel, GetLocation(), static_cast<u8>(anchor + 1), covered);
        return !covered.empty();
    };
    if (!covers(at)) {
        if (exercise.m_uArea == AREA_1X2 && at >= columns)
            at = static_cast<u8>(at - columns);
        else if ((exercise.m_uArea == AREA_2X1 || exercise.m_uArea == AREA_2X3) && at % columns != 0)
            at = static_cast<u8>(at - 1);
        else
            return false;
        if (!covers(at))
            return false;
    }
    *slot = at;
    return true;
}

u8 ZrGuiInterfaceTraining::MoveFocus(u8 slot, u32 direction) const
{
    u8 rows = 0;
    u8 columns = 0;
    u8 height = 1;
    u8 width = 1;
    GetGridShape(&rows, &columns, &height, &width);
    if (columns == 0 || rows == 0 || slot == NO_SLOT)
        return slot;
    const i32 at = slot;
    i32 raw = at;
    switch (direction) {
    case DIRECTION_LEFT:
        if (at % columns != 0)
            raw = at - 1;
        break;
    case DIRECTION_UP:
        if (at - columns >= 0)
            raw = at - columns;
        break;
    case DIRECTION_RIGHT:
        if (at % columns + width < columns)
            raw = at + 1;
        break;
    case DIRECTION_DOWN:
        if (at + columns * height < columns * rows)
            raw = at + columns;
        break;
    default: break;
    }
    if (raw == at)
        return slot;
    const ZrTrainingGuiExercise* chosen = GetChosenExercise();
    if (!chosen)
        return static_cast<u8>(raw);
    u8 fitted = static_cast<u8>(raw);
    if (FitExerciseAtSlot(*chosen, &fitted) && fitted != slot)
        return fitted;
    // It fits nowhere new from there: the walk goes on from the raw slot, and stays when it ends there.
    const u8 further = MoveFocus(static_cast<u8>(raw), direction);
    return further == raw ? slot : further;
}

void ZrGuiInterfaceTraining::HandleSlotKeys(bool joypad, const SlotKeys& keys)
{
    if (!joypad && !keys.m_bForceCloseMenu)
        return;
    if (GetMode() == TRAINING_MODE_BROWSE) {
        if (keys.m_bPadY)
            EnterEraseMode();
        return;
    }
    u32 direction = 0;
    if (keys.m_bMenuLeft)
        direction = DIRECTION_LEFT;
    else if (keys.m_bMenuRight)
        direction = DIRECTION_RIGHT;
    else if (keys.m_bMenuUp)
        direction = DIRECTION_UP;
    else if (keys.m_bMenuDown)
        direction = DIRECTION_DOWN;
    if (direction != 0) {
        const u8 from = GetFocusedSlot();
        const u8 to = MoveFocus(from, direction);
        if (to != from) {
            PlayTrainingSound(SOUND_MOVE);
            HighlightSlot(to);
        }
    } else if (keys.m_bSelect) {
        ActivateSlot(GetFocusedSlot());
    } else if (keys.m_bCancel) {
        LeaveEraseMode();
        SetMode(TRAINING_MODE_BROWSE);
        HighlightFirstFreeSlot();
    } else if (keys.m_bPadY) {
        EnterEraseMode();
    }
}

void ZrGuiInterfaceTraining::ActivateSlot(u8 slot)
{
    ZrTrainingExerciseManager* manager = GetExerciseManager();
    if (!manager)
        return;
    const u32 location = GetLocation();
    const ZrTrainingGuiExercise* chosen = GetChosenExercise();
    if (GetMode() == TRAINING_MODE_PLACE && chosen) {
        u8 anchor = slot;
        if (!FitExerciseAtSlot(*chosen, &anchor)) {
            PlayTrainingSound(SOUND_DISABLED);
            return;
        }
        ZrPathFinderUtility::RegisterTaggedObstacles(GetLevel(), false, true);
        std::vector<u8> covered;
        manager->ComputeSlots(chosen->m_uType, chosen->m_uLevel, location, static_cast<u8>(anchor + 1), covered);
        for (u8 taken : covered) {
            RemoveExerciseCube(static_cast<u8>(taken - 1));
            if (ZrTrainingExercise* occupant = manager->GetTrainingExerciseInSlotLocation(location, taken)) {
                ZrRefPtr<ZrTrainingExercise> held(occupant);
                manager->DeleteExercise(*occupant);
            }
        }
        ZrTrainingExercise* made =
            manager->AddExercise(chosen->m_uType, chosen->m_uLevel, location, static_cast<u8>(anchor + 1));
        if (made) {
            CreateExerciseCube(manager->GetSlotRecord(location, static_cast<u8>(anchor + 1)), anchor, *made);
            PlayTrainingSound(SOUND_PLACE);
            ZrLevel* level = GetLevel();
            if (auto* stats = level ? static_cast<ZrStatisticsTracker*>(
                                          level->GetComponentByRtti(ZrStatisticsTracker::GetStaticRtti()))
                                    : nullptr)
                stats->EditStat(ZrString8("ZR_STAT_TRAININGS_CREATED"), 1.0f);
        } else {
            PlayTrainingSound(SOUND_DISABLED);
        }
        ZrPathFinderUtility::RegisterTaggedObstacles(GetLevel(), true, true);
        ShowSlotExercises();
    } else if (GetMode() == TRAINING_MODE_ERASE && slot != NO_SLOT) {
        ZrTrainingExercise* occupant = manager->GetTrainingExerciseInSlotLocation(location, static_cast<u8>(slot + 1));
        if (!occupant)
            return;
        ZrPathFinderUtility::RegisterTaggedObstacles(GetLevel(), false, true);
        for (u8 s = 0; s < GetSlotCount(); ++s)
            if (manager->GetTrainingExerciseInSlotLocation(location, static_cast<u8>(s + 1)) == occupant)
                RemoveExerciseCube(s);
        ZrRefPtr<ZrTrainingExercise> held(occupant);
        manager->DeleteExercise(*occupant);
        ZrPathFinderUtility::RegisterTaggedObstacles(GetLevel(), true, true);
        ShowSlotExercises();
        PlayTrainingSound(SOUND_ERASE);
        ClearHighlight();
    }
}

void ZrGuiInterfaceTraining::HighlightSlot(u8 slot)
{
    if (slot == GetHighlightedSlot())
        return;
    if (slot == NO_SLOT || slot >= GetSlotCount()) {
        ClearHighlight();
        return;
    }
    ZrTrainingExerciseManager* manager = GetExerciseManager();
    u8 target = slot;
    u32 area = 0;
    u32 kind = ZrTrainingSectorHighlighter::KIND_ERASE;
    if (GetMode() != TRAINING_MODE_ERASE) {
        const ZrTrainingGuiExercise* chosen = GetChosenExercise();
        if (!chosen)
            return;
        u8 fitted = slot;
        const bool fits = FitExerciseAtSlot(*chosen, &fitted);
        if (fits) {
            target = fitted;
            area = chosen->m_uArea;
        }
        kind = fits ? ZrTrainingSectorHighlighter::KIND_FIT : ZrTrainingSectorHighlighter::KIND_REFUSED;
    } else if (ZrTrainingExercise* held = manager ? manager->GetTrainingExerciseInSlotLocation(
                                                         GetLocation(), static_cast<u8>(slot + 1))
                                                   : nullptr) {
        for (u8 s = 0; s < GetSlotCount(); ++s)
            if (manager->GetTrainingExerciseInSlotLocation(GetLocation(), static_cast<u8>(s + 1)) == held) {
                target = s;
                break;
            }
        if (const ZrTrainingGuiExercise* definition = FindExerciseDefinition(*held))
            area = definition->m_uArea;
    }
    if (target == GetHighlightedSlot())
        return;
    ZrGuiInterfaceTrainingCommon::HighlightSlot(target);
    const ZrTrainingExerciseManager::SlotRecord* record =
        manager ? manager->GetSlotRecord(GetLocation(), static_cast<u8>(target + 1)) : nullptr;
    m_pHighlighter->Show(kind, area, record ? record->m_kTransform.GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f),
                         target);
}

void ZrGuiInterfaceTraining::ClearHighlight()
{
    ZrGuiInterfaceTrainingCommon::ClearHighlight();
    m_pHighlighter->Hide();
}

void ZrGuiInterfaceTraining::SetSlotColour(const ZrColor&)
{
    // The pitches colour their highlight by the fit, never by the mode.
    ClearHighlight();
}

void ZrGuiInterfaceTraining::SetCubeLevel(ZrLevel* level)
{
    RemoveAllCubes();
    m_pHighlighter->Hide();
    m_pCubeLevel = level;
    auto highlighter = std::make_unique<ZrTrainingSectorHighlighter>(level);
    for (u32 area = 0; area <= AREA_LAST; ++area)
        highlighter->SetAreaModels(area, m_pHighlighter->GetHighlightModel(area), m_pHighlighter->GetSelectionModel(area));
    m_pHighlighter = std::move(highlighter);
}

void ZrGuiInterfaceTraining::OnLevelGone()
{
    RemoveAllCubes();
    m_pHighlighter->Hide();
    m_pHighlighter->ForgetLevel();
    m_pCubeLevel = nullptr;
    m_kSectors = nullptr;
    SetExerciseManager(nullptr);
}

ZrString16 ZrGuiInterfaceTraining::AreaString(u32 area, const char* key) const
{
    auto found = m_kAreas.find(area);
    if (found == m_kAreas.end())
        return ZrString16();
    auto value = found->second.find(key);
    return value == found->second.end() ? ZrString16() : value->second;
}

ZrString8 ZrGuiInterfaceTraining::CubeName(u8 slot) const
{
    return ZrString8((std::string(m_strSectorsEntity.CStr()) + "_" + std::to_string(slot)).c_str());
}

void ZrGuiInterfaceTraining::CreateExerciseCube(const ZrTrainingExerciseManager::SlotRecord* record, u8 slot,
                                                const ZrTrainingExercise& exercise)
{
    ZrTrainingExerciseManager* manager = GetExerciseManager();
    const ZrTrainingGuiExercise* definition = FindExerciseDefinition(exercise);
    if (!manager || !definition || slot >= GetSlotCount())
        return;
    const u32 area = definition->m_uArea;
    auto cube = std::make_shared<ZrTrainingExerciseCube>(ZrPath(AreaString(area, "CubeMesh")),
                                                         ZrNarrow(AreaString(area, "CubeMeshName")),
                                                         ZrPath(AreaString(area, "Movie")));
    if (m_kSlotCubes.size() < GetSlotCount())
        m_kSlotCubes.resize(GetSlotCount());
    for (u8 s = 0; s < GetSlotCount(); ++s)
        if (s == slot || manager->GetTrainingExerciseInSlotLocation(GetLocation(), static_cast<u8>(s + 1)) == &exercise)
            m_kSlotCubes[s] = cube;
    if (record)
        cube->SetTransform(record->m_kTransform);
    cube->ShowExercise(*definition);
    cube->Show(true);
    if (m_pCubeLevel && cube->GetModel() && !cube->AttachToLevel(m_pCubeLevel))
        ZR_LOG_ERROR("%s", "Unable to attach the exercise cube to the level\n");
}

void ZrGuiInterfaceTraining::RemoveExerciseCube(u8 slot)
{
    if (slot >= m_kSlotCubes.size() || !m_kSlotCubes[slot])
        return;
    const std::shared_ptr<ZrTrainingExerciseCube> cube = m_kSlotCubes[slot];
    for (std::shared_ptr<ZrTrainingExerciseCube>& held : m_kSlotCubes)
        if (held == cube)
            held.reset();
    cube->Show(false);
    if (cube->GetLevel())
        cube->DetachFromLevel();
}

void ZrGuiInterfaceTraining::RemoveAllCubes()
{
    for (u8 slot = 0; slot < m_kSlotCubes.size(); ++slot)
        RemoveExerciseCube(slot);
    m_kSlotCubes.clear();
}

void ZrGuiInterfaceTraining::ShowPlacedExercises()
{
    RemoveAllCubes();
    ZrTrainingExerciseManager* manager = GetExerciseManager();
    if (!manager)
        return;
    m_kSlotCubes.resize(GetSlotCount());
    std::vector<const ZrTrainingExercise*> met;
    for (u8 slot = 0; slot < GetSlotCount(); ++slot) {
        const ZrTrainingExercise* held =
            manager->GetTrainingExerciseInSlotLocation(GetLocation(), static_cast<u8>(slot + 1));
        if (!held || std::find(met.begin(), met.end(), held) != met.end())
            continue;
        met.push_back(held);
        CreateExerciseCube(manager->GetSlotRecord(GetLocation(), static_cast<u8>(slot + 1)), slot, *held);
    }
}

ZrTrainingExerciseCube* ZrGuiInterfaceTraining::GetSlotCube(u8 slot) const
{
    return slot < m_kSlotCubes.size() ? m_kSlotCubes[slot].get() : nullptr;
}

u32 ZrGuiInterfaceTraining::GetCubeCount() const
{
    std::vector<const ZrTrainingExerciseCube*> distinct;
    for (const std::shared_ptr<ZrTrainingExerciseCube>& cube : m_kSlotCubes)
        if (cube && std::find(distinct.begin(), distinct.end(), cube.get()) == distinct.end())
            distinct.push_back(cube.get());
    return u32(distinct.size());
}

const char16_t* ZrGuiInterfaceTraining::DefinitionsPath(u32 location)
{
    switch (location) {
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH:
        return u"Scripts\\GUI\\TrainingExerciseGuiDefinitions.xml";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH:
        return u"Scripts\\GUI\\TrainingSmallPitchGuiDefinitions.xml";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GOALKEEPER_PITCH:
        return u"Scripts\\GUI\\TrainingGoalPitchGuiDefinitions.xml";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_RUNNING_TRACK:
        return u"Scripts\\GUI\\TrainingRunningTrackGuiDefinitions.xml";
    default: return nullptr;
    }
}

namespace
{
const char* SectorsEntityName(u32 location)
{
    switch (location) {
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH: return "MainPitchTrainingExerciseSectors";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH: return "SmallPitchTrainingExerciseSectors";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GOALKEEPER_PITCH:
        return "GoalkeeperPitchTrainingExerciseSectors";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_RUNNING_TRACK: return "RunningTrackTrainingExerciseSectors";
    default: return "";
    }
}

} // namespace

bool ZrGuiInterfaceTraining::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    ZrLevel* level = GetLevel();
    if (!GetExerciseManager() && level)
        SetExerciseManager(ZrTrainingExerciseManager::FindInLevel(level));
    const char16_t* definitions = DefinitionsPath(GetLocation());
    if (!definitions) {
        ZR_LOG_ERROR("%s", "Not supported training location\n");
        return false;
    }
    if (m_strSectorsEntity.IsEmpty())
        m_strSectorsEntity = ZrString8(SectorsEntityName(GetLocation()));
    if (m_strSectorsMovie.IsEmpty())
        m_strSectorsMovie = ZrString16(SectorsMoviePath(GetLocation()));
    m_kSectors = ZrTrainingExerciseManager::FindSectorGroup(level, GetLocation());
    // The manager answers the categories' availability on this thread.
    if (!LoadCategories(ZrPath(definitions))) {
        ZR_LOG_ERROR("%s", "unable to load exercise gui\n");
        return false;
    }
    m_pMenuMovie = PitchMenuMoviePath(GetLocation(), static_cast<u32>(m_kCategories.size()), &m_uButtonCount);
    PostTipsEvent(&g_kEventGameClearTrainingTipsInterface);
    StartLoadJob(&m_kLoadJob);
    return true;
}

const char16_t* ZrGuiInterfaceTraining::SectorsMoviePath(u32 location)
{
    switch (location) {
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH: return u"Flash\\Gui\\ZrGuiPitchTraining.xml";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH:
        return u"Flash\\Gui\\SmallPitchTraining\\GuiSmallPitchTrainingSectors.xml";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GOALKEEPER_PITCH:
        return u"Flash\\Gui\\GoalkeepingPitchTraining\\ZrGuiGoalkeepingPitchExerciseSectors.xml";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_RUNNING_TRACK:
        return u"Flash\\Gui\\RunningTrack\\RunningTrackSector.xml";
    default: return nullptr;
    }
}

const char* ZrGuiInterfaceTraining::SectorsAnchorName(u32 location)
{
    switch (location) {
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH: return "BigPitch_Sectors";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH: return "SmallPitch_Sectors";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GOALKEEPER_PITCH: return "GoalPitch_Sectors";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_RUNNING_TRACK: return "RunningTrack_Sectors";
    default: return "";
    }
}

void ZrGuiInterfaceTraining::LoadLayoutJob()
{
    LoadMenuMovies(ZrString16(SecondMenuPath()));
    // A missing sectors movie leaves the screen without one (nothing shows it), said once here rather than by
    // each layer of the load.
    m_kSectorsMovie = nullptr;
    const ZrPath sectors(m_strSectorsMovie);
    if (m_strSectorsMovie.IsEmpty() || !ZrFileSystem::ExistFile(sectors))
        ZR_LOG_ERROR("No sectors movie %s for the training screen\n", ZrToUtf8(sectors).CStr());
    else
        m_kSectorsMovie = LoadGuiFile(sectors);
    SetStatus(LOADED);
}

ZrSceneObject* ZrGuiInterfaceTraining::GetSectorsPanel() const
{
    for (u32 i = 0; m_kSectorsMovie && i < GetItemCount(); ++i)
        if (GetItem(i).m_kMovie.Get() == m_kSectorsMovie.Get())
            return GetItem(i).m_kModel.Get();
    return nullptr;
}

void ZrGuiInterfaceTraining::HangSectorsMovie()
{
    if (!m_kSectorsMovie || GetSectorsPanel())
        return;
    // Centred on its panel, which takes the anchor's place and its lie.
    if (!AddOnPickModel(m_kSectorsMovie.Get(), nullptr, 4)) {
        m_kSectorsMovie = nullptr;
        return;
    }
    ZrSceneObject* panel = GetSectorsPanel();
    const char* name = SectorsAnchorName(GetLocation());
    ZrSceneObject* anchor = GetLevel() ? GetLevel()->FindEntityByName(ZrString8(name)) : nullptr;
    if (panel && anchor) {
        panel->Prop_SetTranslation(anchor->Prop_GetTranslation());
        panel->Prop_SetRotation(anchor->Prop_GetRotation());
    } else if (GetLevel()) {
        ZR_LOG(ZrLogger::WARNING, "No sectors anchor %s for the training screen\n", name);
    }
    HideSectorsMovie();
}

void ZrGuiInterfaceTraining::HideSectorsMovie()
{
    if (ZrFlashMovie* flash = m_kSectorsMovie ? m_kSectorsMovie->GetFlashMovie() : nullptr)
        flash->SetVisible(false);
    // A hidden panel is no pick of the pointer's either.
    if (ZrSceneObject* panel = GetSectorsPanel())
        panel->SetVisible(false);
}

void ZrGuiInterfaceTraining::SetVisible(bool visible)
{
    ZrGuiInterfaceTrainingCommon::SetVisible(visible);
    HideSectorsMovie();
}

const char16_t* ZrGuiInterfaceTraining::SecondMenuPath()
{
    return u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingSecondMenu.xml";
}

const char16_t* ZrGuiInterfaceTraining::PitchMenuMoviePath(u32 location, u32 categoryCount, u32* buttonCount)
{
    const char16_t* path = MenuMoviePath(categoryCount, buttonCount);
    // The main pitch's menu carries the super-training tabs; its button count stays the categories'.
    return location == ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH
               ? u"Flash\\Gui\\3DTrainingMenu\\SuperTrainingMainMenu42.xml"
               : path;
}

namespace
{
const char* PitchPanelPrefix(u32 location)
{
    switch (location) {
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH: return "BigPitch";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH: return "SmallPitch";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GOALKEEPER_PITCH: return "GoalPitch";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_RUNNING_TRACK: return "RunningTrack";
    default: return nullptr;
    }
}
} // namespace

ZrString8 ZrGuiInterfaceTraining::GetBuildingName() const
{
    switch (GetLocation()) {
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH: return ZrString8("BigPitch");
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH: return ZrString8("SmallPitch");
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GOALKEEPER_PITCH: return ZrString8("GoaliePitch");
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_RUNNING_TRACK: return ZrString8("RunningTrack");
    default: return ZrString8();
    }
}

ZrString8 ZrGuiInterfaceTraining::GetPanelName() const
{
    const char* prefix = PitchPanelPrefix(GetLocation());
    return prefix ? ZrString8((std::string(prefix) + "ActivityPanel").c_str()) : ZrString8();
}

const char* ZrGuiInterfaceTraining::GetCameraPointName() const
{
    switch (GetLocation()) {
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH: return "BigPitchActivityCamera";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH: return "SmallPitchActivityCamera";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GOALKEEPER_PITCH: return "GoalPitchActivityCamera";
    case ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_RUNNING_TRACK: return "RunningTrackActivityCamera";
    default: return "";
    }
}

void ZrGuiInterfaceTraining::BindTabs(bool on)
{
    if (m_pPageGroup)
        m_pPageGroup->RemoveChoiceHandler(ZrGuiGroupHandler{this, &OnGroupChoice});
    const ZrGuiHandler tab = ZrBind<&ZrGuiInterfaceTraining::OnTabClicked>(this);
    for (ZrGuiRadioButton* each : m_kTabs)
        if (each)
            each->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, tab);
    m_pPageGroup = nullptr;
    m_kTabs.clear();
    ZrGuiMovie* menu = GetMenuMovie();
    if (!on || !menu)
        return;
    if ((m_pPageGroup = ZrRttiKindCast<ZrGuiButtonGroup>(menu->FindChildByName(ZrString8("ButtonGroup"), true))))
        m_pPageGroup->AddChoiceHandler(ZrGuiGroupHandler{this, &OnGroupChoice});
    for (u32 n = 1; n <= 3; ++n) {
        const std::string name = "tabButton" + std::to_string(n);
        auto* radio = ZrRttiKindCast<ZrGuiRadioButton>(menu->FindChildByName(ZrString8(name.c_str()), true));
        m_kTabs.push_back(radio);
        if (radio)
            radio->AddButtonHandler(ZrGuiButton::EVENT_CLICK, tab);
    }
}

void ZrGuiInterfaceTraining::OnGroupChoice(void* self, ZrGuiButtonGroup*, ZrGuiButton* button)
{
    static_cast<ZrGuiInterfaceTraining*>(self)->OnGroupButtonClicked(button);
}

void ZrGuiInterfaceTraining::OnGroupButtonClicked(ZrGuiButton* button)
{
    if (!button)
        return;
    if (button->GetName() == ZrString8("normalTrainingsBtn")) {
        ShowPage(0);
        return;
    }
    ZrGuiRadioButton* first = m_kTabs.empty() ? nullptr : m_kTabs[0];
    if (first)
        first->SetSelected(true);
    ShowPage(1);
}

void ZrGuiInterfaceTraining::OnTabClicked(ZrGuiWidget* tab, i32)
{
    for (size_t i = 0; i < m_kTabs.size(); ++i)
        if (m_kTabs[i] && m_kTabs[i] == tab) {
            ShowPage(static_cast<i32>(i + 1));
            return;
        }
}

bool ZrGuiInterfaceTraining::ShowPage(i32 page)
{
    if (page < 0 || page > 3)
        return false;
    if (page > 0)
        if (ZrGuiMovie* menu = GetMenuMovie())
            for (const char* lock : {"LockPanel01", "LockPanel05"})
                if (auto* widget = ZrRttiKindCast<ZrGuiWidget>(menu->FindChildByName(ZrString8(lock), true)))
                    widget->SetVisible(false);
    FillMenuButtons(page);
    LeaveEraseMode();
    SetMode(TRAINING_MODE_BROWSE);
    return true;
}

void ZrGuiInterfaceTraining::BuildAreaHighlights()
{
    for (const auto& entry : m_kAreas) {
        const ZrString16 selectionPath = AreaString(entry.first, "SelectionMesh");
        const ZrString16 highlightPath = AreaString(entry.first, "Highlight");
        ZrRefPtr<ZrModel> selection = selectionPath.IsEmpty() ? nullptr : LoadSlotModel(ZrPath(selectionPath));
        ZrRefPtr<ZrModel> highlight = highlightPath.IsEmpty() ? nullptr : LoadSlotModel(ZrPath(highlightPath));
        if (m_kSectors) {
            if (selection)
                selection->Prop_SetRotation(m_kSectors->Prop_GetRotation());
            if (highlight)
                highlight->Prop_SetRotation(m_kSectors->Prop_GetRotation());
        }
        m_pHighlighter->SetAreaModels(entry.first, highlight.Get(), selection.Get());
    }
}

void ZrGuiInterfaceTraining::MarkCompleted()
{
    RequestBuilding(true);
    HangMenusAtPanel();
    HangSectorsMovie();
    SetCubeLevel(GetLevel());
    BuildAreaHighlights();
    ShowPlacedExercises();
    BindMenuWidgets(true);
    BindTabs(true);
    ShowCategoryMenu(true);
    FillMenuButtons(0);
    NavigateWindowByPad(GetMenuMovie());
    SubscribePointer(true);
    ZrGui3dInterface::MarkCompleted();
    ZrGuiGeneric3dWindow::ShowAtCompletion(*this);
}

void ZrGuiInterfaceTraining::Detach()
{
    MarkShownExercises();
    SubscribePointer(false);
    BindTabs(false);
    RemoveAllCubes();
    ClearHighlight();
    SetCubeLevel(nullptr);
    m_kSectors = nullptr;
    CloseMenus();
    PostTipsEvent(&g_kEventGameUpdateTrainingTipsInterface);
    RequestBuilding(false);
    ZrGuiInterfaceTrainingCommon::Detach();
    ReleaseMenuMovies();
    m_kSectorsMovie = nullptr;
}

u8 ZrGuiInterfaceTraining::PickSlot(const ZrPickResults& hits) const
{
    u8 rows = 0;
    u8 columns = 0;
    GetGridShape(&rows, &columns, nullptr, nullptr);
    std::vector<ZrLabel8> nodes;
    for (u32 r = 1; r <= rows; ++r)
        for (u32 c = 1; c <= columns; ++c)
            nodes.push_back(ZrLabel8(ZrString8(("Sector" + std::to_string(r) + std::to_string(c)).c_str())));
    return MatchPickedSlot(hits, nodes);
}

