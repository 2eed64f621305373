// ZrPlatformReportWindow: the report dialog drawn into a streaming texture (boxes, lines, FreeType text), its event
// loop (clicks, typing, Enter as the default button, closing as Cancel), the details window and the thank-you page.
//
// Index: fonts and drawing; the dialog's layout; the details window; events; the public calls; synthetic input.
#include "platform/ZrPlatformReportWindow.h"

#include "platform/ZrPlatformWindow.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <cstdio>
#include <cstring>

namespace ZrReportWindowDrawing
{
//-----------------------------------------------------------------------------
// Fonts and drawing
//-----------------------------------------------------------------------------

const char FONT_FOLDER[] = "/usr/share/fonts/truetype/dejavu/";
const char* const FONT_FILES[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                  "DejaVuSansMono.ttf"};
enum EFont : u32
{
    FONT_NORMAL = 0,
    FONT_BOLD,
    FONT_ITALIC,
    FONT_MONO,
    FONT_COUNT
};
constexpr u32 FONT_PIXELS = 13;

constexpr u32 WHITE = 0xFFFFFFFF;
constexpr u32 FACE = 0xFFF0F0F0;     // button face
constexpr u32 SHADOW = 0xFFA0A0A0;   // etched lines, frames
constexpr u32 TEXT = 0xFF000000;
constexpr u32 GRAY_TEXT = 0xFF6D6D6D;
constexpr u32 FOCUS = 0xFF3478C6;

struct Rect
{
    i32 x, y, w, h;
    bool Contains(i32 px, i32 py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// One window's software frame: drawn in full, then shown.
struct Canvas
{
    u32* m_pPixels = nullptr;
    i32 m_iPitch = 0; // in pixels
    i32 m_iWidth = 0;
    i32 m_iHeight = 0;

    void Fill(const Rect& r, u32 color)
    {
        const i32 x0 = r.x < 0 ? 0 : r.x, y0 = r.y < 0 ? 0 : r.y;
        const i32 x1 = r.x + r.w > m_iWidth ? m_iWidth : r.x + r.w, y1 = r.y + r.h > m_iHeight ? m_iHeight : r.y + r.h;
        for (i32 y = y0; y < y1; ++y)
            for (i32 x = x0; x < x1; ++x)
                m_pPixels[y * m_iPitch + x] = color;
    }
    void Frame(const Rect& r, u32 color, i32 thickness = 1)
    {
        Fill(Rect{r.x, r.y, r.w, thickness}, color);
        Fill(Rect{r.x, r.y + r.h - thickness, r.w, thickness}, color);
        Fill(Rect{r.x, r.y, thickness, r.h}, color);
        Fill(Rect{r.x + r.w - thickness, r.y, thickness, r.h}, color);
    }
    // Coverage 0..255 of color over the pixel.
    void Blend(i32 x, i32 y, u32 color, u32 coverage)
    {
        if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight || coverage == 0)
            return;
        u32& pixel = m_pPixels[y * m_iPitch + x];
        u32 out = 0xFF000000;
        for (u32 shift = 0; shift < 24; shift += 8) {
            const u32 a = (color >> shift) & 0xFF, b = (pixel >> shift) & 0xFF;
            out |= ((a * coverage + b * (255 - coverage)) / 255) << shift;
        }
        pixel = out;
    }
};

FT_Library s_pFreeType = nullptr;
FT_Face s_apFaces[FONT_COUNT] = {};

bool LoadFonts()
{
    if (s_pFreeType)
        return true;
    if (FT_Init_FreeType(&s_pFreeType) != 0) {
        s_pFreeType = nullptr;
        return false;
    }
    char path[256];
    for (u32 f = 0; f < FONT_COUNT; ++f) {
        std::snprintf(path, sizeof(path), "%s%s", FONT_FOLDER, FONT_FILES[f]);
        // A missing style falls back to the regular face.
        if (FT_New_Face(s_pFreeType, path, 0, &s_apFaces[f]) != 0) {
            std::snprintf(path, sizeof(path), "%s%s", FONT_FOLDER, FONT_FILES[FONT_NORMAL]);
            if (FT_New_Face(s_pFreeType, path, 0, &s_apFaces[f]) != 0)
                s_apFaces[f] = nullptr;
        }
        if (s_apFaces[f])
            FT_Set_Pixel_Sizes(s_apFaces[f], 0, FONT_PIXELS);
    }
    if (!s_apFaces[FONT_NORMAL]) {
        for (FT_Face& face : s_apFaces)
            if (face)
                FT_Done_Face(face), face = nullptr;
        FT_Done_FreeType(s_pFreeType);
        s_pFreeType = nullptr;
        return false;
    }
    return true;
}

void UnloadFonts()
{
    for (FT_Face& face : s_apFaces)
        if (face)
            FT_Done_Face(face), face = nullptr;
    if (s_pFreeType)
        FT_Done_FreeType(s_pFreeType);
    s_pFreeType = nullptr;
}

FT_Face Face(u32 font)
{
    return s_apFaces[font] ? s_apFaces[font] : s_apFaces[FONT_NORMAL];
}

// The next code point of UTF-8 text, moving *text on; a broken sequence gives U+FFFD.
u32 NextCodePoint(const char** text)
{
    const u8* p = reinterpret_cast<const u8*>(*text);
    u32 code = p[0], extra = 0;
    if (code >= 0xF0)
        code &= 0x07, extra = 3;
    else if (code >= 0xE0)
        code &= 0x0F, extra = 2;
    else if (code >= 0xC0)
        code &= 0x1F, extra = 1;
    else if (code >= 0x80)
        code = 0xFFFD;
    u32 used = 1;
    for (u32 k = 1; k <= extra; ++k, ++used) {
        if ((p[k] & 0xC0) != 0x80) {
            code = 0xFFFD;
            break;
        }
        code = (code << 6) | (p[k] & 0x3F);
    }
    *text += used;
    return code;
}

i32 Advance(u32 font, u32 code)
{
    FT_Face face = Face(font);
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0)
        return 0;
    return static_cast<i32>(face->glyph->advance.x >> 6);
}

// Width of count bytes of the text (all of it for -1).
i32 MeasureText(u32 font, const char* text, i32 count = -1)
{
    i32 width = 0;
    const char* end = count < 0 ? text + std::strlen(text) : text + count;
    while (text < end && *text)
        width += Advance(font, NextCodePoint(&text));
    return width;
}

i32 LineHeight(u32 font)
{
    return static_cast<i32>(Face(font)->size->metrics.height >> 6);
}

i32 Ascender(u32 font)
{
    return static_cast<i32>(Face(font)->size->metrics.ascender >> 6);
}

// Draws count bytes of one line with its top at y; stops at the clip's right edge. The pen's end.
i32 DrawText(Canvas& canvas, u32 font, i32 x, i32 y, const char* text, i32 count, u32 color, i32 clipRight)
{
    FT_Face face = Face(font);
    const char* end = count < 0 ? text + std::strlen(text) : text + count;
    const i32 baseline = y + Ascender(font);
    while (text < end && *text) {
        const u32 code = NextCodePoint(&text);
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const i32 advance = static_cast<i32>(glyph->advance.x >> 6);
        if (x + advance > clipRight)
            break;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (u32 row = 0; row < bitmap.rows; ++row)
            for (u32 column = 0; column < bitmap.width; ++column)
                canvas.Blend(x + glyph->bitmap_left + static_cast<i32>(column), baseline - glyph->bitmap_top + static_cast<i32>(row),
                             color, bitmap.buffer[row * bitmap.pitch + column]);
        x += advance;
    }
    return x;
}

// Draws text wrapped at blanks (and line feeds) into the rectangle; lines that do not fit are left out.
void DrawWrapped(Canvas& canvas, u32 font, const Rect& r, const char* text, u32 color)
{
    const i32 height = LineHeight(font);
    i32 y = r.y;
    while (*text && y + height <= r.y + r.h) {
        // The longest run of whole words that fits, else as many characters as fit.
        const char* lineEnd = text;
        const char* lastBreak = nullptr;
        for (const char* p = text; *p && *p != '\n';) {
            const char* next = p;
            NextCodePoint(&next);
            if (MeasureText(font, text, static_cast<i32>(next - text)) > r.w)
                break;
            p = next;
            lineEnd = p;
            if (*p == ' ' || *p == 0 || *p == '\n')
                lastBreak = p;
        }
        if (*lineEnd && *lineEnd != '\n' && lastBreak)
            lineEnd = lastBreak;
        if (lineEnd == text && *text && *text != '\n')
            NextCodePoint(&lineEnd); // one character at least, so that the walk moves on
        DrawText(canvas, font, r.x, y, text, static_cast<i32>(lineEnd - text), color, r.x + r.w);
        text = lineEnd;
        while (*text == ' ')
            ++text;
        if (*text == '\n')
            ++text;
        y += height;
    }
}

//-----------------------------------------------------------------------------
// The dialog's layout (client pixels)
//-----------------------------------------------------------------------------

constexpr i32 WINDOW_WIDTH = 540;
constexpr i32 WINDOW_HEIGHT = 404;
constexpr i32 BANNER_HEIGHT = 80;
constexpr i32 BOTTOM_LINE = 338;

const Rect CONTROLS[ZR_REPORT_CONTROL_COUNT] = {
    {20, 126, 500, 104}, // description
    {20, 272, 500, 28},  // e-mail
    {20, 352, 130, 34},  // details
    {242, 352, 130, 34}, // send
    {390, 352, 130, 34}, // cancel
    {205, 300, 130, 34}, // thank-you OK
};
const Rect APOLOGY = {20, 14, 500, 56};
const Rect REQUEST = {20, 94, 500, 30};
const Rect EMAIL_LABEL = {20, 238, 500, 32};

constexpr u32 EDIT_SIZE = 16384; // 4,094 units of at most three bytes, and the terminator

//-----------------------------------------------------------------------------
// The window record
//-----------------------------------------------------------------------------

struct DetailsWindow
{
    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pTexture = nullptr;
    i32 m_iWidth = 0;
    i32 m_iHeight = 0;
    bool m_bShown = false;
    i32 m_iSelected = -1;
};

std::atomic<u32> s_uPage{ZR_REPORT_PAGE_NONE};
std::atomic<u32> s_uWindowId{0};
} // namespace ZrReportWindowDrawing

struct ZrPlatformReportWindow
{
    using DetailsWindow = ZrReportWindowDrawing::DetailsWindow;
    static constexpr u32 EDIT_SIZE = ZrReportWindowDrawing::EDIT_SIZE;

    ZrPlatformReportView m_kView;
    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pTexture = nullptr;
    DetailsWindow m_kDetails;
    i32 m_iFocus = -1; // the box being typed into
    i32 m_iPressed = -1; // the button under a held mouse button
    char m_aacEdit[2][EDIT_SIZE] = {};
    bool m_bThanks = false;
    bool m_bThanksDone = false;
    const char* m_pThanksTitle = "";
    const char* m_pThanksBody = "";
};

namespace ZrReportWindowDrawing
{
const char* Text(ZrPlatformReportWindow* w, u32 index)
{
    const char* text = w->m_kView.m_pText ? w->m_kView.m_pText(w->m_kView.m_pContext, index) : nullptr;
    return text ? text : "";
}

bool BeginFrame(SDL_Texture* texture, i32 width, i32 height, Canvas& canvas)
{
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return false;
    canvas.m_pPixels = static_cast<u32*>(pixels);
    canvas.m_iPitch = pitch / 4;
    canvas.m_iWidth = width;
    canvas.m_iHeight = height;
    return true;
}

void EndFrame(SDL_Renderer* renderer, SDL_Texture* texture)
{
    SDL_UnlockTexture(texture);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

void DrawButton(Canvas& canvas, const Rect& r, const char* label, bool isDefault, bool pressed)
{
    canvas.Fill(r, pressed ? 0xFFD8D8D8 : FACE);
    canvas.Frame(r, isDefault ? FOCUS : SHADOW, isDefault ? 2 : 1);
    const i32 width = MeasureText(FONT_NORMAL, label);
    DrawText(canvas, FONT_NORMAL, r.x + (r.w - width) / 2, r.y + (r.h - LineHeight(FONT_NORMAL)) / 2, label, -1, TEXT,
             r.x + r.w - 2);
}

void DrawBox(ZrPlatformReportWindow* w, Canvas& canvas, u32 box)
{
    const Rect& r = CONTROLS[box];
    canvas.Fill(r, WHITE);
    canvas.Frame(r, w->m_iFocus == i32(box) ? FOCUS : SHADOW);
    const Rect inner = {r.x + 5, r.y + 5, r.w - 10, r.h - 8};
    if (w->m_iFocus == i32(box)) {
        const char* text = w->m_aacEdit[box];
        if (box == 0)
            DrawWrapped(canvas, FONT_NORMAL, inner, text, TEXT);
        else {
            // A long address shows its end, as a single-line box scrolls.
            while (*text && MeasureText(FONT_NORMAL, text) > inner.w - 4)
                NextCodePoint(&text);
            const i32 end = DrawText(canvas, FONT_NORMAL, inner.x, inner.y, text, -1, TEXT, inner.x + inner.w);
            canvas.Fill(Rect{end + 1, inner.y, 1, LineHeight(FONT_NORMAL)}, TEXT);
        }
        return;
    }
    bool placeholder = true;
    const char* shown = w->m_kView.m_pBox ? w->m_kView.m_pBox(w->m_kView.m_pContext, box, &placeholder) : "";
    DrawWrapped(canvas, placeholder ? FONT_ITALIC : FONT_NORMAL, inner, shown ? shown : "",
                placeholder ? GRAY_TEXT : TEXT);
}

void DrawDialog(ZrPlatformReportWindow* w)
{
    Canvas canvas;
    if (!BeginFrame(w->m_pTexture, WINDOW_WIDTH, WINDOW_HEIGHT, canvas))
        return;
    canvas.Fill(Rect{0, 0, WINDOW_WIDTH, WINDOW_HEIGHT}, FACE);
    canvas.Fill(Rect{0, 0, WINDOW_WIDTH, BANNER_HEIGHT}, WHITE);
    canvas.Fill(Rect{0, BANNER_HEIGHT, WINDOW_WIDTH, 1}, SHADOW);
    canvas.Fill(Rect{0, BANNER_HEIGHT + 1, WINDOW_WIDTH, 1}, WHITE);
    if (w->m_bThanks) {
        DrawWrapped(canvas, FONT_BOLD, APOLOGY, w->m_pThanksTitle, TEXT);
        DrawWrapped(canvas, FONT_NORMAL, Rect{20, 110, 500, 120}, w->m_pThanksBody, TEXT);
        DrawButton(canvas, CONTROLS[ZR_REPORT_CONTROL_THANKS_OK], "OK", true,
                   w->m_iPressed == ZR_REPORT_CONTROL_THANKS_OK);
        EndFrame(w->m_pRenderer, w->m_pTexture);
        return;
    }
    DrawWrapped(canvas, FONT_BOLD, APOLOGY, Text(w, 1), TEXT);
    DrawWrapped(canvas, FONT_NORMAL, REQUEST, Text(w, 2), TEXT);
    DrawWrapped(canvas, FONT_NORMAL, EMAIL_LABEL, Text(w, 4), TEXT);
    DrawBox(w, canvas, 0);
    DrawBox(w, canvas, 1);
    // The application's name, disabled, right-aligned above the lower line.
    const char* application = Text(w, 9);
    const i32 width = MeasureText(FONT_NORMAL, application);
    DrawText(canvas, FONT_NORMAL, WINDOW_WIDTH - 20 - width, BOTTOM_LINE - LineHeight(FONT_NORMAL) - 2, application, -1,
             GRAY_TEXT, WINDOW_WIDTH);
    canvas.Fill(Rect{0, BOTTOM_LINE, WINDOW_WIDTH, 1}, SHADOW);
    canvas.Fill(Rect{0, BOTTOM_LINE + 1, WINDOW_WIDTH, 1}, WHITE);
    DrawButton(canvas, CONTROLS[ZR_REPORT_CONTROL_DETAILS], Text(w, 6), false, w->m_iPressed == ZR_REPORT_CONTROL_DETAILS);
    DrawButton(canvas, CONTROLS[ZR_REPORT_CONTROL_SEND], Text(w, 7), true, w->m_iPressed == ZR_REPORT_CONTROL_SEND);
    DrawButton(canvas, CONTROLS[ZR_REPORT_CONTROL_CANCEL], Text(w, 8), false, w->m_iPressed == ZR_REPORT_CONTROL_CANCEL);
    EndFrame(w->m_pRenderer, w->m_pTexture);
}

//-----------------------------------------------------------------------------
// The details window
//-----------------------------------------------------------------------------

constexpr i32 DETAILS_WIDTH = 640;
constexpr i32 DETAILS_HEIGHT = 420;
constexpr i32 LIST_ROW = 20;

Rect DetailsList(const DetailsWindow& d)
{
    return Rect{10, 10, d.m_iWidth - 20, 80};
}

Rect DetailsPane(const DetailsWindow& d)
{
    return Rect{10, 100, d.m_iWidth - 35, d.m_iHeight - 110};
}

void DrawDetails(ZrPlatformReportWindow* w)
{
    DetailsWindow& d = w->m_kDetails;
    if (!d.m_bShown)
        return;
    Canvas canvas;
    if (!BeginFrame(d.m_pTexture, d.m_iWidth, d.m_iHeight, canvas))
        return;
    const ZrPlatformReportView& v = w->m_kView;
    canvas.Fill(Rect{0, 0, d.m_iWidth, d.m_iHeight}, FACE);
    const Rect list = DetailsList(d);
    canvas.Fill(list, WHITE);
    canvas.Frame(list, SHADOW);
    const u32 files = v.m_pFileCount ? v.m_pFileCount(v.m_pContext) : 0;
    for (u32 i = 0; i < files && i32(i + 1) * LIST_ROW <= list.h; ++i) {
        const Rect row = {list.x + 1, list.y + 1 + i32(i) * LIST_ROW, list.w - 2, LIST_ROW};
        const bool selected = d.m_iSelected == i32(i);
        if (selected)
            canvas.Fill(row, FOCUS);
        DrawText(canvas, FONT_NORMAL, row.x + 4, row.y + 3, v.m_pFile(v.m_pContext, i), -1, selected ? WHITE : TEXT,
                 row.x + row.w);
    }
    const Rect pane = DetailsPane(d);
    canvas.Fill(pane, WHITE);
    canvas.Frame(pane, SHADOW);
    const i32 charWidth = Advance(FONT_MONO, '.');
    const i32 charHeight = LineHeight(FONT_MONO);
    const u32 lines = v.m_pLayout ? v.m_pLayout(v.m_pContext, pane.w, pane.h, charWidth, charHeight) : 0;
    for (u32 line = 0; line < lines; ++line) {
        const char* text = v.m_pLine ? v.m_pLine(v.m_pContext, line) : nullptr;
        if (!text)
            break;
        DrawText(canvas, FONT_MONO, pane.x + 3, pane.y + 3 + i32(line) * charHeight, text, -1, TEXT, pane.x + pane.w - 2);
    }
    EndFrame(d.m_pRenderer, d.m_pTexture);
}

bool OpenDetails(ZrPlatformReportWindow* w)
{
    DetailsWindow& d = w->m_kDetails;
    if (d.m_pWindow) {
        SDL_ShowWindow(d.m_pWindow);
        d.m_bShown = true;
        return true;
    }
    d.m_iWidth = DETAILS_WIDTH;
    d.m_iHeight = DETAILS_HEIGHT;
    d.m_pWindow = SDL_CreateWindow(Text(w, 10), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, d.m_iWidth, d.m_iHeight,
                                   0);
    d.m_pRenderer = d.m_pWindow ? SDL_CreateRenderer(d.m_pWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    d.m_pTexture = d.m_pRenderer ? SDL_CreateTexture(d.m_pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                     SDL_TEXTUREACCESS_STREAMING, d.m_iWidth, d.m_iHeight)
                                 : nullptr;
    if (!d.m_pTexture) {
        if (d.m_pRenderer)
            SDL_DestroyRenderer(d.m_pRenderer);
        if (d.m_pWindow)
            SDL_DestroyWindow(d.m_pWindow);
        d = DetailsWindow();
        return false;
    }
    d.m_bShown = true;
    return true;
}

void CloseDetails(DetailsWindow& d)
{
    if (d.m_pTexture)
        SDL_DestroyTexture(d.m_pTexture);
    if (d.m_pRenderer)
        SDL_DestroyRenderer(d.m_pRenderer);
    if (d.m_pWindow)
        SDL_DestroyWindow(d.m_pWindow);
    d = DetailsWindow();
}

//-----------------------------------------------------------------------------
// Events
//-----------------------------------------------------------------------------

void LeaveFocus(ZrPlatformReportWindow* w)
{
    if (w->m_iFocus < 0)
        return;
    const u32 box = u32(w->m_iFocus);
    w->m_iFocus = -1;
    if (w->m_kView.m_pLeave)
        w->m_kView.m_pLeave(w->m_kView.m_pContext, box, w->m_aacEdit[box]);
}

void Focus(ZrPlatformReportWindow* w, u32 box)
{
    if (w->m_iFocus == i32(box))
        return;
    LeaveFocus(w);
    bool placeholder = true;
    const char* shown = w->m_kView.m_pBox ? w->m_kView.m_pBox(w->m_kView.m_pContext, box, &placeholder) : "";
    std::snprintf(w->m_aacEdit[box], EDIT_SIZE, "%s", placeholder || !shown ? "" : shown);
    if (w->m_kView.m_pFocus)
        w->m_kView.m_pFocus(w->m_kView.m_pContext, box);
    w->m_iFocus = i32(box);
}

void Press(ZrPlatformReportWindow* w, u32 control)
{
    if (w->m_bThanks) {
        if (control == ZR_REPORT_CONTROL_THANKS_OK)
            w->m_bThanksDone = true;
        return;
    }
    // What was typed counts before the choice.
    LeaveFocus(w);
    if (!w->m_kView.m_pPress)
        return;
    switch (control) {
    case ZR_REPORT_CONTROL_SEND: w->m_kView.m_pPress(w->m_kView.m_pContext, 0); break;
    case ZR_REPORT_CONTROL_CANCEL: w->m_kView.m_pPress(w->m_kView.m_pContext, 1); break;
    case ZR_REPORT_CONTROL_DETAILS:
        w->m_kView.m_pPress(w->m_kView.m_pContext, 2);
        OpenDetails(w);
        break;
    default: break;
    }
}

i32 HitControl(ZrPlatformReportWindow* w, i32 x, i32 y)
{
    if (w->m_bThanks)
        return CONTROLS[ZR_REPORT_CONTROL_THANKS_OK].Contains(x, y) ? i32(ZR_REPORT_CONTROL_THANKS_OK) : -1;
    for (u32 c = 0; c < ZR_REPORT_CONTROL_THANKS_OK; ++c)
        if (CONTROLS[c].Contains(x, y))
            return i32(c);
    return -1;
}

void Append(char* edit, const char* text)
{
    const size_t used = std::strlen(edit), more = std::strlen(text);
    if (used + more < EDIT_SIZE)
        std::memcpy(edit + used, text, more + 1);
}

void RemoveLast(char* edit)
{
    size_t used = std::strlen(edit);
    while (used > 0 && (static_cast<u8>(edit[used - 1]) & 0xC0) == 0x80)
        --used;
    if (used > 0)
        --used;
    edit[used] = 0;
}

void HandleDetailsEvent(ZrPlatformReportWindow* w, const SDL_Event& e)
{
    DetailsWindow& d = w->m_kDetails;
    const ZrPlatformReportView& v = w->m_kView;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
        // Closing only hides it.
        SDL_HideWindow(d.m_pWindow);
        d.m_bShown = false;
    } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        const Rect list = DetailsList(d);
        const u32 files = v.m_pFileCount ? v.m_pFileCount(v.m_pContext) : 0;
        if (list.Contains(e.button.x, e.button.y)) {
            const i32 row = (e.button.y - list.y - 1) / LIST_ROW;
            if (row >= 0 && u32(row) < files) {
                d.m_iSelected = row;
                if (v.m_pSelect)
                    v.m_pSelect(v.m_pContext, u32(row));
            }
        }
    } else if (e.type == SDL_MOUSEWHEEL && v.m_pScroll) {
        v.m_pScroll(v.m_pContext, -e.wheel.y * 3);
    }
}

void HandleEvent(ZrPlatformReportWindow* w, const SDL_Event& e)
{
    const u32 mainId = SDL_GetWindowID(w->m_pWindow);
    const u32 detailsId = w->m_kDetails.m_pWindow ? SDL_GetWindowID(w->m_kDetails.m_pWindow) : 0;
    u32 eventWindow = 0;
    switch (e.type) {
    case SDL_WINDOWEVENT: eventWindow = e.window.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: eventWindow = e.button.windowID; break;
    case SDL_MOUSEWHEEL: eventWindow = e.wheel.windowID; break;
    case SDL_KEYDOWN: eventWindow = e.key.windowID; break;
    case SDL_TEXTINPUT: eventWindow = e.text.windowID; break;
    default: break;
    }
    if (detailsId && eventWindow == detailsId) {
        HandleDetailsEvent(w, e);
        return;
    }
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        if (w->m_bThanks)
            w->m_bThanksDone = true;
        else
            Press(w, ZR_REPORT_CONTROL_CANCEL);
        return;
    }
    if (eventWindow && eventWindow != mainId)
        return;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            const i32 hit = HitControl(w, e.button.x, e.button.y);
            if (hit == ZR_REPORT_CONTROL_DESCRIPTION || hit == ZR_REPORT_CONTROL_EMAIL)
                Focus(w, u32(hit));
            else if (hit < 0)
                LeaveFocus(w);
            w->m_iPressed = hit >= i32(ZR_REPORT_CONTROL_DETAILS) ? hit : -1;
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && w->m_iPressed >= 0) {
            const i32 pressed = w->m_iPressed;
            w->m_iPressed = -1;
            // A button counts only when released over it.
            if (HitControl(w, e.button.x, e.button.y) == pressed)
                Press(w, u32(pressed));
        }
        break;
    case SDL_TEXTINPUT:
        if (w->m_iFocus >= 0)
            Append(w->m_aacEdit[w->m_iFocus], e.text.text);
        break;
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // The description takes line breaks; anywhere else Enter is the default button.
            if (!w->m_bThanks && w->m_iFocus == ZR_REPORT_CONTROL_DESCRIPTION)
                Append(w->m_aacEdit[0], "\n");
            else
                Press(w, w->m_bThanks ? ZR_REPORT_CONTROL_THANKS_OK : ZR_REPORT_CONTROL_SEND);
            break;
        case SDLK_BACKSPACE:
            if (w->m_iFocus >= 0)
                RemoveLast(w->m_aacEdit[w->m_iFocus]);
            break;
        case SDLK_TAB:
            if (!w->m_bThanks) {
                if (w->m_iFocus == ZR_REPORT_CONTROL_DESCRIPTION)
                    Focus(w, ZR_REPORT_CONTROL_EMAIL);
                else if (w->m_iFocus == ZR_REPORT_CONTROL_EMAIL)
                    LeaveFocus(w);
                else
                    Focus(w, ZR_REPORT_CONTROL_DESCRIPTION);
            }
            break;
        default: break; // Escape does nothing
        }
        break;
    default: break;
    }
}

// Waits for events (a tenth of a second at most, so that a closed view is seen) and redraws.
void Pump(ZrPlatformReportWindow* w)
{
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) {
        HandleEvent(w, e);
        while (SDL_PollEvent(&e))
            HandleEvent(w, e);
    }
    DrawDialog(w);
    DrawDetails(w);
}

bool PushEvent(SDL_Event& e)
{
    return s_uWindowId.load() != 0 && SDL_PushEvent(&e) == 1;
}
} // namespace ZrReportWindowDrawing

//-----------------------------------------------------------------------------
// The public calls
//-----------------------------------------------------------------------------

ZrPlatformReportWindow* ZrPlatformOpenReportWindow(const ZrPlatformReportView& view)
{
    using namespace ZrReportWindowDrawing;
    if (!ZrPlatformHasDisplay() || !ZrPlatformVideoStart())
        return nullptr;
    if (!LoadFonts()) {
        ZrPlatformVideoStop();
        return nullptr;
    }
    // Static storage: the reporter allocates nothing of its own, and one report runs per process.
    static ZrPlatformReportWindow s_kWindow;
    ZrPlatformReportWindow* w = &s_kWindow;
    *w = ZrPlatformReportWindow();
    w->m_kView = view;
    w->m_pWindow = SDL_CreateWindow(Text(w, 0), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WINDOW_WIDTH,
                                    WINDOW_HEIGHT, SDL_WINDOW_SHOWN);
    w->m_pRenderer = w->m_pWindow ? SDL_CreateRenderer(w->m_pWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    w->m_pTexture = w->m_pRenderer ? SDL_CreateTexture(w->m_pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                       SDL_TEXTUREACCESS_STREAMING, WINDOW_WIDTH, WINDOW_HEIGHT)
                                   : nullptr;
    if (!w->m_pTexture) {
        std::fprintf(stderr, "btv: cannot open the crash report window: %s\n", SDL_GetError());
        ZrPlatformCloseReportWindow(w);
        return nullptr;
    }
    SDL_StartTextInput();
    SDL_RaiseWindow(w->m_pWindow);
    s_uWindowId.store(SDL_GetWindowID(w->m_pWindow));
    DrawDialog(w);
    return w;
}

void ZrPlatformRunReportWindow(ZrPlatformReportWindow* w)
{
    using namespace ZrReportWindowDrawing;
    if (!w)
        return;
    s_uPage.store(ZR_REPORT_PAGE_DIALOG);
    while (!(w->m_kView.m_pClosed && w->m_kView.m_pClosed(w->m_kView.m_pContext)))
        Pump(w);
    s_uPage.store(ZR_REPORT_PAGE_NONE);
}

void ZrPlatformShowReportThanks(ZrPlatformReportWindow* w, const char* title, const char* body)
{
    using namespace ZrReportWindowDrawing;
    if (!w)
        return;
    CloseDetails(w->m_kDetails);
    w->m_bThanks = true;
    w->m_bThanksDone = false;
    w->m_iPressed = -1;
    w->m_pThanksTitle = title ? title : "";
    w->m_pThanksBody = body ? body : "";
    SDL_SetWindowTitle(w->m_pWindow, w->m_pThanksTitle);
    s_uPage.store(ZR_REPORT_PAGE_THANKS);
    DrawDialog(w);
    while (!w->m_bThanksDone)
        Pump(w);
    s_uPage.store(ZR_REPORT_PAGE_NONE);
}

void ZrPlatformCloseReportWindow(ZrPlatformReportWindow* w)
{
    using namespace ZrReportWindowDrawing;
    if (!w)
        return;
    s_uWindowId.store(0);
    s_uPage.store(ZR_REPORT_PAGE_NONE);
    CloseDetails(w->m_kDetails);
    SDL_StopTextInput();
    if (w->m_pTexture)
        SDL_DestroyTexture(w->m_pTexture);
    if (w->m_pRenderer)
        SDL_DestroyRenderer(w->m_pRenderer);
    if (w->m_pWindow)
        SDL_DestroyWindow(w->m_pWindow);
    w->m_pTexture = nullptr;
    w->m_pRenderer = nullptr;
    w->m_pWindow = nullptr;
    UnloadFonts();
    ZrPlatformVideoStop();
}

u32 ZrPlatformGetReportPage()
{
    using namespace ZrReportWindowDrawing;
    return s_uPage.load();
}

bool ZrPlatformGetReportControl(u32 control, i32* x, i32* y, i32* width, i32* height)
{
    using namespace ZrReportWindowDrawing;
    if (control >= ZR_REPORT_CONTROL_COUNT)
        return false;
    *x = CONTROLS[control].x;
    *y = CONTROLS[control].y;
    *width = CONTROLS[control].w;
    *height = CONTROLS[control].h;
    return true;
}

//-----------------------------------------------------------------------------
// Synthetic input
//-----------------------------------------------------------------------------

bool ZrPlatformPushReportClick(u32 control)
{
    using namespace ZrReportWindowDrawing;
    if (control >= ZR_REPORT_CONTROL_COUNT)
        return false;
    const Rect& r = CONTROLS[control];
    for (u32 type : {u32(SDL_MOUSEBUTTONDOWN), u32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.button.windowID = s_uWindowId.load();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = r.x + r.w / 2;
        e.button.y = r.y + r.h / 2;
        if (!PushEvent(e))
            return false;
    }
    return true;
}

bool ZrPlatformPushReportText(const char* utf8)
{
    using namespace ZrReportWindowDrawing;
    // SDL carries at most 31 bytes per text event: longer texts go in pieces of whole code points.
    while (utf8 && *utf8) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_TEXTINPUT;
        e.text.windowID = s_uWindowId.load();
        size_t n = 0;
        const char* p = utf8;
        while (*p) {
            const char* next = p;
            NextCodePoint(&next);
            if (size_t(next - utf8) >= sizeof(e.text.text))
                break;
            p = next;
        }
        n = size_t(p - utf8);
        std::memcpy(e.text.text, utf8, n);
        e.text.text[n] = 0;
        if (!PushEvent(e))
            return false;
        utf8 += n;
    }
    return true;
}

bool ZrPlatformPushReportKey(u32 key)
{
    using namespace ZrReportWindowDrawing;
    static const SDL_Keycode KEYS[] = {SDLK_RETURN, SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_TAB};
    if (key >= sizeof(KEYS) / sizeof(KEYS[0]))
        return false;
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.windowID = s_uWindowId.load();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = KEYS[key];
    e.key.keysym.scancode = SDL_GetScancodeFromKey(KEYS[key]);
    return PushEvent(e);
}

bool ZrPlatformPushReportClose()
{
    using namespace ZrReportWindowDrawing;
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = s_uWindowId.load();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return PushEvent(e);
}
