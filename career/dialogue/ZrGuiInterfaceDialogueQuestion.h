// ZrGuiInterfaceDialogueQuestion: the 3D interface of a scene in which the user answers one person (the press
// conference, the meet-the-manager scene): the options layout on the dialogue model with three answer buttons, a
// back button and three tone buttons, and the asking person's question in a balloon. One interface per step: the
// waiting mode (no person, only the back button) or the answering mode.
#pragma once

#include "gui/ZrGui3dInterface.h"

#include <vector>

class ZrEntity;
class ZrGuiButton;
class ZrGuiButtonGroup;
class ZrGuiIconButton;
class ZrGuiMovie;
class ZrLevel;
class ZrPressConferenceManager;
class ZrSceneObject;

class ZrGuiInterfaceDialogueQuestion : public ZrGui3dInterface
{
public:
    enum EMode : i32
    {
        MODE_ANSWERING = 0,
        MODE_WAITING = 1,
    };
    enum EOwner : i32
    {
        OWNER_PRESS_CONFERENCE = 0,
        OWNER_MEET_THE_MANAGER = 1,
    };
    static constexpr u32 ANSWER_BUTTONS = 3;

    ZrGuiInterfaceDialogueQuestion(ZrLevel* level, i32 mode, ZrEntity* speaker);
    ~ZrGuiInterfaceDialogueQuestion() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void SetQuestion(const ZrStringBase16& label, const ZrStringBase16& text);
    // Written to the buttons at once when the layout is ready, else at the first update after loading.
    void SetAnswers(const std::vector<ZrString16>& texts);
    i32 GetTone() const { return m_eTone; }
    i32 GetMode() const { return m_eMode; }
    i32 GetOwnerKind() const { return m_eOwner; }
    void SetOwnerKind(i32 owner) { m_eOwner = owner; }
    ZrEntity* GetSpeaker() const { return m_pSpeaker; }
    const ZrString16& GetSpeakerLabel() const { return m_strSpeakerLabel; }
    const ZrString16& GetQuestion() const { return m_strQuestion; }
    bool AreAnswersPending() const { return m_bAnswersPending; }

    // The options layout's widget of that name (the buttons, the group); null before loading or when missing.
    ZrGuiWidget* FindWidget(const ZrStringBase8& name) const;
    // The options layout (a 3D movie on the dialogue model) and the model.
    ZrGuiMovie* GetOptionsLayout() const { return m_kOptionsLayout.Get(); }
    ZrSceneObject* GetModel() const { return m_pModel; }
    // The balloon movie's window "poka"; null before loading, without a speaker or when it cannot be loaded.
    ZrGuiWidget* GetBalloon() const { return m_kBalloon.Get(); }
    const ZrString8& GetModelFile() const { return m_strModelFile; }
    // True while something the movies dropped waits for their widgets' registration.
    bool IsViewPending() const { return m_bViewPending; }

    // The attach: the owner, the model, the options layout and its wiring by mode, the balloon over the speaker.
    bool Initialise() override;
    // After the base update: what the movies dropped is written again, then the answers that waited.
    void Update() override;
    // The detach: handlers removed, layouts released.
    void Detach() override;

private:
    void OnAnswerButton(ZrGuiWidget* widget, i32 value);
    void OnBackButton(ZrGuiWidget* widget, i32 value);
    static void OnToneChosen(void* user, ZrGuiButtonGroup* group, ZrGuiButton* button);
    // The dialogue model: the level's "Dialogue_Sentences" model, else one of the interface's own.
    ZrSceneObject* TakeModel();
    void WriteAnswers();
    // The back button's text and icon and the waiting mode's hidden widgets; pending until they have registered.
    void WriteView();
    // The asking person's balloon: a 3D movie on a pick model of its own above him, showing the question.
    void LoadBalloon();
    // The question to the balloon once its widget has registered with the movie.
    void WriteQuestion();
    void Unbind();
    ZrPressConferenceManager* GetPressOwner() const;

    i32 m_eOwner = OWNER_PRESS_CONFERENCE;
    std::vector<ZrString16> m_aAnswerTexts;
    i32 m_eTone = 1;
    ZrRefPtr<ZrGuiMovie> m_kOptionsLayout;
    ZrString16 m_strSpeakerLabel;
    ZrString16 m_strQuestion;
    bool m_bAnswersPending = false;
    i32 m_eMode;
    ZrEntity* m_pSpeaker;
    ZrLevel* m_pLevel;
    ZrSceneObject* m_pModel = nullptr;
    ZrGuiIconButton* m_apAnswers[ANSWER_BUTTONS] = {};
    ZrGuiIconButton* m_pBack = nullptr;
    ZrGuiButtonGroup* m_pTones = nullptr;
    ZrRefPtr<ZrGuiWidget> m_kBalloon;
    bool m_bQuestionPending = false;
    bool m_bViewPending = false;
    ZrString8 m_strModelFile;
};
