// ZrPlatformReportWindow: the crash report's window over SDL2, a plain drawn dialog (SDL's renderer, text drawn with
// FreeType from the DejaVu fonts): the white banner with the apology, the request, the description and e-mail boxes
// with their placeholders, the Details, Send and Cancel buttons, a details window with the file list and the hex
// lines, and the thank-you page. The reporter's model decides what is shown and what a click means; the window only
// draws it and hands back what the user did.
#pragma once

#include "platform/ZrTypes.h"

// What the window shows and where the user's actions go; the reporter fills it. Texts are UTF-8.
struct ZrPlatformReportView
{
    void* m_pContext = nullptr;
    // Text of the dialog by the reporter's text index (title 0 ... application label 9, details title 10).
    const char* (*m_pText)(void* context, u32 index) = nullptr;
    // What box 0 (description) or 1 (e-mail) shows; *placeholder tells whether that is its placeholder.
    const char* (*m_pBox)(void* context, u32 box, bool* placeholder) = nullptr;
    void (*m_pFocus)(void* context, u32 box) = nullptr;
    // The box loses the focus with what was typed in it.
    void (*m_pLeave)(void* context, u32 box, const char* typed) = nullptr;
    // 0 send, 1 cancel (closing the window too), 2 details.
    void (*m_pPress)(void* context, u32 button) = nullptr;
    bool (*m_pClosed)(void* context) = nullptr;
    // The details window: the files, the selection, the lines of the shown file and its scrolling.
    u32 (*m_pFileCount)(void* context) = nullptr;
    const char* (*m_pFile)(void* context, u32 index) = nullptr;
    void (*m_pSelect)(void* context, u32 index) = nullptr;
    // Lays the view out for the pane's size in characters' pixels; the number of lines to draw.
    u32 (*m_pLayout)(void* context, i32 width, i32 height, i32 charWidth, i32 charHeight) = nullptr;
    const char* (*m_pLine)(void* context, u32 line) = nullptr;
    // Scrolls by whole lines (negative: up).
    void (*m_pScroll)(void* context, i32 lines) = nullptr;
};

// The controls, for hit tests and for tests that click them.
enum EZrReportControl : u32
{
    ZR_REPORT_CONTROL_DESCRIPTION = 0,
    ZR_REPORT_CONTROL_EMAIL = 1,
    ZR_REPORT_CONTROL_DETAILS = 2,
    ZR_REPORT_CONTROL_SEND = 3,
    ZR_REPORT_CONTROL_CANCEL = 4,
    ZR_REPORT_CONTROL_THANKS_OK = 5,
    ZR_REPORT_CONTROL_COUNT
};

// What the window shows now (tests wait for it).
enum EZrReportPage : u32
{
    ZR_REPORT_PAGE_NONE = 0,
    ZR_REPORT_PAGE_DIALOG = 1,
    ZR_REPORT_PAGE_THANKS = 2,
};

struct ZrPlatformReportWindow;

// Opens the report window on the display; null (nothing shown) without a display, a window or the fonts.
ZrPlatformReportWindow* ZrPlatformOpenReportWindow(const ZrPlatformReportView& view);
// Runs the dialog until the view says it is closed.
void ZrPlatformRunReportWindow(ZrPlatformReportWindow* window);
// The thank-you page in the same window, until OK, Enter or closing.
void ZrPlatformShowReportThanks(ZrPlatformReportWindow* window, const char* title, const char* body);
void ZrPlatformCloseReportWindow(ZrPlatformReportWindow* window);

u32 ZrPlatformGetReportPage();
// The control's rectangle in the report window's client pixels; false for an unknown control.
bool ZrPlatformGetReportControl(u32 control, i32* x, i32* y, i32* width, i32* height);

//-----------------------------------------------------------------------------
// synthetic input for tests, queued for the open report window (any thread)
//-----------------------------------------------------------------------------
bool ZrPlatformPushReportClick(u32 control);
bool ZrPlatformPushReportText(const char* utf8);
// 0 Enter, 1 Escape, 2 Backspace, 3 Tab.
bool ZrPlatformPushReportKey(u32 key);
bool ZrPlatformPushReportClose();
