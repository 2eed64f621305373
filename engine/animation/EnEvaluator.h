// EnEvaluator: the sequence-playback counterpart of an interpolator: an ID tag naming the target it animates, the
// type bytes of up to three value channels plus its flags, and the operations through which a scratch pad caches
// and evaluates its channels. EnKeyBasedEvaluator adds the uniform access to its key arrays.
#pragma once

#include "engine/animation/EnPoseBuffer.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnSharedString.h"

class EnAVObjectPalette;
class EnBSplineBasisData;
class EnEvaluatorSPData;

class EnEvaluator : public EnObject
{
    EN_DECLARE_RTTI(EnEvaluator)
    EN_DECLARE_STREAM

public:
    enum : u8
    {
        EVAL_CHANNEL_NONE = 0,
        EVAL_CHANNEL_COLOR = 1,
        EVAL_CHANNEL_BOOL = 2,
        EVAL_CHANNEL_FLOAT = 3,
        EVAL_CHANNEL_POINT3 = 4,
        EVAL_CHANNEL_ROTATION = 5,
        EVAL_CHANNEL_POSED = 0x40,
        EVAL_FLAG_REFERENCED = 0x01,
        EVAL_FLAG_TRANSFORM = 0x02,
        EVAL_FLAG_ALWAYS_UPDATE = 0x04,
        EVAL_FLAG_SHUTDOWN = 0x08,
    };
    static constexpr u16 POSE_CHANNEL_INVALID = 0x7FFF;
    static constexpr u16 POSE_CHANNEL_REFERENCED = 32;

    // The identity of the animated target; the two bucket indices follow the strings.
    class IDTag
    {
    public:
        IDTag() = default;
        IDTag(const EnFixedString& kAVObjectName, const EnFixedString& kPropertyType, const EnFixedString& kCtlrType,
              const EnFixedString& kCtlrID, const EnFixedString& kEvaluatorID);
        bool operator==(const IDTag& k) const;
        static u32 HashIDs(const EnFixedString* pkStrings);
        void ComputeBuckets();
        void Load(EnStream& kStream);
        void Save(EnStream& kStream) const;
        void Register(EnStream& kStream) const;
        u16 GetBucket31() const { return m_usBucket31; }
        u16 GetBucket127() const { return m_usBucket127; }
        const EnFixedString& GetString(u32 i) const { return m_akStrings[i < 5 ? i : 0]; }

    private:
        // Object name, property type, controller type, controller id, evaluator id.
        EnFixedString m_akStrings[5];
        u16 m_usBucket31 = 0;
        u16 m_usBucket127 = 0;
    };

    const IDTag& GetIDTag() const { return m_kIDTag; }
    void SetIDTag(const IDTag& k) { m_kIDTag = k; }
    u8 GetChannelType(u32 i) const { return i < 3 ? m_aiEvalChannelTypes[i] : 0; }
    void SetChannelType(u32 i, u8 u)
    {
        if (i < 3)
            m_aiEvalChannelTypes[i] = u;
    }
    u8 GetFlags() const { return m_aiEvalChannelTypes[3]; }
    void SetFlags(u8 u) { m_aiEvalChannelTypes[3] = u; }
    bool IsChannelPosed(u32 i) const { return (GetChannelType(i) & EVAL_CHANNEL_POSED) != 0; }
    // The pose-buffer channel type of a channel: referenced, invalid for no channel, else 1 << (type - 1).
    u16 GetPoseChannelType(u32 i) const;

    virtual void Collapse() {}
    virtual bool GetChannelPosedValue(u32, void*) const { return false; }
    // The channel's value at the time through its record (refilled when the time left its interval); false for a
    // channel byte of 0, a failed fill or no value.
    virtual bool UpdateChannel(f32, u32, EnEvaluatorSPData*, void*) const { return false; }
    // What the channel's record needs: fill-data bytes, whether the evaluator's records share them, the segment
    // block and the basis; false for no channel or a posed one that need not update.
    virtual bool GetChannelScratchPadInfo(u32 uChannel, bool bForceAlwaysUpdate, EnAVObjectPalette* pkPalette,
                                          u32& uFillSize, bool& bSharedFillData, u32& uBlock,
                                          EnBSplineBasisData*& pkBasisData) const = 0;
    virtual bool InitChannelScratchPadData(u32 uChannel, EnEvaluatorSPData* pkRecord, EnBSplineBasisData* pkBasisData,
                                           bool bInitSharedData, EnAVObjectPalette* pkPalette,
                                           EnPoseBufferHandle kHandle) const = 0;
    // Releases what the evaluator attached to the record; asked only of evaluators with EVAL_FLAG_SHUTDOWN.
    virtual void ShutdownChannelScratchPadData(u32, EnEvaluatorSPData*) const {}
    virtual void GetActiveTimeRange(f32& fBegin, f32& fEnd) const { fBegin = fEnd = 0.0f; }
    virtual void GuaranteeTimeRange(f32, f32) {}
    // The evaluator a sequence cut to [start, end] plays: a clone unless the class cuts its keys.
    virtual EnPointer<EnEvaluator> GetSequenceEvaluator(f32 fStart, f32 fEnd);

protected:
    void CopyEvaluatorMembers(EnEvaluator& k, EnCloningProcess& kProcess);

    IDTag m_kIDTag;
    u8 m_aiEvalChannelTypes[4] = {0, 0, 0, 0};
};

class EnKeyBasedEvaluator : public EnEvaluator
{
    EN_DECLARE_RTTI(EnKeyBasedEvaluator)

public:
    virtual u16 GetKeyChannelCount() const = 0;
    virtual u32 GetKeyCount(u16 uChannel) const = 0;
    virtual u32 GetKeyType(u16 uChannel) const = 0;
    virtual u32 GetKeyContent(u16 uChannel) const = 0;
    virtual void* GetKeyArray(u16 uChannel) const = 0;
    virtual u8 GetKeyStride(u16 uChannel) const = 0;

    // The earliest first key and the latest last key over the channels; [0, 0] without keys.
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    // The key array plus index times the stride; null without keys.
    void* GetKeyAt(u32 uIndex, u16 uChannel) const;
};
