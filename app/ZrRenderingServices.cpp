// ZrRenderingServices: the installed services, or the default that has nothing to do.
#include "app/ZrRenderingServices.h"

namespace
{
ZrRenderingServices s_kDefault;
ZrRenderingServices* s_pInstalled = &s_kDefault;
} // namespace

ZrRenderingServices& ZrRenderingServices::Get()
{
    return *s_pInstalled;
}

void ZrRenderingServices::Install(ZrRenderingServices* services)
{
    s_pInstalled = services ? services : &s_kDefault;
}

bool ZrRenderingServices::IsDefaultInstalled()
{
    return s_pInstalled == &s_kDefault;
}
