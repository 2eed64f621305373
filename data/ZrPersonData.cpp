// ZrPersonData: a Persons row seen by the game rules; here the two measures drawn from the personality traits.
#include "data/ZrPersonData.h"

#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"

namespace
{
ZR_SETTING_FLOAT(g_fEmotionalityLimit, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_EMOTIONALITY_LIMIT",
                 ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_FLOAT(g_fFierinessLimit, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_FIERINESS_LIMIT",
                 ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_BOOL(g_bManualModification, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_MANUAL_MODIFICATION_DEBUG",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fSetNeuroticism, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_NEUROTICISM",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fSetExtroversion, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_EXTROVERSION",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fSetConscientiousness, "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_CONSCIENTIOUSNESS",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);

struct Traits
{
    f32 m_fNeuroticism;
    f32 m_fExtroversion;
    f32 m_fConscientiousness;
};

// The debug setting replaces the stored traits, already as fractions.
Traits ReadTraits(u32 person)
{
    if (g_bManualModification)
        return {g_fSetNeuroticism, g_fSetExtroversion, g_fSetConscientiousness};
    return {f32(ZrPersonsDataTable::GetNeuroticism(person)) / 100.0f,
            f32(ZrPersonsDataTable::GetExtroversion(person)) / 100.0f,
            f32(ZrPersonsDataTable::GetConscientiousness(person)) / 100.0f};
}

f32 Limit(f32 x, f32 limit)
{
    return x > limit ? limit : x < -limit ? -limit : x;
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrPersonData, "ZrPersonData", 32, 0, nullptr)

f32 ZrPersonData::GetEmotionality() const
{
    if (IsNull())
        return 0.0f;
    Traits t = ReadTraits(m_pkRecord);
    f32 x = (t.m_fExtroversion + t.m_fNeuroticism) * 0.5f;
    return Limit(x, g_fEmotionalityLimit);
}

f32 ZrPersonData::GetFieriness() const
{
    if (IsNull())
        return 0.0f;
    Traits t = ReadTraits(m_pkRecord);
    f32 x = (t.m_fExtroversion - t.m_fConscientiousness) * 0.5f;
    return Limit(x, g_fFierinessLimit);
}
