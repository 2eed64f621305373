// ZrGuiButton: the clickable widget: its node's band 0x200 events (selection, visual state, press, click, pointer
// over and the movie's own) reach eight handler containers, the click plays the click sound and the pointer the
// roll-over sound; the text, forced case and colour go to the node. ZrGuiButtonHandlers holds the eight containers
// that every button-like widget shares.
#pragma once

#include "core/ZrColor.h"
#include "gui/ZrGuiSelectableWidget.h"

// The button family's handlers of codes 512 to 519: lists for 512 (selected) and 513 (visual state), masked sets
// for 514 to 519 (516 the clicks). The first handler of a code switches its listener on, removing the last one off.
class ZrGuiButtonHandlers
{
public:
    static constexpr u32 FIRST_CODE = 512;
    static constexpr u32 LIST_COUNT = 2;
    static constexpr u32 SET_COUNT = 6;

    static bool IsCode(u32 code) { return code >= FIRST_CODE && code < FIRST_CODE + LIST_COUNT + SET_COUNT; }
    static bool IsList(u32 code) { return code >= FIRST_CODE && code < FIRST_CODE + LIST_COUNT; }

    // The mask matters only for the sets; codes outside 512 to 519 do nothing.
    void Add(ZrGuiWidget* widget, u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    void Remove(ZrGuiWidget* widget, u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    u32 GetCount(u32 code) const;
    // A set's handler mask; 0 for a list or no handler.
    u32 GetMask(u32 code, const ZrGuiHandler& handler) const;
    // Lists call every handler, sets those sharing a bit with the current game-input mask.
    void Call(u32 code, ZrGuiWidget* widget, i32 value);
    ZrDelegateSet& GetSet(u32 code) { return m_akSets[code - FIRST_CODE - LIST_COUNT]; }

private:
    ZrDelegateList m_akLists[LIST_COUNT];
    ZrDelegateSet m_akSets[SET_COUNT];
};

class ZrGuiButton : public ZrGuiSelectableWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EButtonCode : u32
    {
        EVENT_SELECTED = 512,
        EVENT_STATE = 513,
        EVENT_PRESS = 514,
        EVENT_515 = 515,
        EVENT_CLICK = 516,
        EVENT_OVER = 517,
        EVENT_518 = 518,
        EVENT_519 = 519,
        PROPERTY_SELECTED = 513,
        PROPERTY_GROUP = 514,
        PROPERTY_CAPTION = 520,
        PROPERTY_GROUP_NAME = 521,
        PROPERTY_FORCED_CASE = 522,
        METHOD_COLOR = 512,
        // What the click set's handlers get by EnableEventHandler.
        DEFAULT_CLICK_MASK = 959,
    };
    enum EButtonFlag : u32
    {
        BUTTON_TEXT = 0x1,
        BUTTON_XBOX_SHORTCUT = 0x2,
        BUTTON_PS3_SHORTCUT = 0x4,
        BUTTON_FORCED_CASE = 0x8,
        BUTTON_CLICK_SOUND = 0x10,
        BUTTON_OVER_SOUND = 0x20,
    };
    // The visual states the node reports as frame labels.
    enum EState : u32
    {
        STATE_UP = 0,
        STATE_OVER = 1,
        STATE_DOWN = 2,
        STATE_RELEASE = 3,
        STATE_OUT = 4,
        STATE_DISABLED = 5,
        STATE_SELECTING = 6,
        STATE_UNSELECTED = 7,
    };

    // "text", "xbox_shortcut", "ps3_shortcut", "forcedCase", "clickSound" and "overSound", each with its flag; the
    // shortcuts are only kept and written back.
    class Descriptor : public ZrGuiSelectableWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uButtonFlags = 0;
        ZrString8 m_strText, m_strXboxShortcut, m_strPs3Shortcut, m_strForcedCase, m_strClickSound, m_strOverSound;
    };

    // Empty containers, then the default click and roll-over sounds from their settings when those exist.
    ZrGuiButton();

    // The text or "ZR_GUI_EMPTY", the forced case, and the layout's sounds (settings naming sound events).
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Forced case (522) and caption (520); listeners 515 and 516 always, the others for filled containers.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // A click handler: listener 516 on for the first, then the bits added to its entry.
    void AddEventHandler(const ZrGuiHandler& handler, u32 mask);
    // On: AddEventHandler with mask 959; off: the bits 959 cleared (the entry goes with its last bit) and listener 516
    // off when no click handler is left.
    void EnableEventHandler(const ZrGuiHandler& handler, bool enable);
    // Any code of 512 to 519, with its listener switched as the first is added and the last removed.
    void AddButtonHandler(u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    void RemoveButtonHandler(u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    const ZrGuiButtonHandlers& GetHandlers() const { return m_kHandlers; }
    // Method 512 with the colour as 0xRRGGBB.
    void SetColor(const ZrColor& colour);

    // The frame labels of the states; any state not listed is "up".
    static ZrConstString16 StateToFrameLabel(u32 state);
    // A reported label's state; a label not listed is up.
    static u32 FrameLabelToState(const ZrStringBase16& label);

    // Sends the caption key again, so the movie shows its text in the language now loaded.
    void RefreshText();
    // A new caption key: shown now, and sent again when the movie announces the button and on each refresh.
    void SetTextKey(const ZrStringBase8& key);
    u32 GetButtonFlags() const { return m_uButtonFlags; }
    const ZrString8& GetText() const { return m_strText; }
    const ZrString8& GetForcedCase() const { return m_strForcedCase; }

    // The value of an 8-bit string setting (what "clickSound" and the default sounds name); false when there is none.
    static bool ReadSoundSetting(const ZrStringBase8& key, ZrString8& out);
    // The construction's default sounds, also for the other button-like widgets.
    static void SetDefaultSounds(ZrGuiObject* object);

private:
    ZrGuiButtonHandlers m_kHandlers;
    u32 m_uButtonFlags = 0;
    ZrString8 m_strText;
    ZrString8 m_strForcedCase;
};
