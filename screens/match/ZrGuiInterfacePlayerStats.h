// ZrGuiInterfacePlayerStats2d and ZrGuiInterfacePlayerStats3d: the player statistics panels (the HUD's small one and
// the club grounds' 3D one). Least form: they keep the player shown, their mode and their closed list; they draw
// nothing yet.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGui3dInterface.h"

class ZrGuiInterfacePlayerStats2d : public ZrGui2dInterface
{
public:
    // The mode in which the HUD's panel follows the portrait bar.
    static constexpr u32 MODE_HUD = 3;

    void Prepare() { m_uMode = MODE_HUD; }
    u32 GetMode() const { return m_uMode; }
    void SetPlayer(u32 player) { m_uPlayer = player; }
    u32 GetPlayer() const { return m_uPlayer; }
    void Clear() { m_uPlayer = 0; }
    void Refresh() { ++m_uRefreshes; }
    u32 GetRefreshCount() const { return m_uRefreshes; }

    ZrDelegateList m_kClosed;

private:
    u32 m_uMode = 0;
    u32 m_uPlayer = 0;
    u32 m_uRefreshes = 0;
};

class ZrGuiInterfacePlayerStats3d : public ZrGui3dInterface
{
public:
    void SetPlayer(u32 player) { m_uPlayer = player; }
    u32 GetPlayer() const { return m_uPlayer; }

private:
    u32 m_uPlayer = 0;
};
