// ZrLevel: the dispatching attach and detach with their helpers, the main activity, scene instances and modules,
// scene objects and their engine roots, the update order, the teardown and the class's reflection.
#include "app/ZrLevel.h"

#include "app/ZrCamera.h"
#include "app/ZrDeferredRelease.h"
#include "app/ZrEntity.h"
#include "app/ZrGameTimer.h"
#include "app/ZrRendererManager.h"
#include "app/ZrScreen.h"
#include "core/ZrLogger.h"
#include "engine/main/EnSystem.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "render/ZrRenderClick.h"
#include "render/ZrShadowGenerator.h"
#include "render/ZrShadowManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <iterator>

extern u32 g_uGameTimerStartYear;
extern u32 g_uGameTimerStartMonth;
extern u32 g_uGameTimerStartDay;
extern u32 g_uGameTimerStartHour;

// What the level made for one scene instance: the instance's modules join the level through it, with the helpers
// that were enabled when the instance was attached.
class ZrLevel::SceneLink : public ZrRefObject, public ZrSceneInstanceListener
{
public:
    SceneLink(ZrLevel* level, ZrSceneInstance* instance, ZrActivity* activity)
        : m_pLevel(level), m_kInstance(instance), m_kActivity(activity)
    {
    }
    // Internal: its class record is never looked up by name.
    ZrRttiVirtualClass* GetRtti() const override { return ZrRefObject::GetStaticRtti(); }

    void OnModuleActivated(ZrLinkProvider::Module* module) override
    {
        m_pLevel->AttachModule(module, &m_kHelpers, m_kActivity.Get());
    }
    void OnModuleLeaving(ZrLinkProvider::Module* module) override { m_pLevel->DetachModule(module); }

    ZrLevel* m_pLevel;
    ZrRefPtr<ZrSceneInstance> m_kInstance;
    ZrRefPtr<ZrActivity> m_kActivity;
    AttachHelpers m_kHelpers;
};

namespace
{
ZrActivity* LevelActivityAt(const ZrPriorityCollection& activities, u32 index)
{
    return static_cast<ZrActivity*>(activities.GetMainEntry(index).m_pObject);
}

bool IsOfClass(ZrObject* object, ZrRttiVirtualClass* type)
{
    return ZrRttiClass::IsKindOf(object->GetRtti(), type);
}

void BuildLevel(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrLevel, &ZrLevel::GetGameTimer>(type, "GetGameTimer");
    ZrRttiRegisterMethod<ZrLevel, &ZrLevel::FindEntityByName>(type, "GetSceneObjectByName");
    ZrRttiRegisterMethod<ZrLevel, &ZrLevel::GetGameplayInterpreter>(type, "GetGameplayInterpreter");
    ZrRttiRegisterMethod<ZrLevel, &ZrLevel::GetActiveCamera>(type, "GetActiveCamera");
    ZrRttiRegisterMethod<ZrLevel, &ZrLevel::GetMainActivity>(type, "GetMainActivity");
    ZrRttiRegisterMethod<ZrLevel, &ZrLevel::SetActiveCamera>(type, "SetActiveCamera");
    ZrRttiRegisterMethod<ZrLevel, &ZrLevel::GetActivityByName>(type, "GetActivityByName");
    ZrRttiRegisterMethod<ZrLevel, &ZrLevel::GetScreen>(type, "GetScreen");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevel, "ZrLevel", ZrComponentsTarget, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrLevel, 6,
                             BuildLevel)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevel::AttachHelper, "ZrLevel::AttachHelper", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrLevel_AttachHelper, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevel::AttachHelpers, "ZrLevel::AttachHelpers", ZrRttiVirtualObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrLevel_AttachHelpers, 6, nullptr)

//-----------------------------------------------------------------------------
// attach helpers
//-----------------------------------------------------------------------------

bool ZrLevel::AttachHelper::PreAttach(ZrLevel*, ZrObject*)
{
    return true;
}

void ZrLevel::AttachHelper::PostAttach(ZrLevel*, ZrObject*) {}

void ZrLevel::AttachHelpers::Add(AttachHelper* helper)
{
    if (helper)
        m_kHelpers.emplace_back(helper);
}

bool ZrLevel::AttachHelpers::PreAttach(ZrLevel* level, ZrObject* object) const
{
    for (const ZrRefPtr<AttachHelper>& helper : m_kHelpers)
        if (!helper->PreAttach(level, object))
            return false;
    return true;
}

void ZrLevel::AttachHelpers::PostAttach(ZrLevel* level, ZrObject* object) const
{
    for (const ZrRefPtr<AttachHelper>& helper : m_kHelpers)
        helper->PostAttach(level, object);
}

//-----------------------------------------------------------------------------
// construction and teardown
//-----------------------------------------------------------------------------

ZrLevel::ZrLevel(ZrScreen* screen)
    : m_pScreen(screen), m_kGameTimer(new ZrGameTimer()), m_kGameplayInterpreter(new ZrGameplayInterpreter())
{
    m_kGameTimer->SetStartDate(
        ZrDate(g_uGameTimerStartYear, g_uGameTimerStartMonth, g_uGameTimerStartDay, g_uGameTimerStartHour));
    CreateMainActivity();
}

ZrLevel::~ZrLevel()
{
    m_kDestroying.Invoke2Pointers(this, nullptr);
    DetachAll();
}

void ZrLevel::OnShutdown()
{
    DetachAll();
    ZrComponentsTarget::OnShutdown();
}

void ZrLevel::DetachAll()
{
    while (!m_kModules.empty()) {
        ZrRefPtr<ZrLinkProvider::Module> module = m_kModules.back();
        m_kModules.pop_back();
        for (u32 i = 0; i < module->GetElementCount(); ++i)
            Detach(module->GetElement(i));
    }
    while (!m_kSceneLinks.empty()) {
        ZrRefPtr<SceneLink> link = m_kSceneLinks.back();
        m_kSceneLinks.pop_back();
        link->m_kInstance->RemoveListener(link.Get(), false);
    }
    DetachAllComponents(true);
    DetachAllActivities();
    while (!m_kSceneObjects.empty()) {
        ZrRefPtr<ZrSceneObject> object = m_kSceneObjects.back();
        m_kSceneObjects.pop_back();
        if (!object->OnDetach(this, true))
            ZR_LOG_WARNING("Cannot detach %s from %s\n", object->GetDebugName().CStr(), GetDebugName().CStr());
        m_kObjectDetached.Invoke2Pointers(object.Get(), this);
    }
    StopRendering();
    StopShadows();
    // Clicks detached in bulk stayed registered until here.
    m_kRenderClicks.clear();
    m_kRenderViewNames.clear();
}

//-----------------------------------------------------------------------------
// dispatch
//-----------------------------------------------------------------------------

bool ZrLevel::Attach(ZrObject* object, const AttachHelpers* helpers, ZrActivity* activity)
{
    if (!object)
        return false;
    if (!activity) {
        if (!m_kMainActivity)
            CreateMainActivity();
        activity = m_kMainActivity.Get();
    }
    if (helpers && !helpers->PreAttach(this, object))
        return false;
    bool attached = true;
    if (IsOfClass(object, ZrEntity::GetStaticRtti())) {
        ZrEntity* entity = static_cast<ZrEntity*>(object);
        entity->PrepareLevelAttach();
        attached = activity && activity->AttachEntity(entity);
    } else if (IsOfClass(object, ZrSceneObject::GetStaticRtti())) {
        attached = AttachEntity(static_cast<ZrSceneObject*>(object));
    } else if (IsOfClass(object, ZrActivity::GetStaticRtti())) {
        attached = AttachActivity(static_cast<ZrActivity*>(object));
    } else if (IsOfClass(object, ZrComponent::GetStaticRtti())) {
        attached = AttachComponent(static_cast<ZrComponent*>(object), 0);
    } else if (IsOfClass(object, ZrSceneInstance::GetStaticRtti())) {
        attached = AttachSceneInstance(static_cast<ZrSceneInstance*>(object), helpers, activity);
    }
    if (!attached) {
        ZR_LOG_ERROR("Cannot attach %s to the level. Skipped\n", object->GetDebugName().CStr());
        return false;
    }
    if (helpers)
        helpers->PostAttach(this, object);
    return true;
}

bool ZrLevel::Detach(ZrObject* object)
{
    if (!object)
        return false;
    bool detached = true;
    if (IsOfClass(object, ZrEntity::GetStaticRtti())) {
        ZrEntity* entity = static_cast<ZrEntity*>(object);
        if (ZrActivity* activity = entity->GetActivity())
            detached = activity->DetachEntity(entity);
    } else if (IsOfClass(object, ZrSceneObject::GetStaticRtti())) {
        detached = DetachEntity(static_cast<ZrSceneObject*>(object));
    } else if (IsOfClass(object, ZrActivity::GetStaticRtti())) {
        detached = DetachActivity(static_cast<ZrActivity*>(object));
    } else if (IsOfClass(object, ZrComponent::GetStaticRtti())) {
        detached = DetachComponent(static_cast<ZrComponent*>(object));
    } else if (IsOfClass(object, ZrSceneInstance::GetStaticRtti())) {
        detached = DetachSceneInstance(static_cast<ZrSceneInstance*>(object));
    }
    if (!detached)
        ZR_LOG_ERROR("Cannot detach %s from the level\n", object->GetDebugName().CStr());
    return detached;
}

//-----------------------------------------------------------------------------
// activities
//-----------------------------------------------------------------------------

bool ZrLevel::CreateMainActivity()
{
    ZrRefPtr<ZrActivity> activity(new ZrActivity());
    activity->SetName(ZrString8("MainActivity"));
    if (!AttachActivity(activity.Get()))
        return false;
    if (m_kMainActivity)
        DetachActivity(m_kMainActivity.Get());
    m_kMainActivity = activity;
    // Its engine camera needs the engine: a level of a headless tool without one has no camera.
    if (EnIsEngineStarted()) {
        ZrRefPtr<ZrCamera> camera(new ZrCamera());
        if (activity->AttachEntity(camera.Get()))
            SetActiveCamera(camera.Get());
    }
    m_kHeldObject = nullptr;
    return true;
}

void ZrLevel::SetActiveCamera(ZrCamera* camera)
{
    if (camera)
        m_kActiveCamera = camera;
}

void ZrLevel::SetOverrideCamera(ZrCamera* camera)
{
    m_kOverrideCamera = camera == m_kActiveCamera.Get() ? nullptr : camera;
}

ZrCamera* ZrLevel::GetRenderCamera() const
{
    return m_kOverrideCamera ? m_kOverrideCamera.Get() : m_kActiveCamera.Get();
}

bool ZrLevel::AttachActivity(ZrActivity* activity)
{
    if (!activity)
        return false;
    if (!m_kActivities.Add(activity, 0)) {
        ZR_LOG_ERROR("Cannot attach %s to %s\n", activity->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    ZrRefPtr<ZrActivity> keep(activity);
    activity->SetLevel(this);
    if (!activity->OnLevelAttach()) {
        ZR_LOG_ERROR("Cannot attach %s to %s because it failed its initialization\n",
                     activity->GetDebugName().CStr(), GetDebugName().CStr());
        m_kGameplayInterpreter->UnregisterObject(activity, nullptr);
        m_kActivities.Remove(activity);
        activity->SetLevel(nullptr);
        return false;
    }
    m_kActivityAttached.Invoke2Pointers(activity, this);
    return true;
}

bool ZrLevel::DetachActivity(ZrActivity* activity)
{
    if (!activity)
        return false;
    ZrRefPtr<ZrActivity> keep(activity);
    const bool removed = m_kActivities.Remove(activity);
    const bool shut = removed && activity->OnLevelDetach(false);
    if (removed)
        activity->SetLevel(nullptr);
    if (!shut) {
        ZR_LOG_ERROR("Cannot detach %s from %s\n", activity->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    if (m_kMainActivity.Get() == activity)
        m_kMainActivity = nullptr;
    m_kActivityDetached.Invoke2Pointers(activity, this);
    return true;
}

void ZrLevel::DetachAllActivities()
{
    const u32 count = m_kActivities.GetMainCount();
    for (u32 i = 0; i < count && i < m_kActivities.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kActivities.GetMainEntry(i);
        ZrActivity* activity = LevelActivityAt(m_kActivities, i);
        if (!entry.IsLive() || activity->GetLevel() != this)
            continue;
        if (!activity->OnLevelDetach(true))
            ZR_LOG_ERROR("Cannot detach %s from %s\n", activity->GetDebugName().CStr(), GetDebugName().CStr());
        activity->SetLevel(nullptr);
        m_kActivityDetached.Invoke2Pointers(activity, this);
    }
    // Pending activities (attached during a pass) never saw the level's update; they only lose the level.
    for (u32 i = 0; i < m_kActivities.GetPendingCount(); ++i) {
        ZrActivity* activity = static_cast<ZrActivity*>(m_kActivities.GetPendingEntry(i).m_pObject);
        if (activity->GetLevel() == this)
            activity->SetLevel(nullptr);
    }
    m_kActivities.ClearMain();
    m_kMainActivity = nullptr;
}

ZrActivity* ZrLevel::GetActivityByName(const ZrString8& name) const
{
    return static_cast<ZrActivity*>(m_kActivities.FindByName(name));
}

//-----------------------------------------------------------------------------
// scene instances and modules
//-----------------------------------------------------------------------------

ZrLevel::SceneLink* ZrLevel::FindSceneLink(const ZrSceneInstance* instance) const
{
    for (const ZrRefPtr<SceneLink>& link : m_kSceneLinks)
        if (link->m_kInstance.Get() == instance)
            return link.Get();
    return nullptr;
}

ZrSceneInstance* ZrLevel::FindSceneInstance(ZrLabel8 label) const
{
    for (const ZrRefPtr<SceneLink>& link : m_kSceneLinks)
        if (link->m_kInstance && link->m_kInstance->GetLabel().m_uValue == label.m_uValue)
            return link->m_kInstance.Get();
    return nullptr;
}

bool ZrLevel::AttachSceneInstance(ZrSceneInstance* instance, const AttachHelpers* helpers, ZrActivity* activity)
{
    if (!instance)
        return false;
    if (FindSceneLink(instance)) {
        ZR_LOG_ERROR("ZrLevel::AttachSceneInstance error: \"%s\" is already in level \"%s\"\n",
                     instance->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    ZrRefPtr<SceneLink> link(new SceneLink(this, instance, activity));
    // Helpers disabled now are never asked about this instance's objects, even when enabled later.
    if (helpers)
        for (u32 i = 0; i < helpers->GetCount(); ++i)
            if (helpers->Get(i)->IsEnabled())
                link->m_kHelpers.Add(helpers->Get(i));
    m_kSceneLinks.push_back(link);
    instance->AddListener(link.Get());
    return true;
}

bool ZrLevel::DetachSceneInstance(ZrSceneInstance* instance)
{
    for (auto it = m_kSceneLinks.begin(); it != m_kSceneLinks.end(); ++it) {
        if ((*it)->m_kInstance.Get() != instance)
            continue;
        ZrRefPtr<SceneLink> link = *it;
        m_kSceneLinks.erase(it);
        instance->RemoveListener(link.Get(), true);
        return true;
    }
    ZR_LOG_ERROR("ZrLevel::DetachSceneInstance error: \"%s\" was not found in level \"%s\"\n",
                 instance ? instance->GetDebugName().CStr() : "", GetDebugName().CStr());
    return false;
}

bool ZrLevel::AttachModule(ZrLinkProvider::Module* module, const AttachHelpers* helpers, ZrActivity* activity)
{
    if (!module)
        return false;
    for (u32 i = 0; i < module->GetElementCount(); ++i)
        Attach(module->GetElement(i), helpers, activity);
    m_kModules.emplace_back(module);
    return true;
}

void ZrLevel::DetachModule(ZrLinkProvider::Module* module)
{
    ZrRefPtr<ZrLinkProvider::Module> keep(module);
    bool found = false;
    for (auto it = m_kModules.begin(); it != m_kModules.end(); ++it) {
        if (it->Get() == module) {
            m_kModules.erase(it);
            found = true;
            break;
        }
    }
    if (!found)
        ZR_LOG_WARNING("ZrLevel::DetachModule - the link collection is not in the list\n");
    if (module)
        for (u32 i = 0; i < module->GetElementCount(); ++i)
            Detach(module->GetElement(i));
}

bool ZrLevel::AttachLoadedScene(ZrScene* scene, const AttachHelpers* helpers, ZrRefPtr<ZrLinkProvider::Module>* out)
{
    if (!scene)
        return false;
    if (!m_kMainActivity)
        CreateMainActivity();
    ZrRefPtr<ZrLinkProvider::Module> module(new ZrScene::SceneModule(scene));
    if (out)
        *out = module;
    return AttachModule(module.Get(), helpers, m_kMainActivity.Get());
}

//-----------------------------------------------------------------------------
// update
//-----------------------------------------------------------------------------

void ZrLevel::Update(ZrUpdateContext& context)
{
    context.SetCamera(m_kActiveCamera.Get());
    context.SetRenderCamera(GetRenderCamera());
    if (m_spMainRenderView) {
        ZrCamera* renderCamera = GetRenderCamera();
        m_spMainRenderView->SetCamera(renderCamera ? renderCamera->GetEnCamera() : nullptr);
    }
    if (LiveShadows())
        m_pShadows->SetSceneCamera(GetRenderCamera());
    if (ZrDeferredRelease* release = ZrDeferredRelease::Instance())
        release->Flush();
    PreUpdateComponents(context);
    // The scene objects of entities are updated through their entities; the loop goes by index because an update
    // may attach more objects.
    for (size_t i = 0; i < m_kSceneObjects.size(); ++i) {
        ZrSceneObject* object = m_kSceneObjects[i].Get();
        if (!object->GetEntity())
            object->Update(context);
    }
    const bool logicPaused = m_pScreen && m_pScreen->IsLogicPaused();
    m_kActivities.ForEachLive([&context, logicPaused](ZrObject* object) {
        ZrActivity* activity = static_cast<ZrActivity*>(object);
        if (activity->IsRunning() && !(logicPaused && activity->StopsUnderLogicPause()))
            activity->Update(context);
    });
    m_kGameTimer->Advance(context.GetUpdateTimeDelta());
    UpdateComponents(context);
}

void ZrLevel::NotifyLoaded()
{
    m_kLoaded.Invoke2Pointers(this, nullptr);
}

//-----------------------------------------------------------------------------
// scene objects
//-----------------------------------------------------------------------------

bool ZrLevel::IsAttached(const ZrSceneObject* object) const
{
    for (const ZrRefPtr<ZrSceneObject>& own : m_kSceneObjects)
        if (own.Get() == object)
            return true;
    return false;
}

ZrSceneObject* ZrLevel::FindEntityByName(const ZrString8& name) const
{
    for (const ZrRefPtr<ZrSceneObject>& own : m_kSceneObjects)
        if (own->GetName() == name)
            return own.Get();
    return nullptr;
}

bool ZrLevel::ReceiveLabelEvent(const ZrLabelEvent& event)
{
    for (u32 i = 0; i < m_kActivities.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kActivities.GetMainEntry(i);
        if (entry.IsLive())
            static_cast<ZrActivity*>(entry.m_pObject)->ReceiveLabelEvent(event);
    }
    return true;
}

bool ZrLevel::AttachEntity(ZrSceneObject* object)
{
    if (!object)
        return false;
    if (IsAttached(object)) {
        ZR_LOG_WARNING("%s is already attached to %s\n", object->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    object->OnAttach(this);
    m_kSceneObjects.emplace_back(object);
    m_kObjectAttached.Invoke2Pointers(object, this);
    return true;
}

bool ZrLevel::DetachEntity(ZrSceneObject* object)
{
    for (auto it = m_kSceneObjects.begin(); it != m_kSceneObjects.end(); ++it) {
        if (it->Get() != object)
            continue;
        ZrRefPtr<ZrSceneObject> keep(object);
        object->OnDetach(this, false);
        m_kSceneObjects.erase(it);
        m_kObjectDetached.Invoke2Pointers(object, this);
        return true;
    }
    ZR_LOG_WARNING("Cannot detach %s because it is not attached to %s\n", object ? object->GetDebugName().CStr() : "",
                   GetDebugName().CStr());
    return false;
}

void ZrLevel::AttachSceneRoot(ZrSceneGraphNode* root)
{
    if (!root)
        return;
    EnAVObject* object = root->GetEngineObject();
    AddToRenderViews(object);
    EnPointer<EnUpdateProcess> process(new EnMeshUpdateProcess);
    process->SetTime(0.0f);
    object->UpdateWithProcess(*process);
    object->UpdateEffects();
    object->UpdateProperties();
}

void ZrLevel::DetachSceneRoot(ZrSceneGraphNode* root, bool refreshEffects, bool refreshProperties)
{
    if (!root)
        return;
    EnPointer<EnAVObject> object(root->GetEngineObject());
    RemoveFromRenderViews(object);
    if (refreshEffects)
        object->UpdateEffects();
    if (refreshProperties)
        object->UpdateProperties();
}

void ZrLevel::PrepareRenderViews()
{
    for (const ZrRefPtr<ZrSceneObject>& own : m_kSceneObjects) {
        ZrSceneGraphNode* root = own->GetSceneGraphRoot();
        EnAVObject* object = root ? root->GetEngineObject() : nullptr;
        if (object && object->GetEffectsChanged()) {
            object->UpdateEffects();
            object->SetEffectsChanged(false);
        }
    }
}

//-----------------------------------------------------------------------------
// render views and clicks
//-----------------------------------------------------------------------------

En3DRenderView* ZrLevel::ResolveRenderView(EnAVObject* node) const
{
    if (En3DRenderView* view = ZrRenderClick::GetRenderView(node))
        return view;
    EnFixedString name;
    if (!ZrRenderClick::GetRenderViewName(node, name))
        return nullptr;
    const std::string key(name.GetString() ? name.GetString() : "");
    auto range = m_kRenderViewNames.equal_range(key);
    if (range.first == range.second) {
        ZR_LOG_ERROR("No render view called \"%s\" is in the level\n", key.c_str());
        return nullptr;
    }
    if (std::next(range.first) != range.second)
        ZR_LOG_WARNING("More than one render view called \"%s\" is in the level -only one of the two will be "
                       "retrieved by this name\n",
                       key.c_str());
    return range.first->second;
}

En3DRenderView* ZrLevel::MainRenderView()
{
    // Made with the first scene graph or rendering: levels without any need no engine.
    if (!m_spMainRenderView)
        m_spMainRenderView = new En3DRenderView();
    return m_spMainRenderView;
}

bool ZrLevel::PlaceInRenderViews(EnAVObject* node, EnAVObject* root, bool add)
{
    auto place = [add](En3DRenderView* view, EnAVObject* object) {
        if (add) {
            if (!view->HasScene(object))
                view->AppendScene(object);
        } else {
            view->RemoveScene(object);
        }
    };
    if (!node)
        return false;
    if (En3DRenderView* view = ResolveRenderView(node)) {
        place(view, node);
        return false;
    }
    EnNode* parent = EnDynamicCast<EnNode>(node);
    u32 children = 0;
    if (parent)
        for (u32 i = 0; i < parent->GetArrayCount(); ++i)
            if (parent->GetAt(i))
                ++children;
    if (children > 0) {
        std::vector<EnAVObject*> left;
        for (u32 i = parent->GetArrayCount(); i-- > 0;) {
            EnAVObject* child = parent->GetAt(i);
            if (child && PlaceInRenderViews(child, root, add))
                left.push_back(child);
        }
        if (left.size() < children) {
            for (EnAVObject* child : left)
                place(MainRenderView(), child);
            return false;
        }
    }
    if (node == root) {
        place(MainRenderView(), node);
        return false;
    }
    return true;
}

bool ZrLevel::AttachRenderClick(ZrRenderClick* click)
{
    if (!click)
        return false;
    if (m_pRenderer)
        click->AttachToRenderer(m_pRenderer);
    m_kRenderClicks.emplace_back(click);
    std::vector<En3DRenderView*> views;
    click->GetRenderViews(views);
    for (En3DRenderView* view : views) {
        const char* name = view->GetName().GetString();
        if (name && *name)
            m_kRenderViewNames.emplace(name, view);
    }
    return true;
}

bool ZrLevel::DetachRenderClick(ZrRenderClick* click)
{
    if (m_pRenderer && click)
        click->DetachFromRenderer(m_pRenderer);
    auto found = std::find_if(m_kRenderClicks.begin(), m_kRenderClicks.end(),
                              [click](const ZrRefPtr<ZrRenderClick>& own) { return own.Get() == click; });
    if (found == m_kRenderClicks.end()) {
        ZR_LOG_ERROR("ZrLevel::DetachRenderClick: render click \"%s\" was not found in level \"%s\"\n",
                     click ? click->GetDebugName().CStr() : "", GetDebugName().CStr());
        return false;
    }
    ZrRefPtr<ZrRenderClick> held = *found;
    m_kRenderClicks.erase(found);
    bool result = true;
    std::vector<En3DRenderView*> views;
    held->GetRenderViews(views);
    for (En3DRenderView* view : views) {
        const char* name = view->GetName().GetString();
        if (!name || !*name)
            continue;
        auto range = m_kRenderViewNames.equal_range(name);
        auto entry = std::find_if(range.first, range.second, [view](const auto& pair) { return pair.second == view; });
        if (entry == range.second) {
            ZR_LOG_ERROR("Render view with name \"%s\" was not found in the level map\n", name);
            result = false;
            continue;
        }
        m_kRenderViewNames.erase(entry);
    }
    return result;
}

void ZrLevel::StartRendering()
{
    if (m_pRenderer)
        return;
    m_pRenderer = ZrRendererManager::Get();
    if (!m_pRenderer)
        return;
    m_pRenderer->SetSceneView(MainRenderView());
    for (const ZrRefPtr<ZrRenderClick>& click : m_kRenderClicks)
        click->AttachToRenderer(m_pRenderer);
}

bool ZrLevel::AttachShadowGenerator(ZrShadowGenerator* generator)
{
    if (!generator)
        return false;
    m_kShadowGenerators.emplace_back(generator);
    if (LiveShadows())
        m_pShadows->AddShadowGenerator(generator);
    return true;
}

bool ZrLevel::DetachShadowGenerator(ZrShadowGenerator* generator)
{
    auto found = std::find_if(m_kShadowGenerators.begin(), m_kShadowGenerators.end(),
                              [generator](const ZrRefPtr<ZrShadowGenerator>& own) { return own.Get() == generator; });
    if (found == m_kShadowGenerators.end()) {
        ZR_LOG_ERROR("ZrLevel::DetachShadowGenerator: %s is not attached to the level\n",
                     generator ? generator->GetDebugName().CStr() : "");
        return false;
    }
    if (LiveShadows())
        m_pShadows->RemoveShadowGenerator(generator);
    m_kShadowGenerators.erase(found);
    return true;
}

ZrShadowManager* ZrLevel::LiveShadows()
{
    // The renderer manager's stop ends the shadow manager, possibly before the level stops its shadows.
    if (m_pShadows && m_pShadows != ZrShadowManager::Get())
        m_pShadows = nullptr;
    return m_pShadows;
}

void ZrLevel::RelayShadowGeneratorActivity(ZrShadowGenerator* generator, bool active)
{
    if (!LiveShadows())
        return;
    if (active)
        m_pShadows->ActivateShadowGenerator(generator);
    else
        m_pShadows->DeactivateShadowGenerator(generator);
}

void ZrLevel::StartShadows()
{
    if (LiveShadows())
        return;
    m_pShadows = ZrShadowManager::Get();
    if (!m_pShadows)
        return;
    for (const ZrRefPtr<ZrShadowGenerator>& generator : m_kShadowGenerators)
        m_pShadows->AddShadowGenerator(generator.Get());
}

void ZrLevel::StopShadows()
{
    if (!LiveShadows())
        return;
    for (const ZrRefPtr<ZrShadowGenerator>& generator : m_kShadowGenerators)
        m_pShadows->RemoveShadowGenerator(generator.Get());
    m_pShadows->SetSceneCamera(nullptr);
    m_pShadows = nullptr;
}

void ZrLevel::StopRendering()
{
    if (!m_pRenderer)
        return;
    m_pRenderer->SetSceneView(nullptr);
    for (const ZrRefPtr<ZrRenderClick>& click : m_kRenderClicks)
        click->DetachFromRenderer(m_pRenderer);
    m_pRenderer = nullptr;
}
