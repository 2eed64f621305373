// ZrFlashMovie: the calls into the player under the bridge movie's lock, the viewport's aspect arithmetic and the
// player handlers that bring user events, fscommands and ExternalInterface calls back to the game.
#include "gui/ZrFlashMovie.h"

#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "engine/gfx/EnGFxInputHandler.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashUtf8.h"
#include "gui/ZrGuiClassIndex.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxValue.h"
#include "rtti/ZrRttiClass.h"

#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFlashMovie, "ZrFlashMovie", ZrRttiVirtualObject, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrFlashMovie, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
// The player's handler objects hold a plain pointer back: the movie clears them before it goes.
class UserEventHandler : public ZrFxUserEventHandler
{
public:
    explicit UserEventHandler(ZrFlashMovie* movie) : m_pMovie(movie) {}
    void HandleEvent(ZrFxMovieView*, u32 event) override { m_pMovie->OnUserEvent(event); }

private:
    ZrFlashMovie* m_pMovie;
};

class FsCommandHandler : public ZrFxFsCommandHandler
{
public:
    explicit FsCommandHandler(ZrFlashMovie* movie) : m_pMovie(movie) {}
    void Callback(ZrFxMovieView*, const char* command, const char* args) override
    {
        m_pMovie->OnFsCommand(command, args);
    }

private:
    ZrFlashMovie* m_pMovie;
};

class ExternalHandler : public ZrFxExternalInterface
{
public:
    explicit ExternalHandler(ZrFlashMovie* movie) : m_pMovie(movie) {}
    void Callback(ZrFxMovieView*, const char* method, const ZrFxValue* args, u32 count) override
    {
        m_pMovie->OnExternalInterface(method, args, count);
    }

private:
    ZrFlashMovie* m_pMovie;
};

struct Locked
{
    explicit Locked(const ZrFlashMovie* movie) : m_pMovie(movie) { m_pMovie->Lock(); }
    ~Locked() { m_pMovie->Unlock(); }
    const ZrFlashMovie* m_pMovie;
};

i32 Scaled(i32 value, f32 aspect)
{
    return static_cast<i32>(static_cast<f32>(value) * aspect + 0.5f);
}

std::string MovieText(const ZrStringBase8& text)
{
    return std::string(text.CStr(), text.Length());
}

// The delegate's stored function goes through the generic function type, which every function pointer converts to
// and back from; the call casts it back to its own type.
template <class F>
ZrDelegate::Function0 Erased(F function)
{
    return reinterpret_cast<ZrDelegate::Function0>(reinterpret_cast<ZrDelegate::AnyFunction>(function));
}

struct UserEventCall
{
    ZrFlashMovie* m_pMovie;
    u32 m_uEvent;
};

struct FsCommandCall
{
    ZrFlashMovie* m_pMovie;
    const ZrString16* m_pCommand;
    const ZrString16* m_pArguments;
};
} // namespace

ZrFlashMovie::ZrFlashMovie(EnGFxMovie* bridge) : m_pkBridge(bridge)
{
    m_pkBridge->AddRef();
    Locked lock(this);
    if (ZrFxMovieView* view = m_pkBridge->m_pkView) {
        ZrFxPtr<ZrFxState> events = ZrFxPtr<ZrFxState>::Adopt(new UserEventHandler(this));
        ZrFxPtr<ZrFxState> commands = ZrFxPtr<ZrFxState>::Adopt(new FsCommandHandler(this));
        ZrFxPtr<ZrFxState> external = ZrFxPtr<ZrFxState>::Adopt(new ExternalHandler(this));
        view->SetState(FX_STATE_USER_EVENT_HANDLER, events.Get());
        view->SetState(FX_STATE_FSCOMMAND_HANDLER, commands.Get());
        view->SetState(FX_STATE_EXTERNAL_INTERFACE, external.Get());
    }
}

ZrFlashMovie::~ZrFlashMovie()
{
    {
        // The bridge movie may outlive this handle in the bridge's lists until the next step; its player must not
        // call back into a deleted movie.
        Locked lock(this);
        if (ZrFxMovieView* view = m_pkBridge->m_pkView) {
            view->SetState(FX_STATE_USER_EVENT_HANDLER, nullptr);
            view->SetState(FX_STATE_FSCOMMAND_HANDLER, nullptr);
            view->SetState(FX_STATE_EXTERNAL_INTERFACE, nullptr);
        }
    }
    m_pkBridge->Release();
}

void ZrFlashMovie::Lock() const
{
    m_pkBridge->Lock();
}

void ZrFlashMovie::Unlock() const
{
    m_pkBridge->Unlock();
}

ZrFxMovieView* ZrFlashMovie::GetView() const
{
    Locked lock(this);
    return m_pkBridge->m_pkView;
}

void ZrFlashMovie::RefreshKeyTexts()
{
    Locked lock(this);
    if (ZrFxMovieView* view = m_pkBridge->m_pkView)
        view->RequestKeyTexts();
}

u32 ZrFlashMovie::GetNativeWidth() const
{
    Locked lock(this);
    return m_pkBridge->m_kInfo.m_uWidth;
}

u32 ZrFlashMovie::GetNativeHeight() const
{
    Locked lock(this);
    return m_pkBridge->m_kInfo.m_uHeight;
}

bool ZrFlashMovie::SetViewport(i32 x, i32 y, i32 width, i32 height, f32 alpha, u32 flags, i32 bufferWidth,
                               i32 bufferHeight, f32 aspect)
{
    Locked lock(this);
    const i32 nativeWidth = static_cast<i32>(m_pkBridge->m_kInfo.m_uWidth);
    const i32 nativeHeight = static_cast<i32>(m_pkBridge->m_kInfo.m_uHeight);
    if (width == 0)
        width = nativeWidth;
    if (height == 0)
        height = nativeHeight;
    if (bufferWidth == 0 || bufferHeight == 0 || aspect == 0.0f) {
        if (ZrRendererManager* renderer = ZrRendererManager::Get()) {
            if (bufferWidth == 0)
                bufferWidth = static_cast<i32>(renderer->GetStoredWidth());
            if (bufferHeight == 0)
                bufferHeight = static_cast<i32>(renderer->GetStoredHeight());
            if (aspect == 0.0f)
                aspect = renderer->GetAspectRatio();
        } else {
            ZR_LOG_WARNING("ZrFlashMovie::SetViewport - setting viewport with null size or null buffer size\n");
        }
        // An aspect of 0 would make the record's ratio 1/0: square units and the movie's own size stand in.
        if (aspect == 0.0f)
            aspect = 1.0f;
        if (bufferWidth == 0)
            bufferWidth = nativeWidth;
        if (bufferHeight == 0)
            bufferHeight = nativeHeight;
    }
    if (alpha < 1.0f)
        flags |= ZrFxViewport::FLAG_ALPHA_BACKGROUND;
    if (m_pkBridge->m_bViewportFlag16)
        flags |= ZrFxViewport::FLAG_16;
    else
        flags &= ~ZrFxViewport::FLAG_16;
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    if (!view)
        return false;
    view->SetBackgroundAlpha(alpha);
    ZrFxViewport record;
    record.m_iBufferWidth = Scaled(bufferWidth, aspect);
    record.m_iBufferHeight = bufferHeight;
    record.m_iLeft = Scaled(x, aspect);
    record.m_iTop = y;
    record.m_iWidth = Scaled(width, aspect);
    record.m_iHeight = height;
    record.m_fScale = 1.0f;
    record.m_fAspectRatio = 1.0f / aspect;
    record.m_uFlags = flags;
    view->SetViewport(record);
    view->SetVariable("_root.EnViewportWidth", ZrFxValue::Number(width), ZrFxMovieView::SET_STRING);
    view->SetVariable("_root.EnViewportHeight", ZrFxValue::Number(height), ZrFxMovieView::SET_STRING);
    m_pkBridge->m_uiBufferWidth = static_cast<u32>(bufferWidth);
    m_pkBridge->m_uiBufferHeight = static_cast<u32>(bufferHeight);
    return true;
}

void ZrFlashMovie::GetViewport(i32& x, i32& y, i32& width, i32& height, f32& alpha, u32& flags, i32& bufferWidth,
                               i32& bufferHeight) const
{
    Locked lock(this);
    ZrFxViewport record;
    alpha = 1.0f;
    if (ZrFxMovieView* view = m_pkBridge->m_pkView) {
        view->GetViewport(record);
        alpha = view->GetBackgroundAlpha();
    }
    const f32 ratio = record.m_fAspectRatio;
    x = static_cast<i32>(static_cast<f32>(record.m_iLeft) * ratio);
    y = record.m_iTop;
    width = static_cast<i32>(static_cast<f32>(record.m_iWidth) * ratio);
    height = record.m_iHeight;
    flags = record.m_uFlags;
    bufferWidth = static_cast<i32>(static_cast<f32>(record.m_iBufferWidth) * ratio);
    bufferHeight = record.m_iBufferHeight;
}

void ZrFlashMovie::SetVisible(bool visible)
{
    Locked lock(this);
    m_pkBridge->m_bVisible = visible && !m_bSuppressed;
    m_bVisible = visible;
}

void ZrFlashMovie::SetSuppressed(bool suppressed)
{
    Locked lock(this);
    m_pkBridge->m_bVisible = !suppressed && m_bVisible;
    m_bSuppressed = suppressed;
}

void ZrFlashMovie::SetPaused(bool paused)
{
    Locked lock(this);
    m_pkBridge->m_bPaused = paused;
}

bool ZrFlashMovie::IsPaused() const
{
    Locked lock(this);
    return m_pkBridge->m_bPaused;
}

void ZrFlashMovie::SetScaleMode(i32 mode)
{
    Locked lock(this);
    if (ZrFxMovieView* view = m_pkBridge->m_pkView)
        view->SetViewScaleMode(mode);
}

void ZrFlashMovie::GotoFrame(u32 frame)
{
    Locked lock(this);
    if (ZrFxMovieView* view = m_pkBridge->m_pkView)
        view->GotoFrame(frame);
}

bool ZrFlashMovie::GotoLabeledFrame(const ZrStringBase8& label)
{
    Locked lock(this);
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    return view && view->GotoLabeledFrame(MovieText(label).c_str(), 0);
}

void ZrFlashMovie::SetPlaying(bool playing)
{
    Locked lock(this);
    if (ZrFxMovieView* view = m_pkBridge->m_pkView)
        view->SetPlayState(playing ? ZrFxMovieView::PLAY_PLAYING : ZrFxMovieView::PLAY_STOPPED);
}

bool ZrFlashMovie::IsPlaying() const
{
    Locked lock(this);
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    return view && view->GetPlayState() == ZrFxMovieView::PLAY_PLAYING;
}

void ZrFlashMovie::AdvanceNow()
{
    Locked lock(this);
    m_pkBridge->Advance(0);
}

u32 ZrFlashMovie::GetLastAdvanceTime() const
{
    Locked lock(this);
    return m_pkBridge->m_uiLastAdvanceTime;
}

bool ZrFlashMovie::SetVariable(const ZrStringBase8& path, ZrFlashValue& value)
{
    Locked lock(this);
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    if (!view)
        return false;
    ZrFxValue record;
    value.ToFlash(record, view);
    return view->SetVariable(MovieText(path).c_str(), record, ZrFxMovieView::SET_TYPED);
}

bool ZrFlashMovie::SetVariableString(const ZrStringBase8& path, const ZrStringBase16& text)
{
    Locked lock(this);
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    if (!view || !ZrFlashUtf8::Encode(text, m_strUtf8Scratch))
        return false;
    return view->SetVariable(MovieText(path).c_str(), ZrFxValue::String(MovieText(m_strUtf8Scratch)),
                             ZrFxMovieView::SET_STRING);
}

bool ZrFlashMovie::Invoke(const ZrStringBase8& function, ZrFlashValue* arguments, u32 count)
{
    Locked lock(this);
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    bool done = false;
    if (view && (count == 0 || arguments)) {
        // A widget call's few records live on the stack (every property write comes this way).
        ZrFxValue few[4];
        std::vector<ZrFxValue> many(count > 4 ? count : 0);
        ZrFxValue* records = count > 4 ? many.data() : few;
        for (u32 i = count; i-- > 0;)
            arguments[i].ToFlash(records[i], view);
        done = view->Invoke(MovieText(function).c_str(), nullptr, records, count);
    }
    if (!done)
        ZR_LOG_WARNING("Cannot invoke function %s\n", function.CStr());
    return done;
}

bool ZrFlashMovie::InvokeWithResult(const ZrStringBase8& function, ZrFlashValue& result, ZrFlashValue& first,
                                    ZrFlashValue& second)
{
    Locked lock(this);
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    bool done = false;
    if (view) {
        ZrFxValue records[2];
        second.ToFlash(records[1], view);
        first.ToFlash(records[0], view);
        ZrFxValue answer;
        done = view->Invoke(MovieText(function).c_str(), &answer, records, 2);
        result.FromFlash(answer);
    }
    if (!done)
        ZR_LOG_WARNING("Cannot invoke function %s\n", function.CStr());
    return done;
}

bool ZrFlashMovie::SetWidgetProperty(f32 guiId, u32 code, const ZrFlashValue& value)
{
    Locked lock(this);
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    if (!view) {
        ZR_LOG_WARNING("Cannot invoke function %s\n", "ZrWidgetComPrpS");
        return false;
    }
    ZrFxValue record;
    value.ToFlashCopy(record, view, m_strUtf8Scratch);
    // The view's owner is this movie's bridge, whose lock is held here: the view takes only its own.
    view->SetWidgetPropertyOwnerHeld(guiId, code, record);
    return true;
}

bool ZrFlashMovie::SetWidgetText(f32 guiId, u32 code, const ZrStringBase16& text)
{
    Locked lock(this);
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    if (!view) {
        ZR_LOG_WARNING("Cannot invoke function %s\n", "ZrWidgetComPrpS");
        return false;
    }
    if (!m_upTextRecord)
        m_upTextRecord = std::make_unique<ZrFxValue>();
    // A text the converter refuses goes as undefined, as a value's would.
    if (ZrFlashUtf8::Encode(text, m_strUtf8Scratch))
        m_upTextRecord->SetString(m_strUtf8Scratch.CStr(), m_strUtf8Scratch.Length());
    else
        *m_upTextRecord = ZrFxValue();
    view->SetWidgetPropertyOwnerHeld(guiId, code, *m_upTextRecord);
    return true;
}

bool ZrFlashMovie::CallWidgetMethod(f32 guiId, u32 code, const ZrFlashValue* args, u32 count)
{
    Locked lock(this);
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    // The call's own limit: ten values with the id and code.
    ZrFxValue records[8];
    bool done = false;
    if (view && count <= sizeof(records) / sizeof(records[0]) && (count == 0 || args)) {
        for (u32 i = 0; i < count; ++i)
            args[i].ToFlashCopy(records[i], view, m_strUtf8Scratch);
        // The view's owner is this movie's bridge, whose lock is held here.
        done = view->CallWidgetMethodOwnerHeld(guiId, code, records, count);
    }
    if (!done)
        ZR_LOG_WARNING("Cannot invoke function %s\n", "ZrWidgetComMeth");
    return done;
}

bool ZrFlashMovie::HitTest(f32 x, f32 y) const
{
    Locked lock(this);
    ZrFxMovieView* view = m_pkBridge->m_pkView;
    if (!view)
        return false;
    ZrFxViewport record;
    view->GetViewport(record);
    // Record units: the horizontal pixels times the aspect, the record's ratio being one over it.
    const f32 ratio = record.m_fAspectRatio > 0.0f ? record.m_fAspectRatio : 1.0f;
    return view->HitTest(x / ratio - static_cast<f32>(record.m_iLeft), y - static_cast<f32>(record.m_iTop),
                         ZrFxMovieView::HIT_SHAPES_NO_INVISIBLE);
}

void ZrFlashMovie::SetInputRouter(EnGFxInputHandler* router)
{
    Locked lock(this);
    if (ZrFxMovieView* view = m_pkBridge->m_pkView)
        view->SetMouseSupport(router != nullptr);
    m_pkBridge->SetInputHandler(router);
}

bool ZrFlashMovie::GetImageSize(const ZrStringBase8& image, u32& width, u32& height) const
{
    return m_pkBridge->GetImageSize(MovieText(image).c_str(), width, height);
}

bool ZrFlashMovie::SetImage(const ZrStringBase8& image, EnTexture* texture)
{
    return m_pkBridge->SetImage(MovieText(image).c_str(), texture);
}

void ZrFlashMovie::SetExternalInterfaceReturn(const ZrFxValue& value)
{
    Locked lock(this);
    if (ZrFxMovieView* view = m_pkBridge->m_pkView)
        view->SetExternalInterfaceRetVal(value);
}

void ZrFlashMovie::AddUserEventDelegate(void* object, UserEventFunction function)
{
    m_kUserEvents.Add(ZrDelegate(object, Erased(function)));
}

void ZrFlashMovie::RemoveUserEventDelegate(void* object, UserEventFunction function)
{
    m_kUserEvents.Remove(ZrDelegate(object, Erased(function)));
}

void ZrFlashMovie::AddFsCommandDelegate(const ZrStringBase16& command, void* object, FsCommandFunction function)
{
    m_kFsCommands.Add(command, ZrDelegate(object, Erased(function)));
}

void ZrFlashMovie::RemoveFsCommandDelegate(const ZrStringBase16& command, void* object, FsCommandFunction function)
{
    m_kFsCommands.Remove(command, ZrDelegate(object, Erased(function)));
}

void ZrFlashMovie::SetExternalInterfaceCallback(void* userData, ExternalInterfaceFunction function)
{
    m_pExternalUserData = userData;
    m_pfnExternal = function;
}

void ZrFlashMovie::OnUserEvent(u32 event)
{
    UserEventCall call{this, event};
    m_kUserEvents.InvokeEach(
        [](const ZrDelegate& d, void* context) {
            auto* c = static_cast<UserEventCall*>(context);
            reinterpret_cast<UserEventFunction>(d.m_pFunction)(d.m_pObject, c->m_pMovie, c->m_uEvent);
        },
        &call);
}

void ZrFlashMovie::OnFsCommand(const char* command, const char* arguments)
{
    if (m_kFsCommands.IsEmpty())
        return;
    ZrString16 name, text;
    if (!ZrFlashUtf8::Decode(command, name) || !ZrFlashUtf8::Decode(arguments, text))
        return;
    FsCommandCall call{this, &name, &text};
    m_kFsCommands.InvokeEach(
        name,
        [](const ZrDelegate& d, void* context) {
            auto* c = static_cast<FsCommandCall*>(context);
            reinterpret_cast<FsCommandFunction>(d.m_pFunction)(d.m_pObject, c->m_pMovie, *c->m_pCommand,
                                                               *c->m_pArguments);
        },
        &call);
}

void ZrFlashMovie::OnExternalInterface(const char* method, const ZrFxValue* arguments, u32 count)
{
    if (!m_pExternalUserData && !m_pfnExternal)
        return;
    // The cache serves the outermost call; a call that arrives while it is served (a handler that makes the movie
    // call again) gets storage of its own, so the outer call's arguments stay whole.
    std::vector<ZrFlashValue> nested;
    const bool outer = !m_bServingExternal;
    std::vector<ZrFlashValue>& values = outer ? m_aExternalCache : nested;
    if (values.size() < count)
        values = std::vector<ZrFlashValue>(count);
    for (u32 i = count; i-- > 0;)
        values[i].FromFlash(arguments[i]);
    ZrString16 name;
    if (!ZrFlashUtf8::Decode(method, name))
        return;
    ZrFlashValue result;
    m_bServingExternal = true;
    if (m_pfnExternal)
        m_pfnExternal(m_pExternalUserData, this, result, name, values.data(), count);
    if (outer)
        m_bServingExternal = false;
    if (result.GetType() != ZrFlashValue::TYPE_UNDEFINED) {
        ZrFxValue record;
        Locked lock(this);
        result.ToFlash(record, m_pkBridge->m_pkView);
        SetExternalInterfaceReturn(record);
    }
}
