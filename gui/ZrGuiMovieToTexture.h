// ZrGuiMovieToTexture: a layout's top movie rendered into a texture of the given pixel size, which a mesh of a
// model shows; the 3D interfaces bind it to that mesh and pick it through the mesh.
#pragma once

#include "gui/ZrGuiMovie3D.h"

class ZrFlashRenderedTexture;

class ZrGuiMovieToTexture : public ZrGuiMovie
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrGuiMovie::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // "width" and "height" required (at most MAX_TEXTURE_SIZE); "alpha" and "scale" default to 1.0.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        static constexpr u32 MAX_TEXTURE_SIZE = 4096;

        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        f32 m_fAlpha = 1.0f;
        f32 m_fScale = 1.0f;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // A rendered-texture movie from the Flash manager; false when none can be made (the manager logged it).
    bool LoadMovie(const ZrPath& path) override;

    ZrFlashRenderedTexture* GetRenderedTexture() const;
    ZrGuiMovieTarget& GetTarget() { return m_kTarget; }
    const ZrGuiMovieTarget& GetTarget() const { return m_kTarget; }

private:
    ZrGuiMovieTarget m_kTarget;
    const Descriptor* m_pLoading = nullptr;
};
