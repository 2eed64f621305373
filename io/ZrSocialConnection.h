// ZrSocialConnection: the abstract connection state of an online-services back end.
#pragma once

#include "io/ZrSocialObject.h"

class ZrSocialConnection : public ZrSocialObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // (unfilled by every back end)
    class ConnectionStateReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool m_bConnected = false;
    };

    // The store universe: 0 public, 1 beta, 2 development, 3 any other. False when there is none.
    virtual bool GetUniverse(i32* /*universe*/) { return false; }
    // False while the state was never set.
    virtual bool IsConnected(bool* /*connected*/) { return false; }
};
