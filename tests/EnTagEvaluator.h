// EnTagEvaluator: the least evaluator for tests of bindings, sequences and blends: an ID tag (object name and
// controller type), three channel bytes and the flags; no scratch-pad records.
#pragma once

#include "engine/animation/EnEvaluator.h"

class EnTagEvaluator : public EnEvaluator
{
public:
    EnTagEvaluator() = default;
    EnTagEvaluator(const char* pcObject, const char* pcCtlrType, u8 u0, u8 u1, u8 u2, u8 uFlags)
    {
        m_kIDTag = IDTag(EnFixedString(pcObject), EnFixedString(), EnFixedString(pcCtlrType), EnFixedString(),
                         EnFixedString());
        SetChannelType(0, u0);
        SetChannelType(1, u1);
        SetChannelType(2, u2);
        SetFlags(uFlags);
    }
    bool GetChannelScratchPadInfo(u32, bool, EnAVObjectPalette*, u32&, bool&, u32&,
                                  EnBSplineBasisData*&) const override
    {
        return false;
    }
    bool InitChannelScratchPadData(u32, EnEvaluatorSPData*, EnBSplineBasisData*, bool, EnAVObjectPalette*,
                                   EnPoseBufferHandle) const override
    {
        return false;
    }
};
