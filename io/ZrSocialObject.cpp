// ZrSocialObject: completion delegates and the delivery of reply records; descriptors of the base classes.
#include "io/ZrSocialObject.h"

#include "core/ZrRefPtr.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZrDelegate ZrSocialObject::MakeDelegate(void* object, CompletionFunction function)
{
    // Stored erased; Deliver casts it back to a CompletionFunction before calling it.
    auto erased = reinterpret_cast<ZrDelegate::AnyFunction>(function);
    return ZrDelegate(object, reinterpret_cast<ZrDelegate::FunctionPointers2>(erased));
}

void ZrSocialObject::AddCompletionDelegate(void* object, CompletionFunction function)
{
    m_kCompletion.Add(MakeDelegate(object, function));
}

void ZrSocialObject::RemoveCompletionDelegate(void* object, CompletionFunction function)
{
    m_kCompletion.Remove(MakeDelegate(object, function));
}

void ZrSocialObject::Deliver(QueryReturnData* reply)
{
    if (!reply)
        return;
    // An object nobody counts yet is not deleted by the guard.
    ZrRefPtr<ZrRefObject> keep(GetRefCount() > 0 ? this : nullptr);
    struct Call
    {
        ZrSocialObject* m_pIssuer;
        QueryReturnData* m_pReply;
    } call = {this, reply};
    m_kCompletion.InvokeEach(
        [](const ZrDelegate& d, void* context) {
            const Call* c = static_cast<const Call*>(context);
            reinterpret_cast<CompletionFunction>(d.m_pFunction)(d.m_pObject, c->m_pIssuer, c->m_pReply);
        },
        &call);
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialObject, "ZrSocialObject", ZrRefObject, RTTI_MODULE_ONLINE, SOCIAL_CLASS_OBJECT,
                             ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialObject::QueryReturnData, "ZrSocialObject::QueryReturnData", ZrRttiVirtualObject,
                             RTTI_MODULE_ONLINE, SOCIAL_CLASS_QUERY_RETURN_DATA, ZR_SOCIAL_FLAGS_RECORD, nullptr)
