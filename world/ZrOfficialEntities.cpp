// ZrOfficialEntities: the reflection and names of the three match officials.
#include "world/ZrOfficialEntities.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

namespace
{
constexpr u16 OFFICIAL_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRefereeEntity, "ZrRefereeEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrRefereeEntity, OFFICIAL_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAssistantRefereeEntity, "ZrAssistantRefereeEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAssistantRefereeEntity, OFFICIAL_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(Zr4thOfficialEntity, "Zr4thOfficialEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_Zr4thOfficialEntity, OFFICIAL_FLAGS, nullptr)

ZrRefereeEntity::ZrRefereeEntity()
{
    SetName(ZrString8("Referee"));
}

ZrRefereeEntity* ZrRefereeEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrRefereeEntity>(object);
}

ZrAssistantRefereeEntity::ZrAssistantRefereeEntity()
{
    SetName(ZrString8("AssistantReferee"));
}

ZrAssistantRefereeEntity* ZrAssistantRefereeEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrAssistantRefereeEntity>(object);
}

Zr4thOfficialEntity::Zr4thOfficialEntity()
{
    SetName(ZrString8("4thOfficial"));
}

Zr4thOfficialEntity* Zr4thOfficialEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<Zr4thOfficialEntity>(object);
}
