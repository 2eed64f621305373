// ZrVecN tests: shared buffers with copy-on-write, arithmetic, and ZrMatN products in both storage layouts.
#include "core/ZrVecN.h"

#include "core/ZrLogger.h"

#include <gtest/gtest.h>

namespace
{
ZrVecN Make(std::initializer_list<f32> values)
{
    ZrVecN v;
    v.Resize(static_cast<u32>(values.size()), false);
    u32 i = 0;
    for (f32 f : values)
        v.Set(i++, f);
    return v;
}
} // namespace

TEST(ZrVecN, CopiesShareUntilWritten)
{
    ZrVecN a = Make({1, 2, 3});
    ZrVecN b(a);
    EXPECT_EQ(a.GetData(), b.GetData());
    EXPECT_EQ(a.GetShareCount(), 2);
    a.Scale(2);
    EXPECT_NE(a.GetData(), b.GetData());
    EXPECT_EQ(b[0], 1.0f);
    EXPECT_EQ(b[2], 3.0f);
    EXPECT_EQ(a[2], 6.0f);
    EXPECT_EQ(b.GetShareCount(), 1);

    ZrVecN c;
    c = b;
    c = c; // self-assignment keeps the buffer
    EXPECT_EQ(c.GetShareCount(), 2);
    c.Resize(2, true);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(b.GetShareCount(), 1);
    ZrVecN empty;
    EXPECT_EQ(empty.GetShareCount(), 0);
    c = empty;
    EXPECT_EQ(c.GetCount(), 0u);
}

TEST(ZrVecN, AddAndSubtract)
{
    ZrVecN a = Make({1, 2, 3});
    ZrVecN b = Make({10, 20, 30, 40});
    a.Add(b);
    EXPECT_EQ(a[2], 33.0f);
    a.Subtract(Make({1, 1, 1}));
    EXPECT_EQ(a[0], 10.0f);
    ZrVecN shared(a);
    a.Add(a); // adding itself while shared
    EXPECT_EQ(a[0], 20.0f);
    EXPECT_EQ(shared[0], 10.0f);

    ZrLogger::Create();
    ZrVecN shortOne = Make({1});
    a.Add(shortOne); // refused: too short
    EXPECT_EQ(a[0], 20.0f);
}

TEST(ZrMatN, MultiplyInBothLayouts)
{
    // Two outputs, three inputs: [1 2 3; 4 5 6].
    ZrMatN m(3, 2);
    f32 value = 1;
    for (u32 r = 0; r < 2; ++r)
        for (u32 c = 0; c < 3; ++c)
            m.Set(r, c, value++);
    ZrVecN out = m.Multiply(Make({1, 0, -1}));
    ASSERT_EQ(out.GetCount(), 2u);
    EXPECT_EQ(out[0], -2.0f);
    EXPECT_EQ(out[1], -2.0f);

    // The same matrix stored transposed: three rows of two.
    ZrMatN t(3, 2);
    t.SetTransposed(true);
    value = 1;
    for (u32 c = 0; c < 3; ++c)
        for (u32 r = 0; r < 2; ++r)
            t.Set(c, r, r * 3 + c + 1.0f);
    out = t.Multiply(Make({1, 0, -1}));
    ASSERT_EQ(out.GetCount(), 2u);
    EXPECT_EQ(out[0], -2.0f);
    EXPECT_EQ(out[1], -2.0f);

    ZrLogger::Create();
    EXPECT_EQ(m.Multiply(Make({1, 2})).GetCount(), 0u);
    ZrMatN copy(m);
    EXPECT_EQ(copy.GetData().GetData(), m.GetData().GetData());
}
