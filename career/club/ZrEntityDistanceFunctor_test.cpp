// ZrEntityDistanceFunctor tests: the order's table of pairs (ties, the point itself, values that are not numbers)
// and a nearest-first sort through the bounded sort.
#include "career/club/ZrEntityDistanceFunctor.h"

#include "db/ZrIntroSort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
const f32 NaN = std::numeric_limits<f32>::quiet_NaN();

// A stand-in handle: what the functor reads of an entity is its translation.
struct Placed
{
    ZrVec3 m_vAt;
    u32 m_uId;
    ZrVec3 GetTranslation() const { return m_vAt; }
};
} // namespace

TEST(EntityDistanceFunctorTest, NearerIsStrictAndNaNIsNeverLess)
{
    struct Case
    {
        ZrVec3 m_vPoint;
        ZrVec3 m_vA;
        ZrVec3 m_vB;
        bool m_bAB; // a before b
        bool m_bBA; // b before a
    };
    const Case cases[] = {
        {{0, 0, 0}, {3, 0, 0}, {0, 0, -3}, false, false},
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3.001f}, true, false},
        {{0, 0, 0}, {1, 1, 1}, {-1, 1, -1}, false, false},
        {{0, 0, 0}, {NaN, 0, 0}, {100, 0, 0}, false, false},
        {{0, 0, 0}, {0, 0, 0}, {0, NaN, 0}, false, false},
        {{NaN, 0, 0}, {1, 0, 0}, {2, 0, 0}, false, false},
        {{10, 0, 0}, {12, 0, 0}, {7, 0, 0}, true, false},
        // Large differences overflow to infinity in single precision and then tie.
        {{0, 0, 0}, {3e19f, 0, 0}, {0, 4e19f, 0}, false, false},
    };
    for (const Case& c : cases) {
        const ZrEntityDistanceFunctor nearer(c.m_vPoint);
        EXPECT_EQ(nearer(c.m_vA, c.m_vB), c.m_bAB) << c.m_vA.m_fX << " " << c.m_vB.m_fX;
        EXPECT_EQ(nearer(c.m_vB, c.m_vA), c.m_bBA) << c.m_vA.m_fX << " " << c.m_vB.m_fX;
    }
}

TEST(EntityDistanceFunctorTest, ASortPutsTheNearestFirstAndNaNsStillEndIt)
{
    std::vector<Placed> placed = {{{5, 0, 0}, 0}, {{0, 0, 1}, 1}, {{0, -2, 0}, 2}, {{3, 0, 0}, 3}, {{0, 0, 9}, 4}};
    for (u32 i = 0; i < 40; ++i)
        placed.push_back({{f32(i % 7), f32(i % 3), -f32(i % 5)}, 10 + i});
    placed.push_back({{1, 2, 3}, 99});
    const ZrEntityDistanceFunctor nearer(ZrVec3(1, 2, 3));
    for (const bool withNaNs : {false, true}) {
        std::vector<Placed> input = placed;
        if (withNaNs) {
            input.push_back({{NaN, 0, 0}, 100});
            input.insert(input.begin() + 7, {{0, 0, NaN}, 101});
        }
        std::vector<const Placed*> handles;
        for (const Placed& p : input)
            handles.push_back(&p);
        ZrIntroSort(handles.data(), u32(handles.size()), nearer);
        // Every handle is still there once.
        std::vector<u32> seen(102, 0);
        for (const Placed* p : handles)
            ++seen[p->m_uId];
        for (const Placed& p : input)
            EXPECT_EQ(seen[p.m_uId], 1u);
        if (withNaNs)
            continue;
        EXPECT_EQ(handles.front()->m_uId, 99u);
        for (size_t i = 1; i < handles.size(); ++i)
            EXPECT_FALSE(nearer(handles[i], handles[i - 1])) << i;
    }
}
