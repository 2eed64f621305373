// ZrWindow: the abstract main-window interface the application drives, and ZrWindowSettings, the description of
// the window to create.
#pragma once

#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

struct ZrWindowSettings : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();

    static constexpr u32 DESKTOP_SIZE = 0xFFFFFFFFu; // width or height: the desktop's

    // Client size on the way in; the outer size once the window is created.
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    bool m_bFullScreen = false;
    ZrString16 m_strTitle;
};

class ZrWindow : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    virtual bool Create(ZrWindowSettings& settings) = 0;
    // Pumps events and runs frames until the quit event.
    virtual void RunMessageLoop() = 0;
    // Posts the quit event that ends RunMessageLoop.
    virtual void Close() = 0;
    virtual bool GetTitle(ZrString16& out) const = 0;
    virtual bool SetTitle(const char16_t* title) = 0;
    virtual bool GetClientSize(u32* width, u32* height) const = 0;
    virtual bool Resize(u32 width, u32 height) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual bool SetFullscreen(bool fullscreen) = 0;
};
