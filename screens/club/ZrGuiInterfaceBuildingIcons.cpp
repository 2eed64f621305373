// ZrGuiInterfaceBuildingIcons: the kept icon entries and the raising of the pointer lists.
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceBuildingIcons, "ZrGuiInterfaceBuildingIcons", ZrGui2dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceBuildingIcons, 6, nullptr)

i32 ZrGuiInterfaceBuildingIcons::AddIconToBuilding(ZrObject* owner, const ZrStringBase8& text, f32 scale,
                                                   const ZrStringBase8& anchor, u32 kind, u32 frame,
                                                   bool hideWhileOpen, const ZrStringBase8& hint)
{
    Entry entry;
    entry.m_iId = m_iNextId++;
    entry.m_pOwner = owner;
    entry.m_strText = ZrString8(text);
    entry.m_fScale = scale;
    entry.m_strAnchor = ZrString8(anchor);
    entry.m_uKind = kind;
    entry.m_uFrame = frame;
    entry.m_bHideWhileOpen = hideWhileOpen;
    entry.m_strHint = ZrString8(hint);
    m_kEntries.push_back(entry);
    return entry.m_iId;
}

void ZrGuiInterfaceBuildingIcons::RemoveIconFromBuilding(i32 id)
{
    for (auto at = m_kEntries.begin(); at != m_kEntries.end(); ++at) {
        if (at->m_iId == id) {
            m_kEntries.erase(at);
            ++m_uRemovals;
            return;
        }
    }
}

void ZrGuiInterfaceBuildingIcons::SetActivityIconState(i32 id, bool enabled, bool alsoDisable)
{
    for (Entry& entry : m_kEntries) {
        if (entry.m_iId == id) {
            entry.m_bEnabled = enabled;
            entry.m_bAlsoDisabled = alsoDisable;
        }
    }
}

void ZrGuiInterfaceBuildingIcons::UpdateBuildingIcon(ZrObject* building, u32 frame)
{
    for (auto& kept : m_kBuildingFrames) {
        if (kept.first == building) {
            kept.second = frame;
            return;
        }
    }
    m_kBuildingFrames.emplace_back(building, frame);
}

u32 ZrGuiInterfaceBuildingIcons::GetBuildingIconFrame(const ZrObject* building) const
{
    for (const auto& kept : m_kBuildingFrames)
        if (kept.first == building)
            return kept.second;
    return 0;
}

const ZrGuiInterfaceBuildingIcons::Entry* ZrGuiInterfaceBuildingIcons::FindEntry(i32 id) const
{
    for (const Entry& entry : m_kEntries)
        if (entry.m_iId == id)
            return &entry;
    return nullptr;
}

void ZrGuiInterfaceBuildingIcons::Raise(ZrDelegateList& list, ZrObject* entity, i32 id)
{
    Pointer pointer{entity, id};
    list.InvokeEach(
        [](const ZrDelegate& d, void* context) {
            reinterpret_cast<PointerHandler>(d.m_pFunction)(d.m_pObject, *static_cast<const Pointer*>(context));
        },
        &pointer);
}
