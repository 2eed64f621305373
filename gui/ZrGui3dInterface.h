// ZrGui3dInterface: an interface whose Flash movie is drawn into the 3D scene, on a named mesh of a model or as a
// text balloon. Until its movie is bound to a model, the interface keeps the movie's visibility, pause and
// to-texture flags itself; it loads its layouts as widget trees and records what was asked.
#pragma once

#include "gui/ZrGuiCursorInterface.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiWidget.h"

#include <vector>

class ZrCameraController;

class ZrGui3dInterface : public ZrGuiInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsMovieVisible() const { return m_bMovieVisible; }
    void SetMovieVisible(bool visible) { m_bMovieVisible = visible; }
    bool IsMoviePaused() const { return m_bMoviePaused; }
    void SetMoviePaused(bool paused) { m_bMoviePaused = paused; }
    // A movie rendered to a texture (the 3D interfaces' parts), whose texture a mesh's material shows.
    bool IsMovieToTexture() const { return m_bMovieToTexture; }
    void SetMovieToTexture(bool toTexture) { m_bMovieToTexture = toTexture; }
    // Loads the layout's root panel and lays it on the mesh (the empty name for a child layout); the widgets, or
    // null (logged by the reader) when the file or panel cannot be had.
    ZrRefPtr<ZrGuiWidget> LoadLayout(const ZrPath& path, const ZrStringBase8& rootPanel, const ZrStringBase8& mesh);
    const std::vector<ZrString8>& GetLayoutMeshes() const { return m_kMeshes; }
    // A widget of any layout the interface loaded, by name; null when none.
    ZrGuiWidget* FindLayoutWidget(const ZrStringBase8& name) const;
    void ReleaseLayouts() { m_kLayouts.clear(); }
    // The object the interface stands at; null when it has none.
    ZrObject* GetAnchor() const { return m_pAnchor; }
    void SetAnchor(ZrObject* anchor) { m_pAnchor = anchor; }
    i32 GetInterfaceType() const override { return INTERFACE_TYPE_3D; }
    bool IsLoading() const { return m_bLoading; }
    // The GUI manager's routers: movies on textures take the 3D router, movies on planes the overlay router. Input
    // is taken from every movie first (the movies on models take theirs when they are bound).
    void SetInputRouters(ZrGuiOverlayInputRouter* toTexture, ZrGuiOverlayInputRouter* router3D);
    ZrGuiOverlayInputRouter* GetRouterToTexture() const { return m_spRouterToTexture.Get(); }
    ZrGuiOverlayInputRouter* GetRouter3D() const { return m_spRouter3D.Get(); }
    void SetLoading(bool loading) { m_bLoading = loading; }
    // The controller that flies the camera to the interface when it shows; not owned (the camera owns it).
    void SetCameraController(ZrCameraController* controller) { m_pCameraController = controller; }
    ZrCameraController* GetCameraController() const { return m_pCameraController; }
    // The interface that showed this one and the one this one showed; neither is owned.
    void SetCallingInterface(ZrGui3dInterface* caller) { m_pCallingInterface = caller; }
    ZrGui3dInterface* GetCallingInterface() const { return m_pCallingInterface; }
    void SetChildInterface(ZrGui3dInterface* child) { m_pChildInterface = child; }
    ZrGui3dInterface* GetChildInterface() const { return m_pChildInterface; }

private:
    bool m_bMovieVisible = true;
    bool m_bMoviePaused = false;
    bool m_bMovieToTexture = true;
    std::vector<ZrString8> m_kMeshes;
    std::vector<ZrRefPtr<ZrGuiWidget>> m_kLayouts;
    ZrObject* m_pAnchor = nullptr;
    bool m_bLoading = false;
    ZrCameraController* m_pCameraController = nullptr;
    ZrGui3dInterface* m_pCallingInterface = nullptr;
    ZrGui3dInterface* m_pChildInterface = nullptr;
    ZrRefPtr<ZrGuiOverlayInputRouter> m_spRouterToTexture;
    ZrRefPtr<ZrGuiOverlayInputRouter> m_spRouter3D;
};
