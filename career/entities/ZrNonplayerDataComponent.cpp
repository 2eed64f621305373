// ZrNonplayerDataComponent: binding a non-player's entity to his Nonplayers row, now or from his person row later.
#include "career/entities/ZrNonplayerDataComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 NONPLAYER_DATA_COMPONENT_FLAGS = 6;

void BuildNonplayerDataComponent(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrNonplayerDataComponent, &ZrNonplayerDataComponent::GetNonplayerData>(type,
                                                                                              "GetNonplayerData");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNonplayerDataComponent, "ZrNonplayerDataComponent", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrNonplayerDataComponent, NONPLAYER_DATA_COMPONENT_FLAGS,
                             BuildNonplayerDataComponent)

void ZrNonplayerDataComponent::SetNonplayerData(const ZrNonplayerData& nonplayer)
{
    m_kNonplayer = nonplayer;
    m_kUserPerson = nonplayer.GetUserPerson();
    m_kPerson = m_kUserPerson.GetPerson();
    m_eBindingState = nonplayer.IsNull() ? BINDING_NONE : BINDING_BOUND;
}

void ZrNonplayerDataComponent::SetPerson(const ZrPersonData& person)
{
    m_kPerson = person;
    m_kNonplayer = ZrNonplayerData();
    m_kUserPerson = ZrUserPersonData();
    m_eBindingState = person.IsNull() ? BINDING_NONE : BINDING_FROM_PERSON;
}

bool ZrNonplayerDataComponent::HasData()
{
    if (m_eBindingState == BINDING_BOUND)
        return true;
    if (m_eBindingState != BINDING_FROM_PERSON || !m_kPerson.IsUserNonplayer())
        return false;
    const ZrNonplayerData nonplayer = m_kPerson.GetNonplayerData();
    if (nonplayer.IsNull())
        return false;
    SetNonplayerData(nonplayer);
    return true;
}

bool ZrNonplayerDataComponent::OnActivate()
{
    if (!ZrEntityComponent::OnActivate())
        return false;
    if (m_eBindingState == BINDING_BOUND)
        m_kNonplayer = ZrNonplayerData(m_kNonplayer.GetRecord());
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(GetOwner()))
        ai->StopCurrentState(STOP_STATE_VALUE);
    return true;
}
