// ZrTreesDescription: reads the tree description and builds the model and forest files it names (the format is in
// the header); seeded placements use their own small generator, so the bytes never depend on the library.
#include "tools/trees/ZrTreesDescription.h"

#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "platform/treekit/ZrTreeKit.h"
#include "tools/ZrToolFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>

namespace
{
// A 32-bit step of a fixed mixing function: the same numbers on every machine.
u32 Mix(u32 x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}
f32 Unit(u32 seed, u32 index, u32 channel) // in [0, 1)
{
    return f32(Mix(seed * 0x9E3779B9u ^ Mix(index * 4 + channel)) >> 8) / f32(1u << 24);
}

class Reader
{
public:
    explicit Reader(std::string& error) : m_strError(error) {}

    bool ReadRoot(const ZrXmlNode* root, std::vector<ZrTreesDescription::File>& out)
    {
        if (Name(root) != "trees" || root->GetAttributeCount() != 0)
            return Fail(root, "the root element must be <trees> without attributes");
        std::set<std::string> names;
        for (u32 i = 0; i < root->GetChildCount(); ++i) {
            const ZrXmlNode* child = root->GetChild(i);
            const std::string kind = Name(child);
            ZrTreesDescription::File file;
            bool ok = false;
            if (kind == "model")
                ok = ReadModel(child, file);
            else if (kind == "forest")
                ok = ReadForest(child, file);
            else if (kind == "cut")
                ok = ReadCut(child, file);
            else
                return Fail(child, "only <model>, <forest> and <cut> stand at the top");
            if (!ok)
                return false;
            std::string folded = ZrTreesDescription::OutputPath(file.m_strName);
            std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) { return char(std::tolower(c)); });
            if (!names.insert(folded).second)
                return Fail(child, "the name \"" + file.m_strName + "\" appears twice");
            out.push_back(std::move(file));
        }
        return true;
    }

private:
    static std::string Name(const ZrXmlNode* node) { return ZrToUtf8(node->GetName()).CStr(); }

    bool Fail(const ZrXmlNode* node, const std::string& reason)
    {
        const std::string name = Name(node);
        m_strError.clear();
        m_strError.reserve(name.size() + reason.size() + 4);
        m_strError.push_back('<');
        m_strError += name;
        m_strError += ">: ";
        m_strError += reason;
        return false;
    }

    bool CheckAttributes(const ZrXmlNode* node, std::initializer_list<const char*> allowed)
    {
        for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
            const std::string name = ZrToUtf8(node->GetAttributeAt(i)->m_strName).CStr();
            if (std::none_of(allowed.begin(), allowed.end(), [&name](const char* c) { return name == c; }))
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

    bool Text(const ZrXmlNode* node, const char* name, std::string& out, bool optional = false)
    {
        if (Attribute(node, name, out))
            return true;
        out.clear();
        return optional || Fail(node, std::string("missing \"") + name + "\"");
    }

    // Exactly count finite numbers between lowest and highest, separated by blanks; an absent optional one keeps out.
    bool Numbers(const ZrXmlNode* node, const char* name, f32* out, u32 count, f32 lowest, f32 highest,
                 bool optional = false)
    {
        std::string text;
        if (!Attribute(node, name, text))
            return optional || Fail(node, std::string("missing \"") + name + "\"");
        const char* at = text.c_str();
        u32 n = 0;
        for (;;) {
            while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')
                ++at;
            if (!*at)
                break;
            char* end = nullptr;
            errno = 0;
            const f32 value = std::strtof(at, &end);
            if (end == at || errno != 0 || !std::isfinite(value) || (*end && *end != ' ' && *end != '\t'))
                return Fail(node, std::string("\"") + name + "\" holds something that is not a number");
            if (n == count)
                return Fail(node, std::string("\"") + name + "\" has too many numbers");
            if (value < lowest || value > highest) {
                char range[96];
                std::snprintf(range, sizeof(range), "\" must lie between %g and %g", double(lowest), double(highest));
                return Fail(node, std::string("\"") + name + range);
            }
            out[n++] = value;
            at = end;
        }
        if (n < count)
            return Fail(node, std::string("\"") + name + "\" needs " + std::to_string(count) + " numbers");
        return true;
    }

    bool Whole(const ZrXmlNode* node, const char* name, u32& out, u32 lowest, u32 highest)
    {
        f32 value = 0;
        if (!Numbers(node, name, &value, 1, f32(lowest), f32(highest)))
            return false;
        if (value != std::floor(value))
            return Fail(node, std::string("\"") + name + "\" must be a whole number");
        out = u32(value);
        return true;
    }

    bool FileName(const ZrXmlNode* node, const char* ending, std::string& out)
    {
        if (!Text(node, "name", out))
            return false;
        const std::string path = ZrTreesDescription::OutputPath(out);
        bool good = path.size() > 4 && path.compare(path.size() - 4, 4, ending) == 0 && path[0] != '/' &&
                    path.find("..") == std::string::npos && path[path.size() - 5] != '/';
        for (char c : path)
            good = good && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/');
        if (!good)
            return Fail(node, "the name \"" + out + "\" is not a relative path ending in " + ending);
        return true;
    }

    bool ReadModel(const ZrXmlNode* node, ZrTreesDescription::File& out)
    {
        if (!CheckAttributes(node, {"name", "sides", "bottom_radius", "top_radius", "height", "colour", "wind", "bark",
                                    "leaf", "billboard"}) ||
            !FileName(node, ".srt", out.m_strName))
            return false;
        ZrTreeKit::SModel m;
        u32 sides = 0;
        if (!Whole(node, "sides", sides, ZrTreeKit::MODEL_MIN_TRUNK_SIDES, ZrTreeKit::MODEL_MAX_TRUNK_SIDES) ||
            !Numbers(node, "bottom_radius", &m.m_fTrunkBottomRadius, 1, 0, 100) ||
            !Numbers(node, "top_radius", &m.m_fTrunkTopRadius, 1, 0, 100) ||
            !Numbers(node, "height", &m.m_fTrunkHeight, 1, 0, 1000) ||
            !Numbers(node, "colour", m.m_afTrunkColour, 3, 0, 1) ||
            !Numbers(node, "wind", &m.m_fWindAmplitude, 1, 0, 10, true))
            return false;
        m.m_uTrunkSides = sides;
        const char* layers[3] = {"bark", "leaf", "billboard"};
        for (int i = 0; i < 3; ++i) {
            std::string texture;
            Text(node, layers[i], texture, true);
            bool plain = texture.size() <= ZrTreeKit::MODEL_MAX_TEXTURE_NAME &&
                         texture.find_first_of("/\\:") == std::string::npos && texture != "." && texture != "..";
            if (!plain)
                return Fail(node, std::string("\"") + layers[i] + "\" must be a plain file name of at most 128 bytes");
            m.m_akTextures[i].Set(texture.c_str());
        }
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            const std::string kind = Name(child);
            if (kind == "card") {
                ZrTreeKit::SLeafCard card;
                if (!CheckAttributes(child, {"centre", "half_width", "half_height", "angle"}) ||
                    !Numbers(child, "centre", &card.m_vCentre.x, 3, -1000, 1000) ||
                    !Numbers(child, "half_width", &card.m_fHalfWidth, 1, 0, 100) ||
                    !Numbers(child, "half_height", &card.m_fHalfHeight, 1, 0, 100) ||
                    !Numbers(child, "angle", &card.m_fAngle, 1, -7, 7, true))
                    return false;
                m.m_aLeafCards.push_back(card);
            } else if (kind == "cards") {
                u32 count = 0, seed = 0;
                f32 centre[3], spread[3], hw = 0, hh = 0;
                if (!CheckAttributes(child, {"count", "seed", "centre", "spread", "half_width", "half_height"}) ||
                    !Whole(child, "count", count, 1, ZrTreeKit::MODEL_MAX_LEAF_CARDS) ||
                    !Whole(child, "seed", seed, 0, 1000000) || !Numbers(child, "centre", centre, 3, -1000, 1000) ||
                    !Numbers(child, "spread", spread, 3, 0, 1000) ||
                    !Numbers(child, "half_width", &hw, 1, 0, 100) || !Numbers(child, "half_height", &hh, 1, 0, 100))
                    return false;
                for (u32 k = 0; k < count; ++k) {
                    ZrTreeKit::SLeafCard card;
                    card.m_vCentre = {centre[0] + (Unit(seed, k, 0) * 2 - 1) * spread[0],
                                      centre[1] + (Unit(seed, k, 1) * 2 - 1) * spread[1],
                                      centre[2] + (Unit(seed, k, 2) * 2 - 1) * spread[2]};
                    card.m_fHalfWidth = hw;
                    card.m_fHalfHeight = hh;
                    card.m_fAngle = Unit(seed, k, 3) * 6.2831855f;
                    m.m_aLeafCards.push_back(card);
                }
            } else if (kind == "offset") {
                ZrTreeKit::Vec3 at;
                if (!CheckAttributes(child, {"at"}) || !Numbers(child, "at", &at.x, 3, -1000, 1000))
                    return false;
                m.m_aCentreOffsets.push_back(at);
            } else {
                return Fail(child, "a model holds <card>, <cards> and <offset> only");
            }
            if (m.m_aLeafCards.size() > ZrTreeKit::MODEL_MAX_LEAF_CARDS)
                return Fail(node, "more than 512 leaf cards");
            if (m.m_aCentreOffsets.size() > ZrTreeKit::MODEL_MAX_CENTRE_OFFSETS)
                return Fail(node, "more than 64 centre offsets");
        }
        // Extents: the trunk prism and every card's turning disc.
        const f32 r = std::max(m.m_fTrunkBottomRadius, m.m_fTrunkTopRadius);
        f32 e[6] = {-r, -r, 0, r, r, m.m_fTrunkHeight};
        for (const ZrTreeKit::SLeafCard& card : m.m_aLeafCards) {
            const f32 reach = std::sqrt(card.m_fHalfWidth * card.m_fHalfWidth + card.m_fHalfHeight * card.m_fHalfHeight);
            const f32 c[3] = {card.m_vCentre.x, card.m_vCentre.y, card.m_vCentre.z};
            for (int k = 0; k < 3; ++k) {
                e[k] = std::min(e[k], c[k] - reach);
                e[k + 3] = std::max(e[k + 3], c[k] + reach);
            }
        }
        std::copy(e, e + 6, m.m_afExtents);
        ZrTreeKit::CArray<u8> bytes;
        ZrTreeKit::WriteModel(m, bytes);
        out.m_kBytes.assign(bytes.begin(), bytes.end());
        m_kModels[ZrTreesDescription::OutputPath(out.m_strName)] = out.m_kBytes;
        return true;
    }

    static void Append(std::vector<u8>& bytes, const std::string& line)
    {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }

    static std::string Number(f32 v)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.9g", double(v));
        return text;
    }

    bool ReadForest(const ZrXmlNode* node, ZrTreesDescription::File& out)
    {
        if (!CheckAttributes(node, {"name"}) || !FileName(node, ".stf", out.m_strName))
            return false;
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            const std::string kind = Name(child);
            if (kind == "line") {
                std::string text;
                if (!CheckAttributes(child, {"text"}) || !Text(child, "text", text))
                    return false;
                Append(out.m_kBytes, text);
            } else if (kind == "grove") {
                std::string model;
                u32 count = 0, seed = 0;
                f32 area[4], z = 0, scale[2] = {1, 1};
                if (!CheckAttributes(child, {"model", "count", "seed", "area", "z", "scale"}) ||
                    !Text(child, "model", model) || !Whole(child, "count", count, 0, 100000) ||
                    !Whole(child, "seed", seed, 0, 1000000) || !Numbers(child, "area", area, 4, -1e5f, 1e5f) ||
                    !Numbers(child, "z", &z, 1, -1e4f, 1e4f, true) || !Numbers(child, "scale", scale, 2, 0.01f, 100, true))
                    return false;
                if (model.find(".srt") == std::string::npos)
                    return Fail(child, "\"model\" must name a .srt file");
                Append(out.m_kBytes, model);
                Append(out.m_kBytes, std::to_string(count));
                for (u32 k = 0; k < count; ++k) {
                    const f32 x = area[0] + (area[2] - area[0]) * Unit(seed, k, 0);
                    const f32 y = area[1] + (area[3] - area[1]) * Unit(seed, k, 1);
                    const f32 turn = Unit(seed, k, 2) * 6.2831855f;
                    const f32 s = scale[0] + (scale[1] - scale[0]) * Unit(seed, k, 3);
                    Append(out.m_kBytes, Number(x) + " " + Number(y) + " " + Number(z) + " " + Number(turn) + " " +
                                             Number(s));
                }
            } else {
                return Fail(child, "a forest holds <line> and <grove> only");
            }
        }
        return true;
    }

    bool ReadCut(const ZrXmlNode* node, ZrTreesDescription::File& out)
    {
        std::string model;
        u32 bytes = 0;
        if (!CheckAttributes(node, {"name", "model", "bytes"}) || !FileName(node, ".srt", out.m_strName) ||
            !Text(node, "model", model) || !Whole(node, "bytes", bytes, 0, 1u << 20))
            return false;
        auto found = m_kModels.find(ZrTreesDescription::OutputPath(model));
        if (found == m_kModels.end())
            return Fail(node, "\"model\" names no model described above");
        if (bytes >= found->second.size())
            return Fail(node, "\"bytes\" must be shorter than the model");
        out.m_kBytes.assign(found->second.begin(), found->second.begin() + bytes);
        return true;
    }

    std::string& m_strError;
    std::map<std::string, std::vector<u8>> m_kModels;
};
} // namespace

bool ZrTreesDescription::Read(const u8* bytes, u32 count, std::vector<File>& files, std::string& error)
{
    files.clear();
    error.clear();
    ZrRefPtr<ZrXmlNode> root = ZrToolParseDescription(bytes, count, error);
    if (!root)
        return false;
    Reader reader(error);
    if (!reader.ReadRoot(root.Get(), files)) {
        files.clear();
        return false;
    }
    return true;
}

std::string ZrTreesDescription::OutputPath(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
