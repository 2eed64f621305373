// ZrSocialDebugInstance: the second online-services back end, registered with the type registry only: it has no
// behaviour of its own and is never created, so its companions answer as the abstract classes do.
#pragma once

#include "io/ZrSocialConnection.h"
#include "io/ZrSocialInstance.h"
#include "io/ZrSocialStats.h"
#include "io/ZrSocialUser.h"

class ZrSocialDebugInstance : public ZrSocialInstance
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrSocialDebugConnection : public ZrSocialConnection
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrSocialDebugUser : public ZrSocialUser
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrSocialDebugStats : public ZrSocialStats
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
