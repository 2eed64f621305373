// ZrFuzzMainDb: what the fuzz targets over game rows share: the input read a byte at a time, new rows, and an empty
// Main database loaded and bound afresh for every input, as a loaded save game would be.
#pragma once

#include "core/ZrRandomizer.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataSchema.h"
#include "io/ZrMemStream.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrTestDataImages.h"

// The input's next byte modulo range, 0 past its end or for an empty range.
struct ZrFuzzBytes
{
    const u8* m_pData;
    size_t m_uSize;
    size_t m_uAt = 0;
    u32 Next(u32 range) { return range ? (m_uAt < m_uSize ? m_pData[m_uAt++] : 0u) % range : 0u; }
};

inline ZrDbRowRef ZrFuzzNewRow(ZrDataTable* table)
{
    return table ? table->CreateRow() : ZrDbRowRef{0, 0};
}

// Starts the data model once, then loads and binds an empty Main database.
inline void ZrFuzzBindEmptyMainDb()
{
    static const ZrTestBytes s_kImage = [] {
        ZrTestStartDataModel();
        ZrRandomizer::SeedAll();
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
        return ZrTestBuildImage(ZrDataSchema::DATABASE_MAIN);
    }();
    ZrDataDatabase* database = ZrDataDatabase::Instance();
    ZrMemStream stream(s_kImage.data(), s_kImage.size());
    u32 version = 0;
    ZR_FUZZ_CHECK(database->LoadMainDb(&stream, version) && database->BindMainTables());
}
