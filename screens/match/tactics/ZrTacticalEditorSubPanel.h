// ZrTacticalEditorSubPanel: the base of every panel of the tactical editor: the owning editor, the root of the
// panel's loaded layout, its shown flag, and the typed look-ups of its children (each logs what it misses).
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"

class ZrGuiInterfaceTacticalEditor;
class ZrGuiObject;
class ZrGuiWidget;
class ZrRttiGenericClass;

class ZrTacticalEditorSubPanel
{
public:
    // Either may be null: a panel without a layout shows nothing and finds nothing. The panel leaves the editor's
    // list when it goes.
    ZrTacticalEditorSubPanel(ZrGuiInterfaceTacticalEditor* editor, ZrGuiObject* layout);
    virtual ~ZrTacticalEditorSubPanel();
    ZrTacticalEditorSubPanel(const ZrTacticalEditorSubPanel&) = delete;
    ZrTacticalEditorSubPanel& operator=(const ZrTacticalEditorSubPanel&) = delete;

    // Shows or hides the layout's root widget.
    virtual void SetVisible(bool visible);
    virtual void FindChildren() {}
    // Unbinds the handlers.
    virtual void Release();
    virtual void BindHandlers(bool) {}

    bool IsVisible() const { return m_bVisible; }
    ZrGuiInterfaceTacticalEditor* GetEditor() const { return m_pEditor; }
    // The editor going first: the panel no longer reaches it.
    void ForgetEditor() { m_pEditor = nullptr; }
    ZrGuiObject* GetLayout() const { return m_pLayout; }

    // The named child below the layout at any depth, when it is of the class (logged at level 3 otherwise).
    ZrGuiObject* FindChild(const ZrStringBase8& name, const ZrRttiGenericClass* kind) const;
    template <class T>
    T* Find(const char* name) const;
    // The child named prefix + number (rows of like widgets carry a number from 1).
    template <class T>
    T* FindNumbered(const char* prefix, u32 number) const;
    // The same, without a line when it is missing.
    template <class T>
    T* FindQuiet(const char* name) const;
    static ZrString8 Numbered(const char* prefix, u32 number);

private:
    ZrGuiInterfaceTacticalEditor* m_pEditor;
    ZrGuiObject* m_pLayout;
    bool m_bVisible = false;
};

#include "gui/ZrGuiObject.h"
#include "rtti/ZrRttiClass.h"

template <class T>
T* ZrTacticalEditorSubPanel::Find(const char* name) const
{
    ZrGuiObject* found = FindChild(ZrConstString8(name), T::GetStaticRtti());
    return found ? ZrRttiKindCast<T>(found) : nullptr;
}

template <class T>
T* ZrTacticalEditorSubPanel::FindNumbered(const char* prefix, u32 number) const
{
    return Find<T>(Numbered(prefix, number).CStr());
}

template <class T>
T* ZrTacticalEditorSubPanel::FindQuiet(const char* name) const
{
    ZrGuiObject* found = m_pLayout ? m_pLayout->FindChildByName(ZrConstString8(name), true) : nullptr;
    return found ? ZrRttiKindCast<T>(found) : nullptr;
}
