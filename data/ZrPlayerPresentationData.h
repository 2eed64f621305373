// ZrPlayerPresentationData: a PlayersPresentation row seen from the loading screen, which shows the presentation of
// the row with the highest loading priority.
#pragma once

#include "data/ZrDataWrapper.h"

class ZrPlayerPresentationData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    // The file index of the row with the highest uLoadingPriority, under the data lock; 0 for an empty or unbound
    // table.
    static u32 GetFirstFileIndex();
};
