// ZrFxMovieView: one playing instance of a movie: viewport and scale mode, timelines, the ActionScript side of the
// GUI protocol played natively node by node ("0".."4" out, ZrWidgetCom* in), input (pointer, focus, keys), hit
// tests, variables, invocation and the draw list that Display hands to the renderer.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/flash/ZrFxLoader.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxRenderer.h"
#include "platform/flash/ZrFxValue.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class ZrFxMovieView;
class ZrFxNodeKind;
struct ZrFxKindData;

// The viewport record; horizontal values are in record units (pixels × aspect), aspect ratio turns them back.
struct ZrFxViewport
{
    enum : u32 { FLAG_ALPHA_BACKGROUND = 0x02, FLAG_16 = 0x10 };
    i32 m_iBufferWidth = 0, m_iBufferHeight = 0;
    i32 m_iLeft = 0, m_iTop = 0, m_iWidth = 0, m_iHeight = 0;
    i32 m_iScissorLeft = 0, m_iScissorTop = 0, m_iScissorWidth = 0, m_iScissorHeight = 0;
    f32 m_fScale = 1.0f;
    f32 m_fAspectRatio = 1.0f;
    u32 m_uFlags = 0;
};

struct ZrFxEvent
{
    enum EType : u32 { MOUSE_MOVE = 1, MOUSE_DOWN = 2, MOUSE_UP = 3, MOUSE_WHEEL = 4, KEY_DOWN = 5, KEY_UP = 6,
                       SET_FOCUS = 8, CHAR = 13 };
    enum ESpecialKey : u8 { SPECIAL_SHIFT = 1, SPECIAL_CTRL = 2, SPECIAL_ALT = 4 };
    u32 m_uType = 0;
    f32 m_fX = 0.0f, m_fY = 0.0f; // record units relative to the viewport's top-left
    f32 m_fWheelDelta = 0.0f;
    u32 m_uButton = 0;
    u32 m_uMouseIndex = 0;
    u32 m_uKeyCode = 0; // Flash key codes: 9 Tab, 13 Enter, 32 Space, 37..40 arrows
    u8 m_uAsciiCode = 0;
    u32 m_uWcharCode = 0;
    u8 m_uSpecialKeys = 0;
    u32 m_uKeyboardIndex = 0;
};

// Handler states of an instance: 7 user events, 8 commands (fscommands), 9 ExternalInterface calls.
class ZrFxUserEventHandler : public ZrFxState
{
public:
    u32 GetStateKind() const override { return FX_STATE_USER_EVENT_HANDLER; }
    virtual void HandleEvent(ZrFxMovieView* view, u32 event) = 0;
};

class ZrFxFsCommandHandler : public ZrFxState
{
public:
    u32 GetStateKind() const override { return FX_STATE_FSCOMMAND_HANDLER; }
    virtual void Callback(ZrFxMovieView* view, const char* command, const char* args) = 0;
};

class ZrFxExternalInterface : public ZrFxState
{
public:
    u32 GetStateKind() const override { return FX_STATE_EXTERNAL_INTERFACE; }
    virtual void Callback(ZrFxMovieView* view, const char* method, const ZrFxValue* args, u32 count) = 0;
};

// What the test driver and tools read of a node.
struct ZrFxNodeInfo
{
    std::string m_strKind;
    f32 m_fX = 0, m_fY = 0, m_fWidth = 0, m_fHeight = 0; // stage pixels, absolute
    bool m_bVisible = false;                              // effective: own, timeline and ancestors
    u32 m_uGuiId = 0;
    std::string m_strShownText;
    bool m_bFocused = false, m_bDisabled = false, m_bHovered = false, m_bPressed = false;
    u32 m_uFrame = 1;
    bool m_bPlaying = true;
    f32 m_fScroll = 0;
    std::map<u32, ZrFxValue> m_kProperties;
    std::set<u32> m_kListeners; // the event codes the game listens to
    std::vector<std::string> m_aMethods; // "code [args]" of the methods a Scripted node received
    // Button kinds: the frame label shown, the window name method 256 gave and the text colour of method 512
    // (0xRRGGBB; m_bTextColor false while none came).
    std::string m_strState;
    std::string m_strWindow;
    bool m_bTextColor = false;
    u32 m_uTextColor = 0;
};

class ZrFxMovieView : public ZrFxRefCounted
{
public:
    enum EScaleMode : i32 { SCALE_EXACT_FIT = 0, SCALE_SHOW_ALL = 1, SCALE_NO_SCALE = 2, SCALE_NO_BORDER = 3 };
    enum EPlayState : u32 { PLAY_PLAYING = 0, PLAY_STOPPED = 1 };
    enum ESetVar : u32 { SET_TYPED = 0, SET_STRING = 1 };
    enum EHitTest : u32 { HIT_SHAPES_NO_INVISIBLE = 3 };

    ZrFxMovieView(ZrFxMovieDef* def, bool initFirstFrame);
    ~ZrFxMovieView() override;

    ZrFxMovieDef* GetMovieDef() const { return m_pDef; }

    // The lock of the movie that owns the view. The view's callbacks reach the movie, which takes its own lock, so
    // every entry into the view takes the owner's lock before the view's: one order, whoever calls (the movie, a
    // driver, a test). Cleared with a default value. The change waits for the old owner's lock and the view's own,
    // so that no entry is inside while the owner changes.
    struct OwnerLock
    {
        void (*m_pfnLock)(void*) = nullptr;
        void (*m_pfnUnlock)(void*) = nullptr;
        void* m_pContext = nullptr;
    };
    void SetOwnerLock(const OwnerLock& owner);

    void SetViewport(const ZrFxViewport& viewport);
    void GetViewport(ZrFxViewport& viewport) const;
    void SetBackgroundAlpha(f32 alpha);
    f32 GetBackgroundAlpha() const { return m_fBackgroundAlpha; }
    void SetViewScaleMode(i32 mode);
    i32 GetViewScaleMode() const { return m_iScaleMode; }
    // Stored for the 3D draw; 16 floats, rows.
    void SetView3D(const f32* matrix);
    void SetPerspective3D(const f32* matrix);
    const f32* GetView3D() const { return m_afView3D; }
    const f32* GetPerspective3D() const { return m_afPerspective3D; }

    // Runs the timelines by seconds (frame 1 on the first call even with 0); at most 1 + catchUp frames per
    // timeline. Returns the seconds until the next frame is due.
    f32 Advance(f32 seconds, u32 catchUpFrames = 0);
    bool IsReadyToAdvance() const { return true; }
    void DisplayPrePass() {}
    // Builds the draw list and hands it to the render configuration's renderer (none: only built).
    void Display();
    const ZrFxDrawList& GetLastDrawList() const { return m_kDrawList; }
    // Lists built by Display; an unchanged movie hands its last list over again without building it.
    u32 GetDrawListBuilds() const { return m_uListBuilds; }

    // Non-zero when the movie handled the event.
    u32 HandleEvent(const ZrFxEvent& event);
    // Whether a visible node that draws something lies at the point (record units, viewport-relative). A movie
    // given a 3D view takes the point on the screen and hits where it lies on the movie's plane.
    bool HitTest(f32 x, f32 y, u32 condition = HIT_SHAPES_NO_INVISIBLE);
    // A viewport pixel back through the 3D view and projection onto the movie's plane, in stage pixels; false when
    // the matrices are singular or the ray runs along the plane.
    bool UnprojectToStage(f32 pixelX, f32 pixelY, f32& stageX, f32& stageY) const;
    bool Is3D() const { return m_b3D; }

    void GotoFrame(u32 frame); // 0-based, as the player numbers frames for the host
    bool GotoLabeledFrame(const char* label, i32 offset = 0);
    u32 GetCurrentFrame() const; // 0-based
    u32 GetFrameCount() const { return m_pDef->GetInfo().m_uFrameCount; }
    void SetPlayState(u32 state);
    u32 GetPlayState() const;

    bool SetVariable(const char* path, const ZrFxValue& value, u32 mode = SET_TYPED);
    bool GetVariable(ZrFxValue* value, const char* path) const;
    // Calls a root function; false when the movie has none of that name or its arguments do not fit.
    bool Invoke(const char* name, ZrFxValue* result, const ZrFxValue* args, u32 count);
    // A widget's property write as "ZrWidgetComPrpS" (GuiId, code, value) makes it, without the call's name and
    // argument list to read: the game's every property write comes this way. An id of no node writes nothing.
    void SetWidgetProperty(f64 guiId, u32 code, const ZrFxValue& value);
    // The same for a caller that already holds the owner's lock (the movie writing its widgets). Every other entry
    // takes that lock first, so with an owner set nothing more is taken; a view without one takes its own.
    void SetWidgetPropertyOwnerHeld(f64 guiId, u32 code, const ZrFxValue& value);
    // A widget's method call as "ZrWidgetComMeth" (GuiId, code, arguments) makes it, for a caller that holds the
    // owner's lock as above, without the call's name and the id and code as values: an id of no node does nothing;
    // false (one line) for more arguments than the call takes.
    bool CallWidgetMethodOwnerHeld(f64 guiId, u32 code, const ZrFxValue* args, u32 count);
    void SetExternalInterfaceRetVal(const ZrFxValue& value) { m_kExternalReturn = value; }
    const ZrFxValue& GetExternalInterfaceRetVal() const { return m_kExternalReturn; }

    void SetState(u32 kind, ZrFxState* state);
    ZrFxState* GetState(u32 kind) const;
    void SetUserData(void* data) { m_pUserData = data; }
    void* GetUserData() const { return m_pUserData; }
    void SetMouseSupport(bool enabled) { m_bMouseEnabled = enabled; }
    bool IsMouseSupportEnabled() const { return m_bMouseEnabled; }
    // Whether anything changed since the last Display; argument 0 asks without clearing.
    bool GetDirtyFlag(u32 clear = 0);

    // Arrays made and used through the instance, as the host's conversions expect.
    void CreateArray(ZrFxValue* value) const { *value = ZrFxValue::Array(); }
    u32 GetArraySize(const ZrFxValue& array) const { return static_cast<u32>(array.GetArray().size()); }
    bool SetArraySize(ZrFxValue& array, u32 size) const;
    bool GetElement(const ZrFxValue& array, u32 index, ZrFxValue* value) const;
    bool SetElement(ZrFxValue& array, u32 index, const ZrFxValue& value) const;

    // Binds an exported image to a texture (null: back to its source); false for a name that is no image.
    bool SetImage(const char* name, ZrFxTexture* texture);

    // Node paths are names from the root joined by '.', with or without "_root.".
    bool GetNodeInfo(const char* path, ZrFxNodeInfo& info) const;
    // The node's centre in record units relative to the viewport (what HandleEvent takes); false when unknown.
    bool GetNodeCenter(const char* path, f32& x, f32& y) const;

    //-----------------------------------------------------------------------------
    // for node kinds (ZrFxNodeKind): nodes by index, under the instance's lock
    //-----------------------------------------------------------------------------
    static constexpr u32 MAX_LIVE_NODES = 65536; // nodes an instance holds, its own and created ones
    u32 GetNodeCount() const { return static_cast<u32>(m_aDefs.size()); }
    const ZrFxMovieDef::Node& GetNode(u32 node) const { return m_aDefs[node]; }
    // -1 for none; a created node's children too.
    i32 FindChild(i32 parent, const std::string& name) const;
    i32 FindPath(const std::string& path) const { return FindNodePath(path); }
    i32 GetParent(u32 node) const { return m_aDefs[node].m_iParent; }
    // The widget node at or above the node (one that registers), -1 for none.
    i32 GetWidget(i32 node) const { return WidgetOf(node); }
    // Creates a node from a template under the parent (-1: the root), at x, y relative to it, of w by h (0: the
    // template's size). A widget gets its GuiId now and is announced ("0") at the next advance. An existing child
    // of that name is answered instead. -1 and one line beyond MAX_LIVE_NODES.
    i32 CreateNode(i32 parent, const std::string& name, const ZrFxMovieDef::Template& from, f32 x, f32 y, f32 w = 0,
                   f32 h = 0);
    // Removes a node with its subtree: the widgets among them are withdrawn ("1" for the node, or for each top
    // widget below it), they draw and hit nothing more.
    void RemoveNode(u32 node);
    bool IsRemoved(u32 node) const;
    u32 GetGuiId(u32 node) const;
    const ZrFxValue* FindProperty(u32 node, u32 code) const;
    // The properties first .. first + count - 1 in one search (null where one is missing); a kind that reads a run
    // of codes on every write walks the node's properties once.
    void FindProperties(u32 node, u32 first, u32 count, const ZrFxValue** out) const;
    // Stores a property without any of the game's write effects.
    void StoreProperty(u32 node, u32 code, const ZrFxValue& value);
    bool IsListening(u32 node, u32 code) const;
    // Sends "2" [id, code, extra...] when the game listens to the code.
    void SendNodeEvent(u32 node, u32 code, std::vector<ZrFxValue> extra = {}) { SendEvent(node, code, std::move(extra)); }
    // Sets the node's text as the game's text property would (a text key asks for its text at the next advance).
    void SetNodeText(u32 node, const std::string& text);
    // Every text key of the movie asks for its text again at the next advance (after a language change).
    void RequestKeyTexts();
    const std::string& GetNodeShownText(u32 node) const { return GetShownText(node); }
    // Position relative to the parent, and size.
    void GetNodeLocal(u32 node, f32& x, f32& y, f32& w, f32& h) const;
    void SetNodeLocal(u32 node, f32 x, f32 y, f32 w, f32 h);
    void GetNodeStageRect(u32 node, f32& x, f32& y, f32& w, f32& h) const { GetStageRect(node, x, y, w, h); }
    // The stage's scale and offset in the viewport (a flat movie's record units).
    void GetStageTransform(f32& scaleX, f32& scaleY, f32& offsetX, f32& offsetY) const
    {
        StageTransform(scaleX, scaleY, offsetX, offsetY);
    }
    // Turns the node with its subtree by degrees (clockwise on screen) about its centre, in drawing and hit tests;
    // nodes on top of it keep upright.
    void SetNodeRotation(u32 node, f32 degrees);
    f32 GetNodeRotation(u32 node) const;
    void SetNodeStyle(u32 node, i32 style);
    void SetNodeVisible(u32 node, bool visible);
    // Parts of a widget that the focus must not stop at (a drop-down's button and entries).
    void SetNodeFocusable(u32 node, bool focusable) { m_aDefs[node].m_bFocusable = focusable; }
    bool IsNodeVisible(u32 node) const { return IsVisible(node); }
    bool IsNodeDisabled(u32 node) const;
    void SetNodeTextColor(u32 node, bool given, u32 rgb);
    // A fill (0xRRGGBBAA) drawn in place of the style's; a node without a style draws it too.
    void SetNodeFill(u32 node, bool given, u32 rgba);
    // Focus: -1 for none. A quiet focus is not drawn until keys or a focus move change it.
    i32 GetFocusNode() const { return m_iFocus; }
    void FocusNode(i32 node, bool byKeys, bool quiet = false);
    // Moves the focus by the geometry (Flash arrow key codes 37..40) within the node's subtree, or the whole movie
    // for -1; false when nothing lies that way.
    bool MoveFocusWithin(i32 scope, u32 flashKey);
    // Whether a key could move the focus anywhere: a shown, enabled, registered node that takes the focus.
    bool HasFocusCandidate() const;
    // The click a pointer or key would make on the widget.
    void ClickNode(u32 node, bool byKeys) { Click(node, byKeys); }
    // Plays the node's timeline from a frame or label; false when it has no such frame.
    bool PlayNode(u32 node, const ZrFxValue& frameOrLabel) { return GotoNodeFrame(static_cast<i32>(node), frameOrLabel, true); }
    // How the node's text is laid out: shifted left by shift stage pixels (negative: right), clipped to clipWidth
    // (0: the node's width), or wrapped at words into lines.
    void SetNodeTextLayout(u32 node, f32 shift, f32 clipWidth, bool wrap);
    // The text drawn at this share of the node's alpha (a text input's dimmed default).
    void SetNodeTextAlpha(u32 node, f32 alpha);
    // The width of the text in the node's face, stage pixels (0 without a face).
    f32 MeasureNodeText(u32 node, const std::string& text);
    u32 GetNodeFrame(u32 node) const;
    bool IsNodePlaying(u32 node) const;
    void StopNode(u32 node);
    // A node on top draws after every other node and takes the pointer first (an open drop-down's list).
    void SetNodeOnTop(u32 node, bool onTop);
    ZrFxKindData* GetKindData(u32 node) const;
    void SetKindData(u32 node, std::unique_ptr<ZrFxKindData> data);
    ZrFxNodeKind* GetNodeKind(u32 node) const;
    // One line through the context's log, prefixed with the movie's path.
    void LogLine(const std::string& text) const;
    // Anything the drawn list shows changed: the host's dirty flag and the list's change count.
    void MarkDirty()
    {
        m_bDirty = true;
        ++m_uChanges;
    }

private:
    struct TextCache;
    struct NodeState;
    struct Timeline;
    void RunFirstFrame();
    void StepTimeline(i32 node);
    // The keys of the nodes that follow the movie's timeline, at its frame.
    void ApplyMovieKeys();
    void ApplyKeys(u32 node);
    void RaiseFsCommands(i32 node, u32 frame, bool ended);
    void RunSends(u32 node, u32 frame);
    bool GotoNodeFrame(i32 node, const ZrFxValue& target, bool play);
    void ProcessRequests();
    void CallHost(const char* name, std::vector<ZrFxValue> args);
    void SendEvent(u32 node, u32 code, std::vector<ZrFxValue> extra = {});
    i32 FindNodePath(const std::string& path) const;
    i32 FindNodeById(f64 id) const;
    bool IsVisible(u32 node) const;
    f32 GetAlpha(u32 node) const;
    void GetStageRect(u32 node, f32& x, f32& y, f32& w, f32& h) const;
    bool Draws(u32 node) const;
    const std::string& GetShownText(u32 node) const;
    i32 HitNode(f32 stageX, f32 stageY) const;
    i32 HitNodeIn(const std::vector<u32>& children, f32 x, f32 y) const;
    i32 WidgetOf(i32 node) const;
    // The widget a pointer on the node reaches: the button that encloses it, else its own widget.
    i32 PointerWidgetOf(i32 node) const;
    bool ToStage(f32 x, f32 y, f32& stageX, f32& stageY) const;
    // The pointer's point on the stage: through the plane's projection for a movie in the scene.
    bool PointerToStage(f32 x, f32 y, f32& stageX, f32& stageY) const;
    void StageTransform(f32& scaleX, f32& scaleY, f32& offsetX, f32& offsetY) const;
    void SetHover(i32 widget);
    // A click: a button kind's own sequence (keys: the "kb_" labels), event 0 for the other kinds.
    void Click(u32 widget, bool byKeys = false);
    void SetButtonState(u32 node, const char* label);
    // A change the movie makes itself sends 512 [selected] (the game's own property writes send nothing).
    void SetSelected(u32 node, bool selected);
    bool IsSelected(u32 node) const;
    bool MoveFocus(u32 key, bool backwards);
    // A node keys may stop at: focusable, registered, enabled and shown. A focus left on any other node (a page
    // that hid, a button disabled under it) counts as none for the keys.
    bool TakesFocus(u32 node) const;
    bool MoveFocusIn(i32 scope, u32 key, bool backwards);
    void FocusFirstInsideAsked();
    void SetFocus(i32 node, bool byKeys = false, bool quiet = false);
    void InitNode(u32 node);
    void ApplySets(u32 node);
    void Announce(u32 node);
    void WriteProperty(u32 node, u32 code, const ZrFxValue& value);
    // The property write of both entries; node -1 writes nothing.
    void WriteWidgetProperty(i32 node, u32 code, const ZrFxValue& value);
    bool InScope(u32 node, i32 scope) const;
    // Nodes on top are left out until their own pass.
    void DrawNode(u32 node, f32 parentAlpha, f32 scaleX, f32 scaleY, f32 offsetX, f32 offsetY, bool onTopPass);
    // Turns the items a turned node and its subtree drew, from firstItem on, about the node's centre.
    void TurnItems(u32 node, size_t firstItem, f32 scaleX, f32 scaleY, f32 offsetX, f32 offsetY);
    void ResolveFace(u32 node, f32 scale, TextCache& cache);
    // Lays the text out in x, y, w, h and clips it to clipX..clipX + clipW.
    void DrawText(u32 node, const std::string& text, f32 x, f32 y, f32 w, f32 h, f32 alpha, f32 scale, f32 clipX,
                  f32 clipW);
    // Words wrapped into lines of the box, from its top.
    void DrawWrapped(u32 node, const std::string& text, f32 x, f32 y, f32 w, f32 h, f32 alpha, f32 scale);
    // The wrapped text's lines into its cache.
    void LayoutWrapped(u32 node, const std::string& text, f32 x, f32 y, f32 w, f32 h, TextCache& cache);
    bool HandleWidgetCall(const std::string& name, ZrFxValue* result, const ZrFxValue* args, u32 count);
    // A method on the node (-1: none), its arguments after the id and code.
    void CallWidgetMethod(i32 node, u32 code, const ZrFxValue* args, u32 count);
    static constexpr u32 MAX_METHOD_ARGUMENTS = 8;
    // The draw list of a movie on a plane: its stage-to-clip transform and depth test.
    void SetDrawListProjection();

    // The owner's lock, then the view's own.
    class Lock
    {
    public:
        void lock()
        {
            if (m_kOwner.m_pfnLock)
                m_kOwner.m_pfnLock(m_kOwner.m_pContext);
            m_kMutex.lock();
        }
        void unlock()
        {
            m_kMutex.unlock();
            if (m_kOwner.m_pfnUnlock)
                m_kOwner.m_pfnUnlock(m_kOwner.m_pContext);
        }
        // The view's own part alone, for a thread that holds the owner's lock already.
        void LockOwn() { m_kMutex.lock(); }
        void UnlockOwn() { m_kMutex.unlock(); }
        // For a thread that holds the owner's lock: the view's own only while no owner is set (whoever else enters
        // waits at the owner's lock). Answers whether it was taken, for UnlockOwnerHeld.
        bool LockOwnerHeld()
        {
            if (m_kOwner.m_pfnLock)
                return false;
            m_kMutex.lock();
            return true;
        }
        void UnlockOwnerHeld(bool taken)
        {
            if (taken)
                m_kMutex.unlock();
        }
        OwnerLock m_kOwner;

    private:
        std::recursive_mutex m_kMutex;
    };
    mutable Lock m_kLock;
    ZrFxMovieDef* m_pDef;
    std::shared_ptr<ZrFxContext> m_spContext;
    // Node definitions are the instance's own copy, so that kinds can create nodes; deques keep references to
    // nodes valid while others are created.
    std::deque<ZrFxMovieDef::Node> m_aDefs;
    std::vector<u32> m_aRootChildren;
    std::deque<NodeState> m_aNodes;
    std::deque<Timeline> m_aTimelines; // index 0 the root, node i at i + 1
    std::vector<u32> m_aPendingAnnouncements; // created widgets to announce at the next advance
    std::vector<u32> m_aPendingWithdrawals;   // GuiIds of removed widgets to withdraw ("1") then
    std::vector<u32> m_aOnTop;                // nodes drawn last and hit first, in the order they went on top
    std::map<u32, u32> m_kIds;          // GuiId to node
    mutable u32 m_uLastFoundNode = ~0u; // the node of the last id found
    std::map<u32, ZrFxPtr<ZrFxState>> m_kStates;
    std::map<std::string, ZrFxValue> m_kVariables;
    std::map<std::string, ZrFxPtr<ZrFxTexture>> m_kImages;
    ZrFxViewport m_kViewport;
    f32 m_fBackgroundAlpha = 1.0f;
    i32 m_iScaleMode = SCALE_SHOW_ALL;
    f32 m_afView3D[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    f32 m_afPerspective3D[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool m_b3D = false; // given a 3D view or projection
    f32 m_fRootAlpha = 100.0f;
    bool m_bRootVisible = true;
    bool m_bFirstFrameDone = false;
    bool m_bMouseEnabled = true;
    bool m_bDirty = true;
    bool m_bHasFocus = false;
    u32 m_uNextId = 1;
    u32 m_uNextTextId = (1u << 24) - 1; // ids of texts that are no widgets count down from the top
    i32 m_iHover = -1, m_iPressed = -1, m_iFocus = -1;
    std::vector<i32> m_aFocusFirstScopes; // asked to focus their first control at the next advance
    i32 m_iRevealFocus = -1;              // a first focus given quietly, shown by the first arrow
    void* m_pUserData = nullptr;
    ZrFxValue m_kExternalReturn;
    ZrFxDrawList m_kDrawList;
    // What the last list was built from: its change count, the atlas, the atlas's generation (a restarted atlas
    // moves every glyph) and the fonts' version. An equal key hands the list over again, unbuilt.
    struct ListKey
    {
        u64 m_uChanges = 0;
        const ZrFxTexture* m_pAtlas = nullptr;
        u32 m_uGeneration = 0;
        u32 m_uFontVersion = 0;
        // The target's pixel size: glyphs of a plane of the scene are placed on its pixels.
        u32 m_uTargetWidth = 0;
        u32 m_uTargetHeight = 0;
        bool operator==(const ListKey& other) const
        {
            return m_uChanges == other.m_uChanges && m_pAtlas == other.m_pAtlas &&
                   m_uGeneration == other.m_uGeneration && m_uFontVersion == other.m_uFontVersion &&
                   m_uTargetWidth == other.m_uTargetWidth && m_uTargetHeight == other.m_uTargetHeight;
        }
    };
    u64 m_uChanges = 1;
    ListKey m_kListKey;
    bool m_bListValid = false;
    u32 m_uListBuilds = 0;
    void BuildDrawList(u32 targetWidth, u32 targetHeight);
    static bool CheckingListReuse();
    void CheckReusedList(u32 targetWidth, u32 targetHeight);
    ZrFxPtr<ZrFxTexture> m_spAtlas;
    ZrFxRenderer* m_pAtlasRenderer = nullptr;
    u32 m_uAtlasVersion = 0;
};
