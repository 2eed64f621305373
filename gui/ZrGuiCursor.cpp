// ZrGuiCursor: the cursors' movies and widgets, the panels and icons they show, the hint's states and the events.
#include "gui/ZrGuiCursor.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiCursorPositionHandler.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiRegistrations.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneNames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCursor, "ZrGuiCursor", ZrGuiCursorInterface, RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiCursor, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCursorJoypad, "ZrGuiCursorJoypad", ZrGuiCursor, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiCursorJoypad, 6, nullptr)

// The eight cursor kinds' frames; the bin, the arrows and the empty frame come with the other multi-icon frames.
ZR_SETTING_UINT(g_uGuiMiCursorNormal, "ZR_GUI_MI_CURSOR_NORMAL", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiCursorRolling, "ZR_GUI_MI_CURSOR_ROLLING", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiCursorNumberIndicator, "ZR_GUI_MI_CURSOR_NUMBER_INDICATOR", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiCursorEightball, "ZR_GUI_MI_CURSOR_EIGHTBALL", ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uGuiMiCursorMouseRight, "ZR_GUI_MI_CURSOR_MOUSE_RIGHT", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGuiMiCursorMouseLeft, "ZR_GUI_MI_CURSOR_MOUSE_LEFT", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_UINT(g_uGuiMiCursorMouseRightLeft, "ZR_GUI_MI_CURSOR_MOUSE_RIGHT_LEFT", ZrSettings::CATEGORY_TUNABLE, 7u);
ZR_SETTING_UINT(g_uGuiMiCursorTraining, "ZR_GUI_MI_CURSOR_TRAINING", ZrSettings::CATEGORY_TUNABLE, 9u);
ZR_SETTING_FLOAT(g_fGuiCursorHintTtl, "ZR_GUI_CURSOR_HINT_TTL", ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fGuiCursorHintHideDelay, "ZR_GUI_CURSOR_HINT_HIDE_DELAY", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_BOOL(g_bGameCursorCtxIcons, "ZR_GAME_CURSOR_CTX_ICONS", ZrSettings::CATEGORY_TUNABLE, false);

const char* const ZrGuiCursor::PANEL_PREFIXES[PANEL_COUNT] = {"S_", "SW_", "W_", "NW_", "N_", "NE_", "E_", "SE_"};

namespace
{
constexpr const char16_t* CURSOR_LAYOUT = u"Flash\\HUD\\ZrGuiCursor.xml";
constexpr const char16_t* CONSOLE_CURSOR_LAYOUT = u"Flash\\HUD\\ZrGuiConsoleCursor.xml";
constexpr const char16_t* TOOLTIP_LAYOUT = u"Flash\\Gui\\HUD\\GuiHUDTipBar.xml";
constexpr const char16_t* CONTEXT_LAYOUT = u"Flash\\Gui\\Character\\ZrGuiMatchOverlayIcons.xml";
constexpr u32 PROPERTY_WIDTH = 3;
constexpr u32 PROPERTY_HEIGHT = 4;
constexpr u32 TOOLTIP_COLOUR_METHOD = 512;

// The multi-icon frames of the player icons' group, read by name: the GUI framework sits below the club screens that
// register them.
u32 Frame(const char* key, u32 fallback)
{
    return ZrSettings::Find(key) ? ZrSettings::GetUintUnsafe(key) : fallback;
}
u32 EmptyFrame()
{
    return Frame("ZR_GUI_MI_EMPTY", 0);
}

// The game's events are found by label: they are declared by the game's folders above this one.
const ZrEventId* GameEvent(const char* label)
{
    const ZrEventsManager* events = ZrEventsManager::Instance();
    return events ? events->GetEventIdByLabel(label) : nullptr;
}

template <class T> T* FindIn(ZrGuiMovie* movie, const std::string& name)
{
    ZrGuiObject* object = movie ? movie->FindChildByName(ZrString8(name.c_str()), true) : nullptr;
    return object && ZrRttiClass::IsKindOf(object->GetRtti(), T::GetStaticRtti()) ? static_cast<T*>(object) : nullptr;
}

void ShowMovie(ZrGuiMovie* movie, bool show)
{
    if (movie && movie->GetFlashMovie())
        movie->GetFlashMovie()->SetVisible(show);
}

u32 ColourNumber(const ZrColor& colour)
{
    auto channel = [](f32 value) {
        const f32 clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        return u32(clamped * 255.0f + 0.5f);
    };
    return (channel(colour.GetR()) << 16) | (channel(colour.GetG()) << 8) | channel(colour.GetB());
}
} // namespace

ZrRefPtr<ZrGuiCursor> ZrGuiCursor::CreateForInputDevice()
{
    ZrConstString8 mode;
    const bool joypad = ZrSettings::GetValue64("ZR_ENGINE_INPUT_DEVICE", 1, &mode) && mode.Length() == 6 &&
                        std::memcmp(mode.CStr(), "JOYPAD", 6) == 0;
    return joypad ? ZrRefPtr<ZrGuiCursor>(new ZrGuiCursorJoypad()) : ZrRefPtr<ZrGuiCursor>(new ZrGuiCursor());
}

ZrGuiCursor::ZrGuiCursor() = default;

ZrGuiCursor::~ZrGuiCursor()
{
    Subscribe(false);
}

f32 ZrGuiCursor::Scale() const
{
    const f32 layout = GetLayoutHeight() > 0.0f ? GetLayoutHeight() : 0.0f;
    return layout > 0.0f && GetScreenHeight() > 0 ? f32(GetScreenHeight()) / layout : 1.0f;
}

//-----------------------------------------------------------------------------
// Loading
//-----------------------------------------------------------------------------

bool ZrGuiCursor::Load()
{
    m_fPanelWidth = 0.0f;
    m_fPanelHeight = 0.0f;
    // Headless there is no player to make movies: the cursor follows the game's events without them.
    if (!ZrFlashManager::Get()) {
        Subscribe(true);
        m_iBorder = 9;
        SetBorderDirection(0);
        m_iNumber = -1;
        SetNumber(0);
        return true;
    }
    m_kCursorMovie = LoadGuiFile(ZrPath(CURSOR_LAYOUT));
    if (m_kCursorMovie) {
        for (u32 i = 0; i < PANEL_COUNT; ++i) {
            const std::string prefix = PANEL_PREFIXES[i];
            Panel& panel = m_aPanels[i];
            panel.m_pPanel = FindIn<ZrGuiWidget>(m_kCursorMovie.Get(), prefix + "Panel");
            if (panel.m_pPanel) {
                panel.m_pPanel->SetVisible(false);
                i32 width = 0, height = 0;
                panel.m_pPanel->GetFlashPropertyInt(width, PROPERTY_WIDTH);
                panel.m_pPanel->GetFlashPropertyInt(height, PROPERTY_HEIGHT);
                m_fPanelWidth = std::max(m_fPanelWidth, f32(width));
                m_fPanelHeight = std::max(m_fPanelHeight, f32(height));
            }
            panel.m_pNumber = FindIn<ZrGuiLabel>(m_kCursorMovie.Get(), prefix + "Cursor_NumberText");
            if (panel.m_pNumber)
                panel.m_pNumber->SetVisible(false);
            panel.m_pIcon = FindIn<ZrGuiMultiIcon>(m_kCursorMovie.Get(), prefix + "CursorMultiIcon");
            panel.m_pArrow = FindIn<ZrGuiMultiIcon>(m_kCursorMovie.Get(), prefix + "CursorArrow");
        }
    }
    for (u32 i = 0; i < CONTEXT_COUNT; ++i) {
        m_aContextMovies[i] = ZrRefPtr<ZrGuiMovie>();
        m_aContextIcons[i] = nullptr;
    }
    m_kTooltipMovie = LoadGuiFile(ZrPath(TOOLTIP_LAYOUT));
    if (!m_kTooltipMovie)
        return false;
    m_pTooltip = FindIn<ZrGuiWidget>(m_kTooltipMovie.Get(), "tooltip");
    ShowMovie(m_kTooltipMovie.Get(), false);
    m_iHintState = HINT_HIDDEN;
    InitContextMovie(0, CONTEXT_LAYOUT, "MatchIcons");
    InitContextMovie(1, CONTEXT_LAYOUT, "MatchIcons");
    Subscribe(true);
    m_iBorder = 9;
    SetBorderDirection(0);
    m_iNumber = -1;
    SetNumber(0);
    ResetScale();
    return true;
}

void ZrGuiCursor::InitContextMovie(u32 slot, const char16_t* path, const char* icon)
{
    if (!m_aContextMovies[slot]) {
        m_aContextMovies[slot] = LoadGuiFile(ZrPath(path));
        ShowMovie(m_aContextMovies[slot].Get(), false);
    }
    if (!m_aContextMovies[slot]) {
        ZR_LOG_ERROR("%s", "ZrGuiCursor::InitContextMovie(): Cannot load the given movie.\n");
        return;
    }
    m_aContextIcons[slot] = FindIn<ZrGuiMultiIcon>(m_aContextMovies[slot].Get(), icon);
    if (!m_aContextIcons[slot])
        ZR_LOG_ERROR("ZrGuiCursor::InitContextMovie(): Cannot find the required icon '%s'.\n", icon);
}

void ZrGuiCursor::Unload()
{
    Subscribe(false);
    for (u32 i = 0; i < CONTEXT_COUNT; ++i) {
        m_aContextMovies[i] = ZrRefPtr<ZrGuiMovie>();
        m_aContextIcons[i] = nullptr;
    }
}

void ZrGuiCursor::OnClose()
{
    Unload();
    ZrGuiCursorInterface::OnClose();
}

void ZrGuiCursor::ResetScale()
{
    ZrGuiCursorInterface::ResetScale();
    ComputeHotspot();
}

void ZrGuiCursor::ComputeHotspot()
{
    auto* handler = FindIn<ZrGuiCursorPositionHandler>(m_kCursorMovie.Get(), "cursorHandler");
    if (!handler)
        return;
    i32 x = 0, y = 0;
    handler->GetFlashPropertyInt(x, ZrGuiCursorPositionHandler::PROPERTY_X);
    handler->GetFlashPropertyInt(y, ZrGuiCursorPositionHandler::PROPERTY_Y);
    m_fHotspotX = Scale() * f32(x);
    m_fHotspotY = Scale() * f32(y);
}

//-----------------------------------------------------------------------------
// Events
//-----------------------------------------------------------------------------

void ZrGuiCursor::Subscribe(bool on)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || on == m_bSubscribed)
        return;
    const struct
    {
        const ZrEventId* m_pId;
        void (*m_pHandler)(void*, const ZrEventMessage&);
        bool m_bContext;
    } table[] = {
        {&g_kEventEngineCursorInBorder, &OnBorderEvent, false},
        {&g_kEventEngineCursorLeftBorder, &OnBorderLeftEvent, false},
        {GameEvent("ZR_GAME_EVENT_PLAYERS_SELECTION_CHANGE"), &OnSelectionEvent, false},
        {&g_kEventGuiSelectTraining, &OnTrainingEvent, false},
        {&g_kEventGuiShowHintText, &OnShowHintEvent, false},
        {&g_kEventGuiRemoveHintText, &OnRemoveHintEvent, false},
        {&g_kEventGuiResetHintText, &OnResetHintEvent, false},
        {GameEvent("ZR_GAME_EVENT_MOUSE_OVER_BUILDING"), &OnIgnoredEvent, false},
        {GameEvent("ZR_GAME_EVENT_MOUSE_OUT_BUILDING"), &OnIgnoredEvent, false},
        {GameEvent("ZR_GAME_CURSOR_LEFT_CONTEXT_SET"), &OnLeftContextEvent, true},
        {GameEvent("ZR_GAME_CURSOR_RIGHT_CONTEXT_SET"), &OnRightContextEvent, true},
        {GameEvent("ZR_GAME_CURSOR_CONTEXT_REMOVAL"), &OnContextRemovalEvent, true},
    };
    for (const auto& entry : table) {
        if (!entry.m_pId || (entry.m_bContext && !g_bGameCursorCtxIcons))
            continue;
        if (on)
            events->Subscribe(entry.m_pId, ZrEventDelegate{this, entry.m_pHandler});
        else
            events->Unsubscribe(entry.m_pId, ZrEventDelegate{this, entry.m_pHandler});
    }
    // The delegates name this object: a removal must be applied before it can go.
    if (!on)
        events->ApplyPendingSubscriptions();
    m_bSubscribed = on;
}

void ZrGuiCursor::OnBorderEvent(void* self, const ZrEventMessage& message)
{
    static_cast<ZrGuiCursor*>(self)->SetBorderDirection(i32(message.GetParameter()) + 1);
}
void ZrGuiCursor::OnBorderLeftEvent(void* self, const ZrEventMessage&)
{
    static_cast<ZrGuiCursor*>(self)->SetBorderDirection(0);
}
void ZrGuiCursor::OnSelectionEvent(void* self, const ZrEventMessage& message)
{
    static_cast<ZrGuiCursor*>(self)->OnSelectionChanged(message.GetParameter());
}
void ZrGuiCursor::OnTrainingEvent(void* self, const ZrEventMessage& message)
{
    static_cast<ZrGuiCursor*>(self)->OnTrainingSelected(message.GetParameter());
}
void ZrGuiCursor::OnShowHintEvent(void* self, const ZrEventMessage& message)
{
    // The hint data's three floats are its colour; white without data.
    const auto* hint = static_cast<const ZrGuiHintText*>(message.GetData());
    ZrGuiCursor* cursor = static_cast<ZrGuiCursor*>(self);
    if (!hint) {
        cursor->ShowHint(ZrString16(), ZrColor(1.0f, 1.0f, 1.0f));
        return;
    }
    cursor->ShowHint(hint->m_strText, ZrColor(hint->m_kPosition.m_fX, hint->m_kPosition.m_fY, hint->m_kPosition.m_fZ));
}
void ZrGuiCursor::OnRemoveHintEvent(void* self, const ZrEventMessage&)
{
    ZrGuiCursor* cursor = static_cast<ZrGuiCursor*>(self);
    cursor->m_iHintState = HINT_HIDING;
    cursor->m_fHintClock = 0.0f;
}
void ZrGuiCursor::OnResetHintEvent(void* self, const ZrEventMessage&)
{
    static_cast<ZrGuiCursor*>(self)->RemoveHint();
}
void ZrGuiCursor::OnIgnoredEvent(void*, const ZrEventMessage&) {}
void ZrGuiCursor::OnLeftContextEvent(void* self, const ZrEventMessage& message)
{
    static_cast<ZrGuiCursor*>(self)->SetIcon(0, message.GetParameter());
}
void ZrGuiCursor::OnRightContextEvent(void* self, const ZrEventMessage& message)
{
    static_cast<ZrGuiCursor*>(self)->SetIcon(1, message.GetParameter());
}
void ZrGuiCursor::OnContextRemovalEvent(void* self, const ZrEventMessage&)
{
    ZrGuiCursor* cursor = static_cast<ZrGuiCursor*>(self);
    for (u32 i = 0; i < CONTEXT_COUNT; ++i) {
        cursor->m_aContextFrames[i] = EmptyFrame();
        if (cursor->m_aContextIcons[i])
            cursor->m_aContextIcons[i]->SetIcon(i32(EmptyFrame()));
    }
}

//-----------------------------------------------------------------------------
// What the cursor shows
//-----------------------------------------------------------------------------

void ZrGuiCursor::SetCursorType(i32 kind)
{
    const u32* const frames[] = {&g_uGuiMiCursorNormal,     &g_uGuiMiCursorRolling,   &g_uGuiMiCursorNumberIndicator,
                                 &g_uGuiMiCursorEightball,  &g_uGuiMiCursorMouseRight, &g_uGuiMiCursorMouseLeft,
                                 &g_uGuiMiCursorMouseRightLeft};
    if (kind == 7)
        return;
    if (kind < 0 || kind > 7) {
        ZR_LOG_WARNING("%s", "Unrecognized cursor type\n");
        SetIcon(LAYER_MAIN, EmptyFrame());
        return;
    }
    SetIcon(LAYER_MAIN, *frames[kind]);
}

void ZrGuiCursor::SetMode(i32 kind)
{
    if (kind != m_iCursorKind)
        SetCursorType(kind);
    m_iCursorKind = kind;
}

void ZrGuiCursor::SetBorderDirection(i32 value)
{
    if (value == m_iBorder)
        return;
    m_iBorder = value;
    const u32 index = value >= 1 && value <= 8 ? u32(value - 1) : 7u;
    m_uShownPanel = index;
    ++m_uWrites;
    const u32 arrow = value != 0 ? Frame("ZR_GUI_MI_ARROW_ANIMATED", 2) : Frame("ZR_GUI_MI_ARROW_DEFAULT", 1);
    if (m_aPanels[index].m_pArrow)
        m_aPanels[index].m_pArrow->SetIcon(i32(arrow));
    for (u32 i = 0; i < PANEL_COUNT; ++i)
        if (m_aPanels[i].m_pPanel)
            m_aPanels[i].m_pPanel->SetVisible(i == index);
}

void ZrGuiCursor::SetNumber(i32 number)
{
    if (number == m_iNumber)
        return;
    m_iNumber = number;
    ++m_uWrites;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", number);
    ZrString16 value;
    value.FromUtf8(text);
    for (const Panel& panel : m_aPanels)
        if (panel.m_pNumber)
            panel.m_pNumber->SetPropertyString(ZrGuiWidget::PROPERTY_SECOND_TEXT, value);
}

void ZrGuiCursor::SetIcon(u32 layer, u32 frame)
{
    if (layer < LAYER_MAIN) {
        m_aContextFrames[layer] = frame;
        if (m_aContextIcons[layer]) {
            m_aContextIcons[layer]->SetIcon(i32(frame));
            ShowMovie(m_aContextMovies[layer].Get(), frame != EmptyFrame());
        }
        return;
    }
    if (layer != LAYER_MAIN || frame == m_uMainFrame)
        return;
    ++m_uWrites;
    m_bNumberVisible = frame == g_uGuiMiCursorNumberIndicator;
    for (const Panel& panel : m_aPanels) {
        if (panel.m_pIcon)
            panel.m_pIcon->SetIcon(i32(frame));
        if (panel.m_pNumber)
            panel.m_pNumber->SetVisible(m_bNumberVisible);
    }
    m_uMainFrame = frame;
}

void ZrGuiCursor::OnSelectionChanged(u32 parameter)
{
    if ((parameter & 0x80000000u) == 0) {
        SetMode(0);
        return;
    }
    SetNumber(i32(parameter & 0xFFFFu));
    const u32 frame = (parameter >> 16) & 0x7FFFu;
    if (frame >= 1 && frame <= 199) {
        SetMode(7);
        SetIcon(LAYER_MAIN, frame);
    } else {
        SetMode(2);
    }
}

void ZrGuiCursor::OnTrainingSelected(u32 parameter)
{
    SetMode(0);
    const u32 frame = parameter == 1   ? g_uGuiMiCursorTraining
                      : parameter == 2 ? Frame("ZR_GUI_MI_CURSOR_BIN", 10)
                                       : g_uGuiMiCursorNormal;
    SetIcon(LAYER_MAIN, frame);
}

void ZrGuiCursor::ShowHint(const ZrStringBase16& text, const ZrColor& colour)
{
    m_strHintText = ZrString16(text);
    if (m_pTooltip) {
        m_pTooltip->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT, text);
        ZrFlashValue argument;
        argument.SetNumber(f32(ColourNumber(colour)));
        m_pTooltip->CallFlashMethod(TOOLTIP_COLOUR_METHOD, &argument, 1);
    }
    ShowMovie(m_kTooltipMovie.Get(), true);
    m_iHintState = HINT_SHOWN;
    m_fHintClock = 0.0f;
}

void ZrGuiCursor::RemoveHint()
{
    if (m_iHintState == HINT_HIDDEN)
        return;
    m_strHintText = ZrString16();
    if (m_pTooltip) {
        m_pTooltip->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT, ZrString16());
        ZrFlashValue argument;
        argument.SetNumber(f32(0xFFFFFF));
        m_pTooltip->CallFlashMethod(TOOLTIP_COLOUR_METHOD, &argument, 1);
    }
    ShowMovie(m_kTooltipMovie.Get(), false);
    m_iHintState = HINT_HIDDEN;
    m_fHintClock = 0.0f;
}

//-----------------------------------------------------------------------------
// Each update
//-----------------------------------------------------------------------------

void ZrGuiCursor::Update()
{
    ZrGuiCursorInterface::Update();
    const ZrGuiManager* manager = ZrGuiManager::Get();
    const f32 now = manager ? manager->GetGuiTime() : 0.0f;
    const f32 dt = m_fLastGuiTime >= 0.0f && now >= m_fLastGuiTime ? now - m_fLastGuiTime : 0.0f;
    m_fLastGuiTime = now;
    // The pointer in the window's pixels: the cursor's and the hint's placement are in pixels.
    f32 x = m_fMouseX, y = m_fMouseY;
    if (const ZrInputManager* input = ZrInputManager::Instance())
        input->GetViewportSpaceCursorPos(&x, &y);
    Step(dt, x, y);
}

void ZrGuiCursor::PlaceMovie(ZrGuiMovie* movie, f32 x, f32 y, f32 scale)
{
    ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr;
    if (!flash)
        return;
    const ZrGuiViewportRect rect = ComputeViewportAt(f32(flash->GetNativeWidth()), f32(flash->GetNativeHeight()),
                                                     i32(x), i32(y), scale);
    flash->SetViewport(rect.m_iLeft, rect.m_iTop, rect.m_iWidth, rect.m_iHeight, 0.0f, 0, m_iScreenWidth,
                       m_iScreenHeight, 0.0f);
}

void ZrGuiCursor::FollowMouse(f32 x, f32 y)
{
    m_fCursorX = x - m_fHotspotX;
    m_fCursorY = y - m_fHotspotY;
    PlaceMovie(m_kCursorMovie.Get(), m_fCursorX, m_fCursorY, 1.0f);
}

void ZrGuiCursor::PlaceHint(f32 x, f32 y)
{
    const f32 s = Scale();
    m_fHintOffsetX = m_fPanelWidth * s;
    m_fHintOffsetY = 0.0f;
    const f32 w = s * m_fTooltipWidth + 5.0f;
    const f32 h = s * m_fTooltipHeight + 5.0f;
    const f32 screenW = f32(GetScreenWidth()), screenH = f32(GetScreenHeight());
    if (x + m_fHintOffsetX + w > screenW)
        m_fHintOffsetX = -w;
    if (y + h > screenH)
        m_fHintOffsetY = screenH - y - h;
    PlaceMovie(m_kTooltipMovie.Get(), x + m_fHintOffsetX, y + m_fHintOffsetY, 1.0f);
}

void ZrGuiCursor::PlaceContextIcons()
{
    const f32 s = Scale();
    i32 iconW = 0, iconH = 0;
    if (m_aContextIcons[0]) {
        m_aContextIcons[0]->GetFlashPropertyInt(iconW, PROPERTY_WIDTH);
        m_aContextIcons[0]->GetFlashPropertyInt(iconH, PROPERTY_HEIGHT);
    }
    const f32 w = s * f32(iconW) * 0.3f + 5.0f, h = s * f32(iconH) * 0.3f + 5.0f;
    const f32 screenW = f32(GetScreenWidth()), screenH = f32(GetScreenHeight());
    f32 startX = m_fMouseX;
    if (startX + 3.0f * w > screenW)
        startX -= startX + 3.0f * w - screenW;
    f32 y = m_fMouseY + m_fPanelHeight * s;
    if (y + h > screenH)
        y = m_fMouseY - h;
    for (u32 i = 0; i < CONTEXT_COUNT; ++i)
        PlaceMovie(m_aContextMovies[i].Get(), startX + f32(i) * w, y, 0.3f);
}

void ZrGuiCursor::Step(f32 dt, f32 mouseX, f32 mouseY)
{
    m_fMouseX = mouseX;
    m_fMouseY = mouseY;
    FollowMouse(mouseX, mouseY);
    if (m_iHintState != HINT_HIDDEN)
        PlaceHint(mouseX, mouseY);
    if (m_iCursorKind == 6)
        PlaceContextIcons();
    if (m_iHintState == HINT_SHOWN && m_fHintClock >= g_fGuiCursorHintTtl) {
        m_iHintState = HINT_HIDING;
        m_fHintClock = 0.0f;
    } else if (m_iHintState == HINT_HIDING && m_fHintClock >= g_fGuiCursorHintHideDelay) {
        RemoveHint();
    }
    if (m_iHintState != HINT_HIDDEN)
        m_fHintClock += dt;
}

//-----------------------------------------------------------------------------
// The joypad cursor
//-----------------------------------------------------------------------------

bool ZrGuiCursorJoypad::Load()
{
    if (!ZrFlashManager::Get())
        return true;
    m_kCursorMovie = LoadGuiFile(ZrPath(CONSOLE_CURSOR_LAYOUT));
    if (!m_kCursorMovie)
        return false;
    ZrFlashMovie* flash = m_kCursorMovie->GetFlashMovie();
    if (flash) {
        // Centred at its own size in pixels.
        const i32 w = i32(flash->GetNativeWidth()), h = i32(flash->GetNativeHeight());
        flash->SetViewport((GetScreenWidth() - w) / 2, (GetScreenHeight() - h) / 2, w, h, 0.0f, 0, GetScreenWidth(),
                           GetScreenHeight(), 0.0f);
    }
    return true;
}

void ZrGuiCursorJoypad::ShowCursor(bool show)
{
    ShowMovie(m_kCursorMovie.Get(), show);
    if (ZrGuiOverlayInputRouter* router = GetInputRouter())
        router->SetUserFlag(show);
}
