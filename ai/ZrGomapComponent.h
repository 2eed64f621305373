// ZrGomapComponent: the entity component that owns an agent's two planners, the main gomap that carries its real
// behaviour and the idle gomap that fills its free time; both start when the component joins its entity. Whoever
// asks an entity for its planner asks here. The switching between the two comes with the planner's update.
#pragma once

#include "ai/ZrGomap.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"

class ZrComponentsTarget;

class ZrGomapComponent : public ZrEntityComponent
{
public:
    ZrGomapComponent();
    ~ZrGomapComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrGomapComponent* FindIn(const ZrComponentsTarget* entity);
    // The entity's main gomap; null without a gomap component.
    static ZrGomap* FindMainGomap(const ZrComponentsTarget* entity);

    // Names both gomaps after the entity and starts them with no behaviour.
    bool OnTargetAttach() override;

    ZrGomap* GetMainGomap() const { return m_kMain.Get(); }
    ZrGomap* GetIdleGomap() const { return m_kIdle.Get(); }
    // Replaces the main gomap (a set-up's own).
    void SetMainGomap(ZrGomap* gomap) { m_kMain = gomap; }
    // Whether the main gomap's current graph has anything to run, stored in the component; recorded until the
    // planner runtime evaluates it.
    void CheckContent() { ++m_uContentChecks; }
    u32 GetContentCheckCount() const { return m_uContentChecks; }
    // Restarts both gomaps.
    void Reset();
    // Pokes each gomap present.
    void Poke();
    bool IsMainActive() const { return m_bMainActive; }
    bool IsIdleActive() const { return m_bIdleActive; }

private:
    ZrRefPtr<ZrGomap> m_kMain;
    ZrRefPtr<ZrGomap> m_kIdle;
    bool m_bMainActive = true;
    bool m_bIdleActive = false;
    u32 m_uContentChecks = 0;
};
