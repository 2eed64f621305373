// ZrIds_fuzz: libFuzzer target for the animation database's four readers: any bytes that parse as XML are read as an
// animation file, the action states, the objects and the ball interactions, then asked what the game asks. Built with
// BTV_FUZZ; scripts/fuzz runs it.
#include "animation/ZrIds.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrFuzzCheck.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        return true;
    }();
    (void)s_bStarted;
    if (size > ZrXmlReader::MAX_INPUT_BYTES)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    if (!root)
        return 0;
    ZrIds ids;
    ids.LoadAnimationFile(root.Get(), 1.0f);
    ids.LoadAnimationFile(root.Get(), 0.5f);
    ids.BuildFrequencyFactors();
    ids.LoadActionStates(root.Get());
    ids.LoadObjects(root.Get());
    ids.LoadBallInteractions(root.Get(), 2.0f);
    ZR_FUZZ_CHECK(ids.GetFrequencyFactorCount() == 14);
    for (const ZrIds::BallInteractionGroup& group : ids.GetBallInteractionGroups())
        for (const ZrIds::BallAnimation& animation : group.m_kAnimations) {
            ZR_FUZZ_CHECK(animation.m_fBallPinZMax <= ids.GetMaxBallPinZ() || std::isnan(animation.m_fBallPinZMax));
            const f32 length = animation.m_kBallInput.Length();
            ZR_FUZZ_CHECK(std::fabs(length - 1.0f) < 1e-3f);
        }
    ids.GetFrequencyFactor(ZrLabel8("walking"), true);
    ids.FindBallInteractionAnimations(ZrLabel8("kick_ball"), ZrLabel8(""));
    ZrIds::HasFlag(ids.FindRecord(ZrLabel8("WALK"), ZrLabel8("People"), ZrLabel8("male"), ZrLabel8("standing")), 1);
    return 0;
}
