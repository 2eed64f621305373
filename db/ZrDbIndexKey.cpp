// ZrDbIndexKey: the key-type rows; the orderings themselves are the column types' compares, so that an
// index range and a condition on the key column accept the same records.
#include "db/ZrDbIndexKey.h"

u32 ZrDbIndexKey::RowOf(u16 type, u32 mode)
{
    switch (type) {
    case 1: case 129:
        return 1;
    case 2: case 82: case 130: case 146:
        return 2;
    case 3: case 131: case 147:
        return 3;
    case 4: case 148:
        return 4;
    case 5: case 6: case 7: case 8:
        return type;
    case 17: case 65:
        return 9;
    case 18: case 66:
        return 10;
    case 19: case 67:
        return 11;
    case 20: case 68:
        return 12;
    case 21: case 69:
        return 13;
    case 22: case 70:
        return 14;
    case 23: case 71:
        return 15;
    case 24: case 72:
        return 16;
    case 164:
        return KEY_ROW_TEXT8 + ZrDbTypeOps::ModeSlot(mode);
    case 209: case 210: case 211: case 212:
        return KEY_ROW_TEXT8_HEAP + ZrDbTypeOps::ModeSlot(mode);
    case 180:
        return KEY_ROW_TEXT16 + ZrDbTypeOps::ModeSlot(mode);
    case 225: case 226: case 227: case 228:
        return KEY_ROW_TEXT16_HEAP + ZrDbTypeOps::ModeSlot(mode);
    case 36: case 52:
        return KEY_ROW_FLOAT;
    case 84: case 100: case 132:
        return KEY_ROW_REFERENCE;
    case 113:
        return KEY_ROW_YEAR;
    case 114: case 115: case 117:
        return KEY_ROW_DATE;
    default:
        return KEY_ROW_FALLBACK;
    }
}

void ZrDbIndexKey::Bind(const ZrDbColumn* column, u32 mode)
{
    u16 type = column->GetType();
    m_pColumn = column;
    m_uRow = RowOf(type, mode);
    m_uMode = ZrDbTypeOps::BoundMode(mode, type);
    m_pCompare = m_uRow == KEY_ROW_FALLBACK ? nullptr : ZrDbSelectCompare(type, m_uMode);
    m_eWord = WORD_NONE;
    m_uWordWidth = 0;
    if (m_uRow >= 1 && m_uRow <= 16 && m_pCompare) {
        static const u32 kWords[4] = {WORD_UNSIGNED, WORD_WIDE, WORD_SIGNED, WORD_WIDE_SIGNED};
        m_eWord = kWords[(m_uRow - 1) / 4]; // rows 1-4, 5-8, 9-12, 13-16
        m_uWordWidth = (m_uRow - 1) % 4 + 1;
    }
}

bool ZrDbIndexKey::WordOf(const ZrDbFieldRef& operand, u64* word) const
{
    bool nullable = m_pColumn->m_uNullMask != 0;
    if (!HasWord() || (m_eWord >= WORD_WIDE && nullable))
        return false;
    if (operand.IsNull()) {
        *word = 0;
        return nullable;
    }
    *word = Word(operand.m_pValue, nullable);
    return true;
}
