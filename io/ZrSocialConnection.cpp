// ZrSocialConnection: descriptors of the abstract connection and its reply record.
#include "io/ZrSocialConnection.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialConnection, "ZrSocialConnection", ZrSocialObject, RTTI_MODULE_ONLINE,
                             SOCIAL_CLASS_CONNECTION, ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialConnection::ConnectionStateReturnData,
                             "ZrSocialConnection::ConnectionStateReturnData", ZrSocialObject::QueryReturnData,
                             RTTI_MODULE_ONLINE, SOCIAL_CLASS_CONNECTION_STATE, ZR_SOCIAL_FLAGS_RECORD, nullptr)
