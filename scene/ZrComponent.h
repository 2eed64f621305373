// ZrComponent: the behaviour attached to entities, activities, levels and screens: an owner, the running and
// pre-update switches and the hooks their owner calls; with the label event and the component kinds.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrArray.h"
#include "core/ZrLabel.h"
#include "rtti/ZrRttiArg.h"

class ZrComponentsTarget;
class ZrLevel;
class ZrSceneObject;
class ZrUpdateContext;
class ZrEngineControllerManager;

// A named event with its arguments, which components targets pass on to their components.
struct ZrLabelEvent
{
    explicit ZrLabelEvent(ZrLabel8 label) : m_kLabel(label) {}

    ZrLabel8 m_kLabel;
    ZrArray<ZrRttiArg> m_kArgs;
};

// Receives label events. Its class record names ZrObject as the parent, as ZrComponent's does, so a reflection
// kind-of test of a component against this class answers false although every component receives events.
class ZrInteractiveObject : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    virtual bool ReceiveLabelEvent(const ZrLabelEvent& event);
    // The script form: an event with the label and no arguments.
    bool ReceiveLabel(ZrLabel8 label);
};

class ZrComponent : public ZrInteractiveObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Once per update step while live and running.
    virtual void Update(ZrUpdateContext& context);
    // Components of a level only, before the level's activities; needs running and pre-update enabled.
    virtual void PreUpdate(ZrUpdateContext& context);
    // The owning entity enters (leaves) the world; results are not used.
    virtual bool OnActivate();
    virtual bool OnDeactivate(bool bulk);
    // Called right after the owner is set; false makes the attachment fail.
    virtual bool OnTargetAttach();
    // Called before the owner is cleared; false makes the detachment fail. bulk: everything is being detached at
    // once, so work that the teardown makes pointless may be skipped.
    virtual bool OnTargetDetach(bool bulk);

    ZrComponentsTarget* GetOwner() const { return m_pOwner; }
    bool IsRunning() const { return m_bRunning; }
    // Also keeps the owner's count of the components its update pass must call.
    void SetRunning(bool running);
    // Whether the class has per-frame work in Update (on by default). A class whose Update does nothing turns it off
    // in its constructor, so that a target none of whose components has work skips its whole update pass.
    bool HasUpdateWork() const { return m_bHasUpdateWork; }
    void SetHasUpdateWork(bool work);
    // Running and with work: the owner's pass must call it.
    bool NeedsUpdatePass() const { return m_bRunning && m_bHasUpdateWork; }
    bool IsPreUpdateEnabled() const { return m_bPreUpdateEnabled; }
    void SetPreUpdateEnabled(bool enabled) { m_bPreUpdateEnabled = enabled; }

    // The target's steps: set the owner, then the hook; the hook, then clear the owner whatever it answered.
    bool AttachToTarget(ZrComponentsTarget* target);
    bool DetachFromTarget(bool bulk);

    ZrComponentsTarget* m_pOwner = nullptr;
    bool m_bRunning = true;
    bool m_bPreUpdateEnabled = true;
    bool m_bHasUpdateWork = true;
};

class ZrEntityComponent : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The owning entity switches scene object (controller manager); false has the component detached.
    virtual bool OnSceneObjectChanged(ZrSceneObject* sceneObject);
    virtual bool OnControllerManagerChanged(ZrEngineControllerManager* manager);
};

// Registers by name with its level's gameplay interpreter while attached.
class ZrLevelComponent : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The owner when it is a level, else null.
    ZrLevel* GetLevel() const;
};

class ZrActivityComponent : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
