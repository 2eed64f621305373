// ZrTestIdsTable: checks tables of static identifiers against their texts: labels hash their text (bytes
// sign-extended), constant texts and trigger names keep theirs, trigger names are registered once, and task-state
// texts stay as listed.
#pragma once

#include "app/ZrInputTrigger.h"
#include "core/ZrLabel.h"
#include "core/ZrString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

struct ZrTestLabelRow
{
    const ZrLabel8* m_pLabel;
    const char* m_pText;
};
struct ZrTestText8Row
{
    const ZrConstString8* m_pText;
    const char* m_pExpected;
};
struct ZrTestText16Row
{
    const ZrConstString16* m_pText;
    const char16_t* m_pExpected;
};
struct ZrTestTriggerRow
{
    const ZrInputTriggerName* m_pName;
    const char* m_pExpected;
};
struct ZrTestTaskRow
{
    const char* const* m_ppTexts;
    size_t m_uCount;
    std::vector<std::string> m_kExpected;
};

// The name hash written out here, bytes sign-extended, so that a change of ZrLabel8 shows.
inline u32 ZrTestNameHash(const char* text)
{
    u32 h = 0;
    for (const char* c = text; *c; ++c)
        h = h * 101u + static_cast<u32>(static_cast<i32>(static_cast<signed char>(*c)));
    return h;
}

template <size_t NL, size_t N8, size_t N16, size_t NT, size_t NK>
void ZrTestCheckIds(const ZrTestLabelRow (&labels)[NL], const ZrTestText8Row (&texts8)[N8], const ZrTestText16Row (&texts16)[N16],
              const ZrTestTriggerRow (&triggers)[NT], const ZrTestTaskRow (&tasks)[NK])
{
    for (const ZrTestLabelRow& row : labels)
        EXPECT_EQ(row.m_pLabel->m_uValue, ZrTestNameHash(row.m_pText)) << row.m_pText;
    for (const ZrTestText8Row& row : texts8)
        EXPECT_EQ(std::string(row.m_pText->CStr(), row.m_pText->Length()), row.m_pExpected);
    for (const ZrTestText16Row& row : texts16)
        EXPECT_TRUE(std::u16string(row.m_pText->CStr(), row.m_pText->Length()) == row.m_pExpected);
    for (const ZrTestTriggerRow& row : triggers) {
        EXPECT_STREQ(row.m_pName->m_pName, row.m_pExpected);
        u32 records = 0;
        for (const ZrInputTriggerName* r = ZrInputTriggerName::s_pHead; r; r = r->m_pNext)
            records += std::strcmp(r->m_pName, row.m_pExpected) == 0;
        EXPECT_EQ(records, 1u) << row.m_pExpected;
    }
    for (const ZrTestTaskRow& row : tasks) {
        ASSERT_EQ(row.m_uCount, row.m_kExpected.size());
        for (size_t i = 0; i < row.m_uCount; ++i)
            EXPECT_EQ(row.m_kExpected[i], row.m_ppTexts[i]);
    }
}
