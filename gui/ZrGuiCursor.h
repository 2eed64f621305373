// ZrGuiCursor: the club screens' pointer interface the mouse moves, and ZrGuiCursorJoypad, the one fixed at the
// screen's centre for the joypad. The mouse cursor shows one of eight panels around its hotspot (the one that
// points at a touched screen border), a main icon, the number of people carried, a hint beside it and two context
// icons; the club grounds drive it through events and direct calls.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrString.h"
#include "gui/ZrGuiCursorInterface.h"

class ZrEventMessage;
class ZrGuiLabel;
class ZrGuiMultiIcon;
class ZrGuiObject;
class ZrGuiWidget;

// Registered with the cursor; the drag and drop shows it while people are carried.
extern u32 g_uGuiMiCursorMouseRightLeft;

class ZrGuiCursor : public ZrGuiCursorInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EHintState : i32
    {
        HINT_HIDDEN = 0,
        HINT_SHOWN = 1,
        HINT_HIDING = 2,
    };
    static constexpr u32 PANEL_COUNT = 8;
    static constexpr u32 CONTEXT_COUNT = 3;
    // The layer of SetIcon that is the main icon; 0 and 1 are the context icons.
    static constexpr u32 LAYER_MAIN = 2;
    // The panel prefixes, "S_" to "SE_" clockwise from below the hotspot.
    static const char* const PANEL_PREFIXES[PANEL_COUNT];

    struct Panel
    {
        ZrGuiWidget* m_pPanel = nullptr;
        ZrGuiMultiIcon* m_pArrow = nullptr;
        ZrGuiMultiIcon* m_pIcon = nullptr;
        ZrGuiLabel* m_pNumber = nullptr;
    };

    ZrGuiCursor();
    ~ZrGuiCursor() override;

    // Back to its resting place and look (after the display changed).
    void Reset() { ++m_uResetCount; }
    u32 GetResetCount() const { return m_uResetCount; }
    // The element the cursor view draws over the 3D overlay; none until the movie exists.
    virtual ZrGuiObject* Get3dScreenElement() const { return nullptr; }
    virtual bool IsJoypad() const { return false; }

    // The joypad cursor when the input device setting is "JOYPAD", else the mouse cursor.
    static ZrRefPtr<ZrGuiCursor> CreateForInputDevice();

    //--- the interface's life
    // Loads; a cursor whose movies are missing still answers the game's calls, so opening it never fails.
    bool Initialise() override
    {
        Load();
        return true;
    }
    void OnClose() override;
    // The cursor, tooltip and context movies with their widgets, and the events; false when the tooltip is missing.
    virtual bool Load();
    virtual void Unload();
    void ResetScale() override;
    // Follows the mouse and runs the hint's clock on the GUI manager's time.
    void Update() override;

    //--- its own operations, in their slot order
    virtual void ShowCursor(bool show) { (void)show; }
    // Kinds 0 to 6 set the main icon; 7 changes nothing; others log and show no frame.
    virtual void SetCursorType(i32 kind);
    // 0 no border, 1 to 8 the scrolling direction code + 1.
    virtual void SetBorderDirection(i32 value);
    virtual void SetNumber(i32 number);
    virtual void SetIcon(u32 layer, u32 frame);
    virtual void PlaceContextIcons();

    // SetCursorType only when the kind changed.
    void SetMode(i32 kind);
    void ShowHint(const ZrStringBase16& text, const ZrColor& colour);
    void RemoveHint();
    // The selection event's parameter: bit 31 a selection, bits 16-30 a frame, bits 0-15 the number.
    void OnSelectionChanged(u32 parameter);
    void OnTrainingSelected(u32 parameter);
    // One update at the mouse position (pixels) after dt seconds of real time.
    void Step(f32 dt, f32 mouseX, f32 mouseY);

    //--- state
    i32 GetMode() const { return m_iCursorKind; }
    u32 GetMainFrame() const { return m_uMainFrame; }
    i32 GetBorder() const { return m_iBorder; }
    i32 GetNumber() const { return m_iNumber; }
    // The panel shown; the others are hidden.
    u32 GetShownPanel() const { return m_uShownPanel; }
    bool IsNumberVisible() const { return m_bNumberVisible; }
    u32 GetContextFrame(u32 layer) const { return layer < CONTEXT_COUNT ? m_aContextFrames[layer] : 0; }
    i32 GetHintState() const { return m_iHintState; }
    f32 GetHintClock() const { return m_fHintClock; }
    const ZrString16& GetHintText() const { return m_strHintText; }
    f32 GetHintOffsetX() const { return m_fHintOffsetX; }
    f32 GetHintOffsetY() const { return m_fHintOffsetY; }
    f32 GetHotspotX() const { return m_fHotspotX; }
    f32 GetHotspotY() const { return m_fHotspotY; }
    // Where the cursor movie's top left goes.
    f32 GetCursorX() const { return m_fCursorX; }
    f32 GetCursorY() const { return m_fCursorY; }
    // Writes to the cursor's widgets so far: a repeated value writes nothing.
    u32 GetWriteCount() const { return m_uWrites; }
    const Panel& GetPanel(u32 index) const { return m_aPanels[index]; }

    //--- sizes the layouts give; tests and screens without movies set them
    void SetPanelSize(f32 width, f32 height)
    {
        m_fPanelWidth = width;
        m_fPanelHeight = height;
    }
    void SetTooltipSize(f32 width, f32 height)
    {
        m_fTooltipWidth = width;
        m_fTooltipHeight = height;
    }
    void SetHotspot(f32 x, f32 y)
    {
        m_fHotspotX = x;
        m_fHotspotY = y;
    }

protected:
    // Screen height over the layout height; 1 without a screen.
    f32 Scale() const;
    // The hotspot: the "cursorHandler"'s place inside the cursor movie, scaled to the screen.
    void ComputeHotspot();
    void Subscribe(bool on);
    void FollowMouse(f32 x, f32 y);
    void PlaceHint(f32 x, f32 y);
    // The movie's top-left corner at (x, y) in pixels, its native size at the scale of the layout's height: a layout
    // movie otherwise keeps the screen-filling viewport it was loaded with, and a cursor or hint filled the screen.
    void PlaceMovie(ZrGuiMovie* movie, f32 x, f32 y, f32 scale);

    ZrRefPtr<ZrGuiMovie> m_kCursorMovie;
    ZrRefPtr<ZrGuiMovie> m_kTooltipMovie;
    ZrRefPtr<ZrGuiMovie> m_aContextMovies[CONTEXT_COUNT];
    ZrGuiMultiIcon* m_aContextIcons[CONTEXT_COUNT] = {};
    Panel m_aPanels[PANEL_COUNT];
    ZrGuiWidget* m_pTooltip = nullptr;
    f32 m_fHintClock = 0.0f;
    i32 m_iHintState = HINT_HIDDEN;
    ZrString16 m_strHintText;
    f32 m_fHotspotX = 0.0f;
    f32 m_fHotspotY = 0.0f;
    f32 m_fPanelWidth = 0.0f;
    f32 m_fPanelHeight = 0.0f;
    f32 m_fTooltipWidth = 0.0f;
    f32 m_fTooltipHeight = 0.0f;
    f32 m_fHintOffsetX = 0.0f;
    f32 m_fHintOffsetY = 0.0f;
    f32 m_fCursorX = 0.0f;
    f32 m_fCursorY = 0.0f;
    f32 m_fMouseX = 0.0f;
    f32 m_fMouseY = 0.0f;
    f32 m_fLastGuiTime = -1.0f;
    i32 m_iCursorKind = 0;
    u32 m_uMainFrame = 0;
    i32 m_iBorder = 9;
    i32 m_iNumber = -1;
    u32 m_uShownPanel = 7;
    bool m_bNumberVisible = false;
    u32 m_aContextFrames[CONTEXT_COUNT] = {};
    u32 m_uWrites = 0;
    bool m_bSubscribed = false;

private:
    static void OnBorderEvent(void* self, const ZrEventMessage& message);
    static void OnBorderLeftEvent(void* self, const ZrEventMessage& message);
    static void OnSelectionEvent(void* self, const ZrEventMessage& message);
    static void OnTrainingEvent(void* self, const ZrEventMessage& message);
    static void OnShowHintEvent(void* self, const ZrEventMessage& message);
    static void OnRemoveHintEvent(void* self, const ZrEventMessage& message);
    static void OnResetHintEvent(void* self, const ZrEventMessage& message);
    static void OnIgnoredEvent(void* self, const ZrEventMessage& message);
    static void OnLeftContextEvent(void* self, const ZrEventMessage& message);
    static void OnRightContextEvent(void* self, const ZrEventMessage& message);
    static void OnContextRemovalEvent(void* self, const ZrEventMessage& message);
    void InitContextMovie(u32 slot, const char16_t* path, const char* icon);

    u32 m_uResetCount = 0;
};

class ZrGuiCursorJoypad : public ZrGuiCursor
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsJoypad() const override { return true; }
    // Only the console cursor's movie, centred in the window; no panels, hint or events.
    bool Load() override;
    void Update() override {}
    void ShowCursor(bool show) override;
    void SetNumber(i32) override {}
};
