// ZrGuiMovie: the root of a GUI layout tree: its Flash movie, the id map from GuiId to object, and the dispatcher of
// the movie's external calls "0" register, "1" unregister, "2" event, "3" setting request ("4" and others ignored).
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiObject.h"

#include <unordered_map>
#include <vector>

class ZrFlashMovie;
class ZrGui2dInterface;
class ZrGuiWindow;

class ZrGuiMovie : public ZrGuiObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The layout's top object: the movie file's path ("swf").
    class Descriptor : public ZrGuiObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrString16 m_strSwf;
    };

    // The movie is its own movie, GuiId 0 in its id map.
    ZrGuiMovie();
    ~ZrGuiMovie() override;

    // Loads the "swf" movie; false, with "Could not initialize from SWF file" as the context's error, when it fails.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Index = first UTF-16 unit of the call's name minus '0'; anything but 0 to 3 is ignored.
    virtual void DispatchMessage(i32 index, const ZrFlashValue* args, u32 count);
    void DispatchCall(const ZrStringBase16& name, const ZrFlashValue* args, u32 count);
    void MsgRegister(const ZrFlashValue* args, u32 count);
    void MsgUnregister(const ZrFlashValue* args, u32 count);
    void MsgSendEvent(const ZrFlashValue* args, u32 count);
    void MsgSendProperty(const ZrFlashValue* args, u32 count);
    // Removes the object's id-map entry, running its unregistration; its secondary GuiId stays.
    void ForgetObject(ZrGuiObject* object);
    // The object registered under the GuiId; null when none.
    ZrGuiObject* FindByGuiId(i32 guiId) const;
    // Calls the movie makes by a name of their own (a page's "RefreshCredits"): answered before the numbered
    // messages. False when the name is taken or empty.
    using NamedCallFunction = void (*)(void* object, const ZrFlashValue* args, u32 count);
    bool RegisterNamedCall(const ZrStringBase16& name, void* object, NamedCallFunction function);
    void UnregisterNamedCall(const ZrStringBase16& name, void* object);
    bool HasNamedCall(const ZrStringBase16& name) const;
    u32 GetIdMapSize() const { return static_cast<u32>(m_kIdMap.size()); }

    // An overlay movie from the Flash manager, hidden, over the whole render target, whose external calls come
    // here; false (logged) when none can be created.
    virtual bool LoadMovie(const ZrPath& path);
    // Once: sets the ready flag, shows the movie, runs its first frame now (its nodes register) and hides it again
    // unless keepVisible. Later calls do nothing.
    void OnActionScriptReady(bool keepVisible);
    // Until set, the widgets' outgoing calls are dropped.
    bool IsActionScriptReady() const { return m_bActionScriptReady; }
    ZrFlashMovie* GetFlashMovie() const { return m_pFlashMovie; }
    // The first direct child that is a window (a deeper one is not looked for); null when none.
    ZrGuiWindow* GetWindow() const;
    // That window after its InitChildren; null, doing nothing, when there is none.
    ZrGuiWindow* InitWindow();
    // "_root._alpha" = alpha × 100.
    void SetAlpha(f32 alpha);
    // Placements of an overlay movie on the screen its interface last laid out for (nothing without a movie).
    // Aligned: scaled from the interface's layout height, placed by ZrGui2dInterface::EAlign flags, offset by
    // fractions of the screen height. At: at a pixel position, scaled. Size: at (0, 0), shown whole. Full screen:
    // the whole screen, filled without a border.
    void SetViewportAligned(const ZrGui2dInterface* gui, u8 flags, f32 scale, f32 x, f32 y);
    void SetViewportAt(const ZrGui2dInterface* gui, i32 x, i32 y, f32 scale);
    void SetViewportSize(i32 width, i32 height);
    void SetViewportFullScreen(const ZrGui2dInterface* gui);
    // The Flash view's user pointer (the 3D input routing's): a second non-null pointer is refused (logged) and the
    // first kept; null clears it. Nothing while there is no movie.
    void SetUserData(void* data);
    void* GetUserData() const;
    // Calls one of the four widget functions on the Flash movie; false (nothing sent) while there is no movie or its
    // ActionScript is not ready.
    bool InvokeWidgetFunction(const char* function, const ZrFlashValue* args, u32 count, ZrFlashValue* result);
    // The property write of "ZrWidgetComPrpS" for the widget of that GuiId, straight to the movie (every widget's
    // property write); false (nothing sent) as above.
    bool SetWidgetProperty(i32 guiId, u32 code, const ZrFlashValue& value);
    bool SetWidgetText(i32 guiId, u32 code, const ZrStringBase16& text);
    // The method call of "ZrWidgetComMeth" for the widget of that GuiId, straight to the movie; false as above.
    bool CallWidgetMethod(i32 guiId, u32 code, const ZrFlashValue* args, u32 count);

protected:
    // Takes a movie the Flash manager made: its external calls come here and it starts hidden.
    void AdoptFlashMovie(ZrFlashMovie* movie);

private:
    static void OnExternalCall(void* user, ZrFlashMovie* movie, ZrFlashValue& result, const ZrString16& method,
                               ZrFlashValue* args, u32 count);

    // Owned through the Flash manager, which destroys it when asked.
    ZrFlashMovie* m_pFlashMovie = nullptr;
    bool m_bActionScriptReady = false;
    struct NamedCall
    {
        ZrString16 m_strName;
        void* m_pObject;
        NamedCallFunction m_pFunction;
    };
    std::vector<NamedCall> m_kNamedCalls;
    std::unordered_map<i32, ZrGuiObject*> m_kIdMap;
};
