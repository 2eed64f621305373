// ZrGomapComponent: the entity component that owns an agent's two planners, the main gomap that carries its real
// behaviour and the idle gomap that fills its free time. Each update it runs the gomap that is active: the main one
// hands over by setting "Idle" on itself, the idle one hands back by ceasing to carry "IdleBehaviour", and the idle
// gomap is told once, with "MainGomapRequiresUpdate", when the main one wants to run again. A phase skip stops it.
#pragma once

#include "ai/ZrGomap.h"
#include "app/ZrGameTimer.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"

class ZrComponentsTarget;
class ZrEventMessage;

class ZrGomapComponent : public ZrEntityComponent
{
public:
    ZrGomapComponent();
    ~ZrGomapComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrGomapComponent* FindIn(const ZrComponentsTarget* entity);
    // The entity's main gomap; null without a gomap component.
    static ZrGomap* FindMainGomap(const ZrComponentsTarget* entity);

    // Names both gomaps after the entity, starts them with no behaviour and listens for the phase skip.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    void Update(ZrUpdateContext& context) override;
    // "ReloadExternalData": both gomaps rebuild their current behaviour; other labels are ignored.
    void Notify(ZrLabel8 notification);

    ZrGomap* GetMainGomap() const { return m_kMain.Get(); }
    ZrGomap* GetIdleGomap() const { return m_kIdle.Get(); }
    // Replaces the main gomap (a set-up's own), hands it the world status and checks its content.
    void SetMainGomap(ZrGomap* gomap, ZrGomapWorldStatus* world = nullptr);
    // The component runs only while the main gomap's current behaviour has actions.
    void CheckContent();
    u32 GetContentCheckCount() const { return m_uContentChecks; }
    // Restarts both gomaps.
    void Reset();
    // Pokes each gomap present.
    void Poke();
    bool IsMainActive() const { return m_bMainActive; }
    bool IsIdleActive() const { return m_bIdleActive; }
    bool IsUpdateRequested() const { return m_bUpdateRequested; }
    // The clock the gomaps run on: the level's unless one was given (tests).
    void SetGameTimer(ZrGameTimer* timer) { m_kTimer = timer; }

private:
    static void OnPhaseSkip(void* object, const ZrEventMessage& message);
    void Subscribe(bool subscribe);
    ZrGameTimer* FindTimer() const;

    ZrRefPtr<ZrGomap> m_kMain;
    ZrRefPtr<ZrGomap> m_kIdle;
    ZrRefPtr<ZrGameTimer> m_kTimer;
    bool m_bMainActive = true;
    bool m_bIdleActive = false;
    bool m_bUpdateRequested = false;
    bool m_bSubscribed = false;
    u32 m_uContentChecks = 0;
};
