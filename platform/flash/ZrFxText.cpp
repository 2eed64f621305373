// ZrFxText: FreeType faces, hinted glyph layout and the shelf-packed glyph atlas.
#include "platform/flash/ZrFxText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

struct ZrFxTextEngine::Impl
{
    FT_Library m_pLibrary = nullptr;
    struct Face
    {
        FT_Face m_pFace = nullptr;
        std::shared_ptr<const std::string> m_spBytes; // FreeType reads from the bytes while the face lives
        std::string m_strKey;
    };
    std::vector<Face> m_aFaces;
    u32 m_uSizedFace = UINT_MAX, m_uSizedPixels = 0;
    bool m_bSizedSlant = false;

    // Sets the face's pixel size and shear once per change; the glyph cache makes repeats rare.
    FT_Face Use(i32 face, u32 pixelSize, bool slant)
    {
        Face& f = m_aFaces[face];
        if (m_uSizedFace != static_cast<u32>(face) || m_uSizedPixels != pixelSize || m_bSizedSlant != slant) {
            for (Face& other : m_aFaces)
                FT_Set_Transform(other.m_pFace, nullptr, nullptr);
            FT_Set_Pixel_Sizes(f.m_pFace, 0, pixelSize);
            if (slant) {
                FT_Matrix shear{0x10000, 0x366A, 0, 0x10000}; // about 12 degrees
                FT_Set_Transform(f.m_pFace, &shear, nullptr);
            }
            m_uSizedFace = face;
            m_uSizedPixels = pixelSize;
            m_bSizedSlant = slant;
        }
        return f.m_pFace;
    }
};

ZrFxTextEngine::ZrFxTextEngine() : m_pImpl(new Impl), m_aAtlas(ATLAS_SIZE * ATLAS_SIZE, 0)
{
    if (FT_Init_FreeType(&m_pImpl->m_pLibrary) != 0)
        m_pImpl->m_pLibrary = nullptr;
    StartAtlas();
}

void ZrFxTextEngine::StartAtlas()
{
    std::fill(m_aAtlas.begin(), m_aAtlas.end(), 0);
    for (u32 y = 0; y < WHITE_SIZE; ++y)
        std::fill_n(&m_aAtlas[y * ATLAS_SIZE], WHITE_SIZE, u8(255));
    // The first shelf starts right of the white texels, the next below them; a glyph keeps a zero border.
    m_uShelfX = WHITE_SIZE;
    m_uShelfY = 0;
    m_uShelfHeight = WHITE_SIZE;
    m_aChanges.clear();
    m_uWholeBefore = m_uVersion;
}

bool ZrFxTextEngine::GetAtlasChange(u32 sinceVersion, u32& x0, u32& y0, u32& x1, u32& y1) const
{
    if (sinceVersion < m_uWholeBefore || sinceVersion > m_uVersion)
        return false;
    x0 = y0 = ATLAS_SIZE;
    x1 = y1 = 0;
    for (auto change = m_aChanges.rbegin(); change != m_aChanges.rend() && change->m_uVersion > sinceVersion;
         ++change) {
        x0 = std::min(x0, change->m_uX0), y0 = std::min(y0, change->m_uY0);
        x1 = std::max(x1, change->m_uX1), y1 = std::max(y1, change->m_uY1);
    }
    if (x1 <= x0 || y1 <= y0)
        x0 = y0 = x1 = y1 = 0;
    return true;
}

ZrFxTextEngine::~ZrFxTextEngine()
{
    for (Impl::Face& face : m_pImpl->m_aFaces)
        FT_Done_Face(face.m_pFace);
    if (m_pImpl->m_pLibrary)
        FT_Done_FreeType(m_pImpl->m_pLibrary);
}

bool ZrFxTextEngine::IsScalableFont(const std::string& bytes)
{
    FT_Library library = nullptr;
    if (bytes.empty() || FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool scalable = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                       static_cast<FT_Long>(bytes.size()), 0, &face) == 0;
    if (scalable) {
        scalable = FT_IS_SCALABLE(face);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return scalable;
}

i32 ZrFxTextEngine::GetFace(const std::string& key, const std::shared_ptr<const std::string>& bytes)
{
    for (size_t i = 0; i < m_pImpl->m_aFaces.size(); ++i)
        if (m_pImpl->m_aFaces[i].m_strKey == key)
            return static_cast<i32>(i);
    if (!m_pImpl->m_pLibrary || !bytes || bytes->empty())
        return -1;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(m_pImpl->m_pLibrary, reinterpret_cast<const FT_Byte*>(bytes->data()),
                           static_cast<FT_Long>(bytes->size()), 0, &face) != 0)
        return -1;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return -1;
    }
    m_pImpl->m_aFaces.push_back({face, bytes, key});
    return static_cast<i32>(m_pImpl->m_aFaces.size() - 1);
}

bool ZrFxTextEngine::IsItalicFace(i32 face) const
{
    return face >= 0 && (m_pImpl->m_aFaces[face].m_pFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

bool ZrFxTextEngine::Place(u32 width, u32 height, u32& x, u32& y)
{
    if (width + 2 > ATLAS_SIZE || height + 2 > ATLAS_SIZE)
        return false;
    if (m_uShelfX + width + 1 > ATLAS_SIZE) {
        m_uShelfY += m_uShelfHeight + 1;
        m_uShelfX = 0;
        m_uShelfHeight = 0;
    }
    if (m_uShelfY + height + 1 > ATLAS_SIZE) {
        // Full: start again; glyphs of the old generation are rasterised again when asked for.
        ++m_uGeneration;
        ++m_uVersion;
        StartAtlas();
    }
    x = m_uShelfX + 1;
    y = m_uShelfY + 1;
    m_uShelfX += width + 1;
    m_uShelfHeight = std::max(m_uShelfHeight, height + 1);
    return true;
}

const ZrFxTextEngine::Glyph* ZrFxTextEngine::FindGlyph(i32 face, bool slant, u32 pixelSize, u32 glyphIndex)
{
    auto key = std::make_tuple(face, slant, pixelSize, glyphIndex);
    auto found = m_kGlyphs.find(key);
    if (found != m_kGlyphs.end() && found->second.m_uGeneration == m_uGeneration)
        return &found->second;
    FT_Face ftFace = m_pImpl->Use(face, pixelSize, slant);
    if (FT_Load_Glyph(ftFace, glyphIndex, FT_LOAD_DEFAULT) != 0)
        return nullptr;
    // A damaged font can give a glyph far larger than the atlas: rendering it would take seconds only for the atlas
    // to refuse it, so its outline's box is measured first.
    if (ftFace->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&ftFace->glyph->outline, &box);
        const i64 width = (i64(box.xMax) - box.xMin) / 64 + 2, height = (i64(box.yMax) - box.yMin) / 64 + 2;
        if (width + 2 > i64(ATLAS_SIZE) || height + 2 > i64(ATLAS_SIZE))
            return nullptr;
    }
    if (FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;
    FT_GlyphSlot slot = ftFace->glyph;
    Glyph glyph;
    glyph.m_iLeft = slot->bitmap_left;
    glyph.m_iTop = slot->bitmap_top;
    glyph.m_uWidth = slot->bitmap.width;
    glyph.m_uHeight = slot->bitmap.rows;
    glyph.m_iAdvance = static_cast<i32>((slot->advance.x + 32) >> 6);
    if (glyph.m_uWidth && glyph.m_uHeight) {
        u32 before = m_uGeneration;
        if (!Place(glyph.m_uWidth, glyph.m_uHeight, glyph.m_uAtlasX, glyph.m_uAtlasY))
            return nullptr;
        if (before != m_uGeneration)
            m_kGlyphs.clear();
        for (u32 row = 0; row < glyph.m_uHeight; ++row) {
            const u8* source = slot->bitmap.buffer + static_cast<ptrdiff_t>(row) * slot->bitmap.pitch;
            std::memcpy(&m_aAtlas[(glyph.m_uAtlasY + row) * ATLAS_SIZE + glyph.m_uAtlasX], source, glyph.m_uWidth);
        }
        ++m_uVersion;
        // A bounded record: a texture further behind takes the whole atlas.
        if (m_aChanges.size() >= 4096) {
            m_aChanges.erase(m_aChanges.begin(), m_aChanges.begin() + 2048);
            m_uWholeBefore = m_aChanges.front().m_uVersion - 1;
        }
        m_aChanges.push_back({m_uVersion, glyph.m_uAtlasX, glyph.m_uAtlasY, glyph.m_uAtlasX + glyph.m_uWidth,
                              glyph.m_uAtlasY + glyph.m_uHeight});
    }
    glyph.m_uGeneration = m_uGeneration;
    return &(m_kGlyphs[key] = glyph);
}

void ZrFxTextEngine::LayoutRun(i32 face, bool slant, u32 pixelSize, const std::u32string& text, f32 x, f32 y,
                               f32 width, f32 height, EAlign align, ZrFxDrawItem& item,
                               std::vector<ZrFxGlyphQuad>& quads)
{
    item.m_uPixelSize = pixelSize;
    item.m_uFirstGlyph = static_cast<u32>(quads.size());
    item.m_uGlyphCount = 0;
    if (face < 0 || pixelSize == 0 || pixelSize > 1024)
        return;
    FT_Face ftFace = m_pImpl->Use(face, pixelSize, slant);
    f32 ascender = static_cast<f32>(ftFace->size->metrics.ascender) / 64.0f;
    f32 descender = static_cast<f32>(ftFace->size->metrics.descender) / 64.0f;
    bool kerning = FT_HAS_KERNING(ftFace);

    // First pass: pen positions and ink, relative to the run's origin.
    struct Placed
    {
        i32 m_iPen;
        Glyph m_kGlyph; // a copy: an atlas restart clears the cache
    };
    const u32 generation = m_uGeneration;
    std::vector<Placed> placed;
    placed.reserve(text.size());
    i32 pen = 0;
    i32 inkLeft = INT_MAX, inkRight = INT_MIN;
    FT_UInt previous = 0;
    for (char32_t cp : text) {
        FT_UInt index = FT_Get_Char_Index(m_pImpl->Use(face, pixelSize, slant), cp);
        if (kerning && previous && index) {
            FT_Vector delta;
            if (FT_Get_Kerning(ftFace, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
                pen += static_cast<i32>((delta.x + 32) >> 6);
        }
        const Glyph* glyph = FindGlyph(face, slant, pixelSize, index);
        if (!glyph)
            continue;
        if (glyph->m_uWidth) {
            inkLeft = std::min(inkLeft, pen + glyph->m_iLeft);
            inkRight = std::max(inkRight, pen + glyph->m_iLeft + static_cast<i32>(glyph->m_uWidth));
        }
        placed.push_back({pen, *glyph});
        pen += glyph->m_iAdvance;
        previous = index;
    }
    // Glyphs placed before an atlas restart point at cleared pixels: lay the run out once more in the new generation.
    if (generation != m_uGeneration && !m_bRetrying) {
        m_bRetrying = true;
        LayoutRun(face, slant, pixelSize, text, x, y, width, height, align, item, quads);
        m_bRetrying = false;
        return;
    }
    f32 originX = x;
    if (align == ALIGN_CENTER)
        originX = x + std::floor((width - static_cast<f32>(pen)) / 2.0f);
    else if (align == ALIGN_RIGHT)
        originX = x + width - static_cast<f32>(pen);
    // A whole pixel row, as the pen's column: a scaled movie puts rows at half pixels, where a one-pixel glyph (a
    // score's hyphen) sampled its atlas row's edge and drew nothing on every other row.
    f32 baseline = std::floor(y + 0.5f) + std::floor((height - (ascender - descender)) / 2.0f + ascender);
    item.m_fX = std::round(originX);
    item.m_fY = baseline;
    item.m_fWidth = static_cast<f32>(pen);
    item.m_fHeight = ascender - descender;
    i32 origin = static_cast<i32>(item.m_fX);
    item.m_iInkX0 = inkLeft == INT_MAX ? origin : origin + inkLeft;
    item.m_iInkX1 = inkRight == INT_MIN ? origin : origin + inkRight;
    const f32 texel = 1.0f / static_cast<f32>(ATLAS_SIZE);
    for (const Placed& p : placed) {
        const Glyph& g = p.m_kGlyph;
        if (!g.m_uWidth || !g.m_uHeight)
            continue;
        ZrFxGlyphQuad quad;
        quad.m_fX = item.m_fX + static_cast<f32>(p.m_iPen + g.m_iLeft);
        quad.m_fY = baseline - static_cast<f32>(g.m_iTop);
        quad.m_fWidth = static_cast<f32>(g.m_uWidth);
        quad.m_fHeight = static_cast<f32>(g.m_uHeight);
        quad.m_fU0 = static_cast<f32>(g.m_uAtlasX) * texel;
        quad.m_fV0 = static_cast<f32>(g.m_uAtlasY) * texel;
        quad.m_fU1 = static_cast<f32>(g.m_uAtlasX + g.m_uWidth) * texel;
        quad.m_fV1 = static_cast<f32>(g.m_uAtlasY + g.m_uHeight) * texel;
        quads.push_back(quad);
        ++item.m_uGlyphCount;
    }
}
