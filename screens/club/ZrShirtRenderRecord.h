// ZrShirtRenderRecord: one of the club information screen's two shirts (home, away): the load job of its shirt
// scene, and the 256 x 256 rendered texture, target group and optional multisampled buffer it is drawn into on the
// main thread, the shirt dressed in the kit's two colours; a Direct3D 9 device reset drops them and has the screen draw
// the shirts again. ZrShirtRenderView and ZrShirtRenderClick are the view and the step of that drawing.
#pragma once

#include "core/ZrColor.h"
#include "platform/ZrTypes.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnRenderedTexture.h"
#include "scene/ZrSceneFileLoadJob.h"

class ZrFlashMovie;
class EnAVObject;
class ZrGuiInterfaceClubInfo;

// The camera, culling process and scene roots of one shirt.
class ZrShirtRenderView : public En3DRenderView
{
public:
    explicit ZrShirtRenderView(EnCullingProcess* culling) : En3DRenderView(nullptr, culling, false) {}
};

// The step that holds the shirt's view click.
class ZrShirtRenderClick : public EnDefaultClickRenderStep
{
};

class ZrShirtRenderRecord
{
public:
    static constexpr i32 NO_CALLBACK = -1;
    static constexpr u16 MULTISAMPLE_ON = 0x400;

    // Registers the reset callback when the renderer is the Direct3D 9 one (id 2).
    ZrShirtRenderRecord(ZrGuiInterfaceClubInfo* owner, u32 width, u32 height);
    ~ZrShirtRenderRecord();
    ZrShirtRenderRecord(const ZrShirtRenderRecord&) = delete;
    ZrShirtRenderRecord& operator=(const ZrShirtRenderRecord&) = delete;

    // Draws the loaded shirt into the texture and gives it to the movie as the image; false (logged where it is a
    // fault) when the load failed, the texture cannot be made or there is no movie.
    bool Render(ZrFlashMovie* movie, const ZrStringBase8& image);
    // The kit's colours for the shirt's "_PrimaryMesh" (body) and "_SecondaryMesh" (sleeves) meshes; without them
    // the shirt keeps the model's own colours.
    void SetKitColours(const ZrColor& primary, const ZrColor& secondary);
    void ClearKitColours() { m_bKitColours = false; }
    bool HasKitColours() const { return m_bKitColours; }
    const ZrColor& GetPrimaryColour() const { return m_kPrimary; }
    const ZrColor& GetSecondaryColour() const { return m_kSecondary; }
    // A colour buffer of the size with the multisampling mode, made by the Direct3D 9 renderer; null when the device
    // offers no such mode.
    static En2DBuffer* CreateMultisampledBuffer(u32 width, u32 height, const EnPixelFormat& format, u16 mode);
    // Before a reset: the texture, target and buffer go; after it: the owner shows its squad again.
    static bool OnDeviceReset(bool beforeReset, void* data);
    void ReleaseTargets();

    ZrSceneFileLoadJob& GetLoadJob() { return m_kLoadJob; }
    u32 GetWidth() const { return m_uWidth; }
    u32 GetHeight() const { return m_uHeight; }
    i32 GetResetCallbackIndex() const { return m_iResetCallback; }
    EnRenderedTexture* GetTexture() const { return m_spTexture; }
    EnRenderTargetGroup* GetRenderTarget() const { return m_spTarget; }
    En2DBuffer* GetMultisampledBuffer() const { return m_spMultisampled; }
    u32 GetRenderCount() const { return m_uRenderCount; }
    // The movie took the last drawn texture as its image (a movie without that image refuses it).
    bool IsImageShown() const { return m_bImageShown; }

private:
    ZrSceneFileLoadJob m_kLoadJob;
    u32 m_uWidth;
    u32 m_uHeight;
    i32 m_iResetCallback = NO_CALLBACK;
    EnPointer<EnRenderedTexture> m_spTexture;
    EnPointer<EnRenderTargetGroup> m_spTarget;
    EnPointer<En2DBuffer> m_spMultisampled;
    ZrGuiInterfaceClubInfo* m_pOwner;
    u32 m_uRenderCount = 0;
    bool m_bImageShown = false;
    bool m_bKitColours = false;
    ZrColor m_kPrimary;
    ZrColor m_kSecondary;

    // Colours the kit's meshes below the object.
    void Dress(EnAVObject* object, EnAVObject* root) const;
};
