// ZrDataSchema: the one description of the 60 game-database tables (slot order, columns, indexes) that both the table classes and the world generator follow.
#pragma once

#include "platform/ZrTypes.h"

class ZrDb;
class ZrDbTable;

struct ZrDataSchemaColumn
{
    const char* m_pName;
    u16 m_uType;
    // Base year of the year and date kinds, capacity of the fixed kinds (164, 180, 196), else 0.
    u32 m_uSize;
    // Table a reference column points into, null for other kinds.
    const char* m_pTarget;
};

struct ZrDataSchemaIndex
{
    const char* m_pColumn;
    u32 m_eKind; // ZrDbIndex::EKind
};

struct ZrDataSchemaTable
{
    const char* m_pName;
    u32 m_eDatabase; // ZrDataSchema::EDatabase
    const ZrDataSchemaColumn* m_pColumns;
    u32 m_uColumnCount;
    const ZrDataSchemaIndex* m_pIndexes;
    u32 m_uIndexCount;
    // A large table counts its records in 28 bits rather than 20 (the database has twelve such ids).
    bool m_bLarge = false;
};

class ZrDataSchema
{
public:
    enum EDatabase : u32
    {
        DATABASE_FORMATION = 0,
        DATABASE_TRAINING = 1,
        DATABASE_MAIN = 2,
        DATABASE_COUNT = 3,
    };

    static constexpr u32 TABLE_COUNT = 60;
    // Year and date columns count from this year.
    static constexpr u32 BASE_YEAR = 1950;

    // The table of a slot (slot = bind order); null beyond the last slot.
    static const ZrDataSchemaTable* GetTable(u32 slot);
    // The slot of a table name (exact), -1 when the schema has none.
    static i32 FindSlot(const char* name);
    // The slots of one database are consecutive.
    static u32 GetFirstSlot(EDatabase database);
    static u32 GetSlotCount(EDatabase database);
    // "./DB/FormationsSettings.zrdb", "./DB/Training.zrdb", "./DB/Main.zrdb"; null for another value.
    static const char* GetFileName(EDatabase database);
    // The column of a table by position; null beyond its last column.
    static const ZrDataSchemaColumn* GetColumn(const ZrDataSchemaTable& table, u32 position);

    // Creates in db every table of the database, in slot order, with its columns, sizes, targets and
    // indexes, ready for records. False (and one log line) when the engine refuses a step.
    static bool CreateTables(ZrDb* db, EDatabase database);
    // Creates one table with its columns and indexes; reference targets are looked up in db by name and
    // must already exist there (CreateTables makes every table first). Null on failure, with one log line.
    static ZrDbTable* CreateTable(ZrDb* db, const ZrDataSchemaTable& table);

    // True when a table of the database that db holds lacks a column the schema gives it: an image written before
    // that column was added.
    static bool LacksSchemaColumns(const ZrDb* db, EDatabase database);
    // Brings such an image to the schema: every table that lacks columns is rebuilt with them (empty cells), its
    // rows and the references into it kept. False (logged) when the engine refuses a step.
    static bool UpgradeToSchema(ZrDb* db, EDatabase database);
};
