// ZrGuiInterfaceDialogue: the 3D interface of a talk with one person in the club grounds: a text balloon and up to
// four option menus around the person; a menu switches to a list of sentences of one kind (questions, judgements,
// promises or issue options), shown on three answer buttons with a back button and the tone buttons. The
// sentences come from the dialogue component's bank, ranked for the person each time the list changes.
//
// The balloon is a texture movie on its model; each menu and the sentence list is a 3D movie on a pick model of its
// own, placed at its anchor relative to the speaker. What the movies show is kept here and written again once their
// widgets have registered (a movie drops what it is sent before).
#pragma once

#include "core/ZrColor.h"
#include "gui/ZrGui3dInterface.h"

class ZrCamera;
class ZrDialogManager;
class ZrEntity;
class ZrGuiCameraController;
class ZrGuiButton;
class ZrGuiButtonGroup;
class ZrGuiIconButton;
class ZrGuiMovie;
class ZrGuiTextBalloon;
class ZrLevel;
class ZrSceneObject;
class ZrVec3;

class ZrGuiInterfaceDialogue : public ZrGui3dInterface
{
public:
    enum EMode : i32
    {
        MODE_MENUS = 0,
        MODE_QUESTIONS = 1,
        MODE_JUDGEMENTS = 2,
        MODE_PROMISES = 3,
        MODE_ISSUE_OPTIONS = 4,
    };
    // The menu models, in the order of their layouts.
    enum EMenu : u32
    {
        MENU_TOP_LEFT = 0,
        MENU_BOTTOM_LEFT = 1,
        MENU_TOP_RIGHT = 2,
        MENU_BOTTOM_RIGHT = 3,
        MENU_SUPPORTERS_BOTTOM_RIGHT = 4,
        MENU_SUPPORTERS_TOP_LEFT = 5,
        MENU_COUNT = 6,
    };
    // The sentence list's buttons: the three answers, then back.
    enum ESentenceButton : u32
    {
        SENTENCE_BUTTON_COUNT = 4,
        SENTENCE_BACK = 3,
    };

    // The game-pad buttons that stand for the interface's buttons, in the order they are tested.
    enum EPadButton : u32
    {
        PAD_A = 0,
        PAD_X = 1,
        PAD_Y = 2,
        PAD_B = 3,
        PAD_NONE = 4,
    };
    // What the talk's owner (the dialogue component) does with a chosen sentence of the shown list and its tone,
    // and with leaving the talk; either may be null.
    struct Handlers
    {
        void* m_pUser = nullptr;
        void (*m_pChoose)(void* user, i32 mode, u32 index, i32 tone) = nullptr;
        void (*m_pLeave)(void* user) = nullptr;
    };

    // manager: the dialogue component's sentence bank (none leaves every list empty).
    ZrGuiInterfaceDialogue(ZrLevel* level, ZrEntity* speaker, ZrDialogManager* manager);
    ~ZrGuiInterfaceDialogue() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Loads the balloon, the menus and the sentence list, places them around the speaker and opens the talk; false
    // when the top-left menu or its "Button1" cannot be loaded.
    bool Initialise() override;
    // The base detach, every handler let go, the layouts released.
    void Detach() override;
    // After the base update: what the movies dropped is written again; with ZR_ENGINE_INPUT_DEVICE "JOYPAD" and the
    // interface loaded, the first of the triggers "PAD_A", "PAD_X", "PAD_Y", "PAD_B" that is on acts as its button.
    void Update() override;
    // One game-pad button: a sentence, a menu, back or leave, by what is shown and the menus' kind.
    void PressPadButton(u32 button);
    void SetHandlers(const Handlers& handlers) { m_kHandlers = handlers; }
    // One of the shown list's sentences said in the chosen tone: the owner applies it, and the speaker hears
    // "SentenceIssued" with its origin (none without a mode, which logs) and tone. A player with a mark asked the
    // first question goes on to his issue options.
    void IssueSentence(u32 index);
    void ChooseSentence(u32 index) { IssueSentence(index); }
    void SetTone(i32 tone) { m_eTone = tone; }
    // Mode 0, the talk opened again (not first), the sentence list closed.
    void BackToMenus();
    // The talk ends: the speaker hears "FinishedDialogue", then the owner closes it.
    void Leave();
    void FinishDialogue() { Leave(); }
    void ResetBalloonColours();
    // Colours the dialogue by the speaker's issue state: a state that changed since the last step shows its colour
    // once, an unchanged one the normal colour. The answer buttons' texts take it.
    void ColourStep();
    ZrColor GetDialogueColour() const { return m_kColour; }

    void Open(bool first);
    void SetMode(i32 mode);
    void ShowMenus();
    void HideMenus();
    // The balloon's text (its 256); its 512 is the speaker's label.
    void SetBalloonText(const ZrStringBase16& text);
    ZrString16 GetSentenceText(u32 index) const;
    // The tone group's selection: index 3 changes nothing.
    void OnToneSelected(i32 index);

    i32 GetMode() const { return m_eMode; }
    i32 GetTone() const { return m_eTone; }
    i32 GetMenuKind() const { return m_eMenuKind; }
    i32 GetIssueState() const { return m_iIssueState; }
    bool AreMenusShown() const { return m_bMenusShown; }
    bool IsMenuVisible(u32 menu) const { return menu < MENU_COUNT && m_abMenuVisible[menu]; }
    bool IsSentencesVisible() const { return m_bSentencesVisible; }
    bool IsBalloonVisible() const { return m_bBalloonVisible; }
    // The bottom-left menu's layout file: the monthly report's for the president.
    const ZrString8& GetBottomLeftLayout() const { return m_strBottomLeftLayout; }
    // The president's bottom-left option: the monthly report, opened through the interface manager with a camera
    // controller of its own on the level's camera, which flies to the report and back to the talk's view.
    void OpenMonthlyReport();
    ZrGuiInterface* GetMonthlyReport() const { return m_kMonthlyReport.Get(); }
    ZrGuiCameraController* GetReportCamera() const { return m_kReportCamera.Get(); }

    // The loaded layouts (null when one could not be loaded) and their models.
    ZrGuiMovie* GetBalloonLayout() const { return m_kBalloonLayout.Get(); }
    ZrGuiMovie* GetMenuLayout(u32 menu) const { return menu < MENU_COUNT ? m_akMenuLayouts[menu].Get() : nullptr; }
    ZrGuiMovie* GetSentencesLayout() const { return m_kSentencesLayout.Get(); }
    ZrSceneObject* GetMenuModel(u32 menu) const { return menu < MENU_COUNT ? m_apMenuModels[menu] : nullptr; }
    ZrSceneObject* GetSentencesModel() const { return m_pSentencesModel; }
    ZrSceneObject* GetBalloonModel() const { return m_pBalloonModel; }
    // The shown label and text of the balloon.
    const ZrString16& GetBalloonLabel() const { return m_strBalloonLabel; }
    const ZrString16& GetBalloonText() const { return m_strBalloonText; }
    // True while something the movies dropped waits for their widgets' registration.
    bool IsViewPending() const { return m_bViewPending; }

private:
    static void OnToneChosen(void* user, ZrGuiButtonGroup* group, ZrGuiButton* button);
    void OnSentenceButton(ZrGuiWidget* widget, i32 value);
    void OnMenuButton(ZrGuiWidget* widget, i32 value);
    // One menu's layout on its pick model at its anchor; its "Button1" wired.
    bool LoadMenu(u32 menu, const char16_t* file, const char* anchor, const char* mesh);
    bool LoadBalloon();
    void LoadSentences();
    // The model takes the anchor's authored transform as an offset from the speaker (the fallback place, unturned,
    // when the level has no such anchor); the anchor's placeholder mesh is hidden.
    void PlaceAtSpeaker(ZrSceneObject* model, const char* anchor, const char* placeholder, const ZrVec3& fallback);
    void Unbind();
    // The report's controller, made and attached to the level's camera once per talk; null without a camera.
    ZrGuiCameraController* TakeReportCamera();
    // Detached from its camera unless it still holds the camera.
    void ReleaseReportCamera();
    // Writes what the movies show: texts, colours, visibility; pending while a widget has not registered.
    void Refresh();
    // The speaker's issue state now; 0 for anyone but a player.
    i32 ReadIssueState() const;

    ZrEntity* m_pSpeaker;
    ZrLevel* m_pLevel;
    ZrDialogManager* m_pDialogManager;
    ZrRefPtr<ZrGuiMovie> m_kBalloonLayout;
    ZrRefPtr<ZrGuiMovie> m_akMenuLayouts[MENU_COUNT];
    ZrRefPtr<ZrGuiMovie> m_kSentencesLayout;
    ZrSceneObject* m_pBalloonModel = nullptr;
    ZrSceneObject* m_apMenuModels[MENU_COUNT] = {};
    ZrSceneObject* m_pSentencesModel = nullptr;
    ZrGuiTextBalloon* m_pBalloon = nullptr;
    ZrGuiIconButton* m_apMenuButtons[MENU_COUNT] = {};
    ZrGuiIconButton* m_apSentenceButtons[SENTENCE_BUTTON_COUNT] = {};
    ZrGuiButtonGroup* m_pToneGroup = nullptr;
    ZrGuiWidget* m_pPitchBackground = nullptr;
    ZrString8 m_strBottomLeftLayout;
    ZrRefPtr<ZrGuiInterface> m_kMonthlyReport;
    ZrRefPtr<ZrGuiCameraController> m_kReportCamera;
    ZrCamera* m_pReportCameraOwner = nullptr;
    ZrString16 m_strBalloonLabel;
    ZrString16 m_strBalloonText;
    ZrColor m_kColour;
    bool m_abMenuVisible[MENU_COUNT] = {};
    bool m_bSentencesVisible = false;
    bool m_bBalloonVisible = false;
    bool m_bMenusShown = true;
    bool m_bViewPending = false;
    i32 m_eMenuKind = 0;
    i32 m_eMode = MODE_MENUS;
    i32 m_eTone = 1;
    i32 m_iIssueState = 0;
    Handlers m_kHandlers;
};
