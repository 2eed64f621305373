// ZrEsfArt tests: the game's own scenes in the build tree's data folder. Every scene file a level document names
// loads through the scene-file manager without an error line, with the root node the document asks for and with
// every texture it names painted; the pitches' lines lie where the pitch utility puts corners, posts, boxes and
// spots; the generated art stays small.
#include "app/ZrErrorContext.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrPitchUtility.h"
#include "scene/ZrMesh.h"
#include "scene/ZrMeshCollection.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tools/esf/ZrEsfArtFixture.h"
#include "tools/ZrToolFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Every scene file named by a level document: the quoted values ending in ".esf", with the root asked beside them.
struct SceneReference
{
    std::string m_strDocument;
    std::string m_strScene;
    std::string m_strRoot;
};

std::vector<SceneReference> LevelSceneReferences()
{
    std::vector<SceneReference> found;
    const std::regex value("\"([^\"]*\\.esf)\"(\\s+root=\"([^\"]*)\")?");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(BTV_GAMEDATA_DIR) / "Level")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        std::string text;
        EXPECT_TRUE(ZrToolReadFile(entry.path().string().c_str(), &text));
        for (auto it = std::sregex_iterator(text.begin(), text.end(), value); it != std::sregex_iterator(); ++it)
            found.push_back({entry.path().string(), (*it)[1].str(), (*it)[3].str()});
    }
    return found;
}

std::string NativePath(std::string name)
{
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return std::string(BTV_GAMEDATA_DIR) + "/" + name;
}

void CollectTextures(EnAVObject* object, std::set<std::string>& names)
{
    if (!object)
        return;
    if (auto* texturing = static_cast<EnTexturingProperty*>(object->GetProperty(EnProperty::TEXTURING)))
        if (EnTexturingProperty::Map* base = texturing->GetMap(EnTexturingProperty::BASE_INDEX))
            if (auto* texture = EnDynamicCast<EnSourceTexture>(base->GetTexture()))
                names.insert(texture->GetFileName().GetString());
    if (EnNode* node = EnDynamicCast<EnNode>(object))
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            CollectTextures(node->GetAt(i), names);
}

using ZrEsfArtTest = ZrEsfArtFixture;

// The centre lines of a lines node's quads (each quad a segment stretched by half its width at both ends).
struct Segment
{
    f32 m_afA[2];
    f32 m_afB[2];
};

std::vector<Segment> LineSegments(EnNode* lines)
{
    std::vector<Segment> segments;
    for (u32 i = 0; i < lines->GetArrayCount(); ++i) {
        // The strips' quads; their middles, drawn as line segments, lie inside them.
        EnMesh* mesh = EnDynamicCast<EnMesh>(lines->GetAt(i));
        if (!mesh || mesh->GetPrimitiveType() != EnMesh::PRIMITIVE_TRIANGLES)
            continue;
        EnDataStreamRef* ref = mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0);
        EXPECT_TRUE(ref) << mesh->GetName().GetString();
        if (!ref)
            continue;
        const f32* p = static_cast<const f32*>(ref->GetDataStream()->Lock(EnDataStream::LOCK_READ));
        const u32 count = ref->GetDataStream()->GetCount();
        for (u32 q = 0; q + 3 < count; q += 4) {
            const f32* a = p + 3 * q;
            const f32* b = a + 3;
            const f32* c = a + 6;
            const f32* d = a + 9;
            Segment s{{(a[0] + d[0]) / 2, (a[1] + d[1]) / 2}, {(b[0] + c[0]) / 2, (b[1] + c[1]) / 2}};
            // Undo the half-width stretch at each end.
            const f32 dx = s.m_afB[0] - s.m_afA[0], dy = s.m_afB[1] - s.m_afA[1];
            const f32 length = std::sqrt(dx * dx + dy * dy);
            const f32 half = std::sqrt((a[0] - d[0]) * (a[0] - d[0]) + (a[1] - d[1]) * (a[1] - d[1])) / 2;
            if (length > 2 * half) {
                s.m_afA[0] += dx / length * half;
                s.m_afA[1] += dy / length * half;
                s.m_afB[0] -= dx / length * half;
                s.m_afB[1] -= dy / length * half;
            }
            segments.push_back(s);
        }
        ref->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    }
    return segments;
}

f32 Distance(const std::vector<Segment>& segments, f32 x, f32 y)
{
    f32 best = 1e9f;
    for (const Segment& s : segments) {
        const f32 dx = s.m_afB[0] - s.m_afA[0], dy = s.m_afB[1] - s.m_afA[1];
        const f32 length2 = dx * dx + dy * dy;
        f32 t = length2 > 0 ? ((x - s.m_afA[0]) * dx + (y - s.m_afA[1]) * dy) / length2 : 0.0f;
        t = std::fmin(1.0f, std::fmax(0.0f, t));
        const f32 ex = s.m_afA[0] + t * dx - x, ey = s.m_afA[1] + t * dy - y;
        best = std::fmin(best, std::sqrt(ex * ex + ey * ey));
    }
    return best;
}

// An axis-aligned footprint on the ground (metres, x and y).
struct Footprint
{
    f32 m_fX0 = 1e9f, m_fY0 = 1e9f, m_fX1 = -1e9f, m_fY1 = -1e9f;

    void Add(f32 x, f32 y)
    {
        m_fX0 = std::fmin(m_fX0, x);
        m_fY0 = std::fmin(m_fY0, y);
        m_fX1 = std::fmax(m_fX1, x);
        m_fY1 = std::fmax(m_fY1, y);
    }
    bool Holds(f32 x, f32 y) const { return x >= m_fX0 && x <= m_fX1 && y >= m_fY0 && y <= m_fY1; }
};

// How far apart two footprints lie along the axis that parts them most: negative where they overlap.
f32 Gap(const Footprint& a, const Footprint& b)
{
    return std::fmax(std::fmax(b.m_fX0 - a.m_fX1, a.m_fX0 - b.m_fX1), std::fmax(b.m_fY0 - a.m_fY1, a.m_fY0 - b.m_fY1));
}

std::vector<f32> Floats(const ZrXmlNode* node, const char16_t* name)
{
    std::vector<f32> values;
    ZrString16 text;
    if (!node->FindAttribute(ZrString16(name), text))
        return values;
    const ZrString8 utf8 = ZrToUtf8(text);
    const char* at = utf8.CStr();
    char* end = nullptr;
    for (f32 v = std::strtof(at, &end); end != at; v = std::strtof(at, &end)) {
        values.push_back(v);
        at = end;
    }
    return values;
}

bool Named(const ZrXmlNode* node, const char* name)
{
    ZrString16 text;
    return node->FindAttribute(ZrString16(u"name"), text) && ZrToUtf8(text) == ZrString8(name);
}

const ZrXmlNode* FindNamed(const ZrXmlNode* node, const char* name)
{
    if (Named(node, name))
        return node;
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        if (const ZrXmlNode* found = FindNamed(node->GetChild(i), name))
            return found;
    return nullptr;
}

ZrRefPtr<ZrXmlNode> ParseSource(const char* path)
{
    std::string text;
    EXPECT_TRUE(ZrToolReadFile(path, &text)) << path;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    EXPECT_TRUE(root) << path << " line " << line;
    return root;
}

// A mesh's world footprint: the bounds of its vertices.
bool MeshFootprint(EnNode* grounds, const char* name, Footprint& out)
{
    EnMesh* mesh = EnDynamicCast<EnMesh>(grounds->GetObjectByName(EnFixedString(name)));
    EnDataStreamRef* ref = mesh ? mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0) : nullptr;
    if (!ref)
        return false;
    const f32* p = static_cast<const f32*>(ref->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    for (u32 v = 0; v < ref->GetDataStream()->GetCount(); ++v) {
        const EnPoint3 at = mesh->GetWorldTransform().TransformPoint(EnPoint3(p[3 * v], p[3 * v + 1], p[3 * v + 2]));
        out.Add(at.m_fX, at.m_fY);
    }
    ref->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    return out.m_fX0 < out.m_fX1 && out.m_fY0 < out.m_fY1;
}
} // namespace

TEST_F(ZrEsfArtTest, EverySceneALevelDocumentNamesLoadsWithItsRootAndTextures)
{
    const std::vector<SceneReference> references = LevelSceneReferences();
    ASSERT_FALSE(references.empty());
    bool sawGrounds = false;
    for (const SceneReference& reference : references) {
        SCOPED_TRACE(reference.m_strDocument + ": " + reference.m_strScene);
        ForgetLogged();
        ZrString16 name;
        name.FromUtf8(reference.m_strScene.c_str());
        ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(ZrPath(name));
        ASSERT_TRUE(esf);
        ASSERT_GT(esf->GetObjectCount(), 0u);
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uLogMark), "");
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, m_uLogMark), "");
        if (!reference.m_strRoot.empty()) {
            bool rooted = false;
            for (u32 i = 0; i < esf->GetObjectCount(); ++i)
                if (EnNode* top = EnDynamicCast<EnNode>(esf->GetObjectAt(i)))
                    rooted = rooted || top->GetObjectByName(EnFixedString(reference.m_strRoot.c_str()));
            EXPECT_TRUE(rooted) << reference.m_strRoot;
        }
        sawGrounds = sawGrounds || reference.m_strScene == "Level\\Playground_Riverside\\Scenes\\Riverside.esf";
        // No test scene: every scene a level names is one the build writes from a description of gamedata/Art/.
        std::string written = reference.m_strScene;
        std::replace(written.begin(), written.end(), '\\', '/');
        EXPECT_NE(("|" + std::string(BTV_ART_SCENES) + "|").find("|" + written + "|"), std::string::npos)
            << "not written from gamedata/Art/";

        // The textures it names, read from the file as stored, are painted files of the data folder.
        std::string bytes;
        ASSERT_TRUE(ZrToolReadFile(NativePath(reference.m_strScene).c_str(), &bytes));
        EnStream stream;
        ASSERT_TRUE(EnLoadObjects(stream, std::vector<u8>(bytes.begin(), bytes.end()))) << stream.GetLastErrorMessage();
        std::set<std::string> textures;
        for (u32 i = 0; i < stream.GetObjectCount(); ++i)
            CollectTextures(EnDynamicCast<EnAVObject>(stream.GetObjectAt(i)), textures);
        for (const std::string& texture : textures)
            EXPECT_TRUE(fs::is_regular_file(NativePath(texture))) << texture;
    }
    EXPECT_TRUE(sawGrounds);
}

TEST_F(ZrEsfArtTest, ThePitchLinesLieOnThePitchUtilitysPoints)
{
    std::string text;
    ASSERT_TRUE(ZrToolReadFile(BTV_GAMEDATA_SOURCE_DIR "/Scripts/PitchInfo/PitchesInfo.xml", &text));
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    ASSERT_TRUE(root);
    std::string bytes;
    ASSERT_TRUE(ZrToolReadFile(BTV_GAMEDATA_DIR "/Level/Playground_Riverside/Scenes/Riverside.esf", &bytes));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, std::vector<u8>(bytes.begin(), bytes.end()))) << stream.GetLastErrorMessage();
    EnNode* grounds = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
    ASSERT_TRUE(grounds);

    const struct
    {
        const char* m_pPitch;
        const char* m_pLines;
    } pitches[] = {{"BigPitch", "MainPitch_Lines"}, {"SmallPitch", "TrainingPitch_Lines"},
                   {"GoaliePitch", "GoaliePitch_Lines"}};
    for (const auto& row : pitches) {
        SCOPED_TRACE(row.m_pPitch);
        ZrPitchInfo info;
        bool parsed = false;
        for (u32 i = 0; i < root->GetChildCount() && !parsed; ++i) {
            ZrString16 name;
            if (root->GetChild(i)->FindAttribute(ZrString16(u"name"), name) && ZrToUtf8(name) == ZrString8(row.m_pPitch))
                parsed = ZrPitchUtility::ParsePitch(root->GetChild(i), info);
        }
        ASSERT_TRUE(parsed);
        EnNode* lines = EnDynamicCast<EnNode>(grounds->GetObjectByName(EnFixedString(row.m_pLines)));
        ASSERT_TRUE(lines);
        const std::vector<Segment> segments = LineSegments(lines);
        ASSERT_FALSE(segments.empty());

        // Points on a line: the touch and goal lines' ends, the corners, posts, boxes and six-yard boxes.
        std::vector<u32> onLine = {ZrPitchInfo::POINT_TOUCH_LINE_A, ZrPitchInfo::POINT_TOUCH_LINE_B,
                                   ZrPitchInfo::POINT_CORNER_1,     ZrPitchInfo::POINT_CORNER_2,
                                   ZrPitchInfo::POINT_CORNER_3,     ZrPitchInfo::POINT_CORNER_4};
        const u32 side0 = ZrPitchInfo::POINT_SIDE_0;
        const u32 side1 = ZrPitchInfo::POINT_SIDE_1;
        for (u32 side : {side0, side1})
            for (u32 offset = ZrPitchInfo::SIDE_RIGHT_POST; offset < ZrPitchInfo::SIDE_BLOCK_POINTS; ++offset)
                if (offset != ZrPitchInfo::SIDE_PENALTY_SPOT)
                    onLine.push_back(side + offset);
        onLine.push_back(side0 + ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        onLine.push_back(side1 + ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        for (u32 point : onLine)
            EXPECT_LE(Distance(segments, info.m_akPoints[point].m_fX, info.m_akPoints[point].m_fY), 0.01f)
                << "point " << point << " at " << info.m_akPoints[point].m_fX << " " << info.m_akPoints[point].m_fY;
        // The centre and the penalty spots are painted discs round them.
        for (u32 point : {u32(ZrPitchInfo::POINT_CENTRE), side0 + ZrPitchInfo::SIDE_PENALTY_SPOT,
                          side1 + ZrPitchInfo::SIDE_PENALTY_SPOT})
            EXPECT_LE(Distance(segments, info.m_akPoints[point].m_fX, info.m_akPoints[point].m_fY), 0.07f)
                << "spot " << point;
        // The centre circle: a point of it at the radius from the centre, along the length and across.
        const f32 radius = info.m_afDimensions[ZrPitchInfo::CENTER_CIRCLE_RADIUS];
        const ZrVec3& centre = info.m_akPoints[ZrPitchInfo::POINT_CENTRE];
        for (const auto& [dx, dy] : {std::pair<f32, f32>{radius, 0.0f}, {0.0f, radius}, {-radius, 0.0f}, {0.0f, -radius}})
            EXPECT_LE(Distance(segments, centre.m_fX + dx, centre.m_fY + dy), 0.01f);
        // And nothing painted off the lines: the pitch's middle between circle and box is clean.
        EXPECT_GT(Distance(segments, centre.m_fX + radius / 2, centre.m_fY + radius / 2), 0.5f);
    }
}

// The grounds' flat surfaces (terrain, grass, gravel, asphalt, water): each lies level, and no two whose footprints
// overlap lie within a centimetre of each other's height, where the depth test would pick either by rounding and
// the overlap would flicker as the camera moves. Every one of them is an axis-aligned rectangle, so its vertices'
// bounds are its footprint.
TEST_F(ZrEsfArtTest, NoTwoOverlappingGroundSurfacesOfTheGroundsLieAtOneHeight)
{
    std::string bytes;
    ASSERT_TRUE(ZrToolReadFile(BTV_GAMEDATA_DIR "/Level/Playground_Riverside/Scenes/Riverside.esf", &bytes));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, std::vector<u8>(bytes.begin(), bytes.end()))) << stream.GetLastErrorMessage();
    EnNode* grounds = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
    ASSERT_TRUE(grounds);
    grounds->Update(0.0f);

    struct Surface
    {
        const char* m_pMesh;
        f32 m_afMin[3], m_afMax[3];
    } surfaces[] = {{"TerrainMesh", {}, {}},           {"MainPitch_GrassMesh", {}, {}},
                    {"TrainingPitch_GrassMesh", {}, {}}, {"GoaliePitch_GrassMesh", {}, {}},
                    {"Path_South", {}, {}},            {"Path_West", {}, {}},
                    {"CarParkMesh", {}, {}},           {"RiverMesh", {}, {}}};
    for (Surface& surface : surfaces) {
        SCOPED_TRACE(surface.m_pMesh);
        EnMesh* mesh = EnDynamicCast<EnMesh>(grounds->GetObjectByName(EnFixedString(surface.m_pMesh)));
        ASSERT_TRUE(mesh);
        EnDataStreamRef* ref = mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0);
        ASSERT_TRUE(ref);
        const f32* p = static_cast<const f32*>(ref->GetDataStream()->Lock(EnDataStream::LOCK_READ));
        const u32 count = ref->GetDataStream()->GetCount();
        ASSERT_GE(count, 4u);
        for (u32 c = 0; c < 3; ++c) {
            surface.m_afMin[c] = 1e9f;
            surface.m_afMax[c] = -1e9f;
        }
        for (u32 v = 0; v < count; ++v) {
            const EnPoint3 at =
                mesh->GetWorldTransform().TransformPoint(EnPoint3(p[3 * v], p[3 * v + 1], p[3 * v + 2]));
            const f32 xyz[3] = {at.m_fX, at.m_fY, at.m_fZ};
            for (u32 c = 0; c < 3; ++c) {
                surface.m_afMin[c] = std::fmin(surface.m_afMin[c], xyz[c]);
                surface.m_afMax[c] = std::fmax(surface.m_afMax[c], xyz[c]);
            }
        }
        ref->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
        EXPECT_LT(surface.m_afMax[2] - surface.m_afMin[2], 1e-4f) << "level";
    }
    // The reading itself: the main pitch's grass, 111 x 74 m about the centre spot.
    EXPECT_NEAR(surfaces[1].m_afMin[0], -55.5f, 1e-3f);
    EXPECT_NEAR(surfaces[1].m_afMax[1], 37.0f, 1e-3f);

    for (u32 i = 0; i < std::size(surfaces); ++i)
        for (u32 j = i + 1; j < std::size(surfaces); ++j) {
            const Surface& a = surfaces[i];
            const Surface& b = surfaces[j];
            const f32 across = std::fmin(a.m_afMax[0], b.m_afMax[0]) - std::fmax(a.m_afMin[0], b.m_afMin[0]);
            const f32 along = std::fmin(a.m_afMax[1], b.m_afMax[1]) - std::fmax(a.m_afMin[1], b.m_afMin[1]);
            if (across <= 0.01f || along <= 0.01f)
                continue;
            EXPECT_GE(std::fabs(a.m_afMin[2] - b.m_afMin[2]), 0.01f)
                << a.m_pMesh << " and " << b.m_pMesh << " overlap over " << across << " x " << along << " m at heights "
                << a.m_afMin[2] << " and " << b.m_afMin[2];
        }
}

// The training pitch stands apart from the rest of the grounds: its playing field (the pitch utility's corners) and
// its grass keep clear of the main and the goalkeepers' pitches' fields and grass, of the main pitch's rail (the
// rectangle it fences) and of every "NavCollide" box (fences, rail, river), at least half a metre each; and what the
// level document names after it (its ground, hot spot, icon and command anchors, exercise areas) and its training
// sectors stand on it, so that they move with it.
TEST_F(ZrEsfArtTest, TheTrainingPitchKeepsClearOfTheOtherPitchesTheRailAndTheFences)
{
    constexpr f32 CLEAR = 0.5f;
    ZrRefPtr<ZrXmlNode> pitchesInfo = ParseSource(BTV_GAMEDATA_SOURCE_DIR "/Scripts/PitchInfo/PitchesInfo.xml");
    ZrRefPtr<ZrXmlNode> art = ParseSource(BTV_GAMEDATA_SOURCE_DIR "/Art/Level/Riverside.xml");
    ZrRefPtr<ZrXmlNode> level =
        ParseSource(BTV_GAMEDATA_SOURCE_DIR "/Level/Playground_Riverside/Playground_Riverside.xml");
    ZrRefPtr<ZrXmlNode> sectors = ParseSource(BTV_GAMEDATA_SOURCE_DIR "/Art/Level/TrainingSectors.xml");
    ASSERT_TRUE(pitchesInfo && art && level && sectors);
    std::string bytes;
    ASSERT_TRUE(ZrToolReadFile(BTV_GAMEDATA_DIR "/Level/Playground_Riverside/Scenes/Riverside.esf", &bytes));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, std::vector<u8>(bytes.begin(), bytes.end()))) << stream.GetLastErrorMessage();
    EnNode* grounds = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
    ASSERT_TRUE(grounds);
    grounds->Update(0.0f);

    // The fields by the pitch utility's corners.
    Footprint fields[3];
    const char* const PITCHES[3] = {"SmallPitch", "BigPitch", "GoaliePitch"};
    for (u32 k = 0; k < 3; ++k) {
        SCOPED_TRACE(PITCHES[k]);
        const ZrXmlNode* node = FindNamed(pitchesInfo.Get(), PITCHES[k]);
        ZrPitchInfo info;
        ASSERT_TRUE(node && ZrPitchUtility::ParsePitch(node, info));
        for (u32 corner : {ZrPitchInfo::POINT_CORNER_1, ZrPitchInfo::POINT_CORNER_2, ZrPitchInfo::POINT_CORNER_3,
                           ZrPitchInfo::POINT_CORNER_4})
            fields[k].Add(info.m_akPoints[corner].m_fX, info.m_akPoints[corner].m_fY);
    }
    // The grass as drawn, and the rail's rectangle as drawn.
    Footprint grass[3], rail;
    const char* const GRASS[3] = {"TrainingPitch_GrassMesh", "MainPitch_GrassMesh", "GoaliePitch_GrassMesh"};
    for (u32 k = 0; k < 3; ++k)
        ASSERT_TRUE(MeshFootprint(grounds, GRASS[k], grass[k])) << GRASS[k];
    ASSERT_TRUE(MeshFootprint(grounds, "PitchRail", rail));
    // The reading itself: the main pitch's field and its rail.
    EXPECT_NEAR(fields[1].m_fX0, -52.5f, 1e-3f);
    EXPECT_NEAR(fields[1].m_fY1, 34.0f, 1e-3f);
    EXPECT_NEAR(rail.m_fX0, -58.0f, 0.1f);
    EXPECT_NEAR(rail.m_fY1, 40.0f, 0.1f);

    const Footprint& field = fields[0];
    const Footprint& training = grass[0];
    EXPECT_TRUE(training.Holds(field.m_fX0, field.m_fY0) && training.Holds(field.m_fX1, field.m_fY1))
        << "the training pitch's grass carries its field";
    for (u32 k = 1; k < 3; ++k) {
        SCOPED_TRACE(PITCHES[k]);
        EXPECT_GE(Gap(field, fields[k]), CLEAR) << "the fields";
        EXPECT_GE(Gap(training, grass[k]), CLEAR) << "the grass";
    }
    EXPECT_GE(Gap(training, rail), CLEAR) << "the main pitch's rail";

    // Every "NavCollide" box of the grounds (each node's box centre and extents, in world coordinates).
    const ZrXmlNode* navCollide = FindNamed(art.Get(), "NavCollide");
    ASSERT_TRUE(navCollide);
    u32 boxes = 0;
    for (u32 i = 0; i < navCollide->GetChildCount(); ++i) {
        const ZrXmlNode* node = navCollide->GetChild(i);
        const ZrXmlNode* collision = node->FindChild(ZrString16(u"collision"));
        const ZrXmlNode* box = collision ? collision->FindChild(ZrString16(u"box")) : nullptr;
        ASSERT_TRUE(box);
        const std::vector<f32> c = Floats(box, u"center"), e = Floats(box, u"extents");
        ASSERT_TRUE(c.size() == 3 && e.size() == 3);
        Footprint footprint;
        footprint.Add(c[0] - e[0], c[1] - e[1]);
        footprint.Add(c[0] + e[0], c[1] + e[1]);
        ZrString16 name;
        node->FindAttribute(ZrString16(u"name"), name);
        EXPECT_GE(Gap(training, footprint), CLEAR) << ZrToUtf8(name).CStr();
        ++boxes;
    }
    EXPECT_GE(boxes, 8u);

    // The level's objects named after the training pitch stand on its grass.
    u32 placed = 0;
    for (u32 i = 0; i < level->GetChildCount(); ++i) {
        const ZrXmlNode* object = level->GetChild(i);
        ZrString16 name;
        if (!object->FindAttribute(ZrString16(u"name"), name) ||
            std::string(ZrToUtf8(name).CStr()).rfind("TrainingPitch", 0) != 0)
            continue;
        const ZrXmlNode* translation = object->FindChild(ZrString16(u"translation"));
        if (!translation)
            continue;
        const std::vector<f32> t = Floats(translation, u"value");
        ASSERT_EQ(t.size(), 3u) << ZrToUtf8(name).CStr();
        EXPECT_TRUE(training.Holds(t[0], t[1])) << ZrToUtf8(name).CStr() << " at " << t[0] << " " << t[1];
        ++placed;
    }
    EXPECT_GE(placed, 8u);
    // Its training sectors tile its field.
    const ZrXmlNode* small = FindNamed(sectors.Get(), "SmallPitchSectors");
    ASSERT_TRUE(small);
    ASSERT_GT(small->GetChildCount(), 0u);
    for (u32 i = 0; i < small->GetChildCount(); ++i) {
        const ZrXmlNode* sector = small->GetChild(i);
        const ZrXmlNode* collision = sector->FindChild(ZrString16(u"collision"));
        const ZrXmlNode* box = collision ? collision->FindChild(ZrString16(u"box")) : nullptr;
        ASSERT_TRUE(box);
        const std::vector<f32> t = Floats(sector, u"translation"), e = Floats(box, u"extents");
        ASSERT_TRUE(t.size() == 3 && e.size() == 3);
        EXPECT_TRUE(t[0] - e[0] >= field.m_fX0 - 1e-3f && t[0] + e[0] <= field.m_fX1 + 1e-3f &&
                    t[1] - e[1] >= field.m_fY0 - 1e-3f && t[1] + e[1] <= field.m_fY1 + 1e-3f)
            << "sector " << i << " at " << t[0] << " " << t[1];
    }
}

// A puddle of a wet day lies whole on the surface it belongs to (gravel path or car park), just above it, as the
// puddles' description says: none shows on the grass or hangs over the surface's edge.
TEST_F(ZrEsfArtTest, APuddleLiesWholeOnItsPathOrCarParkJustAboveIt)
{
    ZrRefPtr<ZrXmlNode> art = ParseSource(BTV_GAMEDATA_SOURCE_DIR "/Art/Level/Riverside.xml");
    ZrRefPtr<ZrXmlNode> puddles = ParseSource(BTV_GAMEDATA_SOURCE_DIR "/Art/Level/Puddles.xml");
    ASSERT_TRUE(art && puddles);
    const struct
    {
        const char* m_pPuddle;
        const char* m_pSurface;
    } ROWS[] = {{"L0_PuddleCarPark", "CarParkMesh"}};
    for (const auto& row : ROWS) {
        SCOPED_TRACE(row.m_pPuddle);
        const ZrXmlNode* plane = FindNamed(art.Get(), row.m_pSurface);
        const ZrXmlNode* box = FindNamed(puddles.Get(), row.m_pPuddle);
        ASSERT_TRUE(plane && box);
        const std::vector<f32> c = Floats(plane, u"center"), s = Floats(plane, u"size");
        const std::vector<f32> pc = Floats(box, u"center"), ps = Floats(box, u"size");
        ASSERT_TRUE(c.size() == 3 && s.size() == 2 && pc.size() == 3 && ps.size() == 3);
        Footprint surface;
        surface.Add(c[0] - s[0] / 2, c[1] - s[1] / 2);
        surface.Add(c[0] + s[0] / 2, c[1] + s[1] / 2);
        EXPECT_TRUE(surface.Holds(pc[0] - ps[0] / 2, pc[1] - ps[1] / 2) &&
                    surface.Holds(pc[0] + ps[0] / 2, pc[1] + ps[1] / 2))
            << "at " << pc[0] << " " << pc[1] << ", off " << row.m_pSurface;
        const f32 bottom = pc[2] - ps[2] / 2;
        EXPECT_GT(bottom, c[2]) << "above the surface";
        EXPECT_LT(bottom, c[2] + 0.02f) << "just above it";
    }
}

TEST_F(ZrEsfArtTest, TheGeneratedArtStaysUnderFortyMegabytes)
{
    u64 bytes = 0;
    u32 files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(BTV_GAMEDATA_DIR))) {
        const fs::path extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".esf" || extension == ".dds")) {
            bytes += entry.file_size();
            ++files;
        }
    }
    EXPECT_GT(files, 20u);
    EXPECT_LT(bytes, 40ull * 1024 * 1024);
}

// The kit editor's footballer: the bones the game looks up stand where a body facing +x has them, and every kit part
// has a near and a far level of detail, the far one lighter, both with the kit layers' second set of coordinates.
TEST_F(ZrEsfArtTest, TheKitFootballerHasTheLookedUpBonesAndKitPartsAtTwoLevelsOfDetail)
{
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(ZrPath(u"Character\\Player\\Common\\Models\\KitModels.esf"));
    ASSERT_TRUE(esf);
    EnNode* player = nullptr;
    for (u32 i = 0; i < esf->GetObjectCount() && !player; ++i)
        if (EnNode* top = EnDynamicCast<EnNode>(esf->GetObjectAt(i)))
            player = EnDynamicCast<EnNode>(top->GetObjectByName(EnFixedString("KitPlayer")));
    ASSERT_TRUE(player);
    player->Update(0.0f);
    const struct
    {
        const char* m_pBone;
        f32 m_fLowest, m_fHighest;
    } bones[] = {{"Bip01 Pelvis", 0.85f, 1.05f},
                 {"Bip01 Neck", 1.45f, 1.6f},
                 {"Ball", 0.05f, 0.3f},
                 {"HandleDummyL", 0.6f, 0.9f},
                 {"HandleDummyR", 0.6f, 0.9f}};
    for (const auto& bone : bones) {
        EnAVObject* node = player->GetObjectByName(EnFixedString(bone.m_pBone));
        ASSERT_TRUE(node) << bone.m_pBone;
        EXPECT_GT(node->GetWorldTranslate().m_fZ, bone.m_fLowest) << bone.m_pBone;
        EXPECT_LT(node->GetWorldTranslate().m_fZ, bone.m_fHighest) << bone.m_pBone;
    }
    // He faces +x, the way an entity looks: his left hand on +y, his right on -y, his toes ahead of his feet.
    const auto at = [&](const char* name) { return player->GetObjectByName(EnFixedString(name))->GetWorldTranslate(); };
    EXPECT_GT(at("HandleDummyL").m_fY, 0.1f);
    EXPECT_LT(at("HandleDummyR").m_fY, -0.1f);
    EXPECT_NEAR(at("HandleDummyL").m_fX, 0.0f, 0.02f);
    for (const char* side : {"L", "R"}) {
        const std::string foot = std::string("Bip01 ") + side + " Foot", toe = std::string("Bip01 ") + side + " Toe0";
        ASSERT_TRUE(player->GetObjectByName(EnFixedString(toe.c_str()))) << toe;
        EXPECT_GT(at(toe.c_str()).m_fX - at(foot.c_str()).m_fX, 0.05f) << side;
        EXPECT_NEAR(at(toe.c_str()).m_fY, at(foot.c_str()).m_fY, 0.01f) << side;
    }
    for (const char* part : {"PlayerShortTShirt", "PlayerShorts", "LongSocks", "PlayerShoes", "PlayerSkin",
                             "PlayerHead", "PlayerHair"}) {
        SCOPED_TRACE(part);
        u32 vertices[2] = {};
        for (u32 lod = 0; lod < 2; ++lod) {
            const std::string name = "L" + std::to_string(lod) + "_" + part;
            EnMesh* mesh = EnDynamicCast<EnMesh>(player->GetObjectByName(EnFixedString(name.c_str())));
            ASSERT_TRUE(mesh) << name;
            EnDataStreamRef* positions = mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0);
            ASSERT_TRUE(positions);
            vertices[lod] = positions->GetDataStream()->GetCount();
            EXPECT_TRUE(mesh->FindStreamBySemantic(EnFixedString("TEXCOORD"), 1)) << name;
        }
        // Boots are boxes at both levels.
        if (std::string(part) != "PlayerShoes") {
            EXPECT_LT(vertices[1], vertices[0]);
        }
    }
}

namespace
{
class ErrorText : public ZrErrorContext
{
public:
    void ReportError(const ZrStringBase8& text) override { m_strErrorText = ZrString8(text); }
};

// The scene object of the kit scene's object of that name (Character\Player\Common\XML\PlayerKit.xml), made as the
// menu makes it: its descriptor read, its scene built, the model initialised.
ZrRefPtr<ZrModel> SceneObjectModel(ZrXmlNode* sceneObject);

ZrRefPtr<ZrModel> KitSceneModel(const char* object)
{
    std::string text;
    EXPECT_TRUE(ZrToolReadFile(NativePath("Character\\Player\\Common\\XML\\PlayerKit.xml").c_str(), &text));
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()),
                                                       nullptr);
    ZrXmlNode* sceneObject = nullptr;
    for (u32 i = 0; root && i < root->GetChildCount() && !sceneObject; ++i) {
        ZrString16 name;
        if (root->GetChild(i)->FindAttribute(ZrConstString16(u"name"), name) &&
            std::string(ZrToUtf8(name).CStr()) == object)
            sceneObject = root->GetChild(i)->FindChild(ZrConstString16(u"scene_object"));
    }
    if (!sceneObject) {
        ADD_FAILURE() << "no scene object for " << object;
        return ZrRefPtr<ZrModel>();
    }
    return SceneObjectModel(sceneObject);
}

// The model of a file whose top element is a scene object (an official's skinned model).
ZrRefPtr<ZrModel> FileModel(const char* path)
{
    std::string text;
    EXPECT_TRUE(ZrToolReadFile(NativePath(path).c_str(), &text)) << path;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()),
                                                       nullptr);
    if (!root) {
        ADD_FAILURE() << "no scene object in " << path;
        return ZrRefPtr<ZrModel>();
    }
    return SceneObjectModel(root.Get());
}

ZrRefPtr<ZrModel> SceneObjectModel(ZrXmlNode* sceneObject)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrModel::Descriptor> descriptor(new ZrModel::Descriptor);
    stream.PushLoadNode(sceneObject);
    const bool loaded = descriptor->StreamLoadAttributes(stream) && descriptor->StreamLoad(stream);
    stream.PopLoadNode();
    EXPECT_TRUE(loaded) << stream.GetLastErrorMessage().CStr();
    EXPECT_TRUE(loaded && stream.GetScene()->Build()) << stream.GetScene()->GetErrorText().CStr();
    ZrString16 kind;
    sceneObject->FindAttribute(ZrConstString16(u"class"), kind);
    ZrRefPtr<ZrModel> model(std::string(ZrToUtf8(kind).CStr()) == "ZrSkinnedModel" ? new ZrSkinnedModel : new ZrModel);
    ErrorText errors;
    EXPECT_TRUE(loaded && model->StreamInit(descriptor.Get(), &errors)) << errors.GetErrorText().CStr();
    return model;
}

// Whether the mesh is seen in the visibility context (camera or shadow).
bool Seen(const ZrMesh* mesh, u8 context)
{
    return (ZrSceneGraphNode::VisibilityFromFlags(mesh->GetEngineObject()->GetFlags()) & context) != 0;
}
} // namespace

// The officials wear the kit footballer with his turned skeleton, so they face +x, the way their entity looks and
// walks: the left hand's dummy stands on +y, the toes ahead of the feet; the kit editor's footballer (as the
// presentation's) takes the skeleton unturned and faces -y, towards his scene's camera.
TEST_F(ZrEsfArtTest, TheOfficialsFaceTheirEntitysForwardAndTheKitSceneFootballerFacesItsCamera)
{
    const struct
    {
        const char* m_pFile;
        bool m_bTurned;
    } rows[] = {{"Character\\Man\\Common\\Common\\XML\\Referee\\Referee_Kit0.xml", true},
                {"Character\\Man\\Common\\Common\\XML\\Referee\\Assistant1_Kit4.xml", true},
                {"Character\\Man\\Common\\Common\\XML\\FourthOfficial\\HM2_SPJ-HND-STT-LSK-FBS.xml", true},
                {nullptr, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pFile ? row.m_pFile : "the kit scene's footballer");
        ZrRefPtr<ZrModel> model = row.m_pFile ? FileModel(row.m_pFile) : KitSceneModel("KitPlayer");
        ASSERT_TRUE(model);
        ZrUpdateContext update;
        model->GetSceneGraph()->Update(update);
        const auto at = [&](const char* name) {
            ZrSceneGraphNode* node = model->GetSceneGraphNode(ZrString8(name));
            EXPECT_TRUE(node) << name;
            return node ? node->GetWorldTransform().m_vTranslation : ZrVec3();
        };
        const ZrVec3 hand = at("HandleDummyL"), foot = at("Bip01 L Foot"), toe = at("Bip01 L Toe0");
        if (row.m_bTurned) {
            EXPECT_GT(hand.m_fY, 0.1f);
            EXPECT_GT(toe.m_fX - foot.m_fX, 0.05f);
        } else {
            EXPECT_GT(hand.m_fX, 0.1f);
            EXPECT_LT(toe.m_fY - foot.m_fY, -0.05f);
        }
    }
}

// The kit scene's footballer switches between his near and far parts by the camera's distance, as his model's
// ranges say (the far parts from 12 m on, kept within the hysteresis band around it); camera and shadows see the
// same level.
TEST_F(ZrEsfArtTest, TheKitFootballerSwitchesHisLevelOfDetailByDistance)
{
    ZrRefPtr<ZrModel> model = KitSceneModel("KitPlayer");
    ASSERT_TRUE(model);
    const char* const parts[] = {"PlayerShortTShirt", "PlayerShorts", "LongSocks", "PlayerShoes",
                                 "PlayerSkin",        "PlayerHead",   "PlayerHair"};
    ASSERT_EQ(model->GetMeshCount(), 2u * std::size(parts));
    struct Step
    {
        f32 m_fDistance;
        u32 m_uLod;
    };
    // Out to 12 m, just inside the band on the way back, then out of it.
    for (const Step& step : {Step{3.0f, 0}, Step{11.0f, 0}, Step{12.5f, 1}, Step{40.0f, 1}, Step{11.5f, 1},
                             Step{11.0f, 0}, Step{2.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << step.m_fDistance << " m");
        model->GetSceneGraphRoot()->SetLocalTranslation(ZrVec3(step.m_fDistance, 0.0f, 0.0f));
        model->UpdateLod(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), 1.0f);
        ASSERT_EQ(model->GetCurrentLod(), step.m_uLod);
        for (const char* part : parts)
            for (u32 lod = 0; lod < 2; ++lod) {
                const std::string name = "L" + std::to_string(lod) + "_" + part;
                ZrMesh* mesh = model->GetMeshByName(ZrString8(name.c_str()));
                ASSERT_TRUE(mesh) << name;
                EXPECT_EQ(Seen(mesh, ZrMesh::GetCameraLodContext()), lod == step.m_uLod) << name;
                EXPECT_EQ(Seen(mesh, ZrMesh::GetShadowLodContext()), lod == step.m_uLod) << name;
            }
    }
    // The skeleton came with him: the bones the game looks up hang under the model, and every part's skin follows
    // the model's own bones, not the scene file's.
    EnAVObject* top = model->GetSceneGraphRoot()->GetEngineObject();
    for (const char* bone : {"Bip01 Pelvis", "Bip01 Neck", "Ball", "HandleDummyL", "HandleDummyR"})
        EXPECT_TRUE(top->GetObjectByName(EnFixedString(bone))) << bone;
    for (const char* part : parts)
        for (u32 lod = 0; lod < 2; ++lod) {
            const std::string name = "L" + std::to_string(lod) + "_" + part;
            auto* engine = EnDynamicCast<EnMesh>(model->GetMeshByName(ZrString8(name.c_str()))->GetEngineObject());
            ASSERT_TRUE(engine) << name;
            auto* skin = static_cast<EnSkinningMeshModifier*>(
                engine->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI));
            ASSERT_TRUE(skin) << name;
            for (u32 b = 0; b < skin->GetBoneCount(); ++b) {
                EnAVObject* bone = skin->GetBone(b);
                ASSERT_TRUE(bone) << name;
                EXPECT_NE(bone, top) << name << " bone " << b << " was not found";
                EXPECT_EQ(top->GetObjectByName(bone->GetName()), bone) << name << " " << bone->GetName().GetString();
            }
        }
}

// The stand under the footballer: its top is the floor under his boots, wide enough for both of them, and it stands
// in the kit scene as its own model.
TEST_F(ZrEsfArtTest, TheKitStandCarriesTheFootballer)
{
    ZrRefPtr<ZrModel> stand = KitSceneModel("KitStand");
    ASSERT_TRUE(stand);
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(ZrPath(u"Character\\Player\\Common\\Models\\KitModels.esf"));
    ASSERT_TRUE(esf);
    EnMesh* plinth = nullptr;
    EnMesh* boots = nullptr;
    for (u32 i = 0; i < esf->GetObjectCount(); ++i)
        if (EnNode* top = EnDynamicCast<EnNode>(esf->GetObjectAt(i))) {
            plinth = plinth ? plinth : EnDynamicCast<EnMesh>(top->GetObjectByName(EnFixedString("KitStandPlinth")));
            boots = boots ? boots : EnDynamicCast<EnMesh>(top->GetObjectByName(EnFixedString("L0_PlayerShoes")));
        }
    ASSERT_TRUE(plinth && boots);
    auto extent = [](EnMesh* mesh, f32 low[3], f32 high[3]) {
        EnDataStreamRef* ref = mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0);
        ASSERT_TRUE(ref);
        const f32* p = static_cast<const f32*>(ref->GetDataStream()->Lock(EnDataStream::LOCK_READ));
        ASSERT_TRUE(p);
        for (u32 c = 0; c < 3; ++c) {
            low[c] = 1e9f;
            high[c] = -1e9f;
        }
        for (u32 v = 0; v < ref->GetDataStream()->GetCount(); ++v)
            for (u32 c = 0; c < 3; ++c) {
                low[c] = std::fmin(low[c], p[3 * v + c]);
                high[c] = std::fmax(high[c], p[3 * v + c]);
            }
        ref->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    };
    f32 standLow[3], standHigh[3], bootLow[3], bootHigh[3];
    extent(plinth, standLow, standHigh);
    extent(boots, bootLow, bootHigh);
    EXPECT_NEAR(standHigh[2], bootLow[2], 0.005f) << "the boots stand on the top";
    for (u32 c = 0; c < 2; ++c) {
        EXPECT_LT(standLow[c], bootLow[c] - 0.2f) << "axis " << c;
        EXPECT_GT(standHigh[c], bootHigh[c] + 0.2f) << "axis " << c;
    }
    ZrSceneGraph* graph = stand->GetSceneGraph();
    ZrSceneGraphNode* root = graph ? graph->GetRootNode() : nullptr;
    ASSERT_TRUE(root && root->GetEngineObject());
    EXPECT_TRUE(root->GetEngineObject()->GetObjectByName(EnFixedString("KitStandPlinth")));
    EXPECT_TRUE(root->GetEngineObject()->GetObjectByName(EnFixedString("KitStandBase")));
}
