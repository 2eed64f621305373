// ZrGroundsTool: the zrgrounds command; writes the club grounds' path graph (the level's "Mesh.bin") from the
// grounds' descriptions, and the path graph reader's fuzz seeds. The same inputs give the same bytes.
//
// zrgrounds GROUNDS.xml BUILDINGS_FOLDER LEVEL.xml OUT.bin
//   GROUNDS.xml: the grounds' scene description (the touchlines, the pitch rail, the car park and every
//   "NavCollide" box); BUILDINGS_FOLDER: the buildings' descriptions, each found by the base name of the scene file
//   its building entity in LEVEL.xml loads, placed at the entity's translation. Person nodes stand on a 2 m grid
//   inside the outer fence, none within a "NavCollide" box plus the obstacle margin, with 8-neighbour links of
//   Euclidean cost; the pitches, the small pitch and the running track round the main pitch carry their bits; one
//   door node (walkable drop area, 0xA) stands 1 m before each building's north face; a vehicle lane crosses the car
//   park, its ends vehicle homes, with a zebra crossing at the car park's middle.
// zrgrounds --seeds GROUNDS.xml BUILDINGS_FOLDER LEVEL.xml OUT_FOLDER
//   writes the fuzz seeds of the graph reader: the fixtures, the grounds' car park corner, a cut file and files with
//   an index, a neighbour and a slot at the limit.
#include "ai/ZrPathGraph.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "io/ZrMemStream.h"
#include "tests/ZrPathGraphFixtures.h"
#include "tools/ZrToolFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The obstacle margin of the path finder's obstacle marking: nodes this close to a box count as inside it.
constexpr f32 MARGIN = 0.35f;
constexpr f32 SPACING = 2.0f;
constexpr u32 PERSON = 0x2;
constexpr u32 VEHICLE = 0x4;
constexpr u32 DOOR = 0x2 | 0x8;
constexpr u32 PITCH = 0x20;
constexpr u32 SMALL_PITCH = 0x400;
constexpr u32 PARKING = 0x100;
constexpr u32 VEHICLE_HOME = 0x800;
constexpr u32 RUNNING_TRACK = 0x1000;
constexpr u32 ZEBRA = 0x2000000;

struct Box
{
    f32 c[3];
    f32 e[3];
    bool Contains(f32 x, f32 y, f32 z, f32 margin) const
    {
        return std::fabs(x - c[0]) <= e[0] + margin && std::fabs(y - c[1]) <= e[1] + margin &&
               std::fabs(z - c[2]) <= e[2] + margin;
    }
};

struct Rect
{
    f32 x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool set = false;
    bool Contains(f32 x, f32 y) const { return set && x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct Grounds
{
    std::vector<Box> boxes;
    Rect fence, mainPitch, trainingPitch, goaliePitch, rail, carPark;
    struct Building
    {
        std::string name;
        Box box;
    };
    std::vector<Building> buildings;
};

std::string Attr(const ZrXmlNode* node, const char* name)
{
    ZrString16 key;
    key.FromUtf8(name);
    ZrString16 value;
    return node->FindAttribute(key, value) ? std::string(ZrToUtf8(value).CStr()) : std::string();
}

std::string Name(const ZrXmlNode* node)
{
    return ZrToUtf8(node->GetName()).CStr();
}

std::vector<f32> Floats(const std::string& text)
{
    std::string clean = text;
    std::replace(clean.begin(), clean.end(), ',', ' ');
    std::istringstream in(clean);
    std::vector<f32> out;
    f32 v = 0.0f;
    while (in >> v)
        out.push_back(v);
    return out;
}

ZrRefPtr<ZrXmlNode> ParseFile(const std::string& path, std::string& error)
{
    std::string bytes;
    if (!ZrToolReadFile(path.c_str(), &bytes)) {
        error = path + ": cannot be read";
        return ZrRefPtr<ZrXmlNode>();
    }
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()), &line);
    if (!root)
        error = path + ": not well-formed XML (line " + std::to_string(line) + ")";
    return root;
}

Rect Bounds(const std::vector<f32>& points)
{
    Rect r;
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        if (!r.set) {
            r = {points[i], points[i + 1], points[i], points[i + 1], true};
            continue;
        }
        r.x0 = std::min(r.x0, points[i]);
        r.x1 = std::max(r.x1, points[i]);
        r.y0 = std::min(r.y0, points[i + 1]);
        r.y1 = std::max(r.y1, points[i + 1]);
    }
    return r;
}

// The "NavCollide" boxes under node, translated by the nodes above them (a rotated one is refused).
bool CollectBoxes(const ZrXmlNode* node, const f32 offset[3], std::vector<Box>& boxes, std::string& error)
{
    f32 here[3] = {offset[0], offset[1], offset[2]};
    const std::string name = Name(node);
    if (name == "node") {
        const std::vector<f32> t = Floats(Attr(node, "translation"));
        if (t.size() == 3)
            for (u32 k = 0; k < 3; ++k)
                here[k] += t[k];
    }
    if (name == "collision" && Attr(node, "group") == "NavCollide") {
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* volume = node->GetChild(i);
            if (Name(volume) != "box") {
                error = "a \"NavCollide\" volume that is not a box";
                return false;
            }
            const std::vector<f32> c = Floats(Attr(volume, "center"));
            const std::vector<f32> e = Floats(Attr(volume, "extents"));
            Box box{{here[0], here[1], here[2]}, {1.0f, 1.0f, 1.0f}};
            for (u32 k = 0; k < 3; ++k) {
                if (c.size() == 3)
                    box.c[k] += c[k];
                if (e.size() == 3)
                    box.e[k] = e[k];
            }
            boxes.push_back(box);
        }
        return true;
    }
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (Name(child) == "node" && !Attr(child, "rotation").empty()) {
            std::vector<Box> inside;
            const f32 zero[3] = {0.0f, 0.0f, 0.0f};
            if (!CollectBoxes(child, zero, inside, error))
                return false;
            if (!inside.empty()) {
                error = "a \"NavCollide\" box under the rotated node \"" + Attr(child, "name") + "\"";
                return false;
            }
            continue;
        }
        if (!CollectBoxes(child, here, boxes, error))
            return false;
    }
    return true;
}

// The grounds' outlines and planes by the names the description gives them.
void CollectShapes(const ZrXmlNode* node, Grounds& grounds)
{
    const std::string name = Attr(node, "name");
    const std::string kind = Name(node);
    if (kind == "outline" && name == "OuterFence")
        grounds.fence = Bounds(Floats(Attr(node, "points")));
    else if (kind == "outline" && name == "PitchRail")
        grounds.rail = Bounds(Floats(Attr(node, "points")));
    else if (kind == "lines" && name == "MainPitch_Touchlines")
        grounds.mainPitch = Bounds(Floats(Attr(node, "points")));
    else if (kind == "lines" && name == "TrainingPitch_Touchlines")
        grounds.trainingPitch = Bounds(Floats(Attr(node, "points")));
    else if (kind == "lines" && name == "GoaliePitch_Touchlines")
        grounds.goaliePitch = Bounds(Floats(Attr(node, "points")));
    else if (kind == "plane" && name == "CarParkMesh") {
        const std::vector<f32> c = Floats(Attr(node, "center"));
        const std::vector<f32> s = Floats(Attr(node, "size"));
        if (c.size() >= 2 && s.size() == 2)
            grounds.carPark = {c[0] - s[0] / 2, c[1] - s[1] / 2, c[0] + s[0] / 2, c[1] + s[1] / 2, true};
    }
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        CollectShapes(node->GetChild(i), grounds);
}

// Each building entity of the level: its name, its translation and the base name of its active scene file.
void CollectBuildingEntities(const ZrXmlNode* node, std::vector<std::pair<std::string, std::vector<f32>>>& places,
                             std::vector<std::string>& scenes)
{
    if (Name(node) == "object" && Attr(node, "class") == "ZrBuildingEntity") {
        std::vector<f32> t;
        std::string scene;
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            if (Name(child) == "translation")
                t = Floats(Attr(child, "value"));
            if (Name(child) == "scene_object")
                for (u32 k = 0; k < child->GetChildCount(); ++k)
                    if (Name(child->GetChild(k)) == "active")
                        scene = Attr(child->GetChild(k), "path");
        }
        const size_t slash = scene.find_last_of("\\/");
        std::string base = slash == std::string::npos ? scene : scene.substr(slash + 1);
        if (base.size() > 4 && base.compare(base.size() - 4, 4, ".esf") == 0)
            base.resize(base.size() - 4);
        places.push_back({Attr(node, "name"), t});
        scenes.push_back(base);
        return;
    }
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        CollectBuildingEntities(node->GetChild(i), places, scenes);
}

bool ReadGrounds(const std::string& groundsPath, const std::string& buildings, const std::string& levelPath,
                 Grounds& grounds, std::string& error)
{
    ZrRefPtr<ZrXmlNode> root = ParseFile(groundsPath, error);
    if (!root)
        return false;
    const f32 zero[3] = {0.0f, 0.0f, 0.0f};
    if (!CollectBoxes(root.Get(), zero, grounds.boxes, error))
        return false;
    CollectShapes(root.Get(), grounds);
    if (!grounds.fence.set || !grounds.mainPitch.set || !grounds.rail.set || !grounds.carPark.set) {
        error = groundsPath + ": the outer fence, the pitch rail, the main pitch's touchlines or the car park is missing";
        return false;
    }
    ZrRefPtr<ZrXmlNode> level = ParseFile(levelPath, error);
    if (!level)
        return false;
    std::vector<std::pair<std::string, std::vector<f32>>> places;
    std::vector<std::string> scenes;
    CollectBuildingEntities(level.Get(), places, scenes);
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].second.size() != 3) {
            error = levelPath + ": the building \"" + places[i].first + "\" has no translation";
            return false;
        }
        // A building whose look is an upgrade's version switched in elsewhere keeps no obstacle of its own: the
        // people train inside it.
        if (scenes[i].empty())
            continue;
        const std::string description = buildings + "/" + scenes[i] + ".xml";
        ZrRefPtr<ZrXmlNode> building = ParseFile(description, error);
        if (!building)
            return false;
        std::vector<Box> boxes;
        if (!CollectBoxes(building.Get(), places[i].second.data(), boxes, error))
            return false;
        if (boxes.empty()) {
            error = description + ": no \"NavCollide\" box";
            return false;
        }
        for (const Box& box : boxes)
            grounds.boxes.push_back(box);
        grounds.buildings.push_back({places[i].first, boxes.front()});
    }
    return true;
}

struct Builder
{
    std::vector<ZrPathGraphFixtureNode> nodes;
    std::vector<ZrPathGraphFixtureLink> links;

    u16 Add(f32 x, f32 y, u32 status)
    {
        nodes.push_back({x, y, status});
        return u16(nodes.size() - 1);
    }
    void Link(u16 a, u16 b)
    {
        links.push_back({a, b, -1.0f});
        links.push_back({b, a, -1.0f});
    }
};

bool Blocked(const Grounds& grounds, f32 x, f32 y, f32 margin)
{
    for (const Box& box : grounds.boxes)
        if (box.Contains(x, y, 0.0f, margin))
            return true;
    return false;
}

// The grounds' graph, or an empty one (with the error) when more than 65,535 nodes would be needed.
bool BuildGraph(const Grounds& grounds, const Rect* window, ZrPathGraph& graph, std::string& error)
{
    Builder b;
    const Rect& fence = grounds.fence;
    const u32 columns = u32(std::floor((fence.x1 - fence.x0) / SPACING));
    const u32 rows = u32(std::floor((fence.y1 - fence.y0) / SPACING));
    const f32 laneY = grounds.carPark.y0 + (grounds.carPark.y1 - grounds.carPark.y0) / 2.0f - 1.0f;
    std::vector<i32> grid(size_t(columns) * rows, -1);
    auto at = [&](u32 c, u32 r) { return ZrPathGraphFixtureNode{fence.x0 + SPACING * (f32(c) + 0.5f), fence.y0 + SPACING * (f32(r) + 0.5f), 0}; };
    for (u32 r = 0; r < rows; ++r) {
        for (u32 c = 0; c < columns; ++c) {
            const ZrPathGraphFixtureNode p = at(c, r);
            if (window && !window->Contains(p.m_fX, p.m_fY))
                continue;
            if (Blocked(grounds, p.m_fX, p.m_fY, MARGIN))
                continue;
            // People keep off the car park's lane but at its crossing.
            if (grounds.carPark.Contains(p.m_fX, p.m_fY) && std::fabs(p.m_fY - laneY) < 1.5f)
                continue;
            u32 status = PERSON;
            if (grounds.mainPitch.Contains(p.m_fX, p.m_fY) || grounds.trainingPitch.Contains(p.m_fX, p.m_fY))
                status |= PITCH;
            else if (grounds.goaliePitch.Contains(p.m_fX, p.m_fY))
                status |= SMALL_PITCH;
            else if (grounds.rail.Contains(p.m_fX, p.m_fY))
                status |= RUNNING_TRACK;
            else if (grounds.carPark.Contains(p.m_fX, p.m_fY))
                status |= PARKING;
            grid[size_t(r) * columns + c] = b.Add(p.m_fX, p.m_fY, status);
        }
    }
    // 8-neighbour links, leaving out a diagonal whose middle lies in a box.
    for (u32 r = 0; r < rows; ++r) {
        for (u32 c = 0; c < columns; ++c) {
            const i32 a = grid[size_t(r) * columns + c];
            if (a < 0)
                continue;
            const i32 steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
            for (const auto& step : steps) {
                const i32 nc = i32(c) + step[0], nr = i32(r) + step[1];
                if (nc < 0 || nr < 0 || nc >= i32(columns) || nr >= i32(rows))
                    continue;
                const i32 n = grid[size_t(nr) * columns + u32(nc)];
                if (n < 0)
                    continue;
                const f32 mx = (b.nodes[a].m_fX + b.nodes[n].m_fX) / 2, my = (b.nodes[a].m_fY + b.nodes[n].m_fY) / 2;
                if (Blocked(grounds, mx, my, 0.0f))
                    continue;
                b.Link(u16(a), u16(n));
            }
        }
    }
    const size_t gridCount = b.nodes.size();
    auto linkAround = [&](u16 node, f32 radius) {
        for (size_t k = 0; k < gridCount; ++k) {
            const f32 dx = b.nodes[k].m_fX - b.nodes[node].m_fX, dy = b.nodes[k].m_fY - b.nodes[node].m_fY;
            if (dx * dx + dy * dy <= radius * radius && !Blocked(grounds, b.nodes[node].m_fX + dx / 2, b.nodes[node].m_fY + dy / 2, 0.0f))
                b.Link(node, u16(k));
        }
    };
    // A door node 1 m before each building's north face.
    for (const Grounds::Building& building : grounds.buildings) {
        const f32 x = building.box.c[0], y = building.box.c[1] + building.box.e[1] + MARGIN + 0.65f;
        if (window && !window->Contains(x, y))
            continue;
        if (Blocked(grounds, x, y, MARGIN)) {
            error = "the door of \"" + building.name + "\" lies in an obstacle";
            return false;
        }
        linkAround(b.Add(x, y, DOOR), 2.3f);
    }
    // The car park's lane from west to east, its ends vehicle homes; the crossing at the middle.
    const Rect& park = grounds.carPark;
    const f32 middle = park.x0 + (park.x1 - park.x0) / 2.0f;
    i32 previous = -1;
    for (f32 x = park.x0 + 1.0f; x <= park.x1 - 1.0f + 1e-3f; x += SPACING) {
        if (window && !window->Contains(x, laneY))
            continue;
        const bool end = x < park.x0 + 2.0f || x > park.x1 - 2.0f;
        const bool crossing = std::fabs(x - middle) < SPACING / 2;
        const u16 lane = b.Add(x, laneY, VEHICLE | (end ? VEHICLE_HOME : 0u) | (crossing ? ZEBRA | PERSON : 0u));
        if (previous >= 0)
            b.Link(u16(previous), lane);
        previous = lane;
        if (crossing) {
            for (const f32 side : {-1.5f, 1.5f}) {
                const u16 approach = b.Add(x, laneY + side, ZEBRA | PERSON);
                b.Link(lane, approach);
                linkAround(approach, 2.6f);
            }
        }
    }
    if (b.nodes.size() > 65535) {
        error = "the grounds need " + std::to_string(b.nodes.size()) + " nodes, more than 65,535";
        return false;
    }
    graph = ZrMakeFixtureGraph(b.nodes, b.links);
    return true;
}

bool Write(const std::string& path, const std::string& bytes)
{
    if (!ZrToolWriteFile(path, std::vector<u8>(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "zrgrounds: %s cannot be written\n", path.c_str());
        return false;
    }
    return true;
}

template <typename T> std::string Patched(std::string bytes, size_t offset, T value)
{
    std::memcpy(&bytes[offset], &value, sizeof(T));
    return bytes;
}

int WriteSeeds(const Grounds& grounds, const std::string& folder)
{
    // The car park's corner of the grounds: lane, crossing, parking and path nodes.
    const Rect corner{grounds.carPark.x0 - 4.0f, grounds.carPark.y0, grounds.carPark.x0 + 20.0f,
                      grounds.carPark.y1, true};
    ZrPathGraph park;
    std::string error;
    if (!BuildGraph(grounds, &corner, park, error)) {
        std::fprintf(stderr, "zrgrounds: %s\n", error.c_str());
        return 1;
    }
    const std::string two = ZrPathGraphBytes(ZrFixtureTwoNodes());
    const std::pair<const char*, std::string> seeds[] = {
        {"seed-two-nodes", two},
        {"seed-gym-grid", ZrPathGraphBytes(ZrFixtureGymGrid())},
        {"seed-road", ZrPathGraphBytes(ZrFixtureRoad())},
        {"seed-car-park", ZrPathGraphBytes(park)},
        {"seed-empty", std::string(2, '\0')},
        {"seed-cut", two.substr(0, 40)},
        {"seed-index-at-capacity", Patched<u16>(two, 2, 2)},
        {"seed-neighbour-at-capacity", Patched<u16>(two, 40, 2)},
        {"seed-slot-past-the-node", Patched<u8>(two, 42, 1)},
    };
    for (const auto& seed : seeds)
        if (!Write(folder + "/" + seed.first, seed.second))
            return 1;
    std::printf("zrgrounds: %zu seeds\n", sizeof(seeds) / sizeof(seeds[0]));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const bool seeds = argc == 6 && std::strcmp(argv[1], "--seeds") == 0;
    if (argc != 5 && !seeds) {
        std::fprintf(stderr, "usage: zrgrounds [--seeds] GROUNDS.xml BUILDINGS_FOLDER LEVEL.xml OUT\n");
        return 2;
    }
    ZrLogger::Create();
    char** args = argv + (seeds ? 2 : 1);
    Grounds grounds;
    std::string error;
    if (!ReadGrounds(args[0], args[1], args[2], grounds, error)) {
        std::fprintf(stderr, "zrgrounds: %s\n", error.c_str());
        return 1;
    }
    if (seeds)
        return WriteSeeds(grounds, args[3]);
    ZrPathGraph graph;
    if (!BuildGraph(grounds, nullptr, graph, error)) {
        std::fprintf(stderr, "zrgrounds: %s\n", error.c_str());
        return 1;
    }
    if (!Write(args[3], ZrPathGraphBytes(graph)))
        return 1;
    std::printf("zrgrounds: %u nodes, %zu obstacle boxes, %zu doors\n", u32(graph.GetCapacity()), grounds.boxes.size(),
                grounds.buildings.size());
    return 0;
}
