// ZrGuiInterfaceBuildingIcons: the clickable world icons over the club grounds' buildings and pitches. Least form:
// it keeps one entry per icon added (its owner, caption, anchor, kind, frame, hint key and activity state), answers
// icon ids from 0 up, and raises its four pointer lists when told; drawing the icons comes with its own screen.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrString.h"
#include "gui/ZrGui2dInterface.h"

#include <vector>

class ZrObject;

class ZrGuiInterfaceBuildingIcons : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr i32 NO_ICON = -1;
    struct Entry
    {
        i32 m_iId = NO_ICON;
        ZrObject* m_pOwner = nullptr;
        ZrString8 m_strText;
        f32 m_fScale = 0.0f;
        ZrString8 m_strAnchor;
        u32 m_uKind = 0;
        u32 m_uFrame = 0;
        bool m_bHideWhileOpen = false;
        ZrString8 m_strHint;
        bool m_bEnabled = true;
        bool m_bAlsoDisabled = false;
    };
    // What the clicked, right-clicked, pointed and left lists pass: the icon's entity (its owner here) and id.
    struct Pointer
    {
        ZrObject* m_pEntity;
        i32 m_iId;
    };
    using PointerHandler = void (*)(void* object, const Pointer& pointer);

    // The new icon's id; ids are never reused.
    i32 AddIconToBuilding(ZrObject* owner, const ZrStringBase8& text, f32 scale, const ZrStringBase8& anchor, u32 kind,
                          u32 frame, bool hideWhileOpen, const ZrStringBase8& hint);
    // Unknown ids do nothing.
    void RemoveIconFromBuilding(i32 id);
    void SetActivityIconState(i32 id, bool enabled, bool alsoDisable);
    // The building button's multi-icon frame of the owner's current activity.
    void UpdateBuildingIcon(ZrObject* building, u32 frame);
    u32 GetBuildingIconFrame(const ZrObject* building) const;
    const Entry* FindEntry(i32 id) const;
    u32 GetEntryCount() const { return u32(m_kEntries.size()); }
    u32 GetRemovalCount() const { return m_uRemovals; }

    // The four pointer lists (PointerHandler delegates) and their raising, as the icons' widgets do.
    ZrDelegateList m_kIconClicked;
    ZrDelegateList m_kIconRightClicked;
    ZrDelegateList m_kIconMouseOver;
    ZrDelegateList m_kIconMouseOut;
    static void Raise(ZrDelegateList& list, ZrObject* entity, i32 id);
    static ZrDelegate MakeDelegate(void* object, PointerHandler handler)
    {
        ZrDelegate delegate(object, static_cast<ZrDelegate::Function0>(nullptr));
        delegate.m_pFunction = reinterpret_cast<ZrDelegate::AnyFunction>(handler);
        return delegate;
    }

private:
    std::vector<Entry> m_kEntries;
    std::vector<std::pair<const ZrObject*, u32>> m_kBuildingFrames;
    i32 m_iNextId = 0;
    u32 m_uRemovals = 0;
};
