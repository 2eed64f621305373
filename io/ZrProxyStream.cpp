// ZrProxyStream: inner-stream ownership and the error forwarding shared by the filters.
#include "io/ZrProxyStream.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"

ZrProxyStream::ZrProxyStream(ZrStream* inner)
    : m_pInner(inner)
{
    ZrRefObject::AddRef(m_pInner);
}

ZrProxyStream::~ZrProxyStream()
{
    ZrRefObject::Release(m_pInner);
    m_pInner = nullptr;
}

bool ZrProxyStream::SetInner(ZrStream* inner)
{
    if (m_pInner) {
        ZR_LOG_ERROR("ZrProxyStream: the inner stream is set already\n");
        return false;
    }
    m_pInner = inner;
    ZrRefObject::AddRef(m_pInner);
    return true;
}

const char16_t* ZrProxyStream::GetInnerErrorMessage() const
{
    if (m_pInner && !m_pInner->IsSuccess())
        return m_pInner->GetErrorMessage();
    return nullptr;
}

bool ZrProxyStream::CheckInner()
{
    if (!m_pInner)
        return false;
    if (m_pInner->IsSuccess())
        return true;
    SetError(m_pInner->GetError());
    return false;
}

bool ZrProxyStream::RequireInner(const char* className)
{
    if (m_pInner)
        return true;
    if (IsSuccess())
        ZR_LOG_ERROR("%s: no inner stream\n", className);
    SetError(ERR_INTERNAL_ERROR);
    return false;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrProxyStream, "ZrProxyStream", ZrStream, RTTI_MODULE_CORE, 33, 7, nullptr)
