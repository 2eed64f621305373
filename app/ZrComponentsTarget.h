// ZrComponentsTarget: an object that owns components (entities, activities, levels, screens): attaching and
// detaching them with their hooks, update passes, lookups and the forwarding of label events.
#pragma once

#include "rtti/ZrScriptSymbolTable.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrPriorityCollection.h"

#include <vector>

class ZrRttiClass;
class ZrRttiGenericClass;
class ZrUpdateContext;

// In C++ it derives from ZrInteractiveObject to share the label-event operation; its class record names ZrObject.
class ZrComponentsTarget : public ZrInteractiveObject
{
public:
    // The components a target attaches at finalisation: its own element's "components" child, and those an element
    // that refers to the descriptor's document adds to it.
    class Descriptor : public ZrDescriptor
    {
    public:
        using ComponentList = std::vector<ZrRefPtr<ZrComponent>, ZrScriptStlAllocator<ZrRefPtr<ZrComponent>>>;

        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamLoadReference(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        bool StreamSaveReference(ZrGameStream& stream) override;

        // The "component" children of "components", last to first, so the list holds them in reverse document
        // order; a child of another name fails. No "components" child leaves the list empty.
        static bool LoadComponentList(ZrGameStream& stream, ComponentList& list);
        static bool SaveComponentList(ZrGameStream& stream, const ComponentList& list);

        ComponentList m_kOwnComponents;
        ComponentList m_kAddedComponents;
    };

    ZrComponentsTarget() = default;
    ~ZrComponentsTarget() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Attaches the descriptor's own components, then the added ones (priority 0); false at the first failure or for
    // a descriptor of another kind.
    bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Detaches every component (bulk false), then the ZrObject step.
    bool Shutdown(bool bulk) override;
    // Passes the event to every live component of the main array, in order; true.
    bool ReceiveLabelEvent(const ZrLabelEvent& event) override;

    // Already attached here: warning, true. Owned elsewhere: error, false, nothing changed. A false OnTargetAttach
    // detaches the component again and fails.
    bool AttachComponent(ZrComponent* component, u32 priority = 0);
    // Not attached here: warning, true. The owner is cleared whatever the hook answers; false when the hook or the
    // removal failed.
    bool DetachComponent(ZrComponent* component);
    // Detaches every live component of the main array with the bulk flag, going on after failures, then empties the
    // main array. Components added in the current pass are not touched.
    void DetachAllComponents(bool bulk);
    // One pass: Update on every live, running component. Skipped whole while no attached component needs a pass
    // and the collection has nothing to merge, sort or drop.
    void UpdateComponents(ZrUpdateContext& context);
    // PreUpdate on every live component of the main array that is running and pre-update enabled, in array order,
    // without merging, sorting or dropping.
    void PreUpdateComponents(ZrUpdateContext& context);

    ZrComponent* GetComponentByName(const ZrString8& name) const;
    // The first live component, walk order, of the class or a class derived from it.
    ZrComponent* GetComponentByRtti(ZrRttiClass* type) const;
    // The typed lookup over any collection: main array first, then pending; no reference added.
    static ZrObject* FindInComponentArray(const ZrPriorityCollection& collection, const ZrRttiGenericClass* type);

    ZrPriorityCollection& GetComponents() { return m_kComponents; }
    const ZrPriorityCollection& GetComponents() const { return m_kComponents; }
    // The attached components that are running and have update work.
    u32 CountUpdatingComponents() const { return m_uUpdatingComponents; }

private:
    friend class ZrComponent;
    // Kept by the component as its owner, running flag or update work change.
    void CountUpdatingComponent(bool added);

    ZrPriorityCollection m_kComponents;
    u32 m_uUpdatingComponents = 0;
    // A component whose detach hook refused stays live without an owner, uncounted; passes then always run.
    bool m_bUnownedLiveEntries = false;
};
