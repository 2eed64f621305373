// ZrFxText: the player's text through FreeType: faces from font bytes, hinted layout with kerning, alignment and
// vertical centring, and a glyph atlas in memory (8-bit coverage) that a renderer texture takes only while drawing.
// Only this file and its source include FreeType. Callers hold the context mutex.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/flash/ZrFxRenderer.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class ZrFxTextEngine
{
public:
    enum EAlign : u8 { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };
    static constexpr u32 ATLAS_SIZE = 1024;

    ZrFxTextEngine();
    ~ZrFxTextEngine();

    // True when FreeType reads the bytes as a scalable font (a movie refuses a font file that is none).
    static bool IsScalableFont(const std::string& bytes);
    // A face over font bytes, kept under key; -1 when FreeType refuses the bytes.
    i32 GetFace(const std::string& key, const std::shared_ptr<const std::string>& bytes);
    bool IsItalicFace(i32 face) const;

    // Lays out code points at pixelSize in the rectangle (screen pixels): fills the item's pen origin, ink span
    // and glyph range, and appends the glyphs' quads. A slanted run shears its glyphs (italic without a face).
    void LayoutRun(i32 face, bool slant, u32 pixelSize, const std::u32string& text, f32 x, f32 y, f32 width,
                   f32 height, EAlign align, ZrFxDrawItem& item, std::vector<ZrFxGlyphQuad>& quads);

    const u8* GetAtlasPixels() const { return m_aAtlas.data(); }
    // Rises with every change of the atlas pixels: a renderer texture that took an older version takes it again
    // at the next drawing.
    u32 GetAtlasVersion() const { return m_uVersion; }
    // Rises when the atlas starts again: runs laid out before point at cleared pixels.
    u32 GetAtlasGeneration() const { return m_uGeneration; }

private:
    struct Glyph
    {
        i32 m_iLeft = 0, m_iTop = 0;      // bitmap offset from the pen, pixels (top up)
        u32 m_uWidth = 0, m_uHeight = 0;
        u32 m_uAtlasX = 0, m_uAtlasY = 0;
        i32 m_iAdvance = 0;               // pixels
        u32 m_uGeneration = 0;
    };
    const Glyph* FindGlyph(i32 face, bool slant, u32 pixelSize, u32 glyphIndex);
    bool Place(u32 width, u32 height, u32& x, u32& y);

    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    std::map<std::tuple<i32, bool, u32, u32>, Glyph> m_kGlyphs;
    std::vector<u8> m_aAtlas;
    u32 m_uShelfX = 0, m_uShelfY = 0, m_uShelfHeight = 0;
    u32 m_uGeneration = 1;
    u32 m_uVersion = 1;
    bool m_bRetrying = false;
};
