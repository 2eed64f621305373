// ZrIconUtilities_fuzz: libFuzzer target for the icon frames a settings file gives the training screens. The first
// two bytes pick an activity and a statistic kind (the low bit of the third the reached maximum), the rest is a
// settings file applied with every right. No input may end the process; a frame is always what its key holds in the
// registry at the call (0 for a kind without an icon or a key read as another type), and the scale helpers answer 1
// without a camera.
#include "screens/training/ZrIconUtilities.h"

#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"

#include <cstddef>

namespace
{
struct FrameRow
{
    u32 m_uValue;
    const char* m_pKey;
};

const FrameRow ACTIVITY_KEYS[] = {
    {7, "ZR_GUI_MI_ACTIVITY_ALCOHOL_ICON"},     {8, "ZR_GUI_MI_ACTIVITY_EGOTISM_ICON"},
    {9, "ZR_GUI_MI_ACTIVITY_FOOD_ICON"},        {10, "ZR_GUI_MI_ACTIVITY_GAMBLING_ICON"},
    {11, "ZR_GUI_MI_ACTIVITY_PARTY_LIFE_ICON"}, {12, "ZR_GUI_MI_ACTIVITY_SEX_ICON"},
    {16, "ZR_GUI_MI_ACTIVITY_FRIENDSHIP_ICON"}, {20, "ZR_GUI_MI_ACTIVITY_ENERGY_ICON"},
    {21, "ZR_GUI_MI_ACTIVITY_INJURY_ICON"},
};

// What a frame read through the registry gives: the value, or 0 when the key has none of the integer types.
u32 Expected(const char* key)
{
    u32 frame = 0;
    ZrSettings::GetValue32(key, ZrSettings::RIGHTS_MASK, &frame);
    return frame;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = [] {
        ZrSettings::CreateMutex();
        return ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create();
    }();
    ZR_FUZZ_CHECK(s_bReady);
    if (size < 3 || size > 65536)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZR_FUZZ_CHECK(folder.Write("in.xml", data + 3, size - 3));
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrSettingsLoader::Load(folder.Path("in.xml"), ZrSettings::RIGHTS_MASK);

    const u32 activity = data[0];
    u32 expected = 0;
    for (const FrameRow& row : ACTIVITY_KEYS)
        if (row.m_uValue == activity)
            expected = Expected(row.m_pKey);
    ZR_FUZZ_CHECK(ZrIconUtilities::ActivityToMultiIconIndex(activity) == expected);

    const u32 stat = data[1];
    const bool maximum = (data[2] & 1) != 0;
    const u32 frame = ZrIconUtilities::PlayerStatToMultiIconIndex(stat, maximum);
    if (stat == 19)
        ZR_FUZZ_CHECK(frame == Expected("ZR_GUI_MI_ACTIVITY_ALL_SKILLS_ICON"));
    else if (stat >= 16)
        ZR_FUZZ_CHECK(frame == 0);
    else if (stat == 0)
        ZR_FUZZ_CHECK(frame == Expected(maximum ? "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_STRENGTH"
                                                : "ZR_GUI_MI_ACTIVITY_STRENGTH_ICON"));
    ZR_FUZZ_CHECK(ZrIconUtilities::LowTwoBits(frame) < 4 && ZrIconUtilities::LowTwoBits(frame) == (frame & 3u));
    ZR_FUZZ_CHECK(ZrIconUtilities::ScaleIconByViewDistance(nullptr, nullptr, 1.0f, 2.0f, 0.5f, 1.0f) == 1.0f);
    return 0;
}
