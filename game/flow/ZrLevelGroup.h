// ZrLevelGroup: a link group of level objects that sets can also bind to: per owner object a binding keeps groups,
// the level objects they hold and the sets to tell when a group is added to or removed from it (the instant
// feedback adds groups, the match results interface binds itself as a set).
#pragma once

#include "app/ZrObject.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrLinkGroup.h"

#include <utility>
#include <vector>

class ZrLevelGroup : public ZrLinkGroup
{
public:
    // An observer bound to a binding: told of each group added or removed, and when the level group goes away.
    class Set
    {
    public:
        virtual ~Set() = default;
        virtual void OnGroupAdded(ZrObject* key, ZrObject* group) = 0;
        virtual void OnGroupRemoved(ZrObject* key, ZrObject* group) = 0;
        virtual void OnDetach() = 0;
    };

    class Impl
    {
    public:
        // One per owner object: its groups (each once), its level objects and its sets (each once, in order).
        class Binding : public ZrRefObject
        {
        public:
            bool AddGroup(ZrObject* group, ZrLinkGroup* owner);
            bool RemoveGroup(ZrObject* group, ZrLinkGroup* owner);
            bool AddSet(Set* set);
            bool RemoveSet(Set* set);

            std::vector<ZrRefPtr<ZrObject>> m_kGroups;
            std::vector<ZrRttiVirtualObject*> m_kElements;
            std::vector<Set*> m_kSets;
        };

        explicit Impl(ZrLevelGroup* owner);
        ~Impl();
        Impl(const Impl&) = delete;
        Impl& operator=(const Impl&) = delete;

        bool AddGroup(ZrObject* key, ZrObject* group);
        bool RemoveGroup(ZrObject* key, ZrObject* group);
        bool AddSet(ZrObject* key, Set* set, ZrObject* subject);
        bool RemoveSet(ZrObject* key, Set* set, ZrObject* subject, bool unbind);
        // Got or made on first use.
        Binding* GetBinding(ZrObject* key);

    private:
        ZrLevelGroup* m_pOwner;
        // In the order the owners first came.
        std::vector<std::pair<ZrObject*, ZrRefPtr<Binding>>> m_kBindings;
    };

    ZrLevelGroup();
    ~ZrLevelGroup() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool AddGroup(ZrObject* owner, ZrObject* group) { return m_pImplementation->AddGroup(owner, group); }
    bool RemoveGroup(ZrObject* owner, ZrObject* group) { return m_pImplementation->RemoveGroup(owner, group); }
    bool AddSet(Set* set, ZrObject* owner) { return m_pImplementation->AddSet(owner, set, owner); }
    bool RemoveSet(Set* set, ZrObject* owner, bool unbind)
    {
        return m_pImplementation->RemoveSet(owner, set, owner, unbind);
    }
    Impl* GetBindings() const { return m_pImplementation; }

private:
    Impl* m_pImplementation;
};
