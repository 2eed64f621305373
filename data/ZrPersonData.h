// ZrPersonData: a Persons row seen by the game rules; here the two measures drawn from the personality traits.
#pragma once

#include "data/ZrDataWrapper.h"

class ZrPersonData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    // (extroversion + neuroticism) / 2 within the emotionality limit; 0 for a null person.
    f32 GetEmotionality() const;
    // (extroversion - conscientiousness) / 2 within the fieriness limit; 0 for a null person.
    f32 GetFieriness() const;
};
