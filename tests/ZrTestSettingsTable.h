// ZrTestSettingsTable: checks a table of registered settings (key, type, category, default) against the settings
// table: each key registered once, under its own record, with its type, category and default.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

struct ZrTestSettingRow
{
    const char* m_pKey;
    u32 m_uType;
    u32 m_uCategory;
    double m_dNumber;         // numbers, bools (0 or 1) and the three equal parts of a colour
    const char16_t* m_pText;  // texts of both widths (the 8-bit ones are ASCII)
};

// How many records of the whole table carry each key.
inline std::map<std::string, u32> ZrTestCountSettingRecords()
{
    std::map<std::string, u32> counts;
    ZrSettings::Lock();
    for (u32 b = 0; b < ZrSettings::BUCKET_COUNT; ++b)
        for (ZrSettingsRecord* r = ZrSettings::GetBucket(b); r; r = r->m_pNext)
            ++counts[r->m_pKey];
    ZrSettings::Unlock();
    return counts;
}

// skip: a key left out of the value checks (one a test has just overridden).
inline void ZrTestCheckSettingsRows(const ZrTestSettingRow* rows, size_t count, const char* skip = nullptr)
{
    const std::map<std::string, u32> counts = ZrTestCountSettingRecords();
    for (size_t i = 0; i < count; ++i) {
        const ZrTestSettingRow& row = rows[i];
        SCOPED_TRACE(row.m_pKey);
        if (skip && std::strcmp(row.m_pKey, skip) == 0)
            continue;
        const auto found = counts.find(row.m_pKey);
        ASSERT_NE(found, counts.end());
        EXPECT_EQ(found->second, 1u);
        // Find answers the key's own record: no other key's hash hides it.
        const ZrSettingsRecord* record = ZrSettings::Find(row.m_pKey);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->m_pKey, row.m_pKey);
        EXPECT_EQ(record->m_uFlags & ZrSettings::TYPE_MASK, row.m_uType);
        EXPECT_EQ(record->m_uFlags >> ZrSettings::CATEGORY_SHIFT & ZrSettings::RIGHTS_MASK, row.m_uCategory);
        const u32 rights = ZrSettings::RIGHTS_CONFIG;
        switch (row.m_uType) {
        case ZrSettings::TYPE_FLOAT: {
            f32 value = 0.0f;
            ASSERT_TRUE(ZrSettings::GetFloat(row.m_pKey, rights, &value));
            EXPECT_EQ(value, static_cast<f32>(row.m_dNumber));
            break;
        }
        case ZrSettings::TYPE_INT: {
            i32 value = 0;
            ASSERT_TRUE(ZrSettings::GetValue32(row.m_pKey, rights, &value));
            EXPECT_EQ(value, static_cast<i32>(row.m_dNumber));
            break;
        }
        case ZrSettings::TYPE_UINT: {
            u32 value = 0;
            ASSERT_TRUE(ZrSettings::GetValue32(row.m_pKey, rights, &value));
            EXPECT_EQ(value, static_cast<u32>(row.m_dNumber));
            break;
        }
        case ZrSettings::TYPE_BOOL: {
            bool value = false;
            ASSERT_TRUE(ZrSettings::GetBool(row.m_pKey, rights, &value));
            EXPECT_EQ(value, row.m_dNumber != 0.0);
            break;
        }
        case ZrSettings::TYPE_ASCII: {
            ZrStringBase8 value;
            ASSERT_TRUE(ZrSettings::GetValue64(row.m_pKey, rights, &value));
            std::u16string wide;
            for (u32 i = 0; i < value.Length(); ++i)
                wide += static_cast<char16_t>(static_cast<u8>(value[i]));
            EXPECT_TRUE(wide == row.m_pText);
            break;
        }
        case ZrSettings::TYPE_UCS2: {
            ZrStringBase16 value;
            ASSERT_TRUE(ZrSettings::GetValue64(row.m_pKey, rights, &value));
            EXPECT_TRUE(std::u16string(value.CStr(), value.Length()) == row.m_pText);
            break;
        }
        case ZrSettings::TYPE_RGB: {
            ZrColor value(0.0f, 0.0f, 0.0f);
            ASSERT_TRUE(ZrSettings::GetRgb(row.m_pKey, rights, &value));
            const f32 part = static_cast<f32>(row.m_dNumber);
            EXPECT_EQ(value.GetR(), part);
            EXPECT_EQ(value.GetG(), part);
            EXPECT_EQ(value.GetB(), part);
            break;
        }
        case ZrSettings::TYPE_VEC3: {
            ZrVec3 value(0.0f, 0.0f, 0.0f);
            ASSERT_TRUE(ZrSettings::GetVec3(row.m_pKey, rights, &value));
            const f32 part = static_cast<f32>(row.m_dNumber);
            EXPECT_EQ(value.m_fX, part);
            EXPECT_EQ(value.m_fY, part);
            EXPECT_EQ(value.m_fZ, part);
            break;
        }
        default:
            ADD_FAILURE() << "type " << row.m_uType;
        }
    }
}

template <size_t N>
void ZrTestCheckSettingsTable(const ZrTestSettingRow (&rows)[N], const char* skip = nullptr)
{
    ZrTestCheckSettingsRows(rows, N, skip);
}
