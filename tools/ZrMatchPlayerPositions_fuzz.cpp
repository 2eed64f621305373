// ZrMatchPlayerPositions_fuzz: libFuzzer target for the two player positions files. The input is the positions
// file's text, a zero byte, then the throw-in file's text (no zero byte: the positions file alone). Whatever they
// hold, the positions table keeps at most one full row of finite numbers for each of the 144 keys, the throw-in
// table full rows of finite numbers, and every look-up answers finite values or false.
// Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "match/ZrMatchPlayerPositionsManager.h"
#include "tests/ZrFuzzCheck.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        return true;
    }();
    (void)s_bStarted;
    using Manager = ZrMatchPlayerPositionsManager;
    if (size > Manager::MAX_FILE_SIZE)
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    const void* zero = size ? std::memchr(text, 0, size) : nullptr;
    const size_t first = zero ? size_t(static_cast<const char*>(zero) - text) : size;
    Manager manager;
    manager.ReadPlayerPositions(text, first);
    if (zero)
        manager.ReadThrowinPositions(text + first + 1, size - first - 1);

    ZR_FUZZ_CHECK(manager.GetPlayerPositions().size() <= Manager::POSITION_COUNT * 9);
    for (const auto& entry : manager.GetPlayerPositions()) {
        ZR_FUZZ_CHECK(entry.first < Manager::POSITION_COUNT * 9);
        ZR_FUZZ_CHECK(entry.second.size() == Manager::RECORD_VALUE_COUNT);
        for (f32 value : entry.second)
            ZR_FUZZ_CHECK(std::isfinite(value));
    }
    for (const auto& row : manager.GetThrowinPositions()) {
        ZR_FUZZ_CHECK(std::isfinite(row.m_fBallPosition));
        ZR_FUZZ_CHECK(row.m_kPositions.size() == Manager::THROW_IN_VALUE_COUNT);
        for (f32 value : row.m_kPositions)
            ZR_FUZZ_CHECK(std::isfinite(value));
    }
    // Every key and a few ball positions through the look-ups, unsorted rows included.
    for (u32 position = 0; position < Manager::POSITION_COUNT; ++position)
        for (u32 side = 0; side < Manager::SIDE_COUNT; ++side)
            for (u32 adjust = 0; adjust < Manager::ADJUST_COUNT; ++adjust) {
                f32 filled[Manager::FILLED_VALUE_COUNT];
                if (manager.FillPlayerPositions(position, side, adjust, filled))
                    for (f32 value : filled)
                        ZR_FUZZ_CHECK(std::isfinite(value));
                for (bool flag : {false, true}) {
                    f32 x = 0.0f;
                    f32 y = 0.0f;
                    if (manager.GetCornerPosition(position, side, adjust, flag, !flag, &x, &y))
                        ZR_FUZZ_CHECK(std::isfinite(x) && std::isfinite(y));
                    if (manager.GetFreekickPosition(position, side, adjust, flag, flag, &x, &y))
                        ZR_FUZZ_CHECK(std::isfinite(x) && std::isfinite(y));
                    for (f32 ball : {-0.5f, 0.0f, 0.25f, 0.5f, 1.0f, NAN}) {
                        if (manager.GetThrowinPosition(position, side, 1 + adjust, adjust, flag, !flag, ball, &x, &y))
                            ZR_FUZZ_CHECK(std::isfinite(x) && std::isfinite(y));
                    }
                }
            }
    return 0;
}
