// ZrFlashMovie: the game's handle on one playing movie: viewport, visibility and pause, scale mode, frames, variables,
// ActionScript calls with ZrFlashValue arguments, hit tests, input and images, and the three callbacks (user events,
// fscommands, ExternalInterface). Every call into the player goes through the bridge movie's lock.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrDelegateMap.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "gui/ZrFlashValue.h"
#include "rtti/ZrRttiObject.h"

#include <memory>
#include <vector>

class EnGFxInputHandler;
class EnGFxMovie;
class EnTexture;
class ZrFxMovieView;
class ZrFxValue;

class ZrFlashMovie : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The three callbacks. The ExternalInterface one may leave a result, which goes back to the movie.
    using UserEventFunction = void (*)(void* object, ZrFlashMovie* movie, u32 event);
    using FsCommandFunction = void (*)(void* object, ZrFlashMovie* movie, const ZrString16& command,
                                       const ZrString16& arguments);
    using ExternalInterfaceFunction = void (*)(void* userData, ZrFlashMovie* movie, ZrFlashValue& result,
                                               const ZrString16& method, ZrFlashValue* arguments, u32 count);

    // Holds a reference on the bridge movie, whose handlers of kinds 7, 8 and 9 it replaces with its own.
    explicit ZrFlashMovie(EnGFxMovie* bridge);
    ~ZrFlashMovie() override;
    ZrFlashMovie(const ZrFlashMovie&) = delete;
    ZrFlashMovie& operator=(const ZrFlashMovie&) = delete;

    virtual void OnMovieHook() {}
    // Sizes 0 take the native size; buffer sizes or aspect 0 the renderer manager's screen (without one: the native
    // size and aspect 1, with a warning). Horizontal values go to the player multiplied by the aspect.
    virtual bool SetViewport(i32 x, i32 y, i32 width, i32 height, f32 alpha, u32 flags, i32 bufferWidth,
                             i32 bufferHeight, f32 aspect);
    void GetViewport(i32& x, i32& y, i32& width, i32& height, f32& alpha, u32& flags, i32& bufferWidth,
                     i32& bufferHeight) const;

    // Shown = requested and not suppressed.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_bVisible; }
    void SetSuppressed(bool suppressed);
    bool IsSuppressed() const { return m_bSuppressed; }
    // A paused movie is drawn but not advanced.
    void SetPaused(bool paused);
    bool IsPaused() const;
    void SetScaleMode(i32 mode);

    void GotoFrame(u32 frame);
    bool GotoLabeledFrame(const ZrStringBase8& label);
    void SetPlaying(bool playing);
    bool IsPlaying() const;
    void AdvanceNow();
    u32 GetLastAdvanceTime() const;

    bool SetVariable(const ZrStringBase8& path, ZrFlashValue& value);
    // False when the text cannot be encoded.
    bool SetVariableString(const ZrStringBase8& path, const ZrStringBase16& text);
    // Calls an ActionScript function; a failure warns with the function's name.
    bool Invoke(const ZrStringBase8& function, ZrFlashValue* arguments, u32 count);
    bool InvokeWithResult(const ZrStringBase8& function, ZrFlashValue& result, ZrFlashValue& first,
                          ZrFlashValue& second);
    // A widget's property write, as "ZrWidgetComPrpS" (GuiId as its number, code, value) makes it, without a call's
    // name and argument list to copy and read; false (warned as that call) without a view.
    bool SetWidgetProperty(f32 guiId, u32 code, const ZrFlashValue& value);
    // The same for a text, encoded straight into the movie's own record (no value, no temporary string).
    bool SetWidgetText(f32 guiId, u32 code, const ZrStringBase16& text);
    // A widget's method call as "ZrWidgetComMeth" (GuiId as its number, code, arguments) makes it, straight to the
    // view; false (warned as that call) without a view or with more arguments than the call takes.
    bool CallWidgetMethod(f32 guiId, u32 code, const ZrFlashValue* args, u32 count);
    // A screen point (pixels) against the visible shapes.
    bool HitTest(f32 x, f32 y) const;
    // The handler that feeds this movie its input (the cursor's, or a router adapter); null switches input off.
    void SetInputRouter(EnGFxInputHandler* router);
    bool GetImageSize(const ZrStringBase8& image, u32& width, u32& height) const;
    bool SetImage(const ZrStringBase8& image, EnTexture* texture);
    void SetExternalInterfaceReturn(const ZrFxValue& value);

    void AddUserEventDelegate(void* object, UserEventFunction function);
    void RemoveUserEventDelegate(void* object, UserEventFunction function);
    void AddFsCommandDelegate(const ZrStringBase16& command, void* object, FsCommandFunction function);
    void RemoveFsCommandDelegate(const ZrStringBase16& command, void* object, FsCommandFunction function);
    // Both null: ExternalInterface calls are ignored.
    void SetExternalInterfaceCallback(void* userData, ExternalInterfaceFunction function);
    // The external callback's user data: the GUI movie that owns this movie, or null.
    void* GetExternalUserData() const { return m_pExternalUserData; }

    void Lock() const;
    void Unlock() const;
    EnGFxMovie* GetBridgeMovie() const { return m_pkBridge; }
    // The player's instance; read under the lock.
    ZrFxMovieView* GetView() const;
    // Every text key of the movie asks for its text again at its next advance (after a language change).
    void RefreshKeyTexts();
    u32 GetNativeWidth() const;
    u32 GetNativeHeight() const;
    // Values the ExternalInterface cache holds (it grows to the largest call).
    u32 GetExternalCacheSize() const { return static_cast<u32>(m_aExternalCache.size()); }

    // What the player's handlers call.
    void OnUserEvent(u32 event);
    void OnFsCommand(const char* command, const char* arguments);
    void OnExternalInterface(const char* method, const ZrFxValue* arguments, u32 count);

protected:
    EnGFxMovie* m_pkBridge;
    ZrDelegateList m_kUserEvents;
    void* m_pExternalUserData = nullptr;
    ExternalInterfaceFunction m_pfnExternal = nullptr;
    ZrDelegateMap m_kFsCommands;
    bool m_bSuppressed = false;
    bool m_bVisible = true;
    ZrString8 m_strUtf8Scratch;
    // The record SetWidgetText writes through, its text buffer kept from one write to the next.
    std::unique_ptr<ZrFxValue> m_upTextRecord;
    std::vector<ZrFlashValue> m_aExternalCache;
    bool m_bServingExternal = false;
};
