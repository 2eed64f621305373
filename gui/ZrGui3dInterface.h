// ZrGui3dInterface: an interface whose Flash movie is drawn into the 3D scene, on a named mesh of a model or as a
// text balloon; ZrFlashMovie: a movie's visibility and pause state, and whether it renders into a texture.
// Headless no movie plays: the interface loads its layouts as widget trees and records what was asked.
#pragma once

#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiWidget.h"

#include <vector>

class ZrFlashMovie : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool paused) { m_bPaused = paused; }
    // A movie rendered to a texture (the 3D interfaces' parts), whose texture a mesh's material shows.
    bool IsMovieToTexture() const { return m_bToTexture; }
    void SetMovieToTexture(bool toTexture) { m_bToTexture = toTexture; }

private:
    bool m_bVisible = true;
    bool m_bPaused = false;
    bool m_bToTexture = true;
};

class ZrGui3dInterface : public ZrGuiInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrGui3dInterface() : m_kMovie(new ZrFlashMovie()) {}

    ZrFlashMovie* GetMovie() const { return m_kMovie.Get(); }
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
    void SetLoading(bool loading) { m_bLoading = loading; }

private:
    ZrRefPtr<ZrFlashMovie> m_kMovie;
    std::vector<ZrString8> m_kMeshes;
    std::vector<ZrRefPtr<ZrGuiWidget>> m_kLayouts;
    ZrObject* m_pAnchor = nullptr;
    bool m_bLoading = false;
};
