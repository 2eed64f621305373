// ZrRefString8: one 8-bit string in a counted object, for callees that hand text back through a shared object.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

class ZrRefString8 : public ZrRefObject
{
public:
    ZrRefString8() = default;

    // Assigns the empty string; the object stays alive.
    void Clear() { m_str = ZrString8(); }

    ZrString8 m_str;
};

using ZrRefString8Ptr = ZrRefPtr<ZrRefString8>;
