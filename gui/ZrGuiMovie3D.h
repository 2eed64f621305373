// ZrGuiMovie3D: a layout's top movie drawn as a plane of the 3D scene: its world size, render priority and depth
// test, and the target (model node, mesh and pick group) a 3D interface binds it to. ZrGuiMovieTarget is shared
// with ZrGuiMovieToTexture.
#pragma once

#include "core/ZrLabel.h"
#include "gui/ZrGuiMovie.h"

class ZrFlashMovie3D;
class ZrSceneGraphNode;

// Where a movie on a model lies: the model's node (not held: the interface holds the model), the mesh and the
// collision group a pick must hit.
struct ZrGuiMovieTarget
{
    ZrSceneGraphNode* m_pNode = nullptr;
    ZrLabel8 m_uMesh = ZrLabel8();
    ZrLabel8 m_uPickGroup = ZrLabel8();
};

class ZrGuiMovie3D : public ZrGuiMovie
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrGuiMovie::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // "width" required; "height", "render_priority" and "ignoreDepth" optional (a text other than "true"
        // is false).
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        f32 m_fWidth = 1.0f;
        f32 m_fHeight = 0.0f;
        u32 m_uRenderPriority;
        bool m_bIgnoreDepth = false;

        Descriptor();
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // A 3D movie from the Flash manager instead of an overlay; false (warned) when none can be made.
    bool LoadMovie(const ZrPath& path) override;

    ZrFlashMovie3D* GetFlashMovie3D() const;
    f32 GetWidth() const { return m_fWidth; }
    f32 GetHeight() const { return m_fHeight; }
    // Depth is tested unless the layout said "ignoreDepth" (the bridge movie's viewport option 0x10 then clear).
    bool IgnoresDepth() const;
    ZrGuiMovieTarget& GetTarget() { return m_kTarget; }
    const ZrGuiMovieTarget& GetTarget() const { return m_kTarget; }

private:
    ZrGuiMovieTarget m_kTarget;
    f32 m_fWidth = 0.0f;
    f32 m_fHeight = 0.0f;
    // Only during StreamInit: what LoadMovie reads.
    const Descriptor* m_pLoading = nullptr;
};
