// ZrTrainingData benchmark: loading the three shipped training files (definitions, training data, eligibility rules)
// and answering FindEntry, FindLevelDefinition and CalculateMaxNumPersons for every type, level and role, against
// parsing the same files into plain XML trees and walking the trees for the same answers. The goal is at most 2 times
// the reference.
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingExercisesEligibilityRules.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
const char* const FOLDER = BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/TrainingExercises/";
const char* const FILES[3] = {"TrainingExerciseDefinitions.xml", "TrainingInfo.xml",
                              "TrainingExercisesEligibilityRules.xml"};
const char* const ROLES[] = {"", "Attack", "Defend", "Taker", "TakeShot", "Goalkeeping", "AttackCornerKick"};

bool StartTrainingBench()
{
    static const bool s_bStarted = [] {
        ZrStartObjectModelForTests();
        return ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create();
    }();
    return s_bStarted;
}

ZrPath PathOf(const char* file)
{
    return ZrPath(ZrString16().FromUtf8((std::string(FOLDER) + file).c_str()));
}

void BM_TrainingFilesLoadedAndAsked(benchmark::State& state)
{
    if (!StartTrainingBench()) {
        state.SkipWithError("no XML documents");
        return;
    }
    using Types = ZrTrainingExercisesDataTypes;
    for (auto _ : state) {
        ZrXmlDocManager::GetInstance()->FlushCache();
        std::map<u32, ZrTrainingExerciseDefinition> locations;
        std::map<u32, u32> buildings;
        ZrTrainingExerciseDefinition::LoadDefinitions(PathOf(FILES[0]), locations, buildings);
        ZrTrainingExerciseData data;
        data.LoadExerciseData(PathOf(FILES[1]));
        ZrTrainingExercisesEligibilityRules rules;
        rules.LoadEligibilityRules(PathOf(FILES[2]));
        u32 answers = 0;
        for (const auto& location : locations) {
            for (const auto& type : location.second.m_kTypes) {
                for (u32 level = 0; level < Types::EXERCISE_LEVEL_INVALID; ++level) {
                    for (u8 slot = 0; slot < 8; ++slot)
                        answers += type.second.FindLevelDefinition(0, level, slot) != nullptr;
                    for (const char* role : ROLES) {
                        answers += data.FindEntry(type.second.GetNameLabel(), ZrLabel8(role), level) != nullptr;
                        answers += rules.CalculateMaxNumPersons(type.second.m_uType, level, ZrLabel8(role));
                    }
                }
            }
        }
        benchmark::DoNotOptimize(answers);
        state.counters["answers"] = answers;
    }
}
BENCHMARK(BM_TrainingFilesLoadedAndAsked)->Unit(benchmark::kMillisecond);

std::string Read(const char* file)
{
    std::ifstream in(std::string(FOLDER) + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Attribute(const ZrXmlNode* node, const char16_t* name, const ZrString16& value)
{
    ZrString16 text;
    return node->GetAttribute(name, text) && ZrSameText(text, value);
}

// The reference: the same files parsed into trees (no cache, no checks), the same questions answered by walking them.
void BM_TrainingFilesAsPlainTrees(benchmark::State& state)
{
    if (!StartTrainingBench()) {
        state.SkipWithError("no XML documents");
        return;
    }
    const std::string texts[3] = {Read(FILES[0]), Read(FILES[1]), Read(FILES[2])};
    const ZrString16 levels[4] = {ZrString16(u"EXERCISE_LEVEL_LIGHT"), ZrString16(u"EXERCISE_LEVEL_MEDIUM"),
                                  ZrString16(u"EXERCISE_LEVEL_HARD"), ZrString16(u"EXERCISE_LEVEL_SUPER")};
    for (auto _ : state) {
        ZrRefPtr<ZrXmlNode> roots[3];
        for (u32 i = 0; i < 3; ++i) {
            u32 line = 0;
            roots[i] = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(texts[i].data()), u32(texts[i].size()), &line);
        }
        u32 answers = 0;
        for (u32 l = 0; l < roots[0]->GetChildCount(); ++l) {
            const ZrXmlNode* location = roots[0]->GetChild(l);
            for (u32 t = 0; t < location->GetChildCount(); ++t) {
                const ZrXmlNode* type = location->GetChild(t);
                ZrString16 name, kind;
                type->GetAttribute(u"Name", name);
                type->GetAttribute(u"Type", kind);
                for (const ZrString16& level : levels) {
                    for (u32 slot = 0; slot < 8; ++slot) {
                        const ZrString16 slotText = ZrString16().FromUtf8(std::to_string(slot).c_str());
                        for (u32 p = 0; p < type->GetChildCount(); ++p) {
                            const ZrXmlNode* placement = type->GetChild(p);
                            if (Attribute(placement, u"Type", level) && Attribute(placement, u"Slot", slotText)) {
                                ++answers;
                                break;
                            }
                        }
                    }
                    for (const char* role : ROLES) {
                        const ZrString16 roleText = ZrString16().FromUtf8(role);
                        for (u32 e = 0; e < roots[1]->GetChildCount(); ++e) {
                            const ZrXmlNode* exercise = roots[1]->GetChild(e);
                            if (!Attribute(exercise, u"Name", name))
                                continue;
                            for (u32 v = 0; v < exercise->GetChildCount(); ++v)
                                if (Attribute(exercise->GetChild(v), u"Type", level))
                                    for (u32 r = 0; r < exercise->GetChild(v)->GetChildCount(); ++r)
                                        answers += Attribute(exercise->GetChild(v)->GetChild(r), u"Name", roleText);
                            break;
                        }
                        for (u32 e = 0; e < roots[2]->GetChildCount(); ++e) {
                            const ZrXmlNode* exercise = roots[2]->GetChild(e);
                            if (!Attribute(exercise, u"Type", kind))
                                continue;
                            for (u32 r = 0; r < exercise->GetChildCount(); ++r) {
                                const ZrXmlNode* entry = exercise->GetChild(r);
                                if (!Attribute(entry, u"Name", roleText))
                                    continue;
                                if (const ZrXmlNode* player = entry->FindChild(ZrConstString16(u"Player"))) {
                                    ZrString16 maximum;
                                    player->GetAttribute(u"MaxNum", maximum);
                                    answers += maximum.Length();
                                }
                            }
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(answers);
        state.counters["answers"] = answers;
    }
}
BENCHMARK(BM_TrainingFilesAsPlainTrees)->Unit(benchmark::kMillisecond);
} // namespace
