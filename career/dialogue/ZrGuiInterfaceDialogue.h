// ZrGuiInterfaceDialogue: the 3D interface of a talk with one person in the club grounds: a text balloon and up to
// four option menus around the person; a menu switches to a list of sentences of one kind (questions, judgements,
// promises or issue options), shown on three answer buttons with a back button and the tone buttons. The
// sentences come from the dialogue component's bank, ranked for the person each time the list changes.
#pragma once

#include "gui/ZrGui3dInterface.h"

class ZrDialogManager;
class ZrEntity;
class ZrLevel;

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
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool Initialise() override;
    void Detach() override;
    // After the base update, with ZR_ENGINE_INPUT_DEVICE "JOYPAD" and the interface loaded: the first of the
    // triggers "PAD_A", "PAD_X", "PAD_Y", "PAD_B" that is on acts as its button.
    void Update() override;
    // One game-pad button: a sentence, a menu, back or leave, by what is shown and the menus' kind.
    void PressPadButton(u32 button);
    void SetHandlers(const Handlers& handlers) { m_kHandlers = handlers; }
    void ChooseSentence(u32 index);
    // Mode 0, the talk opened again (not first), the sentence list closed.
    void BackToMenus();
    void Leave();
    // Colours the balloon text by the speaker's issue state: a state that changed since the last step shows its
    // colour once, an unchanged one the normal colour.
    void ColourStep();
    // The balloon text's colour; white without a balloon.
    ZrColor GetBalloonColour() const;

    void Open(bool first);
    void SetMode(i32 mode);
    void ShowMenus();
    void HideMenus();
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
    // The president's bottom-left option: the monthly report, opened through the interface manager (least form:
    // no camera hand-over from the talk).
    void OpenMonthlyReport();
    ZrGuiInterface* GetMonthlyReport() const { return m_kMonthlyReport.Get(); }
    ZrGuiWidget* FindSentenceWidget(const ZrStringBase8& name) const;

private:
    static void OnToneChanged(void* user, ZrGuiWidget* widget);
    static void OnSentenceButton(void* user, ZrGuiWidget* widget);
    static void OnMonthlyReportButton(void* user, ZrGuiWidget* widget);
    void WriteSentenceTexts();
    // The speaker's issue state now; 0 for anyone but a player.
    i32 ReadIssueState() const;
    ZrGuiWidget* FindBalloonWidget() const;

    ZrEntity* m_pSpeaker;
    ZrLevel* m_pLevel;
    ZrDialogManager* m_pDialogManager;
    ZrRefPtr<ZrGuiWidget> m_kBalloonLayout;
    ZrRefPtr<ZrGuiWidget> m_kSentencesLayout;
    ZrString8 m_strBottomLeftLayout;
    ZrRefPtr<ZrGuiWidget> m_kBottomLeftLayout;
    ZrRefPtr<ZrGuiInterface> m_kMonthlyReport;
    bool m_abMenuVisible[MENU_COUNT] = {};
    bool m_bSentencesVisible = false;
    bool m_bBalloonVisible = false;
    bool m_bMenusShown = true;
    i32 m_eMenuKind = 0;
    i32 m_eMode = MODE_MENUS;
    i32 m_eTone = 1;
    i32 m_iIssueState = 0;
    Handlers m_kHandlers;
};
