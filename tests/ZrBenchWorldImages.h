// ZrBenchWorldImages: the default world description generated as zrworld does (seed 1) and its databases saved as
// images, for the benchmarks of saves, which keep the world tool's headers out of the game folders.
#pragma once

#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "io/ZrMemStream.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <fstream>
#include <iterator>
#include <string>

// descriptionFile: the world description (BTV_WORLD_DIR's Default.xml); images: one per database. Null on success,
// else what failed.
inline const char* ZrBenchDefaultWorldImages(const std::string& descriptionFile,
                                             std::string (&images)[ZrDataSchema::DATABASE_COUNT])
{
    std::ifstream in(descriptionFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZrWorldDescription description;
    if (!description.Parse(reinterpret_cast<const u8*>(text.data()), u32(text.size())))
        return "the default world description could not be read";
    ZrWorld world;
    ZrWorldGenerator(description, 1).Generate(&world);
    ZrDb* dbs[ZrDataSchema::DATABASE_COUNT];
    for (ZrDb*& db : dbs)
        db = ZrDb::Create();
    bool ok = ZrWorldWriter::Write(world, dbs);
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        ZrMemStream stream;
        ok = dbs[d]->Save(&stream) && ok;
        images[d].assign(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
        ZrDb::Destroy(dbs[d]);
    }
    return ok ? nullptr : "the default world's databases could not be written";
}
