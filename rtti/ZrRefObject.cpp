// ZrRefObject: releases, classification of pointers of any reflected class, handles and the three descriptors.
#include "rtti/ZrRefObject.h"

#include "rtti/ZrRttiClass.h"

void ZrRefObject::Release(ZrRefObject* object)
{
    if (!object)
        return;
    // Only the thread whose decrement reached zero destroys the object.
    if (std::atomic_ref<i32>(object->m_iRefCount).fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete object;
}

void ZrRefObjectShutdown::Release(ZrRefObjectShutdown* object)
{
    if (!object)
        return;
    if (std::atomic_ref<i32>(object->m_iRefCount).fetch_sub(1, std::memory_order_acq_rel) == 1) {
        object->OnShutdown();
        delete object;
    }
}

u32 ZrRefRetain(void* object, const ZrRttiGenericClass* type)
{
    if (!object || !type)
        return REF_MODE_NOT_COUNTED;
    if (ZrRttiClass::IsKindOf(type, ZrRefObject::GetStaticRtti())) {
        ZrRefObject::AddRef(static_cast<ZrRefObject*>(ZrRttiClass::Convert(object, type, ZrRefObject::GetStaticRtti())));
        return REF_MODE_REF_OBJECT;
    }
    if (ZrRttiClass::IsKindOf(type, ZrRefObjectShutdown::GetStaticRtti())) {
        ZrRefObjectShutdown::AddRef(static_cast<ZrRefObjectShutdown*>(
            ZrRttiClass::Convert(object, type, ZrRefObjectShutdown::GetStaticRtti())));
        return REF_MODE_REF_OBJECT_SHUTDOWN;
    }
    return REF_MODE_NOT_COUNTED;
}

void ZrRefRelease(void* object, const ZrRttiGenericClass* type, u32 mode)
{
    if (!object || !type)
        return;
    if (mode == REF_MODE_REF_OBJECT)
        ZrRefObject::Release(
            static_cast<ZrRefObject*>(ZrRttiClass::Convert(object, type, ZrRefObject::GetStaticRtti())));
    else if (mode == REF_MODE_REF_OBJECT_SHUTDOWN)
        ZrRefObjectShutdown::Release(static_cast<ZrRefObjectShutdown*>(
            ZrRttiClass::Convert(object, type, ZrRefObjectShutdown::GetStaticRtti())));
}

ZrObjectHandle::ZrObjectHandle(const ZrObjectHandle& other)
    : m_uMode(other.m_uMode), m_pObject(other.m_pObject), m_pType(other.m_pType)
{
    ZrRefRetain(m_pObject, m_pType);
}

ZrObjectHandle& ZrObjectHandle::operator=(const ZrObjectHandle& other)
{
    Set(other.m_pObject, other.m_pType);
    return *this;
}

ZrObjectHandle::~ZrObjectHandle()
{
    ZrRefRelease(m_pObject, m_pType, m_uMode);
}

void ZrObjectHandle::Set(void* object, const ZrRttiGenericClass* type)
{
    if (object == m_pObject)
        return;
    // The new reference first: the old object may be the only thing keeping the new one alive.
    u32 mode = ZrRefRetain(object, type);
    void* oldObject = m_pObject;
    const ZrRttiGenericClass* oldType = m_pType;
    u32 oldMode = m_uMode;
    m_uMode = object ? mode : static_cast<u32>(REF_MODE_NOT_COUNTED);
    m_pObject = object;
    m_pType = object ? type : nullptr;
    ZrRefRelease(oldObject, oldType, oldMode);
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRefObjectBase, "ZrRefObjectBase", ZrRttiVirtualObject, RTTI_MODULE_CORE, 52, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRefObject, "ZrRefObject", ZrRefObjectBase, RTTI_MODULE_CORE, 44, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRefObjectShutdown, "ZrRefObjectShutdown", ZrRefObjectBase, RTTI_MODULE_CORE, 121, 6,
                             nullptr)
