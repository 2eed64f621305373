// ZrTacticalEditorSubPanel: the tactical editor's panel base: visibility of the layout's root and typed look-ups.
#include "screens/match/tactics/ZrTacticalEditorSubPanel.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiObject.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"

#include <cstdio>

ZrTacticalEditorSubPanel::ZrTacticalEditorSubPanel(ZrGuiInterfaceTacticalEditor* editor, ZrGuiObject* layout)
    : m_pEditor(editor), m_pLayout(layout)
{
}

ZrTacticalEditorSubPanel::~ZrTacticalEditorSubPanel()
{
    if (m_pEditor)
        m_pEditor->RemoveSubPanel(this);
}

void ZrTacticalEditorSubPanel::SetVisible(bool visible)
{
    m_bVisible = visible;
    if (auto* widget = m_pLayout ? ZrRttiKindCast<ZrGuiWidget>(m_pLayout) : nullptr)
        widget->SetVisible(visible);
}

void ZrTacticalEditorSubPanel::Release()
{
    BindHandlers(false);
}

ZrString8 ZrTacticalEditorSubPanel::Numbered(const char* prefix, u32 number)
{
    char name[96];
    std::snprintf(name, sizeof(name), "%s%u", prefix, number);
    return ZrString8(name);
}

ZrGuiObject* ZrTacticalEditorSubPanel::FindChild(const ZrStringBase8& name, const ZrRttiGenericClass* kind) const
{
    if (!m_pLayout)
        return nullptr;
    ZrGuiObject* found = m_pLayout->FindChildByName(name, true);
    const ZrString8 owner = m_pLayout->GetMovie() ? m_pLayout->GetMovie()->GetName() : ZrString8("");
    if (!found) {
        ZR_LOG_ERROR("Could not find child object by name \"%s\" in GUI object \"%s\"", name.CStr(), owner.CStr());
        return nullptr;
    }
    if (!ZrRttiClass::IsKindOf(found->GetRtti(), kind)) {
        ZR_LOG_ERROR("Child object by name \"%s\" in GUI object \"%s\" is not of type \"%s\"", name.CStr(), owner.CStr(),
                     kind->GetTypeName());
        return nullptr;
    }
    return found;
}
