// ZrPlaygroundUpgradeSequence: plays reached upgrades of the club grounds to the user: input locked, the camera
// flies to the piece being rebuilt, a wait that a click on the piece ends early, fade out, the scene versions
// swapped by the environment upgrade manager, the club's people told to leave and come back, fade in, the next
// pending upgrade, then camera and input given back. Each state is a named static object with its update step.
#pragma once

#include "career/upgrades/ZrEnvironmentUpgradeDefinitions.h"
#include "rtti/ZrRefObject.h"

class ZrEnvironmentUpgradeManager;
class ZrEventMessage;
class ZrGameInputStateScope;
class ZrObject;
class ZrVec3;

class ZrPlaygroundUpgradeSequence : public ZrRefObject
{
public:
    using Item = ZrEnvironmentUpgradeDefinitions::UpgradeItem;
    struct State
    {
        const char* m_pName;
        void (ZrPlaygroundUpgradeSequence::*m_pUpdate)();
    };
    static const State STATE_STARTUP_UPGRADE;
    static const State STATE_UPGRADE_TRANSITION;
    static const State STATE_WAIT_PERFORM_UPGRADE;
    static const State STATE_PRE_UPGRADE_FADE_OUT;
    static const State STATE_PERFORM_UPGRADE;
    static const State STATE_POST_PERFORM_UPGRADE;
    static const State STATE_SETUP_NEXT_UPGRADE;
    static const State STATE_POST_UPGRADE_FADE_IN;
    static const State STATE_WAIT_STARTUP_UPGRADE;
    static const State STATE_END;

    // Idle, clock 0; subscribes the fade and entity-click handlers until destruction.
    ZrPlaygroundUpgradeSequence(ZrEnvironmentUpgradeManager* manager, ZrObject* zoomController);
    ~ZrPlaygroundUpgradeSequence() override;
    ZrPlaygroundUpgradeSequence(const ZrPlaygroundUpgradeSequence&) = delete;
    ZrPlaygroundUpgradeSequence& operator=(const ZrPlaygroundUpgradeSequence&) = delete;
    // Not reflected: its class record is never looked up by name.
    ZrRttiVirtualClass* GetRtti() const override { return ZrRefObject::GetStaticRtti(); }

    // The log line, then the camera flight to the item's piece.
    void StartItem(const Item* item, u32 branch, u8 level);
    // Looks for the next unplayed item of the branches' current levels.
    void StartScan();
    bool IsIdle() const { return m_pState == nullptr; }
    void Update(f32 dt);
    void LockInput();
    void UnlockInput();
    bool IsInputLocked() const { return m_bInputLocked; }

    void OnEntityClicked(ZrObject* entity);
    void OnFadeOutCompleted();
    void OnFadeInCompleted();

    const State* GetState() const { return m_pState; }
    const Item* GetCurrentItem() const { return m_pCurrentItem; }
    f32 GetClock() const { return m_fClock; }

private:
    void Enter(const State& state, f32 wait = 0.0f);
    void UpdateSetupNextUpgrade();
    void UpdateWaitStartupUpgrade();
    void UpdateStartupUpgrade();
    void UpdateUpgradeTransition();
    void UpdateWaitPerformUpgrade();
    void UpdatePerformUpgrade();
    void UpdatePostPerformUpgrade();
    void UpdateEnd();
    // What the wait does when its deadline passes (or the piece is clicked).
    void EndWaitPerformUpgrade();
    // "UpgradeDeactivated" / "UpgradeActivated" to the club's people, about the piece's place.
    void SendPeopleMessage(const char* message);
    // The ground-orbit controller among the active camera's components; null without either.
    ZrObject* FindGroundOrbitController() const;

    static void OnFadeOutMessage(void* object, const ZrEventMessage& message);
    static void OnFadeInMessage(void* object, const ZrEventMessage& message);
    static void OnClick(void* user, ZrObject* object, const ZrVec3& point, bool flag);

    ZrEnvironmentUpgradeManager* m_pManager;
    ZrObject* m_pZoomController;
    const State* m_pState = nullptr;
    f32 m_fStateStart = 0.0f;
    f32 m_fStateDeadline = 0.0f;
    f32 m_fClock = 0.0f;
    const Item* m_pCurrentItem = nullptr;
    const Item* m_pNextItem = nullptr;
    ZrGameInputStateScope* m_pInputScope = nullptr;
    bool m_bInputLocked = false;
    bool m_bSavedGroups[4] = {};
    bool m_bClickSubscribed = false;
};
