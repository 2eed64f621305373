// ZrGuiWidget: the base of every visible element of a layout: the four calls to its ActionScript node (method,
// listener, property set and get), disabling and visibility, registration (listeners, the layout's hidden state,
// sound definitions) and the base events (pointer over and out).
#pragma once

#include "core/ZrColor.h"
#include "core/ZrDelegateList.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiObject.h"
#include "gui/ZrGuiRegistrations.h"
#include "rtti/ZrDelegateSet.h"

#include <map>
#include <vector>

class ZrEventId;
class ZrGuiWidget;
class ZrXmlNode;

// A handler of widget events: the subscriber, the widget and the event's integer (0 for events without one). The
// subscriber and the function together name the handler.
using ZrGuiHandlerFunction = void (*)(void* object, ZrGuiWidget* widget, i32 value);
struct ZrGuiHandler
{
    void* m_pObject;
    ZrGuiHandlerFunction m_pFunction;
};

// The function that calls a member of the subscriber's class with the widget and the event's integer, or with
// nothing. One function per member, so that the binding that added a handler also names it for its removal.
template <auto Method>
struct ZrGuiBinding;
template <class T, void (T::*Method)(ZrGuiWidget*, i32)>
struct ZrGuiBinding<Method>
{
    using Class = T;
    static void Call(void* object, ZrGuiWidget* widget, i32 value)
    {
        (static_cast<T*>(object)->*Method)(widget, value);
    }
};
template <class T, void (T::*Method)()>
struct ZrGuiBinding<Method>
{
    using Class = T;
    static void Call(void* object, ZrGuiWidget*, i32) { (static_cast<T*>(object)->*Method)(); }
};

// A handler that calls a member function of the subscriber: ZrBind<&Class::OnClicked>(this).
template <auto Method>
ZrGuiHandler ZrBind(typename ZrGuiBinding<Method>::Class* object)
{
    return ZrGuiHandler{object, &ZrGuiBinding<Method>::Call};
}

// The data of a shown hint: its text and where to show it ((1, 1, 1) when the widget gives no position). Not a class
// of its own: its class is the counted object's.
class ZrGuiHintText : public ZrRefObject
{
public:
    ZrGuiHintText(const ZrStringBase16& text, const ZrVec3& position) : m_strText(text), m_kPosition(position) {}
    ZrString16 m_strText;
    ZrVec3 m_kPosition;
};

class ZrGuiWidget : public ZrGuiObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Attribute flags of the descriptor and the widget.
    enum EAttribute : u32
    {
        ATTRIBUTE_HINT = 0x1,
        ATTRIBUTE_VISIBLE = 0x2,
        ATTRIBUTE_TYPE = 0x4,
        ATTRIBUTE_RIGHTMOST_TYPE = 0x8,
        ATTRIBUTE_SOUND_CONFIG = 0x10,
        ATTRIBUTE_HINT_POSITION = 0x20,
    };
    // The base codes.
    enum ECode : u32
    {
        EVENT_GENERIC_0 = 0,
        EVENT_GENERIC_1 = 1,
        EVENT_FOCUS_GAINED = 2,
        EVENT_FOCUS_LOST = 3,
        EVENT_LIST_COUNT = 4,
        EVENT_POINTER_OVER = 4,
        EVENT_POINTER_OUT = 5,
        PROPERTY_DISABLED = 0,
        PROPERTY_FOCUSSED = 1,
        PROPERTY_VISIBLE = 5,
        METHOD_CLEAR_SOUNDS = 1024,
        METHOD_ADD_SOUND = 1025,
        MAX_METHOD_ARGUMENTS = 8,
    };
    struct SoundDefinition
    {
        ZrString8 m_strEventId;
        ZrString8 m_strSoundId;
    };

    // The layout's attributes: "hint", "visible", "type", "rightmostType" and "soundConfig" (whose sound
    // configuration file gives the sound definitions).
    class Descriptor : public ZrGuiObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        // Reads a "SoundConfigUI" file's "Sounddef" elements; nothing (logged when unreadable) otherwise.
        void LoadSoundConfig(const ZrPath& path);
        // The attribute readers of the widget descriptors: an optional text (bounded, as layouts are outside input),
        // and a boolean from "true" or "false" only; false when absent or, for a boolean, any other text.
        static bool ReadTextAttribute(ZrGameStream& stream, ZrXmlNode* node, const char16_t* name, ZrString8& out);
        static bool ReadBoolAttribute(ZrGameStream& stream, ZrXmlNode* node, const char16_t* name, bool& out);
        // Each byte widened to one UTF-16 unit, as 8-bit texts travel to the movie and into saved attributes.
        static ZrString16 Widen(const ZrStringBase8& text);

        u32 m_uFlags = 0;
        ZrString8 m_strHint;
        bool m_bVisible = true;
        ZrString8 m_strType, m_strRightmostType, m_strSoundConfig;
        std::vector<SoundDefinition> m_kSounds;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Listeners 0 to 3 for lists with handlers, 4 and 5 always; a layout-hidden widget is disabled and hidden; the
    // sound definitions go as 1024, then one 1025 each.
    void OnRegisterInternal() override;
    // Codes with a bit of 0xFF00 belong to subclasses and pass silently; 4 and 5 are the pointer's; others are logged.
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    //--- the four calls to the node; dropped while the movie is not ready
    void CallFlashMethod(u32 code, const ZrFlashValue* args, u32 count);
    void SetFlashListener(u32 code, bool enable);
    void SetFlashProperty(u32 code, const ZrFlashValue& value);
    // The value stays undefined when nothing could be asked.
    void GetFlashProperty(u32 code, ZrFlashValue& value);
    void SetFlashPropertyInt(u32 code, i32 value);
    void SetFlashPropertyFloat(u32 code, u32 value);
    void SetFlashPropertyReal(u32 code, f32 value);
    void SetFlashPropertyBool(u32 code, bool value);
    void SetFlashPropertyString8(u32 code, const ZrStringBase8& text);
    void SetPropertyString(u32 code, const ZrStringBase16& text);
    // False and 0 for a null or undefined value.
    void GetFlashPropertyBool(bool& out, u32 code);
    void GetFlashPropertyInt(i32& out, u32 code);

    //--- handlers: lists of events 0 to 3, masked sets of the pointer's events 4 and 5
    // The first handler of a code switches its listener on, removing the last one switches it off.
    void AddEventListHandler(u32 code, const ZrGuiHandler& handler);
    void RemoveEventListHandler(u32 code, const ZrGuiHandler& handler);
    u32 GetEventListCount(u32 code) const { return code < EVENT_LIST_COUNT ? m_akEventLists[code].GetCount() : 0; }
    // A zero mask does nothing; an existing handler gets the bits added.
    void AddPointerOverHandler(const ZrGuiHandler& handler, u32 mask);
    void RemovePointerOverHandler(const ZrGuiHandler& handler, u32 mask);
    void AddPointerOutHandler(const ZrGuiHandler& handler, u32 mask);
    void RemovePointerOutHandler(const ZrGuiHandler& handler, u32 mask);

    // The shared handler machinery of the widget classes: a list calls every handler in order; a set calls those
    // whose mask shares a bit with the current game-input mask. Changes made during a call wait for its end.
    static void ListAdd(ZrDelegateList& list, const ZrGuiHandler& handler);
    static void ListRemove(ZrDelegateList& list, const ZrGuiHandler& handler);
    static void ListCall(ZrDelegateList& list, ZrGuiWidget* widget, i32 value);
    static void SetAdd(ZrDelegateSet& set, const ZrGuiHandler& handler, u32 mask);
    static void SetRemove(ZrDelegateSet& set, const ZrGuiHandler& handler, u32 mask);
    static u32 SetMask(const ZrDelegateSet& set, const ZrGuiHandler& handler);
    static void SetCall(ZrDelegateSet& set, ZrGuiWidget* widget, i32 value);
    // The mask of the most recently pushed game input state; 1 when none is pushed.
    static u32 GetCurrentInputMask();

    // An event's argument k, read only when count exceeds k and its type matches; else 0, the fallback or empty.
    static i32 ArgInt(const ZrFlashValue* args, u32 count, u32 k);
    static bool ArgBool(const ZrFlashValue* args, u32 count, u32 k, bool fallback);
    static ZrString16 ArgString(const ZrFlashValue* args, u32 count, u32 k);

    //--- hints
    // The text of the hint key's 16-bit setting, or without a key the literal text; false when there is none.
    bool GetHintText(ZrString16& out) const;
    // A literal text, which clears the key and position flags.
    void SetHintText(const ZrStringBase16& text);
    void SetHintPosition(const ZrVec3& position);
    bool IsHintShown() const { return m_bHintShown; }

    // Reads property 1 and answers in the node's own type: a boolean where it holds one, else 1.0 or 0.0.
    void SetFocussed(bool focussed);
    // Property reads that update the flags; false before the movie's ActionScript is ready.
    bool ReadDisabled();
    bool ReadFocussed();
    bool ReadVisible();

    // Sends property 0, then stores the flag.
    virtual void SetDisabled(bool disabled);
    bool IsDisabledFlag() const { return m_bDisabled; }
    // Sends property 5 = parent visible and the widget's own flag, which stays.
    virtual void ApplyParentVisibility(bool parentVisible);
    bool IsHiddenByLayout() const { return m_bHiddenByLayout; }
    u32 GetAttributeFlags() const { return m_uAttributeFlags; }
    const ZrString8& GetType() const { return m_strType; }
    const ZrString8& GetRightmostType() const { return m_strRightmostType; }
    const std::vector<SoundDefinition>& GetSoundDefinitions() const { return m_kSounds; }

    // The text properties the interfaces write.
    enum EProperty : u32
    {
        PROPERTY_SECOND_TEXT = 256,
        PROPERTY_TEXT = 512,
    };

    ZrGuiWidget() = default;

    // Depth first among the descendant widgets (not the widget itself); null when none has the name.
    ZrGuiWidget* FindChild(const ZrStringBase8& name) const;
    bool IsVisible() const { return m_bVisible; }
    // Stores the flag, then sends property 5.
    virtual void SetVisible(bool visible);

private:
    bool m_bVisible = true;

    u32 m_uAttributeFlags = 0;
    ZrDelegateList m_akEventLists[EVENT_LIST_COUNT];
    ZrDelegateSet m_kPointerOverSet;
    ZrDelegateSet m_kPointerOutSet;
    ZrString8 m_strHintKey;
    ZrString16 m_strHintText;
    ZrVec3 m_kHintPosition = ZrVec3(1.0f, 1.0f, 1.0f);
    bool m_bHintShown = false;
    bool m_bHiddenByLayout = false;
    bool m_bDisabled = false;
    ZrString8 m_strType, m_strRightmostType, m_strSoundConfig;
    std::vector<SoundDefinition> m_kSounds;
};

// A colour as the movies take it: each component (0 to 1, clamped) times 255, truncated, packed as 0xRRGGBB.
f32 ColorToNumber(const ZrColor& colour);
