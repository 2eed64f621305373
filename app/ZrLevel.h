// ZrLevel: the world a level screen shows: its activities (a main activity among them) with their entities, the
// scene objects registered with it, the scene instances and modules that feed it, its own components, its game
// timer and gameplay interpreter. Everything joins and leaves through Attach and Detach, which sort objects by
// class and let attach helpers veto them.
#pragma once

#include "app/ZrComponentsTarget.h"
#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnNode.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrPriorityCollection.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneObject.h"

#include <map>
#include <string>
#include <vector>

class ZrActivity;
class ZrCamera;
class ZrGameTimer;
class ZrRenderClick;
class ZrRendererManager;
class ZrScreen;
class ZrShadowGenerator;
class ZrShadowManager;
class ZrSceneGraphNode;
class ZrSceneInstance;
class ZrSceneObject;
class ZrUpdateContext;

class ZrLevel : public ZrComponentsTarget
{
public:
    // Lets the owner of a group of objects veto each object before the level attaches it and act on it after.
    class AttachHelper : public ZrRefObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // False cancels the object's attachment silently.
        virtual bool PreAttach(ZrLevel* level, ZrObject* object);
        virtual void PostAttach(ZrLevel* level, ZrObject* object);

        bool IsEnabled() const { return m_bEnabled; }
        void SetEnabled(bool enabled) { m_bEnabled = enabled; }

        bool m_bEnabled = true;
    };

    // An ordered list of helpers, asked in insertion order.
    class AttachHelpers : public ZrRttiVirtualObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        void Add(AttachHelper* helper);
        u32 GetCount() const { return u32(m_kHelpers.size()); }
        AttachHelper* Get(u32 index) const { return m_kHelpers[index].Get(); }
        // The first false answer wins; no further helper is asked.
        bool PreAttach(ZrLevel* level, ZrObject* object) const;
        void PostAttach(ZrLevel* level, ZrObject* object) const;

    private:
        std::vector<ZrRefPtr<AttachHelper>, ZrScriptStlAllocator<ZrRefPtr<AttachHelper>>> m_kHelpers;
    };

    explicit ZrLevel(ZrScreen* screen = nullptr);
    ~ZrLevel() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Runs DetachAll while the level is still whole.
    void OnShutdown() override;

    //-----------------------------------------------------------------------------
    // dispatching attach and detach
    //-----------------------------------------------------------------------------
    // Without an activity the main activity (created when missing) takes entities; helpers may veto the object.
    bool Attach(ZrObject* object, const AttachHelpers* helpers = nullptr, ZrActivity* activity = nullptr);
    bool Detach(ZrObject* object);
    // Every module, scene instance, component, activity and registered object, in that order.
    void DetachAll();

    //-----------------------------------------------------------------------------
    // activities
    //-----------------------------------------------------------------------------
    // Added with priority 0 and initialised with the level; the activity-attached delegates follow.
    bool AttachActivity(ZrActivity* activity);
    // Removed and shut down; a main activity that leaves is forgotten.
    bool DetachActivity(ZrActivity* activity);
    // Shuts every live activity down (bulk), calls the activity-detached delegates and forgets the main activity.
    void DetachAllActivities();
    ZrPriorityCollection& GetActivities() { return m_kActivities; }
    ZrActivity* GetMainActivity() const { return m_kMainActivity.Get(); }
    // The first live activity with that name.
    ZrActivity* GetActivityByName(const ZrString8& name) const;

    // A label event goes to every live activity (each passes it to its entities, then its components), not to the
    // level's own components.
    bool ReceiveLabelEvent(const ZrLabelEvent& event) override;

    //-----------------------------------------------------------------------------
    // scene objects
    //-----------------------------------------------------------------------------
    // Tells the scene object it belongs to the level, keeps it and calls the object-attached delegates with it
    // (object, level); false (logged) when it is attached already.
    bool AttachEntity(ZrSceneObject* object);
    // The reverse; false (logged) when it is not attached.
    bool DetachEntity(ZrSceneObject* object);
    bool IsAttached(const ZrSceneObject* object) const;
    u32 GetSceneObjectCount() const { return u32(m_kSceneObjects.size()); }
    // In attach order.
    ZrSceneObject* GetSceneObject(u32 index) const
    {
        return index < m_kSceneObjects.size() ? m_kSceneObjects[index].Get() : nullptr;
    }
    // The first registered object with that name, or null.
    ZrSceneObject* FindEntityByName(const ZrString8& name) const;

    //-----------------------------------------------------------------------------
    // scene instances and modules
    //-----------------------------------------------------------------------------
    // The instance then attaches its loaded modules through a link that holds the helpers enabled now.
    bool AttachSceneInstance(ZrSceneInstance* instance, const AttachHelpers* helpers, ZrActivity* activity);
    bool DetachSceneInstance(ZrSceneInstance* instance);
    bool AttachModule(ZrLinkProvider::Module* module, const AttachHelpers* helpers, ZrActivity* activity);
    void DetachModule(ZrLinkProvider::Module* module);
    // Wraps the scene in a module and attaches it to the main activity; the module, when asked, is what DetachModule
    // takes to take the scene out again.
    bool AttachLoadedScene(ZrScene* scene, const AttachHelpers* helpers,
                           ZrRefPtr<ZrLinkProvider::Module>* module = nullptr);
    u32 GetModuleCount() const { return u32(m_kModules.size()); }
    u32 GetSceneInstanceCount() const { return u32(m_kSceneLinks.size()); }
    // The first attached instance whose name has the label; null when none.
    ZrSceneInstance* FindSceneInstance(ZrLabel8 label) const;

    // One update step: cameras, the deferred releases, the components' pre-update, the scene objects no entity
    // owns, every running activity, the game timer, the components' update.
    void Update(ZrUpdateContext& context);

    // The engine root of a scene object goes into the level's render views (AddToRenderViews), is updated once at
    // time 0 and has its effects and properties refreshed.
    void AttachSceneRoot(ZrSceneGraphNode* root);
    // Takes it out of the views again; effects and properties are refreshed when asked.
    void DetachSceneRoot(ZrSceneGraphNode* root, bool refreshEffects, bool refreshProperties);
    // Before rendering: every attached scene object (entities' included) whose engine root carries the effects-changed
    // mark has its dynamic effects propagated and the mark cleared.
    void PrepareRenderViews();
    // A subtree whose node names a render view goes into that view; the root, or each child left over beside a
    // named subtree, goes into the main render view.
    void AddToRenderViews(EnAVObject* root) { PlaceInRenderViews(root, root, true); }
    void RemoveFromRenderViews(EnAVObject* root) { PlaceInRenderViews(root, root, false); }
    // The view a node names through its "RenderView" extra data; null without one or for an unknown name (logged).
    En3DRenderView* ResolveRenderView(EnAVObject* node) const;
    // Null until the first scene graph joins or rendering starts.
    En3DRenderView* GetMainRenderView() const { return m_spMainRenderView; }

    //-----------------------------------------------------------------------------
    // render clicks: kept, indexed by the names of their 3D views, and in the renderer's frame while rendering
    //-----------------------------------------------------------------------------
    bool AttachRenderClick(ZrRenderClick* click);
    // False when the click or one of its named views is unknown; the others are still removed.
    bool DetachRenderClick(ZrRenderClick* click);
    u32 GetRenderClickCount() const { return u32(m_kRenderClicks.size()); }
    // Idempotent: the renderer manager's scene view shows the main view and every click joins its slot.
    void StartRendering();
    void StopRendering();
    bool IsRendering() const { return m_pRenderer != nullptr; }

    //-----------------------------------------------------------------------------
    // shadow generators: kept, and held by the process-wide shadow manager while the level's shadows are on
    //-----------------------------------------------------------------------------
    bool AttachShadowGenerator(ZrShadowGenerator* generator);
    // False (logged) for a generator the level does not hold.
    bool DetachShadowGenerator(ZrShadowGenerator* generator);
    // A generator's activity passed on to the shadow manager while shadows are on.
    void RelayShadowGeneratorActivity(ZrShadowGenerator* generator, bool active);
    u32 GetShadowGeneratorCount() const { return u32(m_kShadowGenerators.size()); }
    // Idempotent: the shadow manager takes every generator and is given the render camera each update.
    void StartShadows();
    void StopShadows();
    bool AreShadowsOn() const { return m_pShadows != nullptr; }
    // The shadow manager while shadows are on and it still runs.
    ZrShadowManager* LiveShadows();

    //-----------------------------------------------------------------------------
    // cameras: rendering uses the override camera while one is set, else the active camera
    //-----------------------------------------------------------------------------
    ZrCamera* GetActiveCamera() const { return m_kActiveCamera.Get(); }
    // Null is ignored.
    void SetActiveCamera(ZrCamera* camera);
    // The active camera itself (or null) clears the override.
    void SetOverrideCamera(ZrCamera* camera);
    ZrCamera* GetOverrideCamera() const { return m_kOverrideCamera.Get(); }
    ZrCamera* GetRenderCamera() const;

    ZrGameplayInterpreter* GetGameplayInterpreter() const { return m_kGameplayInterpreter.Get(); }
    ZrGameTimer* GetGameTimer() const { return m_kGameTimer.Get(); }
    ZrScreen* GetScreen() const { return m_pScreen; }
    // Calls the loaded delegates with the level.
    void NotifyLoaded();
    // Held for the level screens, which act on input only while it is set; released with each new main activity.
    ZrRefObject* GetHeldObject() const { return m_kHeldObject.Get(); }
    void SetHeldObject(ZrRefObject* object) { m_kHeldObject = object; }

    // Delegates of FunctionPointers2 form, called with the object and the level.
    ZrDelegateList& GetActivityAttachedDelegates() { return m_kActivityAttached; }
    ZrDelegateList& GetActivityDetachedDelegates() { return m_kActivityDetached; }
    ZrDelegateList& GetObjectAttachedDelegates() { return m_kObjectAttached; }
    ZrDelegateList& GetObjectDetachedDelegates() { return m_kObjectDetached; }
    ZrDelegateList& GetLoadedDelegates() { return m_kLoaded; }
    // Called (level, null) first thing when the level is destroyed, while its objects are still attached.
    ZrDelegateList& GetDestroyingDelegates() { return m_kDestroying; }

private:
    class SceneLink;
    template <class T>
    using Vector = std::vector<T, ZrScriptStlAllocator<T>>;

    bool CreateMainActivity();
    SceneLink* FindSceneLink(const ZrSceneInstance* instance) const;
    En3DRenderView* MainRenderView();
    // One step of the placement walk: true when the node is left to its parent.
    bool PlaceInRenderViews(EnAVObject* node, EnAVObject* root, bool add);

    ZrDelegateList m_kActivityAttached;
    ZrDelegateList m_kActivityDetached;
    ZrDelegateList m_kObjectAttached;
    ZrDelegateList m_kObjectDetached;
    ZrDelegateList m_kLoaded;
    ZrDelegateList m_kDestroying;
    ZrScreen* m_pScreen;
    Vector<ZrRefPtr<ZrSceneObject>> m_kSceneObjects;
    Vector<ZrRefPtr<SceneLink>> m_kSceneLinks;
    ZrPriorityCollection m_kActivities;
    ZrRefPtr<ZrActivity> m_kMainActivity;
    ZrRefPtr<ZrGameTimer> m_kGameTimer;
    ZrRefPtr<ZrGameplayInterpreter> m_kGameplayInterpreter;
    ZrRefPtr<ZrCamera> m_kActiveCamera;
    ZrRefPtr<ZrCamera> m_kOverrideCamera;
    Vector<ZrRefPtr<ZrLinkProvider::Module>> m_kModules;
    ZrRefPtr<ZrRefObject> m_kHeldObject;
    EnPointer<En3DRenderView> m_spMainRenderView;
    Vector<ZrRefPtr<ZrRenderClick>> m_kRenderClicks;
    std::multimap<std::string, En3DRenderView*> m_kRenderViewNames;
    ZrRendererManager* m_pRenderer = nullptr;
    Vector<ZrRefPtr<ZrShadowGenerator>> m_kShadowGenerators;
    ZrShadowManager* m_pShadows = nullptr;
};
