// ZrMeetTheManager: the supporters' evening with the manager at a club building. Scripts activate it for a place,
// enter its mode and end it; the supporters of the group "Supporters" each get the question that fits them best and
// raise their hands, the user clicks one to hear it and answers through the question interface, and every supporter
// holding the same question lowers his hand. Ending completes the calendar's active event of the evening. The camera
// move and the evening's scheduled event grow with the club cameras and the component events.
#pragma once

#include "ai/ZrDirector.h"
#include "ai/ZrScheduledEvents.h"
#include "career/dialogue/ZrDialogManager.h"
#include "core/ZrVec3.h"

#include <map>
#include <utility>
#include <vector>

class ZrAiAgentEntity;
class ZrEntity;
class ZrGameInputStateScope;
class ZrGuiInterfaceDialogueQuestion;
class ZrObject;
class ZrScheduledEventManager;

class ZrMeetTheManager : public ZrDirector
{
public:
    // Question texts in UTF-16 order; several supporters may hold one text.
    struct TextOrder
    {
        bool operator()(const ZrString16& a, const ZrString16& b) const;
    };
    using RaisedHands = std::multimap<ZrString16, std::pair<ZrQuestion, ZrEntity*>, TextOrder>;
    // The game input state pushed while the user is in the event.
    static constexpr u32 EVENT_INPUT_LAYER = 256;

    // Reads "Scripts\MeetTheManager\SupporterDialogue.xml".
    ZrMeetTheManager();
    ~ZrMeetTheManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrMeetTheManager* FindInLevel(const ZrComponentsTarget* level);

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    //--- script methods
    // False with "Meet the Manager already active" when active, and silently once the game day has ended.
    bool ActivateMeetTheManager(ZrLabel8 place);
    bool IsMeetTheManagerActive(ZrLabel8 place) const { return m_bActive && place.m_uValue == m_kPlace.m_uValue; }
    void EnterInMeetTheManagerMode(ZrLabel8 place);
    void StartMeetTheManager(ZrLabel8 place);
    void EndMeetTheManager(ZrLabel8 place);
    // The evening's calendar event at 21:00 of the game day, retried each minute until midnight; nothing while one
    // is scheduled. The place is not used.
    void ScheduleMeetTheManager(ZrLabel8 place);
    void UnscheduleMeetTheManager(ZrLabel8 place);
    ZrScheduledEventInformation* GetScheduledEvent() const { return m_kScheduledEvent.Get(); }
    void SupporterAskQuestion(ZrAiAgentEntity* supporter);
    void SupporterAskQuestionComplete(ZrAiAgentEntity* supporter);
    void SetAiNpcController(ZrEntity* controller) { m_pAiNpcController = controller; }
    ZrEntity* GetAiNpcController() const { return m_pAiNpcController; }
    bool IsControlledByAiNpc() const { return m_pAiNpcController != nullptr; }
    void SetMeetTheManagerAsComplete(bool complete) { m_bComplete = complete; }
    bool IsMeetTheManagerStarted(ZrLabel8 place) const { return m_bStarted && place.m_uValue == m_kPlace.m_uValue; }
    bool IsMeetTheManagerComplete(ZrLabel8 place) const { return m_bComplete && place.m_uValue == m_kPlace.m_uValue; }

    //--- native operations
    // A click on a supporter: he asks his question when he sits with his hand raised and no one else is answered.
    void OnSupporterClicked(ZrEntity* entity);
    // The question interface's result: 1 ends the evening, anything else completes the asker's question.
    void OnAnswerChosen(u32 result);
    ZrDialogManager& GetDialogManager() { return m_kDialogManager; }
    const std::vector<ZrEntity*>& GetSupporters() const { return m_aSupporters; }
    const RaisedHands& GetRaisedHands() const { return m_kRaisedHands; }
    ZrEntity* GetAsker() const { return m_pAsker; }
    ZrGuiInterfaceDialogueQuestion* GetQuestionInterface() const { return m_kQuestionInterface.Get(); }
    bool IsInputStatePushed() const;

private:
    static void OnClickedInput(void* user, ZrObject* object, const ZrVec3& point, bool flag);
    void SetInputSubscription(bool on);
    bool IsReady(bool logged) const;
    void RaiseHands();
    void AssignQuestions();
    void OpenQuestionInterface(i32 mode, ZrEntity* speaker);
    void CloseQuestionInterface();
    void BroadcastToSupporters(const char* message);
    void RaiseToast(const char* name);
    ZrDirector* FindGameDirector() const;
    ZrScheduledEventManager* FindCalendar() const;

    bool m_bActive = false;
    bool m_bStarted = false;
    bool m_bComplete = false;
    bool m_bInputSubscribed = false;
    ZrGameInputStateScope* m_pInputScope = nullptr;
    ZrRefPtr<ZrScheduledEventInformation> m_kScheduledEvent;
    ZrEntity* m_pAiNpcController = nullptr;
    std::vector<ZrEntity*> m_aSupporters;
    ZrEntity* m_pAsker = nullptr;
    ZrDialogManager m_kDialogManager;
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> m_kQuestionInterface;
    RaisedHands m_kRaisedHands;
    ZrLabel8 m_kPlace;
};
