// ZrProxyStream: base of the filter streams; holds a counted reference to the stream it reads from or writes to.
#pragma once

#include "io/ZrStream.h"

class ZrProxyStream : public ZrStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrStream* GetInner() const { return m_pInner; }
    // Gives a proxy created without one (by class name) its inner stream; false when it has one already.
    bool SetInner(ZrStream* inner);

protected:
    // Holds a reference to the inner stream until destroyed; a null inner makes every transfer fail.
    explicit ZrProxyStream(ZrStream* inner);
    ~ZrProxyStream() override;

    // The inner stream's text while it has an error, else null.
    const char16_t* GetInnerErrorMessage() const;
    // Copies the inner stream's error code (sticky) and answers false when it has one.
    bool CheckInner();
    // Logs and records a missing inner stream; answers false.
    bool RequireInner(const char* className);

    ZrStream* m_pInner;
};
