// ZrGuiInterfaceBuildingIcons: creating and removing icons, their button events and fills, the per-frame camera
// height, building state and players count, and the icon entity's placement.
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "career/upgrades/ZrEnvironmentUpgradeDefinitions.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/progress/ZrTutorialTipManager.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "engine/main/EnCamera.h"
#include "game/flow/ZrGameDirector.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrTransform.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiWidgetHelpers.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceBuildingIcons, "ZrGuiInterfaceBuildingIcons", ZrGuiActivatorInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceBuildingIcons, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingIconEntity, "ZrBuildingIconEntity", ZrBaseInterfaceEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBuildingIconEntity, 7, nullptr)

ZR_SETTING_FLOAT(g_fGameActivityIconFillingTime, "ZR_GAME_ACTIVITY_ICON_FILLING_TIME", ZrSettings::CATEGORY_TUNABLE,
                 1.5f);
ZR_SETTING_FLOAT(g_fGameCameraZHideIcons, "ZR_GAME_CAMERA_Z_HIDE_ICONS", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fBuildingIconFixedScale, "ZR_BUILDING_ICON_FIXED_SCALE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fBuildingIconScale, "ZR_BUILDING_ICON_SCALE", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_UINT(g_uGuiMiBuildingButtonEdgeDefault, "ZR_GUI_MI_BUILDING_BUTTON_EDGE_DEFAULT",
                ZrSettings::CATEGORY_TUNABLE, 1);
ZR_SETTING_UINT(g_uGuiMiBuildingButtonEdgeBronze, "ZR_GUI_MI_BUILDING_BUTTON_EDGE_BRONZE", ZrSettings::CATEGORY_TUNABLE,
                3);
ZR_SETTING_UINT(g_uGuiMiBuildingButtonEdgeSilver, "ZR_GUI_MI_BUILDING_BUTTON_EDGE_SILVER", ZrSettings::CATEGORY_TUNABLE,
                5);
ZR_SETTING_UINT(g_uGuiMiBuildingButtonEdgeGold, "ZR_GUI_MI_BUILDING_BUTTON_EDGE_GOLD", ZrSettings::CATEGORY_TUNABLE, 7);
// The frames the world-icon definitions name ("AssetId"): building and pitch buttons in the building-button strip,
// training commands in the training-button strip (whose next frame is the pointer-over look).
ZR_SETTING_UINT(g_uGuiMiWorldIconClubInfo, "ZR_GUI_MI_WORLD_ICON_CLUB_INFO", ZrSettings::CATEGORY_TUNABLE, 1);
ZR_SETTING_UINT(g_uGuiMiWorldIconScheduler, "ZR_GUI_MI_WORLD_ICON_SCHEDULER", ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_UINT(g_uGuiMiWorldIconTactics, "ZR_GUI_MI_WORLD_ICON_TACTICS", ZrSettings::CATEGORY_TUNABLE, 3);
ZR_SETTING_UINT(g_uGuiMiWorldIconCompetitions, "ZR_GUI_MI_WORLD_ICON_COMPETITIONS", ZrSettings::CATEGORY_TUNABLE, 4);
ZR_SETTING_UINT(g_uGuiMiWorldIconChallenges, "ZR_GUI_MI_WORLD_ICON_CHALLENGES", ZrSettings::CATEGORY_TUNABLE, 5);
ZR_SETTING_UINT(g_uGuiMiWorldIconMarket, "ZR_GUI_MI_WORLD_ICON_MARKET", ZrSettings::CATEGORY_TUNABLE, 6);
ZR_SETTING_UINT(g_uGuiMiWorldIconGymnasium, "ZR_GUI_MI_WORLD_ICON_GYMNASIUM", ZrSettings::CATEGORY_TUNABLE, 7);
ZR_SETTING_UINT(g_uGuiMiWorldIconNewspaper, "ZR_GUI_MI_WORLD_ICON_NEWSPAPER", ZrSettings::CATEGORY_TUNABLE, 12);
ZR_SETTING_UINT(g_uGuiMiWorldIconInjuries, "ZR_GUI_MI_WORLD_ICON_INJURIES", ZrSettings::CATEGORY_TUNABLE, 13);
ZR_SETTING_UINT(g_uGuiMiWorldIconRules, "ZR_GUI_MI_WORLD_ICON_RULES", ZrSettings::CATEGORY_TUNABLE, 8);
ZR_SETTING_UINT(g_uGuiMiWorldIconMainPitch, "ZR_GUI_MI_WORLD_ICON_MAIN_PITCH", ZrSettings::CATEGORY_TUNABLE, 9);
ZR_SETTING_UINT(g_uGuiMiWorldIconTrainingPitch, "ZR_GUI_MI_WORLD_ICON_TRAINING_PITCH", ZrSettings::CATEGORY_TUNABLE,
                10);
ZR_SETTING_UINT(g_uGuiMiWorldIconGoaliePitch, "ZR_GUI_MI_WORLD_ICON_GOALIE_PITCH", ZrSettings::CATEGORY_TUNABLE, 11);
ZR_SETTING_UINT(g_uGuiMiWorldIconWhistle, "ZR_GUI_MI_WORLD_ICON_WHISTLE", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uGuiMiWorldIconErase, "ZR_GUI_MI_WORLD_ICON_ERASE", ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_UINT(g_uGuiMiWorldIconFreeTime, "ZR_GUI_MI_WORLD_ICON_FREE_TIME", ZrSettings::CATEGORY_TUNABLE, 4);

namespace
{
using Data = ZrGuiInterfaceBuildingIcons::BuildingIconsData;

struct IconKindRow
{
    const char16_t* m_pLayout;
    const char* m_pButton;
};
const IconKindRow ICON_KINDS[ZrGuiInterfaceBuildingIcons::KIND_COUNT] = {
    {u"Flash\\Gui\\BuildingButton\\GuiBuildingButton.xml", "BuildingButton"},
    {u"Flash\\Gui\\BuildingButton\\ZrGuiActivityIcon.xml", "ActivityIconIconButton"},
    {u"Flash\\Gui\\BuildingButton\\ZrGuiInterfaceButton.xml", "InterfaceButton"},
    {u"Flash\\Gui\\BuildingButton\\GuiBuildingButton.xml", "BuildingButton"},
    {u"Flash\\Gui\\BuildingButton\\ZrGuiTrainingButton.xml", "TrainingsCommands"},
};
// The mask the hover delegates take.
constexpr u32 ICON_HOVER_MASK = 1021;

template <class T>
T* FindIconWidget(ZrGuiObject* root, const char* name)
{
    return root ? ZrRttiKindCast<T>(root->FindChildByName(ZrConstString8(name), true)) : nullptr;
}

void ShowIconMovie(ZrGuiMovie* movie, bool visible)
{
    if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
        if (flash->IsVisible() != visible)
            flash->SetVisible(visible);
}

void ShowIconFrame(ZrGuiObject* root, const char* name, u32 frame)
{
    if (ZrGuiMultiIcon* icon = FindIconWidget<ZrGuiMultiIcon>(root, name))
        icon->SetIcon(i32(frame));
}

void ShowButtonIcon(ZrGuiWidget* button, u32 frame)
{
    if (auto* icon = ZrRttiKindCast<ZrGuiIconButton>(button))
        icon->SetIconIndex(frame);
}

void HideIconProgress(Data& entry)
{
    if (!entry.m_pProgress)
        return;
    entry.m_pProgress->SetVisible(false);
    entry.m_pProgress->SetValueFraction(0.0f);
}

template <class T>
T* FindIconComponent(ZrLevel* level)
{
    if (!level)
        return nullptr;
    return static_cast<T*>(level->GetComponentByRtti(T::GetStaticRtti()));
}

void OnIconOwnerHoverEnter(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<ZrGuiInterfaceBuildingIcons*>(user)->OnOwnerHovered(object, true);
}
void OnIconOwnerHoverLeave(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<ZrGuiInterfaceBuildingIcons*>(user)->OnOwnerHovered(object, false);
}
void OnIconBuildingEnters(void* user, ZrEntity*, ZrEntity* building)
{
    static_cast<ZrGuiInterfaceBuildingIcons*>(user)->OnPlayerInBuilding(building, true);
}
void OnIconBuildingExits(void* user, ZrEntity*, ZrEntity* building)
{
    static_cast<ZrGuiInterfaceBuildingIcons*>(user)->OnPlayerInBuilding(building, false);
}
ZrDelegate IconDirectorDelegate(void* user, void (*function)(void*, ZrEntity*, ZrEntity*))
{
    ZrDelegate delegate(user, static_cast<ZrDelegate::Function0>(nullptr));
    delegate.m_pFunction = reinterpret_cast<ZrDelegate::AnyFunction>(function);
    return delegate;
}
} // namespace

//-----------------------------------------------------------------------------
// Opening and closing
//-----------------------------------------------------------------------------

ZrGuiInterfaceBuildingIcons::ZrGuiInterfaceBuildingIcons() = default;

ZrGuiInterfaceBuildingIcons::~ZrGuiInterfaceBuildingIcons()
{
    if (m_bConnected)
        Close();
}

bool ZrGuiInterfaceBuildingIcons::Initialize()
{
    if (m_bConnected)
        return true;
    m_pIconsActivity = m_pLevel ? m_pLevel->GetActivityByName(ZrString8("GuiIconsActivity")) : nullptr;
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Subscribe(&g_kEventGameBuildingStateChangedEvent, ZrEventDelegate{this, &OnBuildingStateEvent});
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance()) {
        input->GetEventList(ZrInputEventsManager::ON_HOVER_ENTER_ENTITY).Subscribe(ICON_HOVER_MASK, &OnIconOwnerHoverEnter, this);
        input->GetEventList(ZrInputEventsManager::ON_HOVER_LEAVE_ENTITY).Subscribe(ICON_HOVER_MASK, &OnIconOwnerHoverLeave, this);
    }
    m_bConnected = true;
    ZrGameDirector* director = m_pLevel ? ZrGameDirector::FindInLevel(m_pLevel) : nullptr;
    if (!director) {
        ZR_LOG_ERROR("%s", "ZrGuiInterfaceBuildingIcons::Initialize error, could not find the game director\n");
        return false;
    }
    director->m_kOnPlayerEntersBuilding.Add(IconDirectorDelegate(this, &OnIconBuildingEnters));
    director->m_kOnPlayerExitsBuilding.Add(IconDirectorDelegate(this, &OnIconBuildingExits));
    return true;
}

void ZrGuiInterfaceBuildingIcons::Close()
{
    for (const ZrRefPtr<Data>& entry : m_kEntries) {
        if (!entry->m_kMovie)
            continue;
        ConnectButton(FindButton(entry->m_kMovie.Get()), false);
        if (m_pIconsActivity && entry->m_kEntity)
            m_pIconsActivity->DetachEntity(entry->m_kEntity.Get());
    }
    if (m_bConnected) {
        if (ZrInputEventsManager* input = ZrInputEventsManager::Instance()) {
            input->GetEventList(ZrInputEventsManager::ON_HOVER_ENTER_ENTITY).Unsubscribe(&OnIconOwnerHoverEnter, this);
            input->GetEventList(ZrInputEventsManager::ON_HOVER_LEAVE_ENTITY).Unsubscribe(&OnIconOwnerHoverLeave, this);
        }
        if (ZrGameDirector* director = m_pLevel ? ZrGameDirector::FindInLevel(m_pLevel) : nullptr) {
            director->m_kOnPlayerEntersBuilding.Remove(IconDirectorDelegate(this, &OnIconBuildingEnters));
            director->m_kOnPlayerExitsBuilding.Remove(IconDirectorDelegate(this, &OnIconBuildingExits));
        } else {
            ZR_LOG_WARNING("%s", "ZrGuiInterfaceBuildingIcons::Close warning, could not find the game director\n");
        }
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->Unsubscribe(&g_kEventGameBuildingStateChangedEvent, ZrEventDelegate{this, &OnBuildingStateEvent});
    }
    m_bConnected = false;
    m_pIconsActivity = nullptr;
    for (const ZrRefPtr<Data>& entry : m_kEntries)
        if (entry->m_kEntity)
            entry->m_kEntity->SetEntry(nullptr);
    m_kEntries.clear();
    ZrGuiActivatorInterface::OnClose();
}

void ZrGuiInterfaceBuildingIcons::OnInputFocusChanged(bool focused)
{
    if (focused)
        return;
    for (const ZrRefPtr<Data>& entry : m_kEntries)
        if (entry->m_uKind == KIND_ACTIVITY)
            HideIconProgress(*entry);
}

//-----------------------------------------------------------------------------
// Icons
//-----------------------------------------------------------------------------

ZrGuiButton* ZrGuiInterfaceBuildingIcons::FindButton(ZrGuiMovie* movie)
{
    // The kinds' button names in kind order (two share "BuildingButton").
    for (const IconKindRow& row : ICON_KINDS)
        if (ZrGuiButton* button = FindIconWidget<ZrGuiButton>(movie, row.m_pButton))
            return button;
    return nullptr;
}

void ZrGuiInterfaceBuildingIcons::ConnectButton(ZrGuiButton* button, bool connect)
{
    if (!button)
        return;
    const struct
    {
        u32 m_uCode;
        ZrGuiHandlerFunction m_pFunction;
    } links[] = {{EVENT_PRESS, &ZrGuiBinding<&ZrGuiInterfaceBuildingIcons::OnPress>::Call},
                 {EVENT_CLICK, &ZrGuiBinding<&ZrGuiInterfaceBuildingIcons::OnClick>::Call},
                 {EVENT_RELEASE, &ZrGuiBinding<&ZrGuiInterfaceBuildingIcons::OnRelease>::Call}};
    for (const auto& link : links) {
        const ZrGuiHandler handler{this, link.m_pFunction};
        if (connect)
            button->AddButtonHandler(link.m_uCode, handler);
        else
            button->RemoveButtonHandler(link.m_uCode, handler);
    }
    const ZrGuiHandler over = ZrBind<&ZrGuiInterfaceBuildingIcons::OnPointerOver>(this),
    out = ZrBind<&ZrGuiInterfaceBuildingIcons::OnPointerOut>(this);
    if (connect) {
        button->AddPointerOverHandler(over, 0xFFFFFFFFu);
        button->AddPointerOutHandler(out, 0xFFFFFFFFu);
    } else {
        button->RemovePointerOverHandler(over, 0xFFFFFFFFu);
        button->RemovePointerOutHandler(out, 0xFFFFFFFFu);
    }
}

i32 ZrGuiInterfaceBuildingIcons::AddIconToBuilding(ZrObject* owner, const ZrStringBase8& text, f32 scale,
                                                   const ZrStringBase8& anchor, u32 kind, u32 frame,
                                                   bool hideWhileOpen, const ZrStringBase8& hint)
{
    if (kind >= KIND_COUNT) {
        ZR_LOG_ERROR("ZrGuiInterfaceBuildingIcons: unknown icon kind %u\n", kind);
        return NO_ICON;
    }
    // The movie on a pick model of its own, which the icon entity carries. Paused, under an open management screen,
    // it turns fully transparent: the buttons ignore depth and would draw over the screen's panel.
    ZrGuiMovie* movie = LoadOnPickModel(ZrPath(ICON_KINDS[kind].m_pLayout), 0.0f);
    if (!movie)
        return NO_ICON;
    ZrRefPtr<ZrSceneObject> model = m_kItems.back()->m_kModel;
    // Loaded hidden; the update decides for the kinds that follow the camera height.
    ShowIconMovie(movie, true);
    if (kind != KIND_OUTDOOR_INTERFACE && owner) {
        if (Data* existing = FindEntryByOwner(owner)) {
            if (!existing->m_kMovie) {
                existing->SetIconObject(movie);
                return existing->m_iId;
            }
            RemoveMovie(movie);
            return existing->m_iId;
        }
    }
    ZrRefPtr<Data> entry(new Data());
    entry->m_pOwner = owner;
    entry->m_uKind = kind;
    entry->SetIconObject(movie);
    entry->m_iId = m_iNextId++;
    entry->m_bHideWhileOpen = hideWhileOpen;
    entry->m_strHint = ZrString8(hint);
    m_kEntries.push_back(entry);

    ZrRefPtr<ZrBuildingIconEntity> icon(new ZrBuildingIconEntity());
    entry->m_kEntity = icon;
    icon->SetSceneObject(model.Get());
    ZrSceneObject* anchorObject = nullptr;
    if (ZrGameplayInterpreter* names = m_pLevel && anchor.Length() ? m_pLevel->GetGameplayInterpreter() : nullptr)
        anchorObject = ZrRttiKindCast<ZrSceneObject>(names->TryGetLevelObject(ZrLabel8(ZrString8(anchor).CStr())));
    const ZrString8 baseName = owner ? owner->GetName() : ZrString8(anchor);
    icon->SetName(baseName + "Icon");
    icon->SetEntry(entry.Get());
    icon->SetLevel(m_pLevel);
    icon->SetIconScale(scale);
    icon->SetAnchor(anchorObject);

    if (ZrGuiButton* button = FindIconWidget<ZrGuiButton>(movie, ICON_KINDS[kind].m_pButton)) {
        entry->m_pButton = button;
        ZrString16 caption;
        ZrStringBase16 view;
        // Captions are the language files' texts, which only their writer's rights may read.
        if (const ZrSettingsRecord* record = ZrSettings::Find(ZrString8(text).CStr());
            record && (record->m_uFlags & ZrSettings::TYPE_MASK) == ZrSettings::TYPE_UCS2 &&
            ZrSettings::GetValue64(ZrString8(text).CStr(), ZrSettings::RIGHTS_MASK, &view))
            caption = ZrString16(view);
        else
            caption = ZrGuiWidget::Descriptor::Widen(text);
        button->SetPropertyString(PROPERTY_CAPTION, caption);
        ZrRttiArg value;
        value.Set<u32>(ZrRttiType<u32>::Get(), icon->m_uObjectId);
        button->SetUserValue(value);
        ConnectButton(button, true);
    }
    switch (kind) {
    case KIND_BUILDING:
    case KIND_OUTDOOR_INTERFACE:
        if (owner)
            ShowEdgeFrames(*entry, frame);
        entry->m_pPlayersPanel = FindIconWidget<ZrGuiPanel>(movie, "playersPanel");
        entry->m_pPlayersLabel = FindIconWidget<ZrGuiLabel>(entry->m_pPlayersPanel, "players");
        if (!entry->m_pPlayersLabel)
            entry->m_pPlayersPanel = nullptr;
        break;
    case KIND_ACTIVITY:
        ShowIconFrame(movie, "ActivityMultiIcon", frame);
        entry->m_pProgress = FindIconWidget<ZrGuiStatusIndicator>(movie, "CircleProgressBar");
        break;
    case KIND_TRAINING_COMMANDS:
        ShowButtonIcon(entry->m_pButton, frame);
        entry->m_uFrame = frame;
        break;
    default: break;
    }
    if (m_pIconsActivity)
        m_pIconsActivity->AttachEntity(icon.Get());
    return entry->m_iId;
}

void ZrGuiInterfaceBuildingIcons::ShowEdgeFrames(Data& entry, u32 frame)
{
    ShowButtonIcon(entry.m_pButton, frame);
    const u32 edge = GetEdgeFrame(entry.m_pOwner);
    ShowIconFrame(entry.m_kMovie.Get(), "EdgeMultiIconLeft", edge);
    ShowIconFrame(entry.m_kMovie.Get(), "EdgeMultiIconRight", edge);
}

u32 ZrGuiInterfaceBuildingIcons::GetEdgeFrame(const ZrObject* owner) const
{
    u8 version = 0;
    if (const ZrEnvironmentUpgradeManager* upgrades = ZrEnvironmentUpgradeManager::FindInLevel(m_pLevel); upgrades && owner)
        if (const auto* upgrade =
                upgrades->GetDefinitions().FindUpgradeByObject(ZrLabel8(owner->GetName().CStr()).m_uValue))
            version = upgrades->GetUpgradeVersion(upgrade->m_eType);
    switch (version) {
    case 1: return g_uGuiMiBuildingButtonEdgeBronze;
    case 2: return g_uGuiMiBuildingButtonEdgeSilver;
    case 3: return g_uGuiMiBuildingButtonEdgeGold;
    default: return g_uGuiMiBuildingButtonEdgeDefault;
    }
}

void ZrGuiInterfaceBuildingIcons::UpdateBuildingIcon(ZrObject* building, u32 frame)
{
    for (const ZrRefPtr<Data>& entry : m_kEntries)
        if (entry->m_pOwner == building && entry->m_kMovie && entry->m_uKind == KIND_BUILDING) {
            ShowEdgeFrames(*entry, frame);
            return;
        }
}

void ZrGuiInterfaceBuildingIcons::SetActivityIconState(i32 id, bool enabled, bool alsoDisable)
{
    Data* entry = FindEntry(id);
    if (!entry || entry->m_uKind != KIND_ACTIVITY)
        return;
    const bool disabled = !enabled;
    ShowButtonIcon(entry->m_pButton, disabled ? ICON_DISABLED : ICON_ENABLED);
    if (entry->m_pButton) {
        entry->m_pButton->SetFlashPropertyInt(PROPERTY_ACTIVITY_DISABLED, disabled ? 1 : 0);
        if (alsoDisable)
            entry->m_pButton->SetDisabled(disabled);
    }
}

void ZrGuiInterfaceBuildingIcons::SetActivityIconState(ZrObject* owner, bool enabled)
{
    if (Data* entry = FindEntryByOwner(owner, true))
        SetActivityIconState(entry->m_iId, enabled, false);
}

void ZrGuiInterfaceBuildingIcons::RemoveIconFromBuilding(i32 id)
{
    for (auto at = m_kEntries.begin(); at != m_kEntries.end(); ++at) {
        Data& entry = **at;
        if (entry.m_iId != id)
            continue;
        if (!entry.m_kMovie) {
            ZR_LOG_WARNING("%s", "ZrGuiInterfaceBuildingIcons::RemoveIconFromBuilding called on a ZrEntity without an "
                                 "icon\n");
            return;
        }
        ConnectButton(FindButton(entry.m_kMovie.Get()), false);
        RemoveMovie(entry.m_kMovie.Get());
        entry.m_kMovie = nullptr;
        entry.m_pButton = nullptr;
        entry.m_pProgress = nullptr;
        entry.m_pPlayersPanel = nullptr;
        entry.m_pPlayersLabel = nullptr;
        if (m_pIconsActivity && entry.m_kEntity)
            m_pIconsActivity->DetachEntity(entry.m_kEntity.Get());
        if (entry.m_kEntity)
            entry.m_kEntity->SetEntry(nullptr);
        m_kEntries.erase(at);
        ++m_uRemovals;
        return;
    }
}

Data* ZrGuiInterfaceBuildingIcons::FindEntryByOwner(const ZrObject* owner, bool withMovie) const
{
    for (const ZrRefPtr<Data>& entry : m_kEntries)
        if (entry->m_pOwner == owner && (!withMovie || entry->m_kMovie))
            return entry.Get();
    return nullptr;
}

const Data* ZrGuiInterfaceBuildingIcons::FindEntry(i32 id) const
{
    for (const ZrRefPtr<Data>& entry : m_kEntries)
        if (entry->m_iId == id)
            return entry.Get();
    return nullptr;
}

Data* ZrGuiInterfaceBuildingIcons::FindEntry(i32 id)
{
    return const_cast<Data*>(static_cast<const ZrGuiInterfaceBuildingIcons*>(this)->FindEntry(id));
}

void ZrGuiInterfaceBuildingIcons::SetPlayersShown(Data& entry, u32 count)
{
    if (count == entry.m_uPlayersShown)
        return;
    entry.m_uPlayersShown = count;
    if (!entry.m_pPlayersPanel || !entry.m_pPlayersLabel)
        return;
    entry.m_pPlayersPanel->SetVisible(count > 0);
    if (count > 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%u", count);
        entry.m_pPlayersLabel->SetText(ZrGuiWidget::Descriptor::Widen(ZrConstString8(digits)));
    }
}

void ZrGuiInterfaceBuildingIcons::OnPlayerInBuilding(ZrObject* building, bool entered)
{
    Data* entry = FindEntryByOwner(building);
    if (!entry)
        return;
    if (entered)
        SetPlayersShown(*entry, entry->m_uPlayersShown + 1);
    else if (entry->m_uPlayersShown > 0)
        SetPlayersShown(*entry, entry->m_uPlayersShown - 1);
}

void ZrGuiInterfaceBuildingIcons::OnOwnerHovered(ZrObject* owner, bool over)
{
    ZrDelegateList& list = over ? m_kIconMouseOver : m_kIconMouseOut;
    if (!owner || list.GetCount() == 0)
        return;
    if (const Data* entry = FindEntryByOwner(owner))
        Raise(list, owner, entry->m_iId, entry->m_uKind);
}

void ZrGuiInterfaceBuildingIcons::OnBuildingStateEvent(void* object, const ZrEventMessage& message)
{
    static_cast<ZrGuiInterfaceBuildingIcons*>(object)->OnBuildingStateChanged(message);
}

void ZrGuiInterfaceBuildingIcons::OnBuildingStateChanged(const ZrEventMessage& message)
{
    ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(message);
    Data* entry = building ? FindEntryByOwner(building) : nullptr;
    if (!entry || !entry->m_bHideWhileOpen)
        return;
    const u32 state = building->GetOpenState();
    ShowIconMovie(entry->m_kMovie.Get(), state == 0);
    if (entry->m_kEntity)
        entry->m_kEntity->SetVisible(state == 0);
    entry->m_bHiddenByBuilding = state != 0;
}

//-----------------------------------------------------------------------------
// Fills and the update
//-----------------------------------------------------------------------------

void ZrGuiInterfaceBuildingIcons::StartFill(Data& entry, bool start)
{
    const ZrGuiManager* manager = ZrGuiManager::Get();
    entry.m_fFillStart = manager ? manager->GetGuiTime() : 0.0f;
    entry.m_bFilling = start;
}

f32 ZrGuiInterfaceBuildingIcons::GetFill(const Data& entry)
{
    if (!entry.m_bFilling)
        return 0.0f;
    const ZrGuiManager* manager = ZrGuiManager::Get();
    const f32 now = manager ? manager->GetGuiTime() : 0.0f;
    const f32 time = g_fGameActivityIconFillingTime > 0.0f ? g_fGameActivityIconFillingTime : 1.0f;
    const f32 fill = (now - entry.m_fFillStart) / time;
    return fill < 0.0f ? 1.0f : fill;
}

namespace
{
// The grounds' building choice without a mouse: the arrows (or the pad's directions) and Enter (or A).
ZrInputTriggerName s_kNextBuilding("PLAYGROUNDSCREEN_NEXT_BUILDING");
ZrInputTriggerName s_kPreviousBuilding("PLAYGROUNDSCREEN_PREVIOUS_BUILDING");
ZrInputTriggerName s_kOpenBuilding("PLAYGROUNDSCREEN_OPEN_BUILDING");

bool KeyChoosable(const ZrGuiInterfaceBuildingIcons::BuildingIconsData& entry, f32 cameraZ)
{
    return entry.m_uKind == ZrGuiInterfaceBuildingIcons::KIND_BUILDING && entry.m_kMovie && entry.m_pButton &&
           !entry.m_bHiddenByBuilding && cameraZ > g_fGameCameraZHideIcons;
}
} // namespace

void ZrGuiInterfaceBuildingIcons::MoveKeyChoice(i32 step)
{
    ZrCamera* camera = m_pLevel ? m_pLevel->GetActiveCamera() : nullptr;
    const EnCamera* engine = camera ? camera->GetEnCamera() : nullptr;
    const f32 z = engine ? engine->GetWorldLocation().m_fZ : FLT_MAX;
    std::vector<Data*> shown;
    i32 at = -1;
    for (const ZrRefPtr<Data>& entry : m_kEntries)
        if (KeyChoosable(*entry, z)) {
            if (entry->m_iId == m_iKeyChoice)
                at = static_cast<i32>(shown.size());
            shown.push_back(entry.Get());
        }
    if (shown.empty())
        return;
    const i32 count = static_cast<i32>(shown.size());
    // The first move from no choice takes the first (or the last) button.
    const i32 next = at < 0 ? (step >= 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    if (Data* old = FindEntry(m_iKeyChoice))
        if (old->m_pButton)
            old->m_pButton->SetFocussed(false);
    m_iKeyChoice = shown[next]->m_iId;
    shown[next]->m_pButton->SetFocussed(true);
}

bool ZrGuiInterfaceBuildingIcons::OpenKeyChoice()
{
    Data* entry = FindEntry(m_iKeyChoice);
    if (!entry || !entry->m_pButton || entry->m_uKind != KIND_BUILDING)
        return false;
    ZrGuiWidget* button = entry->m_pButton;
    OnPress(button, 0);
    OnClick(button, 0);
    return true;
}

void ZrGuiInterfaceBuildingIcons::Update()
{
    ZrGuiActivatorInterface::Update();
    if (m_bPaused)
        return;
    if (s_kNextBuilding.GetBoolValue())
        MoveKeyChoice(1);
    else if (s_kPreviousBuilding.GetBoolValue())
        MoveKeyChoice(-1);
    else if (s_kOpenBuilding.GetBoolValue() && OpenKeyChoice())
        return;
    ZrCamera* camera = m_pLevel ? m_pLevel->GetActiveCamera() : nullptr;
    const EnCamera* engine = camera ? camera->GetEnCamera() : nullptr;
    const f32 z = engine ? engine->GetWorldLocation().m_fZ : 0.0f;
    // Index loop: a clicked list may add or remove icons.
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        ZrRefPtr<Data> entry = m_kEntries[i];
        switch (entry->m_uKind) {
        case KIND_ACTIVITY: {
            const f32 f = GetFill(*entry);
            if (f >= 1.0f) {
                Raise(m_kIconClicked, entry->m_kEntity.Get(), entry->m_iId, entry->m_uKind);
                HideIconProgress(*entry);
                StartFill(*entry, false);
            } else if (f > 0.0f && entry->m_pProgress &&
                       entry->m_pProgress->ValueForFraction(f) != entry->m_pProgress->GetValue()) {
                // The fill moves by whole steps of the indicator's range: only a new step is written.
                entry->m_pProgress->SetValueFraction(f);
            }
            break;
        }
        case KIND_TRAINING_COMMANDS: {
            const f32 e = GetFill(*entry);
            if (e <= 0.0f)
                break;
            if (ZrTutorialTipManager* tips = FindIconComponent<ZrTutorialTipManager>(m_pLevel))
                tips->OpenTutorialTipByEvent(ZrLabel8("GroundButtons"));
            if (e >= 1.0f) {
                Raise(m_kIconClicked, entry->m_kEntity.Get(), entry->m_iId, entry->m_uKind);
                CallMethodFloat1026(entry->m_pButton, 0.0f);
                StartFill(*entry, false);
            } else {
                CallMethodFloat1026(entry->m_pButton, ShownTrainingFill(e));
            }
            break;
        }
        default:
            ShowIconMovie(entry->m_kMovie.Get(), !entry->m_bHiddenByBuilding && z > g_fGameCameraZHideIcons);
            break;
        }
    }
}

//-----------------------------------------------------------------------------
// Button events
//-----------------------------------------------------------------------------

bool ZrGuiInterfaceBuildingIcons::GetIconDataFromButton(ZrGuiWidget* button, ZrBuildingIconEntity*& entity,
                                                        Data*& entry) const
{
    entity = nullptr;
    entry = nullptr;
    // The user value holds the icon entity's object id.
    if (button && button->GetUserValue().GetType() == ZrRttiType<u32>::Get()) {
        const u32 id = u32(ZrRttiArg::GetIntegerValue(&button->GetUserValue()));
        for (const ZrRefPtr<Data>& own : m_kEntries)
            if (own->m_kEntity && own->m_kEntity->m_uObjectId == id)
                entity = own->m_kEntity.Get();
    }
    if (!entity) {
        ZR_LOG_ERROR("%s", "GetIconDataFromButton - no icon entity associated with button\n");
        return false;
    }
    entry = entity->GetEntry();
    if (!entry) {
        ZR_LOG_ERROR("%s", "GetIconDataFromButton - no building icon data associated with icon entity\n");
        return false;
    }
    return true;
}

bool ZrGuiInterfaceBuildingIcons::IsBuildingActivityRunning() const
{
    const ZrBuildingActivityManager* activities = FindIconComponent<ZrBuildingActivityManager>(m_pLevel);
    return activities && activities->IsChangingActivity();
}

void ZrGuiInterfaceBuildingIcons::OnPress(ZrGuiWidget* button, i32 mouseButton)
{
    if (IsBuildingActivityRunning())
        return;
    ZrBuildingIconEntity* entity;
    Data* entry;
    if (!GetIconDataFromButton(button, entity, entry))
        return;
    ZrRefPtr<Data> keep(entry);
    if (mouseButton == 0) {
        if (entry->m_uKind != KIND_INTERFACE && entry->m_uKind != KIND_TRAINING_COMMANDS && entry->m_pProgress) {
            entry->m_pProgress->SetVisible(true);
            entry->m_pProgress->SetValueFraction(0.0f);
        }
        if (entry->m_uKind == KIND_ACTIVITY) {
            i32 disabled = 0;
            button->GetFlashPropertyInt(disabled, PROPERTY_ACTIVITY_DISABLED);
            if (disabled == 0)
                StartFill(*entry, true);
        } else if (entry->m_uKind == KIND_TRAINING_COMMANDS) {
            CallMethodFloat1026(button, 0.0f);
            StartFill(*entry, true);
        }
        entry->m_bPressed = true;
    } else if (mouseButton == 1) {
        Raise(m_kIconRightClicked, entity, entry->m_iId, entry->m_uKind);
        entry->m_bPressed = false;
        StartFill(*entry, false);
    }
}

void ZrGuiInterfaceBuildingIcons::OnClick(ZrGuiWidget* button, i32 mouseButton)
{
    if (IsBuildingActivityRunning() || mouseButton != 0)
        return;
    ZrBuildingIconEntity* entity;
    Data* entry;
    if (!GetIconDataFromButton(button, entity, entry))
        return;
    ZrRefPtr<Data> keep(entry);
    HideIconProgress(*entry);
    if (entry->m_uKind == KIND_ACTIVITY) {
        const f32 fill = GetFill(*entry);
        if (fill > 0.0f && fill < 1.0f)
            button->SetFlashPropertyInt(PROPERTY_ACTIVITY_DISABLED, 0);
        StartFill(*entry, false);
    } else if (entry->m_uKind == KIND_TRAINING_COMMANDS) {
        CallMethodFloat1026(button, 0.0f);
        StartFill(*entry, false);
    } else if (entry->m_bPressed) {
        entry->m_bPressed = false;
        Raise(m_kIconClicked, entity, entry->m_iId, entry->m_uKind);
    }
    entry->m_bPressed = false;
}

void ZrGuiInterfaceBuildingIcons::OnRelease(ZrGuiWidget* button, i32)
{
    ZrBuildingIconEntity* entity;
    Data* entry;
    if (!GetIconDataFromButton(button, entity, entry))
        return;
    HideIconProgress(*entry);
    if (entry->m_uKind == KIND_ACTIVITY) {
        const f32 fill = GetFill(*entry);
        if (fill > 0.0f && fill < 1.0f)
            button->SetFlashPropertyInt(PROPERTY_ACTIVITY_DISABLED, 0);
        StartFill(*entry, false);
    } else if (entry->m_uKind == KIND_TRAINING_COMMANDS) {
        CallMethodFloat1026(button, 0.0f);
        StartFill(*entry, false);
    }
    entry->m_bPressed = false;
}

void ZrGuiInterfaceBuildingIcons::OnPointerOver(ZrGuiWidget* button, i32)
{
    ZrBuildingIconEntity* entity;
    Data* entry;
    if (!GetIconDataFromButton(button, entity, entry))
        return;
    if (entry->m_uKind == KIND_TRAINING_COMMANDS)
        ShowButtonIcon(button, entry->m_uFrame + 1);
    Raise(m_kIconMouseOver, entity, entry->m_iId, entry->m_uKind);
}

void ZrGuiInterfaceBuildingIcons::OnPointerOut(ZrGuiWidget* button, i32)
{
    ZrBuildingIconEntity* entity;
    Data* entry;
    if (!GetIconDataFromButton(button, entity, entry))
        return;
    if (entry->m_uKind == KIND_TRAINING_COMMANDS)
        ShowButtonIcon(button, entry->m_uFrame);
    Raise(m_kIconMouseOut, entity, entry->m_iId, entry->m_uKind);
}

void ZrGuiInterfaceBuildingIcons::Raise(ZrDelegateList& list, ZrObject* entity, i32 id, u32 kind)
{
    Pointer pointer{entity, id, kind};
    list.InvokeEach(
        [](const ZrDelegate& d, void* context) {
            reinterpret_cast<PointerHandler>(d.m_pFunction)(d.m_pObject, *static_cast<const Pointer*>(context));
        },
        &pointer);
}

//-----------------------------------------------------------------------------
// ZrBuildingIconEntity
//-----------------------------------------------------------------------------

ZrBuildingIconEntity::ZrBuildingIconEntity() = default;

ZrBuildingIconEntity::~ZrBuildingIconEntity() = default;

bool ZrBuildingIconEntity::AttachToLevel()
{
    m_fScale = 0.0f;
    return ZrBaseInterfaceEntity::AttachToLevel();
}

void ZrBuildingIconEntity::OnUpdate(ZrUpdateContext& context)
{
    ZrBaseInterfaceEntity::OnUpdate(context);
    ZrCamera* camera = m_pLevel ? m_pLevel->GetActiveCamera() : nullptr;
    Place(camera ? camera->GetEnCamera() : nullptr);
}

f32 ZrBuildingIconEntity::ScreenConstantScale(const EnCamera* camera, const ZrVec3& point)
{
    if (!camera)
        return 0.0f;
    // One world unit along the camera's up vector, projected: its height in viewport units.
    const EnPoint3 at(point.m_fX, point.m_fY, point.m_fZ);
    const EnPoint3 up = camera->GetWorldUpVector();
    f32 x0, y0, x1, y1;
    camera->WorldPtToScreenPt(at, x0, y0, 1e-5f);
    camera->WorldPtToScreenPt(at + up, x1, y1, 1e-5f);
    if (x0 == FLT_MAX || x1 == FLT_MAX)
        return 0.0f;
    const f32 height = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    return height > 1e-6f ? g_fBuildingIconScale * 2.0f / height : 0.0f;
}

void ZrBuildingIconEntity::Place(const EnCamera* camera)
{
    ZrSceneObject* anchor = m_kAnchor.Get();
    ZrSceneGraphNode* node = anchor ? anchor->GetSceneGraphRoot() : nullptr;
    const bool training = m_pEntry && m_pEntry->m_uKind == ZrGuiInterfaceBuildingIcons::KIND_TRAINING_COMMANDS;
    ZrVec3 at = m_bPlaced ? m_vPlaced : GetTranslation();
    ZrMat3 rotation = m_bPlaced ? m_mPlaced : GetRotation();
    if (training) {
        m_fAppliedScale = g_fBuildingIconFixedScale;
        if (node) {
            const ZrTransform world = node->GetWorldTransform();
            at = world.GetTranslation();
            rotation = world.GetRotation();
        }
    } else {
        if (node)
            at = node->GetWorldTransform().GetTranslation();
        // The same camera over the same point gives the same scale and facing: nothing to work out again. The
        // camera's values are compared where they stand, each byte for byte, and copied only when one changed.
        const auto differs = [](const void* kept, const void* now, size_t size) {
            return std::memcmp(kept, now, size) != 0;
        };
        CameraKey& key = m_kPlacedKey;
        bool changed = !m_bKeyed || key.m_bCamera != (camera != nullptr) || key.m_fScale != m_fScale ||
                       differs(&key.m_vAt, &at, sizeof(ZrVec3));
        if (camera) {
            const EnPoint3& eye = camera->GetWorldTranslate();
            const EnMatrix3& turn = camera->GetWorldRotate();
            const EnFrustum& frustum = camera->GetViewFrustum();
            const EnRect& port = camera->GetViewPort();
            changed = changed || differs(&key.m_kEye, &eye, sizeof(EnPoint3)) ||
                      differs(&key.m_kRotate, &turn, sizeof(EnMatrix3)) ||
                      differs(&key.m_kFrustum, &frustum, sizeof(EnFrustum)) || differs(&key.m_kPort, &port, sizeof(EnRect));
            if (changed) {
                std::memcpy(static_cast<void*>(&key.m_kEye), &eye, sizeof(EnPoint3));
                std::memcpy(static_cast<void*>(&key.m_kRotate), &turn, sizeof(EnMatrix3));
                std::memcpy(static_cast<void*>(&key.m_kFrustum), &frustum, sizeof(EnFrustum));
                std::memcpy(static_cast<void*>(&key.m_kPort), &port, sizeof(EnRect));
            }
        }
        const bool same = m_bPlaced && !changed;
        if (changed) {
            key.m_vAt = at;
            key.m_fScale = m_fScale;
            key.m_bCamera = camera != nullptr;
        }
        m_bKeyed = true;
        if (same)
            m_fAppliedScale = m_fPlacedScale;
        else
            m_fAppliedScale = m_fScale > 0.0f ? m_fScale : ScreenConstantScale(camera, at);
        if (camera && !same) {
            // Facing the camera: the plane's normal against the view direction, its up the camera's.
            const EnPoint3 d = camera->GetWorldDirection();
            const EnPoint3 u = camera->GetWorldUpVector();
            const ZrVec3 back(-d.m_fX, -d.m_fY, -d.m_fZ), up(u.m_fX, u.m_fY, u.m_fZ);
            ZrVec3 side;
            back.Cross(up, side);
            // Columns side, back, up: a right-handed turn whose y axis (the pick plane's normal) faces the camera.
            rotation = ZrMat3(side.m_fX, back.m_fX, up.m_fX, side.m_fY, back.m_fY, up.m_fY, side.m_fZ, back.m_fZ,
                              up.m_fZ);
        }
    }
    // The icons are placed every frame: only what changed is written to the scene graph.
    if (!m_bPlaced || std::memcmp(&at, &m_vPlaced, sizeof(ZrVec3)) != 0)
        SetTranslation(at);
    if (!m_bPlaced || std::memcmp(&rotation, &m_mPlaced, sizeof(ZrMat3)) != 0)
        SetRotation(rotation);
    if (!m_bPlaced || m_fAppliedScale != m_fPlacedScale)
        SetScale(m_fAppliedScale);
    m_bPlaced = true;
    m_vPlaced = at;
    m_mPlaced = rotation;
    m_fPlacedScale = m_fAppliedScale;
    if (node)
        SetVisible(node->IsVisible(ZrNodeVisibility::GetInterfaceMask()));
}
