// ZrPitchUtility benchmark: 100,000 zone and box queries on "BigPitch" at random points through the utility,
// against the same arithmetic written inline over the record's points. Bar: at most 2 times the reference.
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPitchUtility.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr u32 POINTS = 100000;

struct Pitches
{
    Pitches()
    {
        ZrLogger::Create();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        // Served from memory while the pitches load, then the files again with nothing of it cached: the reader
        // kept installed made every later benchmark of a whole run read no XML file at all.
        ZrMemoryXmlFiles files;
        files.Set(u"Pitches.xml", "<config><pitch name=\"BigPitch\" physics_scene=\"Scene\" center_x=\"0\" "
                                     "center_y=\"0\" center_z=\"0\" width=\"68\" length=\"105\" box_width=\"40\" "
                                     "box_length=\"16\" six_yards_box_width=\"18\" six_yards_box_length=\"6\" "
                                     "goal_width=\"8\" goal_length=\"2\" goal_high=\"2.5\" "
                                     "center_circle_radius=\"9\" /></config>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kPitches.LoadPitches(ZrPath(ZrConstString16(u"Scripts/PitchInfo/Pitches.xml")));
        ZrXmlDocManager::GetInstance()->FlushCache();
        // A fixed generator: the same points in every run.
        u32 seed = 12345u;
        for (u32 i = 0; i < POINTS; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const f32 x = f32(seed >> 8) / f32(1u << 24) * 120.0f - 60.0f;
            seed = seed * 1664525u + 1013904223u;
            const f32 y = f32(seed >> 8) / f32(1u << 24) * 80.0f - 40.0f;
            m_akPoints.emplace_back(x, y, 0.0f);
        }
    }
    ZrPitchUtility m_kPitches;
    std::vector<ZrVec3> m_akPoints;
};

Pitches& Shared()
{
    static Pitches s_kPitches;
    return s_kPitches;
}

void BM_PitchZoneAndBoxQueries(benchmark::State& state)
{
    Pitches& p = Shared();
    const ZrLabel8 id = ZrPitchNames::g_kLabelBigPitch;
    if (!p.m_kPitches.FindPitch(id)) {
        state.SkipWithError("no pitch");
        return;
    }
    u32 sink = 0;
    for (auto _ : state) {
        for (const ZrVec3& point : p.m_akPoints)
            sink += p.m_kPitches.GetPitchZone(id, true, point) + p.m_kPitches.IsInsideBox(id, true, point, 0.0f, false);
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(i64(state.iterations()) * POINTS);
}
BENCHMARK(BM_PitchZoneAndBoxQueries);

// The reference: one lookup per query, the distances to the goal lines and the box as dot products inline.
void BM_PitchZoneAndBoxInline(benchmark::State& state)
{
    Pitches& p = Shared();
    const ZrLabel8 id = ZrPitchNames::g_kLabelBigPitch;
    if (!p.m_kPitches.FindPitch(id)) {
        state.SkipWithError("no pitch");
        return;
    }
    u32 sink = 0;
    for (auto _ : state) {
        for (const ZrVec3& point : p.m_akPoints) {
            const ZrPitchInfo& pitch = *p.m_kPitches.FindPitch(id);
            const f32 length = pitch.m_afDimensions[ZrPitchInfo::LENGTH];
            const ZrVec3& e1 = pitch.GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
            const ZrVec3& d1 = pitch.GetSidePoint(1, ZrPitchInfo::SIDE_DIRECTION);
            const ZrVec3& e0 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
            const ZrVec3& d0 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION);
            const f32 near1 = (point.m_fX - e1.m_fX) * d1.m_fX + (point.m_fY - e1.m_fY) * d1.m_fY;
            const f32 near0 = (point.m_fX - e0.m_fX) * d0.m_fX + (point.m_fY - e0.m_fY) * d0.m_fY;
            const f32 across = point.m_fY * d0.m_fX - point.m_fX * d0.m_fY;
            const f32 halfBox = pitch.m_afDimensions[ZrPitchInfo::BOX_WIDTH] / 2.0f + 0.18f;
            const f32 box = pitch.m_afDimensions[ZrPitchInfo::BOX_LENGTH] + 0.18f;
            u32 zone;
            if (near1 * near1 < length * length * 0.25f) {
                if (near1 < 25.0f)
                    zone = near1 <= box && (across < 0.0f ? -across : across) <= halfBox ? 0 : 1;
                else
                    zone = near1 < length * 0.33333334f ? 2 : 3;
            } else if (near0 < 25.0f) {
                zone = near0 <= box && (across < 0.0f ? -across : across) <= halfBox ? 7 : 6;
            } else {
                zone = near0 < length * 0.33333334f ? 5 : 4;
            }
            const ZrPitchInfo& again = *p.m_kPitches.FindPitch(id);
            const bool inBox = near0 >= 0.0f && near0 <= again.m_afDimensions[ZrPitchInfo::BOX_LENGTH] &&
                               (across < 0.0f ? -across : across) <= again.m_afDimensions[ZrPitchInfo::BOX_WIDTH] / 2.0f;
            sink += zone + inBox;
        }
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(i64(state.iterations()) * POINTS);
}
BENCHMARK(BM_PitchZoneAndBoxInline);
} // namespace
