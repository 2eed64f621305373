// ZrWorldTool: the zrworld command; generates the three game databases from a world description and a seed.
//
// zrworld DESCRIPTION.xml SEED OUTDIR
// writes OUTDIR/FormationsSettings.zrdb, OUTDIR/Training.zrdb and OUTDIR/Main.zrdb. One description and one seed
// give the same bytes on every run. Each image is written beside its place and renamed over it, so an interrupted
// run never leaves a half image that a build would take as current.
#include "core/ZrLogger.h"
#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "io/ZrMemStream.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
bool ReadFile(const char* path, std::string* out)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        out->append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteFile(const std::string& path, const u8* data, u64 size)
{
    std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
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

int Generate(const char* descriptionPath, u32 seed, const char* outDir)
{
    std::string bytes;
    if (!ReadFile(descriptionPath, &bytes)) {
        std::fprintf(stderr, "zrworld: cannot read %s\n", descriptionPath);
        return 1;
    }
    ZrWorldDescription description;
    if (bytes.size() > 0xFFFFFFFFu ||
        !description.Parse(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()))) {
        PrintLog();
        std::fprintf(stderr, "zrworld: %s is not a usable world description\n", descriptionPath);
        return 1;
    }
    ZrWorld world;
    ZrWorldGenerator(description, seed).Generate(&world);

    ZrDb* dbs[ZrDataSchema::DATABASE_COUNT];
    for (ZrDb*& db : dbs)
        db = ZrDb::Create();
    int result = ZrWorldWriter::Write(world, dbs) ? 0 : 1;
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT && result == 0; ++d) {
        // "./DB/Main.zrdb": the file name after the last separator.
        const char* name = std::strrchr(ZrDataSchema::GetFileName(ZrDataSchema::EDatabase(d)), '/') + 1;
        std::string path = std::string(outDir) + "/" + name;
        ZrMemStream stream;
        if (!dbs[d]->Save(&stream) || !WriteFile(path, stream.GetData(), stream.GetSize())) {
            std::fprintf(stderr, "zrworld: cannot write %s\n", path.c_str());
            result = 1;
        }
    }
    if (result != 0)
        PrintLog();
    for (ZrDb* db : dbs)
        ZrDb::Destroy(db);
    if (result == 0)
        std::printf("zrworld: %zu nations, %zu squads, %zu players, %zu divisions, %zu referees\n",
                    description.m_vNations.size(), world.m_vSquads.size(), world.m_vPlayers.size(),
                    world.m_vDivisions.size(), world.m_vReferees.size());
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    ZrLogger::Create();
    u32 seed = 0;
    if (argc == 4 && ParseSeed(argv[2], &seed))
        return Generate(argv[1], seed, argv[3]);
    std::fprintf(stderr, "usage: zrworld DESCRIPTION.xml SEED OUTDIR\n");
    return 2;
}
