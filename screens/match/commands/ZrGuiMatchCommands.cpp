// ZrGuiMatchCommands: command mode, the spots and their commands, the charge and the team commands.
#include "screens/match/commands/ZrGuiMatchCommands.h"

#include "animation/ZrPlayerAnimationComponent.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchCommandDefinitions.h"
#include "match/ZrMatchCommandManager.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMatchSlowMotionManager.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/match/ZrMatchPlayerLabelsManager.h"
#include "screens/match/commands/ZrArrowEntity.h"
#include "screens/match/declarations/ZrMatchPresentationSettings.h"
#include "screens/match/declarations/ZrMatchTriggerNames.h"
#include "world/ZrEntityFactory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cfloat>
#include <cstdio>
#include <cstring>

namespace
{
using Params = ZrMatchCommandUtilities::Params;


bool SameText(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

constexpr u32 POINTER_MASK = 1021;

ZrGuiMatchCommands* Self(void* user) { return static_cast<ZrGuiMatchCommands*>(user); }
ZrEntity* AsEntity(ZrObject* object) { return ZrEntity::DynamicCast(object); }
void OnClicked(void* user, ZrObject* object, const ZrVec3&, bool) { Self(user)->OnEntityClicked(AsEntity(object)); }
void OnCursor(void* user, ZrObject*, const ZrVec3& point, bool) { Self(user)->OnCursorMoved(point); }
void OnHoverEnter(void* user, ZrObject* object, const ZrVec3&, bool) { Self(user)->OnEntityHovered(AsEntity(object)); }
void OnHoverLeave(void* user, ZrObject* object, const ZrVec3&, bool) { Self(user)->OnEntityLeft(AsEntity(object)); }

ZrPlayerEntity* PlayerOf(const ZrEventMessage& message)
{
    const ZrRttiGenericClass* type = message.m_kData.GetType();
    if (!message.GetData() || !type || !ZrRttiClass::IsKindOf(type, ZrObject::GetStaticRtti()))
        return nullptr;
    return ZrPlayerEntity::DynamicCast(
        static_cast<ZrObject*>(ZrRttiClass::Convert(message.GetData(), type, ZrObject::GetStaticRtti())));
}
void OnCommandOn(void* user, const ZrEventMessage& message) { Self(user)->OnUserCommandOn(PlayerOf(message)); }
void OnCommandOff(void* user, const ZrEventMessage& message) { Self(user)->OnUserCommandOff(PlayerOf(message)); }

const char16_t* const ARROW_FILE = u"Object\\GUI\\Arrows\\XML\\Arrow.xml";
const char16_t* const TARGET_FILE = u"Object\\GUI\\Arrows\\XML\\Target.xml";

const ZrMatchCommandDefinition* Definition(const ZrString8& id)
{
    return id.Length() ? ZrMatchCommandManager::FindDefinition(id) : nullptr;
}

// Bottom centre.
constexpr u8 LAYOUT_ALIGN = 34;

bool CursorContextIcons()
{
    return ZrSettings::Find("ZR_GAME_CURSOR_CTX_ICONS") && ZrSettings::GetBoolUnsafe("ZR_GAME_CURSOR_CTX_ICONS");
}

// The pitch utility's side flag names the goal line a side defends; a team's flag, the one it attacks.
bool AttackedGoalFlag(const ZrTeamComponent& team)
{
    return !team.GetSideFlag();
}

u32 EmptyCommandIcon()
{
    u32 index = 0;
    return ZrSettings::GetValue32("ZR_GUI_MI_COMMAND_EMPTY", 0, &index) ? index : 0;
}

// The cursor shows the context commands' icons; a queue that refuses is shutting down.
void PostCursorEvent(ZrEventId* id, u32 parameter)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message(id, nullptr);
    message.SetParameter(parameter);
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}
} // namespace

// The command icons the definitions name that no other interface declares (the bar's strip has 32 frames).
ZR_SETTING_UINT(g_uGuiMiCommandAttackGoal, "ZR_GUI_MI_COMMAND_ATTACK_GOAL", ZrSettings::CATEGORY_TUNABLE, 21u);
ZR_SETTING_UINT(g_uGuiMiCommandCounterAttack, "ZR_GUI_MI_COMMAND_COUNTER_ATTACK", ZrSettings::CATEGORY_TUNABLE, 22u);
ZR_SETTING_UINT(g_uGuiMiCommandDefendQuickly, "ZR_GUI_MI_COMMAND_DEFEND_QUICKLY", ZrSettings::CATEGORY_TUNABLE, 23u);
ZR_SETTING_UINT(g_uGuiMiCommandHoldPosition, "ZR_GUI_MI_COMMAND_HOLD_POSITION", ZrSettings::CATEGORY_TUNABLE, 24u);
ZR_SETTING_UINT(g_uGuiMiCommandPass, "ZR_GUI_MI_COMMAND_PASS", ZrSettings::CATEGORY_TUNABLE, 25u);
ZR_SETTING_UINT(g_uGuiMiCommandRun, "ZR_GUI_MI_COMMAND_RUN", ZrSettings::CATEGORY_TUNABLE, 26u);
ZR_SETTING_UINT(g_uGuiMiCommandTackle, "ZR_GUI_MI_COMMAND_TACKLE", ZrSettings::CATEGORY_TUNABLE, 27u);

const char16_t* const ZrGuiMatchCommands::LAYOUT_FILE =
    u"Flash\\Gui\\3DMatchUserInterface\\ZrGui2DMatchUserInterface.xml";

ZrGuiMatchCommands::ZrGuiMatchCommands() = default;

ZrGuiMatchCommands::~ZrGuiMatchCommands()
{
    Disconnect();
    DropArrow();
    DropSpots();
}

ZrString8 ZrGuiMatchCommands::ResolveCommand(const ZrStringBase8& configured)
{
    if (configured.Length() == 0)
        return ZrString8();
    const ZrString8 text(configured.CStr());
    if (Definition(text))
        return text;
    const ZrMatchCommandDefinitions* table = ZrMatchCommandDefinitions::Instance();
    if (!table)
        return ZrString8();
    static const char PREFIX[] = "ZR_MATCHCOMMAND_";
    const char* name = text.CStr();
    if (std::strncmp(name, PREFIX, sizeof(PREFIX) - 1) == 0)
        name += sizeof(PREFIX) - 1;
    for (u32 i = 0; i < table->GetCount(); ++i)
        if (SameText(table->GetAt(i).m_strName.CStr(), name))
            return table->GetAt(i).m_strName;
    return ZrString8();
}

bool ZrGuiMatchCommands::Setup(ZrMatchCommandManager* commands, ZrMatchSlowMotionManager* slowMotion,
                               ZrMatchActivity* match)
{
    m_kCommands = commands;
    m_pSlowMotion = slowMotion;
    m_kMatch = match;
    if (!commands)
        return false;
    const ZrConstString8* slots[SLOT_COUNT] = {&g_kGameMatchCommand1, &g_kGameMatchCommand2, &g_kGameMatchCommand3,
                                               &g_kGameMatchCommand4, &g_kGameMatchCommand5, &g_kGameMatchCommand6,
                                               &g_kGameMatchCommand7, &g_kGameMatchCommand8};
    for (u32 i = 0; i < SLOT_COUNT; ++i) {
        m_astrSlots[i] = ResolveCommand(*slots[i]);
        m_abSlotFlags[i] = false;
    }
    const ZrConstString8* context[6] = {&g_kGameMatchCommandCtxGoalL,  &g_kGameMatchCommandCtxGoalR,
                                        &g_kGameMatchCommandCtxSpaceL, &g_kGameMatchCommandCtxSpaceR,
                                        &g_kGameMatchCommandCtxOpponentL, &g_kGameMatchCommandCtxOpponentR};
    for (u32 i = 0; i < 6; ++i)
        m_astrContextCommands[i] = ResolveCommand(*context[i]);
    m_fProjectedCharge = 1.0f;
    UpdateButtons();
    return true;
}

bool ZrGuiMatchCommands::Initialise()
{
    m_kLayout = LoadGuiFile(ZrPath(LAYOUT_FILE));
    if (m_kLayout)
        BindLayout();
    UpdateButtons();
    m_fProjectedCharge = 1.0f;
    SetVisible(false);
    return true;
}

void ZrGuiMatchCommands::BindLayout()
{
    ZrGuiMovie* root = m_kLayout.Get();
    for (u32 slot = 0; slot < SLOT_COUNT; ++slot) {
        char name[16];
        std::snprintf(name, sizeof(name), "Button%u", slot + 1);
        ZrGuiIconButton* button = ZrRttiKindCast<ZrGuiIconButton>(root->FindChildByName(ZrConstString8(name), true));
        m_apButtons[slot] = button;
        if (!button)
            continue;
        button->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &OnButtonClick});
        button->AddPointerOverHandler(ZrGuiHandler{this, &OnButtonPointerOver}, 0xFFFFFFFFu);
        button->AddPointerOutHandler(ZrGuiHandler{this, &OnButtonPointerOut}, 0xFFFFFFFFu);
    }
    const char* labels[2] = {"leftLabel", "rightLabel"};
    for (u32 side = 0; side < 2; ++side) {
        m_apContextLabels[side] = ZrRttiKindCast<ZrGuiLabel>(root->FindChildByName(ZrConstString8(labels[side]), true));
        if (!m_apContextLabels[side])
            ZR_LOG_WARNING("ZrGuiMatchCommands::Initialize(): Gui object not found: '%s'\n", labels[side]);
        else
            m_apContextLabels[side]->SetText(ZrString16());
    }
    m_pChargeBar = ZrRttiKindCast<ZrGuiStatusIndicator>(root->FindChildByName(ZrConstString8("orangeIndicator"), true));
    m_pProjectedBar = ZrRttiKindCast<ZrGuiStatusIndicator>(root->FindChildByName(ZrConstString8("BlueIndicator"), true));
    // The bars count in percent of a full charge, as the slow-motion manager does.
    for (ZrGuiStatusIndicator* bar : {m_pChargeBar, m_pProjectedBar})
        if (bar) {
            bar->SetMinimum(0);
            bar->SetMaximum(100);
        }
    m_pPlayPause = ZrRttiKindCast<ZrGuiCheckBox>(root->FindChildByName(ZrConstString8("playPauseButton"), true));
    if (m_pPlayPause) {
        SetPlayPauseChecked(true);
        m_pPlayPause->AddCheckHandler(ZrGuiCheckBox::EVENT_CLICK, ZrGuiHandler{this, &OnPlayPauseClick});
    }
}

void ZrGuiMatchCommands::UnbindLayout()
{
    for (ZrGuiIconButton*& button : m_apButtons) {
        if (button) {
            button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, &OnButtonClick});
            button->RemovePointerOverHandler(ZrGuiHandler{this, &OnButtonPointerOver}, 0xFFFFFFFFu);
            button->RemovePointerOutHandler(ZrGuiHandler{this, &OnButtonPointerOut}, 0xFFFFFFFFu);
        }
        button = nullptr;
    }
    if (m_pPlayPause)
        m_pPlayPause->RemoveCheckHandler(ZrGuiCheckBox::EVENT_CLICK, ZrGuiHandler{this, &OnPlayPauseClick});
    m_pPlayPause = nullptr;
    m_apContextLabels[0] = m_apContextLabels[1] = nullptr;
    m_pChargeBar = m_pProjectedBar = nullptr;
    m_kLayout = nullptr;
}

void ZrGuiMatchCommands::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    if (m_kLayout)
        m_kLayout->SetViewportAligned(this, LAYOUT_ALIGN, g_fMatchHudCommandsScale, 0.0f,
                                      g_fMatchHudCommandsRelPositionY);
}

u32 ZrGuiMatchCommands::GetCommandIconIndex(const ZrString8& command) const
{
    return m_kCommands ? m_kCommands->GetCommandIconIndex(command) : 0;
}

void ZrGuiMatchCommands::UpdateButtons()
{
    for (u32 slot = 0; slot < SLOT_COUNT; ++slot) {
        m_abSlotFlags[slot] = false;
        ZrGuiIconButton* button = m_apButtons[slot];
        if (!button)
            continue;
        button->SetIconIndex(GetCommandIconIndex(m_astrSlots[slot]));
        button->SetDisabled(true);
    }
}

void ZrGuiMatchCommands::SetButtonEnabled(u32 slot, bool enabled)
{
    if (slot < SLOT_COUNT && m_apButtons[slot])
        m_apButtons[slot]->SetDisabled(!enabled);
}

void ZrGuiMatchCommands::SetPlayPauseChecked(bool checked)
{
    if (m_pPlayPause)
        m_pPlayPause->SetChecked(checked);
}

void ZrGuiMatchCommands::PlayLayoutLabel(const char* label)
{
    ZrFlashMovie* flash = m_kLayout ? m_kLayout->GetFlashMovie() : nullptr;
    // The art may not have the frame: the bar then simply stays as it is.
    if (flash && flash->GotoLabeledFrame(ZrConstString8(label)))
        flash->SetPlaying(true);
}

i32 ZrGuiMatchCommands::FindSlot(const ZrGuiWidget* widget) const
{
    for (u32 slot = 0; slot < SLOT_COUNT; ++slot)
        if (widget && static_cast<const ZrGuiWidget*>(m_apButtons[slot]) == widget)
            return i32(slot);
    return -1;
}

void ZrGuiMatchCommands::OnButtonClick(void* object, ZrGuiWidget* widget, i32)
{
    auto* self = static_cast<ZrGuiMatchCommands*>(object);
    if (const i32 slot = self->FindSlot(widget); slot >= 0)
        self->OnButtonPressed(u32(slot));
}

void ZrGuiMatchCommands::OnButtonPointerOver(void* object, ZrGuiWidget* widget, i32)
{
    auto* self = static_cast<ZrGuiMatchCommands*>(object);
    if (const i32 slot = self->FindSlot(widget); slot >= 0)
        self->OnButtonOver(u32(slot));
}

void ZrGuiMatchCommands::OnButtonPointerOut(void* object, ZrGuiWidget*, i32)
{
    static_cast<ZrGuiMatchCommands*>(object)->OnButtonOut();
}

void ZrGuiMatchCommands::OnPlayPauseClick(void* object, ZrGuiWidget*, i32)
{
    static_cast<ZrGuiMatchCommands*>(object)->OnPlayPausePressed();
}

void ZrGuiMatchCommands::OnClose()
{
    m_eMode = MODE_CLOSED;
    if (m_pSlowMotion)
        m_pSlowMotion->StopSlowMotion();
    Disconnect();
    DropArrow();
    DropSpots();
    SetSelected(nullptr);
    m_pHovered = m_pLastClicked = nullptr;
    m_kCommands = nullptr;
    m_pSlowMotion = nullptr;
    m_kMatch = nullptr;
    UnbindLayout();
    ZrGui2dInterface::OnClose();
}

void ZrGuiMatchCommands::Connect()
{
    if (m_bConnected)
        return;
    m_bConnected = true;
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance()) {
        using M = ZrInputEventsManager;
        input->GetEventList(M::ON_ENTITY_CLICKED).Subscribe(POINTER_MASK, &OnClicked, this);
        input->GetEventList(M::ON_CURSOR_MOVED).Subscribe(POINTER_MASK, &OnCursor, this);
        input->GetEventList(M::ON_HOVER_ENTER_ENTITY).Subscribe(POINTER_MASK, &OnHoverEnter, this);
        input->GetEventList(M::ON_HOVER_LEAVE_ENTITY).Subscribe(POINTER_MASK, &OnHoverLeave, this);
    }
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventGameMatchUserCommandOn, ZrEventDelegate{this, &OnCommandOn});
        events->Subscribe(&g_kEventGameMatchUserCommandOff, ZrEventDelegate{this, &OnCommandOff});
    }
}

void ZrGuiMatchCommands::Disconnect()
{
    if (!m_bConnected)
        return;
    m_bConnected = false;
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance()) {
        using M = ZrInputEventsManager;
        input->GetEventList(M::ON_ENTITY_CLICKED).Unsubscribe(&OnClicked, this);
        input->GetEventList(M::ON_CURSOR_MOVED).Unsubscribe(&OnCursor, this);
        input->GetEventList(M::ON_HOVER_ENTER_ENTITY).Unsubscribe(&OnHoverEnter, this);
        input->GetEventList(M::ON_HOVER_LEAVE_ENTITY).Unsubscribe(&OnHoverLeave, this);
    }
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Unsubscribe(&g_kEventGameMatchUserCommandOn, ZrEventDelegate{this, &OnCommandOn});
        events->Unsubscribe(&g_kEventGameMatchUserCommandOff, ZrEventDelegate{this, &OnCommandOff});
    }
}

ZrTeamComponent* ZrGuiMatchCommands::GetUserTeam() const { return m_kMatch ? m_kMatch->GetUserTeam() : nullptr; }

void ZrGuiMatchCommands::BuildSpots()
{
    DropSpots();
    const ZrTeamComponent* team = GetUserTeam();
    for (u32 i = 0, n = team ? team->GetPlayerCount() : 0; i < n; ++i) {
        Spot spot;
        spot.m_pPlayer = team->GetPlayer(i);
        if (spot.m_pPlayer)
            m_akSpots.push_back(spot);
    }
}

//-----------------------------------------------------------------------------
// the command manager's answers
//-----------------------------------------------------------------------------
f32 ZrGuiMatchCommands::GetCost(const ZrString8& command) const
{
    return m_kCommands && command.Length() ? m_kCommands->GetCommandCost(command) : 0.0f;
}

bool ZrGuiMatchCommands::ConditionsHold(const ZrString8& command, const Params& params) const
{
    if (!m_kCommands || !Definition(command))
        return false;
    ZrRttiArg arg;
    ZrMatchCommandUtilities::SetParams(arg, params);
    return m_kCommands->AreConditionsMet(command, arg);
}

bool ZrGuiMatchCommands::AcceptsTarget(const ZrString8& command, ZrPlayerEntity* target) const
{
    if (!m_kCommands || !m_pSelected)
        return false;
    if (!target)
        return m_kCommands->HasTargetKind(command, "Position") || m_kCommands->HasTargetKind(command, "PositionOrPlayer");
    const bool mate = target->GetTeam() == m_pSelected->GetTeam();
    if (mate)
        return m_kCommands->HasTargetKind(command, "Player") || m_kCommands->HasTargetKind(command, "PositionOrPlayer");
    if (m_kCommands->HasTargetKind(command, "OpponentNotGK"))
        return !target->IsGoalkeeper();
    return m_kCommands->HasTargetKind(command, "PlayerOpposition");
}

f32 ZrGuiMatchCommands::GetChargeFraction() const
{
    if (!m_pSlowMotion)
        return 1.0f;
    return std::clamp(m_pSlowMotion->GetBar() / 100.0f, 0.0f, 1.0f);
}

//-----------------------------------------------------------------------------
// each frame
//-----------------------------------------------------------------------------
void ZrGuiMatchCommands::Update()
{
    ZrGui2dInterface::Update();
    if (IsPaused() || !IsVisible())
        return;
    HandleInput();
    UpdateChargeIndicators();
    UpdateEligiblePlayers();
}

void ZrGuiMatchCommands::HandleInput()
{
    // The pad's left stick moves the console cursor, the pointer the pick follows: at full deflection it crosses a
    // 1280-pixel window in about a second and a half of 60 frames. Up on the stick is up the screen.
    constexpr f32 CURSOR_PIXELS_PER_FRAME = 14.0f;
    const f32 horizontal = g_kTriggerMatchCommandCursorHorizontal.GetValue();
    const f32 vertical = g_kTriggerMatchCommandCursorVertical.GetValue();
    if (ZrInputManager* input = ZrInputManager::Instance())
        input->MoveCursor(horizontal * CURSOR_PIXELS_PER_FRAME, -vertical * CURSOR_PIXELS_PER_FRAME);
    // Picked before the triggers: a press acts on the player under the cursor in its own frame.
    UpdatePick();
    Triggers t;
    t.m_bEnter = g_kTriggerEnterMatchCommandMode.GetBoolValue();
    t.m_bLeave = g_kTriggerLeaveMatchCommandMode.GetBoolValue();
    t.m_bPreselect = g_kTriggerMatchCommandPreselect.GetBoolValue();
    t.m_bPrimary = g_kTriggerMatchCommandPrimary.GetBoolValue();
    t.m_bSecondary = g_kTriggerMatchCommandSecondary.GetBoolValue();
    t.m_bTeamPrimary = g_kTriggerTeamMatchCommandPrimary.GetBoolValue();
    t.m_bTeamSecondary = g_kTriggerTeamMatchCommandSecondary.GetBoolValue();
    HandleTriggers(t);
}

void ZrGuiMatchCommands::HandleTriggers(const Triggers& t)
{
    if (t.m_bEnter && m_eMode == MODE_CLOSED) {
        RequestCommandMode();
    } else if (t.m_bLeave && m_eMode != MODE_CLOSED) {
        LeaveCommandMode();
    } else if (t.m_bPreselect && m_pHovered) {
        if (m_eMode == MODE_OPEN && FindSpot(m_pHovered) >= 0) {
            m_eMode = MODE_PRESSED;
            m_fPressX = m_fPickX;
            m_fPressY = m_fPickY;
        }
    } else if (t.m_bPrimary || t.m_bSecondary) {
        const ZrString8& command = m_astrContext[t.m_bPrimary ? 0 : 1];
        if (m_eMode == MODE_PRESSED && m_pHovered) {
            SelectPlayer(m_pHovered);
        } else if (m_eMode == MODE_TARGETING && command.Length() && m_bTargetValid) {
            AssignWithTarget(m_vTarget, command);
        } else if (m_eMode == MODE_TARGETING && m_pHovered && FindSpot(m_pHovered) >= 0) {
            SelectPlayer(m_pHovered == m_pSelected ? nullptr : m_pHovered);
        }
    }
    if (t.m_bTeamPrimary && m_abSlotFlags[0])
        ExecuteTeamCommand(m_astrSlots[0]);
    if (t.m_bTeamSecondary && m_abSlotFlags[SLOT_COUNT - 1])
        ExecuteTeamCommand(m_astrSlots[SLOT_COUNT - 1]);
}

void ZrGuiMatchCommands::UpdateChargeIndicators()
{
    if (m_eMode == MODE_CLOSED) {
        m_fProjectedCharge = GetChargeFraction();
    }
    if (m_pChargeBar && m_pProjectedBar) {
        m_pChargeBar->SetValueFraction(GetChargeFraction());
        m_pProjectedBar->SetValueFraction(m_fProjectedCharge);
    }
    if (m_eMode == MODE_CLOSED) {
        UpdateTeamCommandButton(0);
        UpdateTeamCommandButton(SLOT_COUNT - 1);
    }
}

void ZrGuiMatchCommands::UpdateTeamCommandButton(u32 slot)
{
    if (slot >= SLOT_COUNT)
        return;
    const ZrString8& command = m_astrSlots[slot];
    const bool toPlayer = m_kCommands && m_kCommands->IsCommandToPlayer(command);
    bool enabled = Definition(command) && (!g_bGameMatchCommandsRequireFullCharge || GetChargeFraction() >= 1.0f) &&
                   !(m_eMode != MODE_CLOSED && !toPlayer) && GetCost(command) <= m_fProjectedCharge;
    if (enabled && !toPlayer)
        enabled = ConditionsHold(command, Params(GetUserTeam(), ZrVec3(0.0f, 0.0f, 0.0f)));
    if (enabled != m_abSlotFlags[slot])
        SetButtonEnabled(slot, enabled);
    m_abSlotFlags[slot] = enabled;
    if (!enabled && m_iHoveredButton == i32(slot))
        m_iHoveredButton = -1;
}

void ZrGuiMatchCommands::UpdateEligiblePlayers()
{
    if (m_eMode == MODE_CLOSED && g_bGameMatchCommandsDumbButtons)
        return;
    const ZrString8 candidate = m_iHoveredButton >= 0 ? m_astrSlots[m_iHoveredButton] : ZrString8();
    for (Spot& spot : m_akSpots) {
        if (!spot.m_pPlayer)
            continue;
        const bool eligible = candidate.Length() && ConditionsHold(candidate, Params(spot.m_pPlayer)) &&
                              GetCost(candidate) <= m_fProjectedCharge;
        if (eligible) {
            // A bound player keeps showing his own command.
            if (!spot.m_bBound)
                SetPlayerCommandIcon(spot, candidate, true);
            spot.m_bEligible = true;
        } else if (spot.m_bEligible) {
            SetPlayerCommandIcon(spot, spot.m_kBound.m_strId, spot.m_bBound);
            spot.m_bEligible = false;
        }
    }
}

void ZrGuiMatchCommands::SetPlayerCommandIcon(const Spot& spot, const ZrString8& command, bool show)
{
    if (!spot.m_pPlayer)
        return;
    if (show)
        spot.m_pPlayer->ShowCommandIcon(command);
    else
        spot.m_pPlayer->RemoveIcon(ZrGuiInterfacePlayerIcons::SLOT_MATCH_COMMAND);
}

void ZrGuiMatchCommands::SetVisible(bool visible)
{
    ZrGui2dInterface::SetVisible(visible);
    if (!visible) {
        LeaveCommandMode();
        RefreshSpots(true);
        return;
    }
    for (u32 i = 0; i < m_akSpots.size(); ++i)
        UpdateSpotState(i32(i));
    // Shown with its charge and buttons as they stand, not as they were when it was last hidden.
    UpdateChargeIndicators();
}

//-----------------------------------------------------------------------------
// command mode
//-----------------------------------------------------------------------------
bool ZrGuiMatchCommands::RequestCommandMode()
{
    if (m_eMode != MODE_CLOSED)
        return false;
    if (g_bGameMatchCommandsRequireFullCharge &&
        !(m_pSlowMotion && m_pSlowMotion->GetBar() >= ZrMatchSlowMotionManager::GetBarMaximum()))
        return false;
    EnterCommandMode();
    return true;
}

void ZrGuiMatchCommands::EnterCommandMode()
{
    SetSelected(nullptr);
    DropArrow();
    if (m_pSlowMotion)
        m_pSlowMotion->StartSlowMotion();
    m_eMode = MODE_OPEN;
    SetPlayPauseChecked(false);
    for (u32 slot = 1; slot + 1 < SLOT_COUNT; ++slot) {
        SetButtonEnabled(slot, true);
        m_abSlotFlags[slot] = false;
    }
    RefreshSpots(false);
    PlayLayoutLabel("appearing");
}

void ZrGuiMatchCommands::LeaveCommandMode()
{
    if (m_eMode == MODE_CLOSED)
        return;
    SetSelected(nullptr);
    DropArrow();
    CommitCommands();
    RemoveAllCommands();
    if (m_pSlowMotion)
        m_pSlowMotion->StopSlowMotion();
    m_eMode = MODE_CLOSED;
    SetPlayPauseChecked(true);
    m_pHovered = nullptr;
    m_bCursorPoint = m_bPicking = false;
    RefreshSpots(false);
    PlayLayoutLabel("disappearing");
    SetContextCommand(0, ZrString8());
    SetContextCommand(1, ZrString8());
}

void ZrGuiMatchCommands::OnPlayPausePressed()
{
    if (m_eMode != MODE_CLOSED)
        LeaveCommandMode();
    else
        RequestCommandMode();
}

void ZrGuiMatchCommands::CommitCommands()
{
    for (Spot& spot : m_akSpots) {
        if (!spot.m_bBound)
            continue;
        if (m_kCommands) {
            ZrRttiArg source;
            ZrRttiArg target;
            ZrMatchCommandUtilities::SetParams(source, spot.m_kBound.m_kSource);
            ZrMatchCommandUtilities::SetParams(target, spot.m_kBound.m_kTarget);
            m_kCommands->Execute(spot.m_kBound.m_strId, source, spot.m_kBound.m_bHasTarget ? &target : nullptr);
        }
        spot.m_kExecuting = spot.m_kBound;
    }
    if (m_pSlowMotion)
        m_pSlowMotion->SetBar(m_fProjectedCharge * 100.0f);
}

//-----------------------------------------------------------------------------
// the pointer
//-----------------------------------------------------------------------------
void ZrGuiMatchCommands::OnEntityHovered(ZrEntity* entity)
{
    if (m_eMode == MODE_CLOSED || m_bPicking)
        return;
    ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(entity);
    if (!player || player == m_pHovered)
        return;
    SetHoveredPlayer(ZrMatchCommandUtilities::IsPlayerOnPitch(Params(player)) ? player : nullptr);
}

void ZrGuiMatchCommands::OnEntityLeft(ZrEntity* entity)
{
    ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(entity);
    if (!player || player != m_pHovered || m_bPicking)
        return;
    SetHoveredPlayer(nullptr);
    if (m_eMode == MODE_PRESSED)
        SelectPlayer(player);
}

f32 ZrGuiMatchCommands::SquaredDistanceToSegment(f32 px, f32 py, f32 ax, f32 ay, f32 bx, f32 by)
{
    const f32 dx = bx - ax, dy = by - ay;
    const f32 length = dx * dx + dy * dy;
    const f32 t = length > 0.0f ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0f, 1.0f) : 0.0f;
    const f32 ex = ax + t * dx - px, ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}

// The scene's pick follows the players' thin models and loses a running one within a few frames under a still
// cursor; his whole body on the screen, with a reach around it, holds him.
ZrPlayerEntity* ZrGuiMatchCommands::PickPlayer(f32 x, f32 y, f32 width, f32 height, bool usersOnly,
                                               const ZrPlayerEntity* held, f32 reachShare) const
{
    ZrLevel* level = m_kMatch ? m_kMatch->GetLevel() : nullptr;
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (!camera || !(width > 0.0f) || !(height > 0.0f))
        return nullptr;
    const f32 cx = x * width, cy = y * height;
    const f32 reach = reachShare * height;
    f32 best = reach * reach;
    ZrPlayerEntity* picked = nullptr;
    const ZrTeamComponent* users = GetUserTeam();
    for (u32 side = 0; side < 2; ++side) {
        const ZrTeamComponent* team = m_kMatch->GetTeamComponent(side);
        if (usersOnly && team != users)
            continue;
        for (u32 i = 0, n = team ? team->GetPlayerCount() : 0; i < n; ++i) {
            ZrPlayerEntity* player = team->GetPlayer(i);
            if (!player || !ZrMatchCommandUtilities::IsPlayerOnPitch(Params(player)))
                continue;
            const ZrVec3 feet = player->GetTranslation();
            const ZrVec3 head(feet.m_fX, feet.m_fY, feet.m_fZ + PICK_BODY_HEIGHT);
            f32 fx = 0.0f, fy = 0.0f, hx = 0.0f, hy = 0.0f;
            // Partly off the screen still counts; behind the eye does not (both answers at the largest float).
            camera->WorldPointToScreenPoint(feet, fx, fy);
            camera->WorldPointToScreenPoint(head, hx, hy);
            if (fx == FLT_MAX || hx == FLT_MAX)
                continue;
            const f32 distance =
                SquaredDistanceToSegment(cx, cy, fx * width, (1.0f - fy) * height, hx * width, (1.0f - hy) * height);
            // Two bodies crossing on the screen do not take the hover from one to the other and back.
            if (player == held && distance <= reach * reach)
                return player;
            if (distance <= best) {
                best = distance;
                picked = player;
            }
        }
    }
    return picked;
}

bool ZrGuiMatchCommands::UpdatePick()
{
    ZrInputManager* input = ZrInputManager::Instance();
    f32 x = 0.0f, y = 0.0f;
    if (m_eMode == MODE_CLOSED || !input || !input->HasPointer() || input->GetWindowWidth() <= 0 ||
        input->GetWindowHeight() <= 0 || !input->GetScreenSpaceCursorPos(&x, &y)) {
        m_bPicking = false;
        return false;
    }
    // Over an interface (the commands bar, the HUD's buttons) the pointer is not on the pitch.
    const ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    const bool overInterface = events && events->GetHoveredGui();
    return PickAt(x, y, f32(input->GetWindowWidth()), f32(input->GetWindowHeight()), overInterface);
}

bool ZrGuiMatchCommands::PickAt(f32 x, f32 y, f32 width, f32 height, bool overInterface)
{
    const ZrLevel* level = m_kMatch ? m_kMatch->GetLevel() : nullptr;
    m_bPicking = m_eMode != MODE_CLOSED && level && level->GetActiveCamera() && width > 0.0f && height > 0.0f;
    if (!m_bPicking)
        return false;
    m_fPickX = x;
    m_fPickY = y;
    // The player moves on the screen (he runs, the camera follows the ball), the still cursor meant him.
    constexpr f32 STILL_PIXELS = 3.0f;
    if (m_eMode == MODE_PRESSED && m_pHovered && std::fabs(x - m_fPressX) * width <= STILL_PIXELS &&
        std::fabs(y - m_fPressY) * height <= STILL_PIXELS)
        return true;
    ZrPlayerEntity* picked =
        overInterface ? nullptr
                      : PickPlayer(x, y, width, height, m_eMode != MODE_TARGETING, m_pHovered,
                                   m_eMode == MODE_TARGETING ? PICK_TARGET_REACH : PICK_REACH);
    if (picked != m_pHovered)
        MoveHover(picked);
    return true;
}

void ZrGuiMatchCommands::MoveHover(ZrPlayerEntity* player)
{
    ZrPlayerEntity* left = m_pHovered;
    SetHoveredPlayer(player);
    if (left && m_eMode == MODE_PRESSED)
        SelectPlayer(left);
    if (m_eMode == MODE_TARGETING && m_bCursorPoint)
        OnCursorMoved(m_vCursorPoint);
}

void ZrGuiMatchCommands::OnEntityClicked(ZrEntity* entity) { m_pLastClicked = ZrPlayerEntity::DynamicCast(entity); }

void ZrGuiMatchCommands::SetHoveredPlayer(ZrPlayerEntity* player)
{
    const i32 old = FindSpot(m_pHovered);
    m_pHovered = player;
    if (old >= 0)
        UpdateSpotState(old);
    if (const i32 now = FindSpot(player); now >= 0)
        UpdateSpotState(now);
}

bool ZrGuiMatchCommands::IsGoalKickPointRefused(const ZrVec3& point) const
{
    const u32 state = m_kMatch ? m_kMatch->GetMatchState() : 0;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrTeamComponent* team = GetUserTeam();
    if ((state != 11 && state != 27) || !pitches || !team)
        return false;
    // The own box or behind the own goal line.
    const bool own = !AttackedGoalFlag(*team);
    return pitches->IsInsideBox(m_kMatch->GetPitchId(), own, point, 0.0f, true) ||
           pitches->IsBeyondGoalLine(m_kMatch->GetPitchId(), own, point, 0.0f);
}

u32 ZrGuiMatchCommands::HitAttackedGoal(const ZrVec3& eye, const ZrVec3& point, ZrVec3& hit) const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrTeamComponent* team = GetUserTeam();
    if (!m_kMatch || !pitches || !pitches->FindPitch(m_kMatch->GetPitchId()) || !team)
        return 0;
    // The ray through the cursor's pixel passes the cursor's pitch point: the goal counts only in front of it.
    const ZrVec3 direction(point.m_fX - eye.m_fX, point.m_fY - eye.m_fY, point.m_fZ - eye.m_fZ);
    const u32 answer =
        pitches->IntersectGoalMouth(m_kMatch->GetPitchId(), eye, direction, AttackedGoalFlag(*team), hit);
    if (answer == 0)
        return 0;
    const ZrVec3 toHit(hit.m_fX - eye.m_fX, hit.m_fY - eye.m_fY, hit.m_fZ - eye.m_fZ);
    return toHit.Dot(toHit) <= direction.Dot(direction) ? answer : 0;
}

u32 ZrGuiMatchCommands::GetCursorIconIndex(const ZrString8& command) const
{
    return m_pSelected && command.Length() ? GetCommandIconIndex(command) : EmptyCommandIcon();
}

void ZrGuiMatchCommands::OnCursorMoved(const ZrVec3& point)
{
    m_vCursorPoint = point;
    m_bCursorPoint = true;
    if (m_eMode != MODE_TARGETING || !m_pSelected)
        return;
    ZrVec3 target = point;
    bool valid = true;
    bool goal = false;
    ZrPlayerEntity* hovered = m_pHovered;
    const bool mate = hovered && hovered->GetTeam() == m_pSelected->GetTeam();
    if (!hovered) {
        ZrVec3 hit;
        const ZrLevel* level = m_kMatch ? m_kMatch->GetLevel() : nullptr;
        const ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
        const u32 answer = camera ? HitAttackedGoal(camera->GetTranslation(), point, hit) : 0;
        goal = answer == 1;
        valid = answer != 2;
    }
    if (hovered && m_kArrow)
        target = hovered->GetTranslation();
    if (!valid || hovered == m_pSelected ||
        !ZrMatchCommandUtilities::IsPitchPositionValidForUse(GetUserTeam(), target.m_fX, target.m_fY, target.m_fZ) ||
        IsGoalKickPointRefused(target))
        valid = false;
    // Opponents: the left command only when he has the ball at his feet; else the space's pair.
    ZrString8 left = m_astrContextCommands[goal ? 0 : 2];
    ZrString8 right = m_astrContextCommands[goal ? 1 : 3];
    if (hovered && !mate) {
        static const ZrLabel8 s_kAtFeet("ball");
        const ZrPlayerAnimationComponent* animation = ZrPlayerEntity::GetPlayerAnimationComponent(hovered);
        left = animation && animation->GetObjectLabel() == s_kAtFeet ? m_astrContextCommands[4] : ZrString8();
        right = m_astrContextCommands[5];
    }
    const Params source(m_pSelected);
    ZrString8* candidates[2] = {&left, &right};
    for (ZrString8* candidate : candidates) {
        if (hovered == m_pSelected || !Definition(*candidate) || GetCost(*candidate) > m_fProjectedCharge ||
            !ConditionsHold(*candidate, source) || !AcceptsTarget(*candidate, hovered))
            *candidate = ZrString8();
    }
    if (m_kArrow) {
        m_kArrow->SetTargetPosition(target);
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const ZrTeamComponent* team = GetUserTeam();
        if (goal && pitches && team)
            m_kArrow->SetEndRotation(pitches->GetGoalVector(m_kMatch->GetPitchId(), AttackedGoalFlag(*team)));
        else
            m_kArrow->ResetEndRotation();
        const bool invalid = (left.Length() == 0 && right.Length() == 0) || !valid;
        if (invalid) {
            m_kArrow->SetColour(ZrColor(1.0f, 0.0f, 0.0f));
            m_bArrowInvalid = true;
        } else if (m_bArrowInvalid) {
            m_kArrow->SetColour(ZrColor(1.0f, 1.0f, 1.0f));
            m_bArrowInvalid = false;
        }
    }
    SetContextCommand(0, left);
    SetContextCommand(1, right);
    m_vTarget = target;
    m_bTargetValid = valid;
}

void ZrGuiMatchCommands::SetContextCommand(u32 side, const ZrString8& command)
{
    ZrString8& current = m_astrContext[side & 1];
    if (current == command)
        return;
    // The slot holding the old command is pressable again; the one holding the new one shows it taken.
    for (u32 slot = 0; slot < SLOT_COUNT; ++slot) {
        if (current.Length() && m_astrSlots[slot] == current) {
            SetButtonEnabled(slot, true);
            m_abSlotFlags[slot] = false;
        }
        if (command.Length() && m_astrSlots[slot] == command) {
            SetButtonEnabled(slot, false);
            m_abSlotFlags[slot] = true;
        }
    }
    current = command;
    if (ZrGuiLabel* label = m_apContextLabels[side & 1]) {
        ZrString8 text;
        if (command.Length() && m_kCommands && m_kCommands->GetCommandText(command, text) && text.Length())
            label->SetTextId(text);
        else
            label->SetText(ZrString16());
    }
    if (m_eMode == MODE_TARGETING && CursorContextIcons())
        PostCursorEvent(side & 1 ? &g_kEventGameCursorRightContextSet : &g_kEventGameCursorLeftContextSet,
                        GetCursorIconIndex(command));
}

// The match's player labels show who is selected.
void ZrGuiMatchCommands::SetSelected(ZrPlayerEntity* player)
{
    if (player == m_pSelected)
        return;
    m_pSelected = player;
    ZrLevel* level = m_kMatch ? m_kMatch->GetLevel() : nullptr;
    auto* labels = level ? static_cast<ZrMatchPlayerLabelsManager*>(
                               level->GetComponentByRtti(ZrMatchPlayerLabelsManager::GetStaticRtti()))
                         : nullptr;
    if (labels)
        labels->SetSelectedPlayer(player);
}

void ZrGuiMatchCommands::SelectPlayer(ZrPlayerEntity* player)
{
    if (m_eMode != MODE_PRESSED && m_eMode != MODE_TARGETING)
        return;
    if (m_pSelected) {
        DropArrow();
        const i32 old = FindSpot(m_pSelected);
        SetSelected(nullptr);
        if (old >= 0)
            UpdateSpotState(old);
    }
    const i32 spot = FindSpot(player);
    if (spot < 0) {
        m_eMode = MODE_OPEN;
        return;
    }
    if (m_akSpots[spot].m_bBound) {
        RemoveCommand(spot, true);
        m_eMode = MODE_OPEN;
        return;
    }
    SetSelected(player);
    m_kArrow = MakeArrow(player);
    m_kArrow->SetTargetPosition(player->GetTranslation());
    m_kArrow->SetArrowType(ZrArrowEntity::TYPE_TARGET);
    m_eMode = MODE_TARGETING;
    if (CursorContextIcons()) {
        PostCursorEvent(&g_kEventGameCursorLeftContextSet, EmptyCommandIcon());
        PostCursorEvent(&g_kEventGameCursorRightContextSet, EmptyCommandIcon());
    }
    UpdateSpotState(spot);
}

bool ZrGuiMatchCommands::AssignWithTarget(const ZrVec3& point, const ZrString8& command)
{
    if (m_eMode != MODE_TARGETING || command.Length() == 0 || !m_pSelected)
        return false;
    const i32 spot = FindSpot(m_pSelected);
    const Params source(m_pSelected);
    bool bound = false;
    if (m_pHovered && m_pHovered != m_pSelected && AcceptsTarget(command, m_pHovered)) {
        const Params target(m_pHovered);
        bound = AssignCommand(command, spot, source, &target);
    } else if (m_pHovered != m_pSelected && !IsGoalKickPointRefused(point)) {
        const Params target(source.m_pTeam, point);
        bound = AssignCommand(command, spot, source, &target);
    }
    m_bTargetValid = false;
    SetSelected(nullptr);
    if (bound) {
        if (CursorContextIcons())
            PostCursorEvent(&g_kEventGameCursorContextRemoval, 0);
        m_eMode = MODE_OPEN;
        // Through the setter: the labels empty and the commands' slots pressable again (a raw clear left the bound
        // command's name on its label and its slot taken, and the later clears found nothing to change).
        SetContextCommand(0, ZrString8());
        SetContextCommand(1, ZrString8());
        // Refreshed once he is no longer the selected one: the assigned colour, not the selected.
        UpdateSpotState(spot);
    } else {
        DropArrow();
        if (spot >= 0)
            UpdateSpotState(spot);
    }
    m_kArrow = nullptr;
    return bound;
}

ZrActivity* ZrGuiMatchCommands::GetIconsActivity() const
{
    ZrLevel* level = m_kMatch ? m_kMatch->GetLevel() : nullptr;
    return level ? level->GetActivityByName(ZrString8("GuiIconsActivity")) : nullptr;
}

ZrRefPtr<ZrArrowEntity> ZrGuiMatchCommands::LoadArrow(const char16_t* file) const
{
    ZrActivity* icons = GetIconsActivity();
    ZrRefPtr<ZrArrowEntity> arrow;
    if (icons) {
        ZrRefPtr<ZrObject> object =
            ZrEntityFactory::CreateFromStream(nullptr, ZrPath(file), ZrArrowEntity::GetStaticRtti(), nullptr);
        arrow = ZrRttiKindCast<ZrArrowEntity>(object.Get());
        if (arrow && !icons->AttachEntity(arrow.Get())) {
            ZR_LOG_ERROR("Cannot attach %s to %s\n", arrow->GetName().CStr(), icons->GetName().CStr());
            arrow = nullptr;
        }
    }
    // Headless, or when the file cannot be had (the factory says why), the arrow keeps its shape undrawn.
    if (!arrow)
        arrow = new ZrArrowEntity();
    return arrow;
}

ZrRefPtr<ZrArrowEntity> ZrGuiMatchCommands::MakeArrow(ZrPlayerEntity* source)
{
    ZrRefPtr<ZrArrowEntity> arrow = LoadArrow(ARROW_FILE);
    arrow->SetSource(source);
    arrow->ResetEndRotation();
    arrow->SetColour(ZrColor(1.0f, 1.0f, 1.0f));
    return arrow;
}

void ZrGuiMatchCommands::DetachArrow(ZrRefPtr<ZrArrowEntity>& arrow)
{
    if (arrow) {
        arrow->SetSource(nullptr);
        if (ZrActivity* activity = arrow->GetActivity())
            activity->DetachEntity(arrow.Get());
    }
    arrow = nullptr;
}

void ZrGuiMatchCommands::ShowCircle(Spot& spot)
{
    if (!spot.m_kCircle) {
        if (!GetIconsActivity())
            return;
        spot.m_kCircle = LoadArrow(TARGET_FILE);
        spot.m_kCircle->SetSource(spot.m_pPlayer);
        spot.m_kCircle->SetTargetEntity(spot.m_pPlayer);
        spot.m_kCircle->SetArrowType(ZrArrowEntity::TYPE_TARGET);
    }
    spot.m_kCircle->SetColour(spot.m_kCircleColour);
    spot.m_kCircle->UpdateShape();
    spot.m_kCircle->SetVisible(true);
}

void ZrGuiMatchCommands::DropSpots()
{
    for (Spot& spot : m_akSpots) {
        DetachArrow(spot.m_kArrow);
        DetachArrow(spot.m_kCircle);
    }
    m_akSpots.clear();
}

void ZrGuiMatchCommands::DropArrow() { DetachArrow(m_kArrow); }

//-----------------------------------------------------------------------------
// spots and commands
//-----------------------------------------------------------------------------
i32 ZrGuiMatchCommands::FindSpot(const ZrPlayerEntity* player) const
{
    if (!player)
        return -1;
    for (u32 i = 0; i < m_akSpots.size(); ++i)
        if (m_akSpots[i].m_pPlayer == player)
            return i32(i);
    return -1;
}

ZrColor ZrGuiMatchCommands::GetSpotColour(i32 state)
{
    switch (state) {
    case SPOT_ASSIGNED:
        return g_kGameMatchCommandsSpotColorAssigned;
    case SPOT_REMOVE:
        return g_kGameMatchCommandsSpotColorRemove;
    case SPOT_EXECUTING:
        return g_kGameMatchCommandsSpotColorExecuting;
    case SPOT_SELECTED:
        return g_kGameMatchCommandsSpotColorSelected;
    case SPOT_HOVER:
        return g_kGameMatchCommandsSpotColorHover;
    default:
        return ZrColor(1.0f, 1.0f, 1.0f);
    }
}

bool ZrGuiMatchCommands::AssignCommand(const ZrString8& command, i32 index, const Params& source,
                                       const Params* target)
{
    const ZrMatchCommandDefinition* definition = Definition(command);
    if (!definition || index < 0 || u32(index) >= m_akSpots.size())
        return false;
    Spot& spot = m_akSpots[index];
    const f32 remaining = m_fProjectedCharge - GetCost(command);
    if (spot.m_bBound || remaining < 0.0f)
        return false;
    spot.m_kBound = Command();
    spot.m_kBound.m_strId = command;
    spot.m_kBound.m_kSource = source;
    spot.m_kBound.m_iArrowKind = i32(definition->m_kVisible.m_eArrowType);
    spot.m_kBound.m_iPerformArrowKind = i32(definition->m_kVisible.m_ePerformArrowType);
    spot.m_kBound.m_bHasTarget = target && m_kCommands && m_kCommands->HasTarget(command);
    if (spot.m_kBound.m_bHasTarget) {
        spot.m_kBound.m_kTarget = *target;
        if (m_kArrow)
            spot.m_kArrow = m_kArrow;
    }
    spot.m_bBound = true;
    m_fProjectedCharge = remaining;
    SetPlayerCommandIcon(spot, command, true);
    UpdateSpotState(index);
    RemoveDuplicateTargets(index);
    return true;
}

void ZrGuiMatchCommands::RemoveCommand(i32 index, bool refund)
{
    if (index < 0 || u32(index) >= m_akSpots.size() || !m_akSpots[index].m_bBound)
        return;
    Spot& spot = m_akSpots[index];
    if (refund)
        m_fProjectedCharge += GetCost(spot.m_kBound.m_strId);
    spot.m_bBound = false;
    spot.m_bEligible = false;
    spot.m_kBound.m_bHasTarget = false;
    spot.m_bCircleShown = false;
    DetachArrow(spot.m_kArrow);
    SetPlayerCommandIcon(spot, ZrString8(), false);
    UpdateSpotState(index);
}

void ZrGuiMatchCommands::RemoveAllCommands()
{
    for (u32 i = 0; i < m_akSpots.size(); ++i)
        RemoveCommand(i32(i), false);
}

void ZrGuiMatchCommands::RemoveDuplicateTargets(i32 index)
{
    if (index < 0 || u32(index) >= m_akSpots.size() || !m_akSpots[index].m_bBound || !m_kCommands)
        return;
    const Command& mine = m_akSpots[index].m_kBound;
    for (u32 i = 0; i < m_akSpots.size(); ++i) {
        const Spot& other = m_akSpots[i];
        if (i32(i) == index || !other.m_bBound)
            continue;
        // Two targets without a player count as the same.
        if (m_kCommands->CancelsCommand(mine.m_strId, other.m_kBound.m_strId) &&
            other.m_kBound.m_kTarget.m_pPlayer == mine.m_kTarget.m_pPlayer)
            RemoveCommand(i32(i), true);
    }
}

void ZrGuiMatchCommands::UpdateSpotState(i32 index)
{
    if (index < 0 || u32(index) >= m_akSpots.size())
        return;
    const Spot& spot = m_akSpots[index];
    i32 state = SPOT_NONE;
    if (spot.m_pPlayer == m_pHovered && m_pHovered)
        state = spot.m_bBound ? SPOT_REMOVE : SPOT_HOVER;
    else if (m_eMode == MODE_TARGETING && spot.m_pPlayer == m_pSelected)
        state = SPOT_SELECTED;
    else
        state = spot.m_bBound ? SPOT_ASSIGNED : (spot.m_bExecuting ? SPOT_EXECUTING : SPOT_NONE);
    SetPlayerHoverState(index, state);
}

void ZrGuiMatchCommands::SetPlayerHoverState(i32 index, i32 state)
{
    if (index < 0 || u32(index) >= m_akSpots.size())
        return;
    Spot& spot = m_akSpots[index];
    if (state == SPOT_NONE) {
        spot.m_bCircleShown = false;
        if (spot.m_kCircle)
            spot.m_kCircle->SetVisible(false);
    } else if (state >= SPOT_ASSIGNED && state <= SPOT_HOVER) {
        spot.m_kCircleColour = GetSpotColour(state);
        spot.m_bCircleShown = true;
        ShowCircle(spot);
    } else {
        // Kept as the definitions have it: the state is stored although the circle stays as it was.
        ZR_LOG_ERROR("ZrGuiMatchCommands::SetPlayerHoverState: Invalid state value (%d): see "
                     "ZrGuiMatchCommands::ESpotState for a list of supported values\n",
                     state);
    }
    // The arrow shows the executing command in state 3, else the bound one.
    const Command* shown = state == SPOT_EXECUTING ? &spot.m_kExecuting : (spot.m_bBound ? &spot.m_kBound : nullptr);
    const i32 kind = shown ? (state == SPOT_EXECUTING ? shown->m_iPerformArrowKind : shown->m_iArrowKind) : 0;
    if (shown && shown->m_strId.Length() && kind != 0) {
        if (!spot.m_kArrow)
            spot.m_kArrow = MakeArrow(spot.m_pPlayer);
        spot.m_kArrow->SetArrowType(ZrArrowEntity::TypeFromArrowKind(kind));
        spot.m_kArrow->SetTargetEntity(shown->m_kTarget.m_pPlayer);
        spot.m_kArrow->SetTargetPosition(shown->m_kTarget.m_vPosition);
        spot.m_kArrow->SetVisible(true);
    } else {
        DetachArrow(spot.m_kArrow);
    }
    spot.m_iState = state;
}

void ZrGuiMatchCommands::RefreshSpots(bool hideAll)
{
    for (u32 i = 0; i < m_akSpots.size(); ++i) {
        if (g_bGameMatchCommandsDumbButtons)
            SetPlayerCommandIcon(m_akSpots[i], ZrString8(), false);
        if (hideAll)
            SetPlayerHoverState(i32(i), SPOT_NONE);
        else
            UpdateSpotState(i32(i));
    }
}

void ZrGuiMatchCommands::OnUserCommandOn(ZrPlayerEntity* player)
{
    const i32 spot = FindSpot(player);
    if (spot < 0)
        return;
    m_akSpots[spot].m_bExecuting = true;
    if (IsVisible())
        UpdateSpotState(spot);
}

void ZrGuiMatchCommands::OnUserCommandOff(ZrPlayerEntity* player)
{
    const i32 spot = FindSpot(player);
    if (spot < 0)
        return;
    m_akSpots[spot].m_bExecuting = false;
    m_akSpots[spot].m_kExecuting.m_strId = ZrString8();
    UpdateSpotState(spot);
}

//-----------------------------------------------------------------------------
// team commands
//-----------------------------------------------------------------------------
void ZrGuiMatchCommands::ExecuteTeamCommand(const ZrString8& command)
{
    if (m_eMode != MODE_CLOSED || !m_kCommands)
        return;
    const Params params(GetUserTeam(), ZrVec3(0.0f, 0.0f, 0.0f));
    if (!ConditionsHold(command, params))
        return;
    ZrRttiArg source;
    ZrMatchCommandUtilities::SetParams(source, params);
    m_kCommands->Execute(command, source, nullptr);
    if (m_pSlowMotion)
        m_pSlowMotion->SetBar(m_pSlowMotion->GetBar() - GetCost(command) * 100.0f);
}

void ZrGuiMatchCommands::OnButtonPressed(u32 slot)
{
    if (slot >= SLOT_COUNT || !m_kCommands)
        return;
    if (!m_kCommands->IsCommandToPlayer(m_astrSlots[slot]))
        ExecuteTeamCommand(m_astrSlots[slot]);
}
