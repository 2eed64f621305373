// ZrGuiChildren: how widgets that build their Flash-side children name and make them (the parent's name followed by
// a fixed suffix, added as a GUI child).
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "gui/ZrGuiObject.h"

// Names a child after its parent: the parent's name followed by the suffix.
inline ZrString8 ZrGuiChildName(const ZrGuiObject* parent, const char* suffix)
{
    ZrString8 name(parent->GetName());
    name.Append(suffix);
    return name;
}
// Creates a child of the class under the parent by that name; it is the caller's to keep.
template <class T> ZrRefPtr<T> ZrGuiMakeChild(ZrGuiObject* parent, const ZrStringBase8& name)
{
    ZrRefPtr<T> child(new T());
    child->SetName(ZrString8(name));
    parent->AddChild(child.Get());
    return child;
}
