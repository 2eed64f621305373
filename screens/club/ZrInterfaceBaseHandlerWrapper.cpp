// ZrInterfaceBaseHandlerWrapper: binding widget events to a reflected method of a script's target.
#include "screens/club/ZrInterfaceBaseHandlerWrapper.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"

#include <cstring>

namespace
{
void BuildHandlerWrapper(ZrRttiGenericClass* type)
{
    using W = ZrInterfaceBaseHandlerWrapper;
    // The order is the descriptor's: scripts and streams find the methods by these positions too.
    ZrRttiRegisterMethod<W, &W::HandleSelectionChange>(type, "HandleSelectionChange");
    ZrRttiRegisterMethod<W, &W::AddOnSelectionChangeGuiDropdownMenuHandler>(type,
                                                                           "AddOnSelectionChangeGuiDropdownMenuHandler");
    ZrRttiRegisterMethod<W, &W::RemoveOnSelectionChangeGuiDropdownMenuHandler>(
        type, "RemoveOnSelectionChangeGuiDropdownMenuHandler");
    ZrRttiRegisterMethod<W, &W::AddOnChangeGuiButtonGroupHandler>(type, "AddOnChangeGuiButtonGroupHandler");
    ZrRttiRegisterMethod<W, &W::RemoveOnChangeGuiButtonGroupHandler>(type, "RemoveOnChangeGuiButtonGroupHandler");
    ZrRttiRegisterMethod<W, &W::HandleClick>(type, "HandleClick");
    ZrRttiRegisterMethod<W, &W::HandleChange>(type, "HandleChange");
    ZrRttiRegisterMethod<W, &W::AddOnClickGuiButtonHandler>(type, "AddOnClickGuiButtonHandler");
    ZrRttiRegisterMethod<W, &W::RemoveOnClickGuiButtonHandler>(type, "RemoveOnClickGuiButtonHandler");
    ZrRttiRegisterStaticFunction<&W::Create>(type, "Create");
}

// The argument types the bound method must take for a kind.
u32 ExpectedArgs(ZrInterfaceBaseHandlerWrapper::EKind kind, ZrRttiGenericType** out)
{
    using W = ZrInterfaceBaseHandlerWrapper;
    switch (kind) {
    case W::KIND_CLICK:
        out[0] = ZrRttiType<ZrGuiButton*>::Get();
        out[1] = ZrRttiType<i32>::Get();
        return 2;
    case W::KIND_CHANGE:
        out[0] = ZrRttiType<ZrGuiButtonGroup*>::Get();
        out[1] = ZrRttiType<ZrGuiButton*>::Get();
        return 2;
    case W::KIND_SELECTION_CHANGE: out[0] = ZrRttiType<ZrGuiDropdownMenu*>::Get(); return 1;
    default: return 0;
    }
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterfaceBaseHandlerWrapper, "ZrInterfaceBaseHandlerWrapper", ZrObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrInterfaceBaseHandlerWrapper,
                             6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR, BuildHandlerWrapper)

ZrInterfaceBaseHandlerWrapper::ZrInterfaceBaseHandlerWrapper(ZrObject* target, ZrGuiWidget* widget,
                                                             const ZrRttiGenericClass* type, u32 method)
    : m_kTarget(target), m_kWidget(widget), m_uMethodIndex(method), m_pMethodClass(type)
{
}

ZrInterfaceBaseHandlerWrapper::~ZrInterfaceBaseHandlerWrapper() = default;

ZrGuiWidget* ZrInterfaceBaseHandlerWrapper::GetWidget() const
{
    return static_cast<ZrGuiWidget*>(m_kWidget.Get());
}

ZrInterfaceBaseHandlerWrapper::EKind ZrInterfaceBaseHandlerWrapper::KindOf(const ZrGuiWidget* widget)
{
    ZrGuiWidget* w = const_cast<ZrGuiWidget*>(widget);
    if (ZrRttiKindCast<ZrGuiButton>(w))
        return KIND_CLICK;
    if (ZrRttiKindCast<ZrGuiButtonGroup>(w))
        return KIND_CHANGE;
    if (ZrRttiKindCast<ZrGuiDropdownMenu>(w))
        return KIND_SELECTION_CHANGE;
    return KIND_NONE;
}

ZrInterfaceBaseHandlerWrapper* ZrInterfaceBaseHandlerWrapper::Create(ZrObject* target, ZrGuiWidget* widget,
                                                                     const ZrString8& method)
{
    const EKind kind = widget ? KindOf(widget) : KIND_NONE;
    if (!target || kind == KIND_NONE) {
        ZR_LOG_ERROR("Cannot create a handler wrapper for %s: no target or no button, group or drop-down\n",
                     method.CStr());
        return nullptr;
    }
    ZrRttiGenericType* expected[2] = {};
    const u32 count = ExpectedArgs(kind, expected);
    for (const ZrRttiGenericClass* type = target->GetRtti(); type; type = type->GetParent()) {
        const i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, method.CStr());
        if (index < 0)
            continue;
        const ZrRttiFunction& function = type->m_pMethods[index];
        bool match = function.m_uArgCount == count;
        for (u32 i = 0; match && i < count; ++i)
            match = function.m_ppArgTypes[i] == expected[i];
        if (!match) {
            ZR_LOG_ERROR("Cannot create a handler wrapper: %s does not take the widget's event arguments\n",
                         method.CStr());
            return nullptr;
        }
        return new ZrInterfaceBaseHandlerWrapper(target, widget, type, static_cast<u32>(index));
    }
    ZR_LOG_ERROR("Cannot create a handler wrapper: %s has no method %s\n", target->GetRtti()->GetName(), method.CStr());
    return nullptr;
}

template <class T>
T* ZrInterfaceBaseHandlerWrapper::Require(const char* method) const
{
    T* widget = ZrRttiKindCast<T>(GetWidget());
    if (!widget)
        ZR_LOG_ERROR("%s: the wrapper's widget is not a %s\n", method, T::GetStaticRtti()->GetName());
    return widget;
}

void ZrInterfaceBaseHandlerWrapper::AddOnClickGuiButtonHandler()
{
    if (ZrGuiButton* button = Require<ZrGuiButton>("AddOnClickGuiButtonHandler"))
        button->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrInterfaceBaseHandlerWrapper::OnClick>(this));
}

void ZrInterfaceBaseHandlerWrapper::RemoveOnClickGuiButtonHandler()
{
    if (ZrGuiButton* button = Require<ZrGuiButton>("RemoveOnClickGuiButtonHandler"))
        button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrInterfaceBaseHandlerWrapper::OnClick>(this));
}

void ZrInterfaceBaseHandlerWrapper::AddOnChangeGuiButtonGroupHandler()
{
    if (ZrGuiButtonGroup* group = Require<ZrGuiButtonGroup>("AddOnChangeGuiButtonGroupHandler"))
        group->AddChoiceHandler(ZrGuiGroupHandler{this, &OnChange});
}

void ZrInterfaceBaseHandlerWrapper::RemoveOnChangeGuiButtonGroupHandler()
{
    if (ZrGuiButtonGroup* group = Require<ZrGuiButtonGroup>("RemoveOnChangeGuiButtonGroupHandler"))
        group->RemoveChoiceHandler(ZrGuiGroupHandler{this, &OnChange});
}

void ZrInterfaceBaseHandlerWrapper::AddOnSelectionChangeGuiDropdownMenuHandler()
{
    if (ZrGuiDropdownMenu* menu = Require<ZrGuiDropdownMenu>("AddOnSelectionChangeGuiDropdownMenuHandler"))
        menu->AddSelectionHandler(ZrBind<&ZrInterfaceBaseHandlerWrapper::OnSelection>(this));
}

void ZrInterfaceBaseHandlerWrapper::RemoveOnSelectionChangeGuiDropdownMenuHandler()
{
    if (ZrGuiDropdownMenu* menu = Require<ZrGuiDropdownMenu>("RemoveOnSelectionChangeGuiDropdownMenuHandler"))
        menu->RemoveSelectionHandler(ZrBind<&ZrInterfaceBaseHandlerWrapper::OnSelection>(this));
}

void ZrInterfaceBaseHandlerWrapper::Call(ZrRttiArg* args, u32 count)
{
    if (!m_kTarget || !m_pMethodClass || m_uMethodIndex >= m_pMethodClass->m_uMethodCount)
        return;
    const ZrRttiFunction& function = m_pMethodClass->m_pMethods[m_uMethodIndex];
    if (function.m_uArgCount != count)
        return;
    ZrRttiArg result;
    void* self = ZrRttiClass::Convert(m_kTarget.Get(), ZrObject::GetStaticRtti(), m_pMethodClass);
    function.m_pThunk(&result, self, args);
    ZrRttiArg::Clear(&result);
}

void ZrInterfaceBaseHandlerWrapper::HandleClick(ZrGuiButton* button, i32 value)
{
    ZrRttiArg args[2];
    ZrRttiArg::SetResult(ZrRttiType<ZrGuiButton*>::Get(), &args[0], &button);
    ZrRttiArg::SetResult(ZrRttiType<i32>::Get(), &args[1], &value);
    Call(args, 2);
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
}

void ZrInterfaceBaseHandlerWrapper::HandleChange(ZrGuiButtonGroup* group, ZrGuiButton* selected)
{
    ZrRttiArg args[2];
    ZrRttiArg::SetResult(ZrRttiType<ZrGuiButtonGroup*>::Get(), &args[0], &group);
    ZrRttiArg::SetResult(ZrRttiType<ZrGuiButton*>::Get(), &args[1], &selected);
    Call(args, 2);
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
}

void ZrInterfaceBaseHandlerWrapper::HandleSelectionChange(ZrGuiDropdownMenu* menu)
{
    ZrRttiArg arg;
    ZrRttiArg::SetResult(ZrRttiType<ZrGuiDropdownMenu*>::Get(), &arg, &menu);
    Call(&arg, 1);
    ZrRttiArg::Clear(&arg);
}

void ZrInterfaceBaseHandlerWrapper::OnClick(ZrGuiWidget* widget, i32 value)
{
    HandleClick(ZrRttiKindCast<ZrGuiButton>(widget), value);
}

void ZrInterfaceBaseHandlerWrapper::OnChange(void* self, ZrGuiButtonGroup* group, ZrGuiButton* button)
{
    static_cast<ZrInterfaceBaseHandlerWrapper*>(self)->HandleChange(group, button);
}

void ZrInterfaceBaseHandlerWrapper::OnSelection(ZrGuiWidget* widget, i32)
{
    HandleSelectionChange(ZrRttiKindCast<ZrGuiDropdownMenu>(widget));
}
