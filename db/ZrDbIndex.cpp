// ZrDbIndex: key-column registration of every index and the choice of an index kind's factory.
#include "db/ZrDbIndex.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"

ZrDbIndex::Factory ZrDbIndex::s_apFactories[4] = {nullptr, nullptr, nullptr, nullptr};

void* ZrDbIndex::operator new(std::size_t size) noexcept
{
    return ZrAllocator::AllocNoFail(size, ZrAllocator::OBJECT_ALIGNMENT);
}

void* ZrDbIndex::operator new(std::size_t size, std::align_val_t alignment) noexcept
{
    return ZrAllocator::AllocNoFail(size, static_cast<std::size_t>(alignment));
}

void ZrDbIndex::operator delete(void* p) noexcept
{
    ZrAllocator::Free(p);
}

void ZrDbIndex::operator delete(void* p, std::align_val_t) noexcept
{
    ZrAllocator::Free(p);
}

ZrDbIndex::ZrDbIndex(ZrDbIndexDesc* desc, ZrDbTable* table) : m_pTable(table), m_pDesc(desc), m_ppColumns(nullptr)
{
    u32 n = desc->m_uColumnCount;
    m_ppColumns = n <= 1 ? &m_pOnlyColumn : static_cast<ZrDbColumn**>(ZrAllocator::Alloc(n * sizeof(ZrDbColumn*), 8));
    for (u32 i = 0; i < n; ++i) {
        ZrDbColumn* column = table->GetColumn(desc->m_aKeys[i].m_uColumn);
        m_ppColumns[i] = column;
        if (column)
            column->AddIndex(this);
    }
}

void ZrDbIndex::FillNow(u32 inserting) const
{
    m_bFillPending = false;
    ZrDbVector<u32> records;
    m_pTable->LiveRecords(&records);
    if (inserting) {
        for (u32 i = 0; i < records.size(); ++i) {
            if (records[i] == inserting) {
                records.erase(records.begin() + i);
                break;
            }
        }
    }
    // Filling changes the index's contents, not what it answers: its first use may be a const query.
    auto* self = const_cast<ZrDbIndex*>(this);
    self->Reserve(static_cast<u32>(records.size()));
    self->InsertMany(records.data(), static_cast<u32>(records.size()));
}

ZrDbIndex::~ZrDbIndex()
{
    for (u32 i = 0; i < m_pDesc->m_uColumnCount; ++i) {
        if (m_ppColumns[i])
            m_ppColumns[i]->RemoveIndex(this);
    }
    if (m_ppColumns != &m_pOnlyColumn)
        ZrAllocator::Free(m_ppColumns);
    if (m_pDesc->m_uFlags & ZrDbIndexDesc::FLAG_OWNED)
        m_pTable->m_pDb->FreeBlock(ZrDbArena::AddressOf(m_pDesc));
}

bool ZrDbIndex::IsValidDesc(const ZrDbIndexDesc* desc, const ZrDbTable* table)
{
    if (!desc || desc->m_uColumnCount == 0)
        return false;
    for (u32 i = 0; i < desc->m_uColumnCount; ++i) {
        if (desc->m_aKeys[i].m_uColumn >= table->GetColumnCount())
            return false;
    }
    return true;
}

void ZrDbIndex::SetFactory(u32 kind, Factory factory)
{
    if (kind < 4)
        s_apFactories[kind] = factory;
}

ZrDbIndex* ZrDbIndex::Create(ZrDbIndexDesc* desc, ZrDbTable* table)
{
    if (!IsValidDesc(desc, table)) {
        ZR_LOG_ERROR("ZrDbIndex::Create: the definition names no column of table \"%s\"\n", table->GetName());
        return nullptr;
    }
    u32 kind = desc->m_uFlags & ZrDbIndexDesc::FLAG_KIND_MASK;
    if (!s_apFactories[kind]) {
        ZR_LOG_ERROR("ZrDbIndex::Create: no index of kind %u is available (table \"%s\")\n", kind, table->GetName());
        return nullptr;
    }
    return s_apFactories[kind](desc, table);
}
