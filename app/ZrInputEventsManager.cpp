// ZrInputEventsManager: the masked event lists, picking through interfaces and ray hits, hover, press, click and
// drag detection, and the class's reflection.
#include "app/ZrInputEventsManager.h"

#include "app/ZrBaseGuiInterfaceClass.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrEntity.h"
#include "app/ZrGameInputState.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "platform/ZrPlatformProcess.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneObject.h"

#include <algorithm>
#include <cstdio>

namespace
{
ZrInputTriggerName s_kMouseLeftDown("MOUSE_LEFT_BUTTON_DOWN");
ZrInputTriggerName s_kMouseLeftPressed("MOUSE_LEFT_BUTTON_PRESSED");
ZrInputTriggerName s_kMouseLeftReleased("MOUSE_LEFT_BUTTON_RELEASED");
ZrInputTriggerName s_kMouseRightDown("MOUSE_RIGHT_BUTTON_DOWN");
ZrInputTriggerName s_kMouseRightPressed("MOUSE_RIGHT_BUTTON_PRESSED");
ZrInputTriggerName s_kMouseRightReleased("MOUSE_RIGHT_BUTTON_RELEASED");

// A literal, not a string object: static strings would be freed after the allocator at exit.
const char* const MATCH_PICK_GROUP = "MatchPick";

void BuildInputEventsManager(ZrRttiGenericClass* type)
{
    using C = ZrInputEventsManager;
    ZrRttiRegisterStaticFunction<&C::IsInitialized>(type, "IsInitialized");
    ZrRttiRegisterStaticFunction<&C::Instance>(type, "Instance");
}

// A test hook: with BTV_PICK_REPORT set, each press of the left button says on the error stream (the engine keeps
// its log in rings) what took it, so that a window test tells a press on a figure from one on the ground or on an
// interface in front of it.
void InputReportPress(const ZrObject* taken, f32 x, f32 y)
{
    static const bool s_bReport = ZrPlatformGetEnvironment("BTV_PICK_REPORT") != nullptr;
    if (!s_bReport)
        return;
    const ZrEngineApplication* application = ZrEngineApplication::Instance();
    std::fprintf(stderr, "btv pick: frame %llu: the press at %.0f %.0f takes %s\n",
                 static_cast<unsigned long long>(application ? application->GetFrameCount() : 0), double(x),
                 double(y), taken ? taken->GetDebugName().CStr() : "nothing");
    std::fflush(stderr);
}

bool Contains(const ZrInputEventsManager::EntitySet& set, const ZrEntity* entity)
{
    for (const ZrRefPtr<ZrEntity>& own : set)
        if (own.Get() == entity)
            return true;
    return false;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrInputEventsManager, "ZrInputEventsManager", ZrRttiObject, RTTI_MODULE_ENGINE,
                     CLASS_INDEX_ZrInputEventsManager, ZR_RTTI_FLAGS_NEVER_CREATED, BuildInputEventsManager)

//-----------------------------------------------------------------------------
// Event lists
//-----------------------------------------------------------------------------

void ZrInputEventList::Apply(const Node& change)
{
    if (change.m_bAdd) {
        m_kNodes.push_back(change);
        return;
    }
    for (auto it = m_kNodes.begin(); it != m_kNodes.end(); ++it) {
        if (it->m_pFunction == change.m_pFunction && it->m_pUser == change.m_pUser) {
            m_kNodes.erase(it);
            return;
        }
    }
}

void ZrInputEventList::Subscribe(u32 mask, Function function, void* user)
{
    const Node node{mask, function, user, true};
    if (m_uDepth)
        m_kPending.push_back(node);
    else
        Apply(node);
}

void ZrInputEventList::Unsubscribe(Function function, void* user)
{
    const Node node{0, function, user, false};
    if (m_uDepth)
        m_kPending.push_back(node);
    else
        Apply(node);
}

void ZrInputEventList::Fire(u32 mask, ZrObject* object, const ZrVec3& point, bool flag)
{
    ++m_uDepth;
    // By index: nodes added during the call wait in the pending list, so the array does not move.
    for (size_t i = 0; i < m_kNodes.size(); ++i)
        if (m_kNodes[i].m_uMask & mask)
            m_kNodes[i].m_pFunction(m_kNodes[i].m_pUser, object, point, flag);
    if (--m_uDepth == 0 && !m_kPending.empty()) {
        std::vector<Node> pending;
        pending.swap(m_kPending);
        for (const Node& change : pending)
            Apply(change);
    }
}

//-----------------------------------------------------------------------------
// Life
//-----------------------------------------------------------------------------

ZrInputEventsManager* ZrInputEventsManager::s_pInstance = nullptr;

bool ZrInputEventsManager::Create()
{
    if (s_pInstance) {
        ZR_LOG_WARNING("ZrInputEventsManager has been already created\n");
        return true;
    }
    s_pInstance = new ZrInputEventsManager();
    return true;
}

void ZrInputEventsManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrInputEventsManager::ZrInputEventsManager() = default;

ZrInputEventsManager::~ZrInputEventsManager() = default;

void ZrInputEventsManager::SetDragOverSet(const EntitySet& set)
{
    m_kDragOver = set;
}

void ZrInputEventsManager::ClearPickingState()
{
    m_kRayHits.clear();
    m_kSecondRayHits.clear();
    m_kHovered.clear();
    m_kPreviousHovered.clear();
    m_kDragOver.clear();
    m_kPreviousDragOver.clear();
}

void ZrInputEventsManager::SetHoveredSet(const EntitySet& set)
{
    m_kHovered = set;
}

//-----------------------------------------------------------------------------
// Interfaces and hit testers
//-----------------------------------------------------------------------------

void ZrInputEventsManager::AddGui(ZrBaseGuiInterfaceClass* gui)
{
    if (!gui)
        return;
    for (const ZrRefPtr<ZrBaseGuiInterfaceClass>& own : m_kGuis) {
        if (own.Get() == gui) {
            ZR_LOG_ERROR("ZrInputEventsManager::AddGui Trying to add an interface already managed\n");
            return;
        }
    }
    auto at = m_kGuis.begin();
    while (at != m_kGuis.end() && (*at)->GetInputPriority() >= gui->GetInputPriority())
        ++at;
    m_kGuis.insert(at, ZrRefPtr<ZrBaseGuiInterfaceClass>(gui));
}

void ZrInputEventsManager::RemoveGui(ZrBaseGuiInterfaceClass* gui)
{
    for (auto it = m_kGuis.begin(); it != m_kGuis.end(); ++it) {
        if (it->Get() == gui) {
            ZrRefPtr<ZrBaseGuiInterfaceClass> keep = *it;
            m_kGuis.erase(it);
            if (m_kHoveredObject.Get() == gui)
                m_kHoveredObject = nullptr;
            return;
        }
    }
}

ZrObject* ZrInputEventsManager::GetHoveredObject() const
{
    return m_kHoveredObject.Get();
}

ZrBaseGuiInterfaceClass* ZrInputEventsManager::GetHoveredGui() const
{
    return ZrBaseGuiInterfaceClass::DynamicCast(m_kHoveredObject.Get());
}

void ZrInputEventsManager::SetHitTester(ZrObject* owner, ZrInputHitTester* tester)
{
    ZrMutexScope lock(m_kLock);
    m_kHitTesters[owner] = tester;
}

void ZrInputEventsManager::RemoveHitTester(ZrObject* owner)
{
    ZrMutexScope lock(m_kLock);
    m_kHitTesters.erase(owner);
}

void ZrInputEventsManager::RemoveHitTesterObject(ZrInputHitTester* tester)
{
    ZrMutexScope lock(m_kLock);
    for (auto it = m_kHitTesters.begin(); it != m_kHitTesters.end();)
        it = it->second == tester ? m_kHitTesters.erase(it) : std::next(it);
}

//-----------------------------------------------------------------------------
// Frame
//-----------------------------------------------------------------------------

ZrEntity* ZrInputEventsManager::AsEntity(ZrObject* object)
{
    return ZrEntity::DynamicCast(object);
}

u32 ZrInputEventsManager::CurrentLayer()
{
    ZrGameInputState* state = ZrGameInputState::Instance();
    return state ? state->GetCurrentLayer() : ZrGameInputState::DEFAULT_LAYER;
}

void ZrInputEventsManager::Fire(EEventList list, ZrObject* object, const ZrVec3& point, bool flag)
{
    m_akLists[list].Fire(CurrentLayer(), object, point, flag);
}

ZrObject* ZrInputEventsManager::Pick(f32 x, f32 y)
{
    if (ZrRendererManager* renderer = ZrRendererManager::Get()) {
        const u32 screenWidth = renderer->GetScreenWidth();
        if (screenWidth)
            x *= f32(renderer->GetStoredWidth()) / f32(screenWidth);
    }
    // Highest input priority first. A filtered interface that is no pointer target (a movie on a model drawn with
    // the depth test) is reached through the ray hits below; one whose filter is off passes over world hits.
    for (const ZrRefPtr<ZrBaseGuiInterfaceClass>& gui : m_kGuis) {
        if (!gui->IsModal() && gui->IsInputTransparent())
            continue;
        if (!gui->IsModal() && !gui->IsPointerTarget() && gui->IsPointerFiltered())
            continue;
        if (gui->HitTest(x, y, &m_kRayHits, !gui->IsPointerFiltered()))
            return gui.Get();
    }
    ZrMutexScope lock(m_kLock);
    if (m_kRayHits.empty())
        return nullptr;
    const ZrString8 matchPickGroup(MATCH_PICK_GROUP);
    for (const bool matchPick : {false, true}) {
        for (const ZrPickHit& hit : m_kRayHits) {
            const bool inMatchPick = hit.m_pElement && ZrCollisionObject::HasGroupName(hit.m_pElement, matchPickGroup);
            if (inMatchPick != matchPick)
                continue;
            ZrSceneObject* sceneObject = hit.m_pSceneObject;
            ZrObject* owner = sceneObject ? (sceneObject->GetEntity() ? static_cast<ZrObject*>(sceneObject->GetEntity())
                                                                      : static_cast<ZrObject*>(sceneObject))
                                          : nullptr;
            if (!owner)
                continue;
            auto tester = m_kHitTesters.find(owner);
            // A movie's pick model carried by an entity (a world icon) has its tester under the model itself.
            if (tester == m_kHitTesters.end() && sceneObject != owner)
                tester = m_kHitTesters.find(sceneObject);
            if (tester == m_kHitTesters.end())
                return owner;
            if (tester->second->HitTest(x, y, &m_kRayHits, false))
                return tester->second->GetHitObject();
        }
    }
    return nullptr;
}

void ZrInputEventsManager::CompareSets(EntitySet& current, EntitySet& previous, ZrInputEventList& enter,
                                       ZrInputEventList& leave, u32 mask)
{
    bool changed = false;
    const ZrVec3 origin(0.0f, 0.0f, 0.0f);
    for (const ZrRefPtr<ZrEntity>& entity : current) {
        if (!Contains(previous, entity.Get())) {
            enter.Fire(mask, entity.Get(), origin);
            changed = true;
        }
    }
    for (const ZrRefPtr<ZrEntity>& entity : previous) {
        if (!Contains(current, entity.Get())) {
            leave.Fire(mask, entity.Get(), origin);
            changed = true;
        }
    }
    if (changed)
        previous = current;
}

void ZrInputEventsManager::UpdateHover(ZrObject* picked)
{
    const ZrVec3 origin(0.0f, 0.0f, 0.0f);
    if (picked != m_kHoveredObject.Get()) {
        ZrRefPtr<ZrObject> old = m_kHoveredObject;
        if (ZrEntity* entity = AsEntity(old.Get()))
            Fire(ON_HOVER_LEAVE_ENTITY, entity, origin);
        else if (ZrBaseGuiInterfaceClass* gui = ZrBaseGuiInterfaceClass::DynamicCast(old.Get()))
            gui->SetHovered(false);
        if (ZrEntity* entity = AsEntity(picked))
            Fire(ON_HOVER_ENTER_ENTITY, entity, origin);
        else if (ZrBaseGuiInterfaceClass* gui = ZrBaseGuiInterfaceClass::DynamicCast(picked)) {
            if (gui->WantsHoverNotifications())
                gui->SetHovered(true);
        }
        m_kHoveredObject = picked;
    } else if (ZrBaseGuiInterfaceClass* gui = ZrBaseGuiInterfaceClass::DynamicCast(picked)) {
        gui->OnHoverContinue();
    }
    CompareSets(m_kHovered, m_kPreviousHovered, m_akLists[ON_HOVER_SET_ENTER], m_akLists[ON_HOVER_SET_LEAVE],
                CurrentLayer());
}

void ZrInputEventsManager::CancelDrag()
{
    m_kDragOver.clear();
    if (m_bDragging) {
        Fire(ON_DRAG_END, nullptr, m_vPressPoint, true);
        m_bDragging = false;
    }
}

void ZrInputEventsManager::FlushPointerState()
{
    if (!m_bPressInProgress)
        return;
    m_bPressInProgress = false;
    Fire(ON_LEFT_RELEASED, AsEntity(m_kHoveredObject.Get()), m_vCursorPoint);
    if (m_bDragging) {
        m_bDragging = false;
        Fire(ON_DRAG_END, nullptr, m_vCursorPoint, false);
    }
}

void ZrInputEventsManager::ClearPendingInput()
{
    m_bPressInProgress = false;
    m_bDragging = false;
    m_kDragOver.clear();
    m_kPreviousDragOver.clear();
    m_kHoveredObject = nullptr;
    m_bForceNotify = true;
}

void ZrInputEventsManager::Update()
{
    Input input;
    if (ZrInputManager* manager = ZrInputManager::Instance())
        manager->GetViewportSpaceCursorPos(&input.m_fX, &input.m_fY);
    input.m_bLeftDown = s_kMouseLeftDown.GetBoolValue();
    input.m_bLeftPressed = s_kMouseLeftPressed.GetBoolValue();
    input.m_bLeftReleased = s_kMouseLeftReleased.GetBoolValue();
    input.m_bRightDown = s_kMouseRightDown.GetBoolValue();
    input.m_bRightPressed = s_kMouseRightPressed.GetBoolValue();
    input.m_bRightReleased = s_kMouseRightReleased.GetBoolValue();
    Step(input);
}

void ZrInputEventsManager::Step(const Input& input)
{
    ZrObject* picked = Pick(input.m_fX, input.m_fY);
    // Each interface routes input to the movie its hit test found (none when it was not hit).
    const std::vector<ZrRefPtr<ZrBaseGuiInterfaceClass>> guis = m_kGuis;
    for (const ZrRefPtr<ZrBaseGuiInterfaceClass>& gui : guis)
        gui->RefreshPicking();
    if (!m_bPressInProgress)
        UpdateHover(picked);
    else if (input.m_bLeftReleased || input.m_bRightReleased || (!input.m_bLeftDown && !input.m_bRightDown))
        m_bPressInProgress = false;
    ZrObject* hovered = m_kHoveredObject.Get();
    ZrBaseGuiInterfaceClass* hoveredGui = ZrBaseGuiInterfaceClass::DynamicCast(hovered);

    if (input.m_bLeftPressed) {
        m_fPressX = input.m_fX;
        m_fPressY = input.m_fY;
        m_vPressPoint = m_vCursorPoint;
    }

    if (m_bDragging) {
        if (!m_bPressInProgress) {
            Fire(ON_DRAG_END, nullptr, m_vCursorPoint, false);
            m_bDragging = false;
        } else {
            CompareSets(m_kDragOver, m_kPreviousDragOver, m_akLists[ON_DRAG_OVER_ENTER],
                        m_akLists[ON_DRAG_OVER_LEAVE], CurrentLayer());
        }
    } else if (m_bPressInProgress && CurrentLayer() == 1 && input.m_bLeftDown &&
               !(hoveredGui && hoveredGui->RefusesDrag())) {
        const f32 limit = ZrSettings::GetFloatUnsafe("ZR_INPUT_MOVEMENT_TO_START_RECTANGLE");
        const f32 dx = input.m_fX - m_fPressX;
        const f32 dy = input.m_fY - m_fPressY;
        if (dx * dx + dy * dy > limit * limit) {
            Fire(ON_DRAG_START, nullptr, m_vPressPoint);
            m_bDragging = true;
        }
    }

    if (input.m_fX != m_fNotifiedX || input.m_fY != m_fNotifiedY || m_bForceNotify) {
        Fire(ON_CURSOR_MOVED, nullptr, m_vCursorPoint);
        m_fNotifiedX = input.m_fX;
        m_fNotifiedY = input.m_fY;
        m_bForceNotify = false;
    }

    if (!m_bPressInProgress) {
        if (input.m_bLeftPressed) {
            InputReportPress(hovered, input.m_fX, input.m_fY);
            if (hoveredGui)
                Fire(ON_LEFT_PRESSED_GUI, nullptr, m_vCursorPoint);
            else
                Fire(ON_LEFT_PRESSED_ENTITY, AsEntity(hovered), m_vCursorPoint);
        }
        if (input.m_bLeftReleased) {
            Fire(ON_LEFT_RELEASED, AsEntity(hovered), m_vCursorPoint);
            if (!hoveredGui && hovered == picked)
                Fire(ON_ENTITY_CLICKED, AsEntity(hovered), m_vCursorPoint);
        }
        if (input.m_bRightReleased && !hoveredGui && hovered == picked)
            Fire(ON_RIGHT_CLICKED, AsEntity(hovered), m_vCursorPoint);
    }
    if (input.m_bLeftPressed || input.m_bRightPressed)
        m_bPressInProgress = true;
}
