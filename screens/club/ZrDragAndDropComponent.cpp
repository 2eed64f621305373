// ZrDragAndDropComponent: modes and choice, carrying (formation, glides, lifts) and putting down. Sections:
// 1. reflection and settings  2. modes  3. choice, hover and highlights  4. input  5. carrying  6. eligibility
// 7. putting down  8. selection notice  9. the level's objects.
#include "screens/club/ZrDragAndDropComponent.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathGraph.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrBaseGuiInterfaceClass.h"
#include "app/ZrCamera.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameInputState.h"
#include "app/ZrGameTimer.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerIconSettings.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/flow/ZrGameDirector.h"
#include "game/presentation/ZrAiAgentEntityHighlightedManager.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiCursor.h"
#include "match/ZrGameEvents.h"
#include "platform/ZrPlatformProcess.h"
#include "platform/ZrPlatformTime.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/club/ZrHighlightEffectController.h"
#include "screens/training/ZrGuiTrainingTips.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseRole.h"
#include "world/ZrMeshBoundaryComponent.h"
#include "world/ZrPersonsContextComponent.h"
#include "world/ZrPlaceComponent.h"
#include "world/ZrTrainingDropGroups.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

//-----------------------------------------------------------------------------
// 1. Reflection and settings
//-----------------------------------------------------------------------------

ZR_SETTING_UINT(g_uGuiMiEmpty, "ZR_GUI_MI_EMPTY", ZrSettings::CATEGORY_TUNABLE, 0u);

namespace
{
using DragComponent = ZrDragAndDropComponent;

const ZrLabel8 DRAG_MODE_NONE("DragAndDropModeNone");
const ZrLabel8 DRAG_MODE_SINGLE("DragAndDropModeSingle");
const ZrLabel8 DRAG_MODE_AREA("DragAndDropModeArea");
const ZrLabel8 DRAG_PLAYERS("Players");
const ZrLabel8 DRAG_TAG_HOT_SPOT("HotSpot");
const ZrLabel8 DRAG_TAG_TRAINING_HOT_SPOT("TrainingExerciseHotSpot");
const ZrLabel8 DRAG_TAG_COLLIDABLE("Collidable");
const ZrLabel8 DRAG_TAG_LIGHT_COLLIDE("LightCollide");
const ZrLabel8 DRAG_GROUND_HEIGHT("GroundHeight");
// The path-graph points people may stand on.
constexpr u32 DRAG_POINT_MASK = ZrPathGraph::FLAG_WALKABLE_BY_PERSON;
// Bits of the leader's point the others' points need not share.
constexpr u32 DRAG_FOLLOWER_IGNORED_BITS = ZrPathGraph::FLAG_CURRENTLY_USED | ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK;

// Input-context masks of the subscriptions: the handler runs while the current layer shares a bit.
constexpr u32 DRAG_MASK_CLICK = 0x21;
constexpr u32 DRAG_MASK_GUI = 0x21;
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
    ZrRttiRegisterMethod<DragComponent, &DragComponent::IsDragging>(type, "IsDragging");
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

// The person's planners hear the message during the call, at the level's game time, and may answer into the data
// (a fresh map when none is given).
ZrRefPtr<ZrGomapAttributesMap> DragTell(const ZrLevel* level, const ZrObject* sender, ZrEntity* person,
                                        const char* message, ZrRefPtr<ZrGomapAttributesMap> data = {})
{
    if (!data)
        data = new ZrGomapAttributesMap();
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    ZrGomapMessageManager::Get().DeliverToGomaps(person, sender, ZrLabel8(message), data.Get(),
                                                 timer ? timer->GetSeconds() : 0.0f);
    return data;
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
void DragInputAreaEnter(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<DragComponent*>(user)->OnAreaEnter(object);
}
void DragInputAreaLeave(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<DragComponent*>(user)->OnAreaLeave(object);
}

f64 DragNowSeconds()
{
    u64 counter = 0;
    return ZrPlatformQueryPerformanceCounter(&counter) ? f64(counter) * 1e-9 : 0.0;
}

// A click on a building, open or closed, is not a click on the ground.
bool DragIsBuilding(ZrObject* object)
{
    return ZrBuildingEntity::DynamicCast(object) != nullptr;
}

void DragInputGuiPressed(void* user, ZrObject*, const ZrVec3&, bool)
{
    static_cast<DragComponent*>(user)->OnGuiPressed();
}

// The path graph's point for the query, or the position itself (no node) while the graph has no such point.
ZrDropPoint DragPointOrPosition(const ZrDropPoint& found, const ZrVec3& position)
{
    if (found.IsNode())
        return found;
    ZrDropPoint point;
    point.m_vPosition = position;
    return point;
}

// A test hook: with BTV_PICK_REPORT naming a file, every frame the component chooses it writes there (a temporary
// file put in place) the frame, how many people are carried, the middle of the figure of the person a click would
// take now in the window (0..1 from the top left) and his name; each click's answer and each lift go to the error
// stream. A window test presses where the person stands at that frame instead of where a screenshot showed him, and
// reads whom the click took and whom the planners let be lifted.
const char* DragReportPath()
{
    static const char* const s_pPath = ZrPlatformGetEnvironment("BTV_PICK_REPORT");
    return s_pPath && *s_pPath ? s_pPath : nullptr;
}

unsigned long long DragReportFrame()
{
    const ZrEngineApplication* application = ZrEngineApplication::Instance();
    return application ? static_cast<unsigned long long>(application->GetFrameCount()) : 0ull;
}

void DragWriteReport(ZrLevel* level, const ZrDragAndDropComponent::EntityList& choice, size_t carried)
{
    const char* const path = DragReportPath();
    if (!path)
        return;
    ZrEntity* person = choice.empty() ? nullptr : choice[0].Get();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    f32 x = -1.0f, y = -1.0f;
    // A standing person's middle lies about 0.9 m above his feet.
    if (person && camera) {
        const ZrVec3 feet = person->GetTranslation();
        if (camera->WorldPointToScreenPoint(ZrVec3(feet.m_fX, feet.m_fY, feet.m_fZ + 0.9f), x, y))
            y = 1.0f - y;
        else
            x = y = -1.0f;
    }
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out)
        return;
    // The name last: a debug name may hold spaces.
    const bool written = std::fprintf(out, "%llu %zu %.4f %.4f %s\n", DragReportFrame(), carried, double(x),
                                      double(y), person ? person->GetDebugName().CStr() : "-") > 0;
    if (std::fclose(out) == 0 && written)
        std::rename(temporary.c_str(), path);
}

// One line of the hook: the frame, the text and the people's names ("nobody" without one).
void DragReportLine(const std::string& text, const ZrDragAndDropComponent::EntityList& people)
{
    if (!DragReportPath())
        return;
    std::string names;
    for (const ZrRefPtr<ZrEntity>& person : people)
        names += std::string(names.empty() ? "" : ", ") + person->GetDebugName().CStr();
    std::fprintf(stderr, "btv pick: frame %llu: %s %s\n", DragReportFrame(), text.c_str(),
                 names.empty() ? "nobody" : names.c_str());
    std::fflush(stderr);
}

void DragReportClick(const ZrObject* clicked, const char* answer, const ZrDragAndDropComponent::EntityList& people)
{
    if (DragReportPath())
        DragReportLine(std::string("the click on ") + (clicked ? clicked->GetDebugName().CStr() : "nothing") + " " +
                           answer,
                       people);
}

const ZrPath3DManager* DragPaths()
{
    const ZrPath3DManager* paths = ZrPath3DManager::Get();
    return paths && paths->IsInitialised() ? paths : nullptr;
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

bool ZrDragAndDropComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    // A level's component is never told that an owner entered the world: the rules come with the level, or the
    // grounds would put anybody down anywhere.
    LoadEligibilityRules();
    return true;
}

bool ZrDragAndDropComponent::OnActivate()
{
    const bool ok = ZrLevelComponent::OnActivate();
    m_aCarryOffsets = ComputeCarryFormation();
    Subscribe(true);
    LoadEligibilityRules();
    return ok;
}

bool ZrDragAndDropComponent::OnDeactivate(bool bulk)
{
    Subscribe(false);
    if (m_pInputScope)
        m_pInputScope->Pop();
    return ZrLevelComponent::OnDeactivate(bulk);
}

void ZrDragAndDropComponent::LoadEligibilityRules()
{
    // A bad or missing rules file says so and leaves no rules: everyone may be put down anywhere.
    m_kEligibilityRules.Load(ZrPath(ZrString16(g_kDragAndDropEligibilityRulesPath)));
}

void ZrDragAndDropComponent::Subscribe(bool on)
{
    // The level's objects: its "GroundHeight" and the hot spots that go.
    ZrLevel* level = on ? GetLevel() : m_pTrackedLevel;
    if (on && level && !m_pTrackedLevel) {
        level->GetObjectAttachedDelegates().Add(ZrDelegate(this, &OnLevelObjectAttached));
        level->GetObjectDetachedDelegates().Add(ZrDelegate(this, &OnLevelObjectDetached));
        m_pTrackedLevel = level;
        if (ZrObject* ground = level->FindEntityByName(ZrString8("GroundHeight"))) {
            if (ZrEntity* entity = ZrEntity::DynamicCast(ground))
                m_kGroundHeight = entity->GetSceneObject();
            else if (ZrRttiClass::IsKindOf(ground->GetRtti(), ZrSceneObject::GetStaticRtti()))
                m_kGroundHeight = static_cast<ZrSceneObject*>(ground);
        }
    } else if (!on && level) {
        level->GetObjectAttachedDelegates().Remove(ZrDelegate(this, &OnLevelObjectAttached));
        level->GetObjectDetachedDelegates().Remove(ZrDelegate(this, &OnLevelObjectDetached));
        m_pTrackedLevel = nullptr;
        m_kGroundHeight = nullptr;
    }
    SubscribeInput(on);
}

void ZrDragAndDropComponent::SubscribeInput(bool on)
{
    // The pointer's lists of the manager there is now; one made after the activation (a run without a window, a
    // test) is joined at the next update, and one that went is never touched again.
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (on ? (!input || input == m_pSubscribedInput) : !m_pSubscribedInput)
        return;
    if (!on && input != m_pSubscribedInput) {
        m_pSubscribedInput = nullptr;
        return;
    }
    const struct
    {
        ZrInputEventsManager::EEventList m_eList;
        u32 m_uMask;
        ZrInputEventList::Function m_pFunction;
    } lists[] = {
        {ZrInputEventsManager::ON_ENTITY_CLICKED, DRAG_MASK_CLICK, &DragInputClicked},
        {ZrInputEventsManager::ON_LEFT_PRESSED_GUI, DRAG_MASK_GUI, &DragInputGuiPressed},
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
    m_pSubscribedInput = on ? input : nullptr;
}

void ZrDragAndDropComponent::Update(ZrUpdateContext& context)
{
    SubscribeInput(true);
    // The camera moving under a still pointer moves the ground point without a cursor notification: the carried
    // people follow the point under the pointer all the same.
    if (ZrInputEventsManager* input = m_pSubscribedInput ? ZrInputEventsManager::Instance() : nullptr;
        input && !m_kCarried.empty() && !input->GetCursorPoint().IsEqual(m_vPointerPoint))
        OnCursorMoved(input->GetCursorPoint());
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
        UpdateHover();
        Choose();
        UpdateHighlights();
        UpdateSelectionNotice();
        DragWriteReport(GetLevel(), m_aChoices[GetHandlerIndex()], m_kCarried.size());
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
    for (const ZrRefPtr<ZrEntity>& entity : EntityList(m_kHovered))
        Unhighlight(entity.Get());
    m_kHovered.clear();
}

void ZrDragAndDropComponent::PushMode(ZrLabel8 label, u32 handler, const FilterList& filters)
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
    if (ZrRefPtr<DragAndDropFilter> filter = DragAndDropFilter::CreateForRule(kind, value))
        m_kPendingRules.push_back(filter);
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

bool ZrDragAndDropComponent::Passes(ZrEntity* entity, const Mode& mode, const EntityList& choice) const
{
    if (!entity || IsCandidateOrCarried(entity) || IsDropped(entity))
        return false;
    const ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (player && player->IsInInjuredAnimationCondition())
        return false;
    for (const ZrRefPtr<DragAndDropFilter>& filter : mode.m_kFilters)
        if (!filter->Accept(entity, choice))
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

ZrHighlightEffectController* ZrDragAndDropComponent::FindHighlights() const
{
    ZrLevel* level = GetLevel();
    return level ? static_cast<ZrHighlightEffectController*>(
                       level->GetComponentByRtti(ZrHighlightEffectController::GetStaticRtti()))
                 : nullptr;
}

void ZrDragAndDropComponent::Highlight(ZrEntity* entity, bool selectable)
{
    ZrHighlightEffectController* highlights = FindHighlights();
    if (!highlights || !entity)
        return;
    const u32 shown = selectable ? ZrHighlightEffectController::STYLE_SELECTABLE
                                 : ZrHighlightEffectController::STYLE_NON_SELECTABLE;
    const u32 other = selectable ? ZrHighlightEffectController::STYLE_NON_SELECTABLE
                                 : ZrHighlightEffectController::STYLE_SELECTABLE;
    highlights->RemoveHighlight(entity, other);
    highlights->RemoveHighlight(entity, ZrHighlightEffectController::STYLE_TIMED_DEFAULT);
    highlights->RequestHighlight(entity, shown);
}

void ZrDragAndDropComponent::Unhighlight(ZrEntity* entity)
{
    ZrHighlightEffectController* highlights = FindHighlights();
    if (!highlights || !entity)
        return;
    for (u32 style : {ZrHighlightEffectController::STYLE_NON_SELECTABLE, ZrHighlightEffectController::STYLE_SELECTABLE,
                      ZrHighlightEffectController::STYLE_NON_DROPPABLE, ZrHighlightEffectController::STYLE_TIMED_DEFAULT})
        highlights->RemoveHighlight(entity, style);
}

ZrEntity* ZrDragAndDropComponent::FindHoveredPlayer() const
{
    ZrLevel* level = GetLevel();
    auto* manager = level ? static_cast<ZrAiAgentEntityHighlightedManager*>(
                                level->GetComponentByRtti(ZrAiAgentEntityHighlightedManager::GetStaticRtti()))
                          : nullptr;
    auto ignored = [&](const ZrEntity* entity) { return IsCandidateOrCarried(entity) || IsDropped(entity); };
    if (manager) {
        ZrAiAgentEntityHighlightedManager::CandidateSet allowed;
        for (const ZrAiAgentEntity* agent : manager->GetHighlighted())
            if (!ignored(agent))
                allowed.insert(agent);
        if (ZrAiAgentEntity* agent = ZrAiAgentEntityHighlightedManager::GetHighlightedEntity(
                manager, DRAG_PLAYERS, g_fFloatDragAndDropHighlightElapseTime, g_fFloatDragAndDropHighlightRange,
                &allowed))
            return agent;
    }
    // The user's players are not agents of the club world yet: the nearest one the cursor's ray meets stands in.
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (!input)
        return nullptr;
    for (const ZrPickHit& hit : input->GetEntityRayHits()) {
        ZrPlayerBaseEntity* player =
            ZrPlayerBaseEntity::DynamicCast(hit.m_pSceneObject ? hit.m_pSceneObject->GetEntity() : nullptr);
        if (player && player->IsInGroup(DRAG_PLAYERS) && !ignored(player))
            return player;
    }
    return nullptr;
}

void ZrDragAndDropComponent::UpdateHover()
{
    const u32 handler = GetHandlerIndex();
    if (handler != HANDLER_SINGLE && handler != HANDLER_GROUP)
        return;
    ZrEntity* found = FindHoveredPlayer();
    EntityList hovered;
    if (found)
        hovered.push_back(ZrRefPtr<ZrEntity>(found));
    ZrLevel* level = GetLevel();
    const ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    auto* director = level ? static_cast<ZrGameDirector*>(level->GetComponentByRtti(ZrGameDirector::GetStaticRtti()))
                           : nullptr;
    if (handler == HANDLER_GROUP && found && camera && director) {
        const ZrVec3 eye = camera->GetTranslation();
        const ZrVec3 toCursor = DragSub(m_vCursorPoint, eye);
        const f32 length = toCursor.Length();
        const ZrVec3 direction = length > 0.0f ? DragScale(toCursor, 1.0f / length) : ZrVec3(0.0f, 0.0f, 0.0f);
        std::vector<ZrEntity*> members;
        director->GetEntitiesInGroup(DRAG_PLAYERS, members);
        // Keyed by the squared distance from the line: a member as far as one already placed is left out.
        std::map<f32, ZrEntity*> byDistance;
        for (ZrEntity* member : members) {
            if (member == found)
                continue;
            const ZrVec3 v = DragSub(member->GetTranslation(), eye);
            const ZrVec3 off = DragSub(v, DragScale(direction, v.Dot(direction)));
            byDistance.emplace(off.SquaredLength(), member);
        }
        for (const auto& [distance, member] : byDistance)
            hovered.push_back(ZrRefPtr<ZrEntity>(member));
    }
    for (const ZrRefPtr<ZrEntity>& entity : m_kHovered)
        if (!Contains(hovered, entity.Get()))
            Unhighlight(entity.Get());
    m_kHovered = hovered;
}

void ZrDragAndDropComponent::UpdateHighlights()
{
    const u32 handler = GetHandlerIndex();
    if (handler == HANDLER_NONE || m_kHovered.empty() || !FindHighlights())
        return;
    const u32 free = GetFreeCapacity();
    const EntityList& choice = m_aChoices[handler];
    if (handler == HANDLER_SINGLE) {
        ZrEntity* first = m_kHovered[0].Get();
        Highlight(first, free != 0 && Contains(choice, first));
        return;
    }
    const size_t taken = std::min<size_t>(free, choice.size());
    for (const ZrRefPtr<ZrEntity>& entity : EntityList(m_kHovered)) {
        const auto at = std::find_if(choice.begin(), choice.end(),
                                     [&](const ZrRefPtr<ZrEntity>& e) { return e.Get() == entity.Get(); });
        const size_t index = size_t(at - choice.begin());
        if (index < taken)
            Highlight(entity.Get(), true);
        else if (handler == HANDLER_AREA || at != choice.end())
            Highlight(entity.Get(), false);
        else
            Unhighlight(entity.Get());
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
        for (const ZrRefPtr<ZrEntity>& entity : EntityList(m_kHovered))
            Unhighlight(entity.Get());
        m_kHovered.clear();
        EntityList chosen = m_aChoices[handler];
        if (chosen.size() > free)
            chosen.resize(free);
        for (const ZrRefPtr<ZrEntity>& person : chosen)
            AddCandidate(person.Get());
        m_aChoices[handler].clear();
        DragReportClick(clicked, "takes", chosen);
        return;
    }
    if (g_bBoolDragAndDropLeftButtonDropActive && m_kHovered.empty() && !DragIsBuilding(clicked)) {
        EntityList putDown = m_kCarried;
        DropAll();
        putDown.erase(std::remove_if(putDown.begin(), putDown.end(),
                                     [&](const ZrRefPtr<ZrEntity>& e) { return Contains(m_kCarried, e.Get()); }),
                      putDown.end());
        DragReportClick(clicked, "puts down", putDown);
        return;
    }
    DragReportClick(clicked, "takes", {});
}

void ZrDragAndDropComponent::OnCursorMoved(const ZrVec3& point)
{
    m_vPointerPoint = point;
    UpdatePlaces();
    m_vCursorPoint = point;
    ZrVec3 taken = point;
    ZrLevel* level = GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    const ZrVec3 eye = camera ? camera->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    // A drop target the pointer is over answers first: its mesh under the cursor, or its outline point nearest the
    // cursor when the ray misses the mesh. Then the ground object gives the height under the cursor; when its ray
    // misses (or there is none) the level's ground plane answers, and without either the picker's point stays.
    f32 cursorX = 0.0f, cursorY = 0.0f;
    const bool cursor = ReadCursor(cursorX, cursorY);
    bool grounded = cursor && ZrMeshBoundaryComponent::FindDropPointInLevel(level, camera, cursorX, cursorY, taken);
    if (!grounded && m_kGroundHeight && camera) {
        const ZrVec3 toCursor = DragSub(m_vCursorPoint, eye);
        const f32 length = toCursor.Length();
        ZrPickResults results(ZrPickResults::PICK_NEAREST);
        if (length > 0.0f && m_kGroundHeight->Pick(eye, DragScale(toCursor, 1.0f / length), results) &&
            results.GetCount() > 0) {
            taken = results.GetHit(0).m_kPoint;
            grounded = true;
        }
    }
    if (!grounded)
        if (const ZrMeshBoundaryComponent* boundary = ZrMeshBoundaryComponent::FindInLevel(level))
            boundary->GetCursorPoint(camera, taken);
    // A collidable object in front of the ground (a wall, a bench) holds the carried people up.
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance()) {
        for (const ZrPickHit& hit : input->GetRayHits()) {
            if (!ZrPickHitHasTag(hit, DRAG_TAG_COLLIDABLE))
                continue;
            if (DragSub(hit.m_kPoint, eye).SquaredLength() < DragSub(taken, eye).SquaredLength())
                taken = hit.m_kPoint;
            break;
        }
    }
    m_vCursorPoint = taken;
}

bool ZrDragAndDropComponent::ReadCursor(f32& x, f32& y) const
{
    const ZrInputManager* pointer = ZrInputManager::Instance();
    return pointer && pointer->GetScreenSpaceCursorPos(&x, &y);
}

void ZrDragAndDropComponent::UpdatePlaces()
{
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (m_kCarried.empty() || !input)
        return;
    const std::vector<ZrPickHit>& hits = input->GetRayHits();
    const bool look = !g_bGameUseTaggedCollisionVolumesDuringDrag ||
                      std::any_of(hits.begin(), hits.end(),
                                  [](const ZrPickHit& hit) { return ZrPickHitHasTag(hit, DRAG_TAG_LIGHT_COLLIDE); });
    // The first open building under the cursor takes the people in; a closed one is passed over.
    ZrBuildingEntity* building = nullptr;
    for (size_t i = 0; look && i < hits.size() && !building; ++i) {
        ZrBuildingEntity* found =
            ZrBuildingEntity::DynamicCast(hits[i].m_pSceneObject ? hits[i].m_pSceneObject->GetEntity() : nullptr);
        if (found && found->IsBuildingOpen())
            building = found;
    }
    for (const ZrRefPtr<ZrEntity>& person : m_kCarried) {
        ZrPlaceComponent* place = ZrPlaceComponent::GetOrCreateComponent(person.Get());
        if (place && building)
            place->SetPlace(building);
        else if (place)
            place->UnsetPlace();
    }
}

void ZrDragAndDropComponent::OnGuiPressed()
{
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    const ZrGuiTrainingTips* tips = ZrGuiTrainingTips::DynamicCast(input ? input->GetHoveredGui() : nullptr);
    if (tips && tips->IsInputFree())
        DropAll();
}

void ZrDragAndDropComponent::OnAreaEnter(ZrObject* object)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(object);
    if (!player || !player->IsInGroup(DRAG_PLAYERS) || !player->GetSceneObject() ||
        !player->GetSceneObject()->Prop_GetVisible())
        return;
    if (!Contains(m_kHovered, player))
        m_kHovered.push_back(ZrRefPtr<ZrEntity>(player));
}

void ZrDragAndDropComponent::OnAreaLeave(ZrObject* object)
{
    ZrEntity* entity = ZrEntity::DynamicCast(object);
    if (!entity || !Contains(m_kHovered, entity))
        return;
    Unhighlight(entity);
    Remove(&m_kHovered, entity);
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
    EntityList kept;
    const EntityList candidates = m_kCandidates;
    for (const ZrRefPtr<ZrEntity>& person : candidates) {
        const ZrRefPtr<ZrGomapAttributesMap> answer = DragTell(GetLevel(), this, person.Get(), "SelectedForDragging");
        DragPost(&g_kEventGamePersonSelectedForDragging, person.Get());
        if (answer->GetAttributeNumber(ZrLabel8("Success")) == 1.0f) {
            DragPost(&g_kEventGameDragAndDropEntitySelected, person.Get());
            if (!m_pInputScope)
                m_pInputScope = ZrGameInputStateScope::Create();
            if (!m_pInputScope->IsActive())
                m_pInputScope->Push(DRAG_CARRYING_LAYER, 0xFFFFFFFFu);
            if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(person.Get()))
                ai->StartCarried();
            kept.push_back(person);
        }
        Remove(&m_kCandidates, person.Get());
    }
    if (!candidates.empty())
        DragReportLine("lifted", kept);
    if (kept.empty())
        return;
    const i32 moved = i32(kept.size());
    for (const ZrRefPtr<ZrEntity>& person : m_kCarried)
        ChangeSlot(person.Get(), m_kCarryRecords[person.Get()].m_iSlot + moved);
    for (i32 i = 0; i < moved; ++i)
        ChangeSlot(kept[size_t(i)].Get(), i);
    // A lifted person is no longer the one the camera follows.
    if (ZrPersonsContextComponent* context = ZrPersonsContextComponent::FindInLevel(GetLevel())) {
        ZrEntity* followed = context->GetCurrentContextPerson();
        if (followed && Contains(kept, followed))
            context->ClearContextPerson();
    }
    m_kCarried.insert(m_kCarried.begin(), kept.begin(), kept.end());
    m_kDroppable.insert(m_kDroppable.end(), kept.begin(), kept.end());
    DragPost(&g_kEventGameDragAndDropEntitiesSelected, nullptr);
    Announce(true, u32(m_kCarried.size()), GetCursorFrame());
}

void ZrDragAndDropComponent::Step(f32 dt)
{
    const bool suspended = GetHandlerIndex() == HANDLER_NONE;
    for (const ZrRefPtr<ZrEntity>& person : m_kCarried)
        person->SetVisible(!suspended);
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
    if (!suspended)
        UpdateFeedback();
    // Candidates wait while a modal interface is open.
    if (!(ZrGuiManager::Get() && ZrGuiManager::Get()->HasModal()))
        LiftCandidates();
    ProcessPendingDrops();
}

//-----------------------------------------------------------------------------
// 6. Eligibility
//-----------------------------------------------------------------------------

ZrDragAndDropComponent::EntityList ZrDragAndDropComponent::GatherTagged(ZrLabel8 tag)
{
    EntityList found;
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (!input)
        return found;
    for (const ZrPickHit& hit : input->GetRayHits()) {
        ZrEntity* entity = hit.m_pSceneObject ? hit.m_pSceneObject->GetEntity() : nullptr;
        if (entity && ZrTagList::HasTag(entity->GetTags(), tag) && !Contains(found, entity))
            found.push_back(ZrRefPtr<ZrEntity>(entity));
    }
    return found;
}

u32 ZrDragAndDropComponent::GetIneligibleFlags(const ZrEntity* person) const
{
    const auto it = m_kIneligible.find(person);
    return it == m_kIneligible.end() ? 0u : it->second;
}

void ZrDragAndDropComponent::UpdateFeedback()
{
    m_kIneligible.clear();
    ZrHighlightEffectController* highlights = FindHighlights();
    if (!highlights)
        return;
    // Over the empty ground everyone counts as droppable: the rules are asked only on a put-down there.
    const EntityList hotSpots = GatherTagged(DRAG_TAG_HOT_SPOT);
    EntityList eligible = hotSpots.empty() ? m_kCarried : EntityList();
    for (const ZrRefPtr<ZrEntity>& hotSpot : hotSpots) {
        ZrDragAndDropEligibilityRules::Result result =
            m_kEligibilityRules.Evaluate(hotSpot.Get(), m_kCarried, GetLevel());
        for (const auto& [person, flags] : result.m_kFlags)
            m_kIneligible[person] |= flags;
        // An exercise's hot spot glows and explains as its drop groups will decide.
        for (const ZrRefPtr<ZrEntity>& person : AdmitToHotSpot(hotSpot.Get(), result.m_kEligible, &m_kIneligible))
            if (!Contains(eligible, person.Get()))
                eligible.push_back(person);
    }
    EntityList droppable;
    for (const ZrRefPtr<ZrEntity>& person : m_kCarried) {
        if (Contains(eligible, person.Get())) {
            if (!Contains(m_kDroppable, person.Get())) {
                RemoveEligibilityFeedback(person.Get());
                highlights->RemoveHighlight(person.Get(), ZrHighlightEffectController::STYLE_NON_DROPPABLE);
            }
            droppable.push_back(person);
            continue;
        }
        if (Contains(m_kDroppable, person.Get()))
            highlights->RequestHighlight(person.Get(), ZrHighlightEffectController::STYLE_NON_DROPPABLE);
        ShowEligibilityFeedback(person.Get());
    }
    m_kDroppable = droppable;
}

void ZrDragAndDropComponent::ShowEligibilityFeedback(ZrEntity* entity)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    if (!player)
        return;
    const u32 flags = GetIneligibleFlags(player);
    const u32 wrongRole = player->GetRoleIcon(true);
    // Each reason replaces the one before: the last set bit shows.
    const u32 frames[] = {
        g_uGuiMiActivityNotDroppableBecauseInjured,
        g_uGuiMiActivityNotDroppableBecauseInjuryRequired,
        wrongRole != ZrPlayerBaseEntity::NO_ICON ? wrongRole : g_uGuiMiActivityNotDroppableBecauseWrongRole,
        g_uGuiMiActivityNotDroppableBecauseNoEnergy,
        g_uGuiMiActivityNotDroppableBecauseMaxEnergy,
        g_uGuiMiActivityNotDroppableBecauseNoMatchingVice,
    };
    u32 frame = g_uGuiMiEmpty;
    for (u32 bit = 0; bit < 6; ++bit)
        if (flags & (1u << bit))
            frame = frames[bit];
    ZrGuiInterfacePlayerIcons* icons = player->GetPlayerIcons();
    if (frame != g_uGuiMiEmpty && icons) {
        icons->ShowDragFeedbackIcon(player, frame);
        icons->ShowDragFeedbackIcon(frame);
    }
    else if (frame == g_uGuiMiEmpty)
        RemoveEligibilityFeedback(player);
}

void ZrDragAndDropComponent::RemoveEligibilityFeedback(ZrEntity* person)
{
    if (ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(person))
        player->RemoveIcon(ZrGuiInterfacePlayerIcons::DRAG_FEEDBACK_ICON_NUMBER);
}

//-----------------------------------------------------------------------------
// 7. Putting down
//-----------------------------------------------------------------------------

void ZrDragAndDropComponent::DropAll()
{
    if (m_kCarried.empty())
        return;
    const EntityList hotSpots = GatherTagged(DRAG_TAG_HOT_SPOT);
    if (hotSpots.empty())
        Drop(nullptr);
    for (size_t i = 0; i < hotSpots.size() && !m_kCarried.empty(); ++i)
        Drop(hotSpots[i].Get());
    if (m_kCarried.empty() && m_pInputScope)
        m_pInputScope->Pop();
}

ZrDragAndDropComponent::EntityList ZrDragAndDropComponent::AdmitToHotSpot(
    ZrEntity* hotSpot, const EntityList& eligible, std::unordered_map<const ZrEntity*, u32>* flags) const
{
    if (!hotSpot || !ZrTagList::HasTag(hotSpot->GetTags(), DRAG_TAG_TRAINING_HOT_SPOT))
        return eligible;
    const ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(GetLevel());
    std::vector<ZrEntity*> candidates;
    for (const ZrRefPtr<ZrEntity>& person : eligible)
        candidates.push_back(person.Get());
    ZrTrainingDropGroups groups;
    ZrTrainingDropRefusals refusals;
    BuildTrainingDropGroups(GetLevel(),
                            manager ? manager->FindRoleIdBasedOnHotSpot(hotSpot) : ZrTrainingExerciseManager::NO_ROLE,
                            candidates, groups, refusals);
    EntityList admitted;
    for (auto it = m_kCarried.rbegin(); it != m_kCarried.rend(); ++it) {
        if (!Contains(eligible, it->Get()) || !TrainingDropGroupsAccept(groups, it->Get()))
            continue;
        CommitTrainingDropPlayer(groups, it->Get());
        admitted.push_back(*it);
    }
    if (flags)
        for (const auto& [person, reasons] : refusals)
            (*flags)[person] |= reasons;
    return admitted;
}

void ZrDragAndDropComponent::Drop(ZrEntity* hotSpot)
{
    const EntityList carried = m_kCarried;
    const ZrDragAndDropEligibilityRules::Result result = m_kEligibilityRules.Evaluate(hotSpot, carried, GetLevel());
    const EntityList admitted = AdmitToHotSpot(hotSpot, result.m_kEligible, nullptr);
    // The highest slot leads: he lands on the path point nearest the cursor, the others keep their offsets from him.
    auto eligible = [&](const ZrEntity* person) { return Contains(admitted, person); };
    auto it = std::find_if(carried.rbegin(), carried.rend(), [&](const ZrRefPtr<ZrEntity>& e) { return eligible(e.Get()); });
    if (it == carried.rend())
        return;
    const ZrPath3DManager* graph = DragPaths();
    const ZrDropPoint leaderPoint = DragPointOrPosition(
        graph ? graph->GetClosestDropPoint(m_vCursorPoint, DRAG_POINT_MASK) : ZrDropPoint(), m_vCursorPoint);
    const ZrVec3 offset = DragSub(leaderPoint.m_vPosition, (*it)->GetTranslation());
    const u32 followerFlags = u32(leaderPoint.m_iStatus) & ~DRAG_FOLLOWER_IGNORED_BITS;
    PutDown(it->Get(), leaderPoint, hotSpot);
    for (++it; it != carried.rend(); ++it) {
        if (!eligible(it->Get()))
            continue;
        const ZrVec3 wanted = DragAdd((*it)->GetTranslation(), offset);
        const ZrDropPoint found = graph && leaderPoint.IsNode()
                                      ? graph->GetClosestDropPointExact(wanted, followerFlags, i32((*it)->m_uObjectId))
                                      : ZrDropPoint();
        PutDown(it->Get(), DragPointOrPosition(found, wanted), hotSpot);
    }
    DragPost(&g_kEventGameDragAndDropEntitiesDropped, nullptr);
    Announce(!m_kCarried.empty(), u32(m_kCarried.size()), GetCursorFrame());
}

void ZrDragAndDropComponent::PutDown(ZrEntity* person, const ZrDropPoint& point, ZrEntity* hotSpot)
{
    ZrRefPtr<ZrEntity> keep(person);
    const ZrVec3 at = person->GetTranslation();
    person->SetTranslation(ZrVec3(point.m_vPosition.m_fX, point.m_vPosition.m_fY, at.m_fZ));
    if (!hotSpot) {
        DragTell(GetLevel(), this, person, "BeingDroppedOnEmptyPosition");
    } else if (ZrTagList::HasTag(hotSpot->GetTags(), DRAG_TAG_TRAINING_HOT_SPOT)) {
        ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
        data->SetAttributeVirtual(ZrLabel8("TrainingExerciseHotSpot"), hotSpot);
        DragTell(GetLevel(), this, person, "BeingDroppedOnTrainingExerciseHotSpot", data);
    }
    Unhighlight(person);
    RemoveEligibilityFeedback(person);
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(person))
        ai->SetDropPoint(point.m_vPosition.m_fZ, point.m_uNode);
    Remove(&m_kDroppable, person);
    Remove(&m_kDropped, person);
    m_kDropped.push_back(keep);
    m_kPendingDrops.erase(std::remove_if(m_kPendingDrops.begin(), m_kPendingDrops.end(),
                                         [&](const auto& drop) { return drop.first.Get() == person; }),
                          m_kPendingDrops.end());
    m_kPendingDrops.emplace_back(keep, DropRecord{point.m_vPosition, ZrRefPtr<ZrEntity>(hotSpot)});
    m_kCarryRecords.erase(person);
    const auto found = std::find_if(m_kCarried.begin(), m_kCarried.end(),
                                    [&](const ZrRefPtr<ZrEntity>& e) { return e.Get() == person; });
    if (found == m_kCarried.end())
        return;
    const size_t index = size_t(found - m_kCarried.begin());
    m_kCarried.erase(found);
    for (size_t i = index; i < m_kCarried.size(); ++i) {
        const i32 slot = m_kCarryRecords[m_kCarried[i].Get()].m_iSlot;
        if (slot > 0)
            ChangeSlot(m_kCarried[i].Get(), slot - 1);
    }
}

const ZrDragAndDropComponent::DropRecord* ZrDragAndDropComponent::FindDropRecord(const ZrEntity* person) const
{
    for (const auto& [dropped, record] : m_kPendingDrops)
        if (dropped.Get() == person)
            return &record;
    return nullptr;
}

void ZrDragAndDropComponent::ProcessPendingDrops()
{
    const ZrPath3DManager* graph = DragPaths();
    for (size_t i = 0; i < m_kPendingDrops.size();) {
        const ZrRefPtr<ZrEntity> person = m_kPendingDrops[i].first;
        // Still landing: the record waits for a later step.
        const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(person.Get());
        if (animation && animation->GetTaskState() == ZrPersonAnimationComponent::TASK_STATE_DROP) {
            ++i;
            continue;
        }
        const DropRecord record = m_kPendingDrops[i].second;
        m_kPendingDrops.erase(m_kPendingDrops.begin() + std::ptrdiff_t(i));
        DragTell(GetLevel(), this, person.Get(), "FinishedDrop");
        const ZrDropPoint point = DragPointOrPosition(
            graph ? graph->GetClosestDropPoint(record.m_vPoint, DRAG_POINT_MASK) : ZrDropPoint(), record.m_vPoint);
        // The point as its path-graph node's index.
        ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
        data->SetAttributeNumber(ZrLabel8("DropPoint"), f32(point.m_uNode));
        if (!record.m_kTarget) {
            DragTell(GetLevel(), this, person.Get(), "DroppedOnEmptyPosition", data);
            DragPost(&g_kEventGamePersonDroppedOnEmptyPosition, person.Get());
        } else if (ZrTagList::HasTag(record.m_kTarget->GetTags(), DRAG_TAG_TRAINING_HOT_SPOT)) {
            data->SetAttributeVirtual(ZrLabel8("TrainingExerciseHotSpot"), record.m_kTarget.Get());
            DragTell(GetLevel(), this, person.Get(), "DroppedOnTrainingExerciseHotSpot", data);
            AssignToHotSpotsExercise(person.Get(), record.m_kTarget.Get());
        }
        Remove(&m_kDropped, person.Get());
        if (ZrLevel* level = GetLevel())
            if (auto* stats = static_cast<ZrStatisticsTracker*>(
                    level->GetComponentByRtti(ZrStatisticsTracker::GetStaticRtti())))
                stats->EditStat(ZrString8("ZR_STAT_PICK_AND_DROPS"), 1.0f);
        // The scan starts again from the first remaining record.
        i = 0;
    }
}

void ZrDragAndDropComponent::AssignToHotSpotsExercise(ZrEntity* person, const ZrEntity* hotSpot)
{
    auto* player = ZrRttiKindCast<ZrPlayerBaseEntity>(person);
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(GetLevel());
    const ZrTrainingExerciseRole* role = manager && player ? manager->FindTrainingExerciseRoleBasedOnHotSpot(hotSpot)
                                                           : nullptr;
    const ZrTrainingExercise* exercise = role ? role->GetTrainingExercise() : nullptr;
    if (!exercise)
        return;
    manager->AssignPlayerToTrainingExercise(player, exercise->GetTrainingExerciseId(),
                                            role->GetTrainingExerciseRoleLabel());
}

//-----------------------------------------------------------------------------
// 8. Selection notice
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

//-----------------------------------------------------------------------------
// 9. The level's objects
//-----------------------------------------------------------------------------

void ZrDragAndDropComponent::OnLevelObjectAttached(void* self, void* object, void*)
{
    auto* drag = static_cast<ZrDragAndDropComponent*>(self);
    auto* scene = static_cast<ZrSceneObject*>(object);
    const ZrEntity* entity = scene->GetEntity();
    if (scene->GetLabel() == DRAG_GROUND_HEIGHT || (entity && entity->GetLabel() == DRAG_GROUND_HEIGHT))
        drag->m_kGroundHeight = scene;
}

void ZrDragAndDropComponent::OnLevelObjectDetached(void* self, void* object, void*)
{
    auto* drag = static_cast<ZrDragAndDropComponent*>(self);
    auto* scene = static_cast<ZrSceneObject*>(object);
    if (drag->m_kGroundHeight.Get() == scene)
        drag->m_kGroundHeight = nullptr;
    // A hot spot that goes turns its pending drops into drops on the empty ground.
    const ZrEntity* entity = scene->GetEntity();
    if (!entity || !ZrTagList::HasTag(entity->GetTags(), DRAG_TAG_HOT_SPOT))
        return;
    for (auto& [person, record] : drag->m_kPendingDrops)
        if (record.m_kTarget.Get() == entity)
            record.m_kTarget = nullptr;
}
