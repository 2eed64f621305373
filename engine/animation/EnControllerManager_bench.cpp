// EnControllerManager_bench: 33 characters (22 players, 3 officials, 8 others) of 30 bones, each cross-fading two
// looping sequences (every 2 s the playing one eases out over 2 s while the other eases in, so two always blend),
// updated by their controller managers at 25 Hz for 60 s of game time; against a plain loop that evaluates the same
// keys through transform interpolators and writes each bone's local transform without blending. The goal: the
// managers at most 2x the loop. The counters give the managers' time of one 25 Hz step and its share of 40 ms.
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnTransformData.h"
#include "engine/main/EnNode.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using Key = EnAnimationKey;

constexpr u32 CHARACTERS = 33;
constexpr u32 BONES = 30;
constexpr u32 KEYS = 13;
constexpr f32 STEP = 1.0f / 25.0f;
constexpr u32 STEPS = 60 * 25;
constexpr f32 FADE = 2.0f;
const f32 DURATIONS[2] = {1.2f, 0.8f};

// LINEAR rotation and position keys of one bone of one sequence, looping (the last key is the first).
EnTransformData* Keys(u32 uCharacter, u32 uBone, u32 uSequence)
{
    auto* pd = new EnTransformData;
    auto* pr = static_cast<EnRotKey*>(Key::GetCell(Key::ROTATION_KEY, Key::LINEAR).m_pfnNewArray(KEYS));
    auto* pp = static_cast<EnPosKey*>(Key::GetCell(Key::POINT3_KEY, Key::LINEAR).m_pfnNewArray(KEYS));
    const f32 fPhase = 0.1f * f32(uCharacter) + 0.05f * f32(uBone) + 0.5f * f32(uSequence);
    for (u32 i = 0; i < KEYS; ++i) {
        const f32 t = DURATIONS[uSequence] * f32(i) / f32(KEYS - 1);
        const f32 a = 0.3f * std::sin(6.2831853f * f32(i % (KEYS - 1)) / f32(KEYS - 1) + fPhase);
        pr[i].m_fTime = t;
        pr[i].m_kQuat = EnQuaternion(std::cos(a), std::sin(a), 0.0f, 0.0f);
        pp[i].m_fTime = t;
        pp[i].m_kValue = EnPoint3(0.0f, 0.01f * a, 0.1f);
    }
    pd->ReplaceRotKeys(pr, KEYS, Key::LINEAR);
    pd->ReplacePosKeys(pp, KEYS, Key::LINEAR);
    return pd;
}

std::string BoneName(u32 uBone)
{
    return "Bone " + std::to_string(uBone);
}

// One character: a root with its bones in a chain, and the key data of its two sequences.
struct Character
{
    EnPointer<EnNode> m_spRoot;
    std::vector<EnNode*> m_kBones;
    std::vector<EnPointer<EnTransformData>> m_akKeys[2];

    explicit Character(u32 c)
    {
        m_spRoot = new EnNode;
        m_spRoot->SetName(EnFixedString("Bip01"));
        EnNode* pkParent = m_spRoot;
        for (u32 b = 0; b < BONES; ++b) {
            auto* pk = new EnNode;
            pk->SetName(EnFixedString(BoneName(b).c_str()));
            pkParent->AttachChild(pk);
            m_kBones.push_back(pk);
            pkParent = pk;
            for (u32 s = 0; s < 2; ++s)
                m_akKeys[s].emplace_back(Keys(c, b, s));
        }
    }
};

void BM_CharactersPlainInterpolatorLoop(benchmark::State& state)
{
    EnBenchStartEngine();
    std::vector<Character> kCharacters;
    std::vector<EnPointer<EnTransformInterpolator>> kInterps;
    for (u32 c = 0; c < CHARACTERS; ++c) {
        kCharacters.emplace_back(c);
        for (u32 b = 0; b < BONES; ++b)
            for (u32 s = 0; s < 2; ++s) {
                kInterps.emplace_back(new EnTransformInterpolator);
                kInterps.back()->SetTransformData(kCharacters.back().m_akKeys[s][b]);
            }
    }
    f32 fBase = 0.0f;
    for (auto _ : state) {
        for (u32 i = 0; i < STEPS; ++i) {
            const f32 t = fBase + f32(i) * STEP;
            const f32 afKeyTime[2] = {std::fmod(t, DURATIONS[0]), std::fmod(t, DURATIONS[1])};
            size_t k = 0;
            for (Character& kCharacter : kCharacters)
                for (EnNode* pkBone : kCharacter.m_kBones) {
                    EnQuatTransform akValue[2];
                    for (u32 s = 0; s < 2; ++s) {
                        akValue[s] = EnQuatTransform();
                        benchmark::DoNotOptimize(kInterps[k++]->Update(afKeyTime[s], pkBone, akValue[s]));
                    }
                    pkBone->SetRotate(akValue[0].GetRotate().ToRotation());
                    pkBone->SetTranslate(akValue[0].GetTranslate());
                    benchmark::DoNotOptimize(akValue[1]);
                }
        }
        fBase += f32(STEPS) * STEP;
    }
}

void BM_CharactersControllerManagers(benchmark::State& state)
{
    EnBenchStartEngine();
    if (!EnAnimationSDM::IsInitialized())
        EnAnimationSDM::Init();
    std::vector<Character> kCharacters;
    std::vector<EnPointer<EnControllerManager>> kManagers;
    std::vector<EnPointer<EnSequenceData>> kData[2];
    for (u32 c = 0; c < CHARACTERS; ++c) {
        kCharacters.emplace_back(c);
        kManagers.emplace_back(new EnControllerManager(kCharacters.back().m_spRoot, false));
        for (u32 s = 0; s < 2; ++s) {
            EnPointer<EnSequenceData> sp =
                new EnSequenceData(EnFixedString(s ? "Run" : "Walk"), DURATIONS[s], EnSequenceData::LOOP);
            for (u32 b = 0; b < BONES; ++b) {
                auto* pe = new EnTransformEvaluator(EnQuatTransform(), kCharacters.back().m_akKeys[s][b]);
                pe->SetIDTag(EnEvaluator::IDTag(EnFixedString(BoneName(b).c_str()), EnFixedString(),
                                                EnFixedString("EnTransformController"), EnFixedString(),
                                                EnFixedString()));
                sp->AddEvaluator(pe);
            }
            kManagers.back()->AddSequenceData(sp);
            kData[s].push_back(sp);
        }
    }
    std::vector<EnControllerSequence*> kPlaying(CHARACTERS, nullptr);
    std::vector<u32> kWhich(CHARACTERS, 0);
    for (u32 c = 0; c < CHARACTERS; ++c)
        kPlaying[c] = kManagers[c]->ActivateSequence(kData[0][c], 0, 1.0f, 0.0f, nullptr,
                                                     EnControllerManager::DATA_FREQUENCY,
                                                     EnControllerSequence::UNSET, false, false);
    f32 fBase = 0.0f;
    u32 uFades = 0;
    f64 fSeconds = 0.0;
    u64 uSteps = 0;
    for (auto _ : state) {
        const auto kStart = std::chrono::steady_clock::now();
        for (u32 i = 0; i < STEPS; ++i) {
            const f32 t = fBase + f32(i) * STEP;
            // Every 2 s (the steps counted, not the float time) the playing sequence fades into the other.
            if (i % u32(FADE * 25.0f) == 0)
                for (u32 c = 0; c < CHARACTERS; ++c) {
                    if (kPlaying[c])
                        kPlaying[c]->Deactivate(FADE, false, false, true);
                    kWhich[c] ^= 1;
                    kPlaying[c] = kManagers[c]->ActivateSequence(kData[kWhich[c]][c], 0, 1.0f, FADE, nullptr,
                                                                 EnControllerManager::DATA_FREQUENCY,
                                                                 EnControllerSequence::UNSET, false, false);
                    ++uFades;
                }
            for (auto& sp : kManagers)
                sp->Update(t);
        }
        fSeconds += std::chrono::duration<f64>(std::chrono::steady_clock::now() - kStart).count();
        uSteps += STEPS;
        fBase += f32(STEPS) * STEP;
    }
    // One 25 Hz step of the 33 managers, and its share of the 40 ms a step has.
    const f64 fStep = uSteps ? fSeconds / f64(uSteps) : 0.0;
    state.counters["ms_per_step"] = fStep * 1e3;
    state.counters["share_of_40ms"] = fStep / 0.040;
    u32 uBlending = 0;
    for (auto& sp : kManagers)
        uBlending += sp->GetAppliedCount() == 2;
    state.counters["blending"] = f64(uBlending);
    state.counters["fades"] = f64(uFades);
}

} // namespace

BENCHMARK(BM_CharactersPlainInterpolatorLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharactersControllerManagers)->Unit(benchmark::kMillisecond);
