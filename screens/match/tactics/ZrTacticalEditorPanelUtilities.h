// ZrTacticalEditorPanelUtilities: the small typed look-ups the tactical editor's panels bind their widgets with
// (a child or a list cell only when it is of the expected class) and the binding of a handler to a named button.
#pragma once

#include "core/ZrString.h"
#include "gui/ZrGuiWidget.h"
#include "platform/ZrTypes.h"

class ZrGuiListContainer;
class ZrGuiMultiIcon;
class ZrGuiObject;
class ZrGuiRadioButton;
class ZrGuiTextInput;

namespace ZrTacticalEditorPanelUtilities
{
// Column 0 of the row.
ZrGuiRadioButton* GetRadioButtonCell(const ZrGuiListContainer* list, u32 row);
ZrGuiMultiIcon* GetMultiIconCell(const ZrGuiListContainer* list, u32 column, u32 row);
// Searched below the root at any depth.
ZrGuiTextInput* FindChildTextInput(const ZrStringBase8& name, const ZrGuiObject* root);
// Adds (or removes) the handler on the named button's clicks with mask 959; the button's click listener is on
// while it has a handler. A layout without the button is skipped silently: false.
bool BindButtonHandler(const ZrStringBase8& name, const ZrGuiObject* root, const ZrGuiHandler& handler, bool enable);
// Adds (or removes) the handlers of the list's row over, out and click events (521, 522, 523). A null list is skipped.
void BindRowHandlers(ZrGuiListContainer* list, const ZrGuiHandler& over, const ZrGuiHandler& out,
                     const ZrGuiHandler& clicked, bool enable);
} // namespace ZrTacticalEditorPanelUtilities
