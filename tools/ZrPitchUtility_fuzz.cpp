// ZrPitchUtility_fuzz: libFuzzer target for the pitches file. Whatever the document holds, the load stores no more
// records than elements, every lookup answers a stored record's own point or the origin, and stored weather values
// are finite numbers; the queries answer in range over any sizes read.
// Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "match/ZrPitchUtility.h"
#include "tests/ZrFuzzCheck.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        return true;
    }();
    (void)s_bStarted;
    if (size > 65536)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    ZrPitchUtility pitches;
    const bool read = pitches.LoadPitchesRoot(root.Get());
    ZR_FUZZ_CHECK(!read || root);
    ZR_FUZZ_CHECK(pitches.IsInitialized());
    const u32 children = root ? root->GetChildCount() : 0;
    ZR_FUZZ_CHECK(pitches.GetPitchCount() + pitches.GetWeatherCount() <= children);
    for (u32 i = 0; i < children; ++i) {
        ZrString16 name;
        if (!root->GetChild(i)->GetAttribute(u"name", name))
            continue;
        const ZrLabel8 id(ZrNarrow(name));
        const ZrPitchInfo* pitch = pitches.FindPitch(id);
        const ZrVec3* a = ZrPitchUtility::GetPitchPointA(id, &pitches);
        const ZrVec3* b = ZrPitchUtility::GetPitchPointB(id, &pitches);
        if (pitch) {
            ZR_FUZZ_CHECK(a == &pitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE));
            ZR_FUZZ_CHECK(b == &pitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE));
        }
        (void)pitches.GetPitchFloatA(id);
        (void)pitches.GetPitchFloatH(id);
        pitches.SetRestartPoint(id, ZrVec3(1.0f, 2.0f, 3.0f));
        // The queries over whatever sizes were read: zones stay in range, nothing reads past the record.
        const ZrVec3 probe(1.0f, -2.0f, 0.5f);
        for (bool f : {true, false}) {
            ZR_FUZZ_CHECK(pitches.GetPitchZone(id, f, probe) <= 7);
            (void)pitches.IsInsideBox(id, f, probe, 0.5f, true);
            (void)pitches.HasBallCrossedGoalLine(id, f, probe, ZrVec3(0.0f, 0.0f, 0.0f), 0.11f);
            ZrVec3 out;
            ZR_FUZZ_CHECK(pitches.IntersectGoalMouth(id, probe, ZrVec3(1.0f, 0.0f, 0.0f), f, out) <= 2);
            pitches.GetFreeKickPosition(id, f, out);
        }
        ZrVec3 moved = probe;
        pitches.ClampInsidePitch(id, moved, 1.0f);
        ZrVec3 out;
        pitches.GetThrowInPosition(id, out);
        pitches.GetCornerKickPosition(id, out);
        pitches.GetGoalKickPosition(id, out);
        if (const ZrPitchWeather* weather = pitches.GetWeather(id))
            for (f32 value : weather->m_afValues)
                ZR_FUZZ_CHECK(std::isfinite(value));
    }
    return 0;
}
