// ZrFsmStateBase: a named state of a state-machine component. States are static objects made at start-up, shared by
// every component of their class and compared by identity; each runs up to two handlers of its owning component.
// Least form: the name and the two handlers; the planner grows it.
#pragma once

#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

#include <cstring>

class ZrFsmStateBase : public ZrRttiVirtualObject
{
public:
    explicit ZrFsmStateBase(const char* name) : m_pName(name) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Static text: a state owns no string.
    const char* GetName() const { return m_pName; }
    bool HasName(const char* name) const { return name && std::strcmp(m_pName, name) == 0; }

    // The first handler on the owner; false when the state has none.
    virtual bool RunUpdate(ZrRttiVirtualObject* owner) const = 0;
    // The second handler on the owner; false when the state has none.
    virtual bool RunSecond(ZrRttiVirtualObject* owner) const = 0;

private:
    const char* m_pName;
};

// A state whose handlers are member functions of the component class T (either may be none).
template <class T> class ZrFsmState : public ZrFsmStateBase
{
public:
    using Handler = bool (T::*)();

    ZrFsmState(const char* name, Handler update, Handler second = nullptr)
        : ZrFsmStateBase(name), m_pUpdate(update), m_pSecond(second)
    {
    }

    bool RunUpdate(ZrRttiVirtualObject* owner) const override { return Run(m_pUpdate, owner); }
    bool RunSecond(ZrRttiVirtualObject* owner) const override { return Run(m_pSecond, owner); }
    // For a state made before its owner's code binds the update (a registry of states shared by several owners).
    void BindUpdate(Handler update) { m_pUpdate = update; }

private:
    static bool Run(Handler handler, ZrRttiVirtualObject* owner)
    {
        if (!handler || !owner)
            return false;
        return (static_cast<T*>(owner)->*handler)();
    }

    Handler m_pUpdate;
    Handler m_pSecond;
};
