// ZrGui3dInterface: the interface whose Flash movies live in the 3D world, each drawn as a plane of the scene
// (ZrGuiMovie3D) or into a texture a mesh of a model shows (ZrGuiMovieToTexture): it binds each movie to its model,
// keeps the movies visible, paused, ordered and sized together, drives them with the joypad and tells the input
// events manager which movie the pointer is over.
#pragma once

#include "app/ZrCameraController.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrObject.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrGuiCursorInterface.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiWidget.h"

#include <vector>

class ZrCamera;
class ZrFlash3DInputRouter;
struct ZrGuiMovieTarget;
class ZrGuiWindow;
class ZrLevel;
class ZrMesh;
class ZrModel;
class ZrSceneObject;
class ZrSimpleModel;
class ZrVec3;

class ZrGui3dInterface : public ZrGuiInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Called when the user cancels on an item's movie.
    using CancelFunction = void (*)(void* object, ZrGuiMovie* movie);

    // One movie on a model, a counted record: the widgets, the mesh (texture movies only) and model it holds, the
    // labels of its mesh and pick group, and its cancel delegate.
    class Interface3dData : public ZrObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        Interface3dData() = default;
        ~Interface3dData() override; // releases what it holds

        ZrRefPtr<ZrGuiMovie> m_kMovie;
        ZrRefPtr<ZrGuiWindow> m_kWindow;
        ZrLabel8 m_uMesh = ZrLabel8();
        ZrLabel8 m_uPickGroup = ZrLabel8();
        ZrRefPtr<ZrMesh> m_kMesh;
        ZrRefPtr<ZrSceneObject> m_kModel;
        CancelFunction m_pfnCancel = nullptr;
        void* m_pCancelObject = nullptr;
    };

    // What the joypad navigation reads of the menu triggers in one update.
    struct NavigationInput
    {
        bool m_bUp = false, m_bDown = false, m_bLeft = false, m_bRight = false;
        f32 m_fAxisVertical = 0.0f, m_fAxisHorizontal = 0.0f;
        bool m_bSelect = false, m_bCancel = false, m_bForceClose = false;
    };

    explicit ZrGui3dInterface(ZrGui3dInterface* parent = nullptr);
    ~ZrGui3dInterface() override;

    //--- the interface's operations
    // The first hit on an item's model whose movie is visible and takes input picks that movie. A hit on an entity
    // that is not an interface entity ends the pick, or is passed over when passThrough.
    bool HitTest(f32 x, f32 y, const std::vector<ZrPickHit>* hits, bool passThrough) override;
    // The picked movie takes its router; every other movie lets go of the pointer and loses its router.
    void RouteInput(bool active) override;
    // Item meshes draw at depth + ZR_GUI_RENDER_PRIORITY_BASE; answers depth + 1.
    static i32 GetRenderPriorityBase();
    i32 SetDepth(i32 depth) override;
    i32 GetInterfaceType() const override { return INTERFACE_TYPE_3D; }
    void SetVisible(bool visible) override;
    ZrGuiMovie* GetMovie(ZrLabel8 label) const override;
    void SetMovieVisible(ZrLabel8 label, bool visible) override;
    // Window size, then the menu navigation of the visible movies (keys or pad).
    void Update() override;
    void SetPaused(bool paused) override;
    void Detach() override { DetachFromScene(); }
    void OnClose() override;
    void MarkCompleted() override;
    // Every item whose movie is not drawn into a texture gets the viewport (0, 0, width, height).
    virtual void ApplyWindowSize();
    // Stores a changed window size and applies it (true); an unchanged one does nothing (false).
    bool SetWindowSize(i32 width, i32 height, f32 aspect);

    //--- loading
    // The layout's top ZrGuiMovie, initialised and the movie of itself and its widgets; null (logged) otherwise.
    static ZrRefPtr<ZrGuiMovie> LoadGuiFile(const ZrPath& path);
    // Binds a loaded movie to the model (the mesh for a texture movie; the pick group, without one the mesh name);
    // null (logged) without a movie or model.
    ZrGuiMovie* AddItem(const ZrStringBase8& mesh, ZrGuiMovie* movie, ZrSceneObject* model,
                        const ZrStringBase8& pickGroup);
    ZrGuiMovie* LoadOnModel(const ZrPath& path, ZrSceneObject* model, const ZrStringBase8& mesh,
                            const ZrStringBase8& pickGroup);
    // The model found by name in the level (it must be a model), then LoadOnModel; null (logged) otherwise.
    ZrGuiMovie* LoadOnModelByName(const ZrPath& path, const ZrStringBase8& modelName, const ZrStringBase8& mesh,
                                  const ZrStringBase8& pickGroup);
    // A 3D movie on a pick model of its own size (named after the mesh when one is given), tagged "pickable" and
    // attached to the level; null (logged) for another movie.
    ZrGuiMovie* LoadLayout(const ZrPath& path, const ZrStringBase8* mesh, i32 alignment);
    // The second half of LoadLayout for a movie already loaded (a layout job loads, the main thread places).
    ZrGuiMovie* AddOnPickModel(ZrGuiMovie* movie, const ZrStringBase8* mesh, i32 alignment);
    // A 3D movie on a pick box of its own beside the owner (a model whose volume is a box, half-extent s): half
    // extents (s, 0, s × height ÷ width), the owner's position, rotation and scale; null (logged) otherwise.
    ZrGuiMovie* LoadWithPickBox(const ZrPath& path, ZrSceneObject* owner);
    // Where to place and aim a 3D layout at a model: its collision group's box gives the size; a level object of
    // the name gives the position (and, when it is a box model, the aim); without one the points stand in front of
    // the model.
    bool FitToObject(ZrSceneObject* model, const ZrStringBase8& objectName, ZrLabel8 collisionGroup,
                     ZrVec3& position, ZrVec3& target) const;
    // The level the interface's pick models join. Not held: a level that goes first (its screen ends while the
    // interface waits in the close queue) takes the interface's objects with it and leaves no level behind.
    void SetLevel(ZrLevel* level);
    ZrLevel* GetLevel() const { return m_pLevel; }
    u32 GetLevelObjectCount() const { return static_cast<u32>(m_kLevelObjects.size()); }
    ZrSceneObject* GetLevelObject(u32 index) const;
    // The level's named scene object: its world position and that position plus its world rotation's first column
    // (where a camera there looks); false, logged, when the level has no such object.
    static bool GetAnchorPoints(const ZrLevel* level, const ZrStringBase8& name, ZrVec3& position, ZrVec3& target);
    bool GetAnchorPoints(const ZrStringBase8& name, ZrVec3& position, ZrVec3& target) const
    {
        return GetAnchorPoints(m_pLevel, name, position, target);
    }
    // The item's model takes the position and rotation of the parent's first item model (none: the origin and no
    // rotation), or without a parent those of the given model.
    static void PlaceAtAnchor(const Interface3dData& item, ZrSceneObject* model, const ZrGui3dInterface* parent);
    // The cancel delegate of the item whose movie this is; false when none.
    bool SetCancelDelegate(ZrGuiMovie* movie, CancelFunction function, void* object);

    //--- routing
    // The GUI manager's routers: texture movies take the first, 3D movies the second.
    void SetInputRouters(ZrGuiOverlayInputRouter* toTexture, ZrGuiOverlayInputRouter* router3D);
    ZrGuiOverlayInputRouter* GetRouterToTexture() const { return m_spRouterToTexture.Get(); }
    ZrGuiOverlayInputRouter* GetRouter3D() const { return m_spRouter3D.Get(); }
    // The camera becomes the texture router's.
    void RefreshCamera(ZrCamera* camera);
    ZrCamera* GetActiveCamera() const { return m_pActiveCamera; }

    //--- navigation and picking arithmetic
    // 1 up, 2 down, 3 left, 4 right, 0 none; an axis counts beyond ±0.6.
    static i32 Direction(const NavigationInput& input);
    // What Update runs after reading the triggers.
    void Navigate(const NavigationInput& input);
    // A point in the geometry's local frame to movie pixels: x = lx / (2 ex) × W × s, y = −lz / (2 ez) × H × s.
    static void LocalToMovie(const ZrVec3& local, f32 ex, f32 ez, f32 width, f32 height, f32 scale, f32& x, f32& y);

    u32 GetItemCount() const { return static_cast<u32>(m_kItems.size()); }
    const Interface3dData& GetItem(u32 index) const { return *m_kItems[index]; }
    u32 GetPickedMovie() const { return m_uPickedMovie; }
    ZrGuiMovie* FindMovieById(u32 id) const;
    void SetMovieVisibleById(u32 id, bool visible);
    // Unregisters, hides the item models and lets the movies go.
    void DetachFromScene();
    ZrGui3dInterface* GetParent() const { return m_pParent; }
    ZrGui3dInterface* GetChild() const { return m_pChild; }
    i32 GetWindowWidth() const { return m_iWidth; }
    i32 GetWindowHeight() const { return m_iHeight; }

    //--- the screens' placing and loading state
    // The level object whose place the interface's model takes; not held.
    ZrObject* GetAnchor() const { return m_pAnchor; }
    void SetAnchor(ZrObject* anchor) { m_pAnchor = anchor; }
    bool IsLoading() const { return m_bLoading; }
    void SetLoading(bool loading) { m_bLoading = loading; }
    // The controller that flies the camera to the interface when it shows. Counted, and let go with the anchor and
    // the active camera when the interface's level goes: an interface may stay open across levels.
    void SetCameraController(ZrCameraController* controller) { m_kCameraController = controller; }
    ZrCameraController* GetCameraController() const { return m_kCameraController.Get(); }
    // The interface that showed this one (the parent) and the one this one showed (the child); neither is owned.
    void SetCallingInterface(ZrGui3dInterface* caller) { m_pParent = caller; }
    ZrGui3dInterface* GetCallingInterface() const { return m_pParent; }
    void SetChildInterface(ZrGui3dInterface* child) { m_pChild = child; }
    ZrGui3dInterface* GetChildInterface() const { return m_pChild; }

    // A view of an array of counted records that are, or derive from, Interface3dData.
    struct ItemList
    {
        template <class T>
        explicit ItemList(const std::vector<ZrRefPtr<T>>& items)
            : m_pFirst(items.empty() ? nullptr : reinterpret_cast<const u8*>(items.data())),
              m_uCount(static_cast<u32>(items.size())), m_uStride(sizeof(ZrRefPtr<T>)), m_pfnAt(&AtOf<T>)
        {
        }
        const Interface3dData& At(u32 index) const { return m_pfnAt(m_pFirst + index * m_uStride); }

        const u8* m_pFirst;
        u32 m_uCount;
        size_t m_uStride;
        const Interface3dData& (*m_pfnAt)(const u8*);

    private:
        template <class T>
        static const Interface3dData& AtOf(const u8* element)
        {
            return **reinterpret_cast<const ZrRefPtr<T>*>(element);
        }
    };
    // The pick over the items (the 3D and activator interfaces): the first hit on an item's model whose movie is
    // shown and takes input; picked is that movie's id, or 0.
    static bool PickItems(f32 x, f32 y, const std::vector<ZrPickHit>& hits, bool passThrough, const ItemList& items,
                          u32& picked);
    // The picked movie takes its router; every other one lets go of the pointer at (releaseX, releaseY) (NAN: its
    // last position) and loses its router.
    static void RouteItems(bool active, u32 picked, f32 releaseX, f32 releaseY, const ItemList& items,
                           ZrGuiOverlayInputRouter* toTexture, ZrGuiOverlayInputRouter* router3D);

    // The item's movie takes the router (null: it loses it).
    static void GiveRouter(const Interface3dData& item, ZrGuiOverlayInputRouter* router);
    // Nine buttons up at (x, y) (the last mouse position when x is NAN), then the pointer to (−100, −100).
    static void ReleasePointer(ZrGuiMovie* movie, f32 x, f32 y);
    // A movie widget's target when it is a 3D or texture movie, else null.
    static ZrGuiMovieTarget* TargetOf(ZrGuiMovie* movie);

protected:
    // What the input events manager asks about a ray hit on an item model: the interface's own pick.
    class HitTester : public ZrInputHitTester
    {
    public:
        explicit HitTester(ZrGui3dInterface* owner) : m_pOwner(owner) {}
        bool HitTest(f32 x, f32 y, const std::vector<ZrPickHit>* hits, bool) override
        {
            return m_pOwner->HitTest(x, y, hits, false);
        }
        ZrObject* GetHitObject() override { return m_pOwner; }

    private:
        ZrGui3dInterface* m_pOwner;
    };
    // The item model joins (and leaves) the GUI's part of the scene: ray hits on it reach this interface.
    void RegisterModel(ZrSceneObject* model);
    void UnregisterModels();

    bool ReadWindowSize(i32& width, i32& height, f32& aspect) const;
    void NavigateItem(const Interface3dData& item, const NavigationInput& input);
    // The level is going: a derived interface lets go of what it holds of it (called after the base let go).
    virtual void OnLevelGone() {}

    std::vector<ZrRefPtr<Interface3dData>> m_kItems;
    std::vector<ZrRefPtr<ZrSceneObject>> m_kLevelObjects;
    ZrLevel* m_pLevel = nullptr;
    HitTester m_kHitTester{this};
    ZrRefPtr<ZrGuiOverlayInputRouter> m_spRouterToTexture;
    ZrRefPtr<ZrGuiOverlayInputRouter> m_spRouter3D;
    // Not held: the level owns its cameras and the screen refreshes it.
    ZrCamera* m_pActiveCamera = nullptr;
    ZrGui3dInterface* m_pParent = nullptr;
    ZrGui3dInterface* m_pChild = nullptr;
    ZrVec3 m_kPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_kOffset{0.0f, 0.0f, 0.0f};
    i32 m_iWidth = 0;
    i32 m_iHeight = 0;
    f32 m_fAspect = 0.0f;

private:
    static void OnLevelDestroying(void* self, void* level, void* unused);

    ZrObject* m_pAnchor = nullptr;
    bool m_bLoading = false;
    ZrRefPtr<ZrCameraController> m_kCameraController;
};
