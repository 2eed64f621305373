// ZrEsfDescription: reading the description element by element into engine objects, and saving them.
#include "tools/esf/ZrEsfDescription.h"

#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tools/ZrToolFiles.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTransformController.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnBound.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "engine/particle/EnPSCollider.h"
#include "engine/particle/EnPSControllers.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSMeshParticleSystem.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnPSSpawner.h"
#include "engine/particle/EnPSysControllers.h"
#include "engine/particle/EnPSysModifiers.h"
#include "engine/particle/EnPSysSystem.h"
#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnKeyData.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "scene/ZrHeightMap.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <iterator>
#include <map>
#include <sys/stat.h>

namespace
{
// The engine's common semantic numbers and the access of streams the tools read back on the CPU.
constexpr u32 SEMANTIC_POSITION = 1;
constexpr u32 SEMANTIC_NORMAL = 2;
constexpr u32 SEMANTIC_TEXCOORD = 5;
constexpr u32 SEMANTIC_BLENDWEIGHT = 6;
constexpr u32 SEMANTIC_BLENDINDICES = 7;
constexpr u32 SEMANTIC_COLOR = 8;
constexpr u32 SEMANTIC_INDEX = 16;
constexpr u32 SEMANTIC_BONE_PALETTE = 18;
constexpr u32 SEMANTIC_POSITION_BP = 20;
constexpr u32 SEMANTIC_NORMAL_BP = 21;
constexpr u8 ACCESS_CPU_READ = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_GPU_READ;

constexpr f32 PI = 3.14159265358979f;

// The triangles a primitive makes: positions, normals and one set of texture coordinates per vertex.
struct Geometry
{
    std::vector<f32> m_kPositions;
    std::vector<f32> m_kNormals;
    std::vector<f32> m_kUVs;
    std::vector<f32> m_kDecalUVs; // a part's second set when it differs from the first, else empty
    std::vector<u16> m_kIndices;
    // A painted line's middle as x y z pairs of segment ends: drawn as lines too, so that a strip thinner than a
    // pixel far away still covers one pixel along its whole length. Lifted 8 cm over the strip: a centimetre
    // above the grass loses the depth test to it far away in the match's view.
    std::vector<f32> m_kMiddle;

    u32 VertexCount() const { return u32(m_kPositions.size() / 3); }
    void Vertex(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, f32 u, f32 v)
    {
        m_kPositions.insert(m_kPositions.end(), {x, y, z});
        m_kNormals.insert(m_kNormals.end(), {nx, ny, nz});
        m_kUVs.insert(m_kUVs.end(), {u, v});
    }
    void Triangle(u32 a, u32 b, u32 c) { m_kIndices.insert(m_kIndices.end(), {u16(a), u16(b), u16(c)}); }
    // A flat quad a-b-c-d counter-clockwise seen from its normal, textured by its own width and height over tile;
    // a tile of 0 spreads the texture once over the quad, whatever its shape.
    void Quad(const f32* a, const f32* b, const f32* c, const f32* d, f32 tile)
    {
        f32 uv[8];
        QuadCoordinates(a, b, d, tile, uv);
        Quad(a, b, c, d, uv);
    }
    // The coordinates Quad gives the corners a, b, c, d: a at (0, h), b at (w, h), c at (w, 0), d at (0, 0).
    static void QuadCoordinates(const f32* a, const f32* b, const f32* d, f32 tile, f32 uv[8])
    {
        const f32 e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const f32 e2[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        const f32 w = tile > 0.0f ? std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]) / tile : 1.0f;
        const f32 h = tile > 0.0f ? std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]) / tile : 1.0f;
        const f32 values[8] = {0.0f, h, w, h, w, 0.0f, 0.0f, 0.0f};
        std::copy(values, values + 8, uv);
    }
    // A flat quad with the given coordinates of its corners (u, v of a, b, c, d).
    void Quad(const f32* a, const f32* b, const f32* c, const f32* d, const f32 uv[8])
    {
        const f32 e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const f32 e2[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        f32 n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        const f32 length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (f32& value : n)
            value = length > 0.0f ? value / length : 0.0f;
        const u32 first = VertexCount();
        Vertex(a[0], a[1], a[2], n[0], n[1], n[2], uv[0], uv[1]);
        Vertex(b[0], b[1], b[2], n[0], n[1], n[2], uv[2], uv[3]);
        Vertex(c[0], c[1], c[2], n[0], n[1], n[2], uv[4], uv[5]);
        Vertex(d[0], d[1], d[2], n[0], n[1], n[2], uv[6], uv[7]);
        Triangle(first, first + 1, first + 2);
        Triangle(first, first + 2, first + 3);
    }
};

bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class Reader
{
public:
    Reader(std::string& error, const std::string& textureRoot, const std::string& includeRoot)
        : m_strError(error), m_strTextureRoot(textureRoot), m_strIncludeRoot(includeRoot)
    {
    }

    bool ReadRoot(ZrXmlNode* root, std::vector<EnPointer<EnObject>>& objects)
    {
        if (Name(root) != "esf" || !CheckAttributes(root, {"version"}))
            return Fail(root, "the root element must be <esf>, with a \"version\" at most");
        // An older file's stamp: the one older version whose classes the tool writes (in their newest layout,
        // which that version shares).
        std::string version;
        if (Attribute(root, "version", version)) {
            if (version != "20.3.0.9")
                return Fail(root, "\"version\" is 20.3.0.9 when given");
            m_uVersion = EnStreamVersion(20, 3, 0, 9);
        }
        for (u32 i = 0; i < root->GetChildCount(); ++i) {
            ZrXmlNode* child = root->GetChild(i);
            if (Name(child) == "dds") {
                if (!ReadDds(child))
                    return false;
                continue;
            }
            if (Name(child) == "sequence") {
                EnPointer<EnSequenceData> sequence;
                if (!ReadSequence(child, sequence))
                    return false;
                objects.push_back(EnPointer<EnObject>(sequence.Get()));
                continue;
            }
            // An older system at the top is a top-level object of its own, as an older file may hold one.
            if (Name(child) == "older_particles") {
                EnPointer<EnParticleSystem> system;
                if (!ReadOlderSystem(child, system))
                    return false;
                objects.push_back(EnPointer<EnObject>(system.Get()));
                continue;
            }
            if (Name(child) != "node" && Name(child) != "switch")
                return Fail(child, "only <node>, <switch>, <older_particles>, <sequence> and <dds> elements stand at "
                                   "the top");
            EnPointer<EnNode> node;
            if (!ReadNode(child, 1, node))
                return false;
            objects.push_back(EnPointer<EnObject>(node.Get()));
        }
        if (ResolveSkins(objects) && ResolveMasters(objects) && ResolveOlderObjects(objects))
            return true;
        for (MeshSystem& mesh : m_kMeshSystems)
            for (u32 i = 0; i < mesh.m_kMasters.size(); ++i)
                mesh.m_spSystem->SetMasterAt(i, nullptr);
        // A bound bone may be an ancestor of its mesh: unbound, the refused tree can go.
        for (Skin& skin : m_kSkins)
            for (u32 i = 0; i < skin.m_kBones.size(); ++i)
                skin.m_spModifier->SetBone(i, nullptr);
        return false;
    }

    std::vector<ZrEsfDescription::SideFile> m_kFiles;
    u32 m_uVersion = EnStream::CURRENT_VERSION;

private:
    // An older particle class's link to a node of the file, found once the whole file is read.
    struct OlderLink
    {
        EnObject** m_ppkSlot;
        std::string m_strName;
        EnPointer<EnObject> m_spHolder; // keeps the slot's object alive while the file is read
    };
    std::vector<OlderLink> m_kOlderLinks;

    bool ResolveOlderObjects(const std::vector<EnPointer<EnObject>>& objects)
    {
        for (OlderLink& link : m_kOlderLinks) {
            EnAVObject* found = FindNode(objects, link.m_strName);
            if (!found) {
                m_strError = "<older_particles>: the object \"" + link.m_strName + "\" names no node";
                return false;
            }
            *link.m_ppkSlot = found;
        }
        return true;
    }
    // An animation sequence (a keyframe file's first object): its name, its "duration" (above 0, at most a day)
    // and its "cycle", "clamp" (the default) or "loop". It holds no evaluators.
    bool ReadSequence(ZrXmlNode* element, EnPointer<EnSequenceData>& out)
    {
        if (!CheckAttributes(element, {"name", "duration", "cycle"}) || element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        std::string name;
        if (!Attribute(element, "name", name) || name.empty())
            return Fail(element, "a sequence needs a \"name\"");
        f32 duration = 0.0f;
        std::string text;
        if (!Attribute(element, "duration", text))
            return Fail(element, "a sequence needs a \"duration\"");
        if (!Floats(element, "duration", &duration, 1))
            return false;
        if (!(duration > 0.0f && duration <= 86400.0f))
            return Fail(element, "a sequence's \"duration\" is above 0 and at most a day");
        u32 cycle = EnSequenceData::CLAMP;
        if (Attribute(element, "cycle", text)) {
            if (text == "loop")
                cycle = EnSequenceData::LOOP;
            else if (text != "clamp")
                return Fail(element, "a sequence's \"cycle\" is \"clamp\" or \"loop\"");
        }
        out = new EnSequenceData(EnFixedString(name.c_str()));
        out->SetDuration(duration);
        out->SetCycleType(cycle);
        return true;
    }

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
        EnPointer<EnPixelData> pixels(new EnPixelData(width, height, EnPixelFormat::RGBA32, 1, 1));
        u8* rgba = pixels->GetPixels(0);
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] < 0.0f || values[i] > 1.0f)
                return Fail(element, "a texel component lies outside 0 to 1");
            rgba[i] = u8(std::lround(values[i] * 255.0f));
        }
        m_kFiles.push_back({name, pixels});
        return true;
    }

    // A skinned mesh's bone names, resolved once the whole file is read, since a bone may come after its mesh.
    struct Skin
    {
        EnPointer<EnSkinningMeshModifier> m_spModifier;
        std::vector<std::string> m_kBones;
        std::string m_strRoot;
        // A part skinned by weights: its skin-to-bone transforms come from the bind pose, the file as written.
        EnMesh* m_pkMesh = nullptr;
    };

    // A mesh particle system and the names of its masters, nodes of the file found once it is read.
    struct MeshSystem
    {
        EnPointer<EnPSMeshParticleSystem> m_spSystem;
        std::vector<std::string> m_kMasters;
    };
    static constexpr u32 MAX_MASTERS = 256;

    static std::string Name(const ZrXmlNode* node) { return ZrToUtf8(node->GetName()).CStr(); }

    // Each master names a node that holds no mesh particle system of the file: a copy would hold its own system,
    // or two systems would hold each other through their masters and never be freed.
    bool ResolveMasters(const std::vector<EnPointer<EnObject>>& objects)
    {
        for (MeshSystem& mesh : m_kMeshSystems) {
            for (u32 i = 0; i < mesh.m_kMasters.size(); ++i) {
                EnAVObject* master = FindNode(objects, mesh.m_kMasters[i]);
                if (!master) {
                    m_strError = "<particles>: the master \"" + mesh.m_kMasters[i] + "\" names no node";
                    return false;
                }
                for (const MeshSystem& other : m_kMeshSystems)
                    for (EnAVObject* above = other.m_spSystem; above; above = above->GetParent())
                        if (above == master) {
                            m_strError = "<particles>: the master \"" + mesh.m_kMasters[i] +
                                         "\" holds a mesh particle system";
                            return false;
                        }
                mesh.m_spSystem->SetMasterAt(i, master);
            }
        }
        return true;
    }

    static EnAVObject* FindNode(const std::vector<EnPointer<EnObject>>& objects, const std::string& name)
    {
        // Sequences and texture files stand at the top beside the nodes.
        for (const EnPointer<EnObject>& object : objects)
            if (EnNode* node = EnDynamicCast<EnNode>(object.Get()))
                if (EnAVObject* found = node->GetObjectByName(EnFixedString(name.c_str())))
                    return found;
        return nullptr;
    }

    bool ResolveSkins(const std::vector<EnPointer<EnObject>>& objects)
    {
        // The bind pose: every world transform as the file places it.
        for (const EnPointer<EnObject>& object : objects)
            if (EnNode* node = EnDynamicCast<EnNode>(object.Get()))
                node->Update(0.0f);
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
                // A bone's world transform after this one gives the skin its world place at the bind pose.
                if (skin.m_pkMesh)
                    skin.m_spModifier->SetSkinToBone(i, bone->GetWorldTransform().Invert() *
                                                            skin.m_pkMesh->GetWorldTransform());
            }
            if (skin.m_pkMesh)
                skin.m_spModifier->SetRootParentToSkin(skin.m_pkMesh->GetWorldTransform().Invert() *
                                                       root->GetWorldTransform());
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

    // A <switch> is a node that shows its "index"-th child only (none by default).
    bool ReadNode(ZrXmlNode* element, u32 depth, EnPointer<EnNode>& out)
    {
        if (depth > ZrEsfDescription::MAX_DEPTH)
            return Fail(element, "nodes nest too deep");
        if (++m_uNodes > ZrEsfDescription::MAX_NODES)
            return Fail(element, "too many nodes");
        const bool isSwitch = Name(element) == "switch";
        if (!(isSwitch ? CheckAttributes(element, {"name", "translation", "rotation", "scale", "hidden", "index"})
                       : CheckAttributes(element, {"name", "translation", "rotation", "scale", "hidden"})))
            return Fail(element, "unknown attribute");
        EnSwitchNode* switchNode = isSwitch ? new EnSwitchNode : nullptr;
        out = switchNode ? switchNode : new EnNode;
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
        if (switchNode) {
            f32 index = -1.0f;
            if (!OptionalFloats(element, "index", &index, 1))
                return false;
            if (index != std::floor(index) || index < -1.0f || index >= f32(out->GetChildCount()))
                return Fail(element, "\"index\" names a child, or is -1 for none");
            switchNode->SetIndex(i32(index));
        }
        return true;
    }

    // A shared skeleton: the one <node> tree of a <skeleton> file beside the description, read as if it stood here.
    bool ReadSkeleton(ZrXmlNode* element, u32 depth, EnNode* node)
    {
        std::string file;
        if (!CheckAttributes(element, {"file"}) || element->GetChildCount() != 0 || !Attribute(element, "file", file))
            return Fail(element, "a skeleton names its \"file\" and holds nothing");
        if (m_strIncludeRoot.empty() || file.empty() || file.find("..") != std::string::npos || file[0] == '/')
            return Fail(element, "a skeleton's \"file\" lies beside the description");
        if (m_uIncludes++ > 0)
            return Fail(element, "one skeleton a description");
        std::string text, error;
        if (!ZrToolReadFile((m_strIncludeRoot + "/" + file).c_str(), &text))
            return Fail(element, "cannot read the skeleton \"" + file + "\"");
        m_kIncluded = ZrToolParseDescription(reinterpret_cast<const u8*>(text.data()), u32(text.size()), error);
        if (!m_kIncluded)
            return Fail(element, "the skeleton \"" + file + "\": " + error);
        if (Name(m_kIncluded.Get()) != "skeleton" || m_kIncluded->GetChildCount() != 1 ||
            Name(m_kIncluded->GetChild(0)) != "node")
            return Fail(element, "the skeleton \"" + file + "\" is one <node> tree under <skeleton>");
        return ReadChild(m_kIncluded->GetChild(0), depth, node);
    }

    bool ReadChild(ZrXmlNode* element, u32 depth, EnNode* node)
    {
        const std::string name = Name(element);
        if (name == "node" || name == "switch") {
            EnPointer<EnNode> child;
            if (!ReadNode(element, depth + 1, child))
                return false;
            node->AttachChild(child);
            return true;
        }
        if (name == "skeleton")
            return ReadSkeleton(element, depth, node);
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
        if (IsPrimitive(name))
            return ReadPrimitive(element, name, node);
        if (name == "part")
            return ReadPart(element, node);
        if (name == "markers")
            return ReadMarkers(element, node);
        if (name == "particles")
            return ReadParticles(element, node);
        if (name == "older_particles")
            return ReadOlderParticles(element, node);
        return Fail(element, "unknown element or primitive");
    }

    // A particle system of facing quads in world space, a child of the node: one box emitter (a child node "name"
    // placed at "at") emitting "birth_rate" particles a second while always on, a ground plane that the particles
    // die on, and turbulence and an air field when asked.
    bool ReadParticles(ZrXmlNode* element, EnNode* node)
    {
        if (!CheckAttributes(element, {"name", "max", "masters", "pool_size", "auto_fill"}))
            return Fail(element, "unknown attribute");
        if ((m_uNodes += 3) > ZrEsfDescription::MAX_NODES)
            return Fail(element, "too many nodes");
        std::string name;
        if (!Attribute(element, "name", name) || name.empty())
            return Fail(element, "particles need a \"name\"");
        f32 max = 0.0f;
        if (!Floats(element, "max", &max, 1))
            return false;
        if (!(max >= 1.0f && max <= f32(EnPSParticleSystem::MAX_PARTICLES)) || max != std::floor(max))
            return Fail(element, "\"max\" is a count from 1 to 1000000");
        // With masters, a mesh particle system: a copy of generation g's master (the last for later generations)
        // stands at each particle, from pools of "pool_size" copies (-1: the maximum), filled at load when asked.
        std::string text;
        MeshSystem mesh;
        if (Attribute(element, "masters", text)) {
            std::string word;
            for (char c : text + " ") {
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                    word += c;
                } else if (!word.empty()) {
                    mesh.m_kMasters.push_back(word);
                    word.clear();
                }
            }
            if (mesh.m_kMasters.empty() || mesh.m_kMasters.size() > MAX_MASTERS)
                return Fail(element, "\"masters\" names 1 to " + std::to_string(MAX_MASTERS) + " nodes");
        }
        f32 pool = 0.0f;
        if (!OptionalFloats(element, "pool_size", &pool, 1))
            return false;
        if (!(pool >= -1.0f && pool <= max) || pool != std::floor(pool))
            return Fail(element, "\"pool_size\" is a count up to \"max\", or -1 for the maximum");
        text.clear();
        const bool fill = Attribute(element, "auto_fill", text) && text == "true";
        if (!text.empty() && text != "true" && text != "false")
            return Fail(element, "\"auto_fill\" is true or false");
        if (mesh.m_kMasters.empty() && (Attribute(element, "pool_size", text) || Attribute(element, "auto_fill", text)))
            return Fail(element, "only particles with \"masters\" have pools");
        EnPointer<EnPSParticleSystem> system;
        if (mesh.m_kMasters.empty()) {
            system = EnPSParticleSystem::Create(u32(max), true, false, true, true, true, true);
        } else {
            mesh.m_spSystem = EnPSMeshParticleSystem::Create(u32(max), true, false, true, true, true,
                                                             pool < 0.0f ? u32(-1) : u32(pool),
                                                             u32(mesh.m_kMasters.size()), fill);
            system = mesh.m_spSystem.Get();
        }
        if (!system)
            return Fail(element, "cannot make the particle system");
        system->SetName(EnFixedString(name.c_str()));
        if (mesh.m_kMasters.empty()) {
            // Unlit: each particle shows its own colour, blended by its alpha.
            EnPointer<EnVertexColorProperty> colors = new EnVertexColorProperty;
            colors->SetSourceMode(EnVertexColorProperty::SOURCE_EMISSIVE);
            colors->SetLightingMode(EnVertexColorProperty::LIGHTING_E);
            system->AddProperty(colors);
            EnPointer<EnAlphaProperty> alpha = new EnAlphaProperty;
            alpha->SetAlphaBlending(true);
            system->AddProperty(alpha);
        } else {
            m_kMeshSystems.push_back(mesh);
        }
        bool emitter = false;
        std::vector<EnPointer<EnTimeController>> controllers;
        for (u32 i = 0; i < element->GetChildCount(); ++i) {
            ZrXmlNode* child = element->GetChild(i);
            const std::string kind = Name(child);
            bool ok = false;
            if (kind == "controller")
                ok = ReadParticleController(child, controllers);
            else if (kind == "box_emitter" && !emitter)
                ok = emitter = ReadBoxEmitter(child, node, system);
            else if (kind == "ground_collider")
                ok = ReadGroundCollider(child, node, system);
            else if (kind == "sphere_collider")
                ok = ReadSphereCollider(child, node, system);
            else if (kind == "spawner")
                ok = ReadSpawner(child, system);
            else if (kind == "turbulence" || kind == "air_field" || kind == "gravity_field" ||
                     kind == "vortex_field" || kind == "radial_field" || kind == "drag_field")
                ok = ReadParticleField(child, kind, node, system);
            else if (kind == "gravity" || kind == "drag" || kind == "bomb")
                ok = ReadParticleForce(child, kind, node, system);
            else
                return Fail(child, "a particle system holds one box_emitter, collider, spawner, force, field and controller "
                                   "elements");
            if (!ok)
                return false;
        }
        if (!emitter)
            return Fail(element, "particles need a box_emitter");
        // Each controller joins the chain's head: the last written first. Each finds its force or emitter now.
        for (size_t i = controllers.size(); i-- > 0;) {
            controllers[i]->SetTarget(system);
            auto* force = EnDynamicCast<EnPSForceCtlr>(controllers[i].Get());
            auto* emits = EnDynamicCast<EnPSEmitterCtlr>(controllers[i].Get());
            if ((force && !force->AcceptsTarget(system)) || (emits && !emits->GetEmitter())) {
                controllers[i]->SetTarget(nullptr);
                return Fail(element, "a controller's \"target\" names no force or emitter of its kind");
            }
        }
        node->AttachChild(system);
        return true;
    }

    // An older particle system (the classes files of 20.3.0.9 hold), a child of the node.
    bool ReadOlderParticles(ZrXmlNode* element, EnNode* node)
    {
        EnPointer<EnParticleSystem> system;
        if (!ReadOlderSystem(element, system))
            return false;
        node->AttachChild(system);
        return true;
    }

    // An older particle system: its modifiers in the order written, each with "name", "order" and "active"; its
    // controllers head first. mesh="true" makes it an older mesh particle system with "pool_size" and
    // "generations".
    bool ReadOlderSystem(ZrXmlNode* element, EnPointer<EnParticleSystem>& out)
    {
        if (!CheckAttributes(element, {"name", "max", "world_space", "mesh", "pool_size", "generations"}))
            return Fail(element, "unknown attribute");
        if (++m_uNodes > ZrEsfDescription::MAX_NODES)
            return Fail(element, "too many nodes");
        std::string name;
        if (!Attribute(element, "name", name) || name.empty())
            return Fail(element, "older particles need a \"name\"");
        f32 max = 0.0f;
        if (!Floats(element, "max", &max, 1))
            return false;
        // The older data count their particles in 16 bits.
        if (!(max >= 1.0f && max <= 65535.0f) || max != std::floor(max))
            return Fail(element, "\"max\" is a count from 1 to 65535");
        bool worldSpace = true;
        bool mesh = false;
        if (!OptionalBool(element, "world_space", worldSpace) || !OptionalBool(element, "mesh", mesh))
            return false;
        std::string text;
        if (!mesh && (Attribute(element, "pool_size", text) || Attribute(element, "generations", text)))
            return Fail(element, "\"pool_size\" and \"generations\" are a mesh system's");
        const u32 count = u32(max);
        EnMeshPSysData* meshData = mesh ? new EnMeshPSysData : nullptr;
        EnPSysData* data = meshData ? meshData : new EnPSysData;
        if (meshData) {
            u16 poolSize = 0;
            u16 generations = 1;
            if (!OptionalCount(element, "pool_size", poolSize) || !OptionalCount(element, "generations", generations))
                return false;
            meshData->m_uPoolSize = poolSize;
            meshData->m_uNumGenerations = generations;
        }
        EnPointer<EnObject> holdData = data;
        EnPoint3* points = EnNewPlainArray<EnPoint3>(count);
        EnColorA* colours = EnNewPlainArray<EnColorA>(count);
        f32* radii = EnNewPlainArray<f32>(count);
        f32* sizes = EnNewPlainArray<f32>(count);
        for (u32 i = 0; i < count; ++i) {
            points[i] = EnPoint3(0.0f, 0.0f, 0.0f);
            colours[i] = EnColorA{0.0f, 0.0f, 0.0f, 0.0f};
            radii[i] = sizes[i] = 1.0f;
        }
        data->Replace(u16(count), points, nullptr, colours, nullptr, 0);
        data->SetArrays(radii, sizes, nullptr, nullptr, nullptr);
        data->m_kParticles.resize(count);
        EnPointer<EnParticleSystem> system = mesh ? new EnMeshParticleSystem : new EnParticleSystem;
        system->SetName(EnFixedString(name.c_str()));
        system->SetModelData(data);
        system->SetWorldSpace(worldSpace);
        std::vector<EnPointer<EnTimeController>> controllers;
        for (u32 i = 0; i < element->GetChildCount(); ++i) {
            ZrXmlNode* child = element->GetChild(i);
            if (Name(child) == "controller") {
                EnPointer<EnTimeController> controller;
                if (!ReadOlderController(child, controller))
                    return false;
                controllers.push_back(controller);
                continue;
            }
            EnPointer<EnPSysModifier> modifier;
            if (!ReadOlderModifier(child, system, modifier))
                return false;
            system->AddModifier(modifier);
        }
        // Each new target's controller goes to the chain's head: the last written first.
        for (size_t i = controllers.size(); i-- > 0;)
            controllers[i]->SetTarget(system);
        out = system;
        return true;
    }

    bool OptionalBool(const ZrXmlNode* element, const char* name, bool& out)
    {
        std::string text;
        if (!Attribute(element, name, text))
            return true;
        if (text != "true" && text != "false")
            return Fail(element, std::string("\"") + name + "\" is true or false");
        out = text == "true";
        return true;
    }

    bool OptionalPoint(const ZrXmlNode* element, const char* name, EnPoint3& out)
    {
        f32 xyz[3] = {out.m_fX, out.m_fY, out.m_fZ};
        if (!OptionalFloats(element, name, xyz, 3))
            return false;
        out = EnPoint3(xyz[0], xyz[1], xyz[2]);
        return true;
    }

    // A whole number from 0 to 65535 (the older classes' 16-bit counts).
    bool OptionalCount(const ZrXmlNode* element, const char* name, u16& out)
    {
        f32 value = f32(out);
        if (!OptionalFloats(element, name, &value, 1))
            return false;
        if (!(value >= 0.0f && value <= 65535.0f) || value != std::floor(value))
            return Fail(element, std::string("\"") + name + "\" is a whole number from 0 to 65535");
        out = u16(value);
        return true;
    }

    // The node named by "object", set once the file is read.
    bool OptionalObject(const ZrXmlNode* element, EnObject* holder, EnObject** slot)
    {
        std::string text;
        if (Attribute(element, "object", text))
            m_kOlderLinks.push_back({slot, text, EnPointer<EnObject>(holder)});
        return true;
    }

    // The spawn modifier of the system named by "spawn", written before.
    bool OptionalSpawn(const ZrXmlNode* element, EnParticleSystem* system, EnPointer<EnObject>& out, bool* uses)
    {
        std::string text;
        if (!Attribute(element, "spawn", text))
            return true;
        auto* spawn = EnDynamicCast<EnPSysSpawnModifier>(system->FindModifierByName(EnFixedString(text.c_str())));
        if (!spawn)
            return Fail(element, "\"spawn\" names no spawn modifier written before");
        out = spawn;
        *uses = true;
        return true;
    }

    bool ReadOlderEmitter(ZrXmlNode* element, EnPSysVolumeEmitter* emitter)
    {
        f32 colour[4] = {emitter->m_kColor.m_fR, emitter->m_kColor.m_fG, emitter->m_kColor.m_fB,
                         emitter->m_kColor.m_fA};
        if (!OptionalFloats(element, "speed", &emitter->m_fSpeed, 1) ||
            !OptionalFloats(element, "speed_var", &emitter->m_fSpeedVar, 1) ||
            !OptionalFloats(element, "declination", &emitter->m_fDeclination, 1) ||
            !OptionalFloats(element, "declination_var", &emitter->m_fDeclinationVar, 1) ||
            !OptionalFloats(element, "planar_angle", &emitter->m_fPlanarAngle, 1) ||
            !OptionalFloats(element, "planar_angle_var", &emitter->m_fPlanarAngleVar, 1) ||
            !OptionalFloats(element, "color", colour, 4) ||
            !OptionalFloats(element, "radius", &emitter->m_fRadius, 1) ||
            !OptionalFloats(element, "radius_var", &emitter->m_fRadiusVar, 1) ||
            !OptionalFloats(element, "life_span", &emitter->m_fLifeSpan, 1) ||
            !OptionalFloats(element, "life_span_var", &emitter->m_fLifeSpanVar, 1))
            return false;
        // Older colours are floats and may lie outside 0 to 1: the conversion saturates them.
        emitter->m_kColor = EnColorA{colour[0], colour[1], colour[2], colour[3]};
        return OptionalObject(element, emitter, &emitter->m_pkEmitterObject);
    }

    bool ReadOlderCollider(ZrXmlNode* element, EnParticleSystem* system, EnPointer<EnPSysCollider>& out)
    {
        const std::string kind = Name(element);
        if (kind == "planar") {
            if (!CheckAttributes(element, {"bounce", "spawn", "die", "object", "size"}))
                return Fail(element, "unknown attribute");
            auto* plane = new EnPSysPlanarCollider;
            out = plane;
            f32 size[2] = {plane->m_fWidth, plane->m_fHeight};
            if (!OptionalFloats(element, "size", size, 2))
                return false;
            plane->m_fWidth = size[0];
            plane->m_fHeight = size[1];
        } else if (kind == "sphere") {
            if (!CheckAttributes(element, {"bounce", "spawn", "die", "object", "radius"}))
                return Fail(element, "unknown attribute");
            auto* sphere = new EnPSysSphericalCollider;
            out = sphere;
            if (!OptionalFloats(element, "radius", &sphere->m_fRadius, 1))
                return false;
        } else {
            return Fail(element, "colliders hold <planar> and <sphere> elements");
        }
        return OptionalFloats(element, "bounce", &out->m_fBounce, 1) &&
               OptionalBool(element, "die", out->m_bDieOnCollide) &&
               OptionalSpawn(element, system, out->m_spSpawnModifier, &out->m_bSpawnOnCollide) &&
               OptionalObject(element, out, &out->m_pkColliderObject);
    }

    bool ReadOlderModifier(ZrXmlNode* element, EnParticleSystem* system, EnPointer<EnPSysModifier>& out)
    {
        const std::string kind = Name(element);
        std::initializer_list<const char*> emitterFields = {
            "name", "order", "active", "speed", "speed_var", "declination", "declination_var", "planar_angle",
            "planar_angle_var", "color", "radius", "radius_var", "life_span", "life_span_var", "object"};
        bool ok = true;
        if (kind == "box_emitter") {
            auto* box = new EnPSysBoxEmitter;
            out = box;
            f32 size[3] = {0.0f, 0.0f, 0.0f};
            ok = ReadOlderEmitter(element, box) && OptionalFloats(element, "size", size, 3);
            box->m_fWidth = size[0];
            box->m_fHeight = size[1];
            box->m_fDepth = size[2];
        } else if (kind == "sphere_emitter") {
            auto* sphere = new EnPSysSphereEmitter;
            out = sphere;
            ok = ReadOlderEmitter(element, sphere) &&
                 OptionalFloats(element, "emitter_radius", &sphere->m_fEmitterRadius, 1);
        } else if (kind == "colour") {
            if (!CheckAttributes(element, {"name", "order", "active", "keys"}))
                return Fail(element, "unknown attribute");
            auto* colour = new EnPSysColorModifier;
            out = colour;
            std::string text;
            const u32 words = Attribute(element, "keys", text) ? CountWords(text) : 0;
            if (words == 0 || words % 5 != 0 || words > 5 * 1024)
                return Fail(element, "\"keys\" are 1 to 1024 groups of time and r g b a");
            std::vector<f32> values(words);
            if (!Floats(element, "keys", values.data(), words))
                return false;
            const u32 keys = words / 5;
            auto* cell = &EnAnimationKey::GetCell(EnAnimationKey::COLOR_KEY, EnAnimationKey::LINEAR);
            auto* array = static_cast<EnColorKey*>(cell->m_pfnNewArray(keys));
            for (u32 k = 0; k < keys; ++k) {
                const f32* v = &values[5 * k];
                array[k].m_fTime = v[0];
                array[k].m_kColor = EnColorA{v[1], v[2], v[3], v[4]};
            }
            auto* colourData = new EnColorData;
            colourData->ReplaceKeys(array, keys, EnAnimationKey::LINEAR);
            colour->m_spColorData = colourData;
        } else if (kind == "spawn") {
            if (!CheckAttributes(element, {"name", "order", "active", "min", "max", "percentage", "generations",
                                           "speed_chaos", "dir_chaos", "life_span", "life_span_var"}))
                return Fail(element, "unknown attribute");
            auto* spawn = new EnPSysSpawnModifier;
            out = spawn;
            ok = OptionalCount(element, "min", spawn->m_uMinNumToSpawn) &&
                 OptionalCount(element, "max", spawn->m_uMaxNumToSpawn) &&
                 OptionalCount(element, "generations", spawn->m_uNumSpawnGenerations) &&
                 OptionalFloats(element, "percentage", &spawn->m_fPercentageSpawned, 1) &&
                 OptionalFloats(element, "speed_chaos", &spawn->m_fSpawnSpeedChaos, 1) &&
                 OptionalFloats(element, "dir_chaos", &spawn->m_fSpawnDirChaos, 1) &&
                 OptionalFloats(element, "life_span", &spawn->m_fLifeSpan, 1) &&
                 OptionalFloats(element, "life_span_var", &spawn->m_fLifeSpanVar, 1);
        } else if (kind == "age_death") {
            if (!CheckAttributes(element, {"name", "order", "active", "spawn"}))
                return Fail(element, "unknown attribute");
            auto* death = new EnPSysAgeDeathModifier;
            out = death;
            ok = OptionalSpawn(element, system, death->m_spSpawnModifier, &death->m_bSpawnOnDeath);
        } else if (kind == "grow_fade") {
            if (!CheckAttributes(element, {"name", "order", "active", "grow", "grow_generation", "fade",
                                           "fade_generation"}))
                return Fail(element, "unknown attribute");
            auto* grow = new EnPSysGrowFadeModifier;
            out = grow;
            ok = OptionalFloats(element, "grow", &grow->m_fGrowTime, 1) &&
                 OptionalFloats(element, "fade", &grow->m_fFadeTime, 1) &&
                 OptionalCount(element, "grow_generation", grow->m_uGrowGeneration) &&
                 OptionalCount(element, "fade_generation", grow->m_uFadeGeneration);
        } else if (kind == "gravity") {
            if (!CheckAttributes(element, {"name", "order", "active", "axis", "strength", "decay", "spherical",
                                           "object"}))
                return Fail(element, "unknown attribute");
            auto* gravity = new EnPSysGravityModifier;
            out = gravity;
            bool spherical = false;
            ok = OptionalPoint(element, "axis", gravity->m_kGravityAxis) &&
                 OptionalFloats(element, "strength", &gravity->m_fStrength, 1) &&
                 OptionalFloats(element, "decay", &gravity->m_fDecay, 1) &&
                 OptionalBool(element, "spherical", spherical) &&
                 OptionalObject(element, gravity, &gravity->m_pkGravityObject);
            gravity->m_uForceType = spherical ? 1 : 0;
        } else if (kind == "air_field") {
            if (!CheckAttributes(element, {"name", "order", "active", "magnitude", "direction", "air_friction",
                                           "inherit_velocity", "object"}))
                return Fail(element, "unknown attribute");
            auto* air = new EnPSysAirFieldModifier;
            out = air;
            ok = OptionalFloats(element, "magnitude", &air->m_fMagnitude, 1) &&
                 OptionalPoint(element, "direction", air->m_kDirection) &&
                 OptionalFloats(element, "air_friction", &air->m_fAirFriction, 1) &&
                 OptionalFloats(element, "inherit_velocity", &air->m_fInheritVelocity, 1) &&
                 OptionalObject(element, air, &air->m_pkFieldObject);
        } else if (kind == "colliders") {
            if (!CheckAttributes(element, {"name", "order", "active", "loop_to"}) || element->GetChildCount() == 0 ||
                element->GetChildCount() > EnPSysColliderManager::MAX_CHAIN)
                return Fail(element, "colliders hold 1 to 256 colliders and no attribute but name, order, active, "
                                     "loop_to");
            auto* manager = new EnPSysColliderManager;
            out = manager;
            std::vector<EnPSysCollider*> chain;
            for (u32 i = 0; i < element->GetChildCount(); ++i) {
                EnPointer<EnPSysCollider> collider;
                if (!ReadOlderCollider(element->GetChild(i), system, collider))
                    return false;
                collider->m_pkParent = manager;
                if (!chain.empty())
                    chain.back()->m_spNext = collider.Get();
                else
                    manager->m_spFirstCollider = collider.Get();
                chain.push_back(collider);
            }
            // A chain that comes back on itself, as a damaged file may hold: the last collider's next is the
            // loop_to-th (from 0); the manager cuts it at load and when it goes.
            u16 loopTo = 0;
            std::string text;
            if (Attribute(element, "loop_to", text)) {
                if (!OptionalCount(element, "loop_to", loopTo) || loopTo >= chain.size())
                    return Fail(element, "\"loop_to\" is the index of one of the colliders, from 0");
                chain.back()->m_spNext = chain[loopTo];
            }
        } else if (kind == "mesh_update") {
            // The masters the particles show, held by the modifier alone.
            if (!CheckAttributes(element, {"name", "order", "active"}) || element->GetChildCount() == 0)
                return Fail(element, "a mesh update holds <node> masters and no attribute but name, order, active");
            auto* meshes = new EnPSysMeshUpdateModifier;
            out = meshes;
            for (u32 i = 0; i < element->GetChildCount(); ++i) {
                ZrXmlNode* child = element->GetChild(i);
                if (Name(child) != "node")
                    return Fail(child, "a mesh update holds <node> masters");
                EnPointer<EnNode> master;
                if (!ReadNode(child, 2, master))
                    return false;
                meshes->m_kMeshes.emplace_back(master.Get());
            }
        } else {
            return Fail(element, "older particles hold box_emitter, sphere_emitter, colour, spawn, age_death, "
                                 "grow_fade, gravity, air_field, colliders, mesh_update and controller elements");
        }
        if (kind == "box_emitter" || kind == "sphere_emitter") {
            bool known = true;
            for (u32 i = 0; i < element->GetAttributeCount(); ++i) {
                const std::string attribute = ZrToUtf8(element->GetAttributeAt(i)->m_strName).CStr();
                bool listed = attribute == (kind == "box_emitter" ? "size" : "emitter_radius");
                for (const char* field : emitterFields)
                    listed = listed || attribute == field;
                known = known && listed;
            }
            if (!known)
                return Fail(element, "unknown attribute");
        }
        if (!ok)
            return false;
        std::string text;
        if (Attribute(element, "name", text))
            out->m_kName = EnFixedString(text.c_str());
        f32 order = f32(out->m_uOrder);
        if (!OptionalFloats(element, "order", &order, 1))
            return false;
        if (!(order >= 0.0f && order <= 65535.0f) || order != std::floor(order))
            return Fail(element, "\"order\" is a whole number from 0 to 65535");
        out->m_uOrder = u32(order);
        return OptionalBool(element, "active", out->m_bActive);
    }

    // An older controller of its "class" (an older particle controller's class name), driving the modifier
    // "modifier": a float controller by "value" or by linear "keys" (time value ...), the active controller by
    // "value" true or false, the emitter controller's birth rate likewise; "frequency" scales its time.
    bool ReadOlderController(ZrXmlNode* element, EnPointer<EnTimeController>& out)
    {
        if (!CheckAttributes(element, {"class", "modifier", "value", "keys", "frequency"}) ||
            element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        std::string name;
        if (!Attribute(element, "class", name) || name.rfind("EnPSys", 0) != 0 || name.size() < 10 ||
            name.compare(name.size() - 4, 4, "Ctlr") != 0)
            return Fail(element, "\"class\" names an older particle controller");
        const EnCreateFunction create = EnStream::FindCreateFunction(name.c_str());
        EnPointer<EnObject> object = create ? create(nullptr, 0) : nullptr;
        out = EnDynamicCast<EnTimeController>(object.Get());
        if (!out)
            return Fail(element, "\"class\" names an older particle controller");
        f32 frequency = 1.0f;
        if (!OptionalFloats(element, "frequency", &frequency, 1))
            return false;
        out->SetFrequency(frequency);
        auto* modifierController = EnDynamicCast<EnPSysModifierCtlr>(out.Get());
        std::string text;
        if (!modifierController) {
            if (Attribute(element, "modifier", text) || Attribute(element, "value", text) ||
                Attribute(element, "keys", text))
                return Fail(element, "this controller drives no modifier");
            return true;
        }
        if (!Attribute(element, "modifier", text) || text.empty())
            return Fail(element, "the controller needs a \"modifier\"");
        modifierController->SetModifierName(EnFixedString(text.c_str()));
        EnPointer<EnInterpolator> interpolator;
        if (EnDynamicCast<EnPSysModifierBoolCtlr>(out.Get())) {
            bool value = true;
            if (!OptionalBool(element, "value", value))
                return false;
            interpolator = new EnBoolInterpolator(value);
        } else if (Attribute(element, "keys", text)) {
            if (!FloatKeys(element, interpolator))
                return false;
        } else {
            f32 value = 0.0f;
            if (!Floats(element, "value", &value, 1))
                return false;
            interpolator = new EnFloatInterpolator(value);
        }
        if (!modifierController->InterpolatorIsCorrectType(interpolator, 0))
            return Fail(element, "the controller takes no such value");
        modifierController->SetInterpolator(interpolator, 0);
        return true;
    }

    // Linear float keys "time value ...", times never decreasing.
    bool FloatKeys(const ZrXmlNode* element, EnPointer<EnInterpolator>& out)
    {
        std::string text;
        Attribute(element, "keys", text);
        const u32 words = CountWords(text);
        if (words == 0 || words % 2 != 0 || words > 2 * 1024)
            return Fail(element, "\"keys\" are 1 to 1024 pairs of time and value");
        std::vector<f32> values(words);
        if (!Floats(element, "keys", values.data(), words))
            return false;
        for (u32 k = 2; k < words; k += 2)
            if (values[k] < values[k - 2])
                return Fail(element, "the keys' times never decrease");
        auto* cell = &EnAnimationKey::GetCell(EnAnimationKey::FLOAT_KEY, EnAnimationKey::LINEAR);
        auto* array = static_cast<EnFloatKey*>(cell->m_pfnNewArray(words / 2));
        for (u32 k = 0; k < words / 2; ++k)
            array[k].m_fTime = values[2 * k], array[k].m_fValue = values[2 * k + 1];
        auto* keys = new EnFloatData;
        keys->ReplaceKeys(array, words / 2, EnAnimationKey::LINEAR);
        out = new EnFloatInterpolator(keys);
        return true;
    }

    // Stepped bool keys "time 0|1 ...", times never decreasing.
    bool BoolKeys(const ZrXmlNode* element, EnPointer<EnInterpolator>& out)
    {
        std::string text;
        Attribute(element, "keys", text);
        const u32 words = CountWords(text);
        if (words == 0 || words % 2 != 0 || words > 2 * 1024)
            return Fail(element, "\"keys\" are 1 to 1024 pairs of time and 0 or 1");
        std::vector<f32> values(words);
        if (!Floats(element, "keys", values.data(), words))
            return false;
        for (u32 k = 0; k < words; k += 2)
            if ((k > 0 && values[k] < values[k - 2]) || (values[k + 1] != 0.0f && values[k + 1] != 1.0f))
                return Fail(element, "\"keys\" are 1 to 1024 pairs of time and 0 or 1");
        auto* cell = &EnAnimationKey::GetCell(EnAnimationKey::BOOL_KEY, EnAnimationKey::STEP);
        auto* array = static_cast<EnBoolKey*>(cell->m_pfnNewArray(words / 2));
        for (u32 k = 0; k < words / 2; ++k)
            array[k].m_fTime = values[2 * k], array[k].m_uValue = u8(values[2 * k + 1]);
        auto* keys = new EnBoolData;
        keys->ReplaceKeys(array, words / 2, EnAnimationKey::STEP);
        out = new EnBoolInterpolator(keys);
        return true;
    }

    // A particle controller of its "class" on the system: a force's or emitter's value controller driving the
    // force or emitter named "target" through "keys" (its key times the first and last key's), or the
    // reset-on-loop controller. Resolved once the system holds its forces and emitters.
    bool ReadParticleController(ZrXmlNode* element, std::vector<EnPointer<EnTimeController>>& controllers)
    {
        if (!CheckAttributes(element, {"class", "target", "keys", "frequency", "cycle"}) ||
            element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        std::string name;
        if (!Attribute(element, "class", name) || name.rfind("EnPS", 0) != 0 || name.rfind("EnPSys", 0) == 0 ||
            name == "EnPSEmitParticlesCtlr")
            return Fail(element, "\"class\" names a particle value controller or EnPSResetOnLoopCtlr");
        const EnCreateFunction create = EnStream::FindCreateFunction(name.c_str());
        EnPointer<EnObject> object = create ? create(nullptr, 0) : nullptr;
        EnPointer<EnTimeController> controller = EnDynamicCast<EnTimeController>(object.Get());
        auto* forceController = EnDynamicCast<EnPSForceCtlr>(controller.Get());
        auto* emitterController = EnDynamicCast<EnPSEmitterCtlr>(controller.Get());
        auto* interpController = EnDynamicCast<EnSingleInterpController>(controller.Get());
        if (!EnDynamicCast<EnPSResetOnLoopCtlr>(controller.Get()) && !forceController && !emitterController)
            return Fail(element, "\"class\" names a particle value controller or EnPSResetOnLoopCtlr");
        f32 frequency = 1.0f;
        if (!OptionalFloats(element, "frequency", &frequency, 1))
            return false;
        if (!(frequency > 0.0f))
            return Fail(element, "\"frequency\" is above 0");
        controller->SetFrequency(frequency);
        std::string text;
        if (Attribute(element, "cycle", text)) {
            if (text == "loop")
                controller->SetCycleType(EnTimeController::LOOP);
            else if (text == "clamp")
                controller->SetCycleType(EnTimeController::CLAMP);
            else
                return Fail(element, "\"cycle\" is loop or clamp");
        }
        if (!interpController) {
            if (Attribute(element, "target", text) || Attribute(element, "keys", text))
                return Fail(element, "this controller has no target or keys");
            controllers.push_back(controller);
            return true;
        }
        if (!Attribute(element, "target", text) || text.empty())
            return Fail(element, "the controller needs a \"target\"");
        if (forceController)
            forceController->SetForceName(EnFixedString(text.c_str()));
        else
            emitterController->SetEmitterName(EnFixedString(text.c_str()));
        EnPointer<EnInterpolator> interpolator;
        const bool isBool = EnDynamicCast<EnPSForceBoolCtlr>(controller.Get()) != nullptr;
        if (!(isBool ? BoolKeys(element, interpolator) : FloatKeys(element, interpolator)))
            return false;
        if (!interpController->InterpolatorIsCorrectType(interpolator, 0))
            return Fail(element, "the controller takes no such keys");
        interpController->SetInterpolator(interpolator, 0);
        f32 first = 0.0f, last = 0.0f;
        interpolator->GetActiveTimeRange(first, last);
        controller->SetKeyTimes(first, last);
        controllers.push_back(controller);
        return true;
    }

    bool ReadBoxEmitter(ZrXmlNode* element, EnNode* node, EnPSParticleSystem* system)
    {
        if (!CheckAttributes(element, {"name", "at", "size", "birth_rate", "speed", "speed_var", "declination",
                                       "radius", "radius_var", "life_span", "life_span_var", "color"}) ||
            element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        std::string name;
        if (!Attribute(element, "name", name) || name.empty())
            return Fail(element, "an emitter needs a \"name\"");
        f32 at[3] = {0.0f, 0.0f, 0.0f}, size[3] = {0.0f, 0.0f, 0.0f};
        f32 rate = 0.0f, declination = 0.0f;
        EnPointer<EnPSBoxEmitter> box = new EnPSBoxEmitter;
        if (!OptionalFloats(element, "at", at, 3) || !Floats(element, "size", size, 3) ||
            !Floats(element, "birth_rate", &rate, 1) || !OptionalFloats(element, "speed", &box->m_fSpeed, 1) ||
            !OptionalFloats(element, "speed_var", &box->m_fSpeedVar, 1) ||
            !OptionalFloats(element, "declination", &declination, 1) ||
            !OptionalFloats(element, "radius", &box->m_fRadius, 1) ||
            !OptionalFloats(element, "radius_var", &box->m_fRadiusVar, 1) ||
            !OptionalFloats(element, "life_span", &box->m_fLifeSpan, 1) ||
            !OptionalFloats(element, "life_span_var", &box->m_fLifeSpanVar, 1))
            return false;
        if (!(size[0] >= 0.0f && size[1] >= 0.0f && size[2] >= 0.0f))
            return Fail(element, "\"size\" is never negative");
        if (!(rate >= 0.0f && rate <= 1e6f))
            return Fail(element, "\"birth_rate\" is from 0 to 1000000 a second");
        if (!(box->m_fLifeSpan > 0.0f) || !(box->m_fRadius > 0.0f))
            return Fail(element, "\"life_span\" and \"radius\" are above 0");
        std::string text;
        if (Attribute(element, "color", text)) {
            f32 color[4];
            if (!Floats(element, "color", color, 4))
                return false;
            for (u32 c = 0; c < 4; ++c) {
                if (!(color[c] >= 0.0f && color[c] <= 255.0f) || color[c] != std::floor(color[c]))
                    return Fail(element, "\"color\" is four bytes from 0 to 255");
                box->m_auColor[c] = u8(color[c]);
            }
        }
        box->m_kName = EnFixedString(name.c_str());
        box->m_fDeclination = declination * 3.14159265f / 180.0f;
        box->m_fWidth = size[0];
        box->m_fHeight = size[1];
        box->m_fDepth = size[2];
        EnPointer<EnNode> place = new EnNode;
        place->SetName(box->m_kName);
        place->SetTranslate(EnPoint3(at[0], at[1], at[2]));
        node->AttachChild(place);
        box->m_pkEmitterObject = place;
        system->AddEmitter(box);
        // Always on at a constant rate from time 0 on: the controller's time is never clamped above.
        EnPointer<EnPSEmitParticlesCtlr> controller = new EnPSEmitParticlesCtlr(box->m_kName);
        controller->SetInterpolator(new EnFloatInterpolator(rate), 0);
        controller->SetInterpolator(new EnBoolInterpolator(true), 1);
        controller->SetKeyTimes(0.0f, FLT_MAX);
        controller->SetTarget(system);
        return true;
    }

    // The plane z = "z" of the node's space, "size" wide, that particles bounce on or die on.
    bool ReadGroundCollider(ZrXmlNode* element, EnNode* node, EnPSParticleSystem* system)
    {
        if (!CheckAttributes(element, {"z", "size", "bounce", "die", "spawn"}) || element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        f32 z = 0.0f, bounce = 0.0f, size[2] = {1.0f, 1.0f};
        if (!OptionalFloats(element, "z", &z, 1) || !Floats(element, "size", size, 2) ||
            !OptionalFloats(element, "bounce", &bounce, 1))
            return false;
        if (!(size[0] > 0.0f && size[1] > 0.0f))
            return Fail(element, "\"size\" is above 0");
        std::string text;
        const bool die = Attribute(element, "die", text) && text == "true";
        if (!text.empty() && text != "true" && text != "false")
            return Fail(element, "\"die\" is true or false");
        EnPSSpawner* spawner = nullptr;
        if (!SpawnerOf(element, system, spawner))
            return false;
        EnPointer<EnNode> ground = new EnNode;
        ground->SetName(EnFixedString((std::string(system->GetName().GetString()) + "Ground").c_str()));
        ground->SetTranslate(EnPoint3(0.0f, 0.0f, z));
        node->AttachChild(ground);
        auto* step = static_cast<EnPSSimulatorCollidersStep*>(
            system->GetSimulator()->FindStep(&EnPSSimulatorCollidersStep::ms_RTTI));
        if (!step)
            return Fail(element, "the particle system has no colliders step");
        step->AddCollider(new EnPSPlanarCollider(bounce, spawner != nullptr, die, spawner, ground, size[0], size[1]));
        return true;
    }

    // A sphere of "radius" at "at" in the node's space (a child node "<system>Sphere") that particles bounce on,
    // from outside or inside, or die on.
    bool ReadSphereCollider(ZrXmlNode* element, EnNode* node, EnPSParticleSystem* system)
    {
        if (!CheckAttributes(element, {"at", "radius", "bounce", "die", "spawn"}) || element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        f32 at[3] = {0.0f, 0.0f, 0.0f}, radius = 1.0f, bounce = 1.0f;
        if (!OptionalFloats(element, "at", at, 3) || !OptionalFloats(element, "radius", &radius, 1) ||
            !OptionalFloats(element, "bounce", &bounce, 1))
            return false;
        if (!(radius > 0.0f))
            return Fail(element, "\"radius\" is above 0");
        std::string text;
        const bool die = Attribute(element, "die", text) && text == "true";
        if (!text.empty() && text != "true" && text != "false")
            return Fail(element, "\"die\" is true or false");
        EnPSSpawner* spawner = nullptr;
        if (!SpawnerOf(element, system, spawner))
            return false;
        if ((m_uNodes += 1) > ZrEsfDescription::MAX_NODES)
            return Fail(element, "too many nodes");
        EnPointer<EnNode> place = new EnNode;
        place->SetName(EnFixedString((std::string(system->GetName().GetString()) + "Sphere").c_str()));
        place->SetTranslate(EnPoint3(at[0], at[1], at[2]));
        node->AttachChild(place);
        auto* step = static_cast<EnPSSimulatorCollidersStep*>(
            system->GetSimulator()->FindStep(&EnPSSimulatorCollidersStep::ms_RTTI));
        if (!step)
            return Fail(element, "the particle system has no colliders step");
        step->AddCollider(new EnPSSphericalCollider(bounce, spawner != nullptr, die, spawner, place, radius));
        return true;
    }

    // spawn="true" on a collider: the system's last spawner read so far spawns at its hits.
    bool SpawnerOf(ZrXmlNode* element, EnPSParticleSystem* system, EnPSSpawner*& spawner)
    {
        std::string text;
        if (!Attribute(element, "spawn", text) || text == "false")
            return true;
        if (text != "true")
            return Fail(element, "\"spawn\" is true or false");
        if (system->GetSpawnerCount() == 0)
            return Fail(element, "a spawning collider needs a <spawner> before it");
        spawner = system->GetSpawnerAt(system->GetSpawnerCount() - 1);
        return true;
    }

    // New particles where one dies ("death" true: of age) or hits a spawning collider: "min" to "max" of them,
    // for "percentage" of the sources, living "life_span" (± "life_span_var"), "generations" deep, their speed and
    // direction scattered by the chaos values.
    bool ReadSpawner(ZrXmlNode* element, EnPSParticleSystem* system)
    {
        if (!CheckAttributes(element, {"min", "max", "percentage", "life_span", "life_span_var", "generations",
                                       "speed_chaos", "dir_chaos", "death"}) ||
            element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        EnPointer<EnPSSpawner> spawner = new EnPSSpawner;
        f32 counts[2] = {1.0f, 1.0f}, generations = 1.0f;
        if (!OptionalFloats(element, "min", &counts[0], 1) || !OptionalFloats(element, "max", &counts[1], 1) ||
            !OptionalFloats(element, "percentage", &spawner->m_fPercentageSpawned, 1) ||
            !OptionalFloats(element, "life_span", &spawner->m_fLifeSpan, 1) ||
            !OptionalFloats(element, "life_span_var", &spawner->m_fLifeSpanVar, 1) ||
            !OptionalFloats(element, "generations", &generations, 1) ||
            !OptionalFloats(element, "speed_chaos", &spawner->m_fSpawnSpeedChaos, 1) ||
            !OptionalFloats(element, "dir_chaos", &spawner->m_fSpawnDirChaos, 1))
            return false;
        const f32 room = f32(system->GetMaxNumParticles());
        for (f32 count : counts)
            if (!(count >= 0.0f && count <= room) || count != std::floor(count))
                return Fail(element, "\"min\" and \"max\" are counts up to the system's \"max\"");
        if (counts[1] < counts[0])
            return Fail(element, "\"max\" is never below \"min\"");
        if (!(generations >= 1.0f && generations <= 65535.0f) || generations != std::floor(generations))
            return Fail(element, "\"generations\" is a count from 1 to 65535");
        if (!(spawner->m_fPercentageSpawned >= 0.0f && spawner->m_fPercentageSpawned <= 1.0f))
            return Fail(element, "\"percentage\" is from 0 to 1");
        if (!(spawner->m_fLifeSpan >= 0.0f && spawner->m_fLifeSpanVar >= 0.0f))
            return Fail(element, "\"life_span\" and \"life_span_var\" are never negative");
        std::string text;
        const bool death = Attribute(element, "death", text) && text == "true";
        if (!text.empty() && text != "true" && text != "false")
            return Fail(element, "\"death\" is true or false");
        spawner->m_uMinNumToSpawn = u32(counts[0]);
        spawner->m_uMaxNumToSpawn = u32(counts[1]);
        spawner->m_uNumSpawnGenerations = u16(generations);
        system->AddSpawner(spawner);
        if (death)
            system->SetDeathSpawner(spawner);
        return true;
    }

    // A field force of "magnitude" placed at the node: turbulence of "frequency", an air field blowing along
    // "direction" with "air_friction", a gravity field pulling or a vortex turning along "direction", a radial or a
    // drag field.
    bool ReadParticleField(ZrXmlNode* element, const std::string& kind, EnNode* node, EnPSParticleSystem* system)
    {
        if (!CheckAttributes(element, {"name", "magnitude", "frequency", "direction", "air_friction"}) ||
            element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        f32 magnitude = 1.0f, frequency = 1.0f, friction = 0.5f, direction[3] = {1.0f, 0.0f, 0.0f};
        if (!OptionalFloats(element, "magnitude", &magnitude, 1) ||
            !OptionalFloats(element, "frequency", &frequency, 1) ||
            !OptionalFloats(element, "direction", direction, 3) ||
            !OptionalFloats(element, "air_friction", &friction, 1))
            return false;
        std::string text;
        const bool directed = kind == "air_field" || kind == "gravity_field" || kind == "vortex_field";
        if (!directed && Attribute(element, "direction", text))
            return Fail(element, "only an air, gravity or vortex field has a direction");
        if (kind != "air_field" && Attribute(element, "air_friction", text))
            return Fail(element, "only an air field has air friction");
        if (kind != "turbulence" && Attribute(element, "frequency", text))
            return Fail(element, "only turbulence has a frequency");
        const EnPoint3 along(direction[0], direction[1], direction[2]);
        EnPointer<EnPSFieldForce> force;
        if (kind == "air_field") {
            auto* field = new EnPSAirFieldForce;
            field->SetDirection(along);
            field->SetAirFriction(friction);
            force = field;
        } else if (kind == "turbulence") {
            auto* field = new EnPSTurbulenceFieldForce;
            field->SetFrequency(frequency);
            force = field;
        } else if (kind == "gravity_field") {
            auto* field = new EnPSGravityFieldForce;
            field->SetDirection(along);
            force = field;
        } else if (kind == "vortex_field") {
            auto* field = new EnPSVortexFieldForce;
            field->m_kData.m_kDirection = along;
            force = field;
        } else if (kind == "radial_field") {
            force = new EnPSRadialFieldForce;
        } else {
            force = new EnPSDragFieldForce;
        }
        force->Field().m_fMagnitude = magnitude;
        force->m_pkFieldObject = node;
        if (Attribute(element, "name", text))
            force->SetName(EnFixedString(text.c_str()));
        auto* step = static_cast<EnPSSimulatorForcesStep*>(
            system->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
        if (!step)
            return Fail(element, "the particle system has no forces step");
        step->AddForce(force);
        return true;
    }

    // Gravity pulling along "axis" (planar, or towards the node when spherical), drag slowing the particles along
    // "axis" by "percentage" within "range" of the node, less out to "range_falloff", or a bomb pushing them off
    // the node by "delta_v" a second, less with "decay"; all placed at the node.
    bool ReadParticleForce(ZrXmlNode* element, const std::string& kind, EnNode* node, EnPSParticleSystem* system)
    {
        if (!CheckAttributes(element, {"name", "axis", "strength", "decay", "spherical", "percentage", "range",
                                       "range_falloff", "delta_v"}) ||
            element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        f32 axis[3] = {0.0f, 0.0f, -1.0f};
        if (!OptionalFloats(element, "axis", axis, 3))
            return false;
        std::string text;
        EnPointer<EnPSForce> force;
        if (kind != "bomb" && Attribute(element, "delta_v", text))
            return Fail(element, "only a bomb has a \"delta_v\"");
        if (kind == "bomb") {
            if (Attribute(element, "strength", text) || Attribute(element, "spherical", text) ||
                Attribute(element, "percentage", text) || Attribute(element, "range", text) ||
                Attribute(element, "range_falloff", text))
                return Fail(element, "a bomb has an axis, \"delta_v\" and \"decay\" only");
            auto* bomb = new EnPSBombForce;
            force = bomb;
            EnPSBombData& data = bomb->m_kData;
            data.m_fDeltaV = 1.0f;
            if (!OptionalFloats(element, "delta_v", &data.m_fDeltaV, 1) ||
                !OptionalFloats(element, "decay", &data.m_fDecay, 1))
                return false;
            if (!(data.m_fDecay >= 0.0f))
                return Fail(element, "\"decay\" is never negative");
            data.m_kAxis = EnPoint3(axis[0], axis[1], axis[2]);
            bomb->m_pkObject = node;
        } else if (kind == "drag") {
            if (Attribute(element, "strength", text) || Attribute(element, "decay", text) ||
                Attribute(element, "spherical", text))
                return Fail(element, "drag has no strength, decay or spherical");
            auto* drag = new EnPSDragForce;
            force = drag;
            EnPSDragData& data = drag->m_kData;
            // Everywhere unless a range is given.
            data.m_fRange = data.m_fRangeFalloff = 1e30f;
            if (!OptionalFloats(element, "percentage", &data.m_fPercentage, 1) ||
                !OptionalFloats(element, "range", &data.m_fRange, 1) ||
                !OptionalFloats(element, "range_falloff", &data.m_fRangeFalloff, 1))
                return false;
            if (!(data.m_fPercentage >= 0.0f && data.m_fPercentage <= 1.0f))
                return Fail(element, "\"percentage\" is from 0 to 1");
            if (!(data.m_fRange >= 0.0f && data.m_fRangeFalloff >= data.m_fRange))
                return Fail(element, "\"range\" is never negative nor above \"range_falloff\"");
            data.m_kAxis = EnPoint3(axis[0], axis[1], axis[2]);
            drag->m_pkObject = node;
        } else {
            if (Attribute(element, "percentage", text) || Attribute(element, "range", text) ||
                Attribute(element, "range_falloff", text))
                return Fail(element, "gravity has no percentage or range");
            auto* gravity = new EnPSGravityForce;
            force = gravity;
            EnPSGravityData& data = gravity->m_kData;
            data.m_fStrength = 9.8f;
            if (!OptionalFloats(element, "strength", &data.m_fStrength, 1) ||
                !OptionalFloats(element, "decay", &data.m_fDecay, 1))
                return false;
            if (!(data.m_fDecay >= 0.0f))
                return Fail(element, "\"decay\" is never negative");
            text.clear();
            const bool spherical = Attribute(element, "spherical", text) && text == "true";
            if (!text.empty() && text != "true" && text != "false")
                return Fail(element, "\"spherical\" is true or false");
            data.m_uForceType = spherical ? EnPSGravityForce::FORCE_SPHERICAL : EnPSGravityForce::FORCE_PLANAR;
            data.m_kAxis = EnPoint3(axis[0], axis[1], axis[2]);
            gravity->m_pkObject = node;
        }
        if (Attribute(element, "name", text))
            force->SetName(EnFixedString(text.c_str()));
        auto* step = static_cast<EnPSSimulatorForcesStep*>(
            system->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI));
        if (!step)
            return Fail(element, "the particle system has no forces step");
        step->AddForce(force);
        return true;
    }

    // Rows of empty nodes, the placement markers of a crowd's seats: "count" per row from "start" on by "step",
    // each row "row_step" on from the last; named "name" and their running number.
    bool ReadMarkers(ZrXmlNode* element, EnNode* node)
    {
        if (!CheckAttributes(element, {"name", "start", "step", "count", "rows", "row_step"}) ||
            element->GetChildCount() > 0)
            return Fail(element, "unknown attribute or child");
        std::string name;
        if (!Attribute(element, "name", name) || name.empty())
            return Fail(element, "markers need a \"name\"");
        f32 start[3] = {0.0f, 0.0f, 0.0f};
        f32 step[3] = {1.0f, 0.0f, 0.0f};
        f32 rowStep[3] = {0.0f, 1.0f, 0.0f};
        f32 count = 1.0f;
        f32 rows = 1.0f;
        if (!OptionalFloats(element, "start", start, 3) || !OptionalFloats(element, "step", step, 3) ||
            !OptionalFloats(element, "row_step", rowStep, 3) || !OptionalFloats(element, "count", &count, 1) ||
            !OptionalFloats(element, "rows", &rows, 1))
            return false;
        if (count < 1.0f || rows < 1.0f || count > 4096.0f || rows > 4096.0f || count != std::floor(count) ||
            rows != std::floor(rows))
            return Fail(element, "\"count\" and \"rows\" are whole numbers from 1 to 4096");
        const u32 total = u32(count) * u32(rows);
        if (m_uNodes + total > ZrEsfDescription::MAX_NODES)
            return Fail(element, "too many nodes");
        m_uNodes += total;
        for (u32 r = 0; r < u32(rows); ++r)
            for (u32 i = 0; i < u32(count); ++i) {
                EnPointer<EnNode> marker = new EnNode;
                marker->SetName(EnFixedString((name + std::to_string(r * u32(count) + i)).c_str()));
                marker->SetTranslate(EnPoint3(start[0] + f32(i) * step[0] + f32(r) * rowStep[0],
                                              start[1] + f32(i) * step[1] + f32(r) * rowStep[1],
                                              start[2] + f32(i) * step[2] + f32(r) * rowStep[2]));
                node->AttachChild(marker);
            }
        return true;
    }

    bool OptionalColor(const ZrXmlNode* element, const char* name, EnColor& color)
    {
        f32 rgb[3] = {color.m_fR, color.m_fG, color.m_fB};
        if (!OptionalFloats(element, name, rgb, 3))
            return false;
        color = EnColor(rgb[0], rgb[1], rgb[2]);
        return true;
    }

    // The texture object of a base map's file name: checked against the data folder when the tool knows it, and
    // named only (its pixels are the file's, read when the scene is drawn). One object per file, so the scene file
    // stores each texture once and a reader never meets the same name twice.
    bool BaseTexture(const ZrXmlNode* element, const char* attribute, const std::string& text, EnSourceTexture*& out)
    {
        if (text.empty() || text.size() >= 200)
            return Fail(element, std::string("\"") + attribute + "\" names a file of the data folder");
        std::string path = text;
        std::replace(path.begin(), path.end(), '\\', '/');
        if (!m_strTextureRoot.empty() && !FileExists(m_strTextureRoot + "/" + path))
            return Fail(element, "missing reference \"" + text + "\"");
        EnPointer<EnSourceTexture>& texture = m_kTextures[text];
        if (!texture) {
            const bool preload = EnSourceTexture::ms_bPreloadRendererData;
            EnSourceTexture::ms_bPreloadRendererData = false;
            texture = EnSourceTexture::Create(text.c_str(), EnTexture::FormatPreferences());
            EnSourceTexture::ms_bPreloadRendererData = preload;
        }
        if (!texture)
            return Fail(element, "the texture \"" + text + "\" cannot be made");
        out = texture.Get();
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
            EnSourceTexture* texture = nullptr;
            if (!BaseTexture(element, "base", text, texture))
                return false;
            texturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(texture, 0));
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
        if (!CheckAttributes(element, {"name", "positions", "normals", "colors", "uvs", "indices", "bones", "root",
                                       "vertex_bones", "strip", "index_bits", "collision"}))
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
        // A strip's triangles share their edges: every index after the second makes one.
        bool strip = false;
        if (Attribute(element, "strip", text)) {
            if (text != "true" && text != "false")
                return Fail(element, "\"strip\" is true or false");
            strip = text == "true";
        }
        f32 indexBits = 16.0f;
        if (!OptionalFloats(element, "index_bits", &indexBits, 1))
            return false;
        if (indexBits != 8.0f && indexBits != 16.0f && indexBits != 32.0f)
            return Fail(element, "\"index_bits\" is 8, 16 or 32");
        std::vector<u16> indices;
        if (Attribute(element, "indices", text)) {
            const u32 count = CountWords(text);
            if (count < 3 || (!strip && count % 3 != 0) || count > 3 * ZrEsfDescription::MAX_MESH_VERTICES)
                return Fail(element, strip ? "\"indices\" of a strip hold at least three vertex numbers"
                                           : "\"indices\" holds three vertex numbers per triangle");
            std::vector<f32> values(count);
            if (!Floats(element, "indices", values.data(), count))
                return false;
            for (f32 value : values) {
                if (value < 0.0f || value >= f32(vertices) || value != std::floor(value))
                    return Fail(element, "an index names no vertex");
                if (indexBits == 8.0f && value > 255.0f)
                    return Fail(element, "an 8-bit index above 255");
                indices.push_back(u16(value));
            }
        } else if (strip ? vertices < 3 : vertices % 3 != 0) {
            return Fail(element, strip ? "a strip has at least three vertices"
                                       : "without \"indices\" the positions come three by three");
        }
        EnPointer<EnMesh> mesh = new EnMesh;
        if (Attribute(element, "name", text))
            mesh->SetName(EnFixedString(text.c_str()));
        mesh->SetPrimitiveType(strip ? EnMesh::PRIMITIVE_TRISTRIPS : EnMesh::PRIMITIVE_TRIANGLES);
        mesh->SetModelBound(BoundOf(positions));
        // A mesh skinned by its bones (software skinning) has its positions and normals rewritten each frame.
        std::string boneNames;
        const u8 deformed = Attribute(element, "bones", boneNames)
                                ? u8(ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE)
                                : ACCESS_CPU_READ;
        mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_POSITION)), 0,
                        EnDataStreamElement::F_FLOAT32_3, vertices, deformed, EnDataStream::USAGE_VERTEX,
                        positions.data());
        mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_NORMAL)), 0,
                        EnDataStreamElement::F_FLOAT32_3, vertices, deformed, EnDataStream::USAGE_VERTEX,
                        normals.data());
        if (!colors.empty())
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_COLOR)), 0,
                            EnDataStreamElement::F_NORMUINT8_4_BGRA, vertices, ACCESS_CPU_READ,
                            EnDataStream::USAGE_VERTEX, colors.data());
        if (!uvs.empty())
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_TEXCOORD)), 0,
                            EnDataStreamElement::F_FLOAT32_2, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                            uvs.data());
        if (!indices.empty() && indexBits == 16.0f) {
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_INDEX)), 0,
                            EnDataStreamElement::F_UINT16_1, u32(indices.size()), ACCESS_CPU_READ,
                            EnDataStream::USAGE_VERTEX_INDEX, indices.data());
        } else if (!indices.empty() && indexBits == 32.0f) {
            const std::vector<u32> wide(indices.begin(), indices.end());
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_INDEX)), 0,
                            EnDataStreamElement::F_UINT32_1, u32(wide.size()), ACCESS_CPU_READ,
                            EnDataStream::USAGE_VERTEX_INDEX, wide.data());
        } else if (!indices.empty()) {
            const std::vector<u8> narrow(indices.begin(), indices.end());
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_INDEX)), 0,
                            EnDataStreamElement::GetFormat(EnDataStreamElement::T_UINT8, 1, false),
                            u32(narrow.size()), ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX_INDEX, narrow.data());
        }
        if (!MeshCollision(element, mesh))
            return false;
        const bool hasBones = Attribute(element, "bones", text);
        std::string root;
        if (hasBones != Attribute(element, "root", root))
            return Fail(element, "a skin needs both \"bones\" and \"root\"");
        std::string vertexBones;
        if (!hasBones && Attribute(element, "vertex_bones", vertexBones))
            return Fail(element, "\"vertex_bones\" needs \"bones\"");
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
            // Every vertex follows the first bone, or the one "vertex_bones" gives it (its position then in that
            // bone's space, so a band whose corners are bones stretches wherever they are moved).
            std::vector<f32> weights(size_t(vertices) * 3, 0.0f);
            for (u32 v = 0; v < vertices; ++v)
                weights[size_t(v) * 3] = 1.0f;
            std::vector<u8> boneIndices(size_t(vertices) * 4, 0);
            if (Attribute(element, "vertex_bones", text)) {
                if (CountWords(text) != vertices)
                    return Fail(element, "\"vertex_bones\" holds one bone number per vertex");
                std::vector<f32> values(vertices);
                if (!Floats(element, "vertex_bones", values.data(), vertices))
                    return false;
                std::vector<f32> reach(skin.m_kBones.size(), 0.0f);
                for (u32 v = 0; v < vertices; ++v) {
                    if (values[v] < 0.0f || values[v] >= f32(skin.m_kBones.size()) || values[v] != std::floor(values[v]))
                        return Fail(element, "a vertex bone names no bone of \"bones\"");
                    const u32 bone = u32(values[v]);
                    boneIndices[size_t(v) * 4] = u8(bone);
                    const f32* p = &positions[size_t(v) * 3];
                    reach[bone] = std::max(reach[bone], std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
                }
                // The bound follows the bones, which may be moved far from where the file places them.
                skin.m_spModifier->EnableBoundRecompute();
                for (u32 b = 0; b < reach.size(); ++b)
                    skin.m_spModifier->SetBoneBound(b, EnBound(EnPoint3(0.0f, 0.0f, 0.0f), reach[b] + 0.01f));
            }
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_POSITION_BP)), 0,
                            EnDataStreamElement::F_FLOAT32_3, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                            positions.data());
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_NORMAL_BP)), 0,
                            EnDataStreamElement::F_FLOAT32_3, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                            normals.data());
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_BLENDWEIGHT)), 0,
                            EnDataStreamElement::F_FLOAT32_3, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                            weights.data());
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_BLENDINDICES)), 0,
                            EnDataStreamElement::GetFormat(EnDataStreamElement::T_UINT8, 4, false), vertices,
                            ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX, boneIndices.data());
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

    // The collision and propagation modes by their names ("USE_ABV" and "ALWAYS" by default).
    bool CollisionModes(ZrXmlNode* element, const char* modeName, const char* propagationName, u32& mode,
                        u32& propagation)
    {
        static const char* const MODES[] = {"NOTEST", "USE_OBB", "USE_TRI", "USE_ABV", "USE_ENBOUND"};
        static const u32 MODE_VALUES[] = {EnCollisionData::NOTEST, EnCollisionData::USE_OBB, EnCollisionData::USE_TRI,
                                          EnCollisionData::USE_ABV, EnCollisionData::USE_ENBOUND};
        static const char* const PROPAGATIONS[] = {"ON_SUCCESS", "ON_FAILURE", "ALWAYS", "NEVER"};
        std::string text;
        if (modeName && Attribute(element, modeName, text)) {
            const auto it = std::find_if(std::begin(MODES), std::end(MODES), [&](const char* m) { return text == m; });
            if (it == std::end(MODES))
                return Fail(element, std::string("\"") + modeName +
                                         "\" is NOTEST, USE_OBB, USE_TRI, USE_ABV or USE_ENBOUND");
            mode = MODE_VALUES[it - std::begin(MODES)];
        }
        if (propagationName && Attribute(element, propagationName, text)) {
            const auto it = std::find_if(std::begin(PROPAGATIONS), std::end(PROPAGATIONS),
                                         [&](const char* m) { return text == m; });
            if (it == std::end(PROPAGATIONS))
                return Fail(element, std::string("\"") + propagationName +
                                         "\" is ON_SUCCESS, ON_FAILURE, ALWAYS or NEVER");
            propagation = u32(it - std::begin(PROPAGATIONS));
        }
        return true;
    }

    // A mesh's "collision" mode: data of its own that tests its triangles or its tree and never propagates.
    bool MeshCollision(ZrXmlNode* element, EnMesh* mesh)
    {
        std::string text;
        if (!Attribute(element, "collision", text))
            return true;
        u32 mode = EnCollisionData::USE_ABV;
        u32 propagation = EnCollisionData::PROPAGATE_NEVER;
        if (!CollisionModes(element, "collision", nullptr, mode, propagation))
            return false;
        if (mode != EnCollisionData::USE_OBB && mode != EnCollisionData::USE_TRI)
            return Fail(element, "a mesh's \"collision\" is USE_OBB or USE_TRI");
        EnCollisionData* data = new EnCollisionData(mesh);
        data->SetCollisionMode(mode);
        data->SetPropagationMode(propagation);
        return true;
    }

    bool ReadCollision(ZrXmlNode* element, EnNode* node)
    {
        u32 mode = EnCollisionData::USE_ABV;
        u32 propagation = EnCollisionData::PROPAGATE_ALWAYS;
        if (!CheckAttributes(element, {"mode", "propagation", "group"}) || element->GetChildCount() > 1)
            return Fail(element,
                        "holds at most one volume and no attributes but \"mode\", \"propagation\" and \"group\"");
        if (!CollisionModes(element, "mode", "propagation", mode, propagation))
            return false;
        if (node->GetCollisionObject())
            return Fail(element, "a node holds one collision object");
        // The group joins the node's collision groups (its string extra data) under the name "CollisionGroup".
        std::string group;
        if (Attribute(element, "group", group)) {
            if (group.empty())
                return Fail(element, "an empty \"group\"");
            EnPointer<EnExtraData> data = new EnStringExtraData(EnFixedString(group.c_str()));
            if (!node->AddExtraData(EnFixedString("CollisionGroup"), data))
                return Fail(element, "a second collision group");
        }
        if (element->GetChildCount() == 0) {
            if (mode == EnCollisionData::USE_ABV)
                return Fail(element, "USE_ABV needs a volume");
            EnCollisionData* data = new EnCollisionData(node);
            data->SetCollisionMode(mode);
            data->SetPropagationMode(propagation);
            return true;
        }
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
        // A volume written for a node is what the collision groups test it by, unless its mode says otherwise.
        data->SetCollisionMode(mode);
        data->SetPropagationMode(propagation);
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

    // The node's material as the standard material reads it from the node's properties: the colours, the base map
    // (a texture file of the game's data, checked when the tool knows the data folder), vertex colours and an alpha
    // test for cut-out textures such as nets and leaves.
    bool ReadMaterial(ZrXmlNode* element, EnAVObject* node)
    {
        if (!CheckAttributes(element, {"diffuse", "ambient", "specular", "emissive", "shine", "alpha", "texture",
                                       "vertex_colour", "alpha_test"}) ||
            element->GetChildCount() != 0)
            return Fail(element, "unknown attribute or child");
        if (node->GetProperty(EnProperty::MATERIAL))
            return Fail(element, "a node holds one material");
        f32 diffuse[3] = {1.0f, 1.0f, 1.0f};
        f32 ambient[3] = {-1.0f, 0.0f, 0.0f};
        f32 specular[3] = {0.0f, 0.0f, 0.0f};
        f32 emissive[3] = {0.0f, 0.0f, 0.0f};
        f32 shine = 10.0f;
        f32 alpha = 1.0f;
        if (!OptionalFloats(element, "diffuse", diffuse, 3) || !OptionalFloats(element, "ambient", ambient, 3) ||
            !OptionalFloats(element, "specular", specular, 3) || !OptionalFloats(element, "emissive", emissive, 3) ||
            !OptionalFloats(element, "shine", &shine, 1) || !OptionalFloats(element, "alpha", &alpha, 1))
            return false;
        for (f32 value : {diffuse[0], diffuse[1], diffuse[2], specular[0], specular[1], specular[2], emissive[0],
                          emissive[1], emissive[2], alpha})
            if (value < 0.0f || value > 1.0f)
                return Fail(element, "colours and alpha lie between 0 and 1");
        if (ambient[0] < 0.0f)
            std::memcpy(ambient, diffuse, sizeof ambient);
        EnMaterialProperty* material = new EnMaterialProperty;
        material->SetDiffuseColor(EnColor(diffuse[0], diffuse[1], diffuse[2]));
        material->SetAmbientColor(EnColor(ambient[0], ambient[1], ambient[2]));
        material->SetSpecularColor(EnColor(specular[0], specular[1], specular[2]));
        material->SetEmittance(EnColor(emissive[0], emissive[1], emissive[2]));
        material->SetShineness(shine);
        material->SetAlpha(alpha);
        node->AddProperty(material);
        std::string text;
        if (Attribute(element, "texture", text)) {
            if (node->GetProperty(EnProperty::TEXTURING))
                return Fail(element, "a node holds one texturing");
            EnSourceTexture* texture = nullptr;
            if (!BaseTexture(element, "texture", text, texture))
                return false;
            EnTexturingProperty* texturing = new EnTexturingProperty;
            texturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(texture, 0));
            node->AddProperty(texturing);
        }
        if (Attribute(element, "vertex_colour", text)) {
            if (text != "true" && text != "false")
                return Fail(element, "\"vertex_colour\" is true or false");
            if (text == "true") {
                EnVertexColorProperty* colours = new EnVertexColorProperty;
                colours->SetSourceMode(EnVertexColorProperty::SOURCE_AMB_DIFF);
                colours->SetLightingMode(EnVertexColorProperty::LIGHTING_E_A_D);
                node->AddProperty(colours);
            }
        }
        if (Attribute(element, "alpha_test", text)) {
            f32 reference = 0.0f;
            if (!Floats(element, "alpha_test", &reference, 1))
                return false;
            if (reference < 0.0f || reference > 255.0f || reference != std::floor(reference))
                return Fail(element, "\"alpha_test\" is a reference from 0 to 255");
            EnAlphaProperty* cutout = new EnAlphaProperty;
            // Test on, passing where alpha is greater than the reference (test mode 4 of the property's flags).
            cutout->SetFlags(u16((EnAlphaProperty::DEFAULT_FLAGS & ~(7 << 10)) | 0x200 | (4 << 10)));
            cutout->SetTestRef(u8(reference));
            node->AddProperty(cutout);
        }
        return true;
    }

    // A named primitive: its triangles as one mesh of the node, positions in the node's frame (z up), textured in
    // metres over "tile".
    bool ReadPrimitive(ZrXmlNode* element, const std::string& kind, EnNode* node)
    {
        std::string text;
        if (Attribute(element, "bone", text) || Attribute(element, "lower_bone", text))
            return Fail(element, "only the primitives of a part with \"root\" name bones");
        if (Attribute(element, "back_decal", text))
            return Fail(element, "a \"back_decal\" is laid on the second set of texture coordinates");
        Geometry g;
        if (!BuildPrimitive(element, kind, g))
            return false;
        const std::string name = Attribute(element, "name", text) ? text : kind;
        EnMesh* mesh = AttachGeometry(node, g, name, 1);
        if (!g.m_kMiddle.empty())
            AttachMiddle(node, g.m_kMiddle, name + "_Middle");
        return MeshCollision(element, mesh);
    }

    static bool IsPrimitive(const std::string& name)
    {
        return name == "box" || name == "roof" || name == "cylinder" || name == "capsule" || name == "sphere" ||
               name == "plane" || name == "outline" || name == "lines" || name == "arc";
    }

    // A mesh made of several primitives (a shirt of a torso and two sleeves, say), named by the part, with one or
    // two sets of texture coordinates (the second a copy of the first, for layers laid over the same places).
    // With "root" (the skin's root bone parent) every primitive names its "bone" and may name a "lower_bone": the
    // part is skinned, each vertex weighted to its primitive's bone, or from the bone at the primitive's top to the
    // lower bone at its bottom, linearly in height.
    bool ReadPart(ZrXmlNode* element, EnNode* node)
    {
        if (!CheckAttributes(element, {"name", "uv_sets", "root"}))
            return Fail(element, "unknown attribute");
        std::string root;
        const bool skinned = Attribute(element, "root", root);
        if (skinned && root.empty())
            return Fail(element, "\"root\" names a node");
        std::string name;
        if (!Attribute(element, "name", name) || name.empty())
            return Fail(element, "a part needs a \"name\"");
        f32 sets = 1.0f;
        if (!OptionalFloats(element, "uv_sets", &sets, 1))
            return false;
        if (sets != 1.0f && sets != 2.0f)
            return Fail(element, "\"uv_sets\" is 1 or 2");
        u32 primitives = 0, decals = 0;
        for (u32 i = 0; i < element->GetChildCount(); ++i) {
            primitives += Name(element->GetChild(i)) != "material";
            std::string text;
            decals += Attribute(element->GetChild(i), "back_decal", text);
        }
        if (decals && sets != 2.0f)
            return Fail(element, "a \"back_decal\" is laid on the second set of texture coordinates");
        if (primitives == 0)
            return Fail(element, "a part holds at least one primitive");
        Geometry whole;
        Skin skin;
        std::vector<u8> indices;
        std::vector<f32> weights;
        ZrXmlNode* material = nullptr;
        for (u32 i = 0; i < element->GetChildCount(); ++i) {
            ZrXmlNode* child = element->GetChild(i);
            const std::string kind = Name(child);
            std::string text;
            if (kind == "material") {
                if (material)
                    return Fail(child, "a part holds one material");
                material = child;
                continue;
            }
            if (!IsPrimitive(kind) || Attribute(child, "name", text))
                return Fail(child, "a part holds unnamed primitives only");
            std::string bone, lower;
            const bool hasBone = Attribute(child, "bone", bone);
            const bool hasLower = Attribute(child, "lower_bone", lower);
            if (hasBone != skinned || (hasLower && !hasBone))
                return Fail(child, "in a part with \"root\" every primitive names its \"bone\", elsewhere none");
            if (skinned && (bone.empty() || (hasLower && lower.empty())))
                return Fail(child, "\"bone\" and \"lower_bone\" name nodes");
            Geometry g;
            if (!BuildPrimitive(child, kind, g))
                return false;
            std::vector<f32> decal;
            if (decals && !BackDecal(child, g, decal))
                return false;
            if (skinned) {
                const u32 upper = SkinBone(skin, bone), under = hasLower ? SkinBone(skin, lower) : upper;
                if (upper >= ZrEsfDescription::MAX_PART_BONES || under >= ZrEsfDescription::MAX_PART_BONES)
                    return Fail(element, "a part is skinned to at most " +
                                             std::to_string(ZrEsfDescription::MAX_PART_BONES) + " bones");
                f32 low = 0.0f, high = 0.0f;
                for (u32 v = 0; v < g.VertexCount(); ++v) {
                    const f32 z = g.m_kPositions[3 * v + 2];
                    low = v == 0 ? z : std::min(low, z);
                    high = v == 0 ? z : std::max(high, z);
                }
                for (u32 v = 0; v < g.VertexCount(); ++v) {
                    const f32 z = g.m_kPositions[3 * v + 2];
                    const f32 top = upper == under || high <= low ? 1.0f : (z - low) / (high - low);
                    indices.insert(indices.end(), {u8(upper), u8(under), 0, 0});
                    weights.insert(weights.end(), {top, 1.0f - top, 0.0f});
                }
            }
            if (whole.VertexCount() + g.VertexCount() > ZrEsfDescription::MAX_MESH_VERTICES)
                return Fail(element, "more than " + std::to_string(ZrEsfDescription::MAX_MESH_VERTICES) + " vertices");
            const u32 first = whole.VertexCount();
            whole.m_kPositions.insert(whole.m_kPositions.end(), g.m_kPositions.begin(), g.m_kPositions.end());
            whole.m_kNormals.insert(whole.m_kNormals.end(), g.m_kNormals.begin(), g.m_kNormals.end());
            whole.m_kUVs.insert(whole.m_kUVs.end(), g.m_kUVs.begin(), g.m_kUVs.end());
            whole.m_kDecalUVs.insert(whole.m_kDecalUVs.end(), decal.begin(), decal.end());
            for (u16 index : g.m_kIndices)
                whole.m_kIndices.push_back(u16(first + index));
        }
        EnMesh* mesh = AttachGeometry(node, whole, name, u32(sets), skinned);
        // A part's own material: the mesh carries it, so whoever takes the mesh alone (a model's mesh collection,
        // a kit material made from it) takes its look too.
        if (material && !ReadMaterial(material, mesh))
            return false;
        if (skinned) {
            const u32 vertices = whole.VertexCount();
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_POSITION_BP)), 0,
                            EnDataStreamElement::F_FLOAT32_3, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                            whole.m_kPositions.data());
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_NORMAL_BP)), 0,
                            EnDataStreamElement::F_FLOAT32_3, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                            whole.m_kNormals.data());
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_BLENDWEIGHT)), 0,
                            EnDataStreamElement::F_FLOAT32_3, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                            weights.data());
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_BLENDINDICES)), 0,
                            EnDataStreamElement::GetFormat(EnDataStreamElement::T_UINT8, 4, false), vertices,
                            ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX, indices.data());
            // The part's one submesh names the skin's bones directly: the palette is the identity over them.
            std::vector<u16> palette(skin.m_kBones.size());
            for (u32 i = 0; i < palette.size(); ++i)
                palette[i] = u16(i);
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_BONE_PALETTE)), 0,
                            EnDataStreamElement::F_UINT16_1, u32(palette.size()),
                            EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC,
                            EnDataStream::USAGE_USER, palette.data());
            skin.m_strRoot = root;
            skin.m_pkMesh = mesh;
            skin.m_spModifier = new EnSkinningMeshModifier(u32(skin.m_kBones.size()));
            mesh->AddModifierAt(0, skin.m_spModifier, false);
            m_kSkins.push_back(skin);
        }
        return true;
    }

    // A part's decal coordinates (its second set) for one primitive. "back_decal" gives the corners (x, z) of the
    // decal's top left and bottom right as seen from behind the part (its +y side: parts are written facing -y);
    // the vertices facing backwards take the decal projected along y, every other vertex (and every vertex of a
    // primitive without a decal) lies outside it, where a clamped decal map shows its clear border. So a shirt's
    // number lands on his back alone, upright and readable from behind, whatever the arc-length first set does.
    bool BackDecal(ZrXmlNode* element, const Geometry& g, std::vector<f32>& uvs)
    {
        const f32 OUTSIDE = -1.0f;
        uvs.assign(size_t(g.VertexCount()) * 2, OUTSIDE);
        std::string text;
        if (!Attribute(element, "back_decal", text))
            return true;
        f32 corners[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (!OptionalFloats(element, "back_decal", corners, 4))
            return false;
        if (corners[0] == corners[2] || corners[1] == corners[3])
            return Fail(element, "a \"back_decal\" has a width and a height");
        for (u32 v = 0; v < g.VertexCount(); ++v) {
            if (g.m_kNormals[3 * v + 1] <= 0.0f)
                continue;
            uvs[2 * v] = (g.m_kPositions[3 * v] - corners[0]) / (corners[2] - corners[0]);
            uvs[2 * v + 1] = (g.m_kPositions[3 * v + 2] - corners[1]) / (corners[3] - corners[1]);
        }
        return true;
    }

    // The bone's place in the skin's list, added when new.
    static u32 SkinBone(Skin& skin, const std::string& bone)
    {
        for (u32 i = 0; i < skin.m_kBones.size(); ++i)
            if (skin.m_kBones[i] == bone)
                return i;
        skin.m_kBones.push_back(bone);
        return u32(skin.m_kBones.size() - 1);
    }

    // The triangles of one primitive element.
    bool BuildPrimitive(ZrXmlNode* element, const std::string& kind, Geometry& g)
    {
        static const struct
        {
            const char* m_pKind;
            std::initializer_list<const char*> m_kAllowed;
        } allowed[] = {
            {"box", {"name", "center", "size", "tile", "fit", "collision"}},
            {"roof", {"name", "center", "size", "tile", "collision"}},
            {"cylinder", {"name", "center", "radius", "height", "sides", "tile", "collision"}},
            {"capsule", {"name", "center", "radius", "height", "sides", "tile", "collision"}},
            {"sphere", {"name", "center", "radius", "rings", "segments", "tile", "collision"}},
            {"plane", {"name", "center", "size", "cells", "tile", "collision"}},
            {"outline", {"name", "points", "base", "height", "tile", "collision"}},
            {"lines", {"name", "points", "width", "z", "closed"}},
            {"arc", {"name", "center", "radius", "start", "stop", "segments", "width", "z"}},
        };
        for (const auto& row : allowed) {
            if (kind != row.m_pKind)
                continue;
            // The bones a part's primitive names are its part's to read.
            for (u32 i = 0; i < element->GetAttributeCount(); ++i) {
                const std::string attribute = ZrToUtf8(element->GetAttributeAt(i)->m_strName).CStr();
                if (attribute != "bone" && attribute != "lower_bone" && attribute != "back_decal" &&
                    std::find_if(row.m_kAllowed.begin(), row.m_kAllowed.end(), [&](const char* allowedName) {
                        return attribute == allowedName;
                    }) == row.m_kAllowed.end())
                    return Fail(element, "unknown attribute or child");
            }
            if (element->GetChildCount() != 0)
                return Fail(element, "unknown attribute or child");
        }
        if (++m_uNodes > ZrEsfDescription::MAX_NODES)
            return Fail(element, "too many nodes");
        f32 center[3] = {0.0f, 0.0f, 0.0f};
        f32 size[3] = {1.0f, 1.0f, 1.0f};
        f32 tile = 1.0f;
        if (!OptionalFloats(element, "center", center, kind == "arc" ? 2 : 3) ||
            !OptionalFloats(element, "tile", &tile, 1))
            return false;
        if (kind == "arc")
            center[2] = 0.0f;
        if (!(tile > 0.0f))
            return Fail(element, "\"tile\" is above 0");
        if (kind == "box" || kind == "roof") {
            if (!OptionalFloats(element, "size", size, 3))
                return false;
            if (!(size[0] > 0.0f && size[1] > 0.0f && size[2] > 0.0f))
                return Fail(element, "a negative or zero size");
            // A fitted box shows its texture once on every face: a picture or a movie on a panel of any shape.
            std::string fit, ignored;
            if (Attribute(element, "fit", fit)) {
                if (fit != "true" && fit != "false")
                    return Fail(element, "\"fit\" is true or false");
                if (fit == "true" && Attribute(element, "tile", ignored))
                    return Fail(element, "a fitted box takes no \"tile\"");
                if (fit == "true")
                    tile = 0.0f;
            }
            kind == "box" ? Box(g, center, size, tile) : Roof(g, center, size, tile);
        } else if (kind == "plane") {
            f32 cells[2] = {1.0f, 1.0f};
            if (!OptionalFloats(element, "size", size, 2) || !OptionalFloats(element, "cells", cells, 2))
                return false;
            if (!(size[0] > 0.0f && size[1] > 0.0f))
                return Fail(element, "a negative or zero size");
            if (cells[0] < 1.0f || cells[1] < 1.0f || cells[0] > 250.0f || cells[1] > 250.0f ||
                cells[0] != std::floor(cells[0]) || cells[1] != std::floor(cells[1]))
                return Fail(element, "\"cells\" are whole numbers from 1 to 250");
            Plane(g, center, size, u32(cells[0]), u32(cells[1]), tile);
        } else if (kind == "cylinder" || kind == "capsule") {
            f32 radius = 0.5f;
            f32 height = 1.0f;
            f32 sides = 12.0f;
            if (!OptionalFloats(element, "radius", &radius, 1) || !OptionalFloats(element, "height", &height, 1) ||
                !OptionalFloats(element, "sides", &sides, 1))
                return false;
            if (!(radius > 0.0f && height > 0.0f) || (kind == "capsule" && height < 2.0f * radius))
                return Fail(element, "a negative or zero size");
            if (sides < 3.0f || sides > 64.0f || sides != std::floor(sides))
                return Fail(element, "\"sides\" is a whole number from 3 to 64");
            Round(g, center, radius, height, u32(sides), kind == "capsule", tile);
        } else if (kind == "sphere") {
            f32 radius = 0.5f;
            f32 rings = 8.0f;
            f32 segments = 16.0f;
            if (!OptionalFloats(element, "radius", &radius, 1) || !OptionalFloats(element, "rings", &rings, 1) ||
                !OptionalFloats(element, "segments", &segments, 1))
                return false;
            if (!(radius > 0.0f))
                return Fail(element, "a negative or zero size");
            if (rings < 2.0f || rings > 128.0f || rings != std::floor(rings) || segments < 3.0f ||
                segments > 128.0f || segments != std::floor(segments))
                return Fail(element, "\"rings\" is a whole number from 2 to 128, \"segments\" from 3 to 128");
            Sphere(g, center, radius, u32(rings), u32(segments), tile);
        } else if (kind == "outline") {
            std::vector<f32> points;
            f32 base = 0.0f;
            f32 height = 1.0f;
            if (!Points(element, points) || !OptionalFloats(element, "base", &base, 1) ||
                !OptionalFloats(element, "height", &height, 1))
                return false;
            if (!(height > 0.0f))
                return Fail(element, "a negative or zero size");
            Outline(g, points, base, height, tile);
        } else {
            f32 width = 0.12f;
            f32 z = 0.01f;
            std::vector<f32> points;
            if (!OptionalFloats(element, "width", &width, 1) || !OptionalFloats(element, "z", &z, 1))
                return false;
            if (!(width > 0.0f))
                return Fail(element, "a negative or zero size");
            bool closed = false;
            if (kind == "lines") {
                if (!Points(element, points))
                    return false;
                std::string text;
                if (Attribute(element, "closed", text)) {
                    if (text != "true" && text != "false")
                        return Fail(element, "\"closed\" is true or false");
                    closed = text == "true";
                }
            } else {
                f32 radius = 1.0f;
                f32 start = 0.0f;
                f32 stop = 360.0f;
                f32 segments = 32.0f;
                if (!OptionalFloats(element, "radius", &radius, 1) || !OptionalFloats(element, "start", &start, 1) ||
                    !OptionalFloats(element, "stop", &stop, 1) || !OptionalFloats(element, "segments", &segments, 1))
                    return false;
                if (!(radius > 0.0f))
                    return Fail(element, "a negative or zero size");
                if (!(stop > start) || stop - start > 360.0f)
                    return Fail(element, "\"stop\" comes after \"start\", at most a turn");
                if (segments < 2.0f || segments > 256.0f || segments != std::floor(segments))
                    return Fail(element, "\"segments\" is a whole number from 2 to 256");
                for (u32 i = 0; i <= u32(segments); ++i) {
                    const f32 angle = (start + (stop - start) * f32(i) / segments) * PI / 180.0f;
                    points.push_back(center[0] + radius * std::cos(angle));
                    points.push_back(center[1] + radius * std::sin(angle));
                }
            }
            Lines(g, points, closed, width, z);
        }
        if (g.VertexCount() > ZrEsfDescription::MAX_MESH_VERTICES)
            return Fail(element, "more than " + std::to_string(ZrEsfDescription::MAX_MESH_VERTICES) + " vertices");
        return true;
    }

    // "points": x y pairs, at least two points.
    bool Points(ZrXmlNode* element, std::vector<f32>& points)
    {
        std::string text;
        if (!Attribute(element, "points", text))
            return Fail(element, "missing \"points\"");
        const u32 count = CountWords(text);
        if (count < 4 || count % 2 != 0 || count > 2 * 4096)
            return Fail(element, "\"points\" holds x y pairs, 2 to 4096 points");
        points.resize(count);
        return Floats(element, "points", points.data(), count);
    }

    static void Box(Geometry& g, const f32* c, const f32* s, f32 tile)
    {
        const f32 x0 = c[0] - s[0] / 2, x1 = c[0] + s[0] / 2, y0 = c[1] - s[1] / 2, y1 = c[1] + s[1] / 2;
        const f32 z0 = c[2] - s[2] / 2, z1 = c[2] + s[2] / 2;
        const f32 p[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                             {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
        if (tile <= 0.0f) {
            // Fitted: the front and the back show the whole texture; each edge face carries the front's edge texels
            // (the left face u = 0, the right u = 1, the top v = 0, the bottom v = 1), as a canvas wraps its frame.
            const f32 whole[8] = {0, 1, 1, 1, 1, 0, 0, 0};
            const f32 right[8] = {1, 1, 1, 1, 1, 0, 1, 0}, left[8] = {0, 1, 0, 1, 0, 0, 0, 0};
            const f32 top[8] = {0, 0, 1, 0, 1, 0, 0, 0}, bottom[8] = {0, 1, 1, 1, 1, 1, 0, 1};
            g.Quad(p[0], p[1], p[5], p[4], whole);
            g.Quad(p[1], p[2], p[6], p[5], right);
            g.Quad(p[2], p[3], p[7], p[6], whole);
            g.Quad(p[3], p[0], p[4], p[7], left);
            g.Quad(p[4], p[5], p[6], p[7], top);
            g.Quad(p[3], p[2], p[1], p[0], bottom);
            return;
        }
        g.Quad(p[0], p[1], p[5], p[4], tile); // front (-y)
        g.Quad(p[1], p[2], p[6], p[5], tile); // right (+x)
        g.Quad(p[2], p[3], p[7], p[6], tile); // back (+y)
        g.Quad(p[3], p[0], p[4], p[7], tile); // left (-x)
        g.Quad(p[4], p[5], p[6], p[7], tile); // top
        g.Quad(p[3], p[2], p[1], p[0], tile); // bottom
    }

    // A wedge (gable) roof on the box of the size: the ridge runs along x at the top, the eaves along the bottom.
    static void Roof(Geometry& g, const f32* c, const f32* s, f32 tile)
    {
        const f32 x0 = c[0] - s[0] / 2, x1 = c[0] + s[0] / 2, y0 = c[1] - s[1] / 2, y1 = c[1] + s[1] / 2;
        const f32 z0 = c[2] - s[2] / 2, z1 = c[2] + s[2] / 2;
        const f32 a[3] = {x0, y0, z0}, b[3] = {x1, y0, z0}, r1[3] = {x1, c[1], z1}, r0[3] = {x0, c[1], z1};
        const f32 e[3] = {x1, y1, z0}, f[3] = {x0, y1, z0};
        g.Quad(a, b, r1, r0, tile);
        g.Quad(e, f, r0, r1, tile);
        // The gables: triangles facing -x and +x.
        u32 first = g.VertexCount();
        g.Vertex(x0, y1, z0, -1, 0, 0, 0, 0);
        g.Vertex(x0, y0, z0, -1, 0, 0, s[1] / tile, 0);
        g.Vertex(x0, c[1], z1, -1, 0, 0, s[1] / tile / 2, s[2] / tile);
        g.Triangle(first, first + 1, first + 2);
        first = g.VertexCount();
        g.Vertex(x1, y0, z0, 1, 0, 0, 0, 0);
        g.Vertex(x1, y1, z0, 1, 0, 0, s[1] / tile, 0);
        g.Vertex(x1, c[1], z1, 1, 0, 0, s[1] / tile / 2, s[2] / tile);
        g.Triangle(first, first + 1, first + 2);
    }

    // A flat grid facing up, centred on the centre, cells by cells.
    static void Plane(Geometry& g, const f32* c, const f32* s, u32 cx, u32 cy, f32 tile)
    {
        for (u32 j = 0; j <= cy; ++j)
            for (u32 i = 0; i <= cx; ++i) {
                const f32 x = c[0] - s[0] / 2 + s[0] * f32(i) / f32(cx);
                const f32 y = c[1] - s[1] / 2 + s[1] * f32(j) / f32(cy);
                g.Vertex(x, y, c[2], 0, 0, 1, (x - c[0] + s[0] / 2) / tile, (y - c[1] + s[1] / 2) / tile);
            }
        for (u32 j = 0; j < cy; ++j)
            for (u32 i = 0; i < cx; ++i) {
                const u32 a = j * (cx + 1) + i;
                g.Triangle(a, a + 1, a + cx + 2);
                g.Triangle(a, a + cx + 2, a + cx + 1);
            }
    }

    // An upright cylinder (centre at its middle) with caps, or a capsule whose ends are half spheres of the radius.
    static void Round(Geometry& g, const f32* c, f32 radius, f32 height, u32 sides, bool capsule, f32 tile)
    {
        // Rings from bottom to top: (z offset, ring radius, normal's z).
        std::vector<f32> rings;
        const f32 half = height / 2;
        if (capsule) {
            const u32 cap = 4;
            for (u32 k = 0; k <= cap; ++k) {
                const f32 angle = -PI / 2 + PI / 2 * f32(k) / f32(cap);
                rings.insert(rings.end(), {-half + radius + radius * std::sin(angle), radius * std::cos(angle),
                                           std::sin(angle)});
            }
            for (u32 k = 0; k <= cap; ++k) {
                const f32 angle = PI / 2 * f32(k) / f32(cap);
                rings.insert(rings.end(),
                             {half - radius + radius * std::sin(angle), radius * std::cos(angle), std::sin(angle)});
            }
        } else {
            rings = {-half, radius, 0.0f, half, radius, 0.0f};
        }
        const u32 ringCount = u32(rings.size() / 3);
        const u32 first = g.VertexCount();
        for (u32 r = 0; r < ringCount; ++r)
            for (u32 i = 0; i <= sides; ++i) {
                const f32 angle = 2 * PI * f32(i) / f32(sides);
                const f32 nz = rings[r * 3 + 2];
                const f32 nxy = std::sqrt(std::max(0.0f, 1 - nz * nz));
                g.Vertex(c[0] + rings[r * 3 + 1] * std::cos(angle), c[1] + rings[r * 3 + 1] * std::sin(angle),
                         c[2] + rings[r * 3], nxy * std::cos(angle), nxy * std::sin(angle), nz,
                         2 * PI * radius * f32(i) / f32(sides) / tile, (rings[r * 3] + half) / tile);
            }
        for (u32 r = 0; r + 1 < ringCount; ++r)
            for (u32 i = 0; i < sides; ++i) {
                const u32 a = first + r * (sides + 1) + i;
                g.Triangle(a, a + 1, a + sides + 2);
                g.Triangle(a, a + sides + 2, a + sides + 1);
            }
        if (!capsule)
            for (u32 end = 0; end < 2; ++end) {
                const f32 z = end ? half : -half;
                const f32 nz = end ? 1.0f : -1.0f;
                const u32 hub = g.VertexCount();
                g.Vertex(c[0], c[1], c[2] + z, 0, 0, nz, 0, 0);
                for (u32 i = 0; i <= sides; ++i) {
                    const f32 angle = 2 * PI * f32(i) / f32(sides);
                    g.Vertex(c[0] + radius * std::cos(angle), c[1] + radius * std::sin(angle), c[2] + z, 0, 0, nz,
                             radius * std::cos(angle) / tile, radius * std::sin(angle) / tile);
                }
                for (u32 i = 0; i < sides; ++i)
                    end ? g.Triangle(hub, hub + 1 + i, hub + 2 + i) : g.Triangle(hub, hub + 2 + i, hub + 1 + i);
            }
    }

    // A sphere of rings x segments quads of two triangles each (those at the poles have no area).
    static void Sphere(Geometry& g, const f32* c, f32 radius, u32 rings, u32 segments, f32 tile)
    {
        const u32 first = g.VertexCount();
        for (u32 r = 0; r <= rings; ++r) {
            const f32 polar = PI * f32(r) / f32(rings);
            for (u32 i = 0; i <= segments; ++i) {
                const f32 angle = 2 * PI * f32(i) / f32(segments);
                const f32 nx = std::sin(polar) * std::cos(angle), ny = std::sin(polar) * std::sin(angle);
                const f32 nz = -std::cos(polar);
                g.Vertex(c[0] + radius * nx, c[1] + radius * ny, c[2] + radius * nz, nx, ny, nz,
                         2 * PI * radius * f32(i) / f32(segments) / tile, PI * radius * f32(r) / f32(rings) / tile);
            }
        }
        for (u32 r = 0; r < rings; ++r)
            for (u32 i = 0; i < segments; ++i) {
                const u32 a = first + r * (segments + 1) + i;
                g.Triangle(a, a + 1, a + segments + 2);
                g.Triangle(a, a + segments + 2, a + segments + 1);
            }
    }

    // Upright walls along the outline's points (a fence, a wall, a stand's back), from base up by height, seen from
    // both sides.
    static void Outline(Geometry& g, const std::vector<f32>& p, f32 base, f32 height, f32 tile)
    {
        for (size_t i = 0; i + 3 < p.size(); i += 2) {
            const f32 a[3] = {p[i], p[i + 1], base}, b[3] = {p[i + 2], p[i + 3], base};
            const f32 c[3] = {p[i + 2], p[i + 3], base + height}, d[3] = {p[i], p[i + 1], base + height};
            g.Quad(a, b, c, d, tile);
            g.Quad(b, a, d, c, tile);
        }
    }

    static constexpr f32 MIDDLE_LIFT = 0.08f;

    // Lines painted on the ground: one flat quad of the width per segment, centred on the segment, at height z.
    static void Lines(Geometry& g, const std::vector<f32>& p, bool closed, f32 width, f32 z)
    {
        const size_t count = p.size() / 2;
        for (size_t i = 0; i + 1 < count + (closed ? 1 : 0); ++i) {
            const f32 x0 = p[2 * i], y0 = p[2 * i + 1];
            const f32 x1 = p[2 * ((i + 1) % count)], y1 = p[2 * ((i + 1) % count) + 1];
            const f32 length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
            if (length <= 0.0f)
                continue;
            // Half a width to the left of the direction, and each end stretched by half a width so corners close.
            const f32 dx = (x1 - x0) / length * width / 2, dy = (y1 - y0) / length * width / 2;
            const f32 a[3] = {x0 - dx + dy, y0 - dy - dx, z}, b[3] = {x1 + dx + dy, y1 + dy - dx, z};
            const f32 c[3] = {x1 + dx - dy, y1 + dy + dx, z}, d[3] = {x0 - dx - dy, y0 - dy + dx, z};
            g.Quad(a, b, c, d, 1.0f);
            g.m_kMiddle.insert(g.m_kMiddle.end(), {x0, y0, z + MIDDLE_LIFT, x1, y1, z + MIDDLE_LIFT});
        }
    }

    // The middle of a painted line as a list of line segments facing up, lit and textured as its strip.
    static void AttachMiddle(EnNode* node, const std::vector<f32>& ends, const std::string& name)
    {
        Geometry g;
        for (size_t i = 0; i + 2 < ends.size(); i += 3)
            g.Vertex(ends[i], ends[i + 1], ends[i + 2], 0.0f, 0.0f, 1.0f, 0.5f, 0.5f);
        for (u32 i = 0; i < g.VertexCount(); ++i)
            g.m_kIndices.push_back(u16(i));
        AttachGeometry(node, g, name, 1, false, EnMesh::PRIMITIVE_LINES);
    }

    // The model bound of positions (three numbers each, at least one vertex): the centre of their box and the
    // farthest position from it. Culling tests it, so every mesh needs its own.
    static EnBound BoundOf(const std::vector<f32>& positions)
    {
        const u32 vertices = u32(positions.size() / 3);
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
        return bound;
    }

    // A skinned part's positions and normals may also be rewritten each frame: its skin then runs in either mode.
    static EnMesh* AttachGeometry(EnNode* node, const Geometry& g, const std::string& name, u32 uvSets,
                                  bool skinned = false, u32 primitive = EnMesh::PRIMITIVE_TRIANGLES)
    {
        const u8 deformed = skinned ? u8(ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE) : ACCESS_CPU_READ;
        EnPointer<EnMesh> mesh = new EnMesh;
        mesh->SetName(EnFixedString(name.c_str()));
        mesh->SetPrimitiveType(primitive);
        mesh->SetModelBound(BoundOf(g.m_kPositions));
        const u32 vertices = g.VertexCount();
        mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_POSITION)), 0,
                        EnDataStreamElement::F_FLOAT32_3, vertices, deformed, EnDataStream::USAGE_VERTEX,
                        g.m_kPositions.data());
        mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_NORMAL)), 0,
                        EnDataStreamElement::F_FLOAT32_3, vertices, deformed, EnDataStream::USAGE_VERTEX,
                        g.m_kNormals.data());
        mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_TEXCOORD)), 0,
                        EnDataStreamElement::F_FLOAT32_2, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                        g.m_kUVs.data());
        if (uvSets == 2)
            mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_TEXCOORD)), 1,
                            EnDataStreamElement::F_FLOAT32_2, vertices, ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX,
                            g.m_kDecalUVs.empty() ? g.m_kUVs.data() : g.m_kDecalUVs.data());
        mesh->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(SEMANTIC_INDEX)), 0,
                        EnDataStreamElement::F_UINT16_1, u32(g.m_kIndices.size()), ACCESS_CPU_READ,
                        EnDataStream::USAGE_VERTEX_INDEX, g.m_kIndices.data());
        node->AttachChild(mesh);
        return mesh;
    }

    std::string& m_strError;
    const std::string m_strTextureRoot;
    const std::string m_strIncludeRoot;
    u32 m_uIncludes = 0;
    ZrRefPtr<ZrXmlNode> m_kIncluded; // held: failures name its elements
    std::map<std::string, EnPointer<EnSourceTexture>> m_kTextures;
    u32 m_uNodes = 0;
    std::vector<Skin> m_kSkins;
    std::vector<MeshSystem> m_kMeshSystems;
};
} // namespace

bool ZrEsfDescription::Read(const u8* bytes, u32 count, std::vector<EnPointer<EnObject>>& objects, std::string& error,
                            std::vector<SideFile>* files)
{
    return Read(bytes, count, std::string(), objects, error, files);
}

bool ZrEsfDescription::Read(const u8* bytes, u32 count, const std::string& textureRoot,
                            std::vector<EnPointer<EnObject>>& objects, std::string& error,
                            std::vector<SideFile>* files)
{
    return Read(bytes, count, textureRoot, std::string(), objects, error, files);
}

bool ZrEsfDescription::Read(const u8* bytes, u32 count, const std::string& textureRoot,
                            const std::string& includeRoot, std::vector<EnPointer<EnObject>>& objects,
                            std::string& error, std::vector<SideFile>* files, u32* version)
{
    objects.clear();
    if (files)
        files->clear();
    error.clear();
    ZrRefPtr<ZrXmlNode> root = ZrToolParseDescription(bytes, count, error);
    if (!root)
        return false;
    Reader reader(error, textureRoot, includeRoot);
    if (!reader.ReadRoot(root.Get(), objects)) {
        objects.clear();
        return false;
    }
    if (files)
        *files = std::move(reader.m_kFiles);
    if (version)
        *version = reader.m_uVersion;
    return true;
}

bool ZrEsfDescription::Save(const std::vector<EnPointer<EnObject>>& objects, std::vector<u8>& file, u32 version)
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
    // The header line names the version, and the version follows it in the saving machine's order.
    if (version != 0 && version != EnStream::CURRENT_VERSION) {
        const auto end = std::find(file.begin(), file.end(), u8('\n'));
        const std::string line(file.begin(), end);
        const size_t named = line.rfind("Version ");
        if (end == file.end() || named == std::string::npos)
            return false;
        const std::string text = std::to_string(version >> 24) + "." + std::to_string((version >> 16) & 0xFF) +
                                 "." + std::to_string((version >> 8) & 0xFF) + "." + std::to_string(version & 0xFF);
        const size_t start = named + 8;
        file.erase(file.begin() + start, end);
        file.insert(file.begin() + start, text.begin(), text.end());
        const size_t at = start + text.size() + 1;
        if (at + sizeof(version) > file.size())
            return false;
        std::memcpy(file.data() + at, &version, sizeof(version));
    }
    return true;
}
