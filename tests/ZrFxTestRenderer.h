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
    bool UpdateRect(const u8* pixels, u32 width, u32 height, u32 x0, u32 y0, u32 x1, u32 y1) override
    {
        if (m_aPixels.size() != static_cast<size_t>(width) * height || x1 > width || y1 > height)
            return Update(pixels, width, height);
        for (u32 y = y0; y < y1; ++y)
            for (u32 x = x0; x < x1; ++x)
                m_aPixels[static_cast<size_t>(y) * width + x] = pixels[static_cast<size_t>(y) * width + x];
        ++m_uUploads;
        m_aParts.push_back({x0, y0, x1, y1});
        return true;
    }
    struct Part
    {
        u32 m_uX0, m_uY0, m_uX1, m_uY1;
    };
    std::vector<Part> m_aParts; // the parts taken one at a time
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

    // As a canvas pass would: the prepared list's triangles, positions, atlas coordinates and colour.
    struct Vertex
    {
        f32 m_fX, m_fY, m_fU, m_fV;
        u32 m_uColor;
    };
    void WriteVertices(const ZrFxDrawList& list)
    {
        m_aVertices.clear();
        for (const ZrFxDrawCommand& command : list.m_aCommands)
            for (u32 i = 0; i < command.m_uIndexCount; ++i) {
                const ZrFxVertex& v =
                    list.m_aVertices[command.m_uFirstVertex + list.m_aIndices[command.m_uFirstIndex + i]];
                m_aVertices.push_back({v.m_fX, v.m_fY, v.m_fU, v.m_fV, v.m_uColor});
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
