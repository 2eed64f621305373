// ZrLinkGroup: a named set of level objects that link handlers watch: every handler is told of each member that joins
// or leaves, also of those already there when it subscribes; groups, scene instances and entities among the members
// can pass a subscription on, so a handler sees a tree of groups as one flat set.
#pragma once

#include "core/ZrMutex.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrScriptSymbolTable.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrScene.h"

#include <vector>

class ZrLinkGroup;

// How a link handler (a callback list whose keys are the link kinds) reaches one element, by the element's class and
// the subscription's flags (ELinkFlags).
struct ZrLinkHandler
{
    // A scene instance (flag 0x1) or link group (flag 0x2) takes the handler into its own group instead of the
    // element callback; an entity (flag 0x4) also takes it into its group, and both steps must succeed.
    static bool Apply(ZrCallbackList* handler, ZrObject* requester, ZrRttiVirtualObject* element, u32 kind, u32 flags);
    // Kind 0 subscribes the handler to the group, kind 1 unsubscribes it; other kinds do nothing and answer false.
    static bool ApplyToGroup(u32 kind, ZrCallbackList* handler, ZrObject* requester, u32 flags, ZrLinkGroup* group);
};

class ZrLinkGroup : public ZrComponent
{
public:
    template <class T>
    using Vector = std::vector<T, ZrScriptStlAllocator<T>>;

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // Counts and indexes from scripts stay below this.
        static constexpr u32 MAX_ELEMENT_INDEX = 65536;

        // One "element" child with a required "name" per element name, beside the base content (the first
        // "params" child), in one pass over the children.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 Prop_GetNumElement() const { return static_cast<u32>(m_kElementNames.size()); }
        void Prop_SetNumElement(u32 count);
        // The empty string at or above the count.
        ZrString8 Prop_GetElement(u32 index) const;
        // A name is stored at the index (the list grown to reach it); an empty one removes the entry there.
        void Prop_SetElement(const ZrString8& name, u32 index);

        Vector<ZrString8> m_kElementNames;

    protected:
        // Every other child, in document order during StreamLoad's pass, for derived descriptors to read; false
        // fails the load.
        virtual bool StreamLoadChild(ZrGameStream& stream, ZrXmlNode* child);
    };

    class Impl
    {
    public:
        explicit Impl(ZrLinkGroup* owner) : m_pOwner(owner) {}
        ~Impl();
        Impl(const Impl&) = delete;
        Impl& operator=(const Impl&) = delete;

        bool AddElement(ZrRttiVirtualObject* element);
        bool RemoveElement(ZrRttiVirtualObject* element);
        // Subscribes the handler (one reference held) and replays the current members to it as joins.
        bool AddLinkHandler(ZrCallbackList* handler, ZrObject* requester, u32 flags);
        // Replays the members as departures, then drops the handler; false when it was not subscribed.
        bool RemoveLinkHandler(ZrCallbackList* handler);

        u32 GetHandlerCount() const { return static_cast<u32>(m_kHandlers.size()); }
        // Object members still alive, then plain members, each in insertion order.
        Vector<ZrRttiVirtualObject*> GetMembers() const;

    private:
        struct Subscription
        {
            ZrCallbackList* m_pHandler;
            ZrObject* m_pRequester;
            u32 m_uFlags;
        };

        bool TellHandlers(ZrRttiVirtualObject* element, u32 kind);
        bool Replay(const Subscription& subscription, u32 kind);

        // In subscription order: a handler is told in the order it came.
        Vector<Subscription> m_kHandlers;
        Vector<ZrRttiVirtualObject*> m_kPlainMembers;
        Vector<ZrObjectWeakRef*> m_kObjectMembers;
        ZrLinkGroup* m_pOwner;
    };

    ZrLinkGroup();
    ~ZrLinkGroup() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Files a link request for every element name of the descriptor; each name that resolves joins the group.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Adds a member and tells every handler; the AND of their answers (true without handlers).
    bool AddElement(ZrRttiVirtualObject* element);
    // Removes the first entry of the member and tells every handler, also when it was not a member.
    bool RemoveElement(ZrRttiVirtualObject* element);
    Impl* GetImpl() const { return const_cast<Impl*>(&m_kImpl); }

    // The one recursive lock of every group's member lists: made by the scene module's start, dropped by its stop.
    static void Startup();
    static void Shutdown();

private:
    Impl m_kImpl;
};
