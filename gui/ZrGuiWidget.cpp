// ZrGuiWidget: widgets found by name, their recorded state and handlers, and the layout reader.
#include "gui/ZrGuiWidget.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiWidget, "ZrGuiWidget", ZrRefObject, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiWidget, 6,
                             nullptr)

ZrGuiWidget* ZrGuiWidget::FindChild(const ZrStringBase8& name) const
{
    const ZrString8 wanted(name);
    for (const ZrRefPtr<ZrGuiWidget>& child : m_kChildren) {
        if (child->m_strName == wanted)
            return child.Get();
        if (ZrGuiWidget* found = child->FindChild(name))
            return found;
    }
    return nullptr;
}

void ZrGuiWidget::AddChild(ZrGuiWidget* child)
{
    if (child)
        m_kChildren.push_back(ZrRefPtr<ZrGuiWidget>(child));
}

ZrString16 ZrGuiWidget::GetTextProperty(u32 code) const
{
    const auto found = m_kTexts.find(code);
    return found == m_kTexts.end() ? ZrString16() : found->second;
}

void ZrGuiWidget::AddHandler(Handler handler, void* user, i32, u32 listener)
{
    if (m_kHandlers.empty())
        EnableListener(listener, true);
    m_kHandlers.push_back(Delegate{handler, user});
}

void ZrGuiWidget::RemoveHandler(Handler handler, void* user)
{
    Remove(m_kHandlers, handler, user);
}

void ZrGuiWidget::Click()
{
    Call(m_kHandlers, this);
}

void ZrGuiWidget::AddSelectionDelegate(Handler handler, void* user, u32 listener)
{
    if (m_kSelectionDelegates.empty())
        EnableListener(listener, true);
    m_kSelectionDelegates.push_back(Delegate{handler, user});
}

void ZrGuiWidget::RemoveSelectionDelegate(Handler handler, void* user)
{
    Remove(m_kSelectionDelegates, handler, user);
}

void ZrGuiWidget::Select(i32 index)
{
    m_iSelected = index;
    Call(m_kSelectionDelegates, this);
}

bool ZrGuiWidget::IsListenerEnabled(u32 listener) const
{
    return std::find(m_kListeners.begin(), m_kListeners.end(), listener) != m_kListeners.end();
}

void ZrGuiWidget::EnableListener(u32 listener, bool enabled)
{
    const auto found = std::find(m_kListeners.begin(), m_kListeners.end(), listener);
    if (enabled && found == m_kListeners.end())
        m_kListeners.push_back(listener);
    else if (!enabled && found != m_kListeners.end())
        m_kListeners.erase(found);
}

void ZrGuiWidget::Remove(std::vector<Delegate>& list, Handler handler, void* user)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Delegate& d) { return d.m_pHandler == handler && d.m_pUser == user; }),
               list.end());
}

void ZrGuiWidget::Call(const std::vector<Delegate>& list, ZrGuiWidget* widget)
{
    // A handler may remove itself or others: call a copy.
    const std::vector<Delegate> calls = list;
    ZrRefPtr<ZrGuiWidget> hold(widget);
    for (const Delegate& d : calls)
        d.m_pHandler(d.m_pUser, widget);
}

//-----------------------------------------------------------------------------
// ZrGuiLayout
//-----------------------------------------------------------------------------
namespace
{
struct Builder
{
    u32 m_uWidgets = 0;
    bool m_bTooBig = false;

    // The widgets of node's subtree under parent: elements with a "name" become widgets, others are passed through.
    void Build(const ZrXmlNode* node, ZrGuiWidget* parent, u32 depth)
    {
        if (depth > ZrGuiLayout::MAX_DEPTH) {
            m_bTooBig = true;
            return;
        }
        for (u32 i = 0; i < node->GetChildCount() && !m_bTooBig; ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            ZrString16 name;
            ZrGuiWidget* next = parent;
            if (child->GetAttribute(u"name", name)) {
                if (++m_uWidgets > ZrGuiLayout::MAX_WIDGETS) {
                    m_bTooBig = true;
                    return;
                }
                ZrString8 name8, kind8;
                name8.FromString16(name);
                kind8.FromString16(child->GetName());
                next = new ZrGuiWidget(name8, kind8);
                parent->AddChild(next);
            }
            Build(child, next, depth + 1);
        }
    }
};
} // namespace

ZrRefPtr<ZrGuiWidget> ZrGuiLayout::FromTree(const ZrXmlNode* root, const ZrStringBase8& rootPanel)
{
    if (!root)
        return ZrRefPtr<ZrGuiWidget>();
    ZrRefPtr<ZrGuiWidget> top(new ZrGuiWidget(ZrString8(""), ZrString8("layout")));
    Builder builder;
    builder.Build(root, top.Get(), 0);
    ZrString16 rootName;
    ZrRefPtr<ZrGuiWidget> panel(top->FindChild(rootPanel));
    if (builder.m_bTooBig) {
        ZR_LOG_ERROR("%s", "ZrGuiLayout: the layout has too many widgets or levels\n");
        return ZrRefPtr<ZrGuiWidget>();
    }
    // The root element itself may be the panel.
    if (!panel && root->GetAttribute(u"name", rootName)) {
        ZrString8 name8;
        name8.FromString16(rootName);
        if (name8 == ZrString8(rootPanel)) {
            ZrString8 kind8;
            kind8.FromString16(root->GetName());
            panel = new ZrGuiWidget(name8, kind8);
            for (u32 i = 0; i < top->GetChildCount(); ++i)
                panel->AddChild(top->GetChild(i));
        }
    }
    if (!panel)
        ZR_LOG_ERROR("ZrGuiLayout: no panel %s in the layout\n", ZrString8(rootPanel).CStr());
    return panel;
}

ZrRefPtr<ZrGuiWidget> ZrGuiLayout::Load(const ZrPath& path, const ZrStringBase8& rootPanel)
{
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", ZrNarrow(path.ToString16()).CStr(),
                     documents ? "the document could not be read" : "no XML document manager");
        return ZrRefPtr<ZrGuiWidget>();
    }
    return FromTree(root.Get(), rootPanel);
}
