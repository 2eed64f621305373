// ZrGuiInterfaceTacticalEditor: the tactical editor over a squad, opened with a view and a mode; its closed list is
// called when the user leaves it.
#pragma once

#include "core/ZrDelegateList.h"
#include "data/ZrSquadData.h"
#include "gui/ZrGuiInterface.h"

class ZrGuiInterfaceTacticalEditor : public ZrGuiInterface
{
public:
    void Open(const ZrSquadData& squad, u32 view, u32 mode)
    {
        m_kSquad = squad;
        m_uView = view;
        m_uMode = mode;
        ++m_uOpenCount;
        SetVisible(true);
    }
    // The user leaves the editor.
    void Close()
    {
        SetVisible(false);
        m_kClosed.Invoke0();
    }
    u32 GetView() const { return m_uView; }
    u32 GetMode() const { return m_uMode; }
    u32 GetOpenCount() const { return m_uOpenCount; }

    ZrDelegateList m_kClosed;

private:
    ZrSquadData m_kSquad;
    u32 m_uView = 0;
    u32 m_uMode = 0;
    u32 m_uOpenCount = 0;
};
