// ZrWorldWriter: writes a generated world into the three game databases, whose tables it creates from the data
// schema, so that the images always have the structure the program binds.
#pragma once

#include "data/ZrDataSchema.h"
#include "tools/world/ZrWorldGenerator.h"

class ZrDb;

class ZrWorldWriter
{
public:
    // Creates the tables of every database in dbs (empty databases, indexed by ZrDataSchema::EDatabase) and fills
    // the main one with the world's rows. False with one error line naming the table and column that failed.
    static bool Write(const ZrWorld& world, ZrDb* const dbs[ZrDataSchema::DATABASE_COUNT]);
};
