// ZrSocialInstance: an abstract online-services back end; gives access to its connection, user and statistics and is
// updated once per frame, when the answers of the store reach their issuers.
#pragma once

#include "io/ZrSocialObject.h"

class ZrSocialConnection;
class ZrSocialUser;
class ZrSocialStats;

class ZrSocialInstance : public ZrSocialObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    virtual ZrSocialConnection* GetConnection() { return nullptr; }
    virtual ZrSocialUser* GetUser() { return nullptr; }
    virtual ZrSocialStats* GetStats() { return nullptr; }
    virtual void Update(u32 /*value*/) {}
};
