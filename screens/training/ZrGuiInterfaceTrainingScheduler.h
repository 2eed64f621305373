// ZrGuiInterfaceTrainingScheduler: the training scheduler on the ground rules panel: a main page with Save, Save as
// and Load, a save-as page with a name box and a load page of fixed placeholders. Save writes the training database
// into the training save slot through the exercise manager; a failed save keeps the screen open and says so.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrTask.h"
#include "gui/ZrGui3dInterface.h"
#include "platform/ZrTypes.h"

class ZrGuiButton;
class ZrGuiLabel;
class ZrGuiMovie;
class ZrGuiTextInput;
class ZrGuiWidget;
class ZrLevel;
class ZrTrainingExerciseManager;

class ZrGuiInterfaceTrainingScheduler : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EPage : u32
    {
        PAGE_MAIN = 0,
        PAGE_SAVE_AS = 1,
        PAGE_LOAD = 2,
    };
    static constexpr u32 MOVIE_COUNT = 3;

    explicit ZrGuiInterfaceTrainingScheduler(ZrLevel* level = nullptr);
    ~ZrGuiInterfaceTrainingScheduler() override;

    //--- the interface manager's calls
    bool Initialise() override;
    void LoadLayoutJob();
    // The three movies at "TrainingGroundRulesPanelVolume" (the main one shown), the level's exercise manager.
    void MarkCompleted() override;
    void SetVisible(bool visible) override;
    // PAD_B closes the screen while it is not paused.
    void Update() override;
    void Detach() override;

    //--- the screen's steps
    // The main page's, the save-as page's and the load page's roots (a test's trees or the movies' windows).
    void Bind(ZrGuiWidget* main, ZrGuiWidget* saveAs, ZrGuiWidget* load);
    void Unbind();
    void SetExerciseManager(ZrTrainingExerciseManager* manager) { m_pExercises = manager; }
    // The load page's placeholders: its labels show their own names, its icons frame 1.
    void FillLoadPage();
    // Save on the main page only: a good save closes the screen; a failed one keeps it open with the failure text.
    // True when it saved.
    bool OnSave();
    void OnSaveAs();
    void OnLoad();
    void OnBack();
    void OnCancel();

    EPage GetPage() const { return m_ePage; }
    // The failure text is shown.
    bool IsSaveFailureShown() const { return m_bFailureShown; }
    u32 GetCloseCount() const { return m_uCloseCount; }
    // The page's root is shown (the test's trees or the movies' windows).
    bool IsPageShown(EPage page) const;

private:
    void OnSaveClicked(ZrGuiWidget*, i32);
    void OnSaveAsClicked(ZrGuiWidget*, i32);
    void OnLoadClicked(ZrGuiWidget*, i32);
    void OnBackClicked(ZrGuiWidget*, i32);
    void OnCancelClicked(ZrGuiWidget*, i32);
    void BindHandlers(bool on);
    void ShowPage(EPage page, bool shown);
    void ShowFailure(bool shown);
    void EndTextInput();
    void Close();

    ZrTrainingExerciseManager* m_pExercises = nullptr;
    ZrRefPtr<ZrGuiMovie> m_akMovies[MOVIE_COUNT];
    ZrRefPtr<ZrGuiWidget> m_akRoots[MOVIE_COUNT];
    ZrGuiButton* m_pCancel = nullptr;
    ZrGuiButton* m_pSave = nullptr;
    ZrGuiButton* m_pSaveAs = nullptr;
    ZrGuiButton* m_pLoad = nullptr;
    ZrGuiButton* m_apBack[2] = {nullptr, nullptr};
    ZrGuiTextInput* m_pNameBox = nullptr;
    ZrGuiLabel* m_pFailure = nullptr;
    bool m_bBound = false;
    EPage m_ePage = PAGE_MAIN;
    bool m_bFailureShown = false;
    u32 m_uCloseCount = 0;
    bool m_bShown = false;
    bool m_bLayoutMissing = false;
    ZrTaskMemberJob<ZrGuiInterfaceTrainingScheduler> m_kLoadJob{this, &ZrGuiInterfaceTrainingScheduler::LoadLayoutJob};
};
