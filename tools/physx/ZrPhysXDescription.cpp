// ZrPhysXDescription: compact physics descriptions into "NXUSTREAM2" text: parameters, scenes, materials, actors
// of plane, box, sphere, capsule and convex shapes, convex meshes plain or cooked, cloth meshes and attached cloths,
// goals made of posts, bar, nets and body, actor and collision group pairs.
#include "tools/physx/ZrPhysXDescription.h"

#include "core/ZrNumberText.h"
#include "core/ZrString.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "physics/ZrPhysXEnums.h"
#include "physics/ZrPhysXMemoryStream.h"
#include "physics/ZrPhysXStream.h"
#include "platform/physics/ZrPhysXBullet.h"
#include "tools/ZrToolFiles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace
{
struct Vec
{
    f32 x = 0.0f, y = 0.0f, z = 0.0f;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, f32 f) { return {a.x * f, a.y * f, a.z * f}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
f32 Length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// The fewest digits the scene-file reader's float reader reads back as the same float.
std::string Number(f32 f)
{
    // The float reader takes no exponent below -37: such a size is none.
    if (std::fabs(f) < 1e-30f)
        return "0";
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(f));
        const char* cursor = text;
        f32 back = 0.0f;
        if (ZrParseFloat8(&cursor, &back) && back == f)
            break;
    }
    return text;
}
std::string Numbers(std::initializer_list<f32> values)
{
    std::string s;
    for (f32 f : values)
        s += (s.empty() ? "" : " ") + Number(f);
    return s;
}
// A pose: the rotation whose columns are a, b, c, row by row, then the translation.
std::string Pose(Vec a, Vec b, Vec c, Vec t)
{
    return Numbers({a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z, t.x, t.y, t.z});
}
std::string Translation(Vec t)
{
    return Pose({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, t);
}

const struct
{
    const char* m_pName;
    const char* m_pFlag;
    u32 m_uValue;
} kContactFlags[] = {
    {"IGNORE_PAIR", "NX_IGNORE_PAIR", 0x1},        {"START_TOUCH", "NX_NOTIFY_ON_START_TOUCH", 0x2},
    {"END_TOUCH", "NX_NOTIFY_ON_END_TOUCH", 0x4},   {"TOUCH", "NX_NOTIFY_ON_TOUCH", 0x8},
    {"IMPACT", "NX_NOTIFY_ON_IMPACT", 0x10},        {"ROLL", "NX_NOTIFY_ON_ROLL", 0x20},
    {"SLIDE", "NX_NOTIFY_ON_SLIDE", 0x40},          {"FORCES", "NX_NOTIFY_FORCES", 0x80},
};

class Writer
{
public:
    explicit Writer(std::string& error) : m_strError(error) {}

    bool Physics(const ZrXmlNode* root, std::string& out)
    {
        if (Name(root) != "physics" || root->GetAttributeCount() != 0)
            return Fail(root, "the root element must be <physics> without attributes");
        out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NXUSTREAM2>\n  <NxuPhysicsCollection>\n";
        for (u32 i = 0; i < root->GetChildCount(); ++i) {
            const ZrXmlNode* child = root->GetChild(i);
            if (!Count(child))
                return false;
            if (Name(child) == "parameter") {
                std::string name;
                f32 value = 0.0f;
                if (!Only(child, {"name", "value"}) || !Text(child, "name", name, true) ||
                    !Float(child, "value", value, true))
                    return false;
                ZrPhysXStream names;
                u32 parameter = 0;
                ZrString16 wide;
                wide.FromString8(ZrConstString8(name.c_str()));
                if (!ZrPhysXEnums::Parse(ZrPhysXEnums::NX_PARAMETER, wide, parameter, names))
                    return Fail(child, "\"" + name + "\" is no SDK parameter");
                if (!ZrPhysXEnums::IsIgnoredParameter(parameter) && !m_kParameters.insert(parameter).second)
                    return Fail(child, "a second \"" + name + "\"");
                out += "    <NxParameterDesc param=\"" + name + "\" value=\"" + Number(value) + "\"/>\n";
            } else if (Name(child) == "convex_mesh") {
                if (!ConvexMesh(child, out))
                    return false;
            } else if (Name(child) == "cloth_mesh") {
                if (!ClothMesh(child, out))
                    return false;
            } else if (Name(child) == "scene") {
                if (!Scene(child, out))
                    return false;
            } else {
                return Fail(child, "only <parameter>, <convex_mesh>, <cloth_mesh> and <scene> elements stand in "
                                   "<physics>");
            }
        }
        out += "  </NxuPhysicsCollection>\n</NXUSTREAM2>\n";
        return true;
    }

private:
    bool Scene(const ZrXmlNode* scene, std::string& out)
    {
        std::string id, method = "FIXED";
        Vec gravity;
        f32 timestep = 1.0f / 60.0f, iterations = 8.0f;
        if (!Only(scene, {"id", "gravity", "max_timestep", "max_iter", "method"}) || !Text(scene, "id", id, true) ||
            !Vector(scene, "gravity", gravity) || !Float(scene, "max_timestep", timestep) ||
            !Whole(scene, "max_iter", iterations, 1.0f, 1024.0f) || !Text(scene, "method", method))
            return false;
        if (method != "FIXED" && method != "VARIABLE")
            return Fail(scene, "\"method\" is FIXED or VARIABLE");
        m_kMaterials.clear();
        m_kActorShapes.clear();
        out += "    <NxSceneDesc id=\"" + id + "\">\n      <gravity>" + Numbers({gravity.x, gravity.y, gravity.z}) +
               "</gravity>\n      <maxTimestep>" + Number(timestep) + "</maxTimestep>\n      <maxIter>" +
               Number(iterations) + "</maxIter>\n      <timeStepMethod>NX_TIMESTEP_" + method + "</timeStepMethod>\n";
        // Materials first: shapes name them.
        for (u32 i = 0; i < scene->GetChildCount(); ++i)
            if (Name(scene->GetChild(i)) == "material" && !Material(scene->GetChild(i), out))
                return false;
        for (u32 i = 0; i < scene->GetChildCount(); ++i) {
            const ZrXmlNode* child = scene->GetChild(i);
            if (!Count(child))
                return false;
            const std::string name = Name(child);
            if (name == "material")
                continue;
            if (name == "actor") {
                if (!Actor(child, out))
                    return false;
            } else if (name == "goal") {
                if (!Goal(child, out))
                    return false;
            } else if (name == "group_pair") {
                f32 g0 = 0.0f, g1 = 0.0f;
                u32 flags = 0;
                if (!Only(child, {"group0", "group1", "flags"}) || !Whole(child, "group0", g0, 0.0f, 65535.0f, true) ||
                    !Whole(child, "group1", g1, 0.0f, 65535.0f, true) || !ContactFlags(child, "flags", flags))
                    return false;
                out += "      <NxActorGroupPair group0=\"" + Number(g0) + "\" group1=\"" + Number(g1) +
                       "\">\n        <NxContactPairFlag id=\"flags\">" + FlagChildren(flags) +
                       "</NxContactPairFlag>\n      </NxActorGroupPair>\n";
            } else if (name == "cloth") {
                if (!Cloth(child, out))
                    return false;
            } else if (name == "collision_pair") {
                f32 g0 = 0.0f, g1 = 0.0f;
                std::string enable = "true";
                if (!Only(child, {"group0", "group1", "enable"}) || !Whole(child, "group0", g0, 0.0f, 31.0f, true) ||
                    !Whole(child, "group1", g1, 0.0f, 31.0f, true) || !Text(child, "enable", enable))
                    return false;
                if (enable != "true" && enable != "false")
                    return Fail(child, "\"enable\" is true or false");
                out += "      <NxCollisionGroupPair group0=\"" + Number(g0) + "\" group1=\"" + Number(g1) + "\" enable=\"" +
                       enable + "\"/>\n";
            } else {
                return Fail(child, "only <material>, <actor>, <goal>, <group_pair>, <collision_pair> and <cloth> "
                                   "elements stand in <scene>");
            }
        }
        out += "    </NxSceneDesc>\n";
        return true;
    }

    bool Material(const ZrXmlNode* material, std::string& out)
    {
        std::string id;
        f32 index = 0.0f, restitution = 0.0f, dynamic = 0.0f, fixed = 0.0f;
        if (!Only(material, {"id", "index", "restitution", "dynamic_friction", "static_friction"}) ||
            !Text(material, "id", id, true) || !Whole(material, "index", index, 0.0f, 65535.0f, true) ||
            !Float(material, "restitution", restitution) || !Float(material, "dynamic_friction", dynamic) ||
            !Float(material, "static_friction", fixed))
            return false;
        for (const auto& k : m_kMaterials)
            if (k.second == u32(index))
                return Fail(material, "two materials of index " + Number(index));
        if (!m_kMaterials.emplace(id, u32(index)).second)
            return Fail(material, "a second material \"" + id + "\"");
        out += "      <NxMaterialDesc id=\"" + id + "\" materialIndex=\"" + Number(index) + "\"><dynamicFriction>" +
               Number(dynamic) + "</dynamicFriction><staticFriction>" + Number(fixed) +
               "</staticFriction><restitution>" + Number(restitution) + "</restitution></NxMaterialDesc>\n";
        return true;
    }

    bool Actor(const ZrXmlNode* actor, std::string& out)
    {
        std::string id, body = "none";
        Vec position;
        f32 mass = 0.0f, ccd = 0.0f, group = 0.0f, spin = -1.0f;
        u32 report = 0;
        if (!Only(actor, {"id", "body", "position", "mass", "ccd_threshold", "max_angular_velocity", "group",
                          "contact_report"}) ||
            !Text(actor, "id", id, true) || !Text(actor, "body", body) || !Vector(actor, "position", position) ||
            !Float(actor, "mass", mass) || !Float(actor, "ccd_threshold", ccd) ||
            !Float(actor, "max_angular_velocity", spin) ||
            !Whole(actor, "group", group, 0.0f, 65535.0f) || !ContactFlags(actor, "contact_report", report))
            return false;
        if (body != "none" && body != "dynamic" && body != "kinematic")
            return Fail(actor, "\"body\" is none, dynamic or kinematic");
        if (body == "none" && (Has(actor, "mass") || Has(actor, "ccd_threshold") || Has(actor, "max_angular_velocity")))
            return Fail(actor, "only an actor with a body has a \"mass\", a \"ccd_threshold\" or a "
                               "\"max_angular_velocity\"");
        if (Has(actor, "max_angular_velocity") && !(spin > 0.0f))
            return Fail(actor, "a \"max_angular_velocity\" above 0");
        out += "      <NxActorDesc id=\"" + id + "\" name=\"" + id + "\" hasBody=\"" +
               (body == "none" ? "false" : "true") + "\">\n        <globalPose>" + Translation(position) +
               "</globalPose>\n        <group>" + Number(group) + "</group>\n        <contactReportFlags>" +
               Hex(report) + "</contactReportFlags>\n";
        if (body != "none")
            out += "        <NxBodyDesc><mass>" + Number(mass) + "</mass><CCDMotionThreshold>" + Number(ccd) +
                   "</CCDMotionThreshold>" +
                   (Has(actor, "max_angular_velocity")
                        ? "<maxAngularVelocity>" + Number(spin) + "</maxAngularVelocity>"
                        : std::string()) +
                   "<NxBodyFlag id=\"flags\"><NX_BF_VISUALIZATION>true</NX_BF_VISUALIZATION>"
                   "<NX_BF_ENERGY_SLEEP_TEST>true</NX_BF_ENERGY_SLEEP_TEST>" +
                   std::string(body == "kinematic" ? "<NX_BF_KINEMATIC>true</NX_BF_KINEMATIC>" : "") +
                   "</NxBodyFlag></NxBodyDesc>\n";
        if (actor->GetChildCount() == 0)
            return Fail(actor, "an actor holds at least one shape");
        for (u32 i = 0; i < actor->GetChildCount(); ++i)
            if (!Count(actor->GetChild(i)) || !Shape(actor->GetChild(i), out))
                return false;
        m_kActorShapes[id] = actor->GetChildCount();
        out += "      </NxActorDesc>\n";
        return true;
    }

    bool Shape(const ZrXmlNode* shape, std::string& out)
    {
        const std::string kind = Name(shape);
        std::string name, material;
        u32 index = 0;
        if (!Text(shape, "name", name, true) || !Text(shape, "material", material, true))
            return false;
        const auto it = m_kMaterials.find(material);
        if (it == m_kMaterials.end())
            return Fail(shape, "the material \"" + material + "\" is not one of the scene's");
        index = it->second;
        if (kind == "plane") {
            Vec normal{0.0f, 0.0f, 1.0f};
            f32 d = 0.0f;
            if (!Only(shape, {"name", "material", "normal", "d"}) || !Vector(shape, "normal", normal) ||
                !Float(shape, "d", d))
                return false;
            if (!(Length(normal) > 0.0f))
                return Fail(shape, "a plane's normal has a length");
            normal = normal * (1.0f / Length(normal));
            out += ShapeElement("NxPlaneShapeDesc", "normal=\"" + Numbers({normal.x, normal.y, normal.z}) +
                                                        "\" d=\"" + Number(d) + "\"",
                                name, index, Vec(), false);
        } else if (kind == "box") {
            Vec center, size{1.0f, 1.0f, 1.0f};
            if (!Only(shape, {"name", "material", "center", "size"}) || !Vector(shape, "center", center) ||
                !Vector(shape, "size", size))
                return false;
            if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
                return Fail(shape, "a negative or zero size");
            out += Box(name, index, center, size);
        } else if (kind == "sphere") {
            Vec center;
            f32 radius = 0.5f;
            if (!Only(shape, {"name", "material", "center", "radius"}) || !Vector(shape, "center", center) ||
                !Float(shape, "radius", radius))
                return false;
            if (!(radius > 0.0f))
                return Fail(shape, "a negative or zero size");
            out += ShapeElement("NxSphereShapeDesc", "radius=\"" + Number(radius) + "\"", name, index, center, true);
        } else if (kind == "capsule") {
            Vec from, to{0.0f, 0.0f, 1.0f};
            f32 radius = 0.5f;
            if (!Only(shape, {"name", "material", "from", "to", "radius"}) || !Vector(shape, "from", from) ||
                !Vector(shape, "to", to) || !Float(shape, "radius", radius))
                return false;
            if (!(radius > 0.0f) || !(Length(to - from) > 0.0f))
                return Fail(shape, "a negative or zero size");
            out += Capsule(name, index, from, to, radius);
        } else if (kind == "convex") {
            Vec center;
            std::string mesh;
            if (!Only(shape, {"name", "material", "center", "mesh"}) || !Vector(shape, "center", center) ||
                !Text(shape, "mesh", mesh, true))
                return false;
            if (!m_kConvexMeshes.count(mesh))
                return Fail(shape, "the convex mesh \"" + mesh + "\" is not declared before its scene");
            out += ShapeElement("NxConvexShapeDesc", "meshData=\"" + mesh + "\"", name, index, center, true);
        } else {
            return Fail(shape, "a shape is a <plane>, <box>, <sphere>, <capsule> or <convex>");
        }
        return true;
    }

    // A convex mesh of its points and triangles, or, cooked, the "ZRCK" bytes of its hull as hex.
    bool ConvexMesh(const ZrXmlNode* mesh, std::string& out)
    {
        std::string id, cooked = "false";
        std::vector<f32> points, indices;
        if (!Only(mesh, {"id", "points", "triangles", "cooked"}) || !Text(mesh, "id", id, true) ||
            !List(mesh, "points", points) || !List(mesh, "triangles", indices) || !Text(mesh, "cooked", cooked))
            return false;
        if (cooked != "true" && cooked != "false")
            return Fail(mesh, "\"cooked\" is true or false");
        if (!m_kConvexMeshes.insert(id).second)
            return Fail(mesh, "a second convex mesh \"" + id + "\"");
        std::vector<u32> triangles;
        if (!Geometry(mesh, points, indices, 4, triangles))
            return false;
        out += "    <NxConvexMeshDesc id=\"" + id + "\">";
        if (cooked == "false") {
            out += GeometryText(points, triangles) + "</NxConvexMeshDesc>\n";
            return true;
        }
        std::string hex;
        if (!Cook(points, triangles, hex))
            return Fail(mesh, "the points of \"" + id + "\" make no hull");
        out += "<cookedData>" + hex + "</cookedData><cookedDataSize>" + std::to_string(hex.size() / 2) +
               "</cookedDataSize></NxConvexMeshDesc>\n";
        return true;
    }
    // A cloth mesh of its points and triangles, with a mass per vertex when "masses" is given.
    bool ClothMesh(const ZrXmlNode* mesh, std::string& out)
    {
        std::string id;
        std::vector<f32> points, indices, masses;
        if (!Only(mesh, {"id", "points", "triangles", "masses"}) || !Text(mesh, "id", id, true) ||
            !List(mesh, "points", points) || !List(mesh, "triangles", indices))
            return false;
        if (Has(mesh, "masses") && !List(mesh, "masses", masses))
            return false;
        if (!m_kClothMeshes.insert(id).second)
            return Fail(mesh, "a second cloth mesh \"" + id + "\"");
        std::vector<u32> triangles;
        if (!Geometry(mesh, points, indices, 3, triangles))
            return false;
        if (Has(mesh, "masses") && masses.size() != points.size() / 3)
            return Fail(mesh, "\"masses\" holds one mass per vertex");
        out += "    <NxClothMeshDesc id=\"" + id + "\"><NxSimpleTriangleMesh>" + GeometryText(points, triangles) +
               "</NxSimpleTriangleMesh>";
        // The reader wants both lists, empty for none.
        std::string numbers;
        for (f32 f : masses)
            numbers += (numbers.empty() ? "" : " ") + Number(f);
        out += "<vertexMasses>" + numbers + "</vertexMasses>";
        out += "<vertexFlags></vertexFlags></NxClothMeshDesc>\n";
        return true;
    }
    // A cloth of a declared cloth mesh, attached to shapes (or the core) of the scene's actors.
    bool Cloth(const ZrXmlNode* cloth, std::string& out)
    {
        std::string id, mesh;
        f32 thickness = 0.01f;
        if (!Only(cloth, {"id", "mesh", "thickness"}) || !Text(cloth, "id", id, true) ||
            !Text(cloth, "mesh", mesh, true) || !Float(cloth, "thickness", thickness))
            return false;
        if (!m_kClothMeshes.count(mesh))
            return Fail(cloth, "the cloth mesh \"" + mesh + "\" is not declared before its scene");
        if (!(thickness > 0.0f))
            return Fail(cloth, "a negative or zero size");
        out += "      <NxClothDesc id=\"" + id + "\" name=\"" + id + "\"><clothMesh>" + mesh + "</clothMesh><thickness>" +
               Number(thickness) + "</thickness>";
        for (u32 i = 0; i < cloth->GetChildCount(); ++i) {
            const ZrXmlNode* attach = cloth->GetChild(i);
            std::string actor, twoWay = "false", core = "false";
            f32 shape = 0.0f;
            if (!Count(attach))
                return false;
            if (Name(attach) != "attach")
                return Fail(attach, "only <attach> elements stand in <cloth>");
            if (!Only(attach, {"actor", "shape", "two_way", "core"}) || !Text(attach, "actor", actor, true) ||
                !Whole(attach, "shape", shape, 0.0f, 65535.0f) || !Text(attach, "two_way", twoWay) ||
                !Text(attach, "core", core))
                return false;
            if ((twoWay != "true" && twoWay != "false") || (core != "true" && core != "false"))
                return Fail(attach, "\"two_way\" and \"core\" are true or false");
            const auto it = m_kActorShapes.find(actor);
            if (it == m_kActorShapes.end())
                return Fail(attach, "the actor \"" + actor + "\" is not one of the scene's before the cloth");
            if (core == "false" && u32(shape) >= it->second)
                return Fail(attach, "the actor \"" + actor + "\" has no shape " + Number(shape));
            out += "<NxClothAttachDesc attachActor=\"" + actor + "\" attachShapeIndex=\"" + Number(shape) +
                   "\" twoWay=\"" + twoWay + "\"><core>" + core + "</core></NxClothAttachDesc>";
        }
        out += "</NxClothDesc>\n";
        return true;
    }
    // Whole x, y, z triples (at least the fewest vertices) and whole triples of indices of those vertices.
    bool Geometry(const ZrXmlNode* mesh, const std::vector<f32>& points, const std::vector<f32>& indices,
                  u32 fewest, std::vector<u32>& triangles)
    {
        if (points.size() < 3 * fewest || points.size() % 3 != 0)
            return Fail(mesh, "\"points\" holds at least " + std::to_string(fewest) + " whole x, y, z triples");
        if (indices.empty() || indices.size() % 3 != 0)
            return Fail(mesh, "\"triangles\" holds whole triples of indices");
        for (f32 f : indices) {
            if (f != std::floor(f) || f < 0.0f || f >= f32(points.size() / 3))
                return Fail(mesh, "\"triangles\" names vertices of the mesh only");
            triangles.push_back(u32(f));
        }
        return true;
    }
    static std::string GeometryText(const std::vector<f32>& points, const std::vector<u32>& triangles)
    {
        std::string numbers, whole;
        for (f32 f : points)
            numbers += (numbers.empty() ? "" : " ") + Number(f);
        for (u32 i : triangles)
            whole += (whole.empty() ? "" : " ") + std::to_string(i);
        return "<points>" + numbers + "</points><triangles>" + whole + "</triangles>";
    }
    static bool Cook(const std::vector<f32>& points, const std::vector<u32>& triangles, std::string& hex)
    {
        // Cooking reports to these only; it keeps no block past the call.
        class Heap : public NxUserAllocator
        {
        public:
            void* MallocDebug(size_t size, const char*, i32, const char*, i32) override { return std::malloc(size); }
            void* MallocDebug(size_t size, const char*, i32) override { return std::malloc(size); }
            void* Malloc(size_t size, i32) override { return std::malloc(size); }
            void* Malloc(size_t size) override { return std::malloc(size); }
            void* Realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
            void Free(void* memory) override { std::free(memory); }
            void Check() override {}
        } heap;
        class Quiet : public NxUserOutputStream
        {
        public:
            void ReportError(u32, const char*, const char*, i32) override {}
            u32 ReportAssertViolation(const char*, const char*, i32) override { return 0; }
            void Print(const char*) override {}
        } quiet;
        NxCookingInterface* cooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
        if (!cooking || !cooking->NxInitCooking(&heap, &quiet))
            return false;
        NxConvexMeshDesc desc;
        desc.numVertices = u32(points.size() / 3);
        desc.numTriangles = u32(triangles.size() / 3);
        desc.pointStrideBytes = 12;
        desc.triangleStrideBytes = 12;
        desc.points = points.data();
        desc.triangles = triangles.data();
        ZrPhysXMemoryStream bytes;
        const bool made = cooking->NxCookConvexMesh(desc, bytes);
        cooking->NxCloseCooking();
        if (!made)
            return false;
        static const char kDigits[] = "0123456789ABCDEF";
        for (u32 i = 0; i < bytes.GetSize(); ++i) {
            hex += kDigits[bytes.GetData()[i] >> 4];
            hex += kDigits[bytes.GetData()[i] & 15];
        }
        return true;
    }
    // A list of numbers, bounded by the element count.
    bool List(const ZrXmlNode* node, const char* name, std::vector<f32>& values)
    {
        std::string text;
        if (!Text(node, name, text, true))
            return false;
        values.assign(3 * ZrPhysXDescription::MAX_ELEMENTS, 0.0f);
        ZrString16 wide;
        wide.FromString8(ZrConstString8(text.c_str()));
        u32 count = 0;
        if (!ZrParseFloats16(wide.CStr(), values.data(), 0, u32(values.size()), &count))
            return Fail(node, "\"" + std::string(name) + "\" holds at most " + std::to_string(values.size()) +
                                  " numbers");
        values.resize(count);
        for (f32 f : values)
            if (!std::isfinite(f) || std::fabs(f) > 1e6f)
                return Fail(node, "\"" + std::string(name) + "\" holds a number beyond a million");
        return true;
    }

    // A goal's posts and bar of metal, its nets of thin boxes and its body at the back on the ground.
    bool Goal(const ZrXmlNode* goal, std::string& out)
    {
        std::string id, facing, metal, net;
        Vec line;
        f32 width = 7.32f, height = 2.44f, depth = 2.0f, radius = 0.06f;
        if (!Only(goal, {"id", "line", "facing", "width", "height", "depth", "post_radius", "metal", "net"}) ||
            !Text(goal, "id", id, true) || !Vector(goal, "line", line) || !Text(goal, "facing", facing, true) ||
            !Float(goal, "width", width) || !Float(goal, "height", height) || !Float(goal, "depth", depth) ||
            !Float(goal, "post_radius", radius) || !Text(goal, "metal", metal, true) || !Text(goal, "net", net, true))
            return false;
        Vec f;
        if (facing == "+x" || facing == "-x")
            f.x = facing[0] == '+' ? 1.0f : -1.0f;
        else if (facing == "+y" || facing == "-y")
            f.y = facing[0] == '+' ? 1.0f : -1.0f;
        else
            return Fail(goal, "\"facing\" is +x, -x, +y or -y");
        if (!(width > 0.0f && height > 0.0f && depth > 0.0f && radius > 0.0f))
            return Fail(goal, "a negative or zero size");
        const auto m = m_kMaterials.find(metal);
        const auto n = m_kMaterials.find(net);
        if (m == m_kMaterials.end() || n == m_kMaterials.end())
            return Fail(goal, "\"metal\" and \"net\" name materials of the scene");
        const Vec side{-f.y, f.x, 0.0f}, up{0.0f, 0.0f, 1.0f};
        // World sizes of a box lying along the facing, the side and up.
        auto Size = [&](f32 along, f32 across, f32 tall) {
            return f.x != 0.0f ? Vec{along, across, tall} : Vec{across, along, tall};
        };
        const f32 thin = 0.02f;
        const Vec back = line - f * depth;
        const Vec middle = line - f * (depth * 0.5f);
        out += "      <NxActorDesc id=\"" + id + "\" name=\"" + id + "\" hasBody=\"false\">\n        <group>2</group>\n";
        out += Capsule(id + "_PostLeft", m->second, line - side * (width * 0.5f), line - side * (width * 0.5f) + up * height,
                       radius);
        out += Capsule(id + "_PostRight", m->second, line + side * (width * 0.5f),
                       line + side * (width * 0.5f) + up * height, radius);
        out += Capsule(id + "_Bar", m->second, line - side * (width * 0.5f) + up * height,
                       line + side * (width * 0.5f) + up * height, radius);
        out += Box(id + "_NetLeft", n->second, middle - side * (width * 0.5f) + up * (height * 0.5f),
                   Size(depth, thin, height));
        out += Box(id + "_NetRight", n->second, middle + side * (width * 0.5f) + up * (height * 0.5f),
                   Size(depth, thin, height));
        out += Box(id + "_NetBack", n->second, back + up * (height * 0.5f), Size(thin, width, height));
        out += Box(id + "_NetRoof", n->second, middle + up * height, Size(depth, width, thin));
        out += Box(id + "_Body", m->second, back + up * radius, Size(2.0f * radius, width, 2.0f * radius));
        out += "      </NxActorDesc>\n";
        return true;
    }

    static std::string ShapeElement(const char* tag, const std::string& own, const std::string& name, u32 material,
                                    Vec center, bool posed, const std::string& pose = std::string())
    {
        std::string s = std::string("        <") + tag + " " + own + "><NxShapeDesc name=\"" + name + "\">";
        if (!pose.empty())
            s += "<localPose>" + pose + "</localPose>";
        else if (posed)
            s += "<localPose>" + Translation(center) + "</localPose>";
        s += "<materialIndex>" + std::to_string(material) + "</materialIndex></NxShapeDesc></" + tag + ">\n";
        return s;
    }
    static std::string Box(const std::string& name, u32 material, Vec center, Vec size)
    {
        return ShapeElement("NxBoxShapeDesc", "dimensions=\"" + Numbers({size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}) + "\"",
                            name, material, center, true);
    }
    // The capsule's axis is its local y: the pose turns y onto the segment and stands at its middle.
    static std::string Capsule(const std::string& name, u32 material, Vec from, Vec to, f32 radius)
    {
        const f32 length = Length(to - from);
        const Vec b = (to - from) * (1.0f / length);
        const Vec helper = std::fabs(b.x) < 0.9f ? Vec{1.0f, 0.0f, 0.0f} : Vec{0.0f, 1.0f, 0.0f};
        Vec c = Cross(helper, b);
        c = c * (1.0f / Length(c));
        const Vec a = Cross(b, c);
        return ShapeElement("NxCapsuleShapeDesc", "radius=\"" + Number(radius) + "\" height=\"" + Number(length) + "\"",
                            name, material, Vec(), true, Pose(a, b, c, (from + to) * 0.5f));
    }
    static std::string Hex(u32 value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", value);
        return text;
    }
    static std::string FlagChildren(u32 flags)
    {
        std::string s;
        for (const auto& k : kContactFlags)
            if (flags & k.m_uValue)
                s += std::string("<") + k.m_pFlag + ">true</" + k.m_pFlag + ">";
        return s;
    }

    bool ContactFlags(const ZrXmlNode* node, const char* name, u32& flags)
    {
        std::string text;
        if (!Text(node, name, text))
            return false;
        flags = 0;
        std::string word;
        for (char c : text + " ") {
            if (c != ' ') {
                word += c;
                continue;
            }
            if (word.empty())
                continue;
            bool known = false;
            for (const auto& k : kContactFlags)
                if (word == k.m_pName) {
                    flags |= k.m_uValue;
                    known = true;
                }
            if (!known)
                return Fail(node, "\"" + std::string(name) + "\" names contact flags: " + word + " is none");
            word.clear();
        }
        return true;
    }

    static std::string Name(const ZrXmlNode* node) { return ZrNarrow(node->GetName()).CStr(); }
    static bool Has(const ZrXmlNode* node, const char* name)
    {
        ZrString16 wide;
        wide.FromString8(ZrConstString8(name));
        return node->FindAttributeValue(wide) != nullptr;
    }
    bool Only(const ZrXmlNode* node, std::initializer_list<const char*> allowed)
    {
        for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
            const std::string attribute = ZrNarrow(node->GetAttributeAt(i)->m_strName).CStr();
            bool found = false;
            for (const char* name : allowed)
                found = found || attribute == name;
            if (!found)
                return Fail(node, "unknown attribute \"" + attribute + "\"");
        }
        return true;
    }
    bool Text(const ZrXmlNode* node, const char* name, std::string& out, bool required = false)
    {
        ZrString16 wide;
        wide.FromString8(ZrConstString8(name));
        const ZrString16* value = node->FindAttributeValue(wide);
        if (!value)
            return !required || Fail(node, std::string("missing \"") + name + "\"");
        out = ZrNarrow(*value).CStr();
        for (char c : out)
            if (c == '"' || c == '<' || c == '>' || c == '&')
                return Fail(node, std::string("\"") + name + "\" holds a character XML would escape");
        return true;
    }
    bool Floats(const ZrXmlNode* node, const char* name, f32* values, u32 count, bool required)
    {
        std::string text;
        if (!Text(node, name, text, required))
            return false;
        if (text.empty() && !Has(node, name))
            return true;
        ZrString16 wide;
        wide.FromString8(ZrConstString8(text.c_str()));
        if (!ZrParseFloats16(wide.CStr(), values, count, count))
            return Fail(node, "\"" + std::string(name) + "\" needs " + std::to_string(count) + " numbers");
        for (u32 i = 0; i < count; ++i)
            if (!std::isfinite(values[i]) || std::fabs(values[i]) > 1e6f)
                return Fail(node, "\"" + std::string(name) + "\" holds a number beyond a million");
        return true;
    }
    bool Float(const ZrXmlNode* node, const char* name, f32& value, bool required = false)
    {
        return Floats(node, name, &value, 1, required);
    }
    bool Vector(const ZrXmlNode* node, const char* name, Vec& value)
    {
        f32 v[3] = {value.x, value.y, value.z};
        if (!Floats(node, name, v, 3, false))
            return false;
        value = Vec{v[0], v[1], v[2]};
        return true;
    }
    bool Whole(const ZrXmlNode* node, const char* name, f32& value, f32 low, f32 high, bool required = false)
    {
        if (!Float(node, name, value, required))
            return false;
        if (value != std::floor(value) || value < low || value > high)
            return Fail(node, "\"" + std::string(name) + "\" is a whole number from " + Number(low) + " to " +
                                  Number(high));
        return true;
    }
    bool Count(const ZrXmlNode* node)
    {
        return ++m_uElements <= ZrPhysXDescription::MAX_ELEMENTS || Fail(node, "too many elements");
    }
    bool Fail(const ZrXmlNode* node, const std::string& reason)
    {
        m_strError = "<" + Name(node) + ">: " + reason;
        return false;
    }

    std::string& m_strError;
    std::map<std::string, u32> m_kMaterials;
    std::set<u32> m_kParameters;
    std::set<std::string> m_kConvexMeshes, m_kClothMeshes;
    std::map<std::string, u32> m_kActorShapes;
    u32 m_uElements = 0;
};
} // namespace

bool ZrPhysXDescription::Convert(const u8* bytes, u32 count, std::string& out, std::string& error)
{
    out.clear();
    error.clear();
    if (count > MAX_INPUT_BYTES) {
        error = "the description is too large";
        return false;
    }
    ZrRefPtr<ZrXmlNode> root = ZrToolParseDescription(bytes, count, error);
    if (!root)
        return false;
    Writer writer(error);
    if (!writer.Physics(root.Get(), out)) {
        out.clear();
        return false;
    }
    return true;
}
