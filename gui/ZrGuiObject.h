// ZrGuiObject: the base of every object of a GUI layout: the tree that mirrors the movie's ActionScript nodes, the
// GuiIds by which the movie names its node, the owning movie and the sound name of each event code.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrDelegateList.h"
#include "gui/ZrFlashValue.h"
#include "rtti/ZrRttiArg.h"
#include "scene/ZrDescriptor.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"

#include <unordered_map>
#include <vector>

class ZrGuiMovie;
class ZrGuiObject;

// A handler of a node's registration or unregistration: the subscriber and the object.
using ZrGuiObjectHandlerFunction = void (*)(void* subscriber, ZrGuiObject* object);

class ZrGuiObject : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A layout object's authoring data: the descriptor's fields and the complete child objects, one per "object"
    // element, which StreamInit adopts.
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // Most objects in one layout and most nesting; a bigger layout fails to load.
        static constexpr u32 MAX_OBJECTS = 1024;
        static constexpr u32 MAX_DEPTH = 32;
        // Starts the count of one layout's objects.
        static void BeginLayout();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        std::vector<ZrRefPtr<ZrGuiObject>> m_kChildren;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    static constexpr i32 NO_GUI_ID = -1;
    // Event-sound slots.
    enum ESoundSlot : u32
    {
        SOUND_SLOT_OVER = 0,
        SOUND_SLOT_CLICK = 1,
    };

    ZrGuiObject() = default;
    ~ZrGuiObject() override;

    //--- tree
    // Direct children first, in order; then, when recursive, each child's subtree in order (a direct child wins over
    // a deeper object). Names match byte for byte. The third flag is not used by the search.
    ZrGuiObject* FindChildByName(const ZrStringBase8& name, bool recursive, bool unused = false) const;
    // The same, comparing the primary GuiId.
    ZrGuiObject* FindChildByGuiId(i32 guiId, bool recursive) const;
    // Null, with "Child index out of bound" (level 3), at or past the end.
    ZrGuiObject* GetChild(u32 index) const;
    u32 GetChildCount() const { return static_cast<u32>(m_kChildren.size()); }
    // Sets the child's parent and movie and appends it (holding a reference).
    void AddChild(ZrGuiObject* child);
    // Both ignore a child that is not in the list; RemoveChild clears its movie quietly, DetachChild tells the movie.
    void RemoveChild(ZrGuiObject* child);
    void DetachChild(ZrGuiObject* child);
    // Nothing on a movie root.
    void RemoveAllChildren();
    ZrGuiObject* GetParent() const { return m_pParent; }

    //--- movie and GuiIds
    // Nothing when unchanged; otherwise the old movie forgets the object, and the call repeats on every child.
    void SetMovie(ZrGuiMovie* movie);
    // Stores the movie on the subtree without telling the old one.
    void SetMovieQuiet(ZrGuiMovie* movie);
    ZrGuiMovie* GetMovie() const { return m_pMovie; }
    i32 GetPrimaryGuiId() const { return m_iPrimaryGuiId; }
    i32 GetSecondaryGuiId() const { return m_iSecondaryGuiId; }
    void SetPrimaryGuiId(i32 guiId) { m_iPrimaryGuiId = guiId; }
    void SetSecondaryGuiId(i32 guiId) { m_iSecondaryGuiId = guiId; }
    // The GuiId sent to the movie: the secondary one when set, else the primary one.
    i32 GetAddressGuiId() const { return m_iSecondaryGuiId != NO_GUI_ID ? m_iSecondaryGuiId : m_iPrimaryGuiId; }
    // The GuiId as the 32-bit float number it travels as (the unsigned value rounded: -1 is 4294967296).
    static f32 GuiIdToNumber(i32 guiId) { return static_cast<f32>(static_cast<u32>(guiId)); }
    bool IsFirstRegistration() const { return m_bFirstRegistration; }

    //--- registration delegates: called after OnRegisterInternal and after OnUnregisterInternal; changes made during
    // a call wait for its end
    void AddRegisteredHandler(void* subscriber, ZrGuiObjectHandlerFunction function);
    void RemoveRegisteredHandler(void* subscriber, ZrGuiObjectHandlerFunction function);
    void AddUnregisteredHandler(void* subscriber, ZrGuiObjectHandlerFunction function);
    void RemoveUnregisteredHandler(void* subscriber, ZrGuiObjectHandlerFunction function);
    // The movie's side: OnRegisterInternal (OnUnregisterInternal), then the delegates.
    void NotifyRegistered();
    void NotifyUnregistered();

    //--- the typed value screens attach to an object and read back in their handlers (empty after construction)
    ZrRttiArg& GetUserValue() { return m_kUserValue; }
    const ZrRttiArg& GetUserValue() const { return m_kUserValue; }
    void SetUserValue(const ZrRttiArg& value) { m_kUserValue = value; }

    // Script-visible form of FindChildByName.
    ZrGuiObject* FindChildObjectByName(const ZrString8& name, bool recursive, bool unused)
    {
        return FindChildByName(name, recursive, unused);
    }

    //--- registration hooks, in the movie's order
    virtual void OnRegisterInternal() { m_bFirstRegistration = false; }
    virtual void OnUnregisterInternal() {}
    // An event of the node: argument k exists only when count exceeds k.
    virtual void OnEvent(u32, const ZrFlashValue*, u32) {}
    // The answer to a setting request: the setting's value as the property. Only localisable texts and the GUI's own
    // settings are answered; any other key logs level 2 and sends nothing.
    virtual void SendSettingAsProperty(u32 code, const ZrStringBase8& key);
    // The value such a request answers; false (with the level-2 line) for a key it does not answer.
    static bool ReadSettingForMovie(const ZrStringBase8& key, ZrFlashValue& value);
    // "ZrWidgetComPrpS" [GuiId, code, value]; dropped while the movie's ActionScript is not ready. Before the node
    // has registered (no GuiId) the property waits, the last value per code, and goes out at the registration.
    void SendFlashProperty(u32 code, const ZrFlashValue& value);
    // A text property: straight to the movie once the widget has its id, else kept as SendFlashProperty keeps it.
    void SendFlashText(u32 code, const ZrStringBase16& text);
    u32 GetWaitingPropertyCount() const { return static_cast<u32>(m_kWaitingProperties.size()); }
    // The value waiting under the code; false when none waits.
    bool GetWaitingProperty(u32 code, ZrFlashValue& out) const;

    //--- event sounds
    // Stores the name only when the code has none yet; true when it stored.
    bool SetEventSound(u32 code, const ZrStringBase8& name);
    // A layout's sound replaces the entry.
    void ReplaceEventSound(u32 code, const ZrStringBase8& name) { m_kEventSounds[code] = ZrString8(name); }
    // The empty text when none.
    ZrString8 GetEventSound(u32 code) const;
    // Plays a sound event by name through the player the audio layer installs (ZrDesignerEventManager::PlaySound);
    // nothing while none is installed or for the empty name.
    using SoundPlayer = void (*)(const ZrStringBase8& name);
    static void SetSoundPlayer(SoundPlayer player);
    static SoundPlayer GetSoundPlayer();
    static void PlaySound(const ZrStringBase8& name);

private:
    // The movie's ForgetObject on this object.
    void ForgetInMovie();
    // Unlinks the child at index, dropping the list's reference.
    void UnlinkChild(size_t index, bool tellMovie);
    // The properties sent before the registration, in the order of their first sending.
    void SendWaitingProperties();

    struct WaitingProperty
    {
        u32 m_uCode;
        ZrFlashValue m_kValue;
    };
    std::vector<WaitingProperty> m_kWaitingProperties;

    std::unordered_map<u32, ZrString8> m_kEventSounds;
    i32 m_iPrimaryGuiId = NO_GUI_ID;
    i32 m_iSecondaryGuiId = NO_GUI_ID;
    ZrGuiMovie* m_pMovie = nullptr;
    ZrGuiObject* m_pParent = nullptr;
    std::vector<ZrRefPtr<ZrGuiObject>> m_kChildren;
    ZrDelegateList m_kRegisteredDelegates;
    ZrDelegateList m_kUnregisteredDelegates;
    ZrRttiArg m_kUserValue;
    bool m_bFirstRegistration = true;
};
