// ZrPostProcessingClick: the base constants setter and the recorder of named shader constants.
#include "render/ZrPostProcessingClick.h"

#include "core/ZrLogger.h"
#include "core/ZrMutex.h"

#include <cstdio>
#include <cstring>

namespace
{
ZrMutex s_kRecordLock;
ZrPostProcessingClick::ConstantRecord s_akRecords[ZrPostProcessingClick::RECORD_CAPACITY];
u32 s_uRecordCount = 0; // all records ever made; the ring keeps the latest
} // namespace

bool ZrPostProcessingClick::ConstantsSetter::SetConstants(ZrPostProcessingClick*, u32, u32, u32)
{
    return true;
}

bool ZrPostProcessingClick::SetShaderConstant(const char* name, u32 size, const void* data)
{
    if (!name || !name[0] || (!data && size != 0)) {
        ZR_LOG_ERROR("ZrPostProcessingClick: a shader constant needs a name and its data\n");
        return false;
    }
    ZrMutexScope guard(s_kRecordLock);
    ConstantRecord& record = s_akRecords[s_uRecordCount % RECORD_CAPACITY];
    std::snprintf(record.m_acName, sizeof record.m_acName, "%s", name);
    record.m_uSize = size;
    std::memcpy(record.m_auData, data, size < ConstantRecord::DATA_CAPACITY ? size : ConstantRecord::DATA_CAPACITY);
    ++s_uRecordCount;
    return true;
}

u32 ZrPostProcessingClick::GetRecordCount()
{
    ZrMutexScope guard(s_kRecordLock);
    return s_uRecordCount < RECORD_CAPACITY ? s_uRecordCount : RECORD_CAPACITY;
}

const ZrPostProcessingClick::ConstantRecord* ZrPostProcessingClick::GetRecord(u32 index)
{
    ZrMutexScope guard(s_kRecordLock);
    const u32 kept = s_uRecordCount < RECORD_CAPACITY ? s_uRecordCount : RECORD_CAPACITY;
    if (index >= kept)
        return nullptr;
    return &s_akRecords[(s_uRecordCount - kept + index) % RECORD_CAPACITY];
}

const ZrPostProcessingClick::ConstantRecord* ZrPostProcessingClick::FindRecord(const char* name)
{
    for (u32 i = GetRecordCount(); i-- > 0;) {
        const ConstantRecord* record = GetRecord(i);
        if (name && std::strcmp(record->m_acName, name) == 0)
            return record;
    }
    return nullptr;
}

void ZrPostProcessingClick::ClearRecords()
{
    ZrMutexScope guard(s_kRecordLock);
    s_uRecordCount = 0;
}
