// ZrFormationInformation_fuzz: libFuzzer target for the pitch boxes file. Whatever the document holds, parsing keeps
// every child that is a box, lookups answer a role of the table or 0, and a box never admits a place it does not
// contain.
#include "data/ZrFormationInformation.h"

#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrFormationData.h"
#include "tests/ZrFuzzCheck.h"

#include <cmath>

namespace
{
bool IsRoleCode(u32 role)
{
    const u32 roles[] = {0, 64, 65, 66, 67, 69, 70, 73, 74, 81, 82, 98, 99, 101, 102, 105, 106};
    for (u32 r : roles) {
        if (r == role)
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > 65536)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    if (!root)
        return 0;
    ZrFormationInformation boxes;
    boxes.ParseRoot(root.Get());
    u32 named = 0;
    for (u32 i = 0; i < root->GetChildCount(); ++i)
        named += root->GetChild(i)->GetName() == u"box" ? 1 : 0;
    ZR_FUZZ_CHECK(boxes.GetBoxCount() == named);
    for (u32 b = 0; b < boxes.GetBoxCount(); ++b)
        ZR_FUZZ_CHECK(IsRoleCode(boxes.GetBox(b).m_uRole));
    for (u32 i = 0; i <= 10; ++i) {
        for (u32 j = 0; j <= 10; ++j) {
            f32 x = f32(i) / 10.0f, y = f32(j) / 10.0f;
            u32 role = boxes.GetRoleFromPosition(x, y);
            ZR_FUZZ_CHECK(IsRoleCode(role));
            bool inside = false;
            for (u32 b = 0; b < boxes.GetBoxCount() && !inside; ++b)
                inside = boxes.GetBox(b).Contains(x, y);
            // With no formation every box that holds the place has room.
            ZR_FUZZ_CHECK(boxes.IsBoxAvailable(ZrVec2(x, y), ZrFormationData(), 0, nullptr, 0) == inside);
        }
    }
    ZR_FUZZ_CHECK(boxes.GetRoleFromPosition(std::nanf(""), 0.5f) == 0);
    return 0;
}
