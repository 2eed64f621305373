// ZrGuiWidget: one widget of a GUI layout (panel, button, icon button, button group, text balloon), found by name.
// Until the Flash player runs, a widget keeps what it was asked (texts by property code, visibility, icon, the
// selected button of a group, its handlers and Flash listeners) and a test drives its clicks and selections.
//
// ZrGuiLayout: reads a layout file (an XML tree whose elements with a "name" become widgets of their tag's kind).
#pragma once

#include "core/ZrColor.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

#include <map>
#include <vector>

class ZrXmlNode;

class ZrGuiWidget : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The text properties the interfaces write.
    enum EProperty : u32
    {
        PROPERTY_SECOND_TEXT = 256,
        PROPERTY_TEXT = 512,
    };
    // Called with the widget clicked, or the group whose selection changed.
    using Handler = void (*)(void* user, ZrGuiWidget* widget);

    ZrGuiWidget() = default;
    ZrGuiWidget(const ZrStringBase8& name, const ZrStringBase8& kind) : m_strName(name), m_strKind(kind) {}

    const ZrString8& GetName() const { return m_strName; }
    const ZrString8& GetKind() const { return m_strKind; }
    // Depth first among the descendants (not the widget itself); null when none has the name.
    ZrGuiWidget* FindChild(const ZrStringBase8& name) const;
    void AddChild(ZrGuiWidget* child);
    u32 GetChildCount() const { return u32(m_kChildren.size()); }
    ZrGuiWidget* GetChild(u32 i) const { return i < m_kChildren.size() ? m_kChildren[i].Get() : nullptr; }

    void SetTextProperty(u32 code, const ZrStringBase16& text) { m_kTexts[code] = ZrString16(text); }
    // The empty text for a property never written.
    ZrString16 GetTextProperty(u32 code) const;
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    u32 GetIconIndex() const { return m_uIcon; }
    void SetIconIndex(u32 icon) { m_uIcon = icon; }
    // The text colour; white until set.
    const ZrColor& GetColour() const { return m_kColour; }
    void SetColour(const ZrColor& colour) { m_kColour = colour; }

    // Click handlers (event mask as given); the first one switches the widget's Flash listener on.
    void AddHandler(Handler handler, void* user, i32 mask, u32 listener);
    void RemoveHandler(Handler handler, void* user);
    u32 GetHandlerCount() const { return u32(m_kHandlers.size()); }
    // A click: every handler, in the order they were added.
    void Click();

    // A button group: its selected index and the delegates told when it changes.
    void AddSelectionDelegate(Handler handler, void* user, u32 listener);
    void RemoveSelectionDelegate(Handler handler, void* user);
    u32 GetSelectionDelegateCount() const { return u32(m_kSelectionDelegates.size()); }
    i32 GetSelectedIndex() const { return m_iSelected; }
    void Select(i32 index);

    bool IsListenerEnabled(u32 listener) const;
    void EnableListener(u32 listener, bool enabled);

private:
    struct Delegate
    {
        Handler m_pHandler;
        void* m_pUser;
    };
    static void Remove(std::vector<Delegate>& list, Handler handler, void* user);
    static void Call(const std::vector<Delegate>& list, ZrGuiWidget* widget);

    ZrString8 m_strName;
    ZrString8 m_strKind;
    std::vector<ZrRefPtr<ZrGuiWidget>> m_kChildren;
    std::map<u32, ZrString16> m_kTexts;
    std::vector<Delegate> m_kHandlers;
    std::vector<Delegate> m_kSelectionDelegates;
    std::vector<u32> m_kListeners;
    i32 m_iSelected = -1;
    ZrColor m_kColour;
    u32 m_uIcon = 0;
    bool m_bVisible = true;
    bool m_bEnabled = true;
};

class ZrGuiLayout
{
public:
    // Most widgets one layout makes; a bigger file is refused.
    static constexpr u32 MAX_WIDGETS = 1024;
    static constexpr u32 MAX_DEPTH = 32;

    // The widget named rootPanel in the layout file, with its descendants; null (logged) when the file cannot be
    // read, is too big or has no such widget.
    static ZrRefPtr<ZrGuiWidget> Load(const ZrPath& path, const ZrStringBase8& rootPanel);
    // The same from a parsed tree.
    static ZrRefPtr<ZrGuiWidget> FromTree(const ZrXmlNode* root, const ZrStringBase8& rootPanel);
};
