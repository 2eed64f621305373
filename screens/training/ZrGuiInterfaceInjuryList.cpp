// ZrGuiInterfaceInjuryList: the injured players' rows, rebuilt on the injury manager's changes, and their clicks.
#include "screens/training/ZrGuiInterfaceInjuryList.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrInjuryManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrPlayerData.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiScrollingList.h"
#include "gui/ZrGuiTooltipBar.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/club/ZrGuiInterfaceInjuryDetails.h"
#include "screens/club/ZrGuiWidgetHelpers.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <string>

namespace
{
constexpr u32 INJURY_LIST_TEXTS = ZrSettings::CATEGORY_LOCALISED;
ZR_SETTING_UCS2(s_strDaysLeftHint0, "ZR_GUI_INJURY_LIST_DAYS_LEFT_HINT0", INJURY_LIST_TEXTS, u"Days left");
ZR_SETTING_UCS2(s_strDaysLeftHint1, "ZR_GUI_INJURY_LIST_DAYS_LEFT_HINT1", INJURY_LIST_TEXTS, u"Treatment");
ZR_SETTING_UCS2(s_strAwaiting, "ZR_GUI_INJURY_LIST_AWAITING", INJURY_LIST_TEXTS, u"Awaiting diagnosis");
ZR_SETTING_UCS2(s_strNoInjuries, "ZR_GUI_INJURY_LIST_EMPTY", INJURY_LIST_TEXTS, u"No injured players");
ZR_SETTING_UCS2(s_strAssigned, "ZR_GUI_INJURY_LIST_ASSIGNED", INJURY_LIST_TEXTS, u"In treatment");
ZR_SETTING_UCS2(s_strNotAssigned, "ZR_GUI_INJURY_LIST_NOTASSIGNED", INJURY_LIST_TEXTS, u"Not assigned");
ZR_SETTING_UCS2(s_strNonDiagnosed, "ZR_GUI_PHYSIO_PLAYER_NONDIAGNOSED", INJURY_LIST_TEXTS,
                u"The physiotherapist has not examined this player yet");

template <class T>
T* ListAs(ZrGuiWidget* widget)
{
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

std::u16string Decimal(u64 value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceInjuryList, "ZrGuiInterfaceInjuryList", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceInjuryList, 6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR,
                             nullptr)

ZrGuiInterfaceInjuryList::ZrGuiInterfaceInjuryList(ZrLevel* level)
{
    SetName(ZrString8("InjuryList"));
    SetLevel(level);
    if (level) {
        m_pInjuries = static_cast<ZrInjuryManager*>(level->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()));
        m_pExercises = static_cast<ZrTrainingExerciseManager*>(
            level->GetComponentByRtti(ZrTrainingExerciseManager::GetStaticRtti()));
    }
}

ZrGuiInterfaceInjuryList::~ZrGuiInterfaceInjuryList()
{
    WaitLoadJob();
    Subscribe(false);
    Unbind();
}

bool ZrGuiInterfaceInjuryList::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiInterfaceInjuryList::LoadLayoutJob()
{
    m_kLoaded = LoadGuiFile(ZrPath(u"Flash\\Gui\\ZrGuiInjuryList.xml"));
    if (ZrGuiWindow* root = m_kLoaded ? FindChildWindow(m_kLoaded.Get(), ZrString8("PlayerStatistics"), true) : nullptr)
        Bind(root);
    else
        ZR_LOG_ERROR("%s", "Unable to find PlayerStatistics GUI widget\n");
    SetStatus(LOADED);
}

void ZrGuiInterfaceInjuryList::MarkCompleted()
{
    if (m_kLoaded && GetItemCount() == 0)
        AddOnPickModel(m_kLoaded.Get(), nullptr, 1);
    Refresh();
    Subscribe(true);
    ZrGui3dInterface::MarkCompleted();
    ZrGuiGeneric3dWindow::ShowAtCompletion(*this);
}

void ZrGuiInterfaceInjuryList::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    placement.m_pModel = GetItemCount() ? GetItem(0).m_kModel->GetSceneGraphRoot() : nullptr;
    placement.m_pVolume = "InjuriesListMenu";
    placement.m_pCamera = "InjuryListPanelCamera";
    ZrGuiGeneric3dWindow::RunSequenceOnChange(*this, visible, placement, m_bShown);
}

void ZrGuiInterfaceInjuryList::Detach()
{
    SetVisible(false);
    ZrGuiGeneric3dWindow::FinishClose(*this);
    m_bShown = false;
    Subscribe(false);
    Unbind();
    m_kLoaded = nullptr;
    m_aPlayers.clear();
    ZrGui3dInterface::Detach();
}

void ZrGuiInterfaceInjuryList::Bind(ZrGuiWidget* root)
{
    Unbind();
    m_kRoot = root;
    if (!root)
        return;
    m_pCancel = ListAs<ZrGuiButton>(root->FindChild(ZrString8("Cancel")));
    m_pList = ListAs<ZrGuiScrollingList>(root->FindChild(ZrString8("PlayersInjuryScrollingList")));
    if (m_pCancel)
        m_pCancel->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceInjuryList::OnCancel>(this));
    else
        ZR_LOG_ERROR("%s", "Unable to find Cancel GUI widget\n");
    if (m_pList)
        m_pList->AddListHandler(516, ZrBind<&ZrGuiInterfaceInjuryList::OnRow>(this));
    else
        ZR_LOG_ERROR("%s", "Unable to find PlayersInjuryScrollingList GUI widget\n");
}

void ZrGuiInterfaceInjuryList::Unbind()
{
    if (m_pCancel)
        m_pCancel->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceInjuryList::OnCancel>(this));
    if (m_pList)
        m_pList->RemoveListHandler(516, ZrBind<&ZrGuiInterfaceInjuryList::OnRow>(this));
    m_pCancel = nullptr;
    m_pList = nullptr;
    m_kRoot = nullptr;
}

void ZrGuiInterfaceInjuryList::SetInjuryManager(ZrInjuryManager* manager)
{
    const bool subscribed = m_bSubscribed;
    Subscribe(false);
    m_pInjuries = manager;
    if (subscribed)
        Subscribe(true);
}

void ZrGuiInterfaceInjuryList::Subscribe(bool on)
{
    if (on == m_bSubscribed || !m_pInjuries)
        return;
    m_bSubscribed = on;
    const ZrDelegate changed(this, &OnInjuriesChanged);
    if (on) {
        m_pInjuries->m_kOnPlayerInjured.Add(changed);
        m_pInjuries->m_kOnExamine.Add(changed);
    } else {
        m_pInjuries->m_kOnPlayerInjured.Remove(changed);
        m_pInjuries->m_kOnExamine.Remove(changed);
    }
}

ZrString16 ZrGuiInterfaceInjuryList::DaysText(u32 units, u32 perDay)
{
    const u32 days = ZrGuiInterfaceInjuryDetails::DaysLeft(units, perDay);
    const std::u16string text = Decimal(days) + u" (" + Decimal((static_cast<u64>(days) + 1) / 2) + u")";
    return ZrString16(text.c_str());
}

u32 ZrGuiInterfaceInjuryList::CurrentUnits(const ZrInjuryManager& manager, const ZrPlayerBaseEntity* player)
{
    return CurrentUnitsOf(manager.CopyPlayerInjuries(player));
}

u32 ZrGuiInterfaceInjuryList::CurrentUnitsOf(const std::vector<ZrInjuryManager::CopiedInjury>& injuries)
{
    u32 best = 0, units = 0;
    for (const ZrInjuryManager::CopiedInjury& injury : injuries)
        if (injury.m_uOrdering > best) {
            best = injury.m_uOrdering;
            units = injury.m_uUnitsLeft;
        }
    return units;
}

bool ZrGuiInterfaceInjuryList::IsInTreatment(const ZrPlayerBaseEntity* player) const
{
    const ZrTrainingExercise* exercise =
        m_pExercises && player ? m_pExercises->GetAssignedTrainingExerciseOfPlayer(player) : nullptr;
    return exercise &&
           exercise->GetExerciseType() == ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PHYSIO_TREATMENT;
}

bool ZrGuiInterfaceInjuryList::IsAwaitingDiagnosis(const ZrPlayerBaseEntity* player) const
{
    return player && player->IsInInjuredAnimationCondition();
}

void ZrGuiInterfaceInjuryList::Refresh()
{
    m_aRows.clear();
    m_aPlayers.clear();
    if (m_pInjuries) {
        // Each player once, in the order of his last entry.
        const auto& entries = m_pInjuries->GetInjuredPlayers();
        for (size_t i = 0; i < entries.size(); ++i) {
            ZrPlayerBaseEntity* player = entries[i].m_kEntity.Get();
            bool later = false;
            for (size_t j = i + 1; j < entries.size() && !later; ++j)
                later = entries[j].m_kEntity.Get() == player;
            if (!later && player)
                m_aPlayers.push_back(ZrRefPtr<ZrPlayerBaseEntity>(player));
        }
    }
    const u32 perDay = ZrInjuryManager::GetUnitsPerDay();
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : m_aPlayers) {
        Row row;
        if (player->GetDataComponent())
            row.m_strName = player->GetDataComponent()->GetPlayerData().GetDisplayName();
        row.m_strDays = ZrString16(s_strDaysLeftHint0);
        row.m_strStatus = ZrString16(s_strDaysLeftHint1);
        if (IsAwaitingDiagnosis(player.Get())) {
            row.m_strDays = ZrString16();
            row.m_strStatus = ZrString16(s_strAwaiting);
        } else {
            row.m_strDays = DaysText(CurrentUnits(*m_pInjuries, player.Get()), perDay);
            row.m_strStatus = ZrString16(IsInTreatment(player.Get()) ? s_strAssigned : s_strNotAssigned);
        }
        m_aRows.push_back(row);
    }
    // An empty list says so.
    if (m_kRoot)
        if (ZrGuiWidget* none = m_kRoot->FindChild(ZrString8("NoInjuriesLabel")))
            none->SetVisible(m_aRows.empty());
    if (!m_pList)
        return;
    std::vector<ZrFlashValue> rows;
    for (const Row& row : m_aRows) {
        std::vector<ZrFlashValue> cells(3);
        cells[0].SetString(row.m_strName);
        cells[1].SetString(row.m_strDays);
        cells[2].SetString(row.m_strStatus);
        ZrFlashValue value;
        value.SetArray(cells);
        rows.push_back(value);
    }
    m_pList->SetListData(rows);
}

bool ZrGuiInterfaceInjuryList::OnRowClicked(i32 row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_aPlayers.size())
        return false;
    ZrPlayerBaseEntity* player = m_aPlayers[static_cast<size_t>(row)].Get();
    ZrGuiTooltipBar* tooltip = m_pList ? FindChildTooltipBar(m_pList, ZrString8("TooltipBar")) : nullptr;
    if (IsAwaitingDiagnosis(player)) {
        m_strTooltipKey = ZrString8("ZR_GUI_PHYSIO_PLAYER_NONDIAGNOSED");
        if (tooltip)
            SetTooltipTextKey(tooltip, m_strTooltipKey);
        return false;
    }
    ZrRefPtr<ZrGuiInterfaceInjuryDetails> details(new ZrGuiInterfaceInjuryDetails(GetLevel(), player));
    details->SetCameraController(GetCameraController());
    m_kLastOpened = details.Get();
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->OpenInterface(details.Get());
    m_strTooltipKey = ZrString8("");
    if (tooltip)
        SetTooltipTextKey(tooltip, m_strTooltipKey);
    return true;
}

void ZrGuiInterfaceInjuryList::OnCancel(ZrGuiWidget*, i32)
{
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(this))
        manager->CloseInterface(this);
    else
        Detach();
}

void ZrGuiInterfaceInjuryList::OnRow(ZrGuiWidget*, i32 row)
{
    OnRowClicked(row);
}

void ZrGuiInterfaceInjuryList::OnInjuriesChanged(void* self, void*, void*)
{
    static_cast<ZrGuiInterfaceInjuryList*>(self)->Refresh();
}
