// ZrStadiumLockersManager: the director of the stadium's locker room, where the user talks to the squad before the
// match, at half-time and after it. Scripts activate the scene, enter its mode (the user's input narrowed to the
// scene and the camera kept aside, unless an AI controller runs it), start and end it; the dialogue state (0 before,
// 1 at half-time, 2 after the match) is what the lockers' sentences read. The squad-talk interface, the free-look
// camera and the players walking to and from their seats grow with the club screens and the agents.
#pragma once

#include "ai/ZrDirector.h"
#include "career/dialogue/ZrDialogManager.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"

class ZrCameraController;
class ZrEntity;
class ZrEventMessage;
class ZrGameInputStateScope;
class ZrGuiInterfaceStadiumLockers;

class ZrStadiumLockersManager : public ZrDirector
{
public:
    enum EDialogueState : u32
    {
        DIALOGUE_STATE_PREMATCH = 0,
        DIALOGUE_STATE_HALFTIME = 1,
        DIALOGUE_STATE_POSTMATCH = 2,
    };
    // The game input state pushed while the user is in the scene.
    static constexpr u32 SCENE_INPUT_LAYER = 128;

    // Reads "Scripts\StadiumLockers\StadiumLockersDialogue.xml".
    ZrStadiumLockersManager();
    ~ZrStadiumLockersManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrStadiumLockersManager* FindInLevel(const ZrComponentsTarget* level);

    // Clears the active and started flags and reads the user camera's points from the level.
    bool OnTargetAttach() override;
    // Pops the scene's input state when one is pushed.
    bool OnTargetDetach(bool bulk) override;

    //--- script methods
    // False with "Stadium Lockers already active" when active; otherwise the spawners are asked for the squad.
    bool ActivateStadiumLockersScene();
    bool IsStadiumLockersSceneActive() const { return m_bActive; }
    // Only when active: the user's input and camera are taken (not under an AI controller), then the scene starts.
    void EnterInStadiumLockersMode();
    void StartStadiumLockersScene();
    // The players are told that the scene starts.
    void OnLoadingComplete();
    void EndStadiumLockersScene();
    // The user's team-talk panel: made when the scene starts for the user, closed when it ends.
    ZrGuiInterfaceStadiumLockers* GetTeamDialoguePanel() const;
    void SetAiNpcController(ZrEntity* controller) { m_pAiNpcController = controller; }
    ZrEntity* GetAiNpcController() const { return m_pAiNpcController; }
    bool IsControlledByAiNpc() const { return m_pAiNpcController != nullptr; }
    void SetStadiumLockersSceneAsComplete(bool complete) { m_bComplete = complete; }
    bool IsStadiumLockersSceneStarted() const { return m_bStarted; }
    bool IsStadiumLockersSceneComplete() const { return m_bComplete; }

    //--- native operations
    // The match screen sets the talk's moment; a value other than the three states is refused with one line.
    bool SetDialogueState(u32 state);
    u32 GetDialogueState() const { return m_eDialogueState; }
    bool IsSquadTalkOver() const { return m_bSquadTalkOver; }
    ZrDialogManager& GetDialogManager() { return m_kDialogManager; }
    const ZrVec3& GetUserCameraPosition() const { return m_vUserCameraPosition; }
    const ZrVec3& GetUserCameraLookAt() const { return m_vUserCameraLookAt; }
    ZrCameraController* GetSavedCameraController() const { return m_pSavedCameraController; }
    bool IsInputStatePushed() const;

private:
    static void OnTeamDialogueEnd(void* object, const ZrEventMessage& message);
    // The message to every entity of the group "Players" that the game director keeps.
    void BroadcastToPlayers(const char* message);
    ZrDirector* FindGameDirector() const;

    bool m_bActive = false;
    bool m_bSquadTalkOver = false;
    bool m_bStarted = false;
    bool m_bComplete = false;
    bool m_bSubscribed = false;
    ZrEntity* m_pAiNpcController = nullptr;
    ZrVec3 m_vUserCameraPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vUserCameraLookAt{0.0f, 0.0f, 0.0f};
    ZrDialogManager m_kDialogManager;
    ZrCameraController* m_pSavedCameraController = nullptr;
    ZrGameInputStateScope* m_pInputScope = nullptr;
    ZrRefPtr<ZrGuiInterfaceStadiumLockers> m_kPanel;
    u32 m_eDialogueState = DIALOGUE_STATE_PREMATCH;
};
