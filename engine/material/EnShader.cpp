// EnShader: construction and the flattening of a shader declaration into adapter-table records.
#include "engine/material/EnShader.h"

EnShader::EnShader() = default;

EnShader::~EnShader() = default;

bool EnShader::FlattenDeclaration(EnShaderDeclaration::Record* pkRecords, u32 uCount,
                                  const EnShaderDeclaration* pkDeclaration)
{
    if (!pkRecords)
        return false;
    if (uCount < FLATTENED_RECORD_COUNT) {
        pkRecords[0].m_iUsageIndex = -2;
        return false;
    }
    if (!pkDeclaration) {
        EnShaderDeclaration::Record& kFirst = pkRecords[0];
        kFirst.m_uStream = 0;
        kFirst.m_eInput = 0;
        kFirst.m_eType = EnShaderDeclaration::TYPE_FLOAT3;
        kFirst.m_kUsageName = EnShaderDeclaration::GetUsageName(0);
        kFirst.m_iUsageIndex = 0;
        kFirst.m_uExtraData = 0;
        pkRecords[1].m_iUsageIndex = -1;
        return true;
    }
    u32 uWritten = 0;
    const u32 uLimit = FLATTENED_RECORD_COUNT - 1;
    for (u32 s = 0; s < pkDeclaration->GetStreamCount() && uWritten < uLimit; ++s) {
        const EnShaderDeclaration::Stream& kStream = pkDeclaration->GetStream(s);
        for (u32 e = 0; e < kStream.m_uEntryCount && uWritten < uLimit; ++e) {
            const EnShaderDeclaration::Entry& kEntry = pkDeclaration->GetEntry(s, e);
            EnShaderDeclaration::Record& kRecord = pkRecords[uWritten++];
            kRecord.m_uStream = s;
            kRecord.m_eInput = kEntry.m_eInput;
            kRecord.m_eType = kEntry.m_eType;
            kRecord.m_kUsageName = kEntry.m_kUsageName;
            kRecord.m_iUsageIndex = static_cast<i32>(kEntry.m_uUsageIndex);
            kRecord.m_uExtraData = kEntry.m_uExtraData;
        }
    }
    pkRecords[uWritten].m_iUsageIndex = -1;
    return true;
}

bool EnShader::SetSemanticAdapterTableFromDeclaration(const EnShaderDeclaration* pkDeclaration)
{
    EnShaderDeclaration::Record akRecords[FLATTENED_RECORD_COUNT];
    if (!FlattenDeclaration(akRecords, FLATTENED_RECORD_COUNT, pkDeclaration))
        return false;
    return m_kAdapterTable.FillFromDeclarationRecords(akRecords, FLATTENED_RECORD_COUNT);
}
