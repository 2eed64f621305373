// ZrBakingCanvas: the immediate-mode 2D renderer: quads, strips and lines drawn straight into the current render
// target between Begin and End, outside the engine's scene rendering. One canvas exists per process, made for the
// current renderer's kind when the renderer manager starts. Failures set an error code that only ClearError resets.
#pragma once

#include "platform/ZrTypes.h"

class EnCamera;
class EnTexture;
class ZrTexture;

class ZrBakingCanvas
{
public:
    enum EError : u32
    {
        ERROR_NONE = 0,
        ERROR_NOT_DRAWING = 1,   // an operation that needs an open pass was called outside one
        ERROR_ALREADY_DRAWING = 2,
        ERROR_NOT_BEGUN = 3,     // End without an open pass
        ERROR_BAD_COUNT = 4,     // the vertex or index count does not fit the primitive kind
        ERROR_BAD_ARGUMENT = 5,  // also an unsupported feature or a failed device call
        ERROR_DEVICE_LOST = 6,
    };
    enum EPrimitive : u32
    {
        POINT_LIST = 0,
        LINE_LIST = 1,
        LINE_STRIP = 2,
        TRIANGLE_LIST = 3,
        TRIANGLE_STRIP = 4,
    };
    struct ColoredVertex
    {
        f32 x, y, z, r, g, b, a;
    };
    struct TexturedVertex
    {
        f32 x, y, z, r, g, b, a, u, v;
    };
    // Makes the canvas of a renderer kind (2 Direct3D 9, 3 Direct3D 10); the rendering layer registers its own.
    using Factory = ZrBakingCanvas* (*)();
    static void RegisterFactory(u32 rendererId, Factory factory);

    ZrBakingCanvas() = default;
    virtual ~ZrBakingCanvas() = default;
    ZrBakingCanvas(const ZrBakingCanvas&) = delete;
    ZrBakingCanvas& operator=(const ZrBakingCanvas&) = delete;

    // Opens a pass in the default 2D state; a second Begin sets error 2 and still resets the state.
    virtual bool Begin() = 0;
    // Closes the pass and turns writing of all four channels back on.
    virtual bool End() = 0;
    // Null: x and y are coordinates of the render target, (0, 0) top-left, (1, 1) bottom-right.
    virtual bool SetCamera(EnCamera* camera) = 0;
    // 0 solid, 1 wireframe.
    virtual bool SetFillMode(u32 mode) = 0;
    // 0 depth test and writes, 1 test only, 2 neither.
    virtual bool SetDepthMode(u32 mode) = 0;
    virtual bool SetPointSize(u32 size) = 0;
    virtual bool SetAlphaBlending(bool enabled) = 0;
    virtual bool SetAlphaWrite(bool enabled) = 0;
    // Blend functions are ZrMaterial::BlendFunc values.
    virtual bool SetAlphaBlendFunctions(u32 source, u32 destination) = 0;
    virtual bool SetBlendFunctions(u32 source, u32 destination) = 0;
    virtual ColoredVertex* AllocateColoredVertices(u32 count) = 0;
    virtual void FreeColoredVertices(ColoredVertex* vertices) = 0;
    virtual TexturedVertex* AllocateTexturedVertices(u32 count) = 0;
    virtual void FreeTexturedVertices(TexturedVertex* vertices) = 0;
    virtual u32* AllocateIndices(u32 count) = 0;
    virtual void FreeIndices(u32* indices) = 0;
    virtual bool DrawTextured(u32 kind, u32 vertexCount, const TexturedVertex* vertices, EnTexture* texture) = 0;
    virtual bool DrawColored(u32 kind, u32 vertexCount, const ColoredVertex* vertices) = 0;
    virtual bool DrawTexturedIndexed(u32 kind, u32 vertexCount, u32 indexCount, const TexturedVertex* vertices,
                                     const u32* indices, EnTexture* texture) = 0;
    virtual bool DrawColoredIndexed(u32 kind, u32 vertexCount, u32 indexCount, const ColoredVertex* vertices,
                                    const u32* indices) = 0;
    // Binds the canvas to the current renderer's device.
    virtual bool Initialize() = 0;

    // True when the canvas exists already; false without a renderer, for a kind without a canvas, or when the new
    // canvas cannot bind to the device.
    static bool CreateInstance();
    static void DestroyInstance();
    static bool HasInstance() { return s_pInstance != nullptr; }
    static ZrBakingCanvas* GetInstance() { return s_pInstance; }
    static void ClearError(ZrBakingCanvas* canvas) { canvas->m_uError = ERROR_NONE; }
    // A triangle strip of the four vertices with the texture's engine object.
    static bool DrawTexturedQuad(ZrBakingCanvas* canvas, ZrTexture* texture, const TexturedVertex* vertices);

    u32 GetError() const { return m_uError; }
    bool IsDrawing() const { return m_bDrawing; }
    // The primitives a count gives for a kind; false (and 0) when the count breaks the kind's rule.
    static bool CountPrimitives(u32 kind, u32 count, u32& primitives);

protected:
    u32 m_uError = ERROR_NONE;
    bool m_bDrawing = false;

private:
    static ZrBakingCanvas* s_pInstance;
};
