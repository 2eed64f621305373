// ZrPeopleEntities: the reflection of the journalist, president and supporter entities.
#include "world/ZrPeopleEntities.h"

#include "ai/ZrJournalistAiComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "ai/ZrStaffAiComponents.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrNonplayerDataComponent.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "world/ZrJournalistAnimationComponent.h"

namespace
{
constexpr u16 PEOPLE_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

void BuildJournalist(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrJournalistEntity, &ZrJournalistEntity::SetQuestionMark>(type, "SetQuestionMark");
}

void BuildSupporter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrSupporterEntity, &ZrSupporterEntity::GetNonplayerDataComponent>(type,
                                                                                          "GetNonplayerDataComponent");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrJournalistEntity, "ZrJournalistEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrJournalistEntity, PEOPLE_FLAGS, BuildJournalist)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPresidentEntity, "ZrPresidentEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPresidentEntity, PEOPLE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSupporterEntity, "ZrSupporterEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSupporterEntity, PEOPLE_FLAGS, BuildSupporter)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNewspaperBoyEntity, "ZrNewspaperBoyEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrNewspaperBoyEntity, PEOPLE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBasicFemaleEntity, "ZrBasicFemaleEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBasicFemaleEntity, PEOPLE_FLAGS, nullptr)

ZrNewspaperBoyEntity::ZrNewspaperBoyEntity()
{
    SetName(ZrString8("NewspaperBoy"));
    SetGenderType(ZrLabel8("Kids"));
}

ZrBasicFemaleEntity::ZrBasicFemaleEntity()
{
    SetGenderType(ZrLabel8("Women"));
    SetHighHeel(true);
}

ZrJournalistEntity* ZrJournalistEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrJournalistEntity>(object);
}

ZrJournalistEntity::ZrJournalistEntity()
{
    SetName(ZrString8("Journalist"));
    AddGroupLabel(ZrLabel8("Press"));
}

void ZrJournalistEntity::SetQuestionMark(bool show)
{
    ZrGuiInterfacePlayerIcons* icons = GetExclamationMarkInterface();
    if (!icons)
        return;
    if (show)
        icons->ShowIssueIcon(this, QUESTION_MARK_ICON_KIND);
    else
        icons->RemoveIcon(this, EXCLAMATION_ICON_SLOT, false);
}

ZrRefPtr<ZrPersonAnimationComponent> ZrJournalistEntity::CreateAnimationComponent()
{
    return ZrRefPtr<ZrPersonAnimationComponent>(new ZrJournalistAnimationComponent());
}

ZrRefPtr<ZrPersonAiComponent> ZrJournalistEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new ZrJournalistAiComponent());
}

ZrRefPtr<ZrEntityComponent> ZrJournalistEntity::CreateDataComponent()
{
    return ZrRefPtr<ZrEntityComponent>(new ZrNonplayerDataComponent());
}

ZrPresidentEntity::ZrPresidentEntity()
{
    SetName(ZrString8("President"));
    AddGroupLabel(ZrLabel8("UserSquad"));
    AddGroupLabel(ZrLabel8("Management"));
    AddGroupLabel(ZrLabel8("President"));
}

ZrPresidentEntity* ZrPresidentEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrPresidentEntity>(object);
}

bool ZrPresidentEntity::AttachToLevel()
{
    if (!GetAiComponent() && !PostCreate())
        return false;
    return ZrPersonEntity::AttachToLevel();
}

ZrRefPtr<ZrPersonAiComponent> ZrPresidentEntity::CreateAiComponent()
{
    ZrRefPtr<ZrPersonAiComponent> ai = ZrPersonEntity::CreateAiComponent();
    ai->SetAcceptsDialogue(true);
    return ai;
}

ZrRefPtr<ZrEntityComponent> ZrPresidentEntity::CreateDataComponent()
{
    return ZrRefPtr<ZrEntityComponent>(new ZrNonplayerDataComponent());
}

ZrSupporterEntity::ZrSupporterEntity()
{
    SetName(ZrString8("Supporter"));
    AddGroupLabel(ZrLabel8("Supporters"));
}

ZrSupporterEntity* ZrSupporterEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrSupporterEntity>(object);
}

ZrNonplayerDataComponent* ZrSupporterEntity::GetNonplayerDataComponent() const
{
    return ZrRttiKindCast<ZrNonplayerDataComponent>(GetDataSlot());
}

ZrRefPtr<ZrPersonAiComponent> ZrSupporterEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new ZrSupporterAiComponent());
}

ZrRefPtr<ZrEntityComponent> ZrSupporterEntity::CreateDataComponent()
{
    return ZrRefPtr<ZrEntityComponent>(new ZrNonplayerDataComponent());
}
