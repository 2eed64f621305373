// ZrWorldTool: the zrworld command; generates the three game databases from a world description and a seed.
//
// zrworld DESCRIPTION.xml SEED OUTDIR [BOXES.xml] [--scale K]
// writes OUTDIR/FormationsSettings.zrdb, OUTDIR/Training.zrdb and OUTDIR/Main.zrdb. Formations are placed on the
// pitch boxes of BOXES.xml, by default the game's own, Scripts/Formation/FormationBoxes.xml beside the description's
// folder. Skills lean on the role weights of the simulation configuration beside the boxes file
// (../Simulation/Configuration.xml), and each squad's captain is the one the game's own rule chooses at the start of
// the description's year. One description, one boxes file and one seed give the same bytes on every run. The three
// images are written beside their places and each is renamed straight over its older one only once all three are
// written and every place can take its image, so a running game never finds a place empty; a rename that fails puts
// the older set back. A failed or interrupted run never leaves a half image, nor a new image beside an older one of
// another seed; a set already holding the same bytes is left untouched.
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataSchema.h"
#include "data/ZrSimulationConfig.h"
#include "db/ZrDb.h"
#include "io/ZrMemStream.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"
#include "tools/ZrToolFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// The name an image is written under before it replaces the one in its place.
std::string TemporaryOf(const std::string& path)
{
    return path + ".tmp";
}

// The name an older image keeps while the new set takes its places.
std::string PreviousOf(const std::string& path)
{
    return path + ".old";
}

// Moves the written temporaries over their places as one set: every place is checked first (a folder or anything
// else that is no regular file cannot be replaced), each older image is kept under a second name (a hard link, or a
// copy where links are refused) while it stays in its place, and each new image is renamed straight over its older
// one, so a game opening an image finds one at every moment. A rename that fails renames the kept images back over
// their places. False, with one line, when the set was not replaced.
bool ReplaceAll(const std::string* paths, u32 count)
{
    namespace fs = std::filesystem;
    for (u32 d = 0; d < count; ++d) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(paths[d], error);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            std::fprintf(stderr, "zrworld: cannot replace %s: it is not a regular file\n", paths[d].c_str());
            return false;
        }
    }
    bool hadPrevious[ZrDataSchema::DATABASE_COUNT] = {};
    u32 kept = 0, placed = 0;
    bool ok = true;
    for (; kept < count; ++kept) {
        std::error_code error;
        hadPrevious[kept] = fs::exists(fs::symlink_status(paths[kept], error));
        if (!hadPrevious[kept])
            continue;
        // A second name left by an interrupted run would stop the link.
        const std::string previous = PreviousOf(paths[kept]);
        fs::remove(previous, error);
        fs::create_hard_link(paths[kept], previous, error);
        if (error) {
            error.clear();
            ok = fs::copy_file(paths[kept], previous, fs::copy_options::overwrite_existing, error) && !error;
        }
        if (!ok) {
            std::fprintf(stderr, "zrworld: cannot replace %s: its older image cannot be kept\n", paths[kept].c_str());
            fs::remove(previous, error);
            break;
        }
    }
    for (; ok && placed < count; ++placed) {
        ok = std::rename(TemporaryOf(paths[placed]).c_str(), paths[placed].c_str()) == 0;
        if (!ok) {
            std::fprintf(stderr, "zrworld: cannot replace %s\n", paths[placed].c_str());
            break;
        }
    }
    for (u32 d = 0; d < kept; ++d) {
        if (!hadPrevious[d])
            continue;
        if (ok || d >= placed) {
            std::remove(PreviousOf(paths[d]).c_str());
            continue;
        }
        // The older image is renamed back over the new one, so the place never stands empty.
        std::rename(PreviousOf(paths[d]).c_str(), paths[d].c_str());
    }
    // A new image with no older one to take its place back goes, so no new image stays beside an older set.
    for (u32 d = 0; !ok && d < placed; ++d) {
        if (!hadPrevious[d])
            std::remove(paths[d].c_str());
    }
    return ok;
}

// A file that could not be written whole is removed; what stood in the way of opening it stays.
bool WriteFile(const std::string& path, const u8* data, u64 size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

// The reasons go to the logger's rings: show them when the command fails.
void PrintLog()
{
    for (u32 level : {u32(ZrLogger::WARNING), u32(ZrLogger::ERROR)}) {
        ZrLogger::DumpRing(
            ZrLogger::s_pSingleton, level,
            [](const void* bytes, u32 count, void*) { std::fwrite(bytes, 1, count, stderr); }, nullptr);
    }
}

bool ParseSeed(const char* text, u32* seed)
{
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (!*text || *end || value > 0xFFFFFFFFull || text[0] == '-')
        return false;
    *seed = static_cast<u32>(value);
    return true;
}

// The boxes file the game reads, beside the folder of the description.
std::string DefaultBoxesPath(const char* descriptionPath)
{
    std::string path(descriptionPath);
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    return folder + "/../Scripts/Formation/FormationBoxes.xml";
}

// The root element of an XML file, or null when it cannot be read (the reason printed) or parsed.
ZrRefPtr<ZrXmlNode> ReadXml(const std::string& path)
{
    std::string bytes;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root;
    const char* reason = nullptr;
    if (!ZrToolReadFile(path.c_str(), &bytes, &reason))
        std::fprintf(stderr, "zrworld: cannot read %s: %s\n", path.c_str(), reason);
    else if (bytes.size() <= 0xFFFFFFFFu)
        root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()), &line);
    return root;
}

bool ReadBoxes(const std::string& path, ZrFormationInformation* boxes)
{
    ZrRefPtr<ZrXmlNode> root = ReadXml(path);
    if (!root || !boxes->ParseRoot(root.Get(), path.c_str())) {
        std::fprintf(stderr, "zrworld: %s is not a usable pitch boxes file\n", path.c_str());
        return false;
    }
    return true;
}

// The configuration the game loads, beside the folder of the boxes file.
bool ReadSimulationConfig(const std::string& boxesPath, ZrSimulationConfig* config)
{
    size_t slash = boxesPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : boxesPath.substr(0, slash);
    std::string path = folder + "/../Simulation/Configuration.xml";
    ZrRefPtr<ZrXmlNode> root = ReadXml(path);
    if (!root || !config->LoadRoot(root.Get())) {
        PrintLog();
        std::fprintf(stderr, "zrworld: %s is not a usable simulation configuration\n", path.c_str());
        return false;
    }
    return true;
}

// The game's captain rule runs over a first write of the world.
bool ChooseCaptains(ZrWorld* world, u32 year)
{
    ZrDataDatabase::CreateInstance();
    bool ok = ZrWorldWriter::ChooseCaptains(world, ZrDate(year, 7, 1));
    ZrDataDatabase::DestroyInstance();
    return ok;
}

int Generate(const char* descriptionPath, u32 seed, const char* outDir, const std::string& boxesPath, u32 scale)
{
    std::string bytes;
    const char* reason = nullptr;
    if (!ZrToolReadFile(descriptionPath, &bytes, &reason)) {
        std::fprintf(stderr, "zrworld: cannot read %s: %s\n", descriptionPath, reason);
        return 1;
    }
    ZrWorldDescription description;
    if (bytes.size() > 0xFFFFFFFFu ||
        !description.Parse(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()))) {
        PrintLog();
        std::fprintf(stderr, "zrworld: %s is not a usable world description\n", descriptionPath);
        return 1;
    }
    // Every nation becomes scale nations; a world that large would only grow until it runs out of memory.
    if (u64(scale) * description.m_vNations.size() > ZrWorldDescription::NATION_LIMIT) {
        std::fprintf(stderr, "zrworld: --scale %u would make %llu nations of the %zu described; a world holds at most %u\n",
                     scale, static_cast<unsigned long long>(u64(scale) * description.m_vNations.size()),
                     description.m_vNations.size(), ZrWorldDescription::NATION_LIMIT);
        return 1;
    }
    if (scale != 1 && !description.Scale(scale)) {
        PrintLog();
        return 1;
    }
    ZrFormationInformation boxes;
    if (!ReadBoxes(boxesPath, &boxes))
        return 1;
    ZrSimulationConfig config;
    if (!ReadSimulationConfig(boxesPath, &config))
        return 1;
    ZrWorld world;
    ZrWorldGenerator generator(description, seed, &boxes);
    generator.SetSimulationConfig(&config);
    if (!generator.Generate(&world) || !ChooseCaptains(&world, description.m_uYear)) {
        PrintLog();
        return 1;
    }

    ZrDb* dbs[ZrDataSchema::DATABASE_COUNT];
    for (ZrDb*& db : dbs)
        db = ZrDb::Create();
    int result = ZrWorldWriter::Write(world, dbs) ? 0 : 1;
    std::string paths[ZrDataSchema::DATABASE_COUNT];
    ZrMemStream images[ZrDataSchema::DATABASE_COUNT];
    bool unchanged = true;
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT && result == 0; ++d) {
        // "./DB/Main.zrdb": the file name after the last separator.
        const char* name = std::strrchr(ZrDataSchema::GetFileName(ZrDataSchema::EDatabase(d)), '/') + 1;
        paths[d] = std::string(outDir) + "/" + name;
        if (!dbs[d]->Save(&images[d])) {
            std::fprintf(stderr, "zrworld: cannot write %s\n", TemporaryOf(paths[d]).c_str());
            result = 1;
        }
        unchanged = unchanged && result == 0 && ZrToolFileHolds(paths[d], images[d].GetData(), images[d].GetSize());
    }
    // A set already in place with these bytes stays: no place is ever empty for a game reading it, and the build
    // skips what reads it.
    u32 written = 0;
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT && result == 0 && !unchanged; ++d) {
        if (!WriteFile(TemporaryOf(paths[d]), images[d].GetData(), images[d].GetSize())) {
            std::fprintf(stderr, "zrworld: cannot write %s\n", TemporaryOf(paths[d]).c_str());
            result = 1;
        } else {
            ++written;
        }
    }
    if (result == 0 && !unchanged && !ReplaceAll(paths, ZrDataSchema::DATABASE_COUNT))
        result = 1;
    for (u32 d = 0; d < written && result != 0; ++d)
        std::remove(TemporaryOf(paths[d]).c_str());
    if (result != 0)
        PrintLog();
    for (ZrDb* db : dbs)
        ZrDb::Destroy(db);
    if (result == 0)
        std::printf("zrworld: %zu nations, %zu squads, %zu players, %zu divisions, %zu referees, %zu formations\n",
                    description.m_vNations.size(), world.m_vSquads.size(), world.m_vPlayers.size(),
                    world.m_vDivisions.size(), world.m_vReferees.size(), world.m_vFormations.size());
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    ZrLogger::Create();
    u32 seed = 0;
    // "--scale K" may close the arguments: K times the description's nations.
    u32 scale = 1;
    if (argc >= 6 && std::strcmp(argv[argc - 2], "--scale") == 0) {
        if (!ParseSeed(argv[argc - 1], &scale) || scale == 0) {
            std::fprintf(stderr, "zrworld: the scale must be a whole number from 1\n");
            return 2;
        }
        argc -= 2;
    }
    if ((argc == 4 || argc == 5) && ParseSeed(argv[2], &seed))
        return Generate(argv[1], seed, argv[3], argc == 5 ? std::string(argv[4]) : DefaultBoxesPath(argv[1]), scale);
    std::fprintf(stderr, "usage: zrworld DESCRIPTION.xml SEED OUTDIR [BOXES.xml] [--scale K]\n");
    return 2;
}
