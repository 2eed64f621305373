// ZrFxNodeKind: what a widget kind's nodes add to the runtime's common behaviour (texts, creating methods, pointer,
// drag, wheel and keys, time). One object per kind name, registered by a static object beside its code, so each
// kind lives in its own file and the instance only dispatches.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/flash/ZrFxValue.h"

#include <string>

class ZrFxMovieView;

// A kind's own per-node state, owned by the node.
struct ZrFxKindData
{
    virtual ~ZrFxKindData() = default;
};

// The runtime's button behaviour a widget kind shares: none, a button, a radio button (selected within its group), a
// group of buttons, a check box.
enum EFxFamily : u8 { FAMILY_NONE, FAMILY_BUTTON, FAMILY_RADIO, FAMILY_GROUP, FAMILY_CHECK };

// What the runtime's common behaviour gives a registered kind's nodes, so that a kind of the game declares it where it
// registers instead of the runtime naming it.
struct ZrFxKindTraits
{
    EFxFamily m_eFamily = FAMILY_NONE;
    // Takes the keys' focus unless the movie says otherwise.
    bool m_bFocusable = false;
    // The property whose text is the node's shown text (0: none).
    u32 m_uTextProperty = 0;
};

class ZrFxNodeKind
{
public:
    // Registers the kind under its name (a kind registered twice keeps the first). A registered name is a known kind
    // of the movie files.
    explicit ZrFxNodeKind(const char* kind, const ZrFxKindTraits& traits = ZrFxKindTraits());
    virtual ~ZrFxNodeKind();
    ZrFxNodeKind(const ZrFxNodeKind&) = delete;
    ZrFxNodeKind& operator=(const ZrFxNodeKind&) = delete;
    // Null when no behaviour is registered for the kind.
    static ZrFxNodeKind* Find(const std::string& kind);
    const char* GetKind() const { return m_pKind; }
    const ZrFxKindTraits& GetTraits() const { return m_kTraits; }

    // The node exists with its initial properties (an instance's nodes after all of them, or a created node).
    virtual void OnCreate(ZrFxMovieView& /*view*/, u32 /*node*/) {}
    // A method of the game; true when the kind took it (a code it does not take is only kept by the base).
    virtual bool OnMethod(ZrFxMovieView& /*view*/, u32 /*node*/, u32 /*code*/, const ZrFxValue* /*args*/,
                          u32 /*count*/)
    {
        return false;
    }
    // The game reads a property; true when the kind answers it (else the stored value answers).
    virtual bool OnGetProperty(const ZrFxMovieView& /*view*/, u32 /*node*/, u32 /*code*/, ZrFxValue& /*out*/) const
    {
        return false;
    }
    // A widget inside the node is clicked (pointer or keys); true when the node takes the click in its place.
    // Ancestors are asked from the nearest out, before the clicked widget's own kind.
    virtual bool OnDescendantClick(ZrFxMovieView& /*view*/, u32 /*node*/, u32 /*clicked*/, bool /*byKeys*/)
    {
        return false;
    }
    // The game wrote a property (already stored) or switched a listener on.
    virtual void OnProperty(ZrFxMovieView& /*view*/, u32 /*node*/, u32 /*code*/, const ZrFxValue& /*value*/) {}
    virtual void OnListen(ZrFxMovieView& /*view*/, u32 /*node*/, u32 /*code*/) {}
    // Time passed (after the timelines); the node's own timeline ended (a timeline without loop).
    virtual void OnAdvance(ZrFxMovieView& /*view*/, u32 /*node*/, f32 /*seconds*/) {}
    virtual void OnTimelineEnd(ZrFxMovieView& /*view*/, u32 /*node*/) {}
    // Pointer on the widget node (hit: the node drawn under the pointer, stage pixels). Down and up return true
    // when the kind handled them; a handled up sends no click.
    virtual bool OnPointerDown(ZrFxMovieView& /*view*/, u32 /*node*/, i32 /*hit*/, f32 /*x*/, f32 /*y*/)
    {
        return false;
    }
    virtual void OnDrag(ZrFxMovieView& /*view*/, u32 /*node*/, f32 /*x*/, f32 /*y*/) {}
    virtual bool OnPointerUp(ZrFxMovieView& /*view*/, u32 /*node*/, i32 /*hit*/, f32 /*x*/, f32 /*y*/,
                             bool /*inside*/)
    {
        return false;
    }
    // The pointer moved over the widget node (not while a press drags), after the hover change it made.
    virtual void OnPointerMove(ZrFxMovieView& /*view*/, u32 /*node*/, i32 /*hit*/, f32 /*x*/, f32 /*y*/) {}
    // The pointer came onto the widget node or left it (after the base's events 4 and 5).
    virtual void OnHover(ZrFxMovieView& /*view*/, u32 /*node*/, bool /*over*/) {}
    // A click (pointer or Enter/Space); true replaces the base's event 0.
    virtual bool OnClick(ZrFxMovieView& /*view*/, u32 /*node*/, bool /*byKeys*/) { return false; }
    // The wheel over the node or a descendant; true when taken (ancestors are asked after descendants).
    virtual bool OnWheel(ZrFxMovieView& /*view*/, u32 /*node*/, f32 /*delta*/) { return false; }
    // A key down while the focus is on the node or inside it (focused node first, then its ancestors).
    virtual bool OnKey(ZrFxMovieView& /*view*/, u32 /*node*/, u32 /*flashKey*/, u8 /*specialKeys*/)
    {
        return false;
    }
    // Root functions whose names start with the prefix act on the movie's first node of the kind (null: none);
    // true when the call was taken.
    virtual const char* GetFunctionPrefix() const { return nullptr; }
    virtual bool OnInvoke(ZrFxMovieView& /*view*/, u32 /*node*/, const std::string& /*function*/,
                          const ZrFxValue* /*args*/, u32 /*count*/, ZrFxValue* /*result*/)
    {
        return false;
    }
    // The frame of the node's image strip to draw; false draws the first.
    virtual bool GetImageFrame(const ZrFxMovieView& /*view*/, u32 /*node*/, u32& /*frame*/) const { return false; }
    // The text to draw in place of the node's shown text; false keeps the shown text.
    virtual bool GetDrawnText(const ZrFxMovieView& /*view*/, u32 /*node*/, const std::string& /*shown*/,
                              std::string& /*out*/) const
    {
        return false;
    }

protected:
    // The k-th argument's text; null when it is missing or not a text.
    static const std::string* TextArgument(const ZrFxValue* args, u32 count, u32 k);
    // A plain shape under the parent (sides below 0.001 raised to it); its node, or -1.
    static i32 MakeShape(ZrFxMovieView& view, u32 parent, const std::string& name, f32 x, f32 y, f32 w, f32 h);

private:
    const char* m_pKind;
    ZrFxKindTraits m_kTraits;
    ZrFxNodeKind* m_pNext = nullptr;
};
