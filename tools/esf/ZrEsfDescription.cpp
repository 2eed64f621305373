// ZrEsfDescription: reading the description element by element into engine objects, and saving them.
#include "tools/esf/ZrEsfDescription.h"

#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/animation/EnTransformController.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/frame/EnDdsImageFileWriter.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "scene/ZrHeightMap.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace
{
// The engine's common semantic numbers and the access of streams the tools read back on the CPU.
constexpr u32 SEMANTIC_POSITION = 1;
constexpr u32 SEMANTIC_NORMAL = 2;
constexpr u32 SEMANTIC_TEXCOORD = 5;
constexpr u32 SEMANTIC_COLOR = 8;
constexpr u32 SEMANTIC_INDEX = 16;
constexpr u8 ACCESS_CPU_READ = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_GPU_READ;

class Reader
{
public:
    explicit Reader(std::string& error) : m_strError(error) {}

    bool ReadRoot(ZrXmlNode* root, std::vector<EnPointer<EnObject>>& objects)
    {
        if (Name(root) != "esf" || !CheckAttributes(root, {}))
            return Fail(root, "the root element must be <esf> without attributes");
        for (u32 i = 0; i < root->GetChildCount(); ++i) {
            ZrXmlNode* child = root->GetChild(i);
            if (Name(child) == "dds") {
                if (!ReadDds(child))
                    return false;
                continue;
            }
            if (Name(child) != "node")
                return Fail(child, "only <node> and <dds> elements stand at the top");
            EnPointer<EnNode> node;
            if (!ReadNode(child, 1, node))
                return false;
            objects.push_back(EnPointer<EnObject>(node.Get()));
        }
        if (ResolveSkins(objects))
            return true;
        // A bound bone may be an ancestor of its mesh: unbound, the refused tree can go.
        for (Skin& skin : m_kSkins)
            for (u32 i = 0; i < skin.m_kBones.size(); ++i)
                skin.m_spModifier->SetBone(i, nullptr);
        return false;
    }

    std::vector<ZrEsfDescription::SideFile> m_kFiles;

private:
    // A small uncompressed texture written beside the scene file: its plain name (letters, digits, "_", "-", ".",
    // never ".."), its sides (1 to 64) and one "r g b a" group from 0 to 1 per texel, row after row.
    bool ReadDds(ZrXmlNode* element)
    {
        if (!CheckAttributes(element, {"file", "width", "height", "texels"}) || element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        std::string name;
        if (!Attribute(element, "file", name) || name.empty() || name.find("..") != std::string::npos)
            return Fail(element, "\"file\" is a plain file name");
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
                return Fail(element, "\"file\" is a plain file name");
        for (const ZrEsfDescription::SideFile& file : m_kFiles)
            if (file.m_strName == name)
                return Fail(element, "two <dds> name one file");
        f32 sides[2] = {0.0f, 0.0f};
        if (!Floats(element, "width", &sides[0], 1) || !Floats(element, "height", &sides[1], 1))
            return false;
        if (sides[0] < 1.0f || sides[0] > 64.0f || sides[1] < 1.0f || sides[1] > 64.0f ||
            sides[0] != std::floor(sides[0]) || sides[1] != std::floor(sides[1]))
            return Fail(element, "the sides are whole numbers from 1 to 64");
        const u32 width = u32(sides[0]), height = u32(sides[1]);
        std::vector<f32> values(size_t(width) * height * 4);
        if (!Floats(element, "texels", values.data(), u32(values.size())))
            return false;
        std::vector<u8> bgra(values.size());
        static const u32 ORDER[4] = {2, 1, 0, 3};
        for (size_t i = 0; i < values.size(); i += 4)
            for (u32 c = 0; c < 4; ++c) {
                const f32 value = values[i + ORDER[c]];
                if (value < 0.0f || value > 1.0f)
                    return Fail(element, "a texel component lies outside 0 to 1");
                bgra[i + c] = u8(std::lround(value * 255.0f));
            }
        m_kFiles.push_back({name, EnDdsImageFileWriter::BuildUncompressed(width, height, 1, bgra.data())});
        return true;
    }

    // A skinned mesh's bone names, resolved once the whole file is read, since a bone may come after its mesh.
    struct Skin
    {
        EnPointer<EnSkinningMeshModifier> m_spModifier;
        std::vector<std::string> m_kBones;
        std::string m_strRoot;
    };

    static std::string Name(const ZrXmlNode* node) { return ZrToUtf8(node->GetName()).CStr(); }

    static EnAVObject* FindNode(const std::vector<EnPointer<EnObject>>& objects, const std::string& name)
    {
        for (const EnPointer<EnObject>& object : objects)
            if (EnAVObject* found = static_cast<EnNode*>(object.Get())->GetObjectByName(EnFixedString(name.c_str())))
                return found;
        return nullptr;
    }

    bool ResolveSkins(const std::vector<EnPointer<EnObject>>& objects)
    {
        for (Skin& skin : m_kSkins) {
            EnAVObject* root = FindNode(objects, skin.m_strRoot);
            if (!root) {
                m_strError = "<mesh>: the skin's root \"" + skin.m_strRoot + "\" names no node";
                return false;
            }
            skin.m_spModifier->SetRootBoneParent(root);
            for (u32 i = 0; i < skin.m_kBones.size(); ++i) {
                EnAVObject* bone = FindNode(objects, skin.m_kBones[i]);
                if (!bone) {
                    m_strError = "<mesh>: the bone \"" + skin.m_kBones[i] + "\" names no node";
                    return false;
                }
                skin.m_spModifier->SetBone(i, bone);
            }
        }
        return true;
    }

    bool Fail(const ZrXmlNode* node, const std::string& reason)
    {
        // Appended in order into a fresh string: g++ 12 warns falsely (-Wrestrict) at -O3 on a literal copied into
        // a string it cannot size.
        const std::string name = Name(node);
        std::string error;
        error.reserve(name.size() + reason.size() + 4);
        error.push_back('<');
        error.append(name).append(">: ").append(reason);
        m_strError = std::move(error);
        return false;
    }

    // Every attribute of the element must be one of the allowed names.
    static bool CheckAttributes(const ZrXmlNode* node, std::initializer_list<const char*> allowed)
    {
        for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
            const std::string name = ZrToUtf8(node->GetAttributeAt(i)->m_strName).CStr();
            bool known = false;
            for (const char* candidate : allowed)
                known = known || name == candidate;
            if (!known)
                return false;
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

    // Exactly count finite numbers separated by blanks.
    bool Floats(const ZrXmlNode* node, const char* name, f32* out, u32 count)
    {
        std::string text;
        if (!Attribute(node, name, text))
            return Fail(node, std::string("missing \"") + name + "\"");
        const char* at = text.c_str();
        for (u32 i = 0; i < count; ++i) {
            char* end = nullptr;
            errno = 0;
            const f32 value = std::strtof(at, &end);
            if (end == at || errno != 0 || !std::isfinite(value))
                return Fail(node, std::string("\"") + name + "\" needs " + std::to_string(count) + " numbers");
            out[i] = value;
            at = end;
        }
        while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')
            ++at;
        if (*at)
            return Fail(node, std::string("\"") + name + "\" has more than " + std::to_string(count) + " numbers");
        return true;
    }

    static u32 CountWords(const std::string& text)
    {
        u32 words = 0;
        bool inWord = false;
        for (char c : text) {
            const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            words += !blank && !inWord;
            inWord = !blank;
        }
        return words;
    }

    bool OptionalFloats(const ZrXmlNode* node, const char* name, f32* out, u32 count)
    {
        std::string ignored;
        return !Attribute(node, name, ignored) || Floats(node, name, out, count);
    }

    bool ReadNode(ZrXmlNode* element, u32 depth, EnPointer<EnNode>& out)
    {
        if (depth > ZrEsfDescription::MAX_DEPTH)
            return Fail(element, "nodes nest too deep");
        if (++m_uNodes > ZrEsfDescription::MAX_NODES)
            return Fail(element, "too many nodes");
        if (!CheckAttributes(element, {"name", "translation", "rotation", "scale", "hidden"}))
            return Fail(element, "unknown attribute");
        out = new EnNode;
        std::string text;
        if (Attribute(element, "name", text))
            out->SetName(EnFixedString(text.c_str()));
        f32 translation[3] = {0.0f, 0.0f, 0.0f};
        f32 rotation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        f32 scale = 1.0f;
        if (!OptionalFloats(element, "translation", translation, 3) ||
            !OptionalFloats(element, "rotation", rotation, 9) || !OptionalFloats(element, "scale", &scale, 1))
            return false;
        out->SetTranslate(EnPoint3(translation[0], translation[1], translation[2]));
        out->SetRotate(EnMatrix3(rotation[0], rotation[1], rotation[2], rotation[3], rotation[4], rotation[5],
                                 rotation[6], rotation[7], rotation[8]));
        out->SetScale(scale);
        if (Attribute(element, "hidden", text)) {
            if (text != "true" && text != "false")
                return Fail(element, "\"hidden\" is true or false");
            out->SetAppCulled(text == "true");
        }
        for (u32 i = 0; i < element->GetChildCount(); ++i)
            if (!ReadChild(element->GetChild(i), depth, out))
                return false;
        return true;
    }

    bool ReadChild(ZrXmlNode* element, u32 depth, EnNode* node)
    {
        const std::string name = Name(element);
        if (name == "node") {
            EnPointer<EnNode> child;
            if (!ReadNode(element, depth + 1, child))
                return false;
            node->AttachChild(child);
            return true;
        }
        if (name == "string" || name == "integer")
            return ReadExtraData(element, name == "string", node);
        if (name == "collision")
            return ReadCollision(element, node);
        if (name == "height_map")
            return ReadHeightMap(element, node);
        if (name == "mesh")
            return ReadMesh(element, node);
        if (name == "controller")
            return ReadController(element, node);
        if (name == "material")
            return ReadMaterial(element, node);
        if (name == "texturing")
            return ReadTexturing(element, node);
        if (name == "vertex_colors")
            return ReadVertexColors(element, node);
        if (name == "light")
            return ReadLight(element, node);
        return Fail(element, "unknown element");
    }

    bool OptionalColor(const ZrXmlNode* element, const char* name, EnColor& color)
    {
        f32 rgb[3] = {color.m_fR, color.m_fG, color.m_fB};
        if (!OptionalFloats(element, name, rgb, 3))
            return false;
        color = EnColor(rgb[0], rgb[1], rgb[2]);
        return true;
    }

    // The fixed-function material colours of the node's geometry.
    bool ReadMaterial(ZrXmlNode* element, EnNode* node)
    {
        if (!CheckAttributes(element, {"ambient", "diffuse", "specular", "emissive", "shine", "alpha"}) ||
            element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        if (node->GetProperty(EnProperty::MATERIAL))
            return Fail(element, "a node holds one material");
        EnPointer<EnMaterialProperty> material(new EnMaterialProperty);
        EnColor ambient = material->GetAmbientColor(), diffuse = material->GetDiffuseColor();
        EnColor specular = material->GetSpecularColor(), emissive = material->GetEmittance();
        f32 shine = material->GetShineness(), alpha = material->GetAlpha();
        if (!OptionalColor(element, "ambient", ambient) || !OptionalColor(element, "diffuse", diffuse) ||
            !OptionalColor(element, "specular", specular) || !OptionalColor(element, "emissive", emissive) ||
            !OptionalFloats(element, "shine", &shine, 1) || !OptionalFloats(element, "alpha", &alpha, 1))
            return false;
        material->SetAmbientColor(ambient);
        material->SetDiffuseColor(diffuse);
        material->SetSpecularColor(specular);
        material->SetEmittance(emissive);
        material->SetShineness(shine);
        material->SetAlpha(alpha);
        node->AddProperty(material);
        return true;
    }

    // The apply mode and the base map, a texture read by file name when first drawn.
    bool ReadTexturing(ZrXmlNode* element, EnNode* node)
    {
        if (!CheckAttributes(element, {"apply", "base"}) || element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        if (node->GetProperty(EnProperty::TEXTURING))
            return Fail(element, "a node holds one texturing");
        EnPointer<EnTexturingProperty> texturing(new EnTexturingProperty);
        std::string text;
        if (Attribute(element, "apply", text)) {
            static const char* const MODES[] = {"replace", "decal", "modulate"};
            u32 mode = 3;
            for (u32 i = 0; i < 3; ++i)
                if (text == MODES[i])
                    mode = i;
            if (mode == 3)
                return Fail(element, "\"apply\" is replace, decal or modulate");
            texturing->SetApplyMode(mode);
        }
        if (Attribute(element, "base", text)) {
            if (text.empty())
                return Fail(element, "\"base\" names a file");
            EnPointer<EnSourceTexture> texture =
                EnSourceTexture::Create(text.c_str(), EnTexture::FormatPreferences());
            if (!texture)
                return Fail(element, "the base texture cannot be made");
            texturing->SetMap(0, new EnTexturingProperty::Map(texture, 0));
        }
        node->AddProperty(texturing);
        return true;
    }

    // Where the lighting takes the vertex colours: "ignore", "emissive" or "amb_diff".
    bool ReadVertexColors(ZrXmlNode* element, EnNode* node)
    {
        if (!CheckAttributes(element, {"source"}) || element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        if (node->GetProperty(EnProperty::VERTEX_COLOR))
            return Fail(element, "a node holds one vertex_colors");
        EnPointer<EnVertexColorProperty> colors(new EnVertexColorProperty);
        std::string text = "amb_diff";
        Attribute(element, "source", text);
        if (text == "ignore")
            colors->SetSourceMode(EnVertexColorProperty::SOURCE_IGNORE);
        else if (text == "emissive")
            colors->SetSourceMode(EnVertexColorProperty::SOURCE_EMISSIVE);
        else if (text == "amb_diff")
            colors->SetSourceMode(EnVertexColorProperty::SOURCE_AMB_DIFF);
        else
            return Fail(element, "\"source\" is ignore, emissive or amb_diff");
        node->AddProperty(colors);
        return true;
    }

    // An ambient or directional light, a child of the node that it lights with everything below it. A directional
    // light shines along "direction" (the first column of its rotation).
    bool ReadLight(ZrXmlNode* element, EnNode* node)
    {
        if (!CheckAttributes(element, {"type", "name", "ambient", "diffuse", "specular", "dimmer", "direction"}) ||
            element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        if (++m_uNodes > ZrEsfDescription::MAX_NODES)
            return Fail(element, "too many nodes");
        std::string type;
        if (!Attribute(element, "type", type) || (type != "ambient" && type != "directional"))
            return Fail(element, "\"type\" is ambient or directional");
        EnPointer<EnLight> light;
        if (type == "ambient")
            light = new EnAmbientLight;
        else
            light = new EnDirectionalLight;
        std::string text;
        if (Attribute(element, "name", text))
            light->SetName(EnFixedString(text.c_str()));
        EnColor ambient = light->GetAmbientColor(), diffuse = light->GetDiffuseColor();
        EnColor specular = light->GetSpecularColor();
        f32 dimmer = light->GetDimmer();
        f32 direction[3] = {1.0f, 0.0f, 0.0f};
        if (!OptionalColor(element, "ambient", ambient) || !OptionalColor(element, "diffuse", diffuse) ||
            !OptionalColor(element, "specular", specular) || !OptionalFloats(element, "dimmer", &dimmer, 1) ||
            !OptionalFloats(element, "direction", direction, 3))
            return false;
        if (type == "ambient" && Attribute(element, "direction", text))
            return Fail(element, "an ambient light has no direction");
        const f32 length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                     direction[2] * direction[2]);
        if (!(length > 1e-6f))
            return Fail(element, "\"direction\" is not a direction");
        const f32 x[3] = {direction[0] / length, direction[1] / length, direction[2] / length};
        // Any two unit vectors completing a right-handed frame with the direction.
        const f32 h[3] = {std::fabs(x[2]) < 0.9f ? 0.0f : 1.0f, 0.0f, std::fabs(x[2]) < 0.9f ? 1.0f : 0.0f};
        f32 y[3] = {h[1] * x[2] - h[2] * x[1], h[2] * x[0] - h[0] * x[2], h[0] * x[1] - h[1] * x[0]};
        const f32 ly = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
        for (f32& c : y)
            c /= ly;
        const f32 z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
        light->SetRotate(EnMatrix3(x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]));
        light->SetAmbientColor(ambient);
        light->SetDiffuseColor(diffuse);
        light->SetSpecularColor(specular);
        light->SetDimmer(dimmer);
        node->AttachChild(light);
        light->AttachAffectedNode(node);
        return true;
    }

    // A transform controller without an interpolator: it moves nothing, yet makes the node's tree animated.
    bool ReadController(ZrXmlNode* element, EnNode* node)
    {
        if (!CheckAttributes(element, {"frequency", "phase", "start", "stop", "cycle"}) ||
            element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        if (node->GetControllers())
            return Fail(element, "a node holds one controller");
        f32 frequency = 1.0f;
        f32 phase = 0.0f;
        f32 start = 0.0f;
        f32 stop = 0.0f;
        if (!OptionalFloats(element, "frequency", &frequency, 1) || !OptionalFloats(element, "phase", &phase, 1) ||
            !OptionalFloats(element, "start", &start, 1) || !OptionalFloats(element, "stop", &stop, 1))
            return false;
        if (stop < start)
            return Fail(element, "\"stop\" comes before \"start\"");
        EnTimeController::ECycleType cycle = EnTimeController::CLAMP;
        std::string text;
        if (Attribute(element, "cycle", text)) {
            if (text == "loop")
                cycle = EnTimeController::LOOP;
            else if (text == "reverse")
                cycle = EnTimeController::REVERSE;
            else if (text != "clamp")
                return Fail(element, "\"cycle\" is loop, reverse or clamp");
        }
        EnPointer<EnTransformController> controller(new EnTransformController);
        controller->SetFrequency(frequency);
        controller->SetPhase(phase);
        controller->SetKeyTimes(start, stop);
        controller->SetCycleType(cycle);
        controller->SetTarget(node);
        return true;
    }

    // A triangle mesh: its positions (three numbers each), optional per-vertex normals (else every normal points up)
    // and optional 16-bit indices (three per triangle; else the positions are taken three by three). With "bones"
    // (node names) and "root" (the root bone parent's node) it is skinned.
    bool ReadMesh(ZrXmlNode* element, EnNode* node)
    {
        if (!CheckAttributes(element, {"name", "positions", "normals", "colors", "uvs", "indices", "bones", "root"}))
            return Fail(element, "unknown attribute");
        if (++m_uNodes > ZrEsfDescription::MAX_NODES)
            return Fail(element, "too many nodes");
        std::string text;
        if (!Attribute(element, "positions", text))
            return Fail(element, "missing \"positions\"");
        const u32 numbers = CountWords(text);
        if (numbers == 0 || numbers % 3 != 0 || numbers / 3 > ZrEsfDescription::MAX_MESH_VERTICES)
            return Fail(element, "\"positions\" holds three numbers per vertex, up to " +
                                     std::to_string(ZrEsfDescription::MAX_MESH_VERTICES) + " vertices");
        const u32 vertices = numbers / 3;
        std::vector<f32> positions(numbers);
        if (!Floats(element, "positions", positions.data(), numbers))
            return false;
        std::vector<f32> normals(numbers, 0.0f);
        for (u32 i = 0; i < vertices; ++i)
            normals[i * 3 + 2] = 1.0f;
        if (Attribute(element, "normals", text) && !Floats(element, "normals", normals.data(), numbers))
            return false;
        // Colours as red, green, blue and alpha from 0 to 1, stored as Direct3D colours (bytes B, G, R, A).
        std::vector<u8> colors;
        if (Attribute(element, "colors", text)) {
            std::vector<f32> values(size_t(vertices) * 4);
            if (!Floats(element, "colors", values.data(), u32(values.size())))
                return false;
            static const u32 ORDER[4] = {2, 1, 0, 3};
            for (u32 i = 0; i < vertices; ++i)
                for (u32 c = 0; c < 4; ++c) {
                    const f32 value = values[i * 4 + ORDER[c]];
                    if (value < 0.0f || value > 1.0f)
                        return Fail(element, "a colour component lies outside 0 to 1");
                    colors.push_back(u8(std::lround(value * 255.0f)));
                }
        }
        std::vector<f32> uvs;
        if (Attribute(element, "uvs", text)) {
            uvs.resize(size_t(vertices) * 2);
            if (!Floats(element, "uvs", uvs.data(), u32(uvs.size())))
                return false;
        }
        std::vector<u16> indices;
        if (Attribute(element, "indices", text)) {
            const u32 count = CountWords(text);
            if (count == 0 || count % 3 != 0 || count > 3 * ZrEsfDescription::MAX_MESH_VERTICES)
                return Fail(element, "\"indices\" holds three vertex numbers per triangle");
            std::vector<f32> values(count);
            if (!Floats(element, "indices", values.data(), count))
                return false;
            for (f32 value : values) {
                if (value < 0.0f || value >= f32(vertices) || value != std::floor(value))
                    return Fail(element, "an index names no vertex");
                indices.push_back(u16(value));
            }
        } else if (vertices % 3 != 0) {
            return Fail(element, "without \"indices\" the positions come three by three");
        }
        EnPointer<EnMesh> mesh = new EnMesh;
        if (Attribute(element, "name", text))
            mesh->SetName(EnFixedString(text.c_str()));
        mesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRIANGLES);
        // The model bound: the centre of the positions' box and the farthest position from it.
        f32 low[3] = {positions[0], positions[1], positions[2]}, high[3] = {low[0], low[1], low[2]};
        for (u32 i = 0; i < vertices; ++i)
            for (u32 c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], positions[i * 3 + c]);
                high[c] = std::max(high[c], positions[i * 3 + c]);
            }
        EnBound bound;
        bound.m_kCenter = EnPoint3((low[0] + high[0]) * 0.5f, (low[1] + high[1]) * 0.5f, (low[2] + high[2]) * 0.5f);
        f32 radius2 = 0.0f;
        for (u32 i = 0; i < vertices; ++i) {
            const f32 dx = positions[i * 3] - bound.m_kCenter.m_fX, dy = positions[i * 3 + 1] - bound.m_kCenter.m_fY;
            const f32 dz = positions[i * 3 + 2] - bound.m_kCenter.m_fZ;
            radius2 = std::max(radius2, dx * dx + dy * dy + dz * dz);
        }
        bound.m_fRadius = std::sqrt(radius2);
        mesh->SetModelBound(bound);
        mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_POSITION)), 0,
                        EnDataStreamElement::F_FLOAT32_3, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                        positions.data());
        mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_NORMAL)), 0,
                        EnDataStreamElement::F_FLOAT32_3, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                        normals.data());
        if (!colors.empty())
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_COLOR)), 0,
                            EnDataStreamElement::F_NORMUINT8_4_BGRA, vertices, ACCESS_CPU_READ,
                            EnDataStream::USAGE_VERTEX, colors.data());
        if (!uvs.empty())
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_TEXCOORD)), 0,
                            EnDataStreamElement::F_FLOAT32_2, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                            uvs.data());
        if (!indices.empty())
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_INDEX)), 0,
                            EnDataStreamElement::F_UINT16_1, u32(indices.size()), ACCESS_CPU_READ,
                            EnDataStream::USAGE_VERTEX_INDEX, indices.data());
        const bool hasBones = Attribute(element, "bones", text);
        std::string root;
        if (hasBones != Attribute(element, "root", root))
            return Fail(element, "a skin needs both \"bones\" and \"root\"");
        if (hasBones) {
            Skin skin;
            skin.m_strRoot = root;
            std::string word;
            for (char c : text + " ") {
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                    word += c;
                } else if (!word.empty()) {
                    skin.m_kBones.push_back(word);
                    word.clear();
                }
            }
            if (skin.m_kBones.empty() || skin.m_kBones.size() > ZrEsfDescription::MAX_BONES)
                return Fail(element, "\"bones\" names 1 to " + std::to_string(ZrEsfDescription::MAX_BONES) + " nodes");
            skin.m_spModifier = new EnSkinningMeshModifier(u32(skin.m_kBones.size()));
            skin.m_spModifier->SetSkinFlags(EnSkinningMeshModifier::SOFTWARE_SKINNING);
            mesh->AddModifierAt(0, skin.m_spModifier, false);
            m_kSkins.push_back(skin);
        }
        node->AttachChild(mesh);
        return true;
    }

    bool ReadExtraData(ZrXmlNode* element, bool isString, EnNode* node)
    {
        std::string name;
        std::string value;
        if (!CheckAttributes(element, {"name", "value"}) || !Attribute(element, "name", name) ||
            !Attribute(element, "value", value) || name.empty())
            return Fail(element, "needs a \"name\" and a \"value\" and nothing else");
        EnPointer<EnExtraData> data;
        if (isString) {
            data = new EnStringExtraData(EnFixedString(value.c_str()));
        } else {
            char* end = nullptr;
            errno = 0;
            const long number = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || errno != 0 || number < INT32_MIN || number > INT32_MAX)
                return Fail(element, "\"value\" is a 32-bit integer");
            data = new EnIntegerExtraData(i32(number));
        }
        if (!node->AddExtraData(EnFixedString(name.c_str()), data))
            return Fail(element, "a second extra data named \"" + name + "\"");
        return true;
    }

    bool ReadCollision(ZrXmlNode* element, EnNode* node)
    {
        if (!CheckAttributes(element, {}) || element->GetChildCount() != 1)
            return Fail(element, "holds exactly one volume and no attributes");
        if (node->GetCollisionObject())
            return Fail(element, "a node holds one collision object");
        ZrXmlNode* volume = element->GetChild(0);
        const std::string kind = Name(volume);
        f32 center[3] = {0.0f, 0.0f, 0.0f};
        EnBoundingVolume* made = nullptr;
        if (kind == "box") {
            f32 extents[3] = {1.0f, 1.0f, 1.0f};
            if (!CheckAttributes(volume, {"center", "extents"}) || !OptionalFloats(volume, "center", center, 3) ||
                !OptionalFloats(volume, "extents", extents, 3))
                return m_strError.empty() ? Fail(volume, "unknown attribute") : false;
            EnBoxBV* box = new EnBoxBV;
            box->m_kCenter = EnPoint3(center[0], center[1], center[2]);
            std::memcpy(box->m_afExtent, extents, sizeof extents);
            made = box;
        } else if (kind == "sphere") {
            f32 radius = 1.0f;
            if (!CheckAttributes(volume, {"center", "radius"}) || !OptionalFloats(volume, "center", center, 3) ||
                !OptionalFloats(volume, "radius", &radius, 1))
                return m_strError.empty() ? Fail(volume, "unknown attribute") : false;
            made = new EnSphereBV(EnPoint3(center[0], center[1], center[2]), radius);
        } else if (kind == "capsule") {
            f32 axis[3] = {1.0f, 0.0f, 0.0f};
            f32 extent = 1.0f;
            f32 radius = 1.0f;
            if (!CheckAttributes(volume, {"center", "axis", "extent", "radius"}) ||
                !OptionalFloats(volume, "center", center, 3) || !OptionalFloats(volume, "axis", axis, 3) ||
                !OptionalFloats(volume, "extent", &extent, 1) || !OptionalFloats(volume, "radius", &radius, 1))
                return m_strError.empty() ? Fail(volume, "unknown attribute") : false;
            EnCapsuleBV* capsule = new EnCapsuleBV;
            capsule->m_kCenter = EnPoint3(center[0], center[1], center[2]);
            capsule->m_kAxis = EnPoint3(axis[0], axis[1], axis[2]);
            capsule->SetExtent(extent);
            capsule->SetRadius(radius);
            made = capsule;
        } else {
            return Fail(volume, "a volume is a <box>, <sphere> or <capsule>");
        }
        EnCollisionData* data = new EnCollisionData(node);
        data->SetModelABV(made);
        return true;
    }

    bool ReadHeightMap(ZrXmlNode* element, EnNode* node)
    {
        f32 center[2] = {0.0f, 0.0f};
        f32 radius = 0.0f;
        if (!CheckAttributes(element, {"center", "radius", "heights"}))
            return Fail(element, "unknown attribute");
        if (!OptionalFloats(element, "center", center, 2) || !Floats(element, "radius", &radius, 1))
            return false;
        EnPointer<ZrHeightMap> map(new ZrHeightMap);
        if (!(radius <= ZrEsfDescription::MAX_HEIGHT_MAP_RADIUS) || !map->SetGrid(center[0], center[1], radius))
            return Fail(element, "\"radius\" is above 0 and at most 256");
        const u32 side = map->GetCellCount() + 1;
        std::vector<f32> heights(size_t(side) * side, 0.0f);
        std::string text;
        if (Attribute(element, "heights", text)) {
            // One height for every point, or one per point.
            if (CountWords(text) == 1) {
                if (!Floats(element, "heights", heights.data(), 1))
                    return false;
                std::fill(heights.begin(), heights.end(), heights[0]);
            } else if (!Floats(element, "heights", heights.data(), u32(heights.size()))) {
                return false;
            }
        }
        for (u32 row = 0; row < side; ++row)
            for (u32 column = 0; column < side; ++column)
                map->SetPoint(column, row,
                              EnPoint3(map->GetOriginX() + f32(column) * map->GetCellSize(),
                                       map->GetOriginY() + f32(row) * map->GetCellSize(), heights[row * side + column]));
        if (!node->AddExtraData(EnFixedString("ZrHeightMap"), map))
            return Fail(element, "a node holds one height map");
        return true;
    }

    std::string& m_strError;
    u32 m_uNodes = 0;
    std::vector<Skin> m_kSkins;
};
} // namespace

bool ZrEsfDescription::Read(const u8* bytes, u32 count, std::vector<EnPointer<EnObject>>& objects, std::string& error,
                            std::vector<SideFile>* files)
{
    objects.clear();
    if (files)
        files->clear();
    error.clear();
    u32 line = 1;
    for (u32 i = 0; i < count; ++i) {
        if (bytes[i] >= 0x80 || (bytes[i] < 0x20 && bytes[i] != '\n' && bytes[i] != '\r' && bytes[i] != '\t')) {
            error = "line " + std::to_string(line) + ": the description is plain ASCII text";
            return false;
        }
        line += bytes[i] == '\n';
    }
    if (count > ZrXmlReader::MAX_INPUT_BYTES) {
        error = "the description is too large";
        return false;
    }
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(bytes, count, &line);
    if (!root) {
        error = "line " + std::to_string(line) + ": not well-formed XML";
        return false;
    }
    Reader reader(error);
    if (!reader.ReadRoot(root.Get(), objects)) {
        objects.clear();
        return false;
    }
    if (files)
        *files = std::move(reader.m_kFiles);
    return true;
}

bool ZrEsfDescription::Save(const std::vector<EnPointer<EnObject>>& objects, std::vector<u8>& file)
{
    EnStream stream;
    for (const EnPointer<EnObject>& object : objects)
        stream.AddTopObject(object);
    u8* buffer = nullptr;
    u32 size = 0;
    if (!stream.SaveToMemory(buffer, size))
        return false;
    file.assign(buffer, buffer + size);
    EnMemFree(buffer);
    return true;
}
