// ZrGuiWidgetHelpers: the club and training screens' small typed helpers over the widgets of their movies: lookups
// that answer a child only when it is of the expected class, required lookups that log, one-property writers and
// readers with fixed codes, one-argument method calls and the switches of a button's 514/518 handler sets.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "db/ZrDbRowRef.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiButton;
class ZrGuiButtonGroup;
class ZrGuiCheckBox;
class ZrGuiClubInfoItem;
class ZrGuiCompetitionsItem;
class ZrGuiCursorPositionHandler;
class ZrGuiDropdownMenu;
class ZrGuiLabel;
class ZrGuiListContainer;
class ZrGuiMatchResult;
class ZrGuiObject;
class ZrGuiPopUpNotificationAnimationManager;
class ZrGuiStatusIndicator;
class ZrGuiTextBalloon;
class ZrGuiTooltipBar;
class ZrGuiWindow;

//--- typed child lookups: null when nothing of the name is found or it is of another class
ZrGuiWindow* FindChildWindow(const ZrGuiObject* parent, const ZrStringBase8& name, bool recursive);
// Direct children only.
ZrGuiTooltipBar* FindChildTooltipBar(const ZrGuiObject* parent, const ZrStringBase8& name);
ZrGuiCursorPositionHandler* FindChildCursorPositionHandler(const ZrGuiObject* parent, const ZrStringBase8& name);
// Recursive.
ZrGuiPopUpNotificationAnimationManager* FindChildPopUpAnimationManager(const ZrGuiObject* parent,
                                                                       const ZrStringBase8& name);
ZrGuiButtonGroup* FindChildButtonGroup(const ZrGuiObject* parent, const ZrStringBase8& name);
ZrGuiDropdownMenu* FindChildDropdownMenu(const ZrGuiObject* parent, const ZrStringBase8& name, bool recursive);
ZrGuiTextBalloon* FindChildTextBalloon(const ZrGuiObject* parent, const ZrStringBase8& name, bool recursive);
// The first direct child that is a window; with deep, the first found depth-first below each child in order.
ZrGuiWindow* FindFirstChildWindow(const ZrGuiObject* parent, bool deep);

//--- required lookups: "Unable to find %s GUI widget" (error) and false when missing
bool FindRequiredButton(const ZrGuiObject* root, const ZrStringBase8& name, ZrGuiButton*& out);
bool FindRequiredLabel(const ZrGuiObject* root, const ZrStringBase8& name, ZrGuiLabel*& out);
// The name is always "playStopCheckBox".
bool FindRequiredCheckBox(const ZrGuiObject* root, ZrGuiCheckBox*& out);

//--- typed cells of a list container: row index of column 0 (the match result: row 0 of column index); null when
// the cell is missing or of another class
ZrGuiCompetitionsItem* GetCompetitionsItemCell(const ZrGuiListContainer* list, u32 index);
ZrGuiLabel* GetCellLabel(const ZrGuiListContainer* list, u32 index);
ZrGuiClubInfoItem* GetClubInfoItemCell(const ZrGuiListContainer* list, u32 index);
ZrGuiCheckBox* GetCellCheckBox(const ZrGuiListContainer* list, u32 index);
ZrGuiMatchResult* FindMatchResultRow(const ZrGuiListContainer* list, u32 index);

//--- type tests
ZrGuiTooltipBar* AsTooltipBar(ZrGuiWidget* widget);
bool IsTooltipBar(const ZrGuiWidget* widget);

//--- property writers
// Stores the key; sends the localised text (string property 512) only when the key is a 16-bit text setting.
void SetLabelTextKey(ZrGuiLabel* label, const ZrStringBase8& key);
// Sends the widened key as string property 257.
void SetTooltipTextKey(ZrGuiWidget* bar, const ZrStringBase8& key);
void SetTextBoxCaret(ZrGuiWidget* box, i32 caret);
// The indicator keeps the bound and sends it (number property 512, the maximum 513); nothing for null.
void SetIndicatorMinimum(ZrGuiStatusIndicator* indicator, i32 value);
void SetIndicatorMaximum(ZrGuiStatusIndicator* indicator, i32 value);
// The widened child name as string property 260 of the window.
void SetFocusTarget(ZrGuiWindow* window, const ZrStringBase8& child);
// x clamped to [0, 1]; lower + trunc((upper - lower) x) goes as number property 263.
void SetIndicatorValue(ZrGuiWidget* widget, i32 lower, i32 upper, f32 x);

//--- property readers: an undefined value reads as 0
void GetWidgetPropertyFloat(ZrGuiWidget* widget, u32 code, f32& out);
i32 GetWidgetProperty256(ZrGuiWidget* widget);
i32 GetWidgetProperty257(ZrGuiWidget* widget);

//--- one-argument method calls
void CallMethodBool256(ZrGuiWidget* widget, bool value);
void CallMethodBool258(ZrGuiWidget* widget, bool value);
void CallMethodFloat1026(ZrGuiWidget* widget, f32 value);

//--- listener switches: the button's 518 (or 514) set takes the handler with mask 959; the first handler switches
// the Flash listener on and removing the last switches it off
void EnableEventHandler518(ZrGuiButton* button, const ZrGuiHandler& handler, bool enable);
void EnableEventHandler514(ZrGuiButton* button, const ZrGuiHandler& handler, bool enable);

//--- row handles in user values: the 8-byte handle as one 64-bit integer (record low, owner high)
void SetWidgetRowValue(ZrGuiObject* widget, const ZrDbRowRef& row);
// The null handle when the widget is null or holds no 64-bit value.
ZrDbRowRef GetWidgetRowValue(const ZrGuiObject* widget);
