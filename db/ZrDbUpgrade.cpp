// ZrDbUpgrade: rebuilds changed tables from the template keeping every record index, makes new tables, drops vanished ones.
#include "db/ZrDbUpgrade.h"

#include "core/ZrLogger.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"

#include <cstring>
#include <string>

namespace
{
bool Contains(const ZrDbVector<ZrDbTable*>& list, const ZrDbTable* table)
{
    for (const ZrDbTable* t : list) {
        if (t == table)
            return true;
    }
    return false;
}

bool SameColumnNames(const ZrDbTable* a, const ZrDbTable* b)
{
    for (u32 i = 0; i < a->GetColumnCount(); ++i) {
        if (b->FindColumn(a->GetColumn(i)->GetName()) < 0)
            return false;
    }
    for (u32 i = 0; i < b->GetColumnCount(); ++i) {
        if (a->FindColumn(b->GetColumn(i)->GetName()) < 0)
            return false;
    }
    return true;
}

struct RefersContext
{
    const ZrDbColumn* m_pColumn;
    const ZrDbVector<ZrDbTable*>* m_pList;
    bool m_bFound;
};

bool RefersVisitor(const ZrDbRowRef& row, void* userData)
{
    auto* c = static_cast<RefersContext*>(userData);
    ZrDbValue v;
    v.BindRecord(row.m_uRecord, c->m_pColumn);
    u32 record = v.IsNull() ? 0 : v.GetRecord();
    u32 index;
    if (record && Contains(*c->m_pList, ZrDb::FindRecordOwner(record, &index))) {
        c->m_bFound = true;
        return false;
    }
    return true;
}

// True when a reference column of the table points into a table of the list: by its declared
// target (100), or, for the untyped reference (84), by any value it holds.
bool RefersInto(const ZrDbTable* table, const ZrDbVector<ZrDbTable*>& list)
{
    for (u32 i = 0; i < table->GetColumnCount(); ++i) {
        const ZrDbColumn* c = table->GetColumn(i);
        if (c->GetType() == ZrDb::COLUMN_TYPE_REFERENCE && Contains(list, c->GetTargetTable()))
            return true;
        if (ZrDb::IsReferenceType(c->GetType())) {
            RefersContext context{c, &list, false};
            table->ForEachRecord(RefersVisitor, &context);
            if (context.m_bFound)
                return true;
        }
    }
    return false;
}

struct PendingReference
{
    u32 m_uRecord;           // the new record
    const ZrDbColumn* m_pColumn; // its reference column
    const ZrDbTable* m_pOld; // the table the old reference pointed into
    u32 m_uIndex;            // the record index there
};

const char kDeprecated[] = "_deprecated";
} // namespace

bool ZrDb::CopyTableSchema(ZrDb* target, const ZrDbTable* source, ZrDbTable** out)
{
    *out = nullptr;
    bool large = source->GetIdAndSize() >= 0x40000000u;
    ZrDbTable* table = target->CreateTable(source->GetName(), large ? 0x0FFFFFFFu : 100);
    if (!table)
        return false;
    for (u32 i = 0; i < source->GetColumnCount(); ++i) {
        const ZrDbColumn* s = source->GetColumn(i);
        u16 type = s->GetType();
        ZrDbColumn* c = table->AddColumn(s->GetName(), type);
        if (!c)
            continue;
        if (type == COLUMN_TYPE_FLOAT_EXT) {
            c->m_pDesc->m_uParam = s->m_pDesc->m_uParam;
            c->SetFloatText(reinterpret_cast<const char*>(ZrDbArena::Ptr(s->m_pDesc->m_uText)));
        } else if (IsEnumType(type)) {
            // Parsed and written again, so the text comes out in its normal form.
            const char* name;
            u32 nameLength;
            ZrDbVector<ZrDbEnumEntry> entries;
            const char* text = s->GetEnumText();
            if (text && ZrDbEnumText::Parse(text, &name, &nameLength, &entries)) {
                u32 size = static_cast<u32>(std::strlen(text)) * 2 + 32 * static_cast<u32>(entries.size()) + 16;
                auto* normal = static_cast<char*>(ZrAllocator::Alloc(size));
                if (normal) {
                    ZrDbEnumText::Write(normal, size, name, nameLength, entries);
                    c->SetEnumText(normal);
                    ZrAllocator::Free(normal);
                }
            } else if (text)
                c->SetEnumText(text);
        } else if (type == COLUMN_TYPE_REFERENCE) {
            const ZrDbTable* t = s->GetTargetTable();
            i32 found = t ? target->FindTable(t->GetName()) : -1;
            c->SetTargetTable(found >= 0 ? target->GetTable(found) : nullptr);
        } else if (IsBaseYearType(type))
            c->SetBaseYear(s->GetBaseYear());
        else if (IsFixedLengthType(type))
            c->SetLength(s->GetLength());
    }
    for (u32 i = 0; i < source->GetColumnCount(); ++i) {
        for (const ZrDbIndex* index : source->GetColumn(i)->m_vIndexes)
            table->AddIndex(table->GetColumn(i), index->GetKind());
    }
    *out = table;
    return true;
}

bool ZrDb::UpgradeSchema(const ZrDbUpgradeContext& context)
{
    ZrDb* db = context.m_pTarget;
    const ZrDb* model = context.m_pTemplate;
    ZrDbVector<const ZrDbTable*> toCreate;
    ZrDbVector<ZrDbTable*> toDrop, toRebuild;
    for (u32 i = 0; i < model->GetTableCount(); ++i) {
        if (db->FindTable(model->GetTable(i)->GetName()) < 0)
            toCreate.push_back(model->GetTable(i));
    }
    for (u32 i = 0; i < db->GetTableCount(); ++i) {
        ZrDbTable* t = db->GetTable(i);
        i32 m = model->FindTable(t->GetName());
        if (m < 0)
            toDrop.push_back(t);
        else if (!SameColumnNames(t, model->GetTable(m)))
            toRebuild.push_back(t);
    }
    // References into a rebuilt table must be rebuilt too; a table without a template is dropped instead.
    for (bool joined = true; joined;) {
        joined = false;
        for (u32 i = 0; i < db->GetTableCount(); ++i) {
            ZrDbTable* t = db->GetTable(i);
            if (!Contains(toRebuild, t) && !Contains(toDrop, t) && RefersInto(t, toRebuild)) {
                toRebuild.push_back(t);
                joined = true;
            }
        }
    }

    // Every new table is filled first and every reference set afterwards, by record index, so that
    // the order of the rebuilt tables does not matter (they may reference each other in a cycle).
    ZrDbVector<ZrDbTable*> rebuilt;
    ZrDbVector<PendingReference> pending;
    for (ZrDbTable* old : toRebuild) {
        std::string name = old->GetName();
        old->Rename((name + kDeprecated).c_str());
        ZrDbTable* fresh = nullptr;
        if (!CopyTableSchema(db, model->GetTable(model->FindTable(name.c_str())), &fresh)) {
            ZR_LOG_ERROR("ZrDb::UpgradeSchema: cannot make table \"%s\"\n", name.c_str());
            rebuilt.push_back(nullptr);
            continue;
        }
        rebuilt.push_back(fresh);
        u32 slots = old->GetSlotCount();
        for (u32 i = 0; i < slots; ++i) {
            ZrDbRowRef from, to;
            old->RecordOfRowIndex(&from, i);
            if (!fresh->NewRecord(&to))
                break;
            for (u32 c = 0; c < fresh->GetColumnCount(); ++c) {
                const ZrDbColumn* nc = fresh->GetColumn(c);
                i32 oc = old->FindColumn(nc->GetName());
                ZrDbValue field;
                field.BindRecord(to.m_uRecord, nc);
                if (oc < 0) {
                    if (context.m_pColumnCallback)
                        context.m_pColumnCallback(fresh, model->GetTable(model->FindTable(name.c_str()))->GetColumn(c),
                                                  &field);
                    continue;
                }
                const ZrDbColumn* ocol = old->GetColumn(oc);
                ZrDbValue source;
                source.BindRecord(from.m_uRecord, ocol);
                if (!ZrDbTable::IsLive(from.GetRecord()) && !(from.GetRecord()[0] & ZR_DB_RECORD_REFERENCED))
                    continue; // a free slot's fields hold nothing worth keeping
                if (ZrDb::IsReferenceType(ocol->GetType()) && ZrDb::IsReferenceType(nc->GetType())) {
                    u32 record = source.IsNull() ? 0 : source.GetRecord();
                    u32 index = 0;
                    const ZrDbTable* owner = record ? FindRecordOwner(record, &index) : nullptr;
                    if (owner && index != ZrDb::NONE_INDEX)
                        pending.push_back(PendingReference{to.m_uRecord, nc, owner, index});
                    continue;
                }
                // A changed type is copied only between plain values of the same kind of storage.
                u16 ot = ocol->GetType(), nt = nc->GetType();
                bool plain = !IsHeapType(ot) && !IsHeapType(nt) && !IsReferenceType(ot) && !IsReferenceType(nt) &&
                             ot != COLUMN_TYPE_POINTER && nt != COLUMN_TYPE_POINTER && !IsFixedLengthType(ot);
                if (ot == nt || plain) {
                    // Between the field's write callbacks, so that the new table's indexes follow.
                    if (field.m_pBeforeWrite)
                        field.m_pBeforeWrite(&field);
                    ZrDbValue::CopyValue(source.GetRef(), &field);
                    if (field.m_pAfterWrite)
                        field.m_pAfterWrite(&field);
                }
            }
        }
    }
    ZrDbVector<ZrDbTable*> made(rebuilt);
    for (const ZrDbTable* model_ : toCreate) {
        ZrDbTable* fresh = nullptr;
        if (CopyTableSchema(db, model_, &fresh)) {
            made.push_back(fresh);
            if (context.m_pTableCallback)
                context.m_pTableCallback(fresh);
        }
    }
    // Declared targets of the new tables, rebuilt or made, may name tables made after them.
    for (ZrDbTable* fresh : made) {
        if (!fresh)
            continue;
        const ZrDbTable* m = model->GetTable(model->FindTable(fresh->GetName()));
        for (u32 c = 0; c < fresh->GetColumnCount(); ++c) {
            const ZrDbTable* t = m->GetColumn(c)->GetTargetTable();
            if (fresh->GetColumn(c)->GetType() == COLUMN_TYPE_REFERENCE && t) {
                i32 found = db->FindTable(t->GetName());
                fresh->GetColumn(c)->SetTargetTable(found >= 0 ? db->GetTable(found) : nullptr);
            }
        }
    }
    // References into rebuilt tables go to the new record of the same index; into dropped tables, nowhere.
    for (const PendingReference& p : pending) {
        ZrDbValue field;
        field.BindRecord(p.m_uRecord, p.m_pColumn);
        u32 target = 0;
        for (u32 k = 0; k < toRebuild.size(); ++k) {
            if (toRebuild[k] == p.m_pOld && rebuilt[k]) {
                ZrDbRowRef row;
                if (rebuilt[k]->RecordOfRowIndex(&row, p.m_uIndex))
                    target = row.m_uRecord;
            }
        }
        if (!target && !Contains(toRebuild, p.m_pOld) && !Contains(toDrop, p.m_pOld)) {
            ZrDbRowRef row;
            if (const_cast<ZrDbTable*>(p.m_pOld)->RecordOfRowIndex(&row, p.m_uIndex))
                target = row.m_uRecord;
        }
        if (target)
            field.SetRecord(target);
        else
            field.SetNull();
    }
    // Free slots of the old tables stay free in the new ones.
    for (u32 k = 0; k < toRebuild.size(); ++k) {
        ZrDbTable* fresh = rebuilt[k];
        if (!fresh)
            continue;
        u32 slots = toRebuild[k]->GetSlotCount();
        for (u32 i = 0; i < slots; ++i) {
            ZrDbRowRef from, to;
            toRebuild[k]->RecordOfRowIndex(&from, i);
            if (ZrDbTable::IsLive(from.GetRecord()) || !fresh->RecordOfRowIndex(&to, i))
                continue;
            to.GetRecord()[0] |= static_cast<u8>(from.GetRecord()[0] & ZR_DB_RECORD_REFERENCED);
            fresh->DeleteRecord(to.m_uRecord, i);
        }
    }
    // References that surviving tables hold into dropped tables become null.
    ZrDbVector<ZrDbTable*> gone = toDrop;
    for (ZrDbTable* t : toRebuild)
        gone.push_back(t);
    for (u32 i = 0; i < db->GetTableCount(); ++i) {
        ZrDbTable* t = db->GetTable(i);
        if (Contains(gone, t))
            continue;
        for (u32 c = 0; c < t->GetColumnCount(); ++c) {
            if (!ZrDb::IsReferenceType(t->GetColumn(c)->GetType()))
                continue;
            u32 slots = t->GetSlotCount();
            for (u32 s = 0; s < slots; ++s) {
                ZrDbRowRef row;
                if (!t->RecordOfRowIndex(&row, s) || ZrDbTable::IsFreeSlot(row.GetRecord()))
                    continue;
                ZrDbValue v;
                v.BindRecord(row.m_uRecord, t->GetColumn(c));
                u32 index;
                if (!v.IsNull() && v.GetRecord() && Contains(gone, FindRecordOwner(v.GetRecord(), &index)))
                    v.SetNull();
            }
        }
    }
    for (ZrDbTable* t : gone)
        db->DropTable(t);
    return true;
}
