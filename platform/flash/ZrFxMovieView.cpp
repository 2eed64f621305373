// ZrFxMovieView: a playing instance. Sections: state; timelines; the GUI protocol; variables and invocation;
// coordinates and hit tests; input and focus; drawing; introspection; for node kinds.
#include "platform/flash/ZrFxMovieView.h"

#include "platform/ZrPlatformProcess.h"
#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxNodeKind.h"
#include "platform/flash/ZrFxText.h"
#include "platform/flash/ZrFxUtf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

//-----------------------------------------------------------------------------
// state
//-----------------------------------------------------------------------------

// A node's resolved face and its last laid-out run.
struct ZrFxMovieView::TextCache
{
    bool m_bFaceValid = false, m_bLayoutValid = false, m_bSlant = false;
    i32 m_iFace = -1;
    u32 m_uPixels = 0, m_uFitPixels = 0, m_uFontVersion = 0, m_uGeneration = 0;
    f32 m_fScale = 0, m_fX = 0, m_fY = 0, m_fWidth = 0, m_fHeight = 0;
    std::string m_strText;
    ZrFxDrawItem m_kItem;
    u8 m_uCaseMode = 0;
    std::string m_strCaseSource, m_strCased;
    // A wrapped text's lines as laid out for its text, box and scroll (glyph ranges into m_aWrapQuads).
    bool m_bWrapValid = false;
    u32 m_uWrapGeneration = 0;
    f32 m_fWrapX = 0, m_fWrapY = 0, m_fWrapWidth = 0, m_fWrapHeight = 0, m_fWrapScroll = 0;
    std::string m_strWrapText;
    std::vector<ZrFxDrawItem> m_aWrapLines;
    std::vector<ZrFxGlyphQuad> m_aWrapQuads;
    std::vector<ZrFxGlyphQuad> m_aQuads;
};

struct ZrFxMovieView::NodeState
{
    u32 m_uGuiId = 0;
    // A fill a kind gives the node in place of its style's (0xRRGGBBAA).
    bool m_bFillGiven = false;
    u32 m_uFillColor = 0;
    bool m_bRegisters = false;
    f32 m_fX = 0, m_fY = 0, m_fAlpha = 100;
    bool m_bTimelineVisible = true;
    bool m_bPropVisible = true;
    bool m_bDisabled = false;
    bool m_bFocused = false;
    std::map<u32, ZrFxValue> m_kProperties;
    std::set<u32> m_kListeners;
    bool m_bContentRequest = false;
    bool m_bKeyRequest = false;
    bool m_bKeyAsked = false;
    std::string m_strKey; // the text key of the node's text, empty when the text is no key
    bool m_bHasKindText = false;
    std::string m_strKindText; // the text its kind's text property was given
    bool m_bProgramText = false; // the game gave the node a text that is not empty
    std::string m_strTyped;
    bool m_bHovered = false, m_bPressed = false;
    f32 m_fScroll = 0;
    std::vector<std::pair<std::string, std::string>> m_aSounds;
    std::vector<std::string> m_aMethods;
    // Button kinds (FAMILY_*): the visual state's frame label, the window name and the text colour methods gave.
    u8 m_uFamily = 0;
    std::string m_strState = "up";
    std::string m_strWindow;
    bool m_bTextColor = false;
    u32 m_uTextColor = 0;
    TextCache m_kText;
    ZrFxNodeKind* m_pKind = nullptr;
    // The code of the property that sets its text (0 for none), found once from its kind.
    u32 m_uTextProperty = 0;
    std::unique_ptr<ZrFxKindData> m_upData;
    bool m_bRemoved = false;
    bool m_bFocusQuiet = false;
    f32 m_fTextShift = 0, m_fTextClip = 0;
    f32 m_fTextAlpha = 1;
    bool m_bTextWrap = false;
    bool m_bOnTop = false;
    f32 m_fRotation = 0; // degrees, clockwise about the node's centre
};

struct ZrFxMovieView::Timeline
{
    u32 m_uFrame = 1; // 1-based
    u32 m_uFrames = 1;
    bool m_bPlaying = true;
    bool m_bLoop = true;
    bool m_bEnded = false;
    f32 m_fInterval = 1.0f;
    f32 m_fClock = 0.0f;
};

namespace
{
constexpr u32 EVENT_FOCUS_GAINED = 2;
constexpr u32 EVENT_FOCUS_LOST = 3;
constexpr u32 EVENT_POINTER_OVER = 4;
constexpr u32 EVENT_POINTER_OUT = 5;
constexpr u32 EVENT_CONTENT_REQUEST = 256;
// A text input's event for Enter while the program edits it.
constexpr u32 TEXT_INPUT_SUBMIT = 259;
// The keys' focus ring: its width in stage pixels and its colour where the movie names no "FocusRing" style.
constexpr f32 FOCUS_RING_WIDTH = 3.0f;
constexpr u32 FOCUS_RING_COLOUR = 0xF2C94CFF;
constexpr u32 PROPERTY_DISABLED = 0;
constexpr u32 PROPERTY_FOCUSSED = 1;
constexpr u32 PROPERTY_VISIBLE = 5;
constexpr u32 PROPERTY_KEY_TEXT = 255;
constexpr u32 METHOD_CLEAR_SOUNDS = 1024;
// The button kinds' codes.
constexpr u32 BUTTON_SELECTED_CHANGED = 512;
constexpr u32 BUTTON_STATE = 513;
constexpr u32 BUTTON_PRESS = 514;
constexpr u32 BUTTON_CLICK = 516;
constexpr u32 BUTTON_OVER = 517;
constexpr u32 BUTTON_SELECTED = 513;
constexpr u32 RADIO_GROUP = 514;
constexpr u32 BUTTON_FORCED_CASE = 522;
constexpr u32 RADIO_FORCED_CASE = 519;
constexpr u32 GROUP_CHOSEN = 256;
constexpr u32 METHOD_WINDOW_NAME = 256;
constexpr u32 METHOD_TEXT_COLOR = 512;
// The runtime's own kinds' families; a registered kind declares its own.
EFxFamily FamilyOf(const std::string& kind, const ZrFxNodeKind* registered)
{
    if (kind == "Button" || kind == "IconButton" || kind == "StatusIconButton")
        return FAMILY_BUTTON;
    if (kind == "RadioButton")
        return FAMILY_RADIO;
    if (kind == "ButtonGroup")
        return FAMILY_GROUP;
    if (kind == "CheckBox")
        return FAMILY_CHECK;
    return registered ? registered->GetTraits().m_eFamily : FAMILY_NONE;
}

// The forced case a button's property names: "upper" or "lower" change ASCII letters, anything else nothing.
// 0: the text as it is; 1: upper case; 2: lower case.
u8 CaseMode(const ZrFxValue* forced)
{
    if (!forced || forced->GetType() != ZrFxValue::TYPE_STRING)
        return 0;
    return forced->GetString() == "upper" ? 1 : forced->GetString() == "lower" ? 2 : 0;
}

std::string ApplyCase(const std::string& text, const ZrFxValue* forced)
{
    if (!forced || forced->GetType() != ZrFxValue::TYPE_STRING)
        return text;
    const bool upper = forced->GetString() == "upper", lower = forced->GetString() == "lower";
    if (!upper && !lower)
        return text;
    std::string out = text;
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (lower && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}
constexpr u32 METHOD_ADD_SOUND = 1025;
// Any node: its first control that takes the focus gets it, drawn, at the next advance (after the page it holds
// shows and hides its controls), unless the focus lies inside already.
constexpr u32 METHOD_FOCUS_FIRST_INSIDE = 1026;
// GuiIds stay below 2^24 so that they travel exactly as 32-bit floats.
constexpr u32 MAX_GUI_ID = (1u << 24) - 1;

// The property that carries a kind's text, which may be a text key as the node's own text may; 0 for none.
u32 KindTextProperty(const std::string& kind, const ZrFxNodeKind* registered)
{
    if (kind == "Label" || kind == "TextArea" || kind == "SkillLabel" || kind == "LabelIcon")
        return 256;
    if (kind == "CheckBox")
        return 518;
    if (kind == "Button" || kind == "IconButton" || kind == "StatusIconButton")
        return 520;
    if (kind == "RadioButton")
        return 518;
    return registered ? registered->GetTraits().m_uTextProperty : 0;
}

// "ZR_" followed by A-Z, 0-9 and "_".
bool IsTextKey(const std::string& text)
{
    if (text.size() < 4 || text.compare(0, 3, "ZR_") != 0)
        return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

u32 MultiplyAlpha(u32 color, f32 alpha)
{
    f32 a = static_cast<f32>(color & 0xFF) * std::clamp(alpha, 0.0f, 1.0f);
    return (color & 0xFFFFFF00u) | static_cast<u32>(std::lround(a));
}

// A frame of four edges b wide inside the box, in the colour: a style's border, the keys' focus ring.
void PushFrame(std::vector<ZrFxDrawItem>& items, f32 x, f32 y, f32 w, f32 h, f32 b, u32 color)
{
    const f32 edges[4][4] = {{x, y, w, b}, {x, y + h - b, w, b}, {x, y + b, b, h - 2 * b},
                             {x + w - b, y + b, b, h - 2 * b}};
    for (const auto& edge : edges) {
        ZrFxDrawItem rect;
        rect.m_fX = edge[0], rect.m_fY = edge[1], rect.m_fWidth = edge[2];
        rect.m_fHeight = std::max(0.0f, edge[3]);
        rect.m_uColor = color;
        items.push_back(rect);
    }
}

bool IsNumber(const ZrFxValue& v) { return v.GetType() == ZrFxValue::TYPE_NUMBER; }

// A number or a numeric text (variables set as strings).
bool ToNumber(const ZrFxValue& v, f64& out)
{
    if (IsNumber(v)) {
        out = v.GetNumber();
        return std::isfinite(out);
    }
    if (v.GetType() == ZrFxValue::TYPE_STRING && !v.GetString().empty()) {
        char* end = nullptr;
        out = std::strtod(v.GetString().c_str(), &end);
        return *end == 0 && std::isfinite(out);
    }
    return false;
}

bool ToBool(const ZrFxValue& v, bool& out)
{
    if (v.GetType() == ZrFxValue::TYPE_BOOL) {
        out = v.GetBool();
        return true;
    }
    if (v.GetType() == ZrFxValue::TYPE_STRING && (v.GetString() == "true" || v.GetString() == "false")) {
        out = v.GetString() == "true";
        return true;
    }
    f64 n;
    if (ToNumber(v, n)) {
        out = n != 0;
        return true;
    }
    return false;
}
} // namespace

ZrFxMovieView::ZrFxMovieView(ZrFxMovieDef* def, bool initFirstFrame) : m_pDef(def), m_spContext(def->GetContext())
{
    m_pDef->AddRef();
    m_aDefs.assign(m_pDef->GetNodes().begin(), m_pDef->GetNodes().end());
    m_aRootChildren = m_pDef->GetRootChildren();
    m_aNodes.resize(m_aDefs.size());
    m_aTimelines.resize(m_aDefs.size() + 1);
    const ZrFxMovieInfo& info = m_pDef->GetInfo();
    Timeline& root = m_aTimelines[0];
    root.m_uFrames = info.m_uFrameCount;
    root.m_fInterval = 1.0f / info.m_fFrameRate;
    const u32 count = static_cast<u32>(m_aDefs.size());
    for (u32 i = 0; i < count; ++i)
        InitNode(i);
    for (u32 i = 0; i < count; ++i)
        ApplySets(i);
    // Kinds see every node of the file with its initial properties; what they create comes after them.
    for (u32 i = 0; i < count; ++i)
        if (m_aNodes[i].m_pKind)
            m_aNodes[i].m_pKind->OnCreate(*this, i);
    if (initFirstFrame)
        RunFirstFrame();
}

void ZrFxMovieView::InitNode(u32 i)
{
    const ZrFxMovieDef::Node& node = m_aDefs[i];
    NodeState& state = m_aNodes[i];
    state.m_fX = node.m_fX;
    state.m_fY = node.m_fY;
    state.m_bPropVisible = node.m_bVisible;
    state.m_bRegisters = node.m_eCategory == ZrFxMovieDef::CATEGORY_WIDGET;
    state.m_pKind = state.m_bRegisters ? ZrFxNodeKind::Find(node.m_strKind) : nullptr;
    state.m_uFamily = state.m_bRegisters ? FamilyOf(node.m_strKind, state.m_pKind) : FAMILY_NONE;
    state.m_uTextProperty = KindTextProperty(node.m_strKind, state.m_pKind);
    if (IsTextKey(node.m_strText)) {
        state.m_strKey = node.m_strText;
        state.m_bKeyRequest = true;
    }
    Timeline& timeline = m_aTimelines[i + 1];
    timeline.m_uFrames = node.m_uFrames;
    timeline.m_bLoop = node.m_bLoop;
    timeline.m_fInterval = node.m_fDuration > 0 ? node.m_fDuration / static_cast<f32>(node.m_uFrames)
                                                : m_aTimelines[0].m_fInterval;
    ApplyKeys(i);
}

void ZrFxMovieView::ApplySets(u32 node)
{
    for (const ZrFxMovieDef::Set& set : m_aDefs[node].m_aSets) {
        bool flag = false;
        if (set.m_uCode == PROPERTY_DISABLED && ToBool(set.m_kValue, flag)) {
            m_aNodes[node].m_bDisabled = flag;
            if (flag && m_aNodes[node].m_uFamily != FAMILY_NONE)
                m_aNodes[node].m_strState = "disabled";
        }
        else if (set.m_uCode == PROPERTY_VISIBLE && ToBool(set.m_kValue, flag))
            m_aNodes[node].m_bPropVisible = flag;
        else if (set.m_uCode != PROPERTY_FOCUSSED)
            WriteProperty(node, set.m_uCode, set.m_kValue);
    }
}

ZrFxMovieView::~ZrFxMovieView()
{
    m_kStates.clear();
    m_pDef->Release();
}

void ZrFxMovieView::SetOwnerLock(const OwnerLock& owner)
{
    const OwnerLock old = m_kLock.m_kOwner;
    if (old.m_pfnLock)
        old.m_pfnLock(old.m_pContext);
    m_kLock.LockOwn();
    m_kLock.m_kOwner = owner;
    m_kLock.UnlockOwn();
    if (old.m_pfnUnlock)
        old.m_pfnUnlock(old.m_pContext);
}

void ZrFxMovieView::SetState(u32 kind, ZrFxState* state)
{
    std::lock_guard<Lock> lock(m_kLock);
    if (state)
        m_kStates[kind] = state;
    else
        m_kStates.erase(kind);
}

ZrFxState* ZrFxMovieView::GetState(u32 kind) const
{
    std::lock_guard<Lock> lock(m_kLock);
    auto found = m_kStates.find(kind);
    return found == m_kStates.end() ? nullptr : found->second.Get();
}

bool ZrFxMovieView::GetDirtyFlag(u32 clear)
{
    std::lock_guard<Lock> lock(m_kLock);
    bool dirty = m_bDirty;
    if (clear)
        m_bDirty = false;
    return dirty;
}

void ZrFxMovieView::SetViewport(const ZrFxViewport& viewport)
{
    std::lock_guard<Lock> lock(m_kLock);
    m_kViewport = viewport;
    if (!(m_kViewport.m_fAspectRatio > 0.0f) || !std::isfinite(m_kViewport.m_fAspectRatio))
        m_kViewport.m_fAspectRatio = 1.0f;
    MarkDirty();
}

void ZrFxMovieView::GetViewport(ZrFxViewport& viewport) const
{
    std::lock_guard<Lock> lock(m_kLock);
    viewport = m_kViewport;
}

void ZrFxMovieView::SetBackgroundAlpha(f32 alpha)
{
    std::lock_guard<Lock> lock(m_kLock);
    m_fBackgroundAlpha = alpha;
}

void ZrFxMovieView::SetViewScaleMode(i32 mode)
{
    std::lock_guard<Lock> lock(m_kLock);
    m_iScaleMode = mode >= SCALE_EXACT_FIT && mode <= SCALE_NO_BORDER ? mode : SCALE_SHOW_ALL;
    MarkDirty();
}

// A new view or projection moves the prepared list's corners, not the host's dirty flag.
void ZrFxMovieView::SetView3D(const f32* matrix)
{
    std::lock_guard<Lock> lock(m_kLock);
    if (!m_b3D || std::memcmp(m_afView3D, matrix, sizeof m_afView3D) != 0)
        ++m_uChanges;
    std::memcpy(m_afView3D, matrix, sizeof m_afView3D);
    m_b3D = true;
}

void ZrFxMovieView::SetPerspective3D(const f32* matrix)
{
    std::lock_guard<Lock> lock(m_kLock);
    if (!m_b3D || std::memcmp(m_afPerspective3D, matrix, sizeof m_afPerspective3D) != 0)
        ++m_uChanges;
    std::memcpy(m_afPerspective3D, matrix, sizeof m_afPerspective3D);
    m_b3D = true;
}

namespace
{
// out = a × b, 4 × 4 rows.
void Multiply4(const f32* a, const f32* b, f64* out)
{
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c) {
            f64 sum = 0.0;
            for (u32 k = 0; k < 4; ++k)
                sum += static_cast<f64>(a[r * 4 + k]) * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

// Gauss-Jordan with partial pivoting; false for a singular matrix.
bool Invert4(const f64* in, f64* out)
{
    f64 m[4][8];
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 8; ++c)
            m[r][c] = c < 4 ? in[r * 4 + c] : (c - 4 == r ? 1.0 : 0.0);
    for (u32 col = 0; col < 4; ++col) {
        u32 pivot = col;
        for (u32 r = col + 1; r < 4; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                pivot = r;
        if (std::fabs(m[pivot][col]) < 1e-12)
            return false;
        if (pivot != col)
            for (u32 c = 0; c < 8; ++c)
                std::swap(m[pivot][c], m[col][c]);
        const f64 scale = 1.0 / m[col][col];
        for (u32 c = 0; c < 8; ++c)
            m[col][c] *= scale;
        for (u32 r = 0; r < 4; ++r) {
            if (r == col || m[r][col] == 0.0)
                continue;
            const f64 factor = m[r][col];
            for (u32 c = 0; c < 8; ++c)
                m[r][c] -= factor * m[col][c];
        }
    }
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            out[r * 4 + c] = m[r][c + 4];
    return true;
}

// The row vector (x, y, z, 1) × m, divided by its w; false when w is 0.
bool Project(const f64* m, f64 x, f64 y, f64 z, f64* out)
{
    f64 v[4];
    for (u32 c = 0; c < 4; ++c)
        v[c] = x * m[c] + y * m[4 + c] + z * m[8 + c] + m[12 + c];
    if (v[3] == 0.0)
        return false;
    for (u32 c = 0; c < 3; ++c)
        out[c] = v[c] / v[3];
    return true;
}
} // namespace

void ZrFxMovieView::SetDrawListProjection()
{
    f64 forward[16];
    Multiply4(m_afView3D, m_afPerspective3D, forward);
    // Stage pixels to twips first: the rows of x and y scale by 20.
    for (u32 c = 0; c < 4; ++c) {
        m_kDrawList.m_afToClip[c] = static_cast<f32>(20.0 * forward[c]);
        m_kDrawList.m_afToClip[4 + c] = static_cast<f32>(20.0 * forward[4 + c]);
        m_kDrawList.m_afToClip[8 + c] = static_cast<f32>(forward[8 + c]);
        m_kDrawList.m_afToClip[12 + c] = static_cast<f32>(forward[12 + c]);
    }
    m_kDrawList.m_b3D = true;
    m_kDrawList.m_bDepthTest = (m_kViewport.m_uFlags & ZrFxViewport::FLAG_16) != 0;
}

bool ZrFxMovieView::UnprojectToStage(f32 pixelX, f32 pixelY, f32& stageX, f32& stageY) const
{
    const f64 width = static_cast<f64>(m_kViewport.m_iWidth) * m_kViewport.m_fAspectRatio;
    const f64 height = static_cast<f64>(m_kViewport.m_iHeight);
    if (width <= 0.0 || height <= 0.0)
        return false;
    // Twips through the view and projection to clip space; back from two depths of the point onto the plane z = 0
    // (depth 1 lies at infinity for a perspective without a far plane).
    f64 forward[16], inverse[16];
    Multiply4(m_afView3D, m_afPerspective3D, forward);
    if (!Invert4(forward, inverse))
        return false;
    const f64 ndcX = 2.0 * pixelX / width - 1.0, ndcY = 1.0 - 2.0 * pixelY / height;
    f64 nearPoint[3], farPoint[3];
    if (!Project(inverse, ndcX, ndcY, 0.0, nearPoint) || !Project(inverse, ndcX, ndcY, 0.5, farPoint))
        return false;
    const f64 dz = farPoint[2] - nearPoint[2];
    if (std::fabs(dz) < 1e-12)
        return false;
    const f64 t = -nearPoint[2] / dz;
    stageX = static_cast<f32>((nearPoint[0] + t * (farPoint[0] - nearPoint[0])) / 20.0);
    stageY = static_cast<f32>((nearPoint[1] + t * (farPoint[1] - nearPoint[1])) / 20.0);
    return std::isfinite(stageX) && std::isfinite(stageY);
}

//-----------------------------------------------------------------------------
// timelines
//-----------------------------------------------------------------------------

void ZrFxMovieView::ApplyKeys(u32 node)
{
    const auto& keys = m_aDefs[node].m_aKeys;
    if (keys.empty())
        return;
    u32 frame = m_aTimelines[m_aDefs[node].m_bKeysOnMovie ? 0 : node + 1].m_uFrame;
    NodeState& state = m_aNodes[node];
    const ZrFxMovieDef::Key* before = nullptr;
    const ZrFxMovieDef::Key* after = nullptr;
    for (const auto& key : keys) {
        if (key.m_uFrame <= frame)
            before = &key;
        if (key.m_uFrame >= frame && !after)
            after = &key;
    }
    if (!before)
        before = after;
    if (!after)
        after = before;
    f32 t = after->m_uFrame == before->m_uFrame
                ? 0.0f
                : static_cast<f32>(frame - before->m_uFrame) / static_cast<f32>(after->m_uFrame - before->m_uFrame);
    state.m_fX = before->m_fX + (after->m_fX - before->m_fX) * t;
    state.m_fY = before->m_fY + (after->m_fY - before->m_fY) * t;
    state.m_fAlpha = before->m_fAlpha + (after->m_fAlpha - before->m_fAlpha) * t;
    state.m_bTimelineVisible = before->m_bVisible;
}

void ZrFxMovieView::RaiseFsCommands(i32 node, u32 frame, bool ended)
{
    auto* handler = static_cast<ZrFxFsCommandHandler*>(GetState(FX_STATE_FSCOMMAND_HANDLER));
    for (const ZrFxMovieDef::FsCommand& command : m_pDef->GetFsCommands()) {
        i32 target = command.m_strNode.empty() ? -1 : FindNodePath(command.m_strNode);
        if (target != node || (command.m_strNode.empty() == false && target < 0))
            continue;
        bool due = ended ? command.m_uFrame == 0 : command.m_uFrame == frame;
        if (due && handler)
            handler->Callback(this, command.m_strCommand.c_str(), "");
    }
}

void ZrFxMovieView::RunSends(u32 node, u32 frame)
{
    const ZrFxMovieDef::Node& def = m_aDefs[node];
    for (const ZrFxMovieDef::Send& send : def.m_aSends) {
        if (send.m_uFrame != frame)
            continue;
        std::vector<ZrFxValue> args = send.m_aArgs;
        for (size_t i = 0; i < args.size(); ++i)
            if (send.m_aIsSelf[i])
                args[i] = ZrFxValue::Number(m_aNodes[node].m_uGuiId);
        CallHost(send.m_strCall.c_str(), std::move(args));
    }
}

void ZrFxMovieView::StepTimeline(i32 node)
{
    Timeline& timeline = m_aTimelines[node + 1];
    // A looping timeline of one frame never leaves it, so its frame does not run again.
    if (!timeline.m_bPlaying || (timeline.m_uFrames == 1 && timeline.m_bLoop))
        return;
    ++m_uChanges;
    if (timeline.m_uFrame >= timeline.m_uFrames) {
        if (!timeline.m_bLoop) {
            timeline.m_bPlaying = false;
            if (!timeline.m_bEnded) {
                timeline.m_bEnded = true;
                RaiseFsCommands(node, timeline.m_uFrame, true);
                if (node >= 0 && m_aNodes[node].m_pKind && !m_aNodes[node].m_bRemoved)
                    m_aNodes[node].m_pKind->OnTimelineEnd(*this, static_cast<u32>(node));
            }
            return;
        }
        timeline.m_uFrame = 1;
    } else {
        ++timeline.m_uFrame;
    }
    if (node >= 0) {
        ApplyKeys(static_cast<u32>(node));
        RunSends(static_cast<u32>(node), timeline.m_uFrame);
    } else {
        ApplyMovieKeys();
    }
    RaiseFsCommands(node, timeline.m_uFrame, false);
}

void ZrFxMovieView::ApplyMovieKeys()
{
    for (size_t i = 0; i < m_aDefs.size(); ++i)
        if (m_aDefs[i].m_bKeysOnMovie && !m_aNodes[i].m_bRemoved)
            ApplyKeys(static_cast<u32>(i));
}

void ZrFxMovieView::RunFirstFrame()
{
    m_bFirstFrameDone = true;
    ++m_uChanges;
    const auto& nodes = m_aDefs;
    // Document order is parents first, so a parent's id exists before its children ask for it.
    for (size_t i = 0; i < nodes.size(); ++i) {
        NodeState& state = m_aNodes[i];
        bool needsId = state.m_bRegisters || nodes[i].m_eCategory == ZrFxMovieDef::CATEGORY_SCRIPTED;
        // A node created during this pass has its id already and is announced with the created ones.
        if (!needsId || state.m_bRemoved || state.m_uGuiId != 0 || m_uNextId > m_uNextTextId)
            continue;
        state.m_uGuiId = m_uNextId++;
        m_kIds[state.m_uGuiId] = static_cast<u32>(i);
        if (state.m_bRegisters)
            Announce(static_cast<u32>(i));
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        RunSends(static_cast<u32>(i), 1);
    RaiseFsCommands(-1, 1, false);
    for (size_t i = 0; i < nodes.size(); ++i)
        RaiseFsCommands(static_cast<i32>(i), 1, false);
}

f32 ZrFxMovieView::Advance(f32 seconds, u32 catchUpFrames)
{
    std::lock_guard<Lock> lock(m_kLock);
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    if (!m_bFirstFrameDone) {
        RunFirstFrame();
    } else {
        for (size_t t = 0; t < m_aTimelines.size(); ++t) {
            Timeline& timeline = m_aTimelines[t];
            timeline.m_fClock += seconds;
            u32 steps = 0;
            while (timeline.m_fClock >= timeline.m_fInterval) {
                timeline.m_fClock -= timeline.m_fInterval;
                if (steps++ > catchUpFrames) {
                    timeline.m_fClock = std::fmod(timeline.m_fClock, timeline.m_fInterval);
                    break;
                }
                StepTimeline(static_cast<i32>(t) - 1);
            }
        }
        // Indexes: a kind may create nodes while it advances; those start on the next advance.
        const u32 count = static_cast<u32>(m_aNodes.size());
        for (u32 i = 0; i < count; ++i)
            if (m_aNodes[i].m_pKind && !m_aNodes[i].m_bRemoved)
                m_aNodes[i].m_pKind->OnAdvance(*this, i, seconds);
    }
    ProcessRequests();
    FocusFirstInsideAsked();
    // The host redraws after every advance; the list counts only what changed (the setters and the timelines).
    m_bDirty = true;
    return std::max(0.0f, m_aTimelines[0].m_fInterval - m_aTimelines[0].m_fClock);
}

void ZrFxMovieView::GotoFrame(u32 frame)
{
    std::lock_guard<Lock> lock(m_kLock);
    GotoNodeFrame(-1, ZrFxValue::Number(frame + 1.0), m_aTimelines[0].m_bPlaying);
}

bool ZrFxMovieView::GotoLabeledFrame(const char* label, i32 offset)
{
    std::lock_guard<Lock> lock(m_kLock);
    for (const auto& l : m_pDef->GetLabels())
        if (label && l.m_strName == label)
            return GotoNodeFrame(-1, ZrFxValue::Number(static_cast<f64>(l.m_uFrame) + offset),
                                 m_aTimelines[0].m_bPlaying);
    return false;
}

u32 ZrFxMovieView::GetCurrentFrame() const
{
    std::lock_guard<Lock> lock(m_kLock);
    return m_aTimelines[0].m_uFrame - 1;
}

void ZrFxMovieView::SetPlayState(u32 state)
{
    std::lock_guard<Lock> lock(m_kLock);
    m_aTimelines[0].m_bPlaying = state == PLAY_PLAYING;
}

u32 ZrFxMovieView::GetPlayState() const
{
    std::lock_guard<Lock> lock(m_kLock);
    return m_aTimelines[0].m_bPlaying ? PLAY_PLAYING : PLAY_STOPPED;
}

bool ZrFxMovieView::GotoNodeFrame(i32 node, const ZrFxValue& target, bool play)
{
    Timeline& timeline = m_aTimelines[node + 1];
    const auto& labels = node < 0 ? m_pDef->GetLabels() : m_aDefs[node].m_aLabels;
    u32 frame = 0;
    f64 number;
    if (target.GetType() == ZrFxValue::TYPE_STRING) {
        for (const auto& label : labels)
            if (label.m_strName == target.GetString()) {
                frame = label.m_uFrame;
                break;
            }
        if (!frame && ToNumber(target, number) && number >= 1 && number <= timeline.m_uFrames)
            frame = static_cast<u32>(number);
    } else if (ToNumber(target, number) && number >= 1 && number <= timeline.m_uFrames) {
        frame = static_cast<u32>(number);
    }
    if (!frame)
        return false;
    timeline.m_uFrame = frame;
    timeline.m_bPlaying = play;
    timeline.m_bEnded = false;
    timeline.m_fClock = 0;
    if (node >= 0) {
        ApplyKeys(static_cast<u32>(node));
        RunSends(static_cast<u32>(node), frame);
    } else {
        ApplyMovieKeys();
    }
    RaiseFsCommands(node, frame, false);
    MarkDirty();
    return true;
}

//-----------------------------------------------------------------------------
// the GUI protocol
//-----------------------------------------------------------------------------

void ZrFxMovieView::CallHost(const char* name, std::vector<ZrFxValue> args)
{
    // The handler is held for the call: it may replace itself while it runs.
    ZrFxPtr<ZrFxState> handler(GetState(FX_STATE_EXTERNAL_INTERFACE));
    if (handler)
        static_cast<ZrFxExternalInterface*>(handler.Get())
            ->Callback(this, name, args.data(), static_cast<u32>(args.size()));
}

void ZrFxMovieView::SendEvent(u32 node, u32 code, std::vector<ZrFxValue> extra)
{
    NodeState& state = m_aNodes[node];
    if (!state.m_uGuiId || !state.m_kListeners.count(code))
        return;
    std::vector<ZrFxValue> args{ZrFxValue::Number(state.m_uGuiId), ZrFxValue::Number(code)};
    for (ZrFxValue& v : extra)
        args.push_back(std::move(v));
    CallHost("2", std::move(args));
}

void ZrFxMovieView::Announce(u32 node)
{
    u32 parentId = 0;
    for (i32 p = m_aDefs[node].m_iParent; p >= 0; p = m_aDefs[p].m_iParent)
        if (m_aNodes[p].m_bRegisters && m_aNodes[p].m_uGuiId) {
            parentId = m_aNodes[p].m_uGuiId;
            break;
        }
    CallHost("0", {ZrFxValue::Number(m_aNodes[node].m_uGuiId), ZrFxValue::Number(parentId),
                   ZrFxValue::String(m_aDefs[node].m_strName), ZrFxValue::String("")});
}

void ZrFxMovieView::ProcessRequests()
{
    // Created widgets are announced here, outside the game's calls that made them (a registration calls back).
    // Removed ones are withdrawn first, so that a new node of an old name comes after the old one went.
    std::vector<u32> withdrawn;
    withdrawn.swap(m_aPendingWithdrawals);
    for (u32 id : withdrawn)
        CallHost("1", {ZrFxValue::Number(id)});
    std::vector<u32> pending;
    pending.swap(m_aPendingAnnouncements);
    for (u32 node : pending)
        if (!m_aNodes[node].m_bRemoved && m_aNodes[node].m_uGuiId)
            Announce(node);
    for (size_t i = 0; i < m_aNodes.size(); ++i) {
        NodeState& state = m_aNodes[i];
        // A text that is no widget asks for its key under an id of its own, taken from the top of the range so
        // that the widgets' ids stay as they were.
        if (!state.m_uGuiId && state.m_bKeyRequest && !state.m_strKey.empty() && !state.m_bRegisters &&
            !state.m_bRemoved && m_uNextTextId >= m_uNextId) {
            state.m_uGuiId = m_uNextTextId--;
            m_kIds[state.m_uGuiId] = static_cast<u32>(i);
        }
        if (!state.m_uGuiId)
            continue;
        if (state.m_bKeyRequest && !state.m_strKey.empty()) {
            state.m_bKeyRequest = false;
            state.m_bKeyAsked = true;
            CallHost("3", {ZrFxValue::Number(state.m_uGuiId), ZrFxValue::Number(PROPERTY_KEY_TEXT),
                           ZrFxValue::String(state.m_strKey)});
        }
        if (state.m_bContentRequest) {
            state.m_bContentRequest = false;
            SendEvent(static_cast<u32>(i), EVENT_CONTENT_REQUEST);
        }
    }
}

i32 ZrFxMovieView::FindNodeById(f64 id) const
{
    // 4294967296 (an unset id sent as a float) and anything else that is no id of this instance find nothing.
    if (!(id >= 1 && id <= MAX_GUI_ID))
        return -1;
    // Within the range the conversion is exact for whole ids; a fraction does not come back equal.
    const u32 guiId = static_cast<u32>(id);
    if (static_cast<f64>(guiId) != id)
        return -1;
    // A widget's writes come one after another: the node found last is tried first (a node holds its id exactly
    // while the id map names it, so the check is sound).
    if (m_uLastFoundNode < m_aNodes.size() && m_aNodes[m_uLastFoundNode].m_uGuiId == guiId)
        return static_cast<i32>(m_uLastFoundNode);
    auto found = m_kIds.find(guiId);
    if (found == m_kIds.end())
        return -1;
    m_uLastFoundNode = found->second;
    return static_cast<i32>(found->second);
}

void ZrFxMovieView::WriteProperty(u32 node, u32 code, const ZrFxValue& value)
{
    NodeState& state = m_aNodes[node];
    state.m_kProperties[code] = value;
    // Numbers (fills, states, every frame) never set a text: the kind's names are compared for strings only.
    if (value.GetType() == ZrFxValue::TYPE_STRING && code != 0 &&
        code == state.m_uTextProperty)
        SetNodeText(node, value.GetString());
}

void ZrFxMovieView::SetNodeText(u32 node, const std::string& text)
{
    NodeState& state = m_aNodes[node];
    // A widget without a text of its own sends an empty one when it registers and on every refresh: the text the
    // movie gives the node stays until the game has given it a real text.
    const bool empty = text.empty() || text == "ZR_GUI_EMPTY";
    if (empty && !state.m_bProgramText && !m_aDefs[node].m_strText.empty())
        return;
    state.m_bProgramText = state.m_bProgramText || !empty;
    state.m_bHasKindText = true;
    state.m_strKindText = text;
    if (IsTextKey(text))
        state.m_strKey = text;
    else
        state.m_strKey.clear();
    state.m_bKeyRequest = !state.m_strKey.empty();
    state.m_kProperties.erase(PROPERTY_KEY_TEXT);
    MarkDirty();
}

void ZrFxMovieView::RequestKeyTexts()
{
    for (NodeState& state : m_aNodes)
        if (!state.m_strKey.empty() && !state.m_bRemoved)
            state.m_bKeyRequest = true;
}

void ZrFxMovieView::SetWidgetProperty(f64 guiId, u32 code, const ZrFxValue& value)
{
    std::lock_guard<Lock> lock(m_kLock);
    WriteWidgetProperty(FindNodeById(guiId), code, value);
}

void ZrFxMovieView::SetWidgetPropertyOwnerHeld(f64 guiId, u32 code, const ZrFxValue& value)
{
    const bool own = m_kLock.LockOwnerHeld();
    WriteWidgetProperty(FindNodeById(guiId), code, value);
    m_kLock.UnlockOwnerHeld(own);
}

bool ZrFxMovieView::CallWidgetMethodOwnerHeld(f64 guiId, u32 code, const ZrFxValue* args, u32 count)
{
    if (count > MAX_METHOD_ARGUMENTS || (count && !args)) {
        m_spContext->Log("ZrFxMovieView: ZrWidgetComMeth: bad arguments (%u) in %s", count + 2,
                         m_pDef->GetPath().c_str());
        return false;
    }
    const bool own = m_kLock.LockOwnerHeld();
    CallWidgetMethod(FindNodeById(guiId), code, args, count);
    m_kLock.UnlockOwnerHeld(own);
    return true;
}

void ZrFxMovieView::WriteWidgetProperty(i32 node, u32 code, const ZrFxValue& value)
{
    if (node < 0)
        return;
    NodeState& state = m_aNodes[node];
    bool flag = false;
    if (code == PROPERTY_DISABLED && ToBool(value, flag)) {
        const bool was = state.m_bDisabled;
        state.m_bDisabled = flag;
        if (flag && m_iFocus == node)
            SetFocus(-1);
        // A disabled button shows its label and sends nothing; enabled again, it is up.
        if (state.m_uFamily != FAMILY_NONE && flag)
            state.m_strState = "disabled";
        else if (state.m_uFamily != FAMILY_NONE && was)
            SetButtonState(static_cast<u32>(node), "up");
    } else if (code == PROPERTY_VISIBLE && ToBool(value, flag)) {
        // The same flag again changes nothing: the movie is not drawn anew for it.
        if (state.m_bPropVisible == flag)
            return;
        state.m_bPropVisible = flag;
    } else if (code == PROPERTY_FOCUSSED && ToBool(value, flag)) {
        if (flag && m_iFocus != node)
            SetFocus(node);
        else if (!flag && m_iFocus == node)
            SetFocus(-1);
    } else {
        // A node without a kind only keeps its properties: the number or flag it holds already changes nothing (a
        // text may set the node's text and ask for its key again, so it is always written).
        if (!state.m_pKind && value.GetType() != ZrFxValue::TYPE_STRING) {
            const auto held = state.m_kProperties.find(code);
            if (held != state.m_kProperties.end() && held->second == value)
                return;
        }
        // The text the node shows, given again, is neither stored, laid out nor drawn anew (a key is: its text is
        // asked for again).
        if (value.GetType() == ZrFxValue::TYPE_STRING && state.m_bHasKindText &&
            state.m_strKindText == value.GetString() && state.m_strKey.empty() &&
            code == state.m_uTextProperty && !IsTextKey(value.GetString())) {
            const auto held = state.m_kProperties.find(code);
            if (held != state.m_kProperties.end() && held->second == value)
                return;
        }
        WriteProperty(static_cast<u32>(node), code, value);
        if (state.m_pKind)
            state.m_pKind->OnProperty(*this, static_cast<u32>(node), code, value);
    }
    MarkDirty();
}

void ZrFxMovieView::CallWidgetMethod(i32 node, u32 code, const ZrFxValue* args, u32 count)
{
    if (node < 0)
        return;
    NodeState& state = m_aNodes[node];
    if (code == METHOD_CLEAR_SOUNDS) {
        state.m_aSounds.clear();
    } else if (code == METHOD_ADD_SOUND && count == 2 && args[0].GetType() == ZrFxValue::TYPE_STRING &&
               args[1].GetType() == ZrFxValue::TYPE_STRING) {
        state.m_aSounds.emplace_back(args[0].GetString(), args[1].GetString());
    }
    const bool button = state.m_uFamily == FAMILY_BUTTON || state.m_uFamily == FAMILY_RADIO;
    if (button && code == METHOD_WINDOW_NAME && count == 1 && args[0].GetType() == ZrFxValue::TYPE_STRING &&
        args[0].GetString().size() <= ZrFxMovieDef::MAX_NAME) {
        state.m_strWindow = args[0].GetString();
    } else if (state.m_uFamily == FAMILY_BUTTON && code == METHOD_TEXT_COLOR && count == 1 && IsNumber(args[0]) &&
               args[0].GetNumber() >= 0 && args[0].GetNumber() <= 16777215.0) {
        state.m_bTextColor = true;
        state.m_uTextColor = static_cast<u32>(args[0].GetNumber());
    }
    if (code == METHOD_FOCUS_FIRST_INSIDE && count == 0) {
        if (m_aFocusFirstScopes.size() < 16)
            m_aFocusFirstScopes.push_back(node);
        return;
    }
    if (state.m_pKind && state.m_pKind->OnMethod(*this, static_cast<u32>(node), code, args, count)) {
        MarkDirty();
        return;
    }
    // Kinds without behaviour take no methods of their own; the test kind records what it gets.
    if (m_aDefs[node].m_eCategory == ZrFxMovieDef::CATEGORY_SCRIPTED && state.m_aMethods.size() < 1024) {
        std::string line = std::to_string(code) + " [";
        for (u32 i = 0; i < count; ++i)
            line += (i > 0 ? ", " : "") + args[i].ToText();
        state.m_aMethods.push_back(line + "]");
    }
    MarkDirty();
}

bool ZrFxMovieView::HandleWidgetCall(const std::string& name, ZrFxValue* result, const ZrFxValue* args, u32 count)
{
    auto bad = [&]() {
        m_spContext->Log("ZrFxMovieView: %s: bad arguments (%u) in %s", name.c_str(), count, m_pDef->GetPath().c_str());
        return false;
    };
    // Written so that a NaN code fails too.
    if (count < 2 || !IsNumber(args[0]) || !IsNumber(args[1]) ||
        !(args[1].GetNumber() >= 0 && args[1].GetNumber() <= 4294967295.0))
        return bad();
    i32 node = FindNodeById(args[0].GetNumber());
    u32 code = static_cast<u32>(args[1].GetNumber());
    if (name == "ZrWidgetComMeth") {
        if (count > 2 + MAX_METHOD_ARGUMENTS)
            return bad();
        CallWidgetMethod(node, code, args + 2, count - 2);
        return true;
    }
    if (name == "ZrWidgetComLstn") {
        bool enable = false;
        if (count != 3 || !ToBool(args[2], enable))
            return bad();
        if (node < 0)
            return true;
        NodeState& state = m_aNodes[node];
        if (enable) {
            bool wasOn = state.m_kListeners.count(code) != 0;
            state.m_kListeners.insert(code);
            // A group's 256 is its choice, never a request for content.
            if (code == EVENT_CONTENT_REQUEST && !wasOn && state.m_uFamily != FAMILY_GROUP)
                state.m_bContentRequest = true;
            if (!wasOn && state.m_pKind)
                state.m_pKind->OnListen(*this, static_cast<u32>(node), code);
        } else {
            state.m_kListeners.erase(code);
        }
        return true;
    }
    if (name == "ZrWidgetComPrpS") {
        if (count != 3)
            return bad();
        WriteWidgetProperty(node, code, args[2]);
        return true;
    }
    if (name == "ZrWidgetComPrpG") {
        if (count != 2)
            return bad();
        ZrFxValue value;
        if (node >= 0) {
            const NodeState& state = m_aNodes[node];
            if (code == PROPERTY_DISABLED)
                value = ZrFxValue::Bool(state.m_bDisabled);
            else if (code == PROPERTY_FOCUSSED)
                value = ZrFxValue::Bool(state.m_bFocused);
            else if (code == PROPERTY_VISIBLE)
                value = ZrFxValue::Bool(state.m_bPropVisible);
            else if (state.m_pKind && state.m_pKind->OnGetProperty(*this, static_cast<u32>(node), code, value))
                ;
            else if (auto found = state.m_kProperties.find(code); found != state.m_kProperties.end())
                value = found->second;
        }
        if (result)
            *result = value;
        return true;
    }
    return false;
}

//-----------------------------------------------------------------------------
// variables and invocation
//-----------------------------------------------------------------------------

i32 ZrFxMovieView::FindNodePath(const std::string& path) const
{
    std::string rest = path.rfind("_root.", 0) == 0 ? path.substr(6) : path;
    if (rest.empty() || rest == "_root")
        return -1;
    const std::vector<u32>* children = &m_aRootChildren;
    i32 found = -1;
    const auto& nodes = m_aDefs;
    size_t at = 0;
    while (at <= rest.size()) {
        size_t dot = rest.find('.', at);
        std::string name = rest.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        found = -1;
        for (u32 child : *children)
            if (nodes[child].m_strName == name) {
                found = static_cast<i32>(child);
                break;
            }
        if (found < 0)
            return -1;
        children = &nodes[found].m_aChildren;
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    return found;
}

bool ZrFxMovieView::SetVariable(const char* path, const ZrFxValue& value, u32 mode)
{
    std::lock_guard<Lock> lock(m_kLock);
    if (!path || !*path)
        return false;
    std::string text = path;
    ZrFxValue stored = value;
    // Set as a string, a value keeps its text; typed, it keeps its type.
    if (mode == SET_STRING && value.GetType() != ZrFxValue::TYPE_STRING && value.GetType() != ZrFxValue::TYPE_ARRAY)
        stored = ZrFxValue::String(value.GetType() == ZrFxValue::TYPE_BOOL ? (value.GetBool() ? "true" : "false")
                                                                             : value.ToText());
    size_t dot = text.rfind('.');
    std::string member = dot == std::string::npos ? text : text.substr(dot + 1);
    std::string owner = dot == std::string::npos ? std::string() : text.substr(0, dot);
    if (member == "_alpha" || member == "_visible") {
        bool isRoot = owner.empty() || owner == "_root";
        i32 node = isRoot ? -1 : FindNodePath(owner);
        if (!isRoot && node < 0)
            return false;
        f64 number;
        bool flag;
        if (member == "_alpha") {
            if (!ToNumber(value, number))
                return false;
            f32 alpha = static_cast<f32>(std::clamp(number, 0.0, 100.0));
            (isRoot ? m_fRootAlpha : m_aNodes[node].m_fAlpha) = alpha;
        } else {
            if (!ToBool(value, flag))
                return false;
            (isRoot ? m_bRootVisible : m_aNodes[node].m_bPropVisible) = flag;
        }
        MarkDirty();
        return true;
    }
    if (m_kVariables.size() >= 4096 && !m_kVariables.count(text))
        return false;
    m_kVariables[text] = stored;
    // A node's text member is the text it draws.
    if (member == "text" && !owner.empty() && stored.GetType() == ZrFxValue::TYPE_STRING)
        if (i32 node = FindNodePath(owner); node >= 0)
            SetNodeText(static_cast<u32>(node), stored.GetString());
    return true;
}

bool ZrFxMovieView::GetVariable(ZrFxValue* value, const char* path) const
{
    std::lock_guard<Lock> lock(m_kLock);
    if (!path || !value)
        return false;
    std::string text = path;
    if (text == "_root._alpha" || text == "_alpha") {
        *value = ZrFxValue::Number(m_fRootAlpha);
    } else if (text == "_root._visible" || text == "_visible") {
        *value = ZrFxValue::Bool(m_bRootVisible);
    } else if (text == "_root._currentframe") {
        *value = ZrFxValue::Number(m_aTimelines[0].m_uFrame);
    } else if (text == "_root._totalframes") {
        *value = ZrFxValue::Number(m_aTimelines[0].m_uFrames);
    } else if (auto found = m_kVariables.find(text); found != m_kVariables.end()) {
        *value = found->second;
    } else {
        *value = ZrFxValue();
        return false;
    }
    return true;
}

bool ZrFxMovieView::Invoke(const char* name, ZrFxValue* result, const ZrFxValue* args, u32 count)
{
    std::lock_guard<Lock> lock(m_kLock);
    if (result)
        *result = ZrFxValue();
    if (!name || (count && !args))
        return false;
    std::string function = name;
    if (function.rfind("ZrWidgetCom", 0) == 0)
        return HandleWidgetCall(function, result, args, count);
    for (const char* suffix : {".gotoAndPlay", ".gotoAndStop"}) {
        size_t n = std::strlen(suffix);
        if (function.size() > n && function.compare(function.size() - n, n, suffix) == 0) {
            std::string path = function.substr(0, function.size() - n);
            i32 node = path == "_root" ? -1 : FindNodePath(path);
            if ((node < 0 && path != "_root") || count != 1)
                return false;
            return GotoNodeFrame(node, args[0], std::strcmp(suffix, ".gotoAndPlay") == 0);
        }
    }
    // "ZrGui<Kind>..." functions act on the movie's first node of that kind (a crest's "ZrGuiTeamLogo...").
    if (function.rfind("ZrGui", 0) == 0)
        for (u32 i = 0; i < static_cast<u32>(m_aNodes.size()); ++i) {
            ZrFxNodeKind* kind = m_aNodes[i].m_pKind;
            if (!kind || m_aNodes[i].m_bRemoved || !kind->GetFunctionPrefix() ||
                function.rfind(kind->GetFunctionPrefix(), 0) != 0)
                continue;
            const bool taken = kind->OnInvoke(*this, i, function, args, count, result);
            MarkDirty();
            return taken;
        }
    for (const ZrFxMovieDef::Function& declared : m_pDef->GetFunctions()) {
        if (declared.m_strName != function)
            continue;
        switch (declared.m_eBehaviour) {
        case ZrFxMovieDef::Function::BEHAVIOUR_RECORD: {
            std::string line;
            for (u32 i = 0; i < count; ++i)
                line += (i ? ", " : "") + args[i].ToText();
            m_spContext->Log("ZrFxMovieView: record %s(%s)", function.c_str(), line.c_str());
            if (result)
                *result = ZrFxValue::Bool(true);
            return true;
        }
        case ZrFxMovieDef::Function::BEHAVIOUR_GOTO: {
            i32 node = declared.m_strNode.empty() ? -1 : FindNodePath(declared.m_strNode);
            if ((node < 0 && !declared.m_strNode.empty()) || count < 1)
                return false;
            return GotoNodeFrame(node, args[0], true);
        }
        case ZrFxMovieDef::Function::BEHAVIOUR_TEXT: {
            i32 node = FindNodePath(declared.m_strNode);
            if (node < 0 || count < 1)
                return false;
            NodeState& state = m_aNodes[static_cast<u32>(node)];
            state.m_bProgramText = true;
            state.m_bHasKindText = true;
            // Shown as given: a name that looks like a text key is still a name.
            state.m_strKindText = args[0].GetType() == ZrFxValue::TYPE_STRING ? args[0].GetString() : args[0].ToText();
            state.m_strKey.clear();
            state.m_bKeyRequest = false;
            state.m_kProperties.erase(PROPERTY_KEY_TEXT);
            MarkDirty();
            if (result)
                *result = ZrFxValue::Bool(true);
            return true;
        }
        case ZrFxMovieDef::Function::BEHAVIOUR_TEXT_COLOR: {
            i32 node = FindNodePath(declared.m_strNode);
            if (node < 0 || count < 1 || args[0].GetType() != ZrFxValue::TYPE_NUMBER)
                return false;
            const f64 number = args[0].GetNumber();
            if (!(number >= 0.0 && number <= 16777215.0))
                return false;
            const u32 rgb = static_cast<u32>(number);
            std::vector<u32> pending(1, static_cast<u32>(node));
            while (!pending.empty()) {
                const u32 at = pending.back();
                pending.pop_back();
                SetNodeTextColor(at, true, rgb);
                for (u32 child : m_aDefs[at].m_aChildren)
                    pending.push_back(child);
            }
            if (result)
                *result = ZrFxValue::Bool(true);
            return true;
        }
        case ZrFxMovieDef::Function::BEHAVIOUR_FSCOMMAND: {
            auto* handler = static_cast<ZrFxFsCommandHandler*>(GetState(FX_STATE_FSCOMMAND_HANDLER));
            std::string command = count > 0 && args[0].GetType() == ZrFxValue::TYPE_STRING ? args[0].GetString()
                                                                                           : function;
            std::string commandArgs = count > 1 && args[1].GetType() == ZrFxValue::TYPE_STRING ? args[1].GetString()
                                                                                               : std::string();
            if (handler)
                handler->Callback(this, command.c_str(), commandArgs.c_str());
            return true;
        }
        }
    }
    return false;
}

bool ZrFxMovieView::SetArraySize(ZrFxValue& array, u32 size) const
{
    if (array.GetType() != ZrFxValue::TYPE_ARRAY || size > (1u << 20))
        return false;
    array.GetArray().resize(size);
    return true;
}

bool ZrFxMovieView::GetElement(const ZrFxValue& array, u32 index, ZrFxValue* value) const
{
    if (array.GetType() != ZrFxValue::TYPE_ARRAY || index >= array.GetArray().size())
        return false;
    *value = array.GetArray()[index];
    return true;
}

bool ZrFxMovieView::SetElement(ZrFxValue& array, u32 index, const ZrFxValue& value) const
{
    if (array.GetType() != ZrFxValue::TYPE_ARRAY || index >= array.GetArray().size())
        return false;
    array.GetArray()[index] = value;
    return true;
}

bool ZrFxMovieView::SetImage(const char* name, ZrFxTexture* texture)
{
    std::lock_guard<Lock> lock(m_kLock);
    if (!name || !m_pDef->FindImage(name))
        return false;
    if (texture)
        m_kImages[name] = texture;
    else
        m_kImages.erase(name);
    MarkDirty();
    return true;
}

//-----------------------------------------------------------------------------
// coordinates and hit tests
//-----------------------------------------------------------------------------

void ZrFxMovieView::StageTransform(f32& scaleX, f32& scaleY, f32& offsetX, f32& offsetY) const
{
    const ZrFxMovieInfo& info = m_pDef->GetInfo();
    f32 width = static_cast<f32>(m_kViewport.m_iWidth) * m_kViewport.m_fAspectRatio;
    f32 height = static_cast<f32>(m_kViewport.m_iHeight);
    if (width <= 0 || height <= 0) {
        width = static_cast<f32>(info.m_uWidth);
        height = static_cast<f32>(info.m_uHeight);
    }
    f32 sx = width / static_cast<f32>(info.m_uWidth);
    f32 sy = height / static_cast<f32>(info.m_uHeight);
    switch (m_iScaleMode) {
    case SCALE_EXACT_FIT: scaleX = sx; scaleY = sy; break;
    case SCALE_NO_SCALE: scaleX = scaleY = 1.0f; break;
    case SCALE_NO_BORDER: scaleX = scaleY = std::max(sx, sy); break;
    default: scaleX = scaleY = std::min(sx, sy); break;
    }
    offsetX = (width - static_cast<f32>(info.m_uWidth) * scaleX) / 2.0f;
    offsetY = (height - static_cast<f32>(info.m_uHeight) * scaleY) / 2.0f;
}

bool ZrFxMovieView::ToStage(f32 x, f32 y, f32& stageX, f32& stageY) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    f32 scaleX, scaleY, offsetX, offsetY;
    StageTransform(scaleX, scaleY, offsetX, offsetY);
    stageX = (x * m_kViewport.m_fAspectRatio - offsetX) / scaleX;
    stageY = (y - offsetY) / scaleY;
    return true;
}

bool ZrFxMovieView::IsVisible(u32 node) const
{
    if (!m_bRootVisible)
        return false;
    const auto& nodes = m_aDefs;
    for (i32 n = static_cast<i32>(node); n >= 0; n = nodes[n].m_iParent)
        if (!m_aNodes[n].m_bPropVisible || !m_aNodes[n].m_bTimelineVisible)
            return false;
    return true;
}

f32 ZrFxMovieView::GetAlpha(u32 node) const
{
    f32 alpha = m_fRootAlpha / 100.0f;
    const auto& nodes = m_aDefs;
    for (i32 n = static_cast<i32>(node); n >= 0; n = nodes[n].m_iParent)
        alpha *= m_aNodes[n].m_fAlpha / 100.0f;
    return alpha;
}

void ZrFxMovieView::GetStageRect(u32 node, f32& x, f32& y, f32& w, f32& h) const
{
    const auto& nodes = m_aDefs;
    x = y = 0;
    for (i32 n = static_cast<i32>(node); n >= 0; n = nodes[n].m_iParent) {
        x += m_aNodes[n].m_fX;
        y += m_aNodes[n].m_fY;
    }
    w = nodes[node].m_fWidth;
    h = nodes[node].m_fHeight;
}

const std::string& ZrFxMovieView::GetShownText(u32 node) const
{
    const NodeState& state = m_aNodes[node];
    if (!state.m_strTyped.empty())
        return state.m_strTyped;
    if (!state.m_strKey.empty()) {
        auto found = state.m_kProperties.find(PROPERTY_KEY_TEXT);
        if (found != state.m_kProperties.end() && found->second.GetType() == ZrFxValue::TYPE_STRING)
            return found->second.GetString();
        return state.m_strKey;
    }
    if (state.m_bHasKindText)
        return state.m_strKindText;
    return m_aDefs[node].m_strText;
}

bool ZrFxMovieView::Draws(u32 node) const
{
    const ZrFxMovieDef::Node& def = m_aDefs[node];
    if (def.m_eCategory == ZrFxMovieDef::CATEGORY_SCRIPTED)
        return false;
    if (!def.m_strImage.empty() || !GetShownText(node).empty() || m_aNodes[node].m_bFillGiven)
        return true;
    if (def.m_iStyle < 0)
        return false;
    const ZrFxMovieDef::Style& style = m_pDef->GetStyles()[def.m_iStyle];
    return style.m_bFill || (style.m_bBorder && style.m_fBorderWidth > 0);
}

i32 ZrFxMovieView::HitNodeIn(const std::vector<u32>& children, f32 x, f32 y) const
{
    // Later siblings draw on top, and children on top of their parent: search them first.
    for (size_t i = children.size(); i-- > 0;) {
        u32 node = children[i];
        if (!m_aNodes[node].m_bPropVisible || !m_aNodes[node].m_bTimelineVisible || m_aNodes[node].m_bOnTop)
            continue;
        f32 nx, ny, nw, nh;
        GetStageRect(node, nx, ny, nw, nh);
        // A turned node and its subtree are hit where the point lies once turned back about its centre.
        f32 px = x, py = y;
        if (const f32 degrees = m_aNodes[node].m_fRotation; degrees != 0) {
            const f64 radians = -f64(degrees) * 3.14159265358979 / 180.0;
            const f64 c = std::cos(radians), s = std::sin(radians);
            const f64 cx = nx + nw / 2.0, cy = ny + nh / 2.0, dx = x - cx, dy = y - cy;
            px = static_cast<f32>(cx + c * dx - s * dy);
            py = static_cast<f32>(cy + s * dx + c * dy);
        }
        i32 deeper = HitNodeIn(m_aDefs[node].m_aChildren, px, py);
        if (deeper >= 0)
            return deeper;
        if (Draws(node) && px >= nx && px < nx + nw && py >= ny && py < ny + nh)
            return static_cast<i32>(node);
    }
    return -1;
}

i32 ZrFxMovieView::HitNode(f32 stageX, f32 stageY) const
{
    if (!m_bRootVisible)
        return -1;
    for (size_t i = m_aOnTop.size(); i-- > 0;) {
        const u32 node = m_aOnTop[i];
        if (!IsVisible(node))
            continue;
        // The node itself is searched as a lone child that is not on top for this one pass.
        const i32 deeper = HitNodeIn(m_aDefs[node].m_aChildren, stageX, stageY);
        if (deeper >= 0)
            return deeper;
        f32 nx, ny, nw, nh;
        GetStageRect(node, nx, ny, nw, nh);
        if (Draws(node) && stageX >= nx && stageX < nx + nw && stageY >= ny && stageY < ny + nh)
            return static_cast<i32>(node);
    }
    return HitNodeIn(m_aRootChildren, stageX, stageY);
}

bool ZrFxMovieView::PointerToStage(f32 x, f32 y, f32& stageX, f32& stageY) const
{
    // A movie on a plane of the scene: the screen point goes back through its view and projection.
    if (m_b3D)
        return std::isfinite(x) && std::isfinite(y) &&
               UnprojectToStage(x * m_kViewport.m_fAspectRatio, y, stageX, stageY);
    return ToStage(x, y, stageX, stageY);
}

bool ZrFxMovieView::HitTest(f32 x, f32 y, u32 /*condition*/)
{
    std::lock_guard<Lock> lock(m_kLock);
    f32 sx, sy;
    return PointerToStage(x, y, sx, sy) && HitNode(sx, sy) >= 0;
}

i32 ZrFxMovieView::WidgetOf(i32 node) const
{
    const auto& nodes = m_aDefs;
    for (; node >= 0; node = nodes[node].m_iParent)
        if (m_aNodes[node].m_bRegisters && m_aNodes[node].m_uGuiId)
            return node;
    return -1;
}

//-----------------------------------------------------------------------------
// input and focus
//-----------------------------------------------------------------------------

namespace
{
bool IsButton(u8 family)
{
    return family == FAMILY_BUTTON || family == FAMILY_RADIO || family == FAMILY_CHECK;
}
} // namespace

i32 ZrFxMovieView::PointerWidgetOf(i32 node) const
{
    // What lies inside a button (the icon its kind made, a label) is part of it: the enclosing button takes the
    // pointer, as a person pressing the icon means the button.
    const i32 widget = WidgetOf(node);
    if (widget < 0 || IsButton(m_aNodes[widget].m_uFamily))
        return widget;
    for (i32 p = m_aDefs[widget].m_iParent; p >= 0; p = m_aDefs[p].m_iParent)
        if (IsButton(m_aNodes[p].m_uFamily) && m_aNodes[p].m_bRegisters && m_aNodes[p].m_uGuiId)
            return p;
    return widget;
}

void ZrFxMovieView::SetButtonState(u32 node, const char* label)
{
    NodeState& state = m_aNodes[node];
    if (state.m_strState == label)
        return;
    state.m_strState = label;
    MarkDirty();
    if (!state.m_bDisabled)
        SendEvent(node, BUTTON_STATE, {ZrFxValue::String(label)});
}

bool ZrFxMovieView::IsSelected(u32 node) const
{
    auto found = m_aNodes[node].m_kProperties.find(BUTTON_SELECTED);
    return found != m_aNodes[node].m_kProperties.end() && found->second == ZrFxValue::Bool(true);
}

void ZrFxMovieView::SetSelected(u32 node, bool selected)
{
    if (IsSelected(node) == selected)
        return;
    m_aNodes[node].m_kProperties[BUTTON_SELECTED] = ZrFxValue::Bool(selected);
    MarkDirty();
    SendEvent(node, BUTTON_SELECTED_CHANGED, {ZrFxValue::Bool(selected)});
}

void ZrFxMovieView::SetHover(i32 widget)
{
    if (widget == m_iHover)
        return;
    if (m_iHover >= 0) {
        const u32 old = static_cast<u32>(m_iHover);
        m_aNodes[old].m_bHovered = false;
        SendEvent(old, EVENT_POINTER_OUT);
        if (IsButton(m_aNodes[old].m_uFamily) && !m_aNodes[old].m_bDisabled)
            SetButtonState(old, "out");
        if (m_aNodes[old].m_pKind)
            m_aNodes[old].m_pKind->OnHover(*this, old, false);
    }
    m_iHover = widget;
    if (widget >= 0) {
        const u32 now = static_cast<u32>(widget);
        m_aNodes[now].m_bHovered = true;
        SendEvent(now, EVENT_POINTER_OVER);
        if (IsButton(m_aNodes[now].m_uFamily) && !m_aNodes[now].m_bDisabled) {
            SetButtonState(now, "over");
            SendEvent(now, BUTTON_OVER);
        }
        if (m_aNodes[now].m_pKind)
            m_aNodes[now].m_pKind->OnHover(*this, now, true);
    }
    MarkDirty();
}

void ZrFxMovieView::Click(u32 widget, bool byKeys)
{
    NodeState& state = m_aNodes[widget];
    if (state.m_bDisabled)
        return;
    for (i32 p = m_aDefs[widget].m_iParent; p >= 0; p = m_aDefs[p].m_iParent)
        if (m_aNodes[p].m_pKind && m_aNodes[p].m_pKind->OnDescendantClick(*this, static_cast<u32>(p), widget, byKeys)) {
            MarkDirty();
            return;
        }
    if (state.m_pKind && state.m_pKind->OnClick(*this, widget, byKeys))
        return;
    if (!IsButton(state.m_uFamily)) {
        SendEvent(widget, 0);
        return;
    }
    if (byKeys) {
        SetButtonState(widget, "kb_down");
        SetButtonState(widget, "kb_release");
    } else {
        SetButtonState(widget, "release");
    }
    if (state.m_uFamily == FAMILY_CHECK) {
        // A check box toggles and reports the new state before the click; its kind redraws the mark.
        SetSelected(widget, !IsSelected(widget));
        SendEvent(widget, BUTTON_CLICK, {ZrFxValue::Number(0)});
        if (state.m_pKind)
            state.m_pKind->OnProperty(*this, widget, BUTTON_SELECTED, ZrFxValue::Bool(IsSelected(widget)));
        return;
    }
    const auto& nodes = m_aDefs;
    if (state.m_uFamily == FAMILY_RADIO) {
        // The radio buttons of its group (property 514; none: itself alone) give up their selection; the click is
        // reported after, so that its handlers read the new choice.
        auto group = state.m_kProperties.find(RADIO_GROUP);
        if (group != state.m_kProperties.end() && group->second.GetType() == ZrFxValue::TYPE_STRING)
            for (size_t i = 0; i < m_aNodes.size(); ++i) {
                auto other = m_aNodes[i].m_kProperties.find(RADIO_GROUP);
                if (i != widget && m_aNodes[i].m_uFamily == FAMILY_RADIO && other != m_aNodes[i].m_kProperties.end() &&
                    other->second == group->second)
                    SetSelected(static_cast<u32>(i), false);
            }
        SetSelected(widget, true);
        SendEvent(widget, BUTTON_CLICK, {ZrFxValue::Number(0)});
        return;
    }
    SendEvent(widget, BUTTON_CLICK, {ZrFxValue::Number(0)});
    // A button of a group: the group selects it alone and reports it.
    const i32 group = WidgetOf(nodes[widget].m_iParent);
    if (group < 0 || m_aNodes[group].m_uFamily != FAMILY_GROUP)
        return;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (i != widget && m_aNodes[i].m_uFamily == FAMILY_BUTTON && WidgetOf(nodes[i].m_iParent) == group)
            SetSelected(static_cast<u32>(i), false);
    SetSelected(widget, true);
    SendEvent(static_cast<u32>(group), GROUP_CHOSEN, {ZrFxValue::Number(state.m_uGuiId)});
}

void ZrFxMovieView::SetFocus(i32 node, bool byKeys, bool quiet)
{
    if (node >= 0)
        m_aNodes[node].m_bFocusQuiet = quiet;
    if (node == m_iFocus)
        return;
    i32 old = m_iFocus;
    m_iFocus = node;
    if (old >= 0) {
        NodeState& state = m_aNodes[old];
        state.m_bFocused = false;
        SendEvent(static_cast<u32>(old), EVENT_FOCUS_LOST);
        if (IsButton(state.m_uFamily) && !state.m_bDisabled &&
            (state.m_strState == "selecting" || state.m_strState == "kb_selecting"))
            SetButtonState(static_cast<u32>(old), "up");
    }
    if (node >= 0) {
        m_aNodes[node].m_bFocused = true;
        SendEvent(static_cast<u32>(node), EVENT_FOCUS_GAINED);
        if (IsButton(m_aNodes[node].m_uFamily) && !m_aNodes[node].m_bDisabled)
            SetButtonState(static_cast<u32>(node), byKeys ? "kb_selecting" : "selecting");
    }
    MarkDirty();
}

bool ZrFxMovieView::InScope(u32 node, i32 scope) const
{
    if (scope < 0)
        return true;
    const auto& nodes = m_aDefs;
    for (i32 n = nodes[node].m_iParent; n >= 0; n = nodes[n].m_iParent)
        if (n == scope)
            return true;
    return false;
}

bool ZrFxMovieView::MoveFocus(u32 key, bool backwards)
{
    const auto& nodes = m_aDefs;
    // The scope is the window around the focused node, or the whole movie.
    i32 scope = -1;
    if (m_iFocus >= 0 && TakesFocus(static_cast<u32>(m_iFocus)))
        for (i32 n = nodes[m_iFocus].m_iParent; n >= 0 && scope < 0; n = nodes[n].m_iParent)
            if (nodes[n].m_bWindow)
                scope = n;
    return MoveFocusIn(scope, key, backwards);
}

void ZrFxMovieView::FocusFirstInsideAsked()
{
    // The first scope asked that holds a control wins; one holding the focus already keeps it.
    std::vector<i32> scopes;
    scopes.swap(m_aFocusFirstScopes);
    for (i32 scope : scopes) {
        if (scope < 0 || static_cast<size_t>(scope) >= m_aNodes.size() || m_aNodes[scope].m_bRemoved)
            continue;
        if (m_iFocus >= 0 && TakesFocus(static_cast<u32>(m_iFocus)) && InScope(static_cast<u32>(m_iFocus), scope))
            return;
        i32 first = -1;
        for (size_t i = 0; i < m_aDefs.size() && first < 0; ++i)
            if (TakesFocus(static_cast<u32>(i)) && InScope(static_cast<u32>(i), scope))
                first = static_cast<i32>(i);
        if (first < 0)
            continue;
        // A text field starts its entry when focused, and the entry takes Escape: the field is found by the first
        // arrow instead.
        if (m_aDefs[first].m_strKind == "TextInput")
            return;
        // Quiet for a person at the mouse (no lit button); drawn for one at the keys, whose first arrow on a quiet
        // focus only shows it.
        const bool keys = m_spContext->m_bKeysInUse;
        SetFocus(first, keys, !keys);
        m_iRevealFocus = keys ? -1 : first;
        return;
    }
}

bool ZrFxMovieView::MoveFocusWithin(i32 scope, u32 flashKey)
{
    return flashKey >= 37 && flashKey <= 40 && MoveFocusIn(scope, flashKey, false);
}

bool ZrFxMovieView::HasFocusCandidate() const
{
    std::lock_guard<Lock> lock(m_kLock);
    for (size_t i = 0; i < m_aDefs.size(); ++i)
        if (TakesFocus(static_cast<u32>(i)))
            return true;
    return false;
}

bool ZrFxMovieView::TakesFocus(u32 node) const
{
    return node < m_aDefs.size() && m_aDefs[node].m_bFocusable && m_aNodes[node].m_uGuiId &&
           !m_aNodes[node].m_bDisabled && !m_aNodes[node].m_bRemoved && IsVisible(node);
}

bool ZrFxMovieView::MoveFocusIn(i32 scope, u32 key, bool backwards)
{
    const auto& nodes = m_aDefs;
    std::vector<u32> candidates;
    for (size_t i = 0; i < nodes.size(); ++i) {
        u32 n = static_cast<u32>(i);
        if (TakesFocus(n) && InScope(n, scope))
            candidates.push_back(n);
    }
    if (candidates.empty())
        return false;
    i32 chosen = -1;
    if (key == 9) {
        auto at = std::find(candidates.begin(), candidates.end(), static_cast<u32>(m_iFocus));
        if (at == candidates.end())
            chosen = static_cast<i32>(backwards ? candidates.back() : candidates.front());
        else if (backwards)
            chosen = static_cast<i32>(at == candidates.begin() ? candidates.back() : *(at - 1));
        else
            chosen = static_cast<i32>(at + 1 == candidates.end() ? candidates.front() : *(at + 1));
    } else if (m_iFocus < 0 || !TakesFocus(static_cast<u32>(m_iFocus))) {
        chosen = static_cast<i32>(candidates.front());
    } else {
        f32 fx, fy, fw, fh;
        GetStageRect(static_cast<u32>(m_iFocus), fx, fy, fw, fh);
        const f32 cx = fx + fw / 2, cy = fy + fh / 2;
        const bool across = key == 37 || key == 39;
        // A node in line with the focus (their spans across the move overlap) comes before any off the line, so
        // that Right from a row's first button reaches the next one and not a nearer button of the row below.
        f32 best = std::numeric_limits<f32>::infinity();
        bool bestInLine = false;
        for (u32 n : candidates) {
            if (static_cast<i32>(n) == m_iFocus)
                continue;
            f32 x, y, w, h;
            GetStageRect(n, x, y, w, h);
            f32 dx = x + w / 2 - cx, dy = y + h / 2 - cy;
            f32 main, cross;
            switch (key) {
            case 37: main = -dx; cross = std::fabs(dy); break;
            case 38: main = -dy; cross = std::fabs(dx); break;
            case 39: main = dx; cross = std::fabs(dy); break;
            default: main = dy; cross = std::fabs(dx); break;
            }
            if (main <= 0)
                continue;
            const bool inLine = across ? (y < fy + fh && fy < y + h) : (x < fx + fw && fx < x + w);
            if (bestInLine && !inLine)
                continue;
            f32 score = inLine ? main : main + 2 * cross;
            if (inLine != bestInLine || score < best) { // strict: ties keep the first in document order
                best = score;
                bestInLine = inLine;
                chosen = static_cast<i32>(n);
            }
        }
    }
    if (chosen < 0 || chosen == m_iFocus)
        return false;
    SetFocus(chosen, true);
    return true;
}

u32 ZrFxMovieView::HandleEvent(const ZrFxEvent& event)
{
    std::lock_guard<Lock> lock(m_kLock);
    // A press, a release, the wheel or a key may change what shows (a pressed node's colour) without a setter.
    if (event.m_uType != ZrFxEvent::MOUSE_MOVE)
        ++m_uChanges;
    switch (event.m_uType) {
    case ZrFxEvent::MOUSE_MOVE:
    case ZrFxEvent::MOUSE_DOWN:
    case ZrFxEvent::MOUSE_UP:
    case ZrFxEvent::MOUSE_WHEEL: {
        f32 sx, sy;
        if (!m_bMouseEnabled || !PointerToStage(event.m_fX, event.m_fY, sx, sy))
            return 0;
        i32 hit = HitNode(sx, sy);
        i32 widget = PointerWidgetOf(hit);
        SetHover(widget);
        if (event.m_uType == ZrFxEvent::MOUSE_MOVE && m_iPressed >= 0 && m_aNodes[m_iPressed].m_pKind &&
            !m_aNodes[m_iPressed].m_bRemoved) {
            m_aNodes[m_iPressed].m_pKind->OnDrag(*this, static_cast<u32>(m_iPressed), sx, sy);
        } else if (event.m_uType == ZrFxEvent::MOUSE_MOVE && m_iPressed < 0 && widget >= 0 &&
                   m_aNodes[widget].m_pKind && !m_aNodes[widget].m_bRemoved) {
            m_aNodes[widget].m_pKind->OnPointerMove(*this, static_cast<u32>(widget), hit, sx, sy);
        } else if (event.m_uType == ZrFxEvent::MOUSE_DOWN && event.m_uButton == 0) {
            m_spContext->m_bKeysInUse = false;
            if (m_iPressed >= 0)
                m_aNodes[m_iPressed].m_bPressed = false;
            m_iPressed = widget;
            if (widget >= 0) {
                m_aNodes[widget].m_bPressed = true;
                if (m_aNodes[widget].m_pKind && !m_aNodes[widget].m_bDisabled &&
                    m_aNodes[widget].m_pKind->OnPointerDown(*this, static_cast<u32>(widget), hit, sx, sy)) {
                    MarkDirty();
                } else if (IsButton(m_aNodes[widget].m_uFamily) && !m_aNodes[widget].m_bDisabled) {
                    SetButtonState(static_cast<u32>(widget), "down");
                    SendEvent(static_cast<u32>(widget), BUTTON_PRESS, {ZrFxValue::Number(0)});
                }
            }
        } else if (event.m_uType == ZrFxEvent::MOUSE_UP && event.m_uButton == 0) {
            i32 pressed = m_iPressed;
            if (pressed >= 0)
                m_aNodes[pressed].m_bPressed = false;
            m_iPressed = -1;
            if (pressed >= 0 && m_aNodes[pressed].m_pKind && !m_aNodes[pressed].m_bRemoved &&
                !m_aNodes[pressed].m_bDisabled &&
                m_aNodes[pressed].m_pKind->OnPointerUp(*this, static_cast<u32>(pressed), hit, sx, sy,
                                                       pressed == widget))
                MarkDirty();
            else if (pressed >= 0 && pressed == widget)
                Click(static_cast<u32>(widget));
            else if (pressed >= 0 && IsButton(m_aNodes[pressed].m_uFamily) && !m_aNodes[pressed].m_bDisabled)
                SetButtonState(static_cast<u32>(pressed), "up");
        } else if (event.m_uType == ZrFxEvent::MOUSE_UP && event.m_uButton == 1) {
            // A right click is the movie's generic event 1, sent when the game listens.
            if (widget >= 0 && !m_aNodes[widget].m_bDisabled)
                SendEvent(static_cast<u32>(widget), 1);
        } else if (event.m_uType == ZrFxEvent::MOUSE_WHEEL) {
            const auto& nodes = m_aDefs;
            // Kinds take the wheel from the innermost node out; else the innermost node that scrolls.
            for (i32 k = hit; k >= 0; k = nodes[k].m_iParent)
                if (m_aNodes[k].m_pKind && m_aNodes[k].m_pKind->OnWheel(*this, static_cast<u32>(k), event.m_fWheelDelta)) {
                    MarkDirty();
                    return 1;
                }
            i32 n = hit;
            while (n >= 0 && !nodes[n].m_bScrolls)
                n = nodes[n].m_iParent;
            if (n < 0)
                return 0;
            m_aNodes[n].m_fScroll += event.m_fWheelDelta;
            MarkDirty();
            return 1;
        }
        return hit >= 0 ? 1 : 0;
    }
    case ZrFxEvent::KEY_DOWN: {
        u32 key = event.m_uKeyCode;
        m_spContext->m_bKeysInUse = true;
        const i32 focus = m_iFocus >= 0 && TakesFocus(static_cast<u32>(m_iFocus)) ? m_iFocus : -1;
        // A page's quiet first focus: the first arrow (as it found it before) or Enter shows it where it is; Enter
        // presses nothing the person has not seen.
        if (focus >= 0 && focus == m_iRevealFocus && m_aNodes[focus].m_bFocusQuiet &&
            (key == 9 || key == 13 || key == 32 || (key >= 37 && key <= 40))) {
            m_iRevealFocus = -1;
            m_aNodes[focus].m_bFocusQuiet = false;
            if (IsButton(m_aNodes[focus].m_uFamily) && !m_aNodes[focus].m_bDisabled)
                SetButtonState(static_cast<u32>(focus), "kb_selecting");
            MarkDirty();
            return 1;
        }
        // Enter on a text input being edited takes its text (the pad's A has no other way to); the program listens
        // while it edits.
        if (key == 13 && focus >= 0 && m_aDefs[focus].m_strKind == "TextInput" &&
            m_aNodes[focus].m_kListeners.count(TEXT_INPUT_SUBMIT)) {
            SendEvent(static_cast<u32>(focus), TEXT_INPUT_SUBMIT);
            return 1;
        }
        // The focused node's kind, then its ancestors' (a window takes arrows and Enter inside it).
        for (i32 n = focus; n >= 0; n = m_aDefs[n].m_iParent)
            if (m_aNodes[n].m_pKind && m_aNodes[n].m_pKind->OnKey(*this, static_cast<u32>(n), key, event.m_uSpecialKeys)) {
                MarkDirty();
                return 1;
            }
        if (key == 9 || (key >= 37 && key <= 40))
            return MoveFocus(key, (event.m_uSpecialKeys & ZrFxEvent::SPECIAL_SHIFT) != 0) ? 1 : 0;
        if ((key == 13 || key == 32) && focus >= 0) {
            Click(static_cast<u32>(focus), true);
            return 1;
        }
        return 0;
    }
    case ZrFxEvent::KEY_UP:
        return 0;
    case ZrFxEvent::SET_FOCUS:
        m_bHasFocus = true;
        return 1;
    case ZrFxEvent::CHAR: {
        // An input with a kind behind it shows the program's text: the program does the typing.
        if (m_iFocus < 0 || m_aDefs[m_iFocus].m_strKind != "TextInput" || m_aNodes[m_iFocus].m_pKind)
            return 0;
        u32 cp = event.m_uWcharCode;
        if (cp < 32 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return 0;
        NodeState& state = m_aNodes[m_iFocus];
        if (state.m_strTyped.size() + 4 > ZrFxMovieDef::MAX_TEXT)
            return 0;
        char16_t units[2];
        u32 n = 1;
        if (cp >= 0x10000) {
            units[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            units[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            n = 2;
        } else {
            units[0] = static_cast<char16_t>(cp);
        }
        char bytes[8];
        ZrFxUtf8::Encode(units, n, bytes);
        state.m_strTyped += bytes;
        MarkDirty();
        return 1;
    }
    default:
        return 0;
    }
}

//-----------------------------------------------------------------------------
// drawing
//-----------------------------------------------------------------------------

void ZrFxMovieView::ResolveFace(u32 node, f32 scale, TextCache& cache)
{
    const ZrFxMovieDef::Node& def = m_aDefs[node];
    ZrFxMovieDef::Style fallback;
    const ZrFxMovieDef::Style& style = def.m_iStyle >= 0 ? m_pDef->GetStyles()[def.m_iStyle] : fallback;
    ZrFxContext& context = *m_spContext;
    // The style's font through the font map, then the library; unknown fonts fall back to DejaVu Sans.
    std::string fontName = style.m_strFont;
    u32 fontStyle = 0;
    f32 fontScale = 1.0f;
    auto* map = static_cast<ZrFxFontMap*>(context.GetState(FX_STATE_FONT_MAP));
    ZrFxFontMap::Entry entry;
    if (map && !fontName.empty() && map->GetFontMapping(fontName, entry)) {
        fontName = entry.m_strConverted;
        fontStyle = entry.m_uStyle;
        fontScale = entry.m_fScale > 0 && std::isfinite(entry.m_fScale) ? entry.m_fScale : 1.0f;
    }
    auto* library = static_cast<ZrFxFontLib*>(context.GetState(FX_STATE_FONT_LIB));
    std::string key;
    std::shared_ptr<const std::string> bytes;
    bool slant = false;
    if (library && !fontName.empty()) {
        bytes = library->FindFont(fontName, fontStyle, &key);
        if (!bytes && (fontStyle & ZrFxFontMap::STYLE_ITALIC)) {
            bytes = library->FindFont(fontName, fontStyle & ~ZrFxFontMap::STYLE_ITALIC, &key);
            slant = bytes != nullptr;
        }
    }
    if (!bytes) {
        key = m_pDef->GetFolder() + ((fontStyle & ZrFxFontMap::STYLE_BOLD) ? "Fonts/DejaVuSans-Bold.ttf"
                                                                             : "Fonts/DejaVuSans.ttf");
        auto cached = context.m_kFontFiles.find(key);
        if (cached == context.m_kFontFiles.end()) {
            std::string file;
            auto* opener = static_cast<ZrFxFileOpener*>(context.GetState(FX_STATE_FILE_OPENER));
            if (!ZrFxReadWholeFile(opener, key.c_str(), ZrFxMovieDef::MAX_FONT_BYTES, file))
                context.Log("ZrFxMovieView: cannot read the default font %s", key.c_str());
            cached = context.m_kFontFiles.emplace(key, std::make_shared<const std::string>(std::move(file))).first;
        }
        bytes = cached->second;
        slant = (fontStyle & ZrFxFontMap::STYLE_ITALIC) != 0;
    }
    cache.m_iFace = context.m_pText->GetFace(key, bytes);
    cache.m_bSlant = slant && !context.m_pText->IsItalicFace(cache.m_iFace);
    cache.m_uPixels = static_cast<u32>(std::lround(std::clamp(style.m_fSize * fontScale * scale, 0.0f, 1024.0f)));
    cache.m_uFitPixels =
        style.m_fFitSize > 0 ? static_cast<u32>(std::lround(std::clamp(style.m_fFitSize * fontScale * scale, 1.0f,
                                                                       static_cast<f32>(cache.m_uPixels))))
                             : 0;
    cache.m_uFontVersion = context.m_uStateVersion;
    cache.m_fScale = scale;
    cache.m_bFaceValid = true;
    cache.m_bLayoutValid = false;
    cache.m_bWrapValid = false;
}

void ZrFxMovieView::DrawText(u32 node, const std::string& text, f32 x, f32 y, f32 w, f32 h, f32 alpha, f32 scale,
                             f32 clipX, f32 clipW)
{
    const ZrFxMovieDef::Node& def = m_aDefs[node];
    ZrFxMovieDef::Style fallback;
    const ZrFxMovieDef::Style& style = def.m_iStyle >= 0 ? m_pDef->GetStyles()[def.m_iStyle] : fallback;
    ZrFxContext& context = *m_spContext;
    TextCache& cache = m_aNodes[node].m_kText;
    // Unchanged runs reuse their layout: static interfaces cost FreeType nothing from their second frame on.
    if (!cache.m_bFaceValid || cache.m_uFontVersion != context.m_uStateVersion || cache.m_fScale != scale)
        ResolveFace(node, scale, cache);
    if (cache.m_iFace < 0)
        return;
    u32 generation = context.m_pText->GetAtlasGeneration();
    if (!cache.m_bLayoutValid || cache.m_uGeneration != generation || cache.m_strText != text || cache.m_fX != x ||
        cache.m_fY != y || cache.m_fWidth != w || cache.m_fHeight != h) {
        std::u32string codePoints;
        if (!ZrFxUtf8::ToCodePoints(text, codePoints))
            return;
        // The run's text is made once and shared by every frame's list until it changes.
        std::shared_ptr<const std::string> shared = std::move(cache.m_kItem.m_spText);
        if (!shared || *shared != text)
            shared = std::make_shared<const std::string>(text);
        cache.m_kItem = ZrFxDrawItem();
        cache.m_kItem.m_eKind = ZrFxDrawItem::KIND_TEXT;
        cache.m_kItem.m_spText = shared;
        cache.m_aQuads.clear();
        context.m_pText->LayoutRun(cache.m_iFace, cache.m_bSlant, cache.m_uPixels, codePoints, x, y, w, h,
                                   static_cast<ZrFxTextEngine::EAlign>(style.m_uAlign), cache.m_kItem,
                                   cache.m_aQuads);
        // A style with a fitting size shrinks a run wider than its box, a pixel at a time, down to that size (a
        // club's long name was cut in its button).
        u32 pixels = cache.m_uPixels;
        while (cache.m_uFitPixels && pixels > cache.m_uFitPixels && cache.m_kItem.m_fWidth > w) {
            --pixels;
            cache.m_kItem = ZrFxDrawItem();
            cache.m_kItem.m_eKind = ZrFxDrawItem::KIND_TEXT;
            cache.m_kItem.m_spText = shared;
            cache.m_aQuads.clear();
            context.m_pText->LayoutRun(cache.m_iFace, cache.m_bSlant, pixels, codePoints, x, y, w, h,
                                       static_cast<ZrFxTextEngine::EAlign>(style.m_uAlign), cache.m_kItem,
                                       cache.m_aQuads);
        }
        // A centred or right-aligned text wider than its box starts at the box's left: cut at one end only, its
        // beginning stays readable.
        if (style.m_uAlign != ZrFxTextEngine::ALIGN_LEFT && cache.m_kItem.m_fWidth > w) {
            cache.m_kItem = ZrFxDrawItem();
            cache.m_kItem.m_eKind = ZrFxDrawItem::KIND_TEXT;
            cache.m_kItem.m_spText = shared;
            cache.m_aQuads.clear();
            context.m_pText->LayoutRun(cache.m_iFace, cache.m_bSlant, pixels, codePoints, x, y, w, h,
                                       ZrFxTextEngine::ALIGN_LEFT, cache.m_kItem, cache.m_aQuads);
        }
        // A layout that restarted the atlas leaves every other cached run stale: they see the new generation.
        cache.m_uGeneration = context.m_pText->GetAtlasGeneration();
        cache.m_strText = text;
        cache.m_fX = x, cache.m_fY = y, cache.m_fWidth = w, cache.m_fHeight = h;
        cache.m_bLayoutValid = true;
    }
    ZrFxDrawItem clip;
    clip.m_eKind = ZrFxDrawItem::KIND_CLIP_PUSH;
    clip.m_fX = clipX;
    clip.m_fY = y;
    clip.m_fWidth = clipW;
    clip.m_fHeight = h;
    m_kDrawList.m_aItems.push_back(clip);
    m_kDrawList.m_aItems.push_back(cache.m_kItem);
    ZrFxDrawItem& item = m_kDrawList.m_aItems.back();
    const NodeState& state = m_aNodes[node];
    item.m_uColor = MultiplyAlpha(state.m_bTextColor ? (state.m_uTextColor << 8 | 0xFF) : style.m_uText, alpha);
    item.m_pTexture = m_spAtlas.Get();
    item.m_uFirstGlyph = static_cast<u32>(m_kDrawList.m_aGlyphs.size());
    m_kDrawList.m_aGlyphs.insert(m_kDrawList.m_aGlyphs.end(), cache.m_aQuads.begin(), cache.m_aQuads.end());
    ZrFxDrawItem pop;
    pop.m_eKind = ZrFxDrawItem::KIND_CLIP_POP;
    m_kDrawList.m_aItems.push_back(pop);
}

void ZrFxMovieView::DrawWrapped(u32 node, const std::string& text, f32 x, f32 y, f32 w, f32 h, f32 alpha, f32 scale)
{
    TextCache& cache = m_aNodes[node].m_kText;
    ZrFxContext& context = *m_spContext;
    if (!cache.m_bFaceValid || cache.m_uFontVersion != context.m_uStateVersion || cache.m_fScale != scale)
        ResolveFace(node, scale, cache);
    if (cache.m_iFace < 0)
        return;
    const ZrFxMovieDef::Node& def = m_aDefs[node];
    ZrFxMovieDef::Style fallback;
    const ZrFxMovieDef::Style& style = def.m_iStyle >= 0 ? m_pDef->GetStyles()[def.m_iStyle] : fallback;
    const NodeState& state = m_aNodes[node];
    const u32 colour =
        MultiplyAlpha(state.m_bTextColor ? (state.m_uTextColor << 8 | 0xFF) : style.m_uText, alpha);
    // Unchanged text, box and scroll reuse their lines: a steady frame lays out nothing and copies no text.
    if (!cache.m_bWrapValid || cache.m_uWrapGeneration != context.m_pText->GetAtlasGeneration() ||
        cache.m_uFontVersion != context.m_uStateVersion || cache.m_fWrapX != x || cache.m_fWrapY != y ||
        cache.m_fWrapWidth != w || cache.m_fWrapHeight != h || cache.m_fWrapScroll != state.m_fScroll ||
        cache.m_strWrapText != text)
        LayoutWrapped(node, text, x, y, w, h, cache);
    ZrFxDrawItem clip;
    clip.m_eKind = ZrFxDrawItem::KIND_CLIP_PUSH;
    clip.m_fX = x, clip.m_fY = y, clip.m_fWidth = w, clip.m_fHeight = h;
    m_kDrawList.m_aItems.push_back(clip);
    const u32 base = static_cast<u32>(m_kDrawList.m_aGlyphs.size());
    m_kDrawList.m_aGlyphs.insert(m_kDrawList.m_aGlyphs.end(), cache.m_aWrapQuads.begin(), cache.m_aWrapQuads.end());
    for (const ZrFxDrawItem& line : cache.m_aWrapLines) {
        m_kDrawList.m_aItems.push_back(line);
        ZrFxDrawItem& item = m_kDrawList.m_aItems.back();
        item.m_uColor = colour;
        item.m_pTexture = m_spAtlas.Get();
        item.m_uFirstGlyph += base;
    }
    ZrFxDrawItem pop;
    pop.m_eKind = ZrFxDrawItem::KIND_CLIP_POP;
    m_kDrawList.m_aItems.push_back(pop);
}

void ZrFxMovieView::LayoutWrapped(u32 node, const std::string& text, f32 x, f32 y, f32 w, f32 h, TextCache& cache)
{
    ZrFxContext& context = *m_spContext;
    const ZrFxMovieDef::Node& def = m_aDefs[node];
    ZrFxMovieDef::Style fallback;
    const ZrFxMovieDef::Style& style = def.m_iStyle >= 0 ? m_pDef->GetStyles()[def.m_iStyle] : fallback;
    cache.m_bWrapValid = false;
    cache.m_aWrapLines.clear();
    cache.m_aWrapQuads.clear();
    auto measure = [&](const std::u32string& run, ZrFxDrawItem& item, std::vector<ZrFxGlyphQuad>& quads, f32 lx,
                       f32 ly, f32 lw, f32 lh) {
        context.m_pText->LayoutRun(cache.m_iFace, cache.m_bSlant, cache.m_uPixels, run, lx, ly, lw, lh,
                                   static_cast<ZrFxTextEngine::EAlign>(style.m_uAlign), item, quads);
    };
    std::u32string all;
    if (!ZrFxUtf8::ToCodePoints(text, all))
        return;
    // Greedy lines: words while they fit, a word wider than the box alone; "\n" breaks.
    std::vector<std::u32string> lines(1);
    std::u32string word;
    std::vector<ZrFxGlyphQuad> scratch;
    auto fits = [&](const std::u32string& run) {
        ZrFxDrawItem item;
        scratch.clear();
        measure(run, item, scratch, 0, 0, 1e6f, 100);
        return item.m_fWidth <= w;
    };
    auto place = [&]() {
        if (word.empty())
            return;
        std::u32string& line = lines.back();
        std::u32string joined = line.empty() ? word : line + U" " + word;
        if (line.empty() || fits(joined))
            line = joined;
        else if (lines.size() < 1024)
            lines.push_back(word);
        word.clear();
    };
    for (char32_t c : all) {
        if (c == U' ' || c == U'\t') {
            place();
        } else if (c == U'\n') {
            place();
            if (lines.size() < 1024)
                lines.emplace_back();
        } else {
            word += c;
        }
    }
    place();
    ZrFxDrawItem probe;
    scratch.clear();
    measure(U"Ag", probe, scratch, 0, 0, 1e6f, 100);
    const f32 lineHeight = std::max(1.0f, std::ceil(probe.m_fHeight * 1.15f));
    const f32 top = y - m_aNodes[node].m_fScroll * lineHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        const f32 ly = top + static_cast<f32>(i) * lineHeight;
        if (lines[i].empty() || ly + lineHeight < y || ly > y + h)
            continue;
        ZrFxDrawItem item;
        item.m_eKind = ZrFxDrawItem::KIND_TEXT;
        std::vector<ZrFxGlyphQuad> quads;
        measure(lines[i], item, quads, x, ly, w, lineHeight);
        item.m_spText = std::make_shared<const std::string>(ZrFxUtf8::FromCodePoints(lines[i]));
        item.m_uFirstGlyph = static_cast<u32>(cache.m_aWrapQuads.size());
        cache.m_aWrapQuads.insert(cache.m_aWrapQuads.end(), quads.begin(), quads.end());
        cache.m_aWrapLines.push_back(item);
    }
    // A layout that restarted the atlas leaves every other cached run stale: they see the new generation.
    cache.m_uWrapGeneration = context.m_pText->GetAtlasGeneration();
    cache.m_fWrapX = x, cache.m_fWrapY = y, cache.m_fWrapWidth = w, cache.m_fWrapHeight = h;
    cache.m_fWrapScroll = m_aNodes[node].m_fScroll;
    cache.m_strWrapText = text;
    cache.m_bWrapValid = true;
}

void ZrFxMovieView::DrawNode(u32 node, f32 parentAlpha, f32 scaleX, f32 scaleY, f32 offsetX, f32 offsetY, bool onTopPass)
{
    const ZrFxMovieDef::Node& def = m_aDefs[node];
    const NodeState& state = m_aNodes[node];
    if (!state.m_bPropVisible || !state.m_bTimelineVisible || (state.m_bOnTop && !onTopPass))
        return;
    const size_t firstItem = m_kDrawList.m_aItems.size();
    f32 alpha = parentAlpha * state.m_fAlpha / 100.0f;
    if (def.m_eCategory != ZrFxMovieDef::CATEGORY_SCRIPTED) {
        f32 sx, sy, sw, sh;
        GetStageRect(node, sx, sy, sw, sh);
        f32 x = offsetX + sx * scaleX, y = offsetY + sy * scaleY, w = sw * scaleX, h = sh * scaleY;
        if (state.m_bFillGiven) {
            ZrFxDrawItem rect;
            rect.m_fX = x, rect.m_fY = y, rect.m_fWidth = w, rect.m_fHeight = h;
            rect.m_uColor = MultiplyAlpha(state.m_uFillColor, alpha);
            m_kDrawList.m_aItems.push_back(rect);
        } else if (def.m_iStyle >= 0) {
            const ZrFxMovieDef::Style& style = m_pDef->GetStyles()[def.m_iStyle];
            bool fill = style.m_bFill;
            u32 color = style.m_uFill;
            auto selected = state.m_kProperties.find(513);
            if (state.m_bDisabled && style.m_bDisabled) {
                fill = true, color = style.m_uDisabled;
            } else if (state.m_bPressed && style.m_bDown) {
                fill = true, color = style.m_uDown;
            } else if ((state.m_bHovered || (state.m_bFocused && !state.m_bFocusQuiet)) && style.m_bOver) {
                fill = true, color = style.m_uOver;
            } else if (style.m_bSelected && selected != state.m_kProperties.end() &&
                       selected->second == ZrFxValue::Bool(true)) {
                fill = true, color = style.m_uSelected;
            }
            if (fill) {
                ZrFxDrawItem rect;
                rect.m_fX = x, rect.m_fY = y, rect.m_fWidth = w, rect.m_fHeight = h;
                rect.m_uColor = MultiplyAlpha(color, alpha);
                m_kDrawList.m_aItems.push_back(rect);
            }
            if (style.m_bBorder && style.m_fBorderWidth > 0)
                PushFrame(m_kDrawList.m_aItems, x, y, w, h, style.m_fBorderWidth * scaleY,
                          MultiplyAlpha(style.m_uBorder, alpha));
        }
        if (!def.m_strImage.empty()) {
            const ZrFxMovieDef::Image* image = m_pDef->FindImage(def.m_strImage);
            ZrFxDrawItem item;
            item.m_eKind = ZrFxDrawItem::KIND_IMAGE;
            item.m_fX = x, item.m_fY = y, item.m_fWidth = w, item.m_fHeight = h;
            item.m_uColor = MultiplyAlpha(0xFFFFFFFF, alpha);
            item.m_strName = def.m_strImage;
            item.m_strSource = image ? image->m_strSource : std::string();
            // A strip shows one frame: its slice of the texture, left to right.
            u32 frame = 0;
            if (image && image->m_uFrames > 1) {
                if (!state.m_pKind || !state.m_pKind->GetImageFrame(*this, node, frame) || frame >= image->m_uFrames)
                    frame = 0;
                const f32 slice = 1.0f / static_cast<f32>(image->m_uFrames);
                item.m_fU0 = static_cast<f32>(frame) * slice;
                item.m_fU1 = static_cast<f32>(frame + 1) * slice;
            }
            auto bound = m_kImages.find(def.m_strImage);
            item.m_pTexture = bound == m_kImages.end() ? nullptr : bound->second.Get();
            m_kDrawList.m_aItems.push_back(item);
        }
        const std::string& shown = GetShownText(node);
        std::string drawn;
        const bool replaced = state.m_pKind && state.m_pKind->GetDrawnText(*this, node, shown, drawn);
        const std::string& text = replaced ? drawn : shown;
        if (!text.empty()) {
            const u32 caseProperty = state.m_uFamily == FAMILY_BUTTON                                    ? BUTTON_FORCED_CASE
                                     : state.m_uFamily == FAMILY_RADIO || state.m_uFamily == FAMILY_CHECK ? RADIO_FORCED_CASE
                                                                                                           : 0;
            auto forced = caseProperty ? state.m_kProperties.find(caseProperty) : state.m_kProperties.end();
            // A forced case is worked out again only when the text changes: a steady frame copies no text.
            TextCache& cache = m_aNodes[node].m_kText;
            const ZrFxValue* caseValue = forced == state.m_kProperties.end() ? nullptr : &forced->second;
            const u8 caseMode = CaseMode(caseValue);
            if (caseMode && (cache.m_uCaseMode != caseMode || cache.m_strCaseSource != text)) {
                cache.m_strCaseSource = text;
                cache.m_strCased = ApplyCase(text, caseValue);
                cache.m_uCaseMode = caseMode;
            }
            const std::string& cased = caseMode ? cache.m_strCased : text;
            const f32 clipW = state.m_fTextClip > 0 ? state.m_fTextClip * scaleX : w;
            const f32 textAlpha = alpha * state.m_fTextAlpha;
            // A style's indent keeps a one-line text off its box's ends (a drop-down's choice stood against its
            // left border).
            const ZrFxMovieDef::Style* textStyle = def.m_iStyle >= 0 ? &m_pDef->GetStyles()[def.m_iStyle] : nullptr;
            const f32 indent = textStyle ? std::min(textStyle->m_fIndent * scaleX, clipW / 4) : 0.0f;
            if (state.m_bTextWrap)
                DrawWrapped(node, cased, x, y, clipW, h, textAlpha, scaleY);
            else if (state.m_fTextShift != 0)
                // A scrolled run lies left-aligned from its shifted start; the box only clips it.
                DrawText(node, cased, x - state.m_fTextShift * scaleX, y, clipW + state.m_fTextShift * scaleX, h,
                         textAlpha, scaleY, x, clipW);
            else
                DrawText(node, cased, x + indent, y, clipW - 2 * indent, h, textAlpha, scaleY, x + indent,
                         clipW - 2 * indent);
        }
    }
    for (u32 child : def.m_aChildren)
        DrawNode(child, alpha, scaleX, scaleY, offsetX, offsetY, false);
    // The keys' focus shows as a ring over the node and all it holds: a button its picture covers (the grounds'
    // building buttons) showed no change when focused. A quiet focus (a page's first control) shows none.
    if (state.m_bFocused && !state.m_bFocusQuiet && def.m_eCategory != ZrFxMovieDef::CATEGORY_SCRIPTED) {
        f32 sx, sy, sw, sh;
        GetStageRect(node, sx, sy, sw, sh);
        const f32 x = offsetX + sx * scaleX, y = offsetY + sy * scaleY, w = sw * scaleX, h = sh * scaleY;
        const i32 ring = m_pDef->FindStyle("FocusRing");
        const u32 colour = ring >= 0 && m_pDef->GetStyles()[ring].m_bFill ? m_pDef->GetStyles()[ring].m_uFill
                                                                          : FOCUS_RING_COLOUR;
        PushFrame(m_kDrawList.m_aItems, x, y, w, h, std::min(FOCUS_RING_WIDTH * scaleY, std::min(w, h) / 2),
                  MultiplyAlpha(colour, alpha));
    }
    if (state.m_fRotation != 0)
        TurnItems(node, firstItem, scaleX, scaleY, offsetX, offsetY);
}

void ZrFxMovieView::TurnItems(u32 node, size_t firstItem, f32 scaleX, f32 scaleY, f32 offsetX, f32 offsetY)
{
    f32 sx, sy, sw, sh;
    GetStageRect(node, sx, sy, sw, sh);
    const f32 pivotX = offsetX + (sx + sw / 2) * scaleX, pivotY = offsetY + (sy + sh / 2) * scaleY;
    const f32 degrees = m_aNodes[node].m_fRotation;
    for (size_t i = firstItem; i < m_kDrawList.m_aItems.size(); ++i) {
        ZrFxDrawItem& item = m_kDrawList.m_aItems[i];
        if (item.m_eKind == ZrFxDrawItem::KIND_CLIP_POP)
            continue;
        if (item.m_eKind != ZrFxDrawItem::KIND_CLIP_PUSH) {
            item.Rotate(degrees, pivotX, pivotY);
            continue;
        }
        // Renderers clip upright: a turned clip becomes the bounds of its turned box.
        ZrFxDrawItem corner;
        corner.Rotate(degrees, pivotX, pivotY);
        const f32* t = corner.m_afTransform;
        f32 x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const f32 px : {item.m_fX, item.m_fX + item.m_fWidth})
            for (const f32 py : {item.m_fY, item.m_fY + item.m_fHeight}) {
                const f32 x = t[0] * px + t[2] * py + t[4], y = t[1] * px + t[3] * py + t[5];
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        item.m_fX = x0, item.m_fY = y0, item.m_fWidth = x1 - x0, item.m_fHeight = y1 - y0;
    }
}

void ZrFxMovieView::SetNodeRotation(u32 node, f32 degrees)
{
    if (!std::isfinite(degrees))
        return;
    degrees = std::fmod(degrees, 360.0f);
    if (m_aNodes[node].m_fRotation != degrees) {
        m_aNodes[node].m_fRotation = degrees;
        MarkDirty();
    }
}

f32 ZrFxMovieView::GetNodeRotation(u32 node) const { return m_aNodes[node].m_fRotation; }

void ZrFxMovieView::Display()
{
    std::lock_guard<Lock> lock(m_kLock);
    auto* config = static_cast<ZrFxRenderConfig*>(m_spContext->GetState(FX_STATE_RENDER_CONFIG));
    ZrFxRenderer* renderer = config ? config->GetRenderer() : nullptr;
    if (renderer != m_pAtlasRenderer) {
        m_spAtlas = ZrFxPtr<ZrFxTexture>();
        m_pAtlasRenderer = renderer;
        m_uAtlasVersion = 0;
    }
    if (renderer && !m_spAtlas)
        m_spAtlas = ZrFxPtr<ZrFxTexture>::Adopt(
            renderer->CreateTexture(ZrFxTextEngine::ATLAS_SIZE, ZrFxTextEngine::ATLAS_SIZE));
    // One hold of the shared lock for the whole list: the text runs read the shared faces and atlas.
    std::lock_guard<std::recursive_mutex> cache(m_spContext->m_kMutex);
    // Nothing the list shows changed since it was built: it is handed over again as it stands.
    u32 targetWidth = 0, targetHeight = 0;
    if (m_b3D && renderer && !renderer->GetTargetSize(targetWidth, targetHeight))
        targetWidth = targetHeight = 0;
    const ListKey key{m_uChanges, m_spAtlas.Get(), m_spContext->m_pText->GetAtlasGeneration(),
                      m_spContext->m_uStateVersion, targetWidth, targetHeight};
    if (!m_bListValid || !(key == m_kListKey)) {
        BuildDrawList(targetWidth, targetHeight);
        ++m_uListBuilds;
    } else if (CheckingListReuse())
        CheckReusedList(targetWidth, targetHeight);
    m_bListValid = true;
    m_kListKey = ListKey{m_uChanges, m_spAtlas.Get(), m_spContext->m_pText->GetAtlasGeneration(),
                         m_spContext->m_uStateVersion, targetWidth, targetHeight};
    if (renderer) {
        // The atlas goes up only now, while drawing, and only when its pixels changed: only the part that changed
        // when the text engine still knows it.
        const ZrFxTextEngine& text = *m_spContext->m_pText;
        const u32 version = text.GetAtlasVersion(), size = ZrFxTextEngine::ATLAS_SIZE;
        u32 x0, y0, x1, y1;
        if (m_spAtlas && version != m_uAtlasVersion) {
            const bool part = text.GetAtlasChange(m_uAtlasVersion, x0, y0, x1, y1);
            if (part ? x1 <= x0 || m_spAtlas->UpdateRect(text.GetAtlasPixels(), size, size, x0, y0, x1, y1)
                     : m_spAtlas->Update(text.GetAtlasPixels(), size, size))
                m_uAtlasVersion = version;
        }
        renderer->DrawList(m_kDrawList);
    }
    if (auto* stats = static_cast<ZrFxRenderStats*>(m_spContext->GetState(FX_STATE_RENDER_STATS))) {
        ++stats->m_uLists;
        stats->m_uItems += m_kDrawList.m_aItems.size();
        stats->m_uGlyphs += m_kDrawList.m_aGlyphs.size();
    }
    m_bDirty = false;
}

// Tests ask (through the environment, read once) that every list handed over again be built afresh and compared:
// a change that did not count ends the process with one line.
bool ZrFxMovieView::CheckingListReuse()
{
    static const bool s_bCheck = ZrPlatformGetEnvironment("BTV_FX_CHECK_LIST_REUSE") != nullptr;
    return s_bCheck;
}

void ZrFxMovieView::CheckReusedList(u32 targetWidth, u32 targetHeight)
{
    const ZrFxDrawList kept = m_kDrawList;
    BuildDrawList(targetWidth, targetHeight);
    const ZrFxDrawList& built = m_kDrawList;
    const bool same = kept.ToLines() == built.ToLines() && kept.m_aVertices.size() == built.m_aVertices.size() &&
                      kept.m_aIndices == built.m_aIndices && kept.m_aCommands.size() == built.m_aCommands.size() &&
                      (kept.m_aVertices.empty() ||
                       std::memcmp(kept.m_aVertices.data(), built.m_aVertices.data(),
                                   kept.m_aVertices.size() * sizeof(ZrFxVertex)) == 0);
    if (same)
        return;
    LogLine("a draw list was handed over again after a change that did not count");
    std::fprintf(stderr, "ZrFxMovieView: stale draw list in %s\nbefore:\n%safter:\n%s", m_pDef->GetPath().c_str(),
                 kept.ToLines().c_str(), built.ToLines().c_str());
    std::abort();
}

void ZrFxMovieView::BuildDrawList(u32 targetWidth, u32 targetHeight)
{
    m_kDrawList.Clear();
    // A run that restarted the full atlas left the runs before it pointing at cleared pixels: build once more.
    for (int pass = 0; pass < 2 && m_bRootVisible; ++pass) {
        u32 generation = m_spContext->m_pText->GetAtlasGeneration();
        m_kDrawList.Clear();
        f32 scaleX, scaleY, offsetX, offsetY;
        StageTransform(scaleX, scaleY, offsetX, offsetY);
        offsetX += static_cast<f32>(m_kViewport.m_iLeft) * m_kViewport.m_fAspectRatio;
        offsetY += static_cast<f32>(m_kViewport.m_iTop);
        if (m_b3D) {
            // On a plane of the scene: stage pixels, which the renderer takes through twips, view and projection.
            scaleX = scaleY = 1.0f;
            offsetX = offsetY = 0.0f;
            SetDrawListProjection();
        }
        for (u32 node : m_aRootChildren)
            DrawNode(node, m_fRootAlpha / 100.0f, scaleX, scaleY, offsetX, offsetY, false);
        for (u32 node : m_aOnTop) {
            const i32 parent = m_aDefs[node].m_iParent;
            if (parent < 0 || IsVisible(static_cast<u32>(parent)))
                DrawNode(node, parent < 0 ? m_fRootAlpha / 100.0f : GetAlpha(static_cast<u32>(parent)), scaleX, scaleY,
                         offsetX, offsetY, true);
        }
        if (generation == m_spContext->m_pText->GetAtlasGeneration())
            break;
    }
    if (m_kDrawList.m_b3D && targetWidth && targetHeight) {
        m_kDrawList.m_fTargetWidth = static_cast<f32>(targetWidth);
        m_kDrawList.m_fTargetHeight = static_cast<f32>(targetHeight);
    }
    m_kDrawList.Prepare(m_spAtlas.Get(), ZrFxTextEngine::WHITE_U, ZrFxTextEngine::WHITE_V);
}

//-----------------------------------------------------------------------------
// introspection
//-----------------------------------------------------------------------------

bool ZrFxMovieView::GetNodeInfo(const char* path, ZrFxNodeInfo& info) const
{
    std::lock_guard<Lock> lock(m_kLock);
    i32 node = path ? FindNodePath(path) : -1;
    if (node < 0)
        return false;
    const NodeState& state = m_aNodes[node];
    info = ZrFxNodeInfo();
    info.m_strKind = m_aDefs[node].m_strKind;
    GetStageRect(static_cast<u32>(node), info.m_fX, info.m_fY, info.m_fWidth, info.m_fHeight);
    info.m_bVisible = IsVisible(static_cast<u32>(node));
    info.m_uGuiId = state.m_uGuiId;
    info.m_strShownText = GetShownText(static_cast<u32>(node));
    info.m_bFocused = state.m_bFocused;
    info.m_bDisabled = state.m_bDisabled;
    info.m_bHovered = state.m_bHovered;
    info.m_bPressed = state.m_bPressed;
    info.m_uFrame = m_aTimelines[node + 1].m_uFrame;
    info.m_bPlaying = m_aTimelines[node + 1].m_bPlaying;
    info.m_fScroll = state.m_fScroll;
    info.m_kProperties = state.m_kProperties;
    info.m_kListeners = state.m_kListeners;
    info.m_aMethods = state.m_aMethods;
    if (IsButton(state.m_uFamily))
        info.m_strState = state.m_bDisabled ? "disabled" : state.m_strState;
    info.m_strWindow = state.m_strWindow;
    info.m_bTextColor = state.m_bTextColor;
    info.m_uTextColor = state.m_uTextColor;
    return true;
}

bool ZrFxMovieView::GetNodeCenter(const char* path, f32& x, f32& y) const
{
    std::lock_guard<Lock> lock(m_kLock);
    i32 node = path ? FindNodePath(path) : -1;
    if (node < 0)
        return false;
    f32 sx, sy, sw, sh, scaleX, scaleY, offsetX, offsetY;
    GetStageRect(static_cast<u32>(node), sx, sy, sw, sh);
    StageTransform(scaleX, scaleY, offsetX, offsetY);
    x = (offsetX + (sx + sw / 2) * scaleX) / m_kViewport.m_fAspectRatio;
    y = offsetY + (sy + sh / 2) * scaleY;
    return true;
}

//-----------------------------------------------------------------------------
// for node kinds
//-----------------------------------------------------------------------------

void ZrFxMovieView::LogLine(const std::string& text) const
{
    m_spContext->Log("ZrFxMovieView: %s in %s", text.c_str(), m_pDef->GetPath().c_str());
}

i32 ZrFxMovieView::FindChild(i32 parent, const std::string& name) const
{
    if (parent >= static_cast<i32>(m_aDefs.size()))
        return -1;
    for (u32 child : parent < 0 ? m_aRootChildren : m_aDefs[parent].m_aChildren)
        if (m_aDefs[child].m_strName == name)
            return static_cast<i32>(child);
    return -1;
}

i32 ZrFxMovieView::CreateNode(i32 parent, const std::string& name, const ZrFxMovieDef::Template& from, f32 x, f32 y,
                              f32 w, f32 h)
{
    if (parent >= static_cast<i32>(m_aDefs.size()) || (parent >= 0 && m_aNodes[parent].m_bRemoved)) {
        LogLine("no parent to create \"" + name.substr(0, 64) + "\" under");
        return -1;
    }
    if (name.empty() || name.size() > ZrFxMovieDef::MAX_NAME || name.find('.') != std::string::npos) {
        LogLine("\"" + name.substr(0, 64) + "\" is no node name");
        return -1;
    }
    if (i32 existing = FindChild(parent, name); existing >= 0)
        return existing;
    u32 depth = 1;
    for (i32 p = parent; p >= 0; p = m_aDefs[p].m_iParent)
        ++depth;
    const bool sizes = std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h) &&
                       std::fabs(x) <= 65536 && std::fabs(y) <= 65536 && w >= 0 && w <= 65536 && h >= 0 && h <= 65536;
    if (!ZrFxMovieDef::IsKnownKind(from.m_strKind) || depth > 2 * ZrFxMovieDef::MAX_DEPTH || !sizes ||
        from.m_iStyle >= static_cast<i32>(m_pDef->GetStyles().size())) {
        LogLine("cannot create \"" + name.substr(0, 64) + "\" of kind \"" + from.m_strKind.substr(0, 64) + "\"");
        return -1;
    }
    if (m_aDefs.size() >= MAX_LIVE_NODES) {
        LogLine("more than " + std::to_string(MAX_LIVE_NODES) + " nodes; \"" + name.substr(0, 64) + "\" not created");
        return -1;
    }
    ZrFxMovieDef::Node node;
    node.m_strName = name;
    node.m_strKind = from.m_strKind;
    ZrFxMovieDef::ApplyKind(node, false);
    node.m_iStyle = from.m_iStyle;
    node.m_fX = x;
    node.m_fY = y;
    node.m_fWidth = w > 0 ? w : from.m_fWidth;
    node.m_fHeight = h > 0 ? h : from.m_fHeight;
    node.m_strImage = from.m_strImage;
    node.m_bFocusable = node.m_bFocusable || from.m_bFocusable;
    node.m_iParent = parent;
    const u32 index = static_cast<u32>(m_aDefs.size());
    m_aDefs.push_back(std::move(node));
    m_aNodes.emplace_back();
    m_aTimelines.emplace_back();
    (parent < 0 ? m_aRootChildren : m_aDefs[parent].m_aChildren).push_back(index);
    InitNode(index);
    NodeState& state = m_aNodes[index];
    if (m_bFirstFrameDone && state.m_bRegisters && m_uNextId <= m_uNextTextId) {
        state.m_uGuiId = m_uNextId++;
        m_kIds[state.m_uGuiId] = index;
        m_aPendingAnnouncements.push_back(index);
    }
    if (state.m_pKind)
        state.m_pKind->OnCreate(*this, index);
    MarkDirty();
    return static_cast<i32>(index);
}

void ZrFxMovieView::RemoveNode(u32 node)
{
    if (node >= m_aNodes.size() || m_aNodes[node].m_bRemoved)
        return;
    auto& siblings = m_aDefs[node].m_iParent < 0 ? m_aRootChildren : m_aDefs[m_aDefs[node].m_iParent].m_aChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    // The top widgets of the subtree are withdrawn; the game forgets what lies below them with them.
    std::vector<u32> stack{node};
    std::vector<bool> below{false};
    while (!stack.empty()) {
        const u32 n = stack.back();
        const bool underWidget = below.back();
        stack.pop_back();
        below.pop_back();
        NodeState& state = m_aNodes[n];
        const bool widget = state.m_bRegisters && state.m_uGuiId != 0;
        if (widget && !underWidget)
            m_aPendingWithdrawals.push_back(state.m_uGuiId);
        if (state.m_uGuiId)
            m_kIds.erase(state.m_uGuiId);
        state.m_uGuiId = 0;
        if (state.m_bOnTop)
            SetNodeOnTop(n, false);
        state.m_bRemoved = true;
        state.m_bPropVisible = false;
        state.m_upData.reset();
        if (m_iFocus == static_cast<i32>(n))
            SetFocus(-1);
        if (m_iHover == static_cast<i32>(n))
            m_iHover = -1;
        if (m_iPressed == static_cast<i32>(n))
            m_iPressed = -1;
        for (u32 child : m_aDefs[n].m_aChildren) {
            stack.push_back(child);
            below.push_back(underWidget || widget);
        }
    }
    MarkDirty();
}

bool ZrFxMovieView::IsRemoved(u32 node) const { return node >= m_aNodes.size() || m_aNodes[node].m_bRemoved; }

u32 ZrFxMovieView::GetGuiId(u32 node) const { return node < m_aNodes.size() ? m_aNodes[node].m_uGuiId : 0; }

const ZrFxValue* ZrFxMovieView::FindProperty(u32 node, u32 code) const
{
    const std::map<u32, ZrFxValue>& properties = m_aNodes[node].m_kProperties;
    auto found = properties.find(code);
    return found == properties.end() ? nullptr : &found->second;
}

void ZrFxMovieView::FindProperties(u32 node, u32 first, u32 count, const ZrFxValue** out) const
{
    const std::map<u32, ZrFxValue>& properties = m_aNodes[node].m_kProperties;
    auto it = properties.lower_bound(first);
    for (u32 i = 0; i < count; ++i) {
        const bool here = it != properties.end() && it->first == first + i;
        out[i] = here ? &it->second : nullptr;
        if (here)
            ++it;
    }
}

void ZrFxMovieView::StoreProperty(u32 node, u32 code, const ZrFxValue& value)
{
    m_aNodes[node].m_kProperties[code] = value;
    MarkDirty();
}

bool ZrFxMovieView::IsListening(u32 node, u32 code) const
{
    return m_aNodes[node].m_uGuiId && m_aNodes[node].m_kListeners.count(code) != 0;
}

// Each node is looked up once: a deque's index is a call of its own.
void ZrFxMovieView::GetNodeLocal(u32 node, f32& x, f32& y, f32& w, f32& h) const
{
    const NodeState& state = m_aNodes[node];
    const ZrFxMovieDef::Node& def = m_aDefs[node];
    x = state.m_fX;
    y = state.m_fY;
    w = def.m_fWidth;
    h = def.m_fHeight;
}

void ZrFxMovieView::SetNodeLocal(u32 node, f32 x, f32 y, f32 w, f32 h)
{
    NodeState& state = m_aNodes[node];
    ZrFxMovieDef::Node& def = m_aDefs[node];
    state.m_fX = def.m_fX = x;
    state.m_fY = def.m_fY = y;
    def.m_fWidth = std::max(0.0f, w);
    def.m_fHeight = std::max(0.0f, h);
    MarkDirty();
}

void ZrFxMovieView::SetNodeStyle(u32 node, i32 style)
{
    m_aDefs[node].m_iStyle = style < static_cast<i32>(m_pDef->GetStyles().size()) ? style : -1;
    m_aNodes[node].m_kText.m_bFaceValid = false;
    MarkDirty();
}

void ZrFxMovieView::SetNodeVisible(u32 node, bool visible)
{
    NodeState& state = m_aNodes[node];
    const bool shown = visible && !state.m_bRemoved;
    if (state.m_bPropVisible != shown)
        ++m_uChanges;
    state.m_bPropVisible = shown;
    m_bDirty = true;
}

bool ZrFxMovieView::IsNodeDisabled(u32 node) const { return m_aNodes[node].m_bDisabled; }

void ZrFxMovieView::SetNodeFill(u32 node, bool given, u32 rgba)
{
    m_aNodes[node].m_bFillGiven = given;
    m_aNodes[node].m_uFillColor = rgba;
    MarkDirty();
}

void ZrFxMovieView::SetNodeTextColor(u32 node, bool given, u32 rgb)
{
    m_aNodes[node].m_bTextColor = given;
    m_aNodes[node].m_uTextColor = rgb & 0xFFFFFF;
    MarkDirty();
}

void ZrFxMovieView::FocusNode(i32 node, bool byKeys, bool quiet)
{
    if (node >= static_cast<i32>(m_aNodes.size()) || (node >= 0 && m_aNodes[node].m_bRemoved))
        return;
    SetFocus(node, byKeys, quiet);
}

ZrFxKindData* ZrFxMovieView::GetKindData(u32 node) const { return m_aNodes[node].m_upData.get(); }

void ZrFxMovieView::SetKindData(u32 node, std::unique_ptr<ZrFxKindData> data) { m_aNodes[node].m_upData = std::move(data); }

ZrFxNodeKind* ZrFxMovieView::GetNodeKind(u32 node) const { return m_aNodes[node].m_pKind; }

void ZrFxMovieView::SetNodeTextLayout(u32 node, f32 shift, f32 clipWidth, bool wrap)
{
    NodeState& state = m_aNodes[node];
    const f32 clip = std::isfinite(clipWidth) ? std::clamp(clipWidth, 0.0f, 65536.0f) : 0.0f;
    const f32 moved = std::isfinite(shift) ? std::clamp(shift, -65536.0f, 1e6f) : 0.0f;
    if (state.m_fTextShift != moved || state.m_fTextClip != clip || state.m_bTextWrap != wrap)
        MarkDirty();
    state.m_fTextShift = moved;
    state.m_fTextClip = clip;
    state.m_bTextWrap = wrap;
}

f32 ZrFxMovieView::MeasureNodeText(u32 node, const std::string& text)
{
    std::u32string codePoints;
    if (text.empty() || !ZrFxUtf8::ToCodePoints(text, codePoints))
        return 0;
    std::lock_guard<std::recursive_mutex> shared(m_spContext->m_kMutex);
    TextCache scratch;
    ResolveFace(node, 1.0f, scratch);
    if (scratch.m_iFace < 0)
        return 0;
    ZrFxDrawItem item;
    std::vector<ZrFxGlyphQuad> quads;
    m_spContext->m_pText->LayoutRun(scratch.m_iFace, scratch.m_bSlant, scratch.m_uPixels, codePoints, 0, 0, 1e6f, 100,
                                    ZrFxTextEngine::ALIGN_LEFT, item, quads);
    return item.m_fWidth;
}

u32 ZrFxMovieView::GetNodeFrame(u32 node) const { return m_aTimelines[node + 1].m_uFrame; }

bool ZrFxMovieView::IsNodePlaying(u32 node) const { return m_aTimelines[node + 1].m_bPlaying; }

void ZrFxMovieView::StopNode(u32 node) { m_aTimelines[node + 1].m_bPlaying = false; }

void ZrFxMovieView::SetNodeOnTop(u32 node, bool onTop)
{
    NodeState& state = m_aNodes[node];
    if (state.m_bOnTop == onTop || (onTop && state.m_bRemoved))
        return;
    state.m_bOnTop = onTop;
    if (onTop)
        m_aOnTop.push_back(node);
    else
        m_aOnTop.erase(std::remove(m_aOnTop.begin(), m_aOnTop.end(), node), m_aOnTop.end());
    MarkDirty();
}

void ZrFxMovieView::SetNodeTextAlpha(u32 node, f32 alpha)
{
    const f32 a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    if (m_aNodes[node].m_fTextAlpha != a)
        MarkDirty();
    m_aNodes[node].m_fTextAlpha = a;
}
