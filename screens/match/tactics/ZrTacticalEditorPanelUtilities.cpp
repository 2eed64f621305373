// ZrTacticalEditorPanelUtilities: typed look-ups and button binding for the tactical editor's panels.
#include "screens/match/tactics/ZrTacticalEditorPanelUtilities.h"

#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiObject.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiTextInput.h"
#include "rtti/ZrRttiClass.h"

ZrGuiRadioButton* ZrTacticalEditorPanelUtilities::GetRadioButtonCell(const ZrGuiListContainer* list, u32 row)
{
    return list ? ZrRttiKindCast<ZrGuiRadioButton>(list->GetCellWidget(0, row)) : nullptr;
}

ZrGuiMultiIcon* ZrTacticalEditorPanelUtilities::GetMultiIconCell(const ZrGuiListContainer* list, u32 column, u32 row)
{
    return list ? ZrRttiKindCast<ZrGuiMultiIcon>(list->GetCellWidget(column, row)) : nullptr;
}

ZrGuiTextInput* ZrTacticalEditorPanelUtilities::FindChildTextInput(const ZrStringBase8& name, const ZrGuiObject* root)
{
    return root ? ZrRttiKindCast<ZrGuiTextInput>(root->FindChildByName(name, true)) : nullptr;
}

bool ZrTacticalEditorPanelUtilities::BindButtonHandler(const ZrStringBase8& name, const ZrGuiObject* root,
                                                       const ZrGuiHandler& handler, bool enable)
{
    ZrGuiButton* button = root ? ZrRttiKindCast<ZrGuiButton>(root->FindChildByName(name, true)) : nullptr;
    if (!button)
        return false;
    button->EnableEventHandler(handler, enable);
    return true;
}

void ZrTacticalEditorPanelUtilities::BindRowHandlers(ZrGuiListContainer* list, const ZrGuiHandler& over,
                                                     const ZrGuiHandler& out, const ZrGuiHandler& clicked, bool enable)
{
    if (!list)
        return;
    const struct
    {
        u32 m_uCode;
        const ZrGuiHandler& m_kHandler;
    } handlers[] = {{ZrGuiListContainer::EVENT_ROW_OVER, over},
                    {ZrGuiListContainer::EVENT_ROW_OUT, out},
                    {ZrGuiListContainer::EVENT_ROW_CLICK, clicked}};
    for (const auto& h : handlers) {
        if (enable)
            list->AddContainerHandler(h.m_uCode, h.m_kHandler);
        else
            list->RemoveContainerHandler(h.m_uCode, h.m_kHandler);
    }
}
