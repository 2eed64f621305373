// ZrGuiTrainingSettings_fuzz: libFuzzer target for a settings file naming the training screens' keys. The input is
// the file, read through the document manager and applied with every right. No input may end the process; every
// training key keeps its registered type, its variable answers what the registry reads, and the training keys
// written back load again to the same values. (The triggers' bindings come from the triggers file, whose reader has
// its own target.)
#include "screens/training/ZrGuiTrainingSettings.h"

#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrMemStream.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct TrainingKey
{
    const char* m_pKey;
    u32 m_uType;
};

// A sample of every kind the block registers: frames, floats, colours, boxes and texts.
const TrainingKey TRAINING_KEYS[] = {
    {"ZR_GUI_MI_TRAINING_WHITE_PLAYER_SYMBOL", ZrSettings::TYPE_UINT},
    {"ZR_GUI_MI_TRAINING_INJURY_ICON", ZrSettings::TYPE_UINT},
    {"ZR_GUI_MI_TRAINING_GREEN_INJURY_ICON", ZrSettings::TYPE_UINT},
    {"ZR_GUI_MI_ACTIVITY_ALL_SKILLS_ICON", ZrSettings::TYPE_UINT},
    {"ZR_GUI_MI_ACTIVITY_INJURY_ICON", ZrSettings::TYPE_UINT},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_HANDLING", ZrSettings::TYPE_UINT},
    {"ZR_GUI_TIPS_ACTIVITY_PRIORITY", ZrSettings::TYPE_UINT},
    {"ZR_GUI_TRAINING_TIPS_Z_OFFSET", ZrSettings::TYPE_FLOAT},
    {"ZR_GAME_TRAININGTIPS_FILLING_TIME", ZrSettings::TYPE_FLOAT},
    {"ZR_GAME_TRAININGTIPS_START_VALUE", ZrSettings::TYPE_FLOAT},
    {"ZR_COLOUR_TRAINING_SELECT", ZrSettings::TYPE_RGB},
    {"ZR_COLOUR_TRAINING_DELETE", ZrSettings::TYPE_RGB},
    {"ZR_COLOUR_TRAINING_SUGGESTION", ZrSettings::TYPE_RGB},
    {"ZR_GUI_ERASE_BOX", ZrSettings::TYPE_ASCII},
    {"ZR_GUI_MOVE_BOX", ZrSettings::TYPE_ASCII},
    {"ZR_GUI_PLACE_BOX", ZrSettings::TYPE_ASCII},
    {"ZR_GUI_TEXT_BUILDING_TRAINING", ZrSettings::TYPE_UCS2},
    {"ZR_GUI_TEXT_CLINIC_ACTIVITIES", ZrSettings::TYPE_UCS2},
    {"ZR_TRAININGEXERCISEGUI_Z_OFFSET", ZrSettings::TYPE_FLOAT},
    {"ZR_GAME_DEFAULT_INTERACTION_DISTANCE", ZrSettings::TYPE_FLOAT},
    {"ZR_GAME_INTERACTION_POSITION_MAX_Z_DISTANCE", ZrSettings::TYPE_FLOAT},
};

std::vector<const char*> Keys()
{
    std::vector<const char*> keys;
    for (const TrainingKey& key : TRAINING_KEYS)
        keys.push_back(key.m_pKey);
    return keys;
}

std::vector<std::string> Snapshot(const std::vector<const char*>& keys)
{
    std::vector<std::string> values;
    ZrSettings::Lock();
    for (const char* key : keys) {
        const ZrSettingsRecord* record = ZrSettings::FindLocked(key);
        ZrString16 text;
        std::string value;
        if (record && ZrSettings::FormatRecord(record, &text))
            for (u32 i = 0; i < text.Length(); ++i)
                value += std::to_string(u32(text[i])) + ",";
        values.push_back(value);
    }
    ZrSettings::Unlock();
    return values;
}

bool LoadFile(ZrFuzzFolder& folder, const char* name, const void* bytes, size_t size)
{
    ZR_FUZZ_CHECK(folder.Write(name, bytes, size));
    ZrXmlDocManager::GetInstance()->FlushCache();
    return ZrSettingsLoader::Load(folder.Path(name), ZrSettings::RIGHTS_MASK);
}

bool SameBits(f32 a, f32 b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = [] {
        ZrSettings::CreateMutex();
        return ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create();
    }();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    const bool applied = LoadFile(folder, "in.xml", data, size);

    for (const TrainingKey& key : TRAINING_KEYS)
        ZR_FUZZ_CHECK(ZrSettings::GetType(key.m_pKey) == key.m_uType);
    u32 frame = 0;
    ZR_FUZZ_CHECK(ZrSettings::GetValue32("ZR_GUI_MI_TRAINING_INJURY_ICON", ZrSettings::RIGHTS_MASK, &frame));
    ZR_FUZZ_CHECK(frame == g_uGuiMiTrainingInjuryIcon);
    f32 offset = 0.0f;
    ZR_FUZZ_CHECK(ZrSettings::GetFloat("ZR_TRAININGEXERCISEGUI_Z_OFFSET", ZrSettings::RIGHTS_MASK, &offset));
    ZR_FUZZ_CHECK(SameBits(offset, g_fTrainingExerciseGuiZOffset));
    ZrColor colour;
    ZR_FUZZ_CHECK(ZrSettings::GetRgb("ZR_COLOUR_TRAINING_SELECT", ZrSettings::RIGHTS_MASK, &colour));
    ZR_FUZZ_CHECK(SameBits(colour.m_fR, g_kColourTrainingSelect.m_fR) &&
                  SameBits(colour.m_fG, g_kColourTrainingSelect.m_fG) &&
                  SameBits(colour.m_fB, g_kColourTrainingSelect.m_fB));
    if (!applied)
        return 0;

    const std::vector<const char*> keys = Keys();
    const std::vector<std::string> before = Snapshot(keys);
    ZrMemStream out;
    ZR_FUZZ_CHECK(ZrSettings::WriteXml(keys.data(), u32(keys.size()), out));
    const std::string written(reinterpret_cast<const char*>(out.GetData()), size_t(out.GetSize()));
    ZR_FUZZ_CHECK(LoadFile(folder, "back.xml", written.data(), written.size()));
    ZR_FUZZ_CHECK(Snapshot(keys) == before);
    return 0;
}
