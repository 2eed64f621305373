// ZrPressConferenceManager: the director of the press room: it owns the press sentences, gives each journalist a
// question, drives the press camera and the question interface, answers clicks on journalists with raised hands
// and applies the chosen answer's judgement. A conference run by an AI NPC controller uses no camera and no
// interface: the controller answers every question in turn.
#pragma once

#include "ai/ZrDirector.h"
#include "career/dialogue/ZrDialogManager.h"
#include "core/ZrVec3.h"

#include <map>
#include <vector>

class ZrAiAgentEntity;
class ZrEntity;
class ZrEventMessage;
class ZrGuiInterfaceDialogueQuestion;
class ZrGuiCameraController;
class ZrObject;
class ZrToastManager;

class ZrPressConferenceManager : public ZrDirector
{
public:
    // Open states of the press room building.
    enum EOpenState : i32
    {
        OPEN_STATE_CLOSED = 0,
        OPEN_STATE_OPEN = 1,
        OPEN_STATE_FULLY_OPEN = 2,
    };
    // Questions ordered by their text (UTF-16 three-way compare); several journalists may hold equal ones.
    struct TextOrder
    {
        bool operator()(const ZrPressQuestion& a, const ZrPressQuestion& b) const;
    };
    using Assignments = std::multimap<ZrPressQuestion, ZrEntity*, TextOrder>;

    ZrPressConferenceManager();
    ~ZrPressConferenceManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    void Update(ZrUpdateContext& context) override;

    //--- script methods
    void AddFixturesPressConferenceEvents() {}
    bool ActivatePressConference() { return Activate(); }
    bool IsPressConferenceActive() const { return m_bActive; }
    void EnterInPressMode();
    void StartPressConference();
    void EndPressConference();
    void JournalistAskQuestion(ZrAiAgentEntity* journalist);
    void JournalistAskQuestionComplete(ZrAiAgentEntity* journalist);
    void SetAiNpcController(ZrEntity* controller) { m_pAiNpcController = controller; }
    ZrEntity* GetAiNpcController() const { return m_pAiNpcController; }
    bool IsControlledByAiNpc() const { return m_pAiNpcController != nullptr; }
    void SetPressConferenceAsComplete(bool complete) { m_bComplete = complete; }
    bool IsPressConferenceStarted() const { return m_bStarted; }
    bool IsPressConferenceComplete() const { return m_bComplete; }

    //--- native operations
    // False with "Press conference already active" when active; false without a line while the day ends or
    // before the game director is initialised.
    bool Activate();
    void Deactivate(bool notify);
    bool TryStartFromActivity();
    void SetCameraController(ZrGuiCameraController* controller);
    void OnJournalistClicked(ZrEntity* entity);
    // The k-th answer of the tone selected in the interface (1 without one).
    void ChooseAnswer(u32 k);
    void Back();
    void ShowAnswers();
    void RaiseHands();
    void LowerHands();
    void AssignQuestions();
    void OnCursorEnteredEntity(ZrEntity* entity);
    void OnCursorLeftEntity();
    bool IsSelectableJournalist(ZrEntity* entity) const;
    bool IsJournalistWithRaisedHand(ZrEntity* entity) const;
    void OnCameraArrived();
    void ReadCameraPoints();
    // The AI NPC controller's turn: each journalist holding a question asks it and gets the first normal-tone
    // answer; then the conference ends and deactivates with notification. Nothing unless controlled by an AI NPC
    // and running.
    void AnswerQuestionsAsAiNpc();

    const std::vector<ZrEntity*>& GetJournalists() const { return m_aJournalists; }
    const Assignments& GetAssignments() const { return m_kAssignments; }
    ZrDialogManager& GetDialogManager() { return m_kDialogManager; }
    ZrGuiInterfaceDialogueQuestion* GetQuestionInterface() const { return m_kQuestionInterface.Get(); }
    ZrEntity* GetAskingJournalist() const { return m_pAskingJournalist; }
    const ZrPressQuestion* GetCurrentQuestion() const { return m_pCurrentQuestion ? &m_pCurrentQuestion->first : nullptr; }
    const ZrVec3& GetCameraPosition() const { return m_vCameraPosition; }
    const ZrVec3& GetCameraLookAt() const { return m_vCameraLookAt; }

private:
    static void OnPhaseSkip(void* object, const ZrEventMessage& message);
    static void OnLevelLoaded(void* object, const ZrEventMessage& message);
    static void OnCameraArrivedDelegate(void* object, const ZrVec3& target);
    static void OnEnteredInput(void* user, ZrObject* object, const ZrVec3& point, bool flag);
    static void OnLeftInput(void* user, ZrObject* object, const ZrVec3& point, bool flag);
    static void OnClickedInput(void* user, ZrObject* object, const ZrVec3& point, bool flag);
    void SetInputSubscriptions(bool on);
    void OpenQuestionInterface(i32 mode, ZrEntity* speaker);
    void CloseQuestionInterface();
    // The gomap message to each journalist of the group "Press".
    void BroadcastToPress(const char* message);
    void SendToJournalist(const char* message, ZrEntity* journalist);
    void SendToGameDirector(const char* message);
    void RaiseToast(const char* name);
    ZrEntity* FindPressRoom() const;
    i32 SelectedTone() const;

    bool m_bActive = false;
    bool m_bStarted = false;
    bool m_bComplete = false;
    ZrEntity* m_pAiNpcController = nullptr;
    ZrRefPtr<ZrGuiCameraController> m_kCameraController;
    ZrVec3 m_vCameraPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vCameraLookAt{0.0f, 0.0f, 0.0f};
    std::vector<ZrEntity*> m_aJournalists;
    ZrEntity* m_pHoveredEntity = nullptr;
    ZrEntity* m_pAskingJournalist = nullptr;
    const std::pair<const ZrPressQuestion, ZrEntity*>* m_pCurrentQuestion = nullptr;
    ZrDialogManager m_kDialogManager;
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> m_kQuestionInterface;
    Assignments m_kAssignments;
    i32 m_eSavedPressRoomOpenState = OPEN_STATE_CLOSED;
    bool m_bOpenStateSaved = false;
    bool m_bSubscribed = false;
};
