// ZrDragAndDropComponent: modes and choice, carrying (formation, glides, lifts) and putting down. Sections:
// 1. reflection and settings  2. modes  3. choice  4. input  5. carrying  6. putting down  7. selection notice.
#include "screens/club/ZrDragAndDropComponent.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameInputState.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/ZrGameEvents.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/upgrades/ZrDesiresIconsComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiManager.h"
#include "platform/ZrPlatformTime.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"

#include <algorithm>
#include <cmath>

//-----------------------------------------------------------------------------
// 1. Reflection and settings
//-----------------------------------------------------------------------------

ZR_SETTING_UINT(g_uGuiMiEmpty, "ZR_GUI_MI_EMPTY", ZrSettings::CATEGORY_TUNABLE, 0u);
ZR_SETTING_UINT(g_uGuiMiCursorMouseRightLeft, "ZR_GUI_MI_CURSOR_MOUSE_RIGHT_LEFT", ZrSettings::CATEGORY_TUNABLE, 7u);

namespace
{
using DragComponent = ZrDragAndDropComponent;

const ZrLabel8 DRAG_MODE_NONE("DragAndDropModeNone");
const ZrLabel8 DRAG_MODE_SINGLE("DragAndDropModeSingle");
const ZrLabel8 DRAG_MODE_AREA("DragAndDropModeArea");

// Input-context masks of the subscriptions: the handler runs while the current layer shares a bit.
constexpr u32 DRAG_MASK_CLICK = 0x21;
constexpr u32 DRAG_MASK_CURSOR = 0x3BF;
constexpr u32 DRAG_MASK_AREA_START = 0x1;
constexpr u32 DRAG_MASK_AREA = 0x10;
// The layer the component runs in, and the one it pushes while people are carried.
constexpr u32 DRAG_ACTIVE_LAYERS = 0x31;
constexpr u32 DRAG_CARRYING_LAYER = 32;

void BuildDragAndDrop(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<DragComponent, &DragComponent::GetTopModeLabel>(type, "GetTopModeLabel");
    ZrRttiRegisterMethod<DragComponent, &DragComponent::PopTopMode>(type, "PopMode");
    ZrRttiRegisterMethod<DragComponent, &DragComponent::AddPendingRule>(type, "AddPendingRule");
    ZrRttiRegisterMethod<DragComponent, &DragComponent::PushPendingMode>(type, "PushPendingMode");
}

ZrVec3 DragAdd(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}

ZrVec3 DragSub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

ZrVec3 DragScale(const ZrVec3& a, f32 s)
{
    return ZrVec3(a.m_fX * s, a.m_fY * s, a.m_fZ * s);
}

// The direction flattened on the ground and normalised; the fallback when it has no ground part.
ZrVec3 DragFlat(ZrVec3 v, const ZrVec3& fallback)
{
    v.m_fZ = 0.0f;
    const f32 length = std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY);
    return length > 0.0f ? DragScale(v, 1.0f / length) : fallback;
}

ZrDragAndDropComponent::Leg DragMakeLeg(const ZrVec3& start, const ZrVec3& end, bool towardsHigher)
{
    ZrDragAndDropComponent::Leg leg;
    leg.m_vStart = start;
    leg.m_vEnd = end;
    leg.m_vCurrent = start;
    const f32 speed = g_fFloatSelectedEntitiesTranformationSpeed;
    leg.m_fDuration = speed > 0.0f ? DragSub(end, start).Length() / speed : 0.0f;
    leg.m_bTowardsHigher = towardsHigher;
    return leg;
}

void DragPost(ZrEventId* id, ZrEntity* person, u32 parameter = 0, i32 priority = 0)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    ZrEventMessage message(id, person);
    message.SetParameter(parameter);
    message.SetPriority(priority);
    if (!events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

// The filter icon a player shows now: the last one requested, unless removed since.
u32 DragVisibleFilterFrame(const ZrPlayerBaseEntity* player)
{
    const ZrGuiInterfacePlayerIcons* icons = player->GetPlayerIcons();
    if (!icons)
        return g_uGuiMiEmpty;
    const auto& requests = icons->GetRequests();
    for (auto at = requests.rbegin(); at != requests.rend(); ++at) {
        if (at->m_eKind == ZrGuiInterfacePlayerIcons::REQUEST_FILTER_ICON)
            return at->m_aValues[1];
        if (at->m_eKind == ZrGuiInterfacePlayerIcons::REQUEST_REMOVE_ICON &&
            at->m_aValues[0] == ZrGuiInterfacePlayerIcons::FILTER_ICON_NUMBER)
            return g_uGuiMiEmpty;
    }
    return g_uGuiMiEmpty;
}

void DragInputClicked(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<DragComponent*>(user)->OnEntityClicked(object);
}
void DragInputCursor(void* user, ZrObject*, const ZrVec3& point, bool)
{
    static_cast<DragComponent*>(user)->OnCursorMoved(point);
}
void DragInputAreaStart(void* user, ZrObject*, const ZrVec3& point, bool)
{
    static_cast<DragComponent*>(user)->OnAreaStart(point);
}
void DragInputAreaEnd(void* user, ZrObject*, const ZrVec3& point, bool keep)
{
    static_cast<DragComponent*>(user)->OnAreaEnd(point, keep);
}
// Players of the group "Players" whose scene object shows join the area; leaving ones go.
void DragInputAreaEnter(void* user, ZrObject* object, const ZrVec3&, bool)
{
    auto* self = static_cast<DragComponent*>(user);
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(object);
    if (!player || !player->IsInGroup(ZrLabel8("Players")))
        return;
    DragComponent::EntityList hovered = self->GetHovered();
    if (std::find_if(hovered.begin(), hovered.end(), [&](const ZrRefPtr<ZrEntity>& e) { return e.Get() == player; }) ==
        hovered.end())
        hovered.push_back(ZrRefPtr<ZrEntity>(player));
    self->SetHovered(hovered);
}
void DragInputAreaLeave(void* user, ZrObject* object, const ZrVec3&, bool)
{
    auto* self = static_cast<DragComponent*>(user);
    DragComponent::EntityList hovered = self->GetHovered();
    hovered.erase(std::remove_if(hovered.begin(), hovered.end(),
                                 [&](const ZrRefPtr<ZrEntity>& e) { return e.Get() == object; }),
                  hovered.end());
    self->SetHovered(hovered);
}

f64 DragNowSeconds()
{
    u64 counter = 0;
    return ZrPlatformQueryPerformanceCounter(&counter) ? f64(counter) * 1e-9 : 0.0;
}

// A click on a building is not a click on the ground.
bool DragIsBuilding(ZrObject* object)
{
    const auto* building = dynamic_cast<const ZrRttiGenericClass*>(ZrRttiManager::GetRttiByName("ZrBuildingEntity"));
    return object && building && ZrRttiClass::IsKindOf(object->GetRtti(), building);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDragAndDropComponent, "ZrDragAndDropComponent", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDragAndDropComponent, 6, BuildDragAndDrop)

void ZrDragAndDropComponent::Leg::Advance(f32 dt)
{
    if (IsFinished())
        return;
    m_fElapsed = std::clamp(m_fElapsed + dt, 0.0f, m_fDuration);
    const f32 t = m_fDuration > 0.0f ? m_fElapsed / m_fDuration : 1.0f;
    m_vCurrent = DragAdd(m_vStart, DragScale(DragSub(m_vEnd, m_vStart), t));
}

void ZrDragAndDropComponent::Leg::Reverse()
{
    std::swap(m_vStart, m_vEnd);
    m_bTowardsHigher = !m_bTowardsHigher;
    m_fElapsed = m_fDuration - m_fElapsed;
}

ZrDragAndDropComponent::ZrDragAndDropComponent()
{
    SetName(ZrString8("DragAndDropComponent"));
    PushMode(DRAG_MODE_SINGLE, HANDLER_SINGLE, {});
}

ZrDragAndDropComponent::~ZrDragAndDropComponent()
{
    Subscribe(false);
    if (m_pInputScope)
        ZrGameInputStateScope::Destroy(m_pInputScope);
}

bool ZrDragAndDropComponent::OnActivate()
{
    const bool ok = ZrLevelComponent::OnActivate();
    m_aCarryOffsets = ComputeCarryFormation();
    Subscribe(true);
    return ok;
}

bool ZrDragAndDropComponent::OnDeactivate(bool bulk)
{
    Subscribe(false);
    if (m_pInputScope)
        m_pInputScope->Pop();
    return ZrLevelComponent::OnDeactivate(bulk);
}

void ZrDragAndDropComponent::Subscribe(bool on)
{
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (!input || m_bSubscribed == on)
        return;
    const struct
    {
        ZrInputEventsManager::EEventList m_eList;
        u32 m_uMask;
        ZrInputEventList::Function m_pFunction;
    } lists[] = {
        {ZrInputEventsManager::ON_ENTITY_CLICKED, DRAG_MASK_CLICK, &DragInputClicked},
        {ZrInputEventsManager::ON_CURSOR_MOVED, DRAG_MASK_CURSOR, &DragInputCursor},
        {ZrInputEventsManager::ON_DRAG_START, DRAG_MASK_AREA_START, &DragInputAreaStart},
        {ZrInputEventsManager::ON_DRAG_END, DRAG_MASK_AREA, &DragInputAreaEnd},
        {ZrInputEventsManager::ON_DRAG_OVER_ENTER, DRAG_MASK_AREA, &DragInputAreaEnter},
        {ZrInputEventsManager::ON_DRAG_OVER_LEAVE, DRAG_MASK_AREA, &DragInputAreaLeave},
    };
    for (const auto& list : lists) {
        if (on)
            input->GetEventList(list.m_eList).Subscribe(list.m_uMask, list.m_pFunction, this);
        else
            input->GetEventList(list.m_eList).Unsubscribe(list.m_pFunction, this);
    }
    m_bSubscribed = on;
}

void ZrDragAndDropComponent::Update(ZrUpdateContext& context)
{
    const ZrGameInputState* state = ZrGameInputState::Instance();
    const u32 layer = state ? state->GetCurrentLayer() : ZrGameInputState::DEFAULT_LAYER;
    if (!(layer & DRAG_ACTIVE_LAYERS)) {
        if (GetTopMode().m_uValue != DRAG_MODE_NONE.m_uValue)
            PushMode(DRAG_MODE_NONE, HANDLER_NONE, {});
    } else if (GetTopMode().m_uValue == DRAG_MODE_NONE.m_uValue) {
        PopMode(DRAG_MODE_NONE);
    }
    if (GetHandlerIndex() == HANDLER_NONE) {
        Announce(false, 0, 0);
    } else {
        Choose();
        UpdateSelectionNotice();
    }
    Step(context.GetUpdateTimeDelta());
}

//-----------------------------------------------------------------------------
// 2. Modes
//-----------------------------------------------------------------------------

const ZrDragAndDropComponent::Mode* ZrDragAndDropComponent::CurrentMode() const
{
    if (m_aModeStack.empty())
        return nullptr;
    const auto it = m_kModes.find(m_aModeStack.back());
    return it == m_kModes.end() ? nullptr : &it->second;
}

u32 ZrDragAndDropComponent::GetHandlerIndex() const
{
    const Mode* mode = CurrentMode();
    return mode ? std::min<u32>(mode->m_uHandler, HANDLER_NONE) : HANDLER_NONE;
}

ZrLabel8 ZrDragAndDropComponent::GetTopMode() const
{
    ZrLabel8 label("");
    if (!m_aModeStack.empty())
        label.m_uValue = m_aModeStack.back();
    return label;
}

void ZrDragAndDropComponent::ClearChoiceAndHovered()
{
    const u32 handler = GetHandlerIndex();
    if (handler < HANDLER_NONE)
        m_aChoices[handler].clear();
    m_kHovered.clear();
}

void ZrDragAndDropComponent::PushMode(ZrLabel8 label, u32 handler, const std::vector<Filter>& filters)
{
    ClearChoiceAndHovered();
    Mode& mode = m_kModes[label.m_uValue];
    mode.m_kLabel = label;
    mode.m_uHandler = handler;
    mode.m_kFilters = filters;
    m_aModeStack.erase(std::remove(m_aModeStack.begin(), m_aModeStack.end(), label.m_uValue), m_aModeStack.end());
    m_aModeStack.push_back(label.m_uValue);
}

void ZrDragAndDropComponent::PopMode(ZrLabel8 label)
{
    if (!m_aModeStack.empty() && m_aModeStack.back() == label.m_uValue) {
        ClearChoiceAndHovered();
        m_kModes.erase(label.m_uValue);
        m_aModeStack.pop_back();
        return;
    }
    const auto at = std::find(m_aModeStack.begin(), m_aModeStack.end(), label.m_uValue);
    if (at == m_aModeStack.end())
        return;
    m_kModes.erase(label.m_uValue);
    m_aModeStack.erase(at);
}

void ZrDragAndDropComponent::AddPendingRule(u32 kind, u32 value)
{
    m_kPendingRules.push_back(Filter{kind, value});
}

void ZrDragAndDropComponent::PushPendingMode(u32 label)
{
    ZrLabel8 name("");
    name.m_uValue = label;
    PushMode(name, HANDLER_GROUP, m_kPendingRules);
    m_kPendingRules.clear();
}

//-----------------------------------------------------------------------------
// 3. Choice
//-----------------------------------------------------------------------------

bool ZrDragAndDropComponent::Contains(const EntityList& list, const ZrEntity* entity)
{
    return std::find_if(list.begin(), list.end(), [&](const ZrRefPtr<ZrEntity>& e) { return e.Get() == entity; }) !=
           list.end();
}

void ZrDragAndDropComponent::Remove(EntityList* list, const ZrEntity* entity)
{
    list->erase(std::remove_if(list->begin(), list->end(), [&](const ZrRefPtr<ZrEntity>& e) { return e.Get() == entity; }),
                list->end());
}

bool ZrDragAndDropComponent::IsCandidateOrCarried(const ZrEntity* entity) const
{
    return Contains(m_kCandidates, entity) || Contains(m_kCarried, entity);
}

bool ZrDragAndDropComponent::IsDropped(const ZrEntity* entity) const
{
    return Contains(m_kDropped, entity);
}

void ZrDragAndDropComponent::AddCandidate(ZrEntity* entity)
{
    if (entity && !IsCandidateOrCarried(entity))
        m_kCandidates.push_back(ZrRefPtr<ZrEntity>(entity));
}

u32 ZrDragAndDropComponent::GetFreeCapacity() const
{
    return u32(g_uUintMaxNumDragEntities - u32(m_kCandidates.size()) - u32(m_kCarried.size()));
}

bool ZrDragAndDropComponent::PassesFilter(ZrEntity* entity, const Filter& filter, const EntityList& choice) const
{
    const ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (!player)
        return false;
    switch (filter.m_eKind) {
    case FILTER_TEAM_SECOND_FORM: return player->GetElevenIcon() == filter.m_uValue;
    case FILTER_TEAM_FIRST_FORM: return player->GetTeamIcon() == filter.m_uValue;
    case FILTER_ROLE: return player->GetRoleIcon(false) == filter.m_uValue;
    case FILTER_SAME_VALUE: {
        // Against the first player chosen: the desires icons' value of the mode.
        const ZrPlayerBaseEntity* first = choice.empty() ? nullptr : ZrPlayerBaseEntity::DynamicCast(choice[0].Get());
        const auto* icons = static_cast<const ZrDesiresIconsComponent*>(
            GetLevel() ? GetLevel()->GetComponentByRtti(ZrDesiresIconsComponent::GetStaticRtti()) : nullptr);
        return !first || !icons || icons->ComputeIcon(first, filter.m_uValue) == icons->ComputeIcon(player, filter.m_uValue);
    }
    // Places and exercises come with the club's agents: until then every player shares them.
    case FILTER_SAME_PLACE:
    case FILTER_SAME_EXERCISE:
    default: return true;
    }
}

bool ZrDragAndDropComponent::Passes(ZrEntity* entity, const Mode& mode, const EntityList& choice) const
{
    if (!entity || IsCandidateOrCarried(entity) || IsDropped(entity))
        return false;
    const ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (player && player->IsInInjuredAnimationCondition())
        return false;
    for (const Filter& filter : mode.m_kFilters)
        if (!PassesFilter(entity, filter, choice))
            return false;
    return true;
}

void ZrDragAndDropComponent::Choose()
{
    const Mode* mode = CurrentMode();
    const u32 handler = GetHandlerIndex();
    if (!mode || handler == HANDLER_NONE)
        return;
    EntityList& choice = m_aChoices[handler];
    if (handler == HANDLER_SINGLE) {
        choice.clear();
        for (const ZrRefPtr<ZrEntity>& entity : m_kHovered)
            if (Passes(entity.Get(), *mode, choice)) {
                choice.push_back(entity);
                break;
            }
    } else if (handler == HANDLER_GROUP) {
        choice.clear();
        for (size_t i = 0; i < m_kHovered.size(); ++i) {
            if (Passes(m_kHovered[i].Get(), *mode, choice))
                choice.push_back(m_kHovered[i]);
            else if (i == 0)
                break; // the player the group is chosen around is refused: nothing is chosen
        }
    } else {
        EntityList kept;
        for (const ZrRefPtr<ZrEntity>& entity : choice)
            if (Contains(m_kHovered, entity.Get()) && Passes(entity.Get(), *mode, kept))
                kept.push_back(entity);
        for (const ZrRefPtr<ZrEntity>& entity : m_kHovered)
            if (!Contains(kept, entity.Get()) && Passes(entity.Get(), *mode, kept))
                kept.push_back(entity);
        choice = kept;
    }
}

//-----------------------------------------------------------------------------
// 4. Input
//-----------------------------------------------------------------------------

void ZrDragAndDropComponent::OnEntityClicked(ZrObject* clicked)
{
    const u32 handler = GetHandlerIndex();
    const u32 free = GetFreeCapacity();
    if (handler != HANDLER_NONE && free != 0 && !m_aChoices[handler].empty()) {
        m_kHovered.clear();
        EntityList chosen = m_aChoices[handler];
        for (size_t i = 0; i < chosen.size() && i < free; ++i)
            AddCandidate(chosen[i].Get());
        m_aChoices[handler].clear();
        return;
    }
    if (g_bBoolDragAndDropLeftButtonDropActive && m_kHovered.empty() && !DragIsBuilding(clicked))
        DropAll();
}

void ZrDragAndDropComponent::OnCursorMoved(const ZrVec3& point)
{
    // The ground under the cursor comes from the picker's ground point until the level's ground object is cast.
    m_vCursorPoint = point;
}

void ZrDragAndDropComponent::OnAreaStart(const ZrVec3& point)
{
    m_fAreaStartSeconds = DragNowSeconds();
    m_vAreaStart = point;
    PushMode(DRAG_MODE_AREA, HANDLER_AREA, {});
    Announce(true, 0, 0);
}

void ZrDragAndDropComponent::OnAreaEnd(const ZrVec3& point, bool keep)
{
    const u32 handler = GetHandlerIndex();
    const f32 size = std::fabs(m_vAreaStart.m_fX - point.m_fX) + std::fabs(m_vAreaStart.m_fY - point.m_fY);
    const f64 seconds = DragNowSeconds() - m_fAreaStartSeconds;
    if (handler != HANDLER_NONE) {
        if (!keep && (size > g_fFloatRectangleMinSize || seconds > f64(g_fFloatRectangleMinDuration))) {
            const u32 free = GetFreeCapacity();
            EntityList chosen = m_aChoices[handler];
            for (size_t i = 0; i < chosen.size() && i < free; ++i)
                AddCandidate(chosen[i].Get());
        }
        m_aChoices[handler].clear();
    }
    if (m_kCarried.empty())
        Announce(false, 0, 0);
    PopMode(DRAG_MODE_AREA);
}

//-----------------------------------------------------------------------------
// 5. Carrying
//-----------------------------------------------------------------------------

std::vector<ZrVec3> ZrDragAndDropComponent::ComputeCarryFormation()
{
    const i32 n = g_iIntMaxNumSelectionEntitiesWide;
    const i32 m = i32(g_uUintMaxNumDragEntities);
    const i32 t = n * (n + 1) / 2 - n;
    std::vector<ZrVec3> slots;
    ZrVec3 p(0.0f, 0.0f, g_fFloatMinDragHeight);
    slots.push_back(p);
    i32 count = 1, length = n;
    ZrVec3 step(g_fFloatWidthBetweenSelectedEntities, 0.0f, 0.0f);
    // A row never shorter than one slot: a bad width cannot loop for ever.
    while (count < m && length > 0) {
        step = DragScale(step, -1.0f);
        if (m - t > count) {
            p.m_fX += g_fFloatNewRowWidthOffsetForSelectedEntities;
        } else {
            --length;
            p = DragAdd(p, DragScale(step, 0.5f));
        }
        p.m_fY += g_fFloatNewRowDepthForSelectedEntities;
        p.m_fZ += g_fFloatNewRowHeightForSelectedEntities;
        for (i32 i = 0; i < length; ++i, ++count) {
            if (i > 0)
                p = DragAdd(p, step);
            slots.push_back(p);
        }
    }
    return slots;
}

const ZrDragAndDropComponent::CarryRecord* ZrDragAndDropComponent::FindCarryRecord(const ZrEntity* person) const
{
    const auto it = m_kCarryRecords.find(person);
    return it == m_kCarryRecords.end() ? nullptr : &it->second;
}

void ZrDragAndDropComponent::ChangeSlot(ZrEntity* person, i32 slot)
{
    const u32 slots = u32(m_aCarryOffsets.size());
    auto offset = [&](i32 s) { return s >= 0 && u32(s) < slots ? m_aCarryOffsets[u32(s)] : ZrVec3(0.0f, 0.0f, 0.0f); };
    CarryRecord& record = m_kCarryRecords[person];
    if (record.m_iSlot < 0) {
        ZrVec3 ground = offset(slot);
        ground.m_fZ = 0.0f;
        record.m_kLegs.push_back(DragMakeLeg(ground, offset(slot), true));
        record.m_iSlot = i8(slot);
        return;
    }
    const i32 d = slot > record.m_iSlot ? 1 : -1;
    // Glides still running the other way are undone first.
    while (!record.m_kLegs.empty() && record.m_kLegs.back().m_bTowardsHigher == (d == -1) && record.m_iSlot != slot) {
        Leg& last = record.m_kLegs.back();
        if (last.m_fElapsed > 0.0f && last.m_fElapsed < last.m_fDuration)
            last.Reverse();
        else
            record.m_kLegs.pop_back();
        record.m_iSlot = i8(record.m_iSlot + d);
    }
    while (record.m_iSlot != slot) {
        record.m_kLegs.push_back(DragMakeLeg(offset(record.m_iSlot), offset(record.m_iSlot + d), d == 1));
        record.m_iSlot = i8(record.m_iSlot + d);
    }
}

void ZrDragAndDropComponent::PlaceCarried()
{
    const ZrCamera* camera = GetLevel() ? GetLevel()->GetActiveCamera() : nullptr;
    const ZrVec3 forward = DragFlat(camera ? camera->GetWorldDirection() : ZrVec3(0.0f, 1.0f, 0.0f), ZrVec3(0.0f, 1.0f, 0.0f));
    const ZrVec3 right = DragFlat(camera ? camera->GetWorldRight() : ZrVec3(1.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f));
    const f32 a = g_fFloatDragEntityZRotation;
    const f32 ca = std::cos(a), sa = std::sin(a);
    // Z * C, C with the columns R, F and up.
    const ZrMat3 c(right.m_fX, forward.m_fX, 0.0f, right.m_fY, forward.m_fY, 0.0f, 0.0f, 0.0f, 1.0f);
    const ZrMat3 z(ca, sa, 0.0f, -sa, ca, 0.0f, 0.0f, 0.0f, 1.0f);
    ZrMat3 rotation;
    for (u32 r = 0; r < 3; ++r)
        for (u32 k = 0; k < 3; ++k)
            rotation[r * 3 + k] = z[r * 3] * c[k] + z[r * 3 + 1] * c[3 + k] + z[r * 3 + 2] * c[6 + k];
    for (const ZrRefPtr<ZrEntity>& person : m_kCarried) {
        const CarryRecord* record = FindCarryRecord(person.Get());
        if (!record)
            continue;
        const ZrVec3& o = record->m_vOffset;
        person->SetTranslation(DragAdd(m_vCursorPoint, ZrVec3(o.Dot(right), -o.Dot(forward), o.m_fZ)));
        person->SetRotation(rotation);
    }
}

void ZrDragAndDropComponent::LiftCandidates()
{
    ZrGomapMessageManager& gomap = ZrGomapMessageManager::Get();
    EntityList kept;
    const EntityList candidates = m_kCandidates;
    for (const ZrRefPtr<ZrEntity>& person : candidates) {
        std::vector<ZrGomapMessageManager::Attribute> attributes;
        gomap.DeliverMessage(ZrLabel8("SelectedForDragging"), this, person.Get(), &attributes);
        DragPost(&g_kEventGamePersonSelectedForDragging, person.Get());
        if (ZrGomapMessageManager::ReadFloatAttribute(attributes, ZrLabel8("Success"), 0.0f) == 1.0f) {
            DragPost(&g_kEventGameDragAndDropEntitySelected, person.Get());
            if (!m_pInputScope)
                m_pInputScope = ZrGameInputStateScope::Create();
            if (!m_pInputScope->IsActive())
                m_pInputScope->Push(DRAG_CARRYING_LAYER, 0xFFFFFFFFu);
            kept.push_back(person);
        }
        Remove(&m_kCandidates, person.Get());
    }
    if (kept.empty())
        return;
    const i32 moved = i32(kept.size());
    for (const ZrRefPtr<ZrEntity>& person : m_kCarried)
        ChangeSlot(person.Get(), m_kCarryRecords[person.Get()].m_iSlot + moved);
    for (i32 i = 0; i < moved; ++i)
        ChangeSlot(kept[size_t(i)].Get(), i);
    m_kCarried.insert(m_kCarried.begin(), kept.begin(), kept.end());
    DragPost(&g_kEventGameDragAndDropEntitiesSelected, nullptr);
    Announce(true, u32(m_kCarried.size()), GetCursorFrame());
}

void ZrDragAndDropComponent::Step(f32 dt)
{
    for (auto& [person, record] : m_kCarryRecords) {
        if (record.m_kLegs.empty())
            continue;
        Leg& leg = record.m_kLegs.front();
        leg.Advance(dt);
        record.m_vOffset = leg.m_vCurrent;
        if (leg.IsFinished())
            record.m_kLegs.erase(record.m_kLegs.begin());
    }
    PlaceCarried();
    // Candidates wait while a modal interface is open.
    if (!(ZrGuiManager::Get() && ZrGuiManager::Get()->HasModal()))
        LiftCandidates();
    ProcessPendingDrops();
}

//-----------------------------------------------------------------------------
// 6. Putting down
//-----------------------------------------------------------------------------

void ZrDragAndDropComponent::DropAll()
{
    if (m_kCarried.empty())
        return;
    // Hot spots come with the training exercises' scenes: the ground is the only target so far.
    Drop(nullptr);
    if (m_kCarried.empty() && m_pInputScope)
        m_pInputScope->Pop();
}

void ZrDragAndDropComponent::Drop(ZrEntity* hotSpot)
{
    // Every carried person is eligible until the eligibility rules land; the highest slot leads.
    const EntityList carried = m_kCarried;
    if (carried.empty())
        return;
    const ZrVec3 leaderAt = carried.back()->GetTranslation();
    const ZrVec3 offset = DragSub(m_vCursorPoint, leaderAt);
    for (auto it = carried.rbegin(); it != carried.rend(); ++it)
        PutDown(it->Get(), it == carried.rbegin() ? m_vCursorPoint : DragAdd((*it)->GetTranslation(), offset), hotSpot);
    DragPost(&g_kEventGameDragAndDropEntitiesDropped, nullptr);
    Announce(!m_kCarried.empty(), u32(m_kCarried.size()), GetCursorFrame());
}

void ZrDragAndDropComponent::PutDown(ZrEntity* person, const ZrVec3& point, ZrEntity* hotSpot)
{
    ZrRefPtr<ZrEntity> keep(person);
    const ZrVec3 at = person->GetTranslation();
    person->SetTranslation(ZrVec3(point.m_fX, point.m_fY, at.m_fZ));
    if (!hotSpot)
        ZrGomapMessageManager::Get().SendMessage(ZrLabel8("BeingDroppedOnEmptyPosition"), this, person);
    if (ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(person))
        player->RemoveIcon(0);
    Remove(&m_kDropped, person);
    m_kDropped.push_back(keep);
    m_kPendingDrops.erase(std::remove_if(m_kPendingDrops.begin(), m_kPendingDrops.end(),
                                         [&](const auto& drop) { return drop.first.Get() == person; }),
                          m_kPendingDrops.end());
    m_kPendingDrops.emplace_back(keep, DropRecord{point, ZrRefPtr<ZrEntity>(hotSpot)});
    m_kCarryRecords.erase(person);
    const auto at2 = std::find_if(m_kCarried.begin(), m_kCarried.end(),
                                  [&](const ZrRefPtr<ZrEntity>& e) { return e.Get() == person; });
    if (at2 == m_kCarried.end())
        return;
    const size_t index = size_t(at2 - m_kCarried.begin());
    m_kCarried.erase(at2);
    for (size_t i = index; i < m_kCarried.size(); ++i) {
        const i32 slot = m_kCarryRecords[m_kCarried[i].Get()].m_iSlot;
        if (slot > 0)
            ChangeSlot(m_kCarried[i].Get(), slot - 1);
    }
}

void ZrDragAndDropComponent::ProcessPendingDrops()
{
    // The drop animation comes with the people's animation component: every drop finishes at the next step.
    while (!m_kPendingDrops.empty()) {
        const ZrRefPtr<ZrEntity> person = m_kPendingDrops.front().first;
        const DropRecord record = m_kPendingDrops.front().second;
        m_kPendingDrops.erase(m_kPendingDrops.begin());
        ZrGomapMessageManager& gomap = ZrGomapMessageManager::Get();
        gomap.SendMessage(ZrLabel8("FinishedDrop"), this, person.Get());
        if (!record.m_kTarget) {
            std::vector<ZrGomapMessageManager::Attribute> attributes;
            gomap.DeliverMessage(ZrLabel8("DroppedOnEmptyPosition"), this, person.Get(), &attributes);
            DragPost(&g_kEventGamePersonDroppedOnEmptyPosition, person.Get());
        }
        Remove(&m_kDropped, person.Get());
        if (ZrLevel* level = GetLevel())
            if (auto* stats = static_cast<ZrStatisticsTracker*>(
                    level->GetComponentByRtti(ZrStatisticsTracker::GetStaticRtti())))
                stats->EditStat(ZrString8("ZR_STAT_PICK_AND_DROPS"), 1.0f);
    }
}

//-----------------------------------------------------------------------------
// 7. Selection notice
//-----------------------------------------------------------------------------

void ZrDragAndDropComponent::Announce(bool active, u32 count, u32 frame)
{
    const u32 value = (count & 0xFFFFu) | ((frame & 0x7FFFu) << 16) | (active ? 0x80000000u : 0u);
    if (value == m_uLastSelectionNotice)
        return;
    m_uLastSelectionNotice = value;
    DragPost(&g_kEventGameEventPlayersSelectionChange, nullptr, value);
}

u32 ZrDragAndDropComponent::GetCursorFrame() const
{
    u32 kept = g_uGuiMiEmpty;
    for (const ZrRefPtr<ZrEntity>& person : m_kCarried) {
        const ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(person.Get());
        if (!player)
            continue;
        const u32 frame = DragVisibleFilterFrame(player);
        if (frame == kept)
            continue;
        if (kept != g_uGuiMiEmpty)
            return g_uGuiMiEmpty;
        kept = frame;
    }
    return kept < g_uGuiMiCursorMouseRightLeft ? g_uGuiMiEmpty : kept;
}

void ZrDragAndDropComponent::UpdateSelectionNotice()
{
    const u32 handler = GetHandlerIndex();
    const u32 carried = u32(m_kCarried.size());
    if (handler == HANDLER_SINGLE) {
        Announce(carried > 0, carried, GetCursorFrame());
        return;
    }
    const u32 free = GetFreeCapacity();
    const u32 chosen = u32(m_aChoices[handler].size());
    if (handler == HANDLER_AREA) {
        const bool over = chosen > free;
        DragPost(&g_kEventGameSelectionAreaEffectRequest, nullptr, over ? 1 : 0, over ? 2147483647 : -2147483647 - 1);
        const u32 c = std::min(free, chosen);
        Announce(c > 0, c, GetCursorFrame());
        return;
    }
    const u32 c = free != 0 && chosen != 0 ? std::min(free, chosen) : carried;
    Announce(c > 0, c, GetCursorFrame());
}
