// ZrPortraitBar: the HUD's portrait strip: its entries, filters, view, slots and the movie's animation codes.
#include "screens/match/ZrPortraitBar.h"

#include "app/ZrComponentsTarget.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrInjuryManager.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "data/ZrFormationData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiObject.h"
#include "gui/ZrGuiRadioButton.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

ZR_SETTING_UINT(g_uPortraitBarVisibleSlots, "ZR_GUI_INTERFACE_PORTRAIT_BAR_VISIBLE_SLOTS", ZrSettings::CATEGORY_TUNABLE,
                11u);
ZR_SETTING_UINT(g_uPortraitBarLeftBufferSlots, "ZR_GUI_INTERFACE_PORTRAIT_BAR_LEFT_BUFFER_SLOTS",
                ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uPortraitBarRightBufferSlots, "ZR_GUI_INTERFACE_PORTRAIT_BAR_RIGHT_BUFFER_SLOTS",
                ZrSettings::CATEGORY_TUNABLE, 1u);

namespace
{
constexpr const char* BAR_NAME = "ZrPortraitBar";

template <class T>
T* BarFind(ZrGuiObject* root, const char* name)
{
    ZrGuiObject* found = root->FindChildByName(ZrConstString8(name), true);
    if (!found) {
        ZR_LOG_ERROR("Could not find child object by name \"%s\" in GUI object \"%s\"\n", name, BAR_NAME);
        return nullptr;
    }
    T* typed = ZrRttiKindCast<T>(found);
    if (!typed)
        ZR_LOG_ERROR("Child object by name \"%s\" in GUI object \"%s\" is not of type \"%s\"\n", name, BAR_NAME,
                     T::GetStaticRtti()->GetName());
    return typed;
}

template <class T>
T* BarFindNumbered(ZrGuiObject* root, const char* prefix, u32 number)
{
    const ZrString8 name = ZrString8("%1%2").Arg(prefix).Arg(number);
    T* found = ZrRttiKindCast<T>(root->FindChildByName(name, true));
    if (!found)
        ZR_LOG_ERROR("Could not find child object with name beginning  with \"%s\" followed by number %d\n", prefix,
                     i32(number));
    return found;
}

u32 BarRoundUp4(u32 value)
{
    return value % 4u == 0 ? value : value + (4u - value % 4u);
}
} // namespace

u32 ZrPortraitBar_FromRoleFilterToSelectionIcon(u32 roleFilter)
{
    switch (roleFilter) {
    case 0: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_SELECTION_FILTER_ALL");
    case 1: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_SELECTION_FILTER_DEFENDER");
    case 2: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_SELECTION_FILTER_ATTACKER");
    case 3: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_SELECTION_FILTER_MIDFIELDER");
    case 4: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_SELECTION_FILTER_GOALKEEPER");
    default:
        ZR_LOG_ERROR("%s", "ZrPortraitBar_FromRoleFilterToSelectionIcon - invalid role filter\n");
        return ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
    }
}

u32 ZrPortraitbar_GetNotificationIcon(const ZrUserPlayerData& user)
{
    // The mark is the highest mark among his open issues.
    const i32 mark = user.IsNull() ? 0 : user.GetMainIssueLevel();
    switch (mark) {
    case 0: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
    case 1: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_HUD_MOOD_GREEN_EXCLAMATION_MARK");
    case 2: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_HUD_MOOD_YELLOW_EXCLAMATION_MARK");
    case 3: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_HUD_MOOD_RED_EXCLAMATION_MARK");
    default:
        ZR_LOG_ERROR("%s", "ZrPortraitbar_GetNotificationIcon - invalid player mark\n");
        return ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
    }
}

u32 ZrPortraitBar_GetInjuryIcon(u32 seriousness)
{
    switch (seriousness) {
    case 0: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_INJURY_BLUE");
    case 1: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_INJURY_YELLOW");
    case 2: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_INJURY_RED");
    default: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
    }
}

ZrPortraitBar::ZrPortraitBar() = default;

ZrPortraitBar::~ZrPortraitBar()
{
    if (IsInitialized())
        Shutdown();
}

u32 ZrPortraitBar::FromRoleToFilterType(u32 role)
{
    switch (role) {
    case 64: return 4;
    case 65:
    case 69:
    case 73:
    case 81:
    case 101:
    case 105: return 1;
    case 66:
    case 70:
    case 74:
    case 82:
    case 98:
    case 102:
    case 106: return 3;
    case 67:
    case 99: return 2;
    default: ZR_LOG_WARNING("%s", "ZrPortraitBar::FromRoleToFilterType - Found an unknown role\n"); return 5;
    }
}

//-----------------------------------------------------------------------------
// Lifecycle
//-----------------------------------------------------------------------------

bool ZrPortraitBar::Initialize(ZrGuiObject* root, const ZrSquadData& squad)
{
    if (IsInitialized()) {
        ZR_LOG_ERROR("%s", "ZrPortraitBar::Initialize called on an already initialized portrait bar instance\n");
        Shutdown();
    }
    if (!root)
        return false;
    m_pLogo = BarFind<ZrGuiIconButton>(root, "ZrGuiHUDPlayerLogo");
    if (!m_pLogo)
        return false;
    m_pAnimation = BarFind<ZrGuiHUDPlayerPicAnimationManager>(root, "HUDPlayerPicAnimationManager");
    m_pLeftArrow = m_pAnimation ? BarFind<ZrGuiButton>(root, "LeftSlideArrow") : nullptr;
    m_pRightArrow = m_pLeftArrow ? BarFind<ZrGuiButton>(root, "RightSlideArrow") : nullptr;
    if (!m_pRightArrow)
        return false;
    const std::pair<const char*, u32> roles[] = {
        {"AllFilter", 0}, {"GkFilter", 4}, {"DefFilter", 1}, {"MidFilter", 3}, {"AtkFilter", 2}};
    const std::pair<const char*, u32> parts[] = {
        {"AllBtn", 0}, {"First11PlayerBtn", 1}, {"SubPlayerBtn", 2}, {"ResPlayerBtn", 3}};
    m_kRoleRadios.clear();
    m_kSquadRadios.clear();
    for (const auto& [name, key] : roles) {
        ZrGuiRadioButton* radio = BarFind<ZrGuiRadioButton>(root, name);
        if (!radio)
            return false;
        m_kRoleRadios.push_back(Radio{radio, key, false, false});
    }
    for (const auto& [name, key] : parts) {
        ZrGuiRadioButton* radio = BarFind<ZrGuiRadioButton>(root, name);
        if (!radio)
            return false;
        m_kSquadRadios.push_back(Radio{radio, key, false, false});
    }
    m_bShownValid = false;
    m_bSelectionIconValid = false;
    m_uLeftBuffer = g_uPortraitBarLeftBufferSlots;
    m_uVisible = g_uPortraitBarVisibleSlots;
    const u32 count = m_uLeftBuffer + m_uVisible + g_uPortraitBarRightBufferSlots;
    m_kSlots.assign(count, Slot());
    ZrGuiMovie* movie = root->GetMovie() ? root->GetMovie() : ZrRttiKindCast<ZrGuiMovie>(root);
    ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr;
    for (u32 i = 0; i < count; ++i) {
        Slot& slot = m_kSlots[i];
        slot.m_bInteractive = i >= m_uLeftBuffer && i < count - g_uPortraitBarRightBufferSlots;
        slot.m_pSelection = BarFindNumbered<ZrGuiIconButton>(root, "m_kSelectionIconButton_", i);
        slot.m_pNotification = slot.m_pSelection ? BarFindNumbered<ZrGuiMultiIcon>(root, "m_kNotifications_", i) : nullptr;
        slot.m_pNumber = slot.m_pNotification ? BarFindNumbered<ZrGuiLabel>(root, "m_kPlayerNumber_", i) : nullptr;
        slot.m_pInjury = slot.m_pNumber ? BarFindNumbered<ZrGuiMultiIcon>(root, "m_kInjury_", i) : nullptr;
        slot.m_pCards = slot.m_pInjury ? BarFindNumbered<ZrGuiMultiIcon>(root, "m_kCards_", i) : nullptr;
        if (!slot.m_pCards)
            return false;
        slot.m_strPicture = ZrString8("tempPlayerPic_%1.png").Arg(i, 2, 10, '0');
        u32 width = 0;
        u32 height = 0;
        if (!flash || !flash->GetImageSize(slot.m_strPicture, width, height)) {
            ZR_LOG_ERROR("ZrPortraitBar::Initialize error: could not get the texture size of \"%s\"\n",
                         slot.m_strPicture.CStr());
            return false;
        }
        slot.m_uWidth = BarRoundUp4(width);
        slot.m_uHeight = BarRoundUp4(height);
    }
    m_kRoot = root;
    Subscribe(true);
    m_pLogo->SetIconIndex(ZrSettings::GetUintUnsafe("ZR_GUI_MI_PF_ALL"));
    m_bArrowEnabledValid = false;
    m_bArrowVisibleValid = false;
    ZrPlayerList players;
    if (!squad.IsNull())
        squad.GetPlayers(players);
    m_kEntries.assign(players.size(), Entry());
    const ZrFormationData formation = squad.IsNull() ? ZrFormationData() : squad.GetCurrentFormation();
    for (size_t i = players.size(); i-- > 0;) {
        const ZrPlayerData& player = players[i];
        if (!player.IsUserPlayer()) {
            ZR_LOG_ERROR("%s", "ZrPortraitBar::Initialize - player data with no user player data found in squad\n");
            m_kEntries.clear();
            return false;
        }
        Entry& entry = m_kEntries[i];
        entry.m_kPlayer = player;
        entry.m_kUser = player.GetUserPlayerData();
        entry.m_kSquad = squad;
        entry.m_uRoleType = FromRoleToFilterType(player.GetFirstRole());
        entry.m_uCardIcon = CardIcon(entry);
        entry.m_uSquadPosition =
            formation.IsNull() ? SQUAD_POSITION_NONE : std::min(formation.GetPositionOfPlayer(player.GetRecord()), 18u);
    }
    m_kMask.assign(m_kEntries.size(), 0);
    m_kNextMask.assign(m_kEntries.size(), 0);
    return true;
}

bool ZrPortraitBar::Shutdown()
{
    if (!IsInitialized())
        return false;
    Subscribe(false);
    m_kRoot = nullptr;
    m_kEntries.clear();
    m_kMask.clear();
    m_kNextMask.clear();
    m_kView.clear();
    m_kSlots.clear();
    m_kRoleRadios.clear();
    m_kSquadRadios.clear();
    m_pSquadManager = nullptr;
    m_pInjuryManager = nullptr;
    m_pLevel = nullptr;
    m_bOpen = false;
    return true;
}

void ZrPortraitBar::Subscribe(bool on)
{
    const auto button = [on](ZrGuiButton* b, const ZrGuiHandler& handler) {
        if (!b)
            return;
        if (on)
            b->AddButtonHandler(ZrGuiButton::EVENT_CLICK, handler);
        else
            b->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, handler);
    };
    button(m_pLogo, ZrBind<&ZrPortraitBar::OnLogoClicked>(this));
    button(m_pLeftArrow, ZrBind<&ZrPortraitBar::OnSlideArrowClicked>(this));
    button(m_pRightArrow, ZrBind<&ZrPortraitBar::OnSlideArrowClicked>(this));
    const auto radios = [on](std::vector<Radio>& group, const ZrGuiHandler& handler) {
        for (Radio& radio : group) {
            if (on)
                radio.m_pRadio->AddButtonHandler(ZrGuiButton::EVENT_CLICK, handler);
            else
                radio.m_pRadio->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, handler);
        }
    };
    radios(m_kRoleRadios, ZrBind<&ZrPortraitBar::OnRoleFilterSelected>(this));
    radios(m_kSquadRadios, ZrBind<&ZrPortraitBar::OnSquadFilterSelected>(this));
    if (m_pAnimation && on)
        m_pAnimation->AddEventHandler(ZrBind<&ZrPortraitBar::OnRearrangeDone>(this));
    for (Slot& slot : m_kSlots) {
        if (!slot.m_bInteractive || !slot.m_pSelection)
            continue;
        if (on) {
            slot.m_pSelection->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrPortraitBar::OnSlotClicked>(this));
            slot.m_pSelection->AddPointerOverHandler(ZrBind<&ZrPortraitBar::OnSlotRolledOver>(this), 0xFFFFFFFFu);
            slot.m_pSelection->AddPointerOutHandler(ZrBind<&ZrPortraitBar::OnSlotRolledOut>(this), 0xFFFFFFFFu);
            slot.m_pSelection->AddButtonHandler(ZrGuiButton::EVENT_518, ZrBind<&ZrPortraitBar::OnSlotEvent518>(this));
        } else {
            slot.m_pSelection->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK,
                                                   ZrBind<&ZrPortraitBar::OnSlotClicked>(this));
            slot.m_pSelection->RemovePointerOverHandler(ZrBind<&ZrPortraitBar::OnSlotRolledOver>(this), 0xFFFFFFFFu);
            slot.m_pSelection->RemovePointerOutHandler(ZrBind<&ZrPortraitBar::OnSlotRolledOut>(this), 0xFFFFFFFFu);
            slot.m_pSelection->RemoveButtonHandler(ZrGuiButton::EVENT_518,
                                                   ZrBind<&ZrPortraitBar::OnSlotEvent518>(this));
        }
    }
}

void ZrPortraitBar::Update(ZrComponentsTarget* level)
{
    if (!IsInitialized())
        return;
    if (level != m_pLevel) {
        m_pLevel = level;
        m_pSquadManager = level ? ZrUserSquadManager::FindInLevel(level) : nullptr;
        m_pInjuryManager = level ? static_cast<ZrInjuryManager*>(
                                       level->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()))
                                 : nullptr;
        for (Entry& entry : m_kEntries)
            entry.m_kEntity = nullptr;
    }
    // The squad's walking players, as the squad manager has made them.
    if (m_pSquadManager) {
        for (Entry& entry : m_kEntries)
            if (!entry.m_kEntity)
                entry.m_kEntity = m_pSquadManager->FindEntityOfPlayerRecord(entry.m_kPlayer.GetRecord());
    }
    RecomputeFilterMasks(true);
    RefreshSlots();
}

void ZrPortraitBar::SetHidden(bool hidden)
{
    ZrGuiMovie* movie = m_kRoot ? m_kRoot->GetMovie() : nullptr;
    if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
        flash->SetVisible(!hidden);
}

bool ZrPortraitBar::IsAnimationBusy() const
{
    bool busy = false;
    if (m_pAnimation)
        m_pAnimation->GetFlashPropertyBool(busy, ANIMATION_BUSY);
    return busy;
}

//-----------------------------------------------------------------------------
// Entries
//-----------------------------------------------------------------------------

u32 ZrPortraitBar::CardIcon(const Entry&) const
{
    // The last match's bookings are not read yet: the empty card.
    return ZrSettings::GetUintUnsafe("ZR_GUI_MI_CARD_EMPTY");
}

bool ZrPortraitBar::FindPlayerIndex(const ZrPlayerData& player, u32& index) const
{
    for (u32 i = 0; i < m_kEntries.size(); ++i)
        if (m_kEntries[i].m_kPlayer.GetRecord() == player.GetRecord()) {
            index = i;
            return true;
        }
    return false;
}

bool ZrPortraitBar::GetPlayerEntity(u32 index, ZrRefPtr<ZrEntity>& out) const
{
    if (index >= m_kEntries.size()) {
        ZR_LOG_ERROR("%s", "ZrPortraitBar::GetPlayerEntity error - player index out of bounds\n");
        return false;
    }
    out = m_kEntries[index].m_kEntity;
    return true;
}

ZrEntity* ZrPortraitBar::GetPlayerEntity(u32 index) const
{
    return index < m_kEntries.size() ? m_kEntries[index].m_kEntity.Get() : nullptr;
}

bool ZrPortraitBar::GetPlayerData(u32 index, ZrPlayerData& out) const
{
    if (index >= m_kEntries.size()) {
        ZR_LOG_ERROR("%s", "ZrPortraitBar::GetPlayerData error - player index out of bounds\n");
        return false;
    }
    out = m_kEntries[index].m_kPlayer;
    return true;
}

bool ZrPortraitBar::SetPlayerSelection(u32 index)
{
    if (index >= m_kEntries.size()) {
        ZR_LOG_ERROR("%s", "ZrPortraitBar::SetPlayerSelection error - player index out of bounds\n");
        return false;
    }
    m_kEntries[index].m_bSelected = true;
    return true;
}

void ZrPortraitBar::ClearPlayerSelection()
{
    for (Entry& entry : m_kEntries)
        entry.m_bSelected = false;
}

bool ZrPortraitBar::SetPlayerEntityForData(ZrEntity* entity, const ZrPlayerData& player, bool attach)
{
    u32 index = 0;
    if (!FindPlayerIndex(player, index)) {
        ZR_LOG_ERROR("%s",
                     "ZrPortraitBar::SetPlayerEntityForData - the player data does not match any player data from the "
                     "team\n");
        return false;
    }
    m_kEntries[index].m_kEntity = attach ? entity : nullptr;
    return true;
}

void ZrPortraitBar::OnTacticalChangesConfirmed()
{
    for (Entry& entry : m_kEntries) {
        const ZrFormationData formation =
            entry.m_kSquad.IsNull() ? ZrFormationData() : entry.m_kSquad.GetCurrentFormation();
        entry.m_uSquadPosition = formation.IsNull()
                                     ? SQUAD_POSITION_NONE
                                     : std::min(formation.GetPositionOfPlayer(entry.m_kPlayer.GetRecord()), 18u);
    }
}

//-----------------------------------------------------------------------------
// Filters and view
//-----------------------------------------------------------------------------

bool ZrPortraitBar::PassesRole(const Entry& entry) const
{
    return m_uRoleFilter == 0 || entry.m_uRoleType == m_uRoleFilter;
}

bool ZrPortraitBar::PassesSquadPart(const Entry& entry) const
{
    switch (m_uSquadFilter) {
    case 1: return entry.m_uSquadPosition <= 10;
    case 2: return entry.m_uSquadPosition >= 11 && entry.m_uSquadPosition <= 17;
    case 3: return entry.m_uSquadPosition == SQUAD_POSITION_NONE;
    default: return true;
    }
}

void ZrPortraitBar::SetRoleFilter(u32 index, bool forced)
{
    if (index != m_uRoleFilter || forced)
        m_uRoleFilter = index;
}

void ZrPortraitBar::SetSquadFilter(u32 index)
{
    m_uSquadFilter = index;
}

void ZrPortraitBar::RecomputeFilterMasks(bool animate)
{
    std::fill(m_kNextMask.begin(), m_kNextMask.end(), u8(0));
    for (u32 i = 0; i < m_kEntries.size() && i < m_kNextMask.size(); ++i)
        m_kNextMask[i] = PassesRole(m_kEntries[i]) && PassesSquadPart(m_kEntries[i]) ? 1 : 0;
    if (m_bOpen && animate && m_kNextMask != m_kMask && !IsAnimationBusy()) {
        m_iPendingFocus = NO_FOCUS;
        if (m_pAnimation)
            m_pAnimation->CallFlashMethod(ANIMATION_REARRANGE, nullptr, 0);
    }
}

void ZrPortraitBar::ApplyPlayerView(u32 first, i32 focus)
{
    const u32 entries = u32(m_kEntries.size());
    u32 n = 0;
    for (u32 pass = 0; pass < 2; ++pass) {
        // The next mask becomes the current one and stays as it is: a second view without a new mask in between
        // (a focus that opens the bar) still shows the same players.
        m_kMask = m_kNextMask;
        m_kView.clear();
        n = u32(m_kView.size());
        bool found = false;
        for (u32 i = 0; i < entries && i < m_kMask.size(); ++i) {
            if (!m_kMask[i])
                continue;
            if (i32(i) == focus) {
                n = u32(m_kView.size());
                found = true;
            }
            m_kView.push_back(i);
        }
        if (!found)
            n = entries;
        // A filtered-out focus brings every player back.
        if (focus >= 0 && u32(focus) < entries && !found && pass == 0) {
            m_uRoleFilter = 0;
            m_uSquadFilter = 0;
            RecomputeFilterMasks(false);
            continue;
        }
        if (found) {
            m_akLists[LIST_FOCUSED].Invoke(u32(focus));
            if (n < first)
                first = n;
            else if (n >= first + m_uVisible)
                first = n - m_uVisible + 1;
        }
        break;
    }
    m_uFirst = first;
    const u32 size = u32(m_kView.size());
    m_uStart = std::min(first, size);
    m_uEnd = std::min(first + m_uVisible, size);
    const u32 shown = m_uEnd - m_uStart;
    if (!m_bShownValid || shown != m_uShownSent) {
        if (m_pAnimation)
            m_pAnimation->SetFlashPropertyReal(ANIMATION_SHOWN, f32(shown));
        m_uShownSent = shown;
        m_bShownValid = true;
        if (m_bOpen)
            ShowStrip(true);
    }
}

i32 ZrPortraitBar::GetSlotEntry(u32 slot) const
{
    const i64 position = i64(m_uStart) - i64(m_uLeftBuffer) + i64(slot);
    if (slot >= m_kSlots.size() || position < 0 || position >= i64(m_kView.size()))
        return -1;
    return i32(m_kView[size_t(position)]);
}

void ZrPortraitBar::RefreshSlots()
{
    if (!m_bOpen)
        return;
    const u32 icon = ZrPortraitBar_FromRoleFilterToSelectionIcon(m_uRoleFilter);
    if (!m_bSelectionIconValid || icon != m_uSelectionIcon) {
        for (Slot& slot : m_kSlots)
            if (slot.m_pSelection)
                slot.m_pSelection->SetIconIndex(icon);
        m_uSelectionIcon = icon;
        m_bSelectionIconValid = true;
    }
    for (u32 j = 0; j < m_kSlots.size(); ++j) {
        const i32 entry = GetSlotEntry(j);
        if (entry >= 0)
            m_kSlots[j].m_bValid = UpdateSlot(m_kSlots[j], u32(entry));
    }
    const auto radios = [this](std::vector<Radio>& group, u32 current, bool roles) {
        for (Radio& radio : group) {
            const bool selected = radio.m_uKey == current;
            if (radio.m_bValid && radio.m_bSelected == selected)
                continue;
            radio.m_pRadio->SetFlashPropertyBool(ZrGuiRadioButton::PROPERTY_SELECTED, selected);
            radio.m_bSelected = selected;
            radio.m_bValid = true;
            if (roles && selected && radio.m_uKey == 0)
                SetRoleFilter(0, true);
        }
    };
    radios(m_kRoleRadios, m_uRoleFilter, true);
    radios(m_kSquadRadios, m_uSquadFilter, false);
    const u32 size = u32(m_kView.size());
    const bool visible = size > m_uVisible && m_bOpen;
    if (!m_bArrowVisibleValid || m_abArrowVisible[0] != visible) {
        m_pLeftArrow->SetVisible(visible);
        m_pRightArrow->SetVisible(visible);
        m_abArrowVisible[0] = m_abArrowVisible[1] = visible;
        m_bArrowVisibleValid = true;
    }
    if (IsAnimationBusy())
        return;
    const bool enabled[2] = {m_uStart != 0, m_uEnd < size};
    ZrGuiButton* arrows[2] = {m_pLeftArrow, m_pRightArrow};
    for (u32 a = 0; a < 2; ++a)
        if (!m_bArrowEnabledValid || m_abArrowEnabled[a] != enabled[a]) {
            arrows[a]->SetDisabled(!enabled[a]);
            m_abArrowEnabled[a] = enabled[a];
        }
    m_bArrowEnabledValid = true;
}

bool ZrPortraitBar::UpdateSlot(Slot& slot, u32 index)
{
    const Entry& entry = m_kEntries[index];
    if (!entry.m_kEntity)
        return false;
    const ZrEntity* id = entry.m_kEntity.Get();
    const bool changed = !slot.m_bValid || slot.m_pEntity != id || slot.m_uPlayer != entry.m_kPlayer.GetRecord();
    if (changed) {
        const ZrString16 name = entry.m_kPlayer.GetDisplayShortName();
        slot.m_pSelection->SetHintText(name);
        slot.m_pCards->SetHintText(name);
    }
    const u32 notification = ZrPortraitbar_GetNotificationIcon(entry.m_kUser);
    const ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entry.m_kEntity.Get());
    const u32 injury = ZrPortraitBar_GetInjuryIcon(
        m_pInjuryManager && player ? m_pInjuryManager->GetPlayerSeriousness(player) : ZrInjuryManager::NO_SERIOUSNESS);
    const u32 shirt = entry.m_kPlayer.GetShirtNumber();
    const bool all = changed;
    if (all || slot.m_uNotification != notification)
        slot.m_pNotification->SetIcon(i32(notification));
    if (all || slot.m_uInjury != injury)
        slot.m_pInjury->SetIcon(i32(injury));
    if (all || slot.m_uCard != entry.m_uCardIcon)
        slot.m_pCards->SetIcon(i32(entry.m_uCardIcon));
    if (all || slot.m_uShirt != shirt)
        slot.m_pNumber->SetText(ZrString16(u"%1").Arg(shirt));
    if (all || slot.m_bSelected != entry.m_bSelected) {
        if (entry.m_bSelected)
            slot.m_pSelection->CallFlashMethod(769, nullptr, 0);
        else
            slot.m_pSelection->SetFlashPropertyBool(ZrGuiWidget::PROPERTY_FOCUSSED, false);
    }
    slot.m_pEntity = id;
    slot.m_uPlayer = entry.m_kPlayer.GetRecord();
    slot.m_uNotification = notification;
    slot.m_uInjury = injury;
    slot.m_uCard = entry.m_uCardIcon;
    slot.m_uShirt = shirt;
    slot.m_bSelected = entry.m_bSelected;
    return true;
}

//-----------------------------------------------------------------------------
// Opening, sliding and focus
//-----------------------------------------------------------------------------

void ZrPortraitBar::ShowStrip(bool shown)
{
    // Only the slots of the shown portraits: the ones past them keep their content hidden.
    for (u32 j = 0; j < m_kSlots.size(); ++j) {
        Slot& slot = m_kSlots[j];
        const bool visible = shown && slot.m_bInteractive && j - m_uLeftBuffer < m_uShownSent;
        ZrGuiWidget* const widgets[] = {slot.m_pSelection, slot.m_pNotification, slot.m_pInjury, slot.m_pCards,
                                        slot.m_pNumber};
        for (ZrGuiWidget* widget : widgets)
            if (widget)
                widget->SetVisible(visible);
    }
    for (std::vector<Radio>* group : {&m_kRoleRadios, &m_kSquadRadios})
        for (Radio& radio : *group)
            radio.m_pRadio->SetVisible(shown);
    if (ZrGuiWidget* panel = m_kRoot ? ZrRttiKindCast<ZrGuiWidget>(
                                           m_kRoot->FindChildByName(ZrConstString8("PicsPanel"), true))
                                     : nullptr)
        panel->SetVisible(shown);
}

void ZrPortraitBar::SetOpen(bool open)
{
    // The movie's animations have no strip of their own to show: the bar shows it while open.
    if (open) {
        ApplyPlayerView(m_uStart, NO_FOCUS);
        m_bOpen = true;
        ShowStrip(true);
        if (m_pAnimation)
            m_pAnimation->CallFlashMethod(ANIMATION_OPEN, nullptr, 0);
        m_akLists[LIST_OPENED].Invoke0();
    } else {
        m_bOpen = false;
        ShowStrip(false);
        if (m_pAnimation)
            m_pAnimation->CallFlashMethod(ANIMATION_CLOSE, nullptr, 0);
        m_akLists[LIST_CLOSED].Invoke0();
    }
}

bool ZrPortraitBar::Close()
{
    if (IsAnimationBusy())
        return false;
    SetOpen(false);
    return true;
}

bool ZrPortraitBar::PlayCloseAnimation()
{
    if (IsAnimationBusy())
        return false;
    if (m_pAnimation)
        m_pAnimation->CallFlashMethod(ANIMATION_CLOSE, nullptr, 0);
    return true;
}

bool ZrPortraitBar::HideLogoDisabling()
{
    if (IsAnimationBusy() || !m_kRoot)
        return false;
    if (ZrGuiWidget* logo = ZrRttiKindCast<ZrGuiWidget>(
            m_kRoot->FindChildByName(ZrConstString8("HUDlogoDisabling"), true)))
        logo->SetVisible(false);
    return true;
}

bool ZrPortraitBar::FocusPlayer(u32 index)
{
    if (IsAnimationBusy() || index >= m_kEntries.size())
        return false;
    if (!m_bOpen) {
        ApplyPlayerView(m_uStart, i32(index));
        RefreshSlots();
        SetOpen(true);
        return true;
    }
    for (u32 p = m_uStart; p < m_uEnd; ++p)
        if (m_kView[p] == index) {
            m_akLists[LIST_FOCUSED].Invoke(index);
            return true;
        }
    m_iPendingFocus = i32(index);
    if (m_pAnimation)
        m_pAnimation->CallFlashMethod(ANIMATION_REARRANGE, nullptr, 0);
    return true;
}

void ZrPortraitBar::OnLogoClicked(ZrGuiWidget*, i32 argument)
{
    if (argument == 1) {
        if (m_pLogo)
            m_pLogo->SetFlashPropertyString8(517, ZrConstString8("unselected"));
        return;
    }
    if (IsAnimationBusy())
        return;
    SetOpen(!m_bOpen);
    ZrGuiObject::PlaySound(ZrConstString8(m_bOpen ? "SOUND_LISTOPEN" : "SOUND_LISTCLOSE"));
}

void ZrPortraitBar::OnSlideArrowClicked(ZrGuiWidget* widget, i32)
{
    if (IsAnimationBusy())
        return;
    if (widget == m_pLeftArrow && m_uStart != 0) {
        if (m_pAnimation)
            m_pAnimation->CallFlashMethod(ANIMATION_SLIDE_LEFT, nullptr, 0);
        --m_uStart;
        --m_uEnd;
        m_uFirst = m_uStart;
    } else if (widget == m_pRightArrow && m_uEnd < m_kView.size()) {
        if (m_pAnimation)
            m_pAnimation->CallFlashMethod(ANIMATION_SLIDE_RIGHT, nullptr, 0);
        ++m_uStart;
        ++m_uEnd;
        m_uFirst = m_uStart;
    }
}

void ZrPortraitBar::OnRearrangeDone(ZrGuiWidget*, i32)
{
    ApplyPlayerView(0, m_iPendingFocus);
    m_iPendingFocus = NO_FOCUS;
    RefreshSlots();
}

void ZrPortraitBar::OnRoleFilterSelected(ZrGuiWidget* widget, i32)
{
    for (const Radio& radio : m_kRoleRadios)
        if (radio.m_pRadio == widget)
            SetRoleFilter(radio.m_uKey, false);
}

void ZrPortraitBar::OnSquadFilterSelected(ZrGuiWidget* widget, i32)
{
    for (const Radio& radio : m_kSquadRadios)
        if (radio.m_pRadio == widget && radio.m_uKey != m_uSquadFilter)
            SetSquadFilter(radio.m_uKey);
}

//-----------------------------------------------------------------------------
// Slot events
//-----------------------------------------------------------------------------

i32 ZrPortraitBar::FindSlotEntry(ZrGuiWidget* widget) const
{
    if (!ZrRttiKindCast<ZrGuiIconButton>(widget)) {
        ZR_LOG_ERROR("%s", "ZrPortraitBar::FindSlotFromSelectionButton - NULL selection button pointer\n");
        return -1;
    }
    for (const Slot& slot : m_kSlots) {
        if (slot.m_pSelection != widget)
            continue;
        if (!slot.m_bValid)
            return -1;
        for (u32 i = 0; i < m_kEntries.size(); ++i)
            if (m_kEntries[i].m_kEntity && m_kEntries[i].m_kEntity.Get() == slot.m_pEntity)
                return i32(i);
        return -1;
    }
    return -1;
}

void ZrPortraitBar::OnSlotClicked(ZrGuiWidget* widget, i32 argument)
{
    const i32 entry = FindSlotEntry(widget);
    if (entry >= 0)
        m_akLists[LIST_CLICKED].Invoke2(u32(entry), u32(argument));
}

void ZrPortraitBar::OnSlotRolledOver(ZrGuiWidget* widget, i32)
{
    const i32 entry = FindSlotEntry(widget);
    if (entry >= 0)
        m_akLists[LIST_ROLLED_OVER].Invoke(u32(entry));
}

void ZrPortraitBar::OnSlotRolledOut(ZrGuiWidget* widget, i32)
{
    const i32 entry = FindSlotEntry(widget);
    if (entry >= 0)
        m_akLists[LIST_ROLLED_OUT].Invoke(u32(entry));
}

void ZrPortraitBar::OnSlotEvent518(ZrGuiWidget* widget, i32 argument)
{
    if (argument == 1)
        OnSlotRolledOut(widget, argument);
}
