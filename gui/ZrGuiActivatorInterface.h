// ZrGuiActivatorInterface: the interface shown when the user activates something in the 3D world: movies on models
// (3D planes or textures of the model's "PlayerStatistics" mesh) beside plain overlay movies. It is always visible,
// sizes every movie to the window, dims its items by their own paused alpha and is picked like a 3D interface.
#pragma once

#include "gui/ZrGui3dInterface.h"

class ZrGuiActivatorInterface : public ZrGuiInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // An item: what a 3D interface's item holds, with the alpha its movie takes while paused.
    class InterfaceActivatorData : public ZrGui3dInterface::Interface3dData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        f32 m_fPausedAlpha = 1.0f;
    };

    ZrGuiActivatorInterface();
    ~ZrGuiActivatorInterface() override;

    // Every item and plain movie, without the visibility test (the interface is always visible).
    bool HitTest(f32 x, f32 y, const std::vector<ZrPickHit>* hits, bool passThrough) override;
    // As the 3D interface's, the released movies' buttons going up at (−1, −1).
    void RouteInput(bool active) override;
    // Item meshes at depth + ZR_GUI_RENDER_PRIORITY_BASE, plain movies at the depth; answers depth + 1.
    i32 SetDepth(i32 depth) override;
    i32 GetInterfaceType() const override { return INTERFACE_TYPE_ACTIVATOR; }
    bool IsVisible() const override { return true; }
    ZrGuiMovie* GetMovie(ZrLabel8 label) const override;
    // Only the window size: on a change every item movie, texture movies too, gets (0, 0, width, height).
    void Update() override;
    void SetPaused(bool paused) override;
    void Detach() override { DetachFromScene(); }
    void OnClose() override;

    // A plain movie: the layout's top ZrGuiMovie, its viewport cleared; null (logged) otherwise.
    ZrRefPtr<ZrGuiMovie> LoadGuiFile(const ZrPath& path);
    // A 3D movie on a pick model "PlayerStatistics" of its size (bottom centre), tagged "pickable", as an item;
    // null (logged) for another movie.
    ZrGuiMovie* LoadOnPickModel(const ZrPath& path, f32 pausedAlpha);
    // Binds a loaded 3D or texture movie to the model (a texture goes to its "PlayerStatistics" mesh); null
    // (logged) without a movie or model.
    ZrGuiMovie* AddItem(ZrGuiMovie* movie, ZrSceneObject* model, f32 pausedAlpha);
    // A plain movie leaves the plain list; an item's movie is unbound from its model and leaves the items.
    void RemoveMovie(ZrGuiMovie* movie);
    void DetachFromScene();
    void SetInputRouters(ZrGuiOverlayInputRouter* toTexture, ZrGuiOverlayInputRouter* router3D);
    void RefreshCamera(ZrCamera* camera);
    // Stores a changed window size and applies it (true); an unchanged one does nothing (false).
    bool SetWindowSize(i32 width, i32 height, f32 aspect);

    u32 GetItemCount() const { return static_cast<u32>(m_kItems.size()); }
    const InterfaceActivatorData& GetItem(u32 index) const { return *m_kItems[index]; }
    u32 GetPlainMovieCount() const { return static_cast<u32>(m_kPlainMovies.size()); }
    ZrGuiMovie* GetPlainMovie(u32 index) const { return m_kPlainMovies[index].Get(); }
    u32 GetPickedMovie() const { return m_uPickedMovie; }
    // What the last pick found: the interface itself here; subclasses name the object their picked movie stands for.
    virtual ZrObject* GetPickedEntity() { return this; }

protected:
    // Ray hits on an item's model reach this interface's pick, as a 3D interface's do.
    class HitTester : public ZrInputHitTester
    {
    public:
        explicit HitTester(ZrGuiActivatorInterface* owner) : m_pOwner(owner) {}
        bool HitTest(f32 x, f32 y, const std::vector<ZrPickHit>* hits, bool) override
        {
            return m_pOwner->HitTest(x, y, hits, false);
        }
        ZrObject* GetHitObject() override { return m_pOwner; }

    private:
        ZrGuiActivatorInterface* m_pOwner;
    };

    HitTester m_kHitTester{this};
    std::vector<ZrRefPtr<InterfaceActivatorData>> m_kItems;
    std::vector<ZrRefPtr<ZrGuiMovie>> m_kPlainMovies;
    ZrRefPtr<ZrGuiOverlayInputRouter> m_spRouterToTexture;
    ZrRefPtr<ZrGuiOverlayInputRouter> m_spRouter3D;
    ZrCamera* m_pActiveCamera = nullptr;
    i32 m_iWidth = 0;
    i32 m_iHeight = 0;
    f32 m_fAspect = 0.0f;
};
