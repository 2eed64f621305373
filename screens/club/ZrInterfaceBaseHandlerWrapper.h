// ZrInterfaceBaseHandlerWrapper: lets script code react to a button's click, a button group's change or a drop-down
// menu's selection change. A wrapper binds one widget to one method of one target object; its script methods
// subscribe and unsubscribe it on the widget, and when the widget fires it calls the bound method through the
// reflection system with the event's arguments.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"

class ZrGuiButton;
class ZrGuiButtonGroup;
class ZrGuiDropdownMenu;
class ZrGuiWidget;
class ZrRttiArg;
class ZrRttiGenericClass;

class ZrInterfaceBaseHandlerWrapper : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The kinds of event a wrapper can be bound to, by the widget's class.
    enum EKind : u32
    {
        KIND_CLICK,
        KIND_CHANGE,
        KIND_SELECTION_CHANGE,
        KIND_NONE,
    };

    // The scripts' creation: the method is looked up by name in the target's class and its bases, and its
    // arguments must be those of the widget's handler; null (one error line) otherwise.
    static ZrInterfaceBaseHandlerWrapper* Create(ZrObject* target, ZrGuiWidget* widget, const ZrString8& method);
    ~ZrInterfaceBaseHandlerWrapper() override;

    // The script methods: each checks the widget's class first (a line and nothing else when it is another).
    void AddOnClickGuiButtonHandler();
    void RemoveOnClickGuiButtonHandler();
    void AddOnChangeGuiButtonGroupHandler();
    void RemoveOnChangeGuiButtonGroupHandler();
    void AddOnSelectionChangeGuiDropdownMenuHandler();
    void RemoveOnSelectionChangeGuiDropdownMenuHandler();

    // The handlers: the bound method with (button, value), (group, selected button) or (menu); its result is dropped.
    void HandleClick(ZrGuiButton* button, i32 value);
    void HandleChange(ZrGuiButtonGroup* group, ZrGuiButton* selected);
    void HandleSelectionChange(ZrGuiDropdownMenu* menu);

    // The handler kind of a widget's class.
    static EKind KindOf(const ZrGuiWidget* widget);
    ZrObject* GetTarget() const { return m_kTarget.Get(); }
    ZrGuiWidget* GetWidget() const;
    u32 GetMethodIndex() const { return m_uMethodIndex; }

private:
    ZrInterfaceBaseHandlerWrapper(ZrObject* target, ZrGuiWidget* widget, const ZrRttiGenericClass* type, u32 method);
    void OnClick(ZrGuiWidget* widget, i32 value);
    static void OnChange(void* self, ZrGuiButtonGroup* group, ZrGuiButton* button);
    void OnSelection(ZrGuiWidget* widget, i32 value);
    void Call(ZrRttiArg* args, u32 count);
    // The widget as the class; null, after one line naming the script method, when it is of another.
    template <class T>
    T* Require(const char* method) const;

    ZrRefPtr<ZrObject> m_kTarget;
    ZrRefPtr<ZrObject> m_kWidget;
    u32 m_uMethodIndex;
    // The descriptor whose method table holds the index (the target's class or a base).
    const ZrRttiGenericClass* m_pMethodClass;
};
