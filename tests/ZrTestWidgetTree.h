// ZrTestWidgetTree: a window of named widgets for interface tests that bind an interface to hand-made controls.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"

#include <string>

class ZrTestWidgetTree
{
protected:
    // A new widget of this type and name under the root.
    template <class T>
    T* Add(const std::string& name)
    {
        T* widget = new T();
        widget->SetName(ZrString8(name.c_str()));
        m_kRoot->AddChild(widget);
        return widget;
    }
    // The root's widget of this name, when it has this type.
    template <class T>
    T* W(const std::string& name) const
    {
        return ZrRttiKindCast<T>(m_kRoot->FindChild(ZrString8(name.c_str())));
    }

    ZrRefPtr<ZrGuiWindow> m_kRoot;
};
