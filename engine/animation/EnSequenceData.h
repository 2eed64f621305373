// EnSequenceData: the shareable description of one animation sequence: its evaluators (one per animated channel),
// text keys, duration, cycle type, frequency, accumulation root and flags. It holds no playback state. Older files
// (the "EnControllerSequence" record of interpolators, controlled blocks and palette offsets, and 20.5.0.1's blocks)
// convert into evaluators after linking.
#pragma once

#include "engine/animation/EnEvaluator.h"
#include "engine/animation/EnInterpolator.h"
#include "engine/animation/EnStringPalette.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnSharedString.h"

#include <memory>
#include <vector>

class EnAVObjectPalette;

class EnSequenceStateListener;
class EnControllerManager;

namespace EnClassRecords
{
// Beside its class: the animation library's own classes keep their records with them.
inline constexpr EnRTTI EnSequenceData{"EnSequenceData", &EnObject};
} // namespace EnClassRecords

class EnSequenceData : public EnObject
{
    EN_DECLARE_RTTI(EnSequenceData)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    enum ECycleType : u32
    {
        LOOP = 0,
        CLAMP = 2,
    };
    enum : u32
    {
        FLAG_TEMPORARY = 0x4000, // removed with its last playing sequence, never streamed by its manager
        FLAG_CLEARED_BEFORE_20_5_0_2 = 0x8000,
    };
    // The most negative finite float: no key found.
    static constexpr f32 INVALID_TIME = -3.4028235e38f;

    // An older file's interpolator becomes an evaluator with the tag (collapsed when asked); null when it cannot.
    using InterpolatorConverter = EnPointer<EnEvaluator> (*)(EnInterpolator* pkInterpolator,
                                                             const EnEvaluator::IDTag& kTag, bool bCollapse);
    // The conversion older sequences go through (ConvertOlderInterpolator unless replaced; null converts nothing).
    static void SetInterpolatorConverter(InterpolatorConverter pfn) { ms_pfnConverter = pfn; }
    static InterpolatorConverter GetInterpolatorConverter() { return ms_pfnConverter; }
    static EnPointer<EnEvaluator> ConvertInterpolator(EnInterpolator* pkInterpolator, const EnEvaluator::IDTag& kTag,
                                                      bool bCollapse);
    // By value type and class: a keyed, B-spline or constant evaluator sharing the interpolator's data, with the
    // older controller types renamed; flip and particle-emission channels become referenced. Null for a class
    // without an evaluator here (look-at and path channels among them).
    static EnPointer<EnEvaluator> ConvertOlderInterpolator(EnInterpolator* pkInterpolator,
                                                           const EnEvaluator::IDTag& kTag, bool bCollapse);

    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);

    EnSequenceData() = default;
    explicit EnSequenceData(const EnFixedString& kName, f32 fDuration = 0.0f, u32 uCycleType = LOOP)
        : m_kName(kName), m_fDuration(fDuration), m_uCycleType(uCycleType)
    {
    }
    ~EnSequenceData() override;

    const EnFixedString& GetName() const { return m_kName; }
    void SetName(const EnFixedString& kName) { m_kName = kName; }
    f32 GetDuration() const { return m_fDuration; }
    void SetDuration(f32 f) { m_fDuration = f; }
    u32 GetCycleType() const { return m_uCycleType; }
    void SetCycleType(u32 u) { m_uCycleType = u; }
    f32 GetFrequency() const { return m_fFrequency; }
    void SetFrequency(f32 f) { m_fFrequency = f; }
    const EnFixedString& GetAccumRootName() const { return m_kAccumRootName; }
    void SetAccumRootName(const EnFixedString& k) { m_kAccumRootName = k; }
    u32 GetFlags() const { return m_uFlags; }
    void SetFlags(u32 u) { m_uFlags = u; }
    bool IsTemporary() const { return (m_uFlags & FLAG_TEMPORARY) != 0; }
    EnTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetTextKeys(EnTextKeyExtraData* pk) { m_spTextKeys = pk; }

    // Evaluators: entries past the count are null.
    u32 GetEvaluatorCount() const { return m_uEvaluatorCount; }
    u32 GetEvaluatorCapacity() const { return u32(m_kEvaluators.size()); }
    EnEvaluator* GetEvaluatorAt(u32 i) const { return i < m_kEvaluators.size() ? m_kEvaluators[i].Get() : nullptr; }
    // Keeps the first min(n, capacity) entries; the count is the caller's.
    void SetEvaluatorArraySize(u32 n);
    void SetEvaluatorCount(u32 n) { m_uEvaluatorCount = n <= m_kEvaluators.size() ? n : u32(m_kEvaluators.size()); }
    void SetEvaluatorAt(u32 i, EnEvaluator* pk);
    // Appends at the count, growing the array by one when full.
    void AddEvaluator(EnEvaluator* pk);
    EnPointer<EnEvaluator> RemoveEvaluatorAt(u32 i);
    // By channel category (colour, bool, float, point3, other, transform, referenced, empty transform); drops nulls.
    void SortEvaluators();

    // The first key in key order whose text is the name's interned string; INVALID_TIME when none.
    f32 GetTextKeyTime(const EnFixedString& kName) const;
    f32 GetKeyTimeByFilter(const EnTextKeyFilter* pkFilter) const;
    // The "morph:" keys of both sets are the same texts, and there is at least one on each side.
    bool CanSyncTo(const EnTextKeyExtraData* pkOther) const;
    // The bytes of the scratch pad a sequence of this data lays out (its accumulation root forced when cumulative)
    // and the number of distinct B-spline bases it copies; the manager sizes its pools by the largest.
    u32 GetScratchPadBufferSize(bool bCumulative, EnAVObjectPalette* pkPalette, u32& uBasisCount) const;

    // Listeners told of state changes of sequences made from this data; a null manager means any manager.
    struct StateListener
    {
        EnSequenceStateListener* m_pkListener; // not counted
        EnControllerManager* m_pkManager;      // not counted
    };
    void AddStateListener(EnSequenceStateListener* pkListener, EnControllerManager* pkManager);
    void SetStateListenerCapacity(u32 n);
    // Every pair of the manager with the listener, or every pair of the manager for a null listener.
    void RemoveStateListener(EnSequenceStateListener* pkListener, EnControllerManager* pkManager);
    u32 GetStateListenerCount() const { return m_uListenerCount; }
    u32 GetStateListenerCapacity() const { return u32(m_kListeners.size()); }
    const StateListener& GetStateListenerAt(u32 i) const { return m_kListeners[i]; }

    void PostLinkObject(EnStream& kStream) override;

private:
    static u32 Category(const EnEvaluator* pk);
    void LoadBlocks(EnStream& kStream, bool bLegacy, bool bPaletteOffsets);

    // An older file's blocks, from loading to the conversion after linking.
    struct LegacyRecord
    {
        std::vector<EnPointer<EnInterpolator>> m_kInterpolators;
        std::vector<EnEvaluator::IDTag> m_kTags;
        // Files with a palette give byte offsets instead of names, five a block.
        std::vector<u32> m_kOffsets;
        bool m_bConvert = false;
    };

    static InterpolatorConverter ms_pfnConverter;

    EnFixedString m_kName;
    std::vector<EnPointer<EnEvaluator>> m_kEvaluators;
    u32 m_uEvaluatorCount = 0;
    EnPointer<EnTextKeyExtraData> m_spTextKeys;
    f32 m_fDuration = 0.0f;
    u32 m_uCycleType = LOOP;
    f32 m_fFrequency = 1.0f;
    std::vector<StateListener> m_kListeners;
    u32 m_uListenerCount = 0;
    EnFixedString m_kAccumRootName;
    u32 m_uFlags = 0;
    EnPointer<EnStringPalette> m_spStringPalette;
    std::unique_ptr<LegacyRecord> m_pkLegacy;
};
