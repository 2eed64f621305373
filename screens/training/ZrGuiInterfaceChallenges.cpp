// ZrGuiInterfaceChallenges: the branches' slot buttons and their scrolling, and the chosen branch's details.
#include "screens/training/ZrGuiInterfaceChallenges.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "club/progress/ZrChallenge.h"
#include "club/progress/ZrChallengeManager.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/training/ZrGuiTrainingSettings.h"

#include <string>

namespace
{
constexpr const char* CHALLENGES_LAYOUT = "Flash/Gui/Quest/LogChallenges.xml";

template <class T>
T* ChallengesWidget(ZrGuiWidget* root, const std::string& name)
{
    ZrGuiWidget* widget = root ? root->FindChild(ZrString8(name.c_str())) : nullptr;
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

ZrString16 ChallengesDecimal(i64 value)
{
    const std::string digits = std::to_string(value);
    return ZrString16(std::u16string(digits.begin(), digits.end()).c_str());
}

void ChallengesShow(ZrGuiWidget* widget, bool shown)
{
    if (widget)
        widget->SetVisible(shown);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceChallenges, "ZrGuiInterfaceChallenges", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceChallenges, 6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR,
                             nullptr)

ZrGuiInterfaceChallenges::ZrGuiInterfaceChallenges(ZrLevel* level)
{
    SetName(ZrString8("Challenges"));
    SetLevel(level);
}

ZrGuiInterfaceChallenges::~ZrGuiInterfaceChallenges()
{
    WaitLoadJob();
    Unbind();
}

bool ZrGuiInterfaceChallenges::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiInterfaceChallenges::LoadLayoutJob()
{
    m_kLoaded = LoadGuiFile(ZrPath(u"Flash\\Gui\\Quest\\LogChallenges.xml"));
    m_bLayoutMissing = !m_kLoaded;
    if (m_kLoaded)
        Bind(m_kLoaded->GetWindow());
    SetStatus(LOADED);
}

void ZrGuiInterfaceChallenges::MarkCompleted()
{
    if (m_kLoaded && GetItemCount() == 0)
        AddOnPickModel(m_kLoaded.Get(), nullptr, 1);
    if (!m_pChallenges && GetLevel())
        m_pChallenges = static_cast<ZrChallengeManager*>(
            GetLevel()->GetComponentByRtti(ZrChallengeManager::GetStaticRtti()));
    Fill();
    ZrGui3dInterface::MarkCompleted();
    ZrGuiGeneric3dWindow::ShowAtCompletion(*this);
}

void ZrGuiInterfaceChallenges::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    placement.m_pModel = GetItemCount() ? GetItem(0).m_kModel->GetSceneGraphRoot() : nullptr;
    placement.m_pVolume = "ClubInfoPanelVolume";
    placement.m_pCamera = "MarketPanelCamera";
    ZrGuiGeneric3dWindow::RunSequenceOnChange(*this, visible, placement, m_bShown);
}

void ZrGuiInterfaceChallenges::Update()
{
    ZrGui3dInterface::Update();
    if (ZrGuiGeneric3dWindow::RefuseWithoutLayout(*this, m_bLayoutMissing, CHALLENGES_LAYOUT))
        return;
    if (!IsPaused() && g_kTrainingTriggerPadB.GetBoolValue())
        Close();
}

void ZrGuiInterfaceChallenges::Detach()
{
    SetVisible(false);
    ZrGuiGeneric3dWindow::FinishClose(*this);
    m_bShown = false;
    Unbind();
    m_kLoaded = nullptr;
    ZrGui3dInterface::Detach();
}

void ZrGuiInterfaceChallenges::Bind(ZrGuiWidget* root)
{
    Unbind();
    m_kRoot = root;
    if (!root)
        return;
    m_pCancel = ChallengesWidget<ZrGuiButton>(root, "Cancel");
    m_pScroll = ChallengesWidget<ZrGuiScrollBar>(root, "ScrollBar");
    for (u32 i = 0; i < SLOT_COUNT; ++i)
        m_apSlots[i] = ChallengesWidget<ZrGuiRadioButton>(root, "SlotButton" + std::to_string(i + 1));
    m_pSuccess = ChallengesWidget<ZrGuiLabel>(root, "SuccessCounter");
    for (u32 n = 1; n <= MAX_TARGETS; ++n) {
        m_apTargetPanels[n - 1] = ChallengesWidget<ZrGuiPanel>(root, "targetPanel" + std::to_string(n));
        for (u32 j = 1; j <= n; ++j) {
            const std::string row = std::to_string(n), index = std::to_string(j);
            m_apTargetLabels[n - 1][j - 1] = ChallengesWidget<ZrGuiLabel>(root, "Target" + row + "Label" + index);
            m_apTargetIcons[n - 1][j - 1] = ChallengesWidget<ZrGuiMultiIcon>(root, "Target" + row + "MultiIcon" + index);
        }
    }
    m_pApproved = ChallengesWidget<ZrGuiPanel>(root, "ApprovedPanel");
    m_pTitle = ChallengesWidget<ZrGuiLabel>(root, "QuestTitleLabel");
    m_pCaption = ChallengesWidget<ZrGuiLabel>(root, "CaptionText");
    m_pMin = ChallengesWidget<ZrGuiLabel>(root, "MinValueLabel");
    m_pMax = ChallengesWidget<ZrGuiLabel>(root, "MaxValueLabel");
    m_pMoving = ChallengesWidget<ZrGuiLabel>(root, "movingCounterLabel");
    m_pIndicator = ChallengesWidget<ZrGuiStatusIndicator>(root, "CurrentValueIndicator");
    BindHandlers(true);
}

void ZrGuiInterfaceChallenges::Unbind()
{
    BindHandlers(false);
    m_pCancel = nullptr;
    m_pScroll = nullptr;
    for (ZrGuiRadioButton*& slot : m_apSlots)
        slot = nullptr;
    for (u32 n = 0; n < MAX_TARGETS; ++n) {
        m_apTargetPanels[n] = nullptr;
        for (u32 j = 0; j < MAX_TARGETS; ++j)
            m_apTargetLabels[n][j] = nullptr, m_apTargetIcons[n][j] = nullptr;
    }
    m_pSuccess = m_pTitle = m_pCaption = m_pMin = m_pMax = m_pMoving = nullptr;
    m_pApproved = nullptr;
    m_pIndicator = nullptr;
    m_kRoot = nullptr;
}

void ZrGuiInterfaceChallenges::BindHandlers(bool on)
{
    if (on == m_bBound)
        return;
    m_bBound = on;
    const ZrGuiHandler cancel = ZrBind<&ZrGuiInterfaceChallenges::OnCancel>(this);
    const ZrGuiHandler scroll = ZrBind<&ZrGuiInterfaceChallenges::OnScrollEvent>(this);
    const ZrGuiHandler slot = ZrBind<&ZrGuiInterfaceChallenges::OnSlotEvent>(this);
    if (m_pCancel) {
        if (on)
            m_pCancel->AddButtonHandler(ZrGuiButton::EVENT_CLICK, cancel);
        else
            m_pCancel->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, cancel);
    }
    if (m_pScroll) {
        if (on)
            m_pScroll->AddPositionHandler(scroll);
        else
            m_pScroll->RemovePositionHandler(scroll);
    }
    for (ZrGuiRadioButton* button : m_apSlots)
        if (button) {
            if (on)
                button->AddButtonHandler(ZrGuiButton::EVENT_SELECTED, slot);
            else
                button->RemoveButtonHandler(ZrGuiButton::EVENT_SELECTED, slot);
        }
}

u32 ZrGuiInterfaceChallenges::GetBranchCount() const
{
    return m_pChallenges ? static_cast<u32>(m_pChallenges->m_kChallengeBranches.size()) : 0u;
}

void ZrGuiInterfaceChallenges::Fill()
{
    if (m_pSuccess)
        m_pSuccess->SetText(ChallengesDecimal(m_pChallenges ? m_pChallenges->GetAwardedChallenges() : 0));
    const u32 branches = GetBranchCount();
    m_uScrollRange = branches > SLOT_COUNT ? branches - SLOT_COUNT : 0;
    if (m_pScroll)
        m_pScroll->SetPageAndRange(SLOT_COUNT, m_uScrollRange);
    m_uFirstBranch = 0;
    m_iSelectedSlot = 0;
    FillSlotButtons();
    if (branches == 0) {
        ClearDetails();
        return;
    }
    for (u32 i = 0; i < SLOT_COUNT; ++i)
        if (m_apSlots[i])
            m_apSlots[i]->SetSelected(i == 0);
    ShowBranch(0);
}

void ZrGuiInterfaceChallenges::FillSlotButtons()
{
    const u32 branches = GetBranchCount();
    for (u32 i = 0; i < SLOT_COUNT; ++i) {
        ZrGuiRadioButton* button = m_apSlots[i];
        if (!button)
            continue;
        const u32 branch = m_uFirstBranch + i;
        if (branch >= branches) {
            button->SetDisabled(true);
            button->SetTextKey(ZrString8(""));
            continue;
        }
        button->SetDisabled(false);
        button->SetTextKey(m_pChallenges->m_kChallengeBranches[branch].m_strTopic);
    }
}

void ZrGuiInterfaceChallenges::OnScroll(i32 position)
{
    const i32 clamped = position < 0 ? 0 : (u32(position) > m_uScrollRange ? i32(m_uScrollRange) : position);
    // The selection stays on its branch.
    m_iSelectedSlot += static_cast<i32>(m_uFirstBranch) - clamped;
    m_uFirstBranch = static_cast<u32>(clamped);
    for (u32 i = 0; i < SLOT_COUNT; ++i)
        if (m_apSlots[i])
            m_apSlots[i]->SetSelected(static_cast<i32>(i) == m_iSelectedSlot);
    FillSlotButtons();
}

void ZrGuiInterfaceChallenges::OnSlot(u32 slot, bool selected)
{
    if (slot >= SLOT_COUNT)
        return;
    if (!selected) {
        if (m_apSlots[slot])
            m_apSlots[slot]->SetFocussed(false);
        return;
    }
    m_iSelectedSlot = static_cast<i32>(slot);
    if (m_uFirstBranch + slot < GetBranchCount())
        ShowBranch(m_uFirstBranch + slot);
}

i32 ZrGuiInterfaceChallenges::ClampToTarget(i32 value, i32 target)
{
    if (value < 0)
        return 0;
    return target > 0 && value > target ? target : (target <= 0 ? 0 : value);
}

i32 ZrGuiInterfaceChallenges::CurrentValue(const ZrChallenge& challenge)
{
    const i32 value = challenge.m_bCompleted ? challenge.m_iValue : challenge.GetProgress();
    return ClampToTarget(value, challenge.m_iValue);
}

void ZrGuiInterfaceChallenges::ClearDetails()
{
    m_iShownBranch = NO_BRANCH;
    for (ZrGuiPanel* panel : m_apTargetPanels)
        ChallengesShow(panel, false);
    for (ZrGuiWidget* widget : {static_cast<ZrGuiWidget*>(m_pApproved), static_cast<ZrGuiWidget*>(m_pTitle),
                                static_cast<ZrGuiWidget*>(m_pCaption), static_cast<ZrGuiWidget*>(m_pMin),
                                static_cast<ZrGuiWidget*>(m_pMax), static_cast<ZrGuiWidget*>(m_pMoving)})
        ChallengesShow(widget, false);
    if (m_pIndicator) {
        m_pIndicator->SetMinimum(0);
        m_pIndicator->SetMaximum(0);
        m_pIndicator->SetFlashPropertyInt(ZrGuiStatusIndicator::PROPERTY_VALUE, 0);
    }
}

void ZrGuiInterfaceChallenges::ShowChallenge(const ZrChallenge& challenge, bool approved)
{
    ChallengesShow(m_pApproved, approved);
    if (m_pTitle) {
        m_pTitle->SetTextId(challenge.m_strTopic);
        m_pTitle->SetVisible(true);
    }
    if (m_pCaption) {
        m_pCaption->SetTextId(challenge.m_strDescription);
        m_pCaption->SetVisible(true);
    }
    const i32 value = CurrentValue(challenge);
    const std::pair<ZrGuiLabel*, i64> numbers[] = {{m_pMin, 0}, {m_pMax, challenge.m_iValue}, {m_pMoving, value}};
    for (const auto& [label, number] : numbers)
        if (label) {
            label->SetText(ChallengesDecimal(number));
            label->SetVisible(true);
        }
    if (m_pIndicator) {
        m_pIndicator->SetMinimum(0);
        m_pIndicator->SetMaximum(challenge.m_iValue);
        m_pIndicator->SetFlashPropertyInt(ZrGuiStatusIndicator::PROPERTY_VALUE, value);
    }
}

void ZrGuiInterfaceChallenges::ShowBranch(u32 branch)
{
    if (!m_pChallenges || branch >= GetBranchCount())
        return;
    const ZrChallengeManager::ZrChallengeBranch& shown = m_pChallenges->m_kChallengeBranches[branch];
    const size_t count = shown.m_kChallenges.size();
    if (count == 0) {
        ClearDetails();
        return;
    }
    m_iShownBranch = static_cast<i32>(branch);
    const size_t current = shown.m_uCurrent < count ? shown.m_uCurrent : count - 1;
    ShowChallenge(shown.m_kChallenges[current], shown.m_kChallenges.back().m_bAwarded);
    // Only the row of the branch's size shows; a branch of more than five shows its first five.
    const u32 n = count < MAX_TARGETS ? static_cast<u32>(count) : MAX_TARGETS;
    for (u32 k = 1; k <= MAX_TARGETS; ++k)
        ChallengesShow(m_apTargetPanels[k - 1], k == n);
    for (u32 j = 0; j < n; ++j) {
        const ZrChallenge& challenge = shown.m_kChallenges[j];
        if (ZrGuiLabel* label = m_apTargetLabels[n - 1][j]) {
            label->SetText(ChallengesDecimal(challenge.m_iValue));
            label->SetDisabled(challenge.m_bAwarded);
        }
        if (ZrGuiMultiIcon* icon = m_apTargetIcons[n - 1][j])
            icon->SetIcon(challenge.m_bAwarded ? 2 : 1);
    }
}

void ZrGuiInterfaceChallenges::Close()
{
    ++m_uCloseCount;
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(this))
        manager->CloseInterface(this);
}

void ZrGuiInterfaceChallenges::OnCancel(ZrGuiWidget*, i32)
{
    Close();
}

void ZrGuiInterfaceChallenges::OnScrollEvent(ZrGuiWidget*, i32 position)
{
    OnScroll(position);
}

void ZrGuiInterfaceChallenges::OnSlotEvent(ZrGuiWidget* button, i32 selected)
{
    for (u32 i = 0; i < SLOT_COUNT; ++i)
        if (m_apSlots[i] && m_apSlots[i] == button)
            OnSlot(i, selected != 0);
}
