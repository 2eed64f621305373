// ZrFxRenderer: what the player draws with: textures, render targets, frames and the draw list that Display hands
// over: its items (rectangles, images, text runs with their glyph quads, clips, in screen pixels), whose text form is
// what tests compare, and the same items prepared once as vertices, indices and commands, which every consumer
// (the device, the canvas, the tests) draws.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/flash/ZrFxValue.h"

#include <memory>
#include <string>
#include <vector>

// A texture the renderer holds: the glyph atlas (8-bit coverage) or an engine texture given by name or handle.
class ZrFxTexture : public ZrFxRefCounted
{
public:
    virtual u32 GetWidth() const = 0;
    virtual u32 GetHeight() const = 0;
    // New coverage pixels (one byte each, rows of width bytes); false when the texture cannot take them.
    virtual bool Update(const u8* pixels, u32 width, u32 height) = 0;
    // Only the pixels x0..x1 by y0..y1 of the whole coverage changed; a texture that cannot take a part takes all.
    virtual bool UpdateRect(const u8* pixels, u32 width, u32 height, u32 x0, u32 y0, u32 x1, u32 y1)
    {
        (void)x0, (void)y0, (void)x1, (void)y1;
        return Update(pixels, width, height);
    }
};

// A record of the render-target group drawn into; the renderer knows what it stands for.
class ZrFxRenderTarget : public ZrFxRefCounted
{
public:
    virtual void* GetGroup() const = 0;
};

struct ZrFxGlyphQuad
{
    f32 m_fX, m_fY, m_fWidth, m_fHeight; // screen pixels
    f32 m_fU0, m_fV0, m_fU1, m_fV1;      // atlas coordinates 0..1
};

struct ZrFxDrawItem
{
    enum EKind : u8 { KIND_RECT, KIND_IMAGE, KIND_TEXT, KIND_CLIP_PUSH, KIND_CLIP_POP };

    EKind m_eKind = KIND_RECT;
    f32 m_fX = 0.0f, m_fY = 0.0f, m_fWidth = 0.0f, m_fHeight = 0.0f; // screen pixels; text: pen origin, baseline
    u32 m_uColor = 0xFFFFFFFF;                                      // 0xRRGGBBAA, alpha already multiplied
    std::string m_strName;                                          // image name
    std::shared_ptr<const std::string> m_spText;                    // text: the run's text, shared with its layout
    std::string m_strSource;                                        // image: engine texture name while unbound
    f32 m_fU0 = 0.0f, m_fV0 = 0.0f, m_fU1 = 1.0f, m_fV1 = 1.0f;    // image: the part of the texture drawn
    ZrFxTexture* m_pTexture = nullptr;                              // image: the bound texture; text: the atlas
    u32 m_uPixelSize = 0;                                           // text size in pixels
    i32 m_iInkX0 = 0, m_iInkX1 = 0;                                 // text: inked columns, screen pixels
    u32 m_uFirstGlyph = 0, m_uGlyphCount = 0;                       // text: range of the list's glyph quads
    // A turned node's item (and its glyphs): a point (x, y) of it is drawn at (a x + c y + e, b x + d y + f) with
    // m_afTransform = {a, b, c, d, e, f}. Clips are never turned: a turned node's clip is its turned box's bounds.
    bool m_bTransformed = false;
    f32 m_afTransform[6] = {1, 0, 0, 1, 0, 0};

    // The transform turned by degrees (clockwise on screen, y down) about the point, after its own.
    void Rotate(f32 degrees, f32 pivotX, f32 pivotY);
    // A text run's text (empty for other items).
    const std::string& GetText() const;
};

// A corner of a drawn polygon: position and texture coordinates.
struct ZrFxCorner
{
    f32 m_fX, m_fY, m_fU, m_fV;
};

// The rectangle x0..x1 by y0..y1 (texture u0..u1 by v0..v1) through the item's transform, cut to the upright clip
// box: the corners of a convex polygon in order, at most ZR_FX_MAX_CORNERS; returns their count (0: nothing left).
constexpr u32 ZR_FX_MAX_CORNERS = 8;
u32 ZrFxTransformAndClip(const ZrFxDrawItem& item, f32 x0, f32 y0, f32 x1, f32 y1, f32 u0, f32 v0, f32 u1, f32 v1,
                         f32 clipX0, f32 clipY0, f32 clipX1, f32 clipY1, ZrFxCorner* out);

// A prepared corner: screen pixels in a flat list, target fractions (0..1) with the clip depth and 1 / w in a 3D
// list; the colour 0xRRGGBBAA.
struct ZrFxVertex
{
    f32 m_fX, m_fY, m_fZ, m_fRhw;
    f32 m_fU, m_fV;
    u32 m_uColor;
};

// One draw of the prepared list: triangles of indices m_uFirstIndex.. (counted from the command's first vertex)
// with one texture. Coverage commands (shapes and glyphs: the colour, the texture's coverage as alpha; shapes sample
// the atlas's white texels) and image commands (texels times the colour) never merge. Clips are already cut into
// the vertices, so runs under different clips share a command.
struct ZrFxDrawCommand
{
    ZrFxTexture* m_pTexture = nullptr;
    bool m_bImage = false;
    u32 m_uFirstVertex = 0, m_uVertexCount = 0;
    u32 m_uFirstIndex = 0, m_uIndexCount = 0;
    u32 m_uShapes = 0, m_uGlyphs = 0; // rectangles, images and glyphs drawn; of them the glyphs
};

class ZrFxDrawList
{
public:
    void Clear()
    {
        m_aItems.clear();
        m_aGlyphs.clear();
        m_aVertices.clear();
        m_aIndices.clear();
        m_aCommands.clear();
        m_b3D = false;
        m_bDepthTest = false;
        m_fTargetWidth = m_fTargetHeight = 0.0f;
    }
    // The items as vertices, indices and commands: clipped (and turned, and projected in a 3D list) once, here, for
    // every consumer; shapes take the atlas and its white texels at (whiteU, whiteV).
    void Prepare(ZrFxTexture* atlas, f32 whiteU, f32 whiteV);
    // A 3D list's point (stage pixels) in a target of the given size: pixels, the clip depth z / w and w; false
    // behind the eye (w not above 0).
    bool Project(f32 stageX, f32 stageY, f32 targetWidth, f32 targetHeight, f32& x, f32& y, f32& depth,
                 f32& w) const;

    std::vector<ZrFxDrawItem> m_aItems;
    std::vector<ZrFxGlyphQuad> m_aGlyphs;
    std::vector<ZrFxVertex> m_aVertices;
    std::vector<u16> m_aIndices;
    std::vector<ZrFxDrawCommand> m_aCommands;
    // A movie on a plane of the scene: the items are in stage pixels and each corner goes through m_afToClip (stage
    // pixels to clip space, row vectors) into the target, depth tested but not written when m_bDepthTest.
    bool m_b3D = false;
    bool m_bDepthTest = false;
    f32 m_afToClip[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A 3D list's target in pixels, when its renderer tells it (0: unknown): there Prepare gives a glyph of a plane
    // facing the target that projects thinner than a pixel the whole pixel it stands on.
    f32 m_fTargetWidth = 0.0f, m_fTargetHeight = 0.0f;

    // One line per rectangle, image and text run:
    //   RECT x y w h #RRGGBBAA / IMAGE name x y w h [u=a..b: a strip's frame, thousandths of the width] /
    //   TEXT "text" x y 16px ink=x0..x1 (whole pixels, rounded); a turned item ends in " rot=D" (its
    //   transform's angle, whole degrees).
    std::string ToLines() const;

private:
    struct Clip
    {
        f32 m_fX0, m_fY0, m_fX1, m_fY1;
    };
    std::vector<Clip> m_aClips; // Prepare's scratch, kept so that a steady frame allocates nothing
};

class ZrFxRenderer : public ZrFxRefCounted
{
public:
    // Around a device reset: Detach drops device resources, Attach takes the (new) device.
    virtual bool Attach(void* device) = 0;
    virtual void Detach() = 0;
    // A coverage texture of the given size (the glyph atlas), the caller's to release; null when none can be made.
    virtual ZrFxTexture* CreateTexture(u32 width, u32 height) = 0;
    // A texture over an engine texture (the handle is the engine's); null when none can be made.
    virtual ZrFxTexture* CreateTextureFromEngine(void* engineTexture) = 0;
    // A record of a render-target group to draw into; null when the group cannot take one.
    virtual ZrFxRenderTarget* CreateRenderTarget(void* group) = 0;
    virtual void SetDisplayRenderTarget(ZrFxRenderTarget* target) = 0;
    // A frame is one canvas pass; lists drawn between the two go into it.
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void DrawList(const ZrFxDrawList& list) = 0;
    // The size in pixels of what the next list is drawn into; false when the renderer cannot tell.
    virtual bool GetTargetSize(u32& width, u32& height)
    {
        (void)width, (void)height;
        return false;
    }
};
