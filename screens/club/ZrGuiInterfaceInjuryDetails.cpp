// ZrGuiInterfaceInjuryDetails: the body figure of one player's injuries and the panel of the chosen one.
#include "screens/club/ZrGuiInterfaceInjuryDetails.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrInjuryManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrPlayerData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/club/ZrGuiWidgetHelpers.h"

#include <string>

ZR_SETTING_UINT(g_uGuiMiInjuryBodyPartBlue, "ZR_GUI_MI_INJURY_BODY_PART_BLUE", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiInjuryBodyPartYellow, "ZR_GUI_MI_INJURY_BODY_PART_YELLOW", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiInjuryBodyPartRed, "ZR_GUI_MI_INJURY_BODY_PART_RED", ZrSettings::CATEGORY_TUNABLE, 3u);

namespace
{
const char* const BUTTON_NAMES[ZrGuiInterfaceInjuryDetails::BODY_PART_COUNT] = {
    "ButtonHead",       "ButtonIllness",   "ButtonNeck",       "ButtonLeftShoulder",
    "ButtonRightShoulder", "ButtonUpperBody", "ButtonLeftHand", "ButtonRightHand",
    "ButtonLeftThigh",  "ButtonRightThigh", "ButtonLeftFoot",  "ButtonRightFoot"};

enum EButton : u32
{
    BUTTON_HEAD,
    BUTTON_ILLNESS,
    BUTTON_NECK,
    BUTTON_LEFT_SHOULDER,
    BUTTON_RIGHT_SHOULDER,
    BUTTON_UPPER_BODY,
    BUTTON_LEFT_HAND,
    BUTTON_RIGHT_HAND,
    BUTTON_LEFT_THIGH,
    BUTTON_RIGHT_THIGH,
    BUTTON_LEFT_FOOT,
    BUTTON_RIGHT_FOOT,
};

template <class T>
T* DetailsAs(ZrGuiWidget* widget)
{
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

u32 DetailsUserValue(const ZrGuiWidget* widget)
{
    const i64 value = ZrRttiArg::GetIntegerValue(&widget->GetUserValue());
    return static_cast<u32>(value);
}

void DetailsSetUserValue(ZrGuiWidget* widget, u32 value)
{
    ZrRttiArg arg;
    arg.Set<u32>(ZrRttiType<u32>::Get(), value);
    widget->SetUserValue(arg);
}

void DetailsClose(ZrGuiInterface* window)
{
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(window))
        manager->CloseInterface(window);
    else
        window->Detach();
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceInjuryDetails, "ZrGuiInterfaceInjuryDetails", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceInjuryDetails,
                             6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR, nullptr)

ZrGuiInterfaceInjuryDetails::ZrGuiInterfaceInjuryDetails(ZrLevel* level, ZrPlayerBaseEntity* player)
    : m_kPlayer(player)
{
    SetName(ZrString8("InjuryDetails"));
    SetLevel(level);
}

ZrGuiInterfaceInjuryDetails::~ZrGuiInterfaceInjuryDetails()
{
    WaitLoadJob();
    Unbind();
}

const char* ZrGuiInterfaceInjuryDetails::GetButtonName(u32 index)
{
    return index < BODY_PART_COUNT ? BUTTON_NAMES[index] : "";
}

u32 ZrGuiInterfaceInjuryDetails::BodyPartButton(u32 bodyPart, u32 preferredFoot)
{
    const bool left = preferredFoot == 1;
    switch (bodyPart) {
    case ZrInjuryManager::CATEGORY_INTERNAL: return BUTTON_ILLNESS;
    case ZrInjuryManager::CATEGORY_UPPER_BODY: return BUTTON_UPPER_BODY;
    case ZrInjuryManager::CATEGORY_FOOT: return left ? BUTTON_LEFT_FOOT : BUTTON_RIGHT_FOOT;
    case ZrInjuryManager::CATEGORY_ARM: return left ? BUTTON_LEFT_SHOULDER : BUTTON_RIGHT_SHOULDER;
    case ZrInjuryManager::CATEGORY_HEAD: return BUTTON_HEAD;
    case ZrInjuryManager::CATEGORY_NECK: return BUTTON_NECK;
    case ZrInjuryManager::CATEGORY_HAND: return left ? BUTTON_LEFT_HAND : BUTTON_RIGHT_HAND;
    case ZrInjuryManager::CATEGORY_LEG: return left ? BUTTON_LEFT_THIGH : BUTTON_RIGHT_THIGH;
    default: return NO_BUTTON;
    }
}

u32 ZrGuiInterfaceInjuryDetails::SeriousnessIcon(u32 seriousness)
{
    switch (seriousness) {
    case 0: return g_uGuiMiInjuryBodyPartBlue;
    case 1: return g_uGuiMiInjuryBodyPartYellow;
    case 2: return g_uGuiMiInjuryBodyPartRed;
    default: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
    }
}

u32 ZrGuiInterfaceInjuryDetails::DaysLeft(u32 units, u32 perDay)
{
    // Units per day come from two settings and may reach 0.
    const u64 d = perDay ? perDay : 1;
    return static_cast<u32>((static_cast<u64>(units) + d - 1) / d);
}

u32 ZrGuiInterfaceInjuryDetails::PickMostRecent(const std::vector<InjuryRecord>& injuries)
{
    u32 best = NO_INJURY, order = 0;
    for (u32 i = 0; i < injuries.size(); ++i)
        if (injuries[i].m_uOrdering > order) {
            order = injuries[i].m_uOrdering;
            best = i;
        }
    return best;
}

std::vector<ZrGuiInterfaceInjuryDetails::InjuryRecord>
ZrGuiInterfaceInjuryDetails::CopyInjuries(const ZrInjuryManager* manager, const ZrPlayerBaseEntity* player)
{
    std::vector<InjuryRecord> out;
    if (!manager || !player)
        return out;
    for (const ZrInjuryManager::CopiedInjury& copied : manager->CopyPlayerInjuries(player)) {
        InjuryRecord record;
        record.m_kInjuryId = copied.m_kInjuryId;
        record.m_uUnitsLeft = copied.m_uUnitsLeft;
        record.m_uTotalUnits = copied.m_uTotalUnits;
        record.m_uOrdering = copied.m_uOrdering;
        ZrInjuryManager::InjuryInfo info;
        if (manager->FindInjuryInfo(copied.m_kInjuryId, &info)) {
            record.m_bDefined = true;
            record.m_strTitle = info.m_strName;
            record.m_strDescription = info.m_strDescription;
            record.m_uSeriousness = info.m_uSeriousness;
            record.m_uBodyPart = info.m_uCategory;
        }
        out.push_back(record);
    }
    return out;
}

bool ZrGuiInterfaceInjuryDetails::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return HasLoadJob() || m_kLoaded;
}

void ZrGuiInterfaceInjuryDetails::LoadLayoutJob()
{
    m_kLoaded = LoadGuiFile(ZrPath(u"Flash\\Gui\\ZrGuiInjuryDetails.xml"));
    if (!m_kLoaded || !FindChildWindow(m_kLoaded.Get(), ZrString8("PlayerStatistics"), true)) {
        ZR_LOG_ERROR("%s", "Unable to find PlayerStatistics GUI widget\n");
        m_kLoaded = nullptr;
    }
    SetStatus(LOADED);
}

void ZrGuiInterfaceInjuryDetails::OnLoadJobEnded()
{
    ZrGuiWidget* root = m_kLoaded ? FindChildWindow(m_kLoaded.Get(), ZrString8("PlayerStatistics"), true) : nullptr;
    if (!root)
        return;
    AddOnPickModel(m_kLoaded.Get(), nullptr, 1);
    ZrPlayerBaseEntity* player = m_kPlayer.Get();
    ZrString16 name;
    u32 foot = 0;
    if (player && player->GetDataComponent()) {
        const ZrPlayerData& data = player->GetDataComponent()->GetPlayerData();
        name = data.GetDisplayName();
        foot = data.GetPreferredFoot();
    }
    const ZrInjuryManager* injuries = player ? player->GetInjuryManager() : nullptr;
    Fill(root, name, foot, CopyInjuries(injuries, player), ZrInjuryManager::GetUnitsPerDay());
}

void ZrGuiInterfaceInjuryDetails::MarkCompleted()
{
    ZrGui3dInterface::MarkCompleted();
    ZrGuiGeneric3dWindow::ShowAtCompletion(*this);
}

void ZrGuiInterfaceInjuryDetails::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    ZrGuiManager* manager = ZrGuiManager::Get();
    if (visible && !m_bShown)
        m_pShownOver = manager ? manager->GetTopModal() : nullptr;
    // Over a window still open, the camera stays where both are seen.
    if (!visible && m_bShown && m_pShownOver && manager && manager->IsOpen(m_pShownOver))
        SetCameraController(nullptr);
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    // Placed at an anchor, else in the injury list's place (which it covers), where the camera comes to the panel.
    placement.m_pModel = GetItemCount() ? GetItem(0).m_kModel->GetSceneGraphRoot() : nullptr;
    placement.m_pVolume = "InjuriesListMenu";
    placement.m_pCamera = "InjuryListPanelCamera";
    ZrGuiGeneric3dWindow::RunSequenceOnChange(*this, visible, placement, m_bShown);
}

void ZrGuiInterfaceInjuryDetails::Detach()
{
    SetVisible(false);
    m_pShownOver = nullptr;
    ZrGuiGeneric3dWindow::FinishClose(*this);
    m_bShown = false;
    Unbind();
    ZrGui3dInterface::Detach();
}

ZrGuiWidget* ZrGuiInterfaceInjuryDetails::Find(const char* name) const
{
    return m_kRoot ? m_kRoot->FindChild(ZrString8(name)) : nullptr;
}

void ZrGuiInterfaceInjuryDetails::Fill(ZrGuiWidget* root, const ZrStringBase16& name, u32 preferredFoot,
                                       const std::vector<InjuryRecord>& injuries, u32 unitsPerDay)
{
    Unbind();
    m_kRoot = root;
    m_aInjuries = injuries;
    m_uUnitsPerDay = unitsPerDay ? unitsPerDay : 1;
    m_uShown = NO_INJURY;
    if (!root)
        return;
    m_pCancel = DetailsAs<ZrGuiButton>(Find("Cancel"));
    if (m_pCancel)
        m_pCancel->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceInjuryDetails::OnCancel>(this));
    else
        ZR_LOG_ERROR("%s", "Unable to find Cancel GUI widget\n");
    for (u32 i = 0; i < BODY_PART_COUNT; ++i) {
        m_auIcons[i] = 0;
        m_apButtons[i] = DetailsAs<ZrGuiIconButton>(Find(BUTTON_NAMES[i]));
        if (!m_apButtons[i]) {
            ZR_LOG_ERROR("Unable to find %s GUI widget\n", BUTTON_NAMES[i]);
            continue;
        }
        DetailsSetUserValue(m_apButtons[i], NO_INJURY);
        m_apButtons[i]->AddEventListHandler(4, ZrBind<&ZrGuiInterfaceInjuryDetails::OnBodyPart>(this));
    }
    if (ZrGuiLabel* label = DetailsAs<ZrGuiLabel>(Find("PlayerName")))
        label->SetText(name);
    const u32 recent = PickMostRecent(m_aInjuries);
    for (u32 i = 0; i < m_aInjuries.size(); ++i) {
        const InjuryRecord& injury = m_aInjuries[i];
        if (!injury.m_bDefined)
            continue;
        const u32 button = BodyPartButton(injury.m_uBodyPart, preferredFoot);
        if (button == NO_BUTTON || !m_apButtons[button])
            continue;
        // A later injury of the same part overwrites an earlier one.
        m_auIcons[button] = SeriousnessIcon(injury.m_uSeriousness);
        m_apButtons[button]->SetIconIndex(m_auIcons[button]);
        DetailsSetUserValue(m_apButtons[button], i);
        if (i == recent)
            ShowInjury(m_apButtons[button]);
    }
}

void ZrGuiInterfaceInjuryDetails::ShowInjury(ZrGuiWidget* button)
{
    if (!button)
        return;
    const u32 index = DetailsUserValue(button);
    if (index >= m_aInjuries.size())
        return;
    const InjuryRecord& injury = m_aInjuries[index];
    m_uShown = index;
    if (ZrGuiLabel* title = DetailsAs<ZrGuiLabel>(Find("InjuryTitle")))
        title->SetText(injury.m_strTitle);
    if (ZrGuiLabel* text = DetailsAs<ZrGuiLabel>(Find("InjuryText")))
        text->SetTextId(injury.m_strDescription);
    if (ZrGuiLabel* days = DetailsAs<ZrGuiLabel>(Find("RecoveryDays"))) {
        const std::string number = std::to_string(DaysLeft(injury.m_uUnitsLeft, m_uUnitsPerDay));
        days->SetText(ZrGuiWidget::Descriptor::Widen(ZrString8(number.c_str())));
    }
    if (auto* bar = DetailsAs<ZrGuiStatusIndicator>(Find("RecoveryIndicator")))
        bar->SetValueFraction(injury.m_uUnitsLeft && injury.m_uTotalUnits
                                  ? static_cast<f32>(injury.m_uUnitsLeft) / static_cast<f32>(injury.m_uTotalUnits)
                                  : 0.0f);
}

void ZrGuiInterfaceInjuryDetails::Unbind()
{
    if (m_pCancel)
        m_pCancel->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceInjuryDetails::OnCancel>(this));
    m_pCancel = nullptr;
    for (ZrGuiIconButton*& button : m_apButtons) {
        if (button)
            button->RemoveEventListHandler(4, ZrBind<&ZrGuiInterfaceInjuryDetails::OnBodyPart>(this));
        button = nullptr;
    }
    m_kRoot = nullptr;
}

void ZrGuiInterfaceInjuryDetails::OnCancel(ZrGuiWidget*, i32)
{
    DetailsClose(this);
}

void ZrGuiInterfaceInjuryDetails::OnBodyPart(ZrGuiWidget* widget, i32)
{
    ShowInjury(widget);
}
