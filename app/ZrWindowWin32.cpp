// ZrWindowWin32: window creation and placement, the message pump and the window procedure.
#include "app/ZrWindowWin32.h"

#include "app/ZrApplication.h"
#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_CLASS(ZrWindowSettings, "ZrWindowSettings", ZrRttiObject, RTTI_MODULE_ENGINE,
                     CLASS_INDEX_ZrWindowSettings, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrWindow, "ZrWindow", ZrRefObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrWindow,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrWindowWin32, "ZrWindowWin32", ZrWindow, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrWindowWin32,
                             6, nullptr)

ZrWindowTextSink* ZrWindowWin32::s_pTextSink = nullptr;

ZrWindowWin32::ZrWindowWin32() = default;

ZrWindowWin32::~ZrWindowWin32()
{
    ZrPlatformDestroyWindow(m_pWindow);
    if (m_pWindow)
        ZrPlatformVideoStop();
}

ZrWindowWin32* ZrWindowWin32::CreateMainWindow()
{
    return new ZrWindowWin32();
}

bool ZrWindowWin32::Create(ZrWindowSettings& settings)
{
    if (m_pWindow) {
        ZR_LOG_ERROR("CreateWindow() failed\n");
        return false;
    }
    if (!ZrPlatformVideoStart()) {
        ZR_LOG_ERROR("Cannot register the window class\n");
        return false;
    }
    ZrPlatformDisplayMode desktop;
    if (!ZrPlatformGetDesktopMode(&desktop)) {
        ZR_LOG_ERROR("EnumDisplaySettings failed\n");
        ZrPlatformVideoStop();
        return false;
    }
    // A desktop smaller than the request counts as large as the request: the window then starts at offset 0.
    const u32 width = settings.m_uWidth == ZrWindowSettings::DESKTOP_SIZE ? desktop.m_uWidth : settings.m_uWidth;
    const u32 height = settings.m_uHeight == ZrWindowSettings::DESKTOP_SIZE ? desktop.m_uHeight : settings.m_uHeight;
    const u32 desktopWidth = desktop.m_uWidth < width ? width : desktop.m_uWidth;
    const u32 desktopHeight = desktop.m_uHeight < height ? height : desktop.m_uHeight;
    const u32 left = (desktopWidth - width) / 2;
    const u32 top = (desktopHeight - height) / 2;

    const ZrString8 title = ZrToUtf8(settings.m_strTitle);
    m_pWindow = ZrPlatformCreateWindow(title.CStr(), static_cast<i32>(left), static_cast<i32>(top), width, height);
    if (!m_pWindow) {
        ZR_LOG_ERROR("CreateWindow() failed\n");
        ZrPlatformVideoStop();
        return false;
    }
    i32 borderTop = 0, borderLeft = 0, borderBottom = 0, borderRight = 0;
    ZrPlatformGetWindowBorders(m_pWindow, &borderTop, &borderLeft, &borderBottom, &borderRight);
    settings.m_uWidth = width + static_cast<u32>(borderLeft + borderRight);
    settings.m_uHeight = height + static_cast<u32>(borderTop + borderBottom);
    m_strTitle = settings.m_strTitle;
    m_uClientWidth = width;
    m_uClientHeight = height;

    // A new window is the active one, as the system activates it when it is shown.
    m_bHasFocus = true;
    m_bApplicationActive = true;
    if (settings.m_bFullScreen)
        SetFullscreen(true);
    ZrPlatformShowWindow(m_pWindow);
    return true;
}

bool ZrWindowWin32::PumpOnce()
{
    ZrPlatformWindowEvent event;
    if (ZrPlatformPollEvent(m_pWindow, &event)) {
        if (event.m_eKind == ZR_WINDOW_EVENT_QUIT)
            return false;
        WindowProc(event);
        return true;
    }
    ZrApplication* application = ZrApplication::Instance();
    if (m_bApplicationActive || !m_bFullScreen) {
        if (m_bPaused) {
            if (application)
                application->SetPaused(false);
            m_bPaused = false;
        }
        if (application)
            application->RunFrame();
        return true;
    }
    if (!m_bPaused) {
        if (application)
            application->SetPaused(true);
        m_bPaused = true;
    }
    ZrSleep(1);
    return true;
}

void ZrWindowWin32::RunMessageLoop()
{
    while (PumpOnce()) {
    }
}

bool ZrWindowWin32::PumpPending()
{
    ZrPlatformWindowEvent event;
    while (ZrPlatformPollEvent(m_pWindow, &event)) {
        if (event.m_eKind == ZR_WINDOW_EVENT_QUIT)
            return true;
        WindowProc(event);
    }
    return false;
}

void ZrWindowWin32::Close()
{
    if (!ZrPlatformPostQuit())
        ZR_LOG_ERROR("Cannot post the quit message\n");
}

void ZrWindowWin32::WindowProc(const ZrPlatformWindowEvent& event)
{
    switch (event.m_eKind) {
    case ZR_WINDOW_EVENT_SIZE:
        // A minimised window reports 0 x 0: nothing to resize to.
        if (event.m_uWidth == 0 && event.m_uHeight == 0)
            return;
        if (ZrApplication* application = ZrApplication::Instance())
            application->OnResize(event.m_uWidth, event.m_uHeight);
        m_uClientWidth = event.m_uWidth;
        m_uClientHeight = event.m_uHeight;
        return;
    case ZR_WINDOW_EVENT_FOCUS_GAINED:
        m_bHasFocus = true;
        m_bApplicationActive = true;
        return;
    case ZR_WINDOW_EVENT_FOCUS_LOST:
        m_bHasFocus = false;
        m_bApplicationActive = false;
        return;
    case ZR_WINDOW_EVENT_CLOSE: {
        // The application decides: its quit handler closes the window in the next update.
        ZrEventsManager* events = ZrEventsManager::Instance();
        if (!events || !events->PostMessage(ZrEventMessage(&g_kEventApplicationQuit, nullptr)))
            ZR_LOG_WARNING("Cannot queue a new message while shutting down.\n");
        return;
    }
    case ZR_WINDOW_EVENT_KEY_DOWN:
        if (!s_pTextSink)
            return;
        // Backspace and Enter come as the characters a typed key would give; a key stroke counts once (flag 1).
        if (event.m_uKey == ZR_KEY_PASTE)
            Paste();
        else if (event.m_uKey == ZR_KEY_BACKSPACE)
            s_pTextSink->OnCharacter(u'\b', 1);
        else if (event.m_uKey == ZR_KEY_RETURN)
            s_pTextSink->OnCharacter(u'\r', 1);
        else if (event.m_uKey != ZR_KEY_OTHER)
            s_pTextSink->OnKey(event.m_uKey);
        return;
    case ZR_WINDOW_EVENT_TEXT:
        if (s_pTextSink) {
            ZrString16 text;
            text.FromUtf8(event.m_acText);
            for (u32 i = 0; i < text.Length(); ++i)
                s_pTextSink->OnCharacter(text.CStr()[i], 1);
        }
        return;
    default:
        return;
    }
}

void ZrWindowWin32::Paste()
{
    char buffer[4096];
    if (!ZrPlatformGetClipboardText(buffer, sizeof(buffer)))
        return;
    ZrString16 text;
    text.FromUtf8(buffer);
    // Each character twice, as a key going down and coming up; line breaks end no line of a text field.
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = text.CStr()[i];
        if (c == u'\n' || c == u'\r')
            continue;
        s_pTextSink->OnCharacter(c, 0);
        s_pTextSink->OnCharacter(c, 1);
    }
}

bool ZrWindowWin32::GetTitle(ZrString16& out) const
{
    out = m_strTitle;
    return m_pWindow != nullptr;
}

bool ZrWindowWin32::SetTitle(const char16_t* title)
{
    if (!m_pWindow)
        return false;
    m_strTitle = ZrString16(title ? title : u"");
    return ZrPlatformSetWindowTitle(m_pWindow, ZrToUtf8(m_strTitle).CStr());
}

bool ZrWindowWin32::GetClientSize(u32* width, u32* height) const
{
    if (!m_pWindow)
        return false;
    *width = m_uClientWidth;
    *height = m_uClientHeight;
    return true;
}

bool ZrWindowWin32::Resize(u32 width, u32 height)
{
    if (!m_pWindow || width == 0 || height == 0)
        return false;
    if (m_bFullScreen) {
        // Full screen, the size is the display's mode; the window covers the display at it.
        if (!ZrPlatformSetWindowFullscreen(m_pWindow, true, width, height))
            return false;
        i32 left = 0, top = 0;
        u32 coveredWidth = 0, coveredHeight = 0;
        if (!ZrPlatformGetWindowRect(m_pWindow, &left, &top, &coveredWidth, &coveredHeight) || coveredWidth == 0 ||
            coveredHeight == 0)
            return false;
        m_uClientWidth = coveredWidth;
        m_uClientHeight = coveredHeight;
        return true;
    }
    // Keep the centre of the current window.
    i32 left = 0, top = 0;
    u32 currentWidth = 0, currentHeight = 0;
    if (!ZrPlatformGetWindowRect(m_pWindow, &left, &top, &currentWidth, &currentHeight))
        return false;
    const i32 x = (2 * left + static_cast<i32>(currentWidth) - static_cast<i32>(width)) / 2;
    i32 y = (2 * top + static_cast<i32>(currentHeight) - static_cast<i32>(height)) / 2;
    i32 borderTop = 0, borderLeft = 0, borderBottom = 0, borderRight = 0;
    ZrPlatformGetWindowBorders(m_pWindow, &borderTop, &borderLeft, &borderBottom, &borderRight);
    // The caption must stay reachable: an outer top above the desktop moves down.
    if (y - borderTop < 0)
        y = borderTop;
    if (!ZrPlatformSetWindowTopmost(m_pWindow, false) || !ZrPlatformSetWindowRect(m_pWindow, x, y, width, height))
        return false;
    ZrPlatformShowWindow(m_pWindow);
    m_uClientWidth = width;
    m_uClientHeight = height;
    return true;
}

bool ZrWindowWin32::SetFullscreen(bool fullscreen)
{
    if (fullscreen == m_bFullScreen)
        return true;
    if (!m_pWindow || !ZrPlatformSetWindowFullscreen(m_pWindow, fullscreen))
        return false;
    // The client size follows with the size event (the frame with it) or with the caller's resize to the mode.
    m_bFullScreen = fullscreen;
    return true;
}
