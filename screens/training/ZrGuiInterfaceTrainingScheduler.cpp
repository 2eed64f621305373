// ZrGuiInterfaceTrainingScheduler: the scheduler's three pages, its save through the exercise manager and the load
// page's placeholders.
#include "screens/training/ZrGuiInterfaceTrainingScheduler.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrProcessStart.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrVec3.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiTextInput.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/club/ZrGuiWidgetHelpers.h"
#include "screens/training/ZrGuiTrainingSettings.h"
#include "training/ZrTrainingExerciseManager.h"

#include <string>
#include <vector>

namespace
{
ZR_SETTING_UCS2(s_strSchedulerSaveFailed, "ZR_GUI_TRAINING_SCHEDULER_SAVE_FAILED", ZrSettings::CATEGORY_LOCALISED,
                u"The training schedule could not be saved");
const char16_t* const SCHEDULER_MOVIES[ZrGuiInterfaceTrainingScheduler::MOVIE_COUNT] = {
    u"Flash\\Gui\\TrainingScheduler\\ZrGuiTrainingScheduler.xml",
    u"Flash\\Gui\\TrainingScheduler\\ZrGuiTrainingSchedulerSaveAs.xml",
    u"Flash\\Gui\\TrainingScheduler\\ZrGuiTrainingSchedulerLoad.xml"};
constexpr const char* SCHEDULER_LAYOUT = "Flash/Gui/TrainingScheduler/ZrGuiTrainingScheduler.xml";

template <class T>
T* SchedulerWidget(ZrGuiWidget* root, const std::string& name)
{
    ZrGuiWidget* widget = root ? root->FindChild(ZrString8(name.c_str())) : nullptr;
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

// The load page's labels, icon buttons and multi-icons, each showing its placeholder.
std::vector<std::string> SchedulerNumbered(const char* stem, u32 first, u32 last, const char* tail = "")
{
    std::vector<std::string> names;
    for (u32 i = first; i <= last; ++i)
        names.push_back(stem + std::to_string(i) + tail);
    return names;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceTrainingScheduler, "ZrGuiInterfaceTrainingScheduler", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceTrainingScheduler,
                             6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR, nullptr)

ZrGuiInterfaceTrainingScheduler::ZrGuiInterfaceTrainingScheduler(ZrLevel* level)
{
    SetName(ZrString8("TrainingScheduler"));
    SetLevel(level);
}

ZrGuiInterfaceTrainingScheduler::~ZrGuiInterfaceTrainingScheduler()
{
    WaitLoadJob();
    Unbind();
}

bool ZrGuiInterfaceTrainingScheduler::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiInterfaceTrainingScheduler::LoadLayoutJob()
{
    for (u32 i = 0; i < MOVIE_COUNT; ++i)
        m_akMovies[i] = LoadGuiFile(ZrPath(SCHEDULER_MOVIES[i]));
    m_bLayoutMissing = !m_akMovies[0];
    const auto window = [this](u32 i) -> ZrGuiWidget* {
        return m_akMovies[i] ? FindChildWindow(m_akMovies[i].Get(), ZrString8("PlayerStatistics"), true) : nullptr;
    };
    Bind(window(0), window(1), window(2));
    FillLoadPage();
    SetStatus(LOADED);
}

void ZrGuiInterfaceTrainingScheduler::MarkCompleted()
{
    if (GetItemCount() == 0)
        for (const ZrRefPtr<ZrGuiMovie>& movie : m_akMovies)
            if (movie)
                AddOnPickModel(movie.Get(), nullptr, 1);
    if (!m_pExercises && GetLevel())
        m_pExercises = static_cast<ZrTrainingExerciseManager*>(
            GetLevel()->GetComponentByRtti(ZrTrainingExerciseManager::GetStaticRtti()));
    m_ePage = PAGE_MAIN;
    ShowPage(PAGE_MAIN, true);
    ShowPage(PAGE_SAVE_AS, false);
    ShowPage(PAGE_LOAD, false);
    ShowFailure(false);
    ZrGui3dInterface::MarkCompleted();
    ZrGuiGeneric3dWindow::ShowAtCompletion(*this);
}

void ZrGuiInterfaceTrainingScheduler::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    placement.m_pModel = GetItemCount() ? GetItem(0).m_kModel->GetSceneGraphRoot() : nullptr;
    placement.m_pVolume = "TrainingGroundRulesPanelVolume";
    placement.m_pCamera = "TrainingSchedulerCamera";
    ZrGuiGeneric3dWindow::RunSequenceOnChange(*this, visible, placement, m_bShown);
    // The pages stand where the main page stands.
    if (visible && placement.m_pModel)
        for (u32 i = 1; i < GetItemCount(); ++i)
            if (ZrSceneGraphNode* page = GetItem(i).m_kModel ? GetItem(i).m_kModel->GetSceneGraphRoot() : nullptr) {
                page->SetLocalTranslation(placement.m_pModel->GetLocalTranslation());
                page->SetLocalRotation(placement.m_pModel->GetLocalRotation());
            }
}

void ZrGuiInterfaceTrainingScheduler::Update()
{
    ZrGui3dInterface::Update();
    if (ZrGuiGeneric3dWindow::RefuseWithoutLayout(*this, m_bLayoutMissing, SCHEDULER_LAYOUT))
        return;
    if (!IsPaused() && g_kTrainingTriggerPadB.GetBoolValue())
        Close();
}

void ZrGuiInterfaceTrainingScheduler::Detach()
{
    SetVisible(false);
    ZrGuiGeneric3dWindow::FinishClose(*this);
    m_bShown = false;
    if (m_ePage == PAGE_SAVE_AS)
        EndTextInput();
    Unbind();
    for (ZrRefPtr<ZrGuiMovie>& movie : m_akMovies)
        movie = nullptr;
    ZrGui3dInterface::Detach();
}

void ZrGuiInterfaceTrainingScheduler::Bind(ZrGuiWidget* main, ZrGuiWidget* saveAs, ZrGuiWidget* load)
{
    Unbind();
    m_akRoots[PAGE_MAIN] = main;
    m_akRoots[PAGE_SAVE_AS] = saveAs;
    m_akRoots[PAGE_LOAD] = load;
    m_pCancel = SchedulerWidget<ZrGuiButton>(main, "Cancel");
    m_pSave = SchedulerWidget<ZrGuiButton>(main, "SaveIconButton");
    m_pSaveAs = SchedulerWidget<ZrGuiButton>(main, "SaveAsIconButton");
    m_pLoad = SchedulerWidget<ZrGuiButton>(main, "LoadIconButton");
    m_pFailure = SchedulerWidget<ZrGuiLabel>(main, "SaveFailedText");
    m_apBack[0] = SchedulerWidget<ZrGuiButton>(saveAs, "Back");
    m_apBack[1] = SchedulerWidget<ZrGuiButton>(load, "Back");
    m_pNameBox = SchedulerWidget<ZrGuiTextInput>(saveAs, "box01");
    if (main && !m_pSave)
        ZR_LOG_ERROR("%s", "Unable to find SaveIconButton GUI widget\n");
    BindHandlers(true);
}

void ZrGuiInterfaceTrainingScheduler::Unbind()
{
    BindHandlers(false);
    m_pCancel = m_pSave = m_pSaveAs = m_pLoad = nullptr;
    m_apBack[0] = m_apBack[1] = nullptr;
    m_pNameBox = nullptr;
    m_pFailure = nullptr;
    for (ZrRefPtr<ZrGuiWidget>& root : m_akRoots)
        root = nullptr;
}

void ZrGuiInterfaceTrainingScheduler::BindHandlers(bool on)
{
    if (on == m_bBound)
        return;
    m_bBound = on;
    const auto button = [on](ZrGuiButton* b, const ZrGuiHandler& handler) {
        if (!b)
            return;
        if (on)
            b->AddButtonHandler(ZrGuiButton::EVENT_CLICK, handler);
        else
            b->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, handler);
    };
    button(m_pCancel, ZrBind<&ZrGuiInterfaceTrainingScheduler::OnCancelClicked>(this));
    button(m_pSave, ZrBind<&ZrGuiInterfaceTrainingScheduler::OnSaveClicked>(this));
    button(m_pSaveAs, ZrBind<&ZrGuiInterfaceTrainingScheduler::OnSaveAsClicked>(this));
    button(m_pLoad, ZrBind<&ZrGuiInterfaceTrainingScheduler::OnLoadClicked>(this));
    for (ZrGuiButton* back : m_apBack)
        button(back, ZrBind<&ZrGuiInterfaceTrainingScheduler::OnBackClicked>(this));
}

void ZrGuiInterfaceTrainingScheduler::FillLoadPage()
{
    ZrGuiWidget* load = m_akRoots[PAGE_LOAD].Get();
    if (!load)
        return;
    std::vector<std::string> labels = {"placeText", "skill1Text", "skill2Text"};
    for (const std::string& row : SchedulerNumbered("rowText", 1, 5))
        labels.push_back(row);
    for (const std::string& name : labels)
        if (auto* label = SchedulerWidget<ZrGuiLabel>(load, name))
            label->SetText(ZrString16(std::u16string(name.begin(), name.end()).c_str()));
    std::vector<std::string> icons = {"runningTrack1", "runningTrack2", "lockerRoom", "goaliePitch", "smallPitch1",
                                      "smallPitch2"};
    for (const auto& list : {SchedulerNumbered("gym", 1, 4), SchedulerNumbered("pitch1slot", 1, 11),
                             SchedulerNumbered("twoHorizontalSlot", 1, 9)})
        icons.insert(icons.end(), list.begin(), list.end());
    for (const std::string& name : icons)
        if (auto* icon = SchedulerWidget<ZrGuiMultiIcon>(load, name))
            icon->SetIcon(1);
    std::vector<std::string> buttons = {"runningTrackIcon1", "runningTrackIcon2", "lockerRoomIcon", "goaliePitchIcon",
                                        "smallPitch1Icon", "smallPitch2Icon"};
    for (const auto& list : {SchedulerNumbered("row", 1, 4), SchedulerNumbered("gym", 1, 4, "Icon"),
                             SchedulerNumbered("pitch1slot", 1, 12, "Icon")})
        buttons.insert(buttons.end(), list.begin(), list.end());
    for (const std::string& name : buttons)
        if (auto* button = SchedulerWidget<ZrGuiIconButton>(load, name))
            button->SetIconIndex(1);
}

bool ZrGuiInterfaceTrainingScheduler::IsPageShown(EPage page) const
{
    const ZrGuiWidget* root = page < MOVIE_COUNT ? m_akRoots[page].Get() : nullptr;
    return root && root->IsVisible();
}

void ZrGuiInterfaceTrainingScheduler::ShowPage(EPage page, bool shown)
{
    if (ZrGuiWidget* root = page < MOVIE_COUNT ? m_akRoots[page].Get() : nullptr)
        root->SetVisible(shown);
}

void ZrGuiInterfaceTrainingScheduler::ShowFailure(bool shown)
{
    m_bFailureShown = shown;
    if (!m_pFailure)
        return;
    if (shown)
        m_pFailure->SetTextId(ZrString8("ZR_GUI_TRAINING_SCHEDULER_SAVE_FAILED"));
    m_pFailure->SetVisible(shown);
}

bool ZrGuiInterfaceTrainingScheduler::OnSave()
{
    if (m_ePage != PAGE_MAIN)
        return false;
    if (!m_pExercises || !m_pExercises->SaveSchedule()) {
        // The screen stays, so that the user sees the schedule was not kept.
        ZrReportRunNote("the training schedule could not be saved; the scheduler stays open");
        ShowFailure(true);
        return false;
    }
    ShowFailure(false);
    Close();
    return true;
}

void ZrGuiInterfaceTrainingScheduler::OnSaveAs()
{
    if (m_ePage != PAGE_MAIN)
        return;
    ShowPage(PAGE_MAIN, false);
    ShowPage(PAGE_SAVE_AS, true);
    m_ePage = PAGE_SAVE_AS;
}

void ZrGuiInterfaceTrainingScheduler::OnLoad()
{
    if (m_ePage != PAGE_MAIN)
        return;
    ShowPage(PAGE_MAIN, false);
    ShowPage(PAGE_LOAD, true);
    m_ePage = PAGE_LOAD;
}

void ZrGuiInterfaceTrainingScheduler::EndTextInput()
{
    // The typed name stays in the box; it names no file.
    if (m_pNameBox && m_pNameBox->IsEditing())
        m_pNameBox->EndEdit(true);
}

void ZrGuiInterfaceTrainingScheduler::OnBack()
{
    if (m_ePage == PAGE_SAVE_AS)
        EndTextInput();
    if (m_ePage != PAGE_MAIN) {
        ShowPage(m_ePage, false);
        ShowPage(PAGE_MAIN, true);
    }
    m_ePage = PAGE_MAIN;
}

void ZrGuiInterfaceTrainingScheduler::OnCancel()
{
    if (m_ePage == PAGE_MAIN)
        Close();
}

void ZrGuiInterfaceTrainingScheduler::Close()
{
    ++m_uCloseCount;
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(this))
        manager->CloseInterface(this);
}

void ZrGuiInterfaceTrainingScheduler::OnSaveClicked(ZrGuiWidget*, i32)
{
    OnSave();
}

void ZrGuiInterfaceTrainingScheduler::OnSaveAsClicked(ZrGuiWidget*, i32)
{
    OnSaveAs();
}

void ZrGuiInterfaceTrainingScheduler::OnLoadClicked(ZrGuiWidget*, i32)
{
    OnLoad();
}

void ZrGuiInterfaceTrainingScheduler::OnBackClicked(ZrGuiWidget*, i32)
{
    OnBack();
}

void ZrGuiInterfaceTrainingScheduler::OnCancelClicked(ZrGuiWidget*, i32)
{
    OnCancel();
}
