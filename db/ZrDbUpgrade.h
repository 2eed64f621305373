// ZrDbUpgrade: the context of a schema upgrade, which brings an older database to the schema of an installed template.
#pragma once

#include "db/ZrDb.h"

class ZrDbColumn;
class ZrDbValue;

struct ZrDbUpgradeContext
{
    using ColumnCallback = void (*)(ZrDbTable* table, const ZrDbColumn* templateColumn, ZrDbValue* field);
    using TableCallback = void (*)(ZrDbTable* table);

    ZrDb* m_pTarget;           // changed in place
    const ZrDb* m_pTemplate;   // only read
    ColumnCallback m_pColumnCallback; // a template column the old table lacks; may be null
    TableCallback m_pTableCallback;   // a table made for a template table the target lacked; may be null
};
