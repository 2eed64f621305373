// ZrFxTestRenderer: the player's renderer for tests, standing in for the engine's bridge: it records frames, the
// lists it was handed (as lines) and keeps the coverage its textures were given, so tests can read atlas pixels.
#pragma once

#include "platform/flash/ZrFxRenderer.h"

#include <string>
#include <vector>

class ZrFxTestTexture : public ZrFxTexture
{
public:
    ZrFxTestTexture(u32 width, u32 height) : m_uWidth(width), m_uHeight(height) {}
    u32 GetWidth() const override { return m_uWidth; }
    u32 GetHeight() const override { return m_uHeight; }
    bool Update(const u8* pixels, u32 width, u32 height) override
    {
        if (width != m_uWidth || height != m_uHeight)
            return false;
        m_aPixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
        ++m_uUploads;
        return true;
    }
    u32 m_uWidth, m_uHeight;
    std::vector<u8> m_aPixels;
    u32 m_uUploads = 0;
};

class ZrFxTestTarget : public ZrFxRenderTarget
{
public:
    explicit ZrFxTestTarget(void* group) : m_pGroup(group) {}
    void* GetGroup() const override { return m_pGroup; }
    void* m_pGroup;
};

class ZrFxTestRenderer : public ZrFxRenderer
{
public:
    bool Attach(void* device) override
    {
        m_pDevice = device;
        ++m_uAttaches;
        return device != nullptr;
    }
    void Detach() override { m_pDevice = nullptr; }
    ZrFxTexture* CreateTexture(u32 width, u32 height) override
    {
        auto* texture = new ZrFxTestTexture(width, height);
        texture->AddRef();
        m_aTextures.push_back(texture);
        return texture;
    }
    ZrFxTexture* CreateTextureFromEngine(void* engineTexture) override
    {
        return engineTexture ? new ZrFxTestTexture(1, 1) : nullptr;
    }
    ZrFxRenderTarget* CreateRenderTarget(void* group) override { return group ? new ZrFxTestTarget(group) : nullptr; }
    void SetDisplayRenderTarget(ZrFxRenderTarget* target) override { m_pTarget = target; }
    void BeginFrame() override { ++m_uFrames; m_bInFrame = true; }
    void EndFrame() override { m_bInFrame = false; }
    void DrawList(const ZrFxDrawList& list) override
    {
        if (m_bVertices)
            WriteVertices(list);
        else
            m_strLastLines = list.ToLines();
        m_uItems += list.m_aItems.size();
        m_uGlyphs += list.m_aGlyphs.size();
        ++m_uLists;
    }
    ~ZrFxTestRenderer() override
    {
        for (ZrFxTestTexture* texture : m_aTextures)
            texture->Release();
    }

    // As a canvas pass would: two triangles a rectangle, image or glyph, positions, atlas coordinates and colour.
    struct Vertex
    {
        f32 m_fX, m_fY, m_fU, m_fV;
        u32 m_uColor;
    };
    void Quad(f32 x, f32 y, f32 w, f32 h, f32 u0, f32 v0, f32 u1, f32 v1, u32 color)
    {
        const Vertex corners[6] = {{x, y, u0, v0, color},         {x + w, y, u1, v0, color},
                                   {x + w, y + h, u1, v1, color}, {x, y, u0, v0, color},
                                   {x + w, y + h, u1, v1, color}, {x, y + h, u0, v1, color}};
        m_aVertices.insert(m_aVertices.end(), corners, corners + 6);
    }
    void WriteVertices(const ZrFxDrawList& list)
    {
        m_aVertices.clear();
        for (const ZrFxDrawItem& item : list.m_aItems) {
            if (item.m_eKind == ZrFxDrawItem::KIND_RECT || item.m_eKind == ZrFxDrawItem::KIND_IMAGE)
                Quad(item.m_fX, item.m_fY, item.m_fWidth, item.m_fHeight, 0, 0, 1, 1, item.m_uColor);
            else if (item.m_eKind == ZrFxDrawItem::KIND_TEXT)
                for (u32 g = item.m_uFirstGlyph; g < item.m_uFirstGlyph + item.m_uGlyphCount; ++g) {
                    const ZrFxGlyphQuad& q = list.m_aGlyphs[g];
                    Quad(q.m_fX, q.m_fY, q.m_fWidth, q.m_fHeight, q.m_fU0, q.m_fV0, q.m_fU1, q.m_fV1, item.m_uColor);
                }
        }
    }

    bool m_bVertices = false; // write vertices instead of lines (benchmarks)
    std::vector<Vertex> m_aVertices;
    void* m_pDevice = nullptr;
    ZrFxRenderTarget* m_pTarget = nullptr;
    std::vector<ZrFxTestTexture*> m_aTextures;
    std::string m_strLastLines;
    u64 m_uItems = 0, m_uGlyphs = 0, m_uLists = 0;
    u32 m_uFrames = 0, m_uAttaches = 0;
    bool m_bInFrame = false;
};
