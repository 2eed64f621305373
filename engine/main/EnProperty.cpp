// EnProperty: the property base and the accumulated property state with its process-wide defaults.
#include "engine/main/EnProperty.h"

#include "engine/main/EnViewerStrings.h"


namespace
{
EnPointer<EnProperty> s_aspDefaults[EnProperty::MAX_TYPES];
}

void EnProperty::Update(f32 fTime)
{
    for (EnTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
        pk->Update(fTime);
}

void EnProperty::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObjectNET::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnProperty"));
}

EnPropertyState::EnPropertyState()
{
    Reset();
}

EnPropertyState::EnPropertyState(const EnPropertyState& k) : EnRefObject()
{
    for (u32 i = 0; i < EnProperty::MAX_TYPES; ++i)
        m_aspProperty[i] = k.m_aspProperty[i];
}

EnPropertyState::~EnPropertyState()
{
    for (u32 i = EnProperty::MAX_TYPES; i-- > 0;)
        m_aspProperty[i] = nullptr;
}

void EnPropertyState::Reset()
{
    for (u32 i = 0; i < EnProperty::MAX_TYPES; ++i)
        m_aspProperty[i] = s_aspDefaults[i];
}

void EnPropertyState::SetProperty(EnProperty* pkProperty)
{
    if (pkProperty && pkProperty->Type() < EnProperty::MAX_TYPES)
        m_aspProperty[pkProperty->Type()] = pkProperty;
}

void EnPropertyState::SetDefault(u32 uType, EnProperty* pkProperty)
{
    if (uType < EnProperty::MAX_TYPES)
        s_aspDefaults[uType] = pkProperty;
}

EnProperty* EnPropertyState::GetDefault(u32 uType)
{
    return uType < EnProperty::MAX_TYPES ? s_aspDefaults[uType].Get() : nullptr;
}

void EnPropertyState::ReleaseDefaults()
{
    for (u32 i = EnProperty::MAX_TYPES; i-- > 0;)
        s_aspDefaults[i] = nullptr;
}
