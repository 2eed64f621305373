// EnSequenceData tests: the length a player runs over, whatever times a file gave.
#include "engine/animation/EnSequenceData.h"

#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <limits>

TEST(EnSequenceDataTest, TheLengthRunsFromBeginToEndAndIsZeroForTimesItCannotReach)
{
    EnTestEngineScope engine;
    const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
    const struct
    {
        f32 m_fBegin, m_fEnd, m_fLength;
    } cases[] = {
        {0.0f, 1.0f, 1.0f}, {0.25f, 1.25f, 1.0f}, {2.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f},
        {0.0f, nan, 0.0f},  {nan, 1.0f, 0.0f},    {0.0f, inf, 0.0f},  {-inf, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EnSequenceData sequence(EnFixedString("S"), c.m_fBegin, c.m_fEnd);
        EXPECT_EQ(sequence.GetLength(), c.m_fLength) << c.m_fBegin << " " << c.m_fEnd;
    }
}
