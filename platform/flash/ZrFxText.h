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
    // The atlas's top-left corner holds WHITE_SIZE x WHITE_SIZE full-coverage texels that untextured shapes sample
    // (at WHITE_U, WHITE_V: every texel a linear filter reads there is white), so shapes and glyphs share draws.
    static constexpr u32 WHITE_SIZE = 4;
    static constexpr f32 WHITE_U = 2.0f / ATLAS_SIZE, WHITE_V = 2.0f / ATLAS_SIZE;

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
    // What changed since a version a texture took: true with the bounds x0..x1 by y0..y1 of every change since
    // (empty when none), false when the texture must take the whole atlas (a restart, or a change too old to know).
    bool GetAtlasChange(u32 sinceVersion, u32& x0, u32& y0, u32& x1, u32& y1) const;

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
    // The atlas empty but for its white texels.
    void StartAtlas();

    struct Change
    {
        u32 m_uVersion, m_uX0, m_uY0, m_uX1, m_uY1;
    };
    std::vector<Change> m_aChanges;
    u32 m_uWholeBefore = 1; // a texture older than this takes the whole atlas

    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    std::map<std::tuple<i32, bool, u32, u32>, Glyph> m_kGlyphs;
    std::vector<u8> m_aAtlas;
    u32 m_uShelfX = 0, m_uShelfY = 0, m_uShelfHeight = 0;
    u32 m_uGeneration = 1;
    u32 m_uVersion = 1;
    bool m_bRetrying = false;
};
