// ZrEventMessage: data handles seen through the object's own class, and the descriptor with its script setters.
#include "rtti/ZrEventMessage.h"

#include "rtti/ZrEventId.h"
#include "rtti/ZrRttiClass.h"

ZrEventMessage::ZrEventMessage(const ZrEventId* eventId, ZrRttiVirtualObject* object) : m_pEventId(eventId)
{
    SetData(object);
}

void ZrEventMessage::SetData(ZrRttiVirtualObject* object)
{
    if (!object) {
        m_kData.Reset();
        return;
    }
    // The handle finds the count from the most-derived class, so it must see the object as that class.
    const ZrRttiGenericClass* type = object->GetRtti();
    m_kData.Set(ZrRttiClass::Convert(object, ZrRttiVirtualObject::GetStaticRtti(), type), type);
}

void ZrEventMessage::SetEventData(ZrRefObjectBase* data)
{
    SetData(data);
}

namespace
{
void BuildEventMessage(ZrRttiGenericClass* type)
{
    using M = ZrEventMessage;
    ZrRttiRegisterMethod<M, &M::SetEventId>(type, "SetEventId");
    ZrRttiRegisterMethod<M, &M::SetEventData>(type, "SetEventData");
    ZrRttiRegisterMethod<M, &M::SetPriority>(type, "SetPriority");
    ZrRttiRegisterMethod<M, &M::SetParameter>(type, "SetParameter");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrEventMessage, "ZrEventMessage", ZrRttiObject, RTTI_MODULE_CORE, 132, 0, BuildEventMessage)
