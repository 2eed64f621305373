// ZrTexDescription: reading the description, painting its layers with integer-hashed noise (no library random
// numbers, whose sequences differ between implementations) and storing the mip chains.
#include "tools/tex/ZrTexDescription.h"

#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tools/ZrToolFiles.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnMemAllocator.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>

namespace ZrTexLocal
{
struct Colour
{
    f32 r = 0, g = 0, b = 0, a = 1;
};

u32 Hash(u32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// A number in [0, 1) from a seed and two coordinates.
f32 Random(u32 seed, u32 x, u32 y)
{
    return f32(Hash(seed * 0x9e3779b9u ^ Hash(x * 0x85ebca6bu ^ Hash(y + 0x27d4eb2fu))) >> 8) / 16777216.0f;
}

class Image
{
public:
    Image(u32 w, u32 h) : m_uW(w), m_uH(h), m_kPixels(size_t(w) * h) {}
    Colour& At(u32 x, u32 y) { return m_kPixels[size_t(y) * m_uW + x]; }
    u32 W() const { return m_uW; }
    u32 H() const { return m_uH; }
    void Blend(u32 x, u32 y, const Colour& c)
    {
        Colour& d = At(x, y);
        d.r += (c.r - d.r) * c.a;
        d.g += (c.g - d.g) * c.a;
        d.b += (c.b - d.b) * c.a;
        d.a = c.a + d.a * (1 - c.a);
    }
    void Scale(u32 x, u32 y, f32 f)
    {
        Colour& d = At(x, y);
        d.r *= f;
        d.g *= f;
        d.b *= f;
    }
    std::vector<u8> Bytes() const
    {
        std::vector<u8> out(m_kPixels.size() * 4);
        for (size_t i = 0; i < m_kPixels.size(); ++i) {
            const Colour& c = m_kPixels[i];
            const f32 v[4] = {c.r, c.g, c.b, c.a};
            for (u32 k = 0; k < 4; ++k)
                out[i * 4 + k] = u8(std::lround(std::clamp(v[k], 0.0f, 1.0f) * 255.0f));
        }
        return out;
    }

private:
    u32 m_uW, m_uH;
    std::vector<Colour> m_kPixels;
};

// Smooth value noise over a grid of cells that wraps, so textures tile.
f32 ValueNoise(u32 seed, f32 u, f32 v, u32 cells)
{
    const f32 x = u * f32(cells), y = v * f32(cells);
    const u32 x0 = u32(x) % cells, y0 = u32(y) % cells;
    const u32 x1 = (x0 + 1) % cells, y1 = (y0 + 1) % cells;
    f32 fx = x - std::floor(x), fy = y - std::floor(y);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const f32 a = Random(seed, x0, y0), b = Random(seed, x1, y0);
    const f32 c = Random(seed, x0, y1), d = Random(seed, x1, y1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

class Reader
{
public:
    explicit Reader(std::string& error) : m_strError(error) {}

    bool ReadRoot(ZrXmlNode* root, std::vector<ZrTexDescription::Texture>& out)
    {
        if (Name(root) != "textures" || root->GetAttributeCount() != 0)
            return Fail(root, "the root element must be <textures> without attributes");
        if (root->GetChildCount() > ZrTexDescription::MAX_TEXTURES)
            return Fail(root, "too many textures");
        std::set<std::string> names;
        for (u32 i = 0; i < root->GetChildCount(); ++i) {
            ZrXmlNode* child = root->GetChild(i);
            if (Name(child) != "texture")
                return Fail(child, "only <texture> elements stand at the top");
            ZrTexDescription::Texture texture;
            if (!ReadTexture(child, texture))
                return false;
            std::string folded = ZrTexDescription::OutputPath(texture.m_strName);
            std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) { return char(std::tolower(c)); });
            if (!names.insert(folded).second)
                return Fail(child, "the name \"" + texture.m_strName + "\" appears twice");
            out.push_back(std::move(texture));
        }
        return true;
    }

private:
    static std::string Name(const ZrXmlNode* node) { return ZrToUtf8(node->GetName()).CStr(); }

    bool Fail(const ZrXmlNode* node, const std::string& reason)
    {
        const std::string name = Name(node);
        std::string error;
        error.reserve(name.size() + reason.size() + 4);
        error.push_back('<');
        error.append(name).append(">: ").append(reason);
        m_strError = std::move(error);
        return false;
    }

    bool CheckAttributes(const ZrXmlNode* node, std::initializer_list<const char*> allowed)
    {
        for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
            const std::string name = ZrToUtf8(node->GetAttributeAt(i)->m_strName).CStr();
            bool known = false;
            for (const char* candidate : allowed)
                known = known || name == candidate;
            if (!known)
                return Fail(node, "unknown attribute \"" + name + "\"");
        }
        return true;
    }

    static bool Attribute(const ZrXmlNode* node, const char* name, std::string& out)
    {
        ZrString16 name16;
        name16.FromUtf8(name);
        ZrString16 value;
        if (!node->FindAttribute(name16, value))
            return false;
        out = ZrToUtf8(value).CStr();
        return true;
    }

    // Exactly count finite numbers (between count and maxCount when maxCount is given) separated by blanks.
    bool Numbers(const ZrXmlNode* node, const char* name, std::vector<f32>& out, u32 count, u32 maxCount = 0)
    {
        out.clear();
        std::string text;
        if (!Attribute(node, name, text))
            return Fail(node, std::string("missing \"") + name + "\"");
        const char* at = text.c_str();
        const u32 most = maxCount ? maxCount : count;
        for (;;) {
            while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')
                ++at;
            if (!*at)
                break;
            char* end = nullptr;
            errno = 0;
            const f32 value = std::strtof(at, &end);
            if (end == at || errno != 0 || !std::isfinite(value) || (*end && *end != ' ' && *end != '\t' &&
                                                                      *end != '\n' && *end != '\r'))
                return Fail(node, std::string("\"") + name + "\" holds something that is not a number");
            if (out.size() == most)
                return Fail(node, std::string("\"") + name + "\" has too many numbers");
            out.push_back(value);
            at = end;
        }
        if (out.size() < count)
            return Fail(node, std::string("\"") + name + "\" needs " + std::to_string(count) + " numbers");
        return true;
    }

    bool Number(const ZrXmlNode* node, const char* name, f32& out, f32 lowest, f32 highest, bool optional = false)
    {
        std::string ignored;
        if (optional && !Attribute(node, name, ignored))
            return true;
        std::vector<f32> values;
        if (!Numbers(node, name, values, 1))
            return false;
        if (values[0] < lowest || values[0] > highest)
            return Fail(node, std::string("\"") + name + "\" must lie between " + Text(lowest) + " and " +
                                  Text(highest));
        out = values[0];
        return true;
    }

    bool Whole(const ZrXmlNode* node, const char* name, u32& out, u32 lowest, u32 highest, bool optional = false)
    {
        std::string ignored;
        if (optional && !Attribute(node, name, ignored))
            return true;
        f32 value = 0;
        if (!Number(node, name, value, f32(lowest), f32(highest)))
            return false;
        if (value != std::floor(value))
            return Fail(node, std::string("\"") + name + "\" must be a whole number");
        out = u32(value);
        return true;
    }

    static std::string Text(f32 v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%g", double(v));
        return buffer;
    }

    bool ReadColour(const ZrXmlNode* node, const char* name, Colour& out)
    {
        std::vector<f32> v;
        if (!Numbers(node, name, v, 3, 4))
            return false;
        for (f32 x : v)
            if (x < 0 || x > 255)
                return Fail(node, std::string("\"") + name + "\" components lie between 0 and 255");
        out.r = v[0] / 255.0f;
        out.g = v[1] / 255.0f;
        out.b = v[2] / 255.0f;
        out.a = v.size() == 4 ? v[3] / 255.0f : 1.0f;
        return true;
    }

    bool ReadAxis(const ZrXmlNode* node, bool& horizontal)
    {
        std::string axis = "x";
        Attribute(node, "axis", axis);
        if (axis != "x" && axis != "y")
            return Fail(node, "\"axis\" is x or y");
        horizontal = axis == "x";
        return true;
    }

    static bool GoodName(const std::string& name)
    {
        if (name.empty() || name.size() > 200 || name[0] == '/' || name[0] == '\\')
            return false;
        for (char c : name)
            if (!std::isalnum(u8(c)) && c != '_' && c != '-' && c != '.' && c != '/' && c != '\\')
                return false;
        const std::string path = ZrTexDescription::OutputPath(name);
        if (path.find("..") != std::string::npos || path.find("//") != std::string::npos)
            return false;
        return path.size() > 4 && path.compare(path.size() - 4, 4, ".dds") == 0 && path[path.size() - 5] != '/';
    }

    static bool PowerOfTwo(u32 v) { return v != 0 && (v & (v - 1)) == 0; }

    bool ReadTexture(const ZrXmlNode* node, ZrTexDescription::Texture& out)
    {
        if (!CheckAttributes(node, {"name", "width", "height", "format", "mipmaps"}))
            return false;
        if (!Attribute(node, "name", out.m_strName))
            return Fail(node, "missing \"name\"");
        if (!GoodName(out.m_strName))
            return Fail(node, "the name \"" + out.m_strName + "\" is not a relative path ending in .dds");
        f32 w = 0, h = 0;
        if (!Number(node, "width", w, -1e9f, 1e9f) || !Number(node, "height", h, -1e9f, 1e9f))
            return false;
        if (w <= 0 || h <= 0 || w > f32(ZrTexDescription::MAX_SIDE) || h > f32(ZrTexDescription::MAX_SIDE) ||
            w != std::floor(w) || h != std::floor(h) || !PowerOfTwo(u32(w)) || !PowerOfTwo(u32(h)))
            return Fail(node, "width and height must be powers of two from 1 to 2048");
        out.m_uWidth = u32(w);
        out.m_uHeight = u32(h);
        std::string format = "DXT1";
        Attribute(node, "format", format);
        if (format == "BGRA")
            out.m_eFormat = ZrTextureUtils::COMPRESS_RGBA;
        else if (format == "DXT1")
            out.m_eFormat = ZrTextureUtils::COMPRESS_DXT1;
        else if (format == "DXT3")
            out.m_eFormat = ZrTextureUtils::COMPRESS_DXT3;
        else if (format == "DXT5")
            out.m_eFormat = ZrTextureUtils::COMPRESS_DXT5;
        else
            return Fail(node, "unknown format \"" + format + "\" (BGRA, DXT1, DXT3 or DXT5)");
        std::string mipmaps = "true";
        Attribute(node, "mipmaps", mipmaps);
        if (mipmaps != "true" && mipmaps != "false")
            return Fail(node, "\"mipmaps\" is true or false");
        out.m_bMipmaps = mipmaps == "true";
        if (node->GetChildCount() == 0)
            return Fail(node, "a texture needs at least one layer");
        if (node->GetChildCount() > ZrTexDescription::MAX_LAYERS)
            return Fail(node, "too many layers");
        Image image(out.m_uWidth, out.m_uHeight);
        for (u32 i = 0; i < node->GetChildCount(); ++i)
            if (!Paint(node->GetChild(i), image))
                return false;
        out.m_kPixels = image.Bytes();
        return true;
    }

    bool Paint(const ZrXmlNode* node, Image& image)
    {
        const std::string kind = Name(node);
        const u32 w = image.W(), h = image.H();
        if (kind == "fill") {
            Colour c;
            if (!CheckAttributes(node, {"colour"}) || !ReadColour(node, "colour", c))
                return false;
            for (u32 y = 0; y < h; ++y)
                for (u32 x = 0; x < w; ++x)
                    image.At(x, y) = c;
            return true;
        }
        if (kind == "gradient") {
            Colour from, to;
            bool horizontal = true;
            if (!CheckAttributes(node, {"axis", "from", "to"}) || !ReadAxis(node, horizontal) ||
                !ReadColour(node, "from", from) || !ReadColour(node, "to", to))
                return false;
            for (u32 y = 0; y < h; ++y)
                for (u32 x = 0; x < w; ++x) {
                    const u32 n = horizontal ? w : h;
                    const f32 t = n > 1 ? f32(horizontal ? x : y) / f32(n - 1) : 0.0f;
                    Colour c{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                             from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
                    image.At(x, y) = c;
                }
            return true;
        }
        if (kind == "stripes") {
            Colour c;
            bool horizontal = true;
            f32 period = 0, width = 0.5f, offset = 0;
            if (!CheckAttributes(node, {"axis", "period", "width", "colour", "offset"}) ||
                !ReadAxis(node, horizontal) || !Number(node, "period", period, 1, 4096) ||
                !Number(node, "width", width, 0, 1, true) || !Number(node, "offset", offset, 0, 4096, true) ||
                !ReadColour(node, "colour", c))
                return false;
            for (u32 y = 0; y < h; ++y)
                for (u32 x = 0; x < w; ++x) {
                    const f32 at = std::fmod(f32(horizontal ? x : y) + 0.5f + offset, period) / period;
                    if (at < width)
                        image.Blend(x, y, c);
                }
            return true;
        }
        if (kind == "bands") {
            bool horizontal = true;
            u32 count = 0, seed = 0;
            f32 variation = 0;
            if (!CheckAttributes(node, {"axis", "count", "variation", "seed"}) || !ReadAxis(node, horizontal) ||
                !Whole(node, "count", count, 1, 4096) || !Number(node, "variation", variation, 0, 1) ||
                !Whole(node, "seed", seed, 0, 0x7fffffff, true))
                return false;
            for (u32 y = 0; y < h; ++y)
                for (u32 x = 0; x < w; ++x) {
                    const u32 n = horizontal ? w : h;
                    const u32 band = u32(u64(horizontal ? x : y) * count / n);
                    image.Scale(x, y, 1.0f + variation * (2.0f * Random(seed, band, 7) - 1.0f));
                }
            return true;
        }
        if (kind == "noise") {
            u32 cells = 0, octaves = 1, seed = 0;
            f32 amount = 0;
            if (!CheckAttributes(node, {"cells", "octaves", "amount", "seed"}) ||
                !Whole(node, "cells", cells, 1, 1024) || !Whole(node, "octaves", octaves, 1, 8, true) ||
                !Number(node, "amount", amount, 0, 1) || !Whole(node, "seed", seed, 0, 0x7fffffff, true))
                return false;
            for (u32 y = 0; y < h; ++y)
                for (u32 x = 0; x < w; ++x) {
                    f32 sum = 0, weight = 0, scale = 1;
                    u32 c = cells;
                    for (u32 o = 0; o < octaves; ++o, c *= 2, scale *= 0.5f) {
                        sum += scale * ValueNoise(seed + o * 131u, (f32(x) + 0.5f) / f32(w), (f32(y) + 0.5f) / f32(h),
                                                  c);
                        weight += scale;
                    }
                    image.Scale(x, y, 1.0f + amount * (2.0f * sum / weight - 1.0f));
                }
            return true;
        }
        if (kind == "bricks") {
            u32 rows = 0, columns = 0, mortar = 0, seed = 0;
            f32 variation = 0;
            Colour brick, joint;
            if (!CheckAttributes(node, {"rows", "columns", "mortar", "colour", "mortar_colour", "variation", "seed"}) ||
                !Whole(node, "rows", rows, 1, 1024) || !Whole(node, "columns", columns, 1, 1024) ||
                !Whole(node, "mortar", mortar, 0, 64) || !ReadColour(node, "colour", brick) ||
                !ReadColour(node, "mortar_colour", joint) || !Number(node, "variation", variation, 0, 1, true) ||
                !Whole(node, "seed", seed, 0, 0x7fffffff, true))
                return false;
            const f32 rowHeight = f32(h) / f32(rows), brickWidth = f32(w) / f32(columns);
            for (u32 y = 0; y < h; ++y) {
                const u32 row = u32(f32(y) / rowHeight);
                const f32 shift = (row % 2) ? brickWidth * 0.5f : 0.0f;
                const f32 inRow = f32(y) - f32(row) * rowHeight;
                for (u32 x = 0; x < w; ++x) {
                    const f32 along = std::fmod(f32(x) + shift, f32(w));
                    const u32 column = u32(along / brickWidth);
                    const f32 inBrick = along - f32(column) * brickWidth;
                    if (inRow < f32(mortar) || inBrick < f32(mortar)) {
                        image.Blend(x, y, joint);
                        continue;
                    }
                    Colour c = brick;
                    const f32 f = 1.0f + variation * (2.0f * Random(seed, column % columns, row) - 1.0f);
                    c.r *= f;
                    c.g *= f;
                    c.b *= f;
                    image.Blend(x, y, c);
                }
            }
            return true;
        }
        if (kind == "dots") {
            u32 count = 0, seed = 0;
            f32 radius = 0;
            std::vector<f32> palette;
            if (!CheckAttributes(node, {"count", "radius", "seed", "palette"}) ||
                !Whole(node, "count", count, 1, ZrTexDescription::MAX_DOTS) ||
                !Number(node, "radius", radius, 0.5f, 64) || !Whole(node, "seed", seed, 0, 0x7fffffff, true) ||
                !Numbers(node, "palette", palette, 3, 3 * 64))
                return false;
            if (palette.size() % 3 != 0)
                return Fail(node, "\"palette\" holds r g b triples");
            for (f32 v : palette)
                if (v < 0 || v > 255)
                    return Fail(node, "\"palette\" components lie between 0 and 255");
            const u32 colours = u32(palette.size() / 3);
            for (u32 i = 0; i < count; ++i) {
                const f32 cx = Random(seed, i, 1) * f32(w), cy = Random(seed, i, 2) * f32(h);
                const u32 k = u32(Random(seed, i, 3) * f32(colours)) % colours;
                const Colour c{palette[k * 3] / 255.0f, palette[k * 3 + 1] / 255.0f, palette[k * 3 + 2] / 255.0f, 1};
                Disc(image, cx, cy, radius, 0, c, true);
            }
            return true;
        }
        if (kind == "rect") {
            f32 x = 0, y = 0, rw = 0, rh = 0;
            Colour c;
            if (!CheckAttributes(node, {"x", "y", "width", "height", "colour"}) ||
                !Number(node, "x", x, -4096, 4096) || !Number(node, "y", y, -4096, 4096) ||
                !Number(node, "width", rw, 0, 4096) || !Number(node, "height", rh, 0, 4096) ||
                !ReadColour(node, "colour", c))
                return false;
            for (u32 py = 0; py < h; ++py)
                for (u32 px = 0; px < w; ++px)
                    if (f32(px) + 0.5f >= x && f32(px) + 0.5f < x + rw && f32(py) + 0.5f >= y &&
                        f32(py) + 0.5f < y + rh)
                        image.Blend(px, py, c);
            return true;
        }
        if (kind == "ring") {
            f32 x = 0, y = 0, radius = 0, width = 0;
            Colour c;
            if (!CheckAttributes(node, {"x", "y", "radius", "width", "colour"}) ||
                !Number(node, "x", x, -4096, 4096) || !Number(node, "y", y, -4096, 4096) ||
                !Number(node, "radius", radius, 0, 4096) || !Number(node, "width", width, 0, 4096, true) ||
                !ReadColour(node, "colour", c))
                return false;
            Disc(image, x, y, radius, width, c, false);
            return true;
        }
        if (kind == "strip") {
            u32 frames = 0;
            std::string digits = "true";
            // A frame left clear: the icon that shows nothing (its number is the game's empty icon).
            u32 blank = 0;
            std::string blankText;
            const bool hasBlank = Attribute(node, "blank", blankText);
            if (!CheckAttributes(node, {"frames", "digits", "blank"}) || !Whole(node, "frames", frames, 1, 1024) ||
                !Whole(node, "blank", blank, 0, 1023, true))
                return false;
            if (hasBlank && blank >= frames)
                return Fail(node, "\"blank\" is no frame of the strip");
            Attribute(node, "digits", digits);
            if (digits != "true" && digits != "false")
                return Fail(node, "\"digits\" is true or false");
            if (w % frames != 0)
                return Fail(node, "the width is no whole number of frames");
            const u32 fw = w / frames;
            // Digits of 3 by 5 cells, a cell a texel per 16 texels of the frame's smaller side, one cell in.
            const u32 cell = std::max(1u, std::min(fw, h) / 16);
            for (u32 f = 0; f < frames; ++f) {
                u8 rgb[3];
                ZrTexDescription::StripColour(f, rgb);
                const bool clear = hasBlank && f == blank;
                const Colour c{rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, clear ? 0.0f : 1.0f};
                for (u32 y = 0; y < h; ++y)
                    for (u32 x = 0; x < fw; ++x)
                        image.At(f * fw + x, y) = clear ? Colour{0, 0, 0, 0} : c;
                if (digits == "true" && !clear)
                    Digits(image, std::to_string(f), f * fw + cell, cell, cell, f * fw + fw);
            }
            return true;
        }
        return Fail(node, "unknown layer \"" + kind + "\"");
    }

    // The text's digits in black from (x, y), cells of the size given, cut at the right edge.
    static void Digits(Image& image, const std::string& text, u32 x, u32 y, u32 cell, u32 right)
    {
        // Rows of three bits, top first, for 0 to 9.
        static const u8 FONT[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                       {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                       {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
        const Colour ink{0, 0, 0, 1};
        for (char d : text) {
            const u8* rows = FONT[d - '0'];
            for (u32 r = 0; r < 5; ++r)
                for (u32 b = 0; b < 3; ++b) {
                    if (!(rows[r] >> (2 - b) & 1))
                        continue;
                    for (u32 py = y + r * cell; py < y + (r + 1) * cell && py < image.H(); ++py)
                        for (u32 px = x + b * cell; px < x + (b + 1) * cell && px < right; ++px)
                            image.At(px, py) = ink;
                }
            x += 4 * cell;
        }
    }

    // A filled disc, or with width above 0 a ring of that width inside the radius; wraps for tiling.
    static void Disc(Image& image, f32 cx, f32 cy, f32 radius, f32 width, const Colour& c, bool wrap)
    {
        const i64 x0 = i64(std::floor(cx - radius)), x1 = i64(std::ceil(cx + radius));
        const i64 y0 = i64(std::floor(cy - radius)), y1 = i64(std::ceil(cy + radius));
        const i64 w = image.W(), h = image.H();
        for (i64 y = y0; y <= y1; ++y)
            for (i64 x = x0; x <= x1; ++x) {
                i64 px = x, py = y;
                if (wrap) {
                    px = ((px % w) + w) % w;
                    py = ((py % h) + h) % h;
                } else if (px < 0 || py < 0 || px >= w || py >= h) {
                    continue;
                }
                const f32 dx = f32(x) + 0.5f - cx, dy = f32(y) + 0.5f - cy;
                const f32 d = std::sqrt(dx * dx + dy * dy);
                if (d <= radius && (width <= 0 || d >= radius - width))
                    image.Blend(u32(px), u32(py), c);
            }
    }

    std::string& m_strError;
};
} // namespace ZrTexLocal

using namespace ZrTexLocal;

bool ZrTexDescription::Read(const u8* bytes, u32 count, std::vector<Texture>& textures, std::string& error)
{
    textures.clear();
    error.clear();
    ZrRefPtr<ZrXmlNode> root = ZrToolParseDescription(bytes, count, error);
    if (!root)
        return false;
    Reader reader(error);
    if (!reader.ReadRoot(root.Get(), textures)) {
        textures.clear();
        return false;
    }
    return true;
}

EnPointer<EnPixelData> ZrTexDescription::BuildPixels(const Texture& texture)
{
    if (texture.m_uWidth == 0 || texture.m_uHeight == 0 ||
        texture.m_kPixels.size() != size_t(texture.m_uWidth) * texture.m_uHeight * 4)
        return EnPointer<EnPixelData>();
    EnPointer<EnPixelData> image(
        new EnPixelData(texture.m_uWidth, texture.m_uHeight, EnPixelFormat::RGBA32, texture.m_bMipmaps ? 0 : 1, 1));
    std::memcpy(image->GetPixels(0), texture.m_kPixels.data(), texture.m_kPixels.size());
    // Each level is the box filter of the one above; a side already at 1 stays.
    for (u32 l = 1; l < image->GetNumMipmapLevels(); ++l) {
        const u32 pw = image->GetWidth(l - 1), ph = image->GetHeight(l - 1);
        const u32 w = image->GetWidth(l), h = image->GetHeight(l);
        const u8* above = image->GetPixels(l - 1);
        u8* level = image->GetPixels(l);
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x)
                for (u32 k = 0; k < 4; ++k) {
                    const u32 sx = std::min(2 * x, pw - 1), sy = std::min(2 * y, ph - 1);
                    const u32 ex = std::min(sx + 1, pw - 1), ey = std::min(sy + 1, ph - 1);
                    const u32 sum = above[(sy * pw + sx) * 4 + k] + above[(sy * pw + ex) * 4 + k] +
                                    above[(ey * pw + sx) * 4 + k] + above[(ey * pw + ex) * 4 + k];
                    level[(y * w + x) * 4 + k] = u8((sum + 2) / 4);
                }
    }
    if (texture.m_eFormat == ZrTextureUtils::COMPRESS_RGBA)
        return image;
    // Painted art has smooth blocks, where the quick fit (quality 0) loses nothing visible.
    return ZrTextureUtils::CompressPixelData(image, texture.m_eFormat, 0);
}

std::vector<u8> ZrTexDescription::BuildFile(const Texture& texture)
{
    const EnPointer<EnPixelData> pixels = BuildPixels(texture);
    return pixels ? ZrTextureUtils::BuildDds(*pixels) : std::vector<u8>();
}

void ZrTexDescription::StripColour(u32 frame, u8 rgb[3])
{
    // Hues a golden turn apart never come back near each other within a strip; saturation and value stay high so the
    // black digits read on every frame.
    const f32 hue = std::fmod(f32(frame) * 0.6180340f, 1.0f) * 6.0f;
    const f32 s = 0.75f, v = 0.9f;
    const u32 sector = u32(hue) % 6;
    const f32 part = hue - std::floor(hue);
    const f32 p = v * (1 - s), q = v * (1 - s * part), t = v * (1 - s * (1 - part));
    const f32 table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    for (u32 k = 0; k < 3; ++k)
        rgb[k] = u8(std::lround(table[sector][k] * 255.0f));
}

std::string ZrTexDescription::OutputPath(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
