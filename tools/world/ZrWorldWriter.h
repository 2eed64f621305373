// ZrWorldWriter: writes a generated world into the three game databases, whose tables it creates from the data
// schema, so that the images always have the structure the program binds.
#pragma once

#include "data/ZrDataSchema.h"
#include "tools/world/ZrWorldGenerator.h"

class ZrDb;
class ZrDate;

class ZrWorldWriter
{
public:
    // Creates the tables of every database in dbs (empty databases, indexed by ZrDataSchema::EDatabase) and fills
    // the main one with the world's rows. False with one error line naming the table and column that failed.
    static bool Write(const ZrWorld& world, ZrDb* const dbs[ZrDataSchema::DATABASE_COUNT]);
    // Writes the world once more into scratch databases, loads the main one into the data model (whose instance
    // must exist) and lets the game's captain rule choose each squad's captain at the date, into the world for the
    // final write; the tables are unloaded again. False when the scratch image does not load.
    static bool ChooseCaptains(ZrWorld* world, const ZrDate& date);
};
