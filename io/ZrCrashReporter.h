// ZrCrashReporter: the reporter process's report dialog as a model (texts, edit boxes, the details view with its hex
// lines), its window and console front ends, and the upload of the report to the crash-report endpoint in two HTTP
// posts.
//
// The model holds everything the window layer (platform/ZrPlatformReportWindow) draws; ShowReport opens the window
// when a display exists and talks on the console otherwise. Nothing here allocates: the reporter runs before the
// system has started.
//
// Deployment configuration, read from the environment (unset: nothing is sent):
//   BTV_CRASH_ENDPOINT    the endpoint as "host" or "host:port" (port 80 when none is given);
//   BTV_CRASH_REPORT_KEY  the project key, exactly 16 characters (read with the product identity);
//   http_proxy, no_proxy  the proxy and its bypass list (NO_PROXY is read when no_proxy is unset).
// Answers without a console, for unattended runs and tests:
//   BTV_CRASH_REPORT_ANSWER       "send" or "cancel"; when set, no question is asked;
//   BTV_CRASH_REPORT_DESCRIPTION  what the description box holds (UTF-8), empty or unset = its placeholder;
//   BTV_CRASH_REPORT_EMAIL        what the e-mail box holds (UTF-8), empty or unset = its placeholder.
// Without an answer and without a terminal on the standard input the report is cancelled: nothing is sent unasked.
#pragma once

#include "platform/ZrTypes.h"

class ZrCrashHandler;

class ZrCrashReporter
{
public:
    enum EText : u32
    {
        TEXT_TITLE = 0,
        TEXT_APOLOGY,
        TEXT_REQUEST,
        TEXT_DESCRIPTION_PLACEHOLDER,
        TEXT_EMAIL_LABEL,
        TEXT_EMAIL_PLACEHOLDER,
        TEXT_DETAILS_BUTTON,
        TEXT_SEND_BUTTON,
        TEXT_CANCEL_BUTTON,
        TEXT_APPLICATION,
        TEXT_DETAILS_TITLE,
        TEXT_DETAILS_LABEL, // carried but shown nowhere
        TEXT_THANK_YOU_TITLE,
        TEXT_THANK_YOU_BODY,
        TEXT_COUNT
    };

    enum EState : u32
    {
        STATE_SEND = 0x1,
        STATE_DESCRIPTION_PLACEHOLDER = 0x2,
        STATE_EMAIL_PLACEHOLDER = 0x4,
    };

    enum EBox : u32
    {
        BOX_DESCRIPTION = 0,
        BOX_EMAIL = 1,
    };

    enum EButton : u32
    {
        BUTTON_SEND = 0,
        BUTTON_CANCEL, // closing the window acts the same
        BUTTON_DETAILS,
    };

    enum EProxyMode : u32
    {
        PROXY_UNKNOWN = 0,
        PROXY_THROUGH = 1,
        PROXY_DIRECT = 2,
    };

    enum EResult : u32
    {
        RESULT_CANCELLED = 0,
        RESULT_SENT,     // uploaded; the thank-you was shown
        RESULT_NOT_SENT, // the user chose to send but discovery or upload failed
    };

    // Edges of the details window being dragged.
    enum EEdge : u32
    {
        EDGE_LEFT = 0x1,
        EDGE_TOP = 0x2,
        EDGE_RIGHT = 0x4,
        EDGE_BOTTOM = 0x8,
    };

    static constexpr u32 REPORT_TEXTS_SIZE = 1024; // 1,023 units and the terminator
    static constexpr u32 DESCRIPTION_MAX = 4094;
    static constexpr u32 EMAIL_MAX = 254;
    static constexpr u32 MAX_FILES = 4;
    static constexpr u32 FILE_PATH_SIZE = 1024; // 1,023 units and the terminator
    static constexpr u32 VIEW_BUFFER_SIZE = 6400;
    static constexpr u32 LINE_LENGTH = 237;
    static constexpr u32 MIN_BYTES_PER_LINE = 8;
    static constexpr u32 MAX_BYTES_PER_LINE = 64;
    static constexpr i32 MIN_DETAILS_WIDTH = 360;
    static constexpr i32 MIN_DETAILS_HEIGHT = 280;

    static constexpr u32 NONCE_LENGTH = 16;
    static constexpr u32 KEY_LENGTH = 16;
    static constexpr u32 DIGEST_TEXT_LENGTH = 40;
    static constexpr u32 REPLY_SIZE = 96;
    static constexpr u32 TRANSFER_BUFFER_SIZE = 6400;
    static constexpr u32 PROXY_HOST_SIZE = 512; // 511 characters and the terminator
    static constexpr u32 ENDPOINT_HOST_SIZE = 256;
    static constexpr u16 DEFAULT_PORT = 80;
    static constexpr u64 MAX_FILE_SIZE = 1048576;
    static constexpr u64 MAX_REQUEST_SIZE = 0x300000;
    static constexpr u32 TIMEOUT_MS = 30000;
    static constexpr u32 PART_NAME_MAX = 254;

    // One form field or one file part held in memory; lists end with a null name. Length 0 leaves it out.
    struct Field
    {
        const char* m_pName;
        const void* m_pValue;
        u32 m_uLength;
    };

    struct Rect
    {
        i32 m_iX;
        i32 m_iY;
        i32 m_iWidth;
        i32 m_iHeight;
    };

    // Where the details window's controls go for a client size.
    struct DetailsLayout
    {
        Rect m_kList;
        i32 m_iListColumnWidth;
        Rect m_kHexPane;
        Rect m_kScrollBar;
    };

    ZrCrashReporter() = default;
    ~ZrCrashReporter();
    ZrCrashReporter(const ZrCrashReporter&) = delete;
    ZrCrashReporter& operator=(const ZrCrashReporter&) = delete;

    //-----------------------------------------------------------------------------
    // the dialog
    //-----------------------------------------------------------------------------

    // Starts one report: the files (empty names skipped, at most MAX_FILES), the signature and icon ids, the texts
    // split into their fourteen parts (the built-in texts when they are not valid); both boxes show placeholders.
    void Begin(const char* const* files, u32 fileCount, u32 signature, const char16_t* texts, i32 largeIconId,
               i32 windowIconId);
    // Fourteen backslash-terminated texts: at least 112 units, exactly 14 backslashes, at most 1,023 units.
    static bool IsValidReportTexts(const char16_t* texts);
    const char16_t* GetText(u32 index) const;

    // Focus entering a box removes its placeholder; leaving it keeps what was typed (cut to the box's room) or, when
    // empty, brings the placeholder back.
    void FocusBox(u32 box);
    void LeaveBox(u32 box, const char16_t* typed);
    bool ShowsPlaceholder(u32 box) const;
    // What the box holds for the report: empty while it shows its placeholder.
    const char16_t* GetBoxText(u32 box, u32* length) const;
    // What the box shows: the placeholder text or the typed text.
    const char16_t* GetBoxDisplay(u32 box) const;

    void Press(u32 button);
    bool IsClosed() const { return m_bClosed; }
    u32 GetState() const { return m_uState; }

    // After the dialog: when the user chose to send, discovers the proxy and uploads. The thank-you is shown only
    // for an upload that succeeded.
    u32 Finish();
    bool WasThanked() const { return m_bThanked; }

    //-----------------------------------------------------------------------------
    // the details view
    //-----------------------------------------------------------------------------

    u32 GetFileCount() const { return m_uFileCount; }
    const char* GetFile(u32 index) const { return index < m_uFileCount ? m_aacFiles[index] : nullptr; }
    bool IsDetailsHidden() const { return m_bDetailsHidden; }
    void CloseDetails() { m_bDetailsHidden = true; }

    // Layout for a client size in pixels and the size of one character of the monospace font.
    void LayoutDetails(i32 clientWidth, i32 clientHeight, i32 charWidth, i32 charHeight);
    const DetailsLayout& GetDetailsLayout() const { return m_kLayout; }
    // Keeps a window rectangle being resized at least 360 x 280 by moving the dragged edges back.
    static void LimitDetailsRect(i32* left, i32* top, i32* right, i32* bottom, u32 edges);

    // Shows the file of that list index (a file that cannot be opened shows an empty pane); false for a bad index.
    bool SelectFile(u32 index);
    // The scroll bar's thumb moved to a position (line); ignored while the bar is disabled.
    void ScrollTo(u32 position);
    u32 GetScrollPage() const;
    u32 GetScrollMax() const;
    u32 GetScrollPosition() const { return m_uBytesPerLine ? m_uOffset / m_uBytesPerLine : 0; }
    bool IsScrollEnabled() const;
    u32 GetOffset() const { return m_uOffset; }
    u32 GetFileSize() const { return m_uFileSize; }
    u32 GetBytesPerLine() const { return m_uBytesPerLine; }
    u32 GetVisibleBytes() const { return m_uVisibleBytes; }

    // Reads the visible bytes into the view buffer and answers how many lines are drawn.
    u32 ReadView();
    // One drawn line, LINE_LENGTH units padded with blanks; null for a line at or past the end of the file.
    const char16_t* FormatLine(u32 line);

    //-----------------------------------------------------------------------------
    // the upload
    //-----------------------------------------------------------------------------

    // Reads the endpoint from the environment; false (nothing will be sent) when it is unset or not valid.
    bool ReadEndpoint();
    // The endpoint from its text, host[:port]; false (nothing will be sent) when it is not valid.
    bool ParseEndpoint(const char* value);
    const char* GetEndpointHost() const { return m_acEndpointHost; }
    u16 GetEndpointPort() const { return m_uEndpointPort; }

    // Proxy mode from http_proxy and no_proxy; true when the mode is known (through a proxy or direct).
    bool DiscoverProxy();
    // The proxy mode from the texts of http_proxy and no_proxy (either may be null) for the endpoint already read.
    bool ChooseProxy(const char* proxy, const char* bypass);
    u32 GetProxyMode() const { return m_uProxyMode; }
    const char* GetProxyHost() const { return m_acProxyHost; }
    u32 GetProxyPort() const { return m_uProxyPort; }

    // The handshake and the upload; true when the second answer arrived with at least 96 body bytes.
    bool UploadReport();
    // One multipart POST of the fields, the memory parts and the files to the endpoint (or through the proxy).
    bool Post(const Field* fields, const Field* parts, const char* const* files);
    const u8* GetReply() const { return m_auReply; }
    // Keeps the first 96 body bytes of the host's answer (after the blank line that ends its head); false when the
    // answer has no head end or a shorter body.
    bool ReadReply(const u8* answer, u32 size);

    // 16 characters of "a"-"z", "A"-"Z", "0"-"8" from the kernel's random source; false when it gives nothing.
    static bool MakeNonce(char* out);
    // Upper-case hexadecimal SHA-1 of a followed by b, 40 characters (no terminator).
    static void DigestText(const void* a, u32 countA, const void* b, u32 countB, char* out);
    // A file's part name: its last path component (at most its last 254 characters) with every character other
    // than an ASCII letter, a digit or "." replaced by "_"; the length.
    static u32 MakePartName(const char* path, char* out, u32 size);

    //-----------------------------------------------------------------------------
    // front ends
    //-----------------------------------------------------------------------------

    // Runs one report in a window (a display exists), on the console, or from the environment's answers, with the
    // process's single reporter.
    static u32 ShowReport(const char* const* files, u32 fileCount, u32 signature, const char16_t* texts,
                          i32 largeIconId, i32 windowIconId);
    // The crash handler's hook in reporter mode.
    static void ShowReportFromHandler(ZrCrashHandler* handler, const char* const* files, u32 fileCount,
                                      u32 signature, i32 largeIconId, i32 windowIconId);

private:
    void CloseShownFile();
    void ClampOffset();
    bool ParseProxy(const char* text, const char* bypass);
    void RunConsole();
    bool RunFromEnvironment();
    void ShowDetailsOnConsole();
    static void PrintText(const char16_t* text);

    // The dialog
    u32 m_uSignature = 0;
    i32 m_iLargeIconId = -1;
    i32 m_iWindowIconId = -1;
    char16_t m_auTexts[REPORT_TEXTS_SIZE] = {};
    const char16_t* m_apTexts[TEXT_COUNT] = {};
    u32 m_uState = 0;
    char16_t m_auEmail[EMAIL_MAX + 1] = {};
    u32 m_uEmailLength = 0;
    char16_t m_auDescription[DESCRIPTION_MAX + 1] = {};
    u32 m_uDescriptionLength = 0;
    bool m_bClosed = false;
    bool m_bThanked = false;

    // The details view
    bool m_bDetailsHidden = true;
    char m_aacFiles[MAX_FILES][FILE_PATH_SIZE] = {};
    u32 m_uFileCount = 0;
    char m_acShownPath[FILE_PATH_SIZE] = {};
    i32 m_iShownFile = -1;
    u32 m_uOffset = 0;
    u32 m_uFileSize = 0;
    u32 m_uBytesPerLine = MIN_BYTES_PER_LINE;
    u32 m_uVisibleBytes = MIN_BYTES_PER_LINE;
    i32 m_iCharWidth = 1;
    i32 m_iCharHeight = 1;
    DetailsLayout m_kLayout = {};
    u8 m_auViewBuffer[VIEW_BUFFER_SIZE] = {};
    char16_t m_auLine[LINE_LENGTH + 1] = {};

    // The upload
    u32 m_uProxyMode = PROXY_UNKNOWN;
    char m_acProxyHost[PROXY_HOST_SIZE] = {};
    u32 m_uProxyPort = 0;
    char m_acEndpointHost[ENDPOINT_HOST_SIZE] = {};
    u16 m_uEndpointPort = 0;
    u8 m_auReply[REPLY_SIZE] = {};
    u8 m_auTransferBuffer[TRANSFER_BUFFER_SIZE] = {};
};
