// ZrGuiWidgetHelpers: thin wrappers over the widget calls; a value for Flash lives in a temporary within each call.
#include "screens/club/ZrGuiWidgetHelpers.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiClubInfoItem.h"
#include "gui/ZrGuiCompetitionsItem.h"
#include "gui/ZrGuiCursorPositionHandler.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiMatchResult.h"
#include "gui/ZrGuiObject.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiTextBalloon.h"
#include "gui/ZrGuiTooltipBar.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"

namespace
{
constexpr u32 PROPERTY_TOOLTIP_KEY = 257;
constexpr u32 PROPERTY_CARET = 258;
constexpr u32 PROPERTY_FOCUS_TARGET = 260;
constexpr u32 PROPERTY_INDICATOR_VALUE = 263;
constexpr u32 CLICK_MASK = ZrGuiButton::DEFAULT_CLICK_MASK;

template <class T>
T* FindTyped(const ZrGuiObject* parent, const ZrStringBase8& name, bool recursive)
{
    return parent ? ZrRttiKindCast<T>(parent->FindChildByName(name, recursive)) : nullptr;
}

template <class T>
bool FindRequired(const ZrGuiObject* root, const ZrStringBase8& name, T*& out)
{
    out = FindTyped<T>(root, name, true);
    if (out)
        return true;
    ZR_LOG_ERROR("Unable to find %s GUI widget\n", ZrString8(name).CStr());
    return false;
}

void SendNumber(ZrGuiWidget* widget, u32 code, f32 number)
{
    if (!widget)
        return;
    ZrFlashValue value;
    value.SetNumber(number);
    widget->SetFlashProperty(code, value);
}

void CallOne(ZrGuiWidget* widget, u32 method, const ZrFlashValue& value)
{
    if (widget)
        widget->CallFlashMethod(method, &value, 1);
}

f32 ReadNumber(ZrGuiWidget* widget, u32 code)
{
    if (!widget)
        return 0.0f;
    ZrFlashValue value;
    widget->GetFlashProperty(code, value);
    return value.GetType() == ZrFlashValue::TYPE_NUMBER ? value.GetNumber() : 0.0f;
}

i32 Truncate(f32 number)
{
    return number > -2147483648.0f && number < 2147483648.0f ? static_cast<i32>(number) : 0;
}

void SwitchButtonSet(ZrGuiButton* button, u32 code, const ZrGuiHandler& handler, bool enable)
{
    if (!button)
        return;
    // The button's sets switch the Flash listener on with their first handler and off after their last.
    if (enable)
        button->AddButtonHandler(code, handler, CLICK_MASK);
    else
        button->RemoveButtonHandler(code, handler, CLICK_MASK);
}
} // namespace

ZrGuiWindow* FindChildWindow(const ZrGuiObject* parent, const ZrStringBase8& name, bool recursive)
{
    return FindTyped<ZrGuiWindow>(parent, name, recursive);
}

ZrGuiTooltipBar* FindChildTooltipBar(const ZrGuiObject* parent, const ZrStringBase8& name)
{
    return FindTyped<ZrGuiTooltipBar>(parent, name, false);
}

ZrGuiCursorPositionHandler* FindChildCursorPositionHandler(const ZrGuiObject* parent, const ZrStringBase8& name)
{
    return FindTyped<ZrGuiCursorPositionHandler>(parent, name, false);
}

ZrGuiPopUpNotificationAnimationManager* FindChildPopUpAnimationManager(const ZrGuiObject* parent,
                                                                       const ZrStringBase8& name)
{
    return FindTyped<ZrGuiPopUpNotificationAnimationManager>(parent, name, true);
}

ZrGuiButtonGroup* FindChildButtonGroup(const ZrGuiObject* parent, const ZrStringBase8& name)
{
    return FindTyped<ZrGuiButtonGroup>(parent, name, true);
}

ZrGuiDropdownMenu* FindChildDropdownMenu(const ZrGuiObject* parent, const ZrStringBase8& name, bool recursive)
{
    return FindTyped<ZrGuiDropdownMenu>(parent, name, recursive);
}

ZrGuiTextBalloon* FindChildTextBalloon(const ZrGuiObject* parent, const ZrStringBase8& name, bool recursive)
{
    return FindTyped<ZrGuiTextBalloon>(parent, name, recursive);
}

ZrGuiCompetitionsItem* GetCompetitionsItemCell(const ZrGuiListContainer* list, u32 index)
{
    return list ? ZrRttiKindCast<ZrGuiCompetitionsItem>(list->GetCellWidget(0, index)) : nullptr;
}

ZrGuiLabel* GetCellLabel(const ZrGuiListContainer* list, u32 index)
{
    return list ? ZrRttiKindCast<ZrGuiLabel>(list->GetCellWidget(0, index)) : nullptr;
}

ZrGuiClubInfoItem* GetClubInfoItemCell(const ZrGuiListContainer* list, u32 index)
{
    return list ? ZrRttiKindCast<ZrGuiClubInfoItem>(list->GetCellWidget(0, index)) : nullptr;
}

ZrGuiCheckBox* GetCellCheckBox(const ZrGuiListContainer* list, u32 index)
{
    return list ? ZrRttiKindCast<ZrGuiCheckBox>(list->GetCellWidget(0, index)) : nullptr;
}

ZrGuiMatchResult* FindMatchResultRow(const ZrGuiListContainer* list, u32 index)
{
    return list ? ZrRttiKindCast<ZrGuiMatchResult>(list->GetCellWidget(index, 0)) : nullptr;
}

ZrGuiWindow* FindFirstChildWindow(const ZrGuiObject* parent, bool deep)
{
    if (!parent)
        return nullptr;
    for (u32 i = 0; i < parent->GetChildCount(); ++i)
        if (ZrGuiWindow* window = ZrRttiKindCast<ZrGuiWindow>(parent->GetChild(i)))
            return window;
    if (!deep)
        return nullptr;
    for (u32 i = 0; i < parent->GetChildCount(); ++i)
        if (ZrGuiWindow* window = FindFirstChildWindow(parent->GetChild(i), true))
            return window;
    return nullptr;
}

bool FindRequiredButton(const ZrGuiObject* root, const ZrStringBase8& name, ZrGuiButton*& out)
{
    return FindRequired(root, name, out);
}

bool FindRequiredLabel(const ZrGuiObject* root, const ZrStringBase8& name, ZrGuiLabel*& out)
{
    return FindRequired(root, name, out);
}

bool FindRequiredCheckBox(const ZrGuiObject* root, ZrGuiCheckBox*& out)
{
    return FindRequired(root, ZrConstString8("playStopCheckBox"), out);
}

ZrGuiTooltipBar* AsTooltipBar(ZrGuiWidget* widget)
{
    return ZrRttiKindCast<ZrGuiTooltipBar>(widget);
}

bool IsTooltipBar(const ZrGuiWidget* widget)
{
    return widget && ZrRttiClass::IsKindOf(widget->GetRtti(), ZrGuiTooltipBar::GetStaticRtti());
}

void SetLabelTextKey(ZrGuiLabel* label, const ZrStringBase8& key)
{
    if (!label)
        return;
    const ZrString8 name(key);
    const ZrSettingsRecord* record = ZrSettings::Find(name.CStr());
    // A key that is no localised text leaves the shown text as it was.
    if (!record || (record->m_uFlags & ZrSettings::TYPE_MASK) != ZrSettings::TYPE_UCS2) {
        label->KeepTextKey(name);
        return;
    }
    label->SetTextId(name);
}

void SetTooltipTextKey(ZrGuiWidget* bar, const ZrStringBase8& key)
{
    if (bar)
        bar->SetPropertyString(PROPERTY_TOOLTIP_KEY, ZrGuiWidget::Descriptor::Widen(key));
}

void SetTextBoxCaret(ZrGuiWidget* box, i32 caret)
{
    SendNumber(box, PROPERTY_CARET, static_cast<f32>(caret));
}

void SetIndicatorMinimum(ZrGuiStatusIndicator* indicator, i32 value)
{
    if (indicator)
        indicator->SetMinimum(value);
}

void SetIndicatorMaximum(ZrGuiStatusIndicator* indicator, i32 value)
{
    if (indicator)
        indicator->SetMaximum(value);
}

void SetFocusTarget(ZrGuiWindow* window, const ZrStringBase8& child)
{
    if (window)
        window->SetPropertyString(PROPERTY_FOCUS_TARGET, ZrGuiWidget::Descriptor::Widen(child));
}

void SetIndicatorValue(ZrGuiWidget* widget, i32 lower, i32 upper, f32 x)
{
    // Written so that NaN clamps to the lower bound.
    const f32 s = x > 1.0f ? 1.0f : (x >= 0.0f ? x : 0.0f);
    const i64 value = i64(lower) + i64(f64(i64(upper) - i64(lower)) * f64(s));
    SendNumber(widget, PROPERTY_INDICATOR_VALUE, static_cast<f32>(value));
}

void GetWidgetPropertyFloat(ZrGuiWidget* widget, u32 code, f32& out)
{
    out = ReadNumber(widget, code);
}

i32 GetWidgetProperty256(ZrGuiWidget* widget)
{
    return Truncate(ReadNumber(widget, 256));
}

i32 GetWidgetProperty257(ZrGuiWidget* widget)
{
    return Truncate(ReadNumber(widget, 257));
}

void CallMethodBool256(ZrGuiWidget* widget, bool value)
{
    ZrFlashValue argument;
    argument.SetBool(value);
    CallOne(widget, 256, argument);
}

void CallMethodBool258(ZrGuiWidget* widget, bool value)
{
    ZrFlashValue argument;
    argument.SetBool(value);
    CallOne(widget, 258, argument);
}

void CallMethodFloat1026(ZrGuiWidget* widget, f32 value)
{
    ZrFlashValue argument;
    argument.SetNumber(value);
    CallOne(widget, 1026, argument);
}

void EnableEventHandler518(ZrGuiButton* button, const ZrGuiHandler& handler, bool enable)
{
    SwitchButtonSet(button, ZrGuiButton::EVENT_518, handler, enable);
}

void EnableEventHandler514(ZrGuiButton* button, const ZrGuiHandler& handler, bool enable)
{
    SwitchButtonSet(button, ZrGuiButton::EVENT_PRESS, handler, enable);
}

void SetWidgetRowValue(ZrGuiObject* widget, const ZrDbRowRef& row)
{
    if (!widget)
        return;
    ZrRttiArg value;
    value.Set(ZrRttiType<u64>::Get(), static_cast<u64>(row.m_uRecord) | (static_cast<u64>(row.m_uOwner) << 32));
    widget->SetUserValue(value);
}

ZrDbRowRef GetWidgetRowValue(const ZrGuiObject* widget)
{
    if (!widget || widget->GetUserValue().GetType() != ZrRttiType<u64>::Get())
        return {0, 0};
    const u64 packed = static_cast<u64>(ZrRttiArg::GetIntegerValue(&widget->GetUserValue()));
    return {static_cast<u32>(packed), static_cast<u32>(packed >> 32)};
}
