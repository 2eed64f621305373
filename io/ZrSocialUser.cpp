// ZrSocialUser: descriptors of the abstract user services and of their reply records.
#include "io/ZrSocialUser.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialUser, "ZrSocialUser", ZrSocialObject, RTTI_MODULE_ONLINE, SOCIAL_CLASS_USER,
                             ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialUser::DownloadAvatarImageReturnData, "ZrSocialUser::DownloadAvatarImageReturnData",
                             ZrSocialObject::QueryReturnData, RTTI_MODULE_ONLINE, SOCIAL_CLASS_DOWNLOAD_AVATAR_IMAGE,
                             ZR_SOCIAL_FLAGS_RECORD, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialUser::DownloadNickNameReturnData, "ZrSocialUser::DownloadNickNameReturnData",
                             ZrSocialObject::QueryReturnData, RTTI_MODULE_ONLINE, SOCIAL_CLASS_DOWNLOAD_NICK_NAME,
                             ZR_SOCIAL_FLAGS_RECORD, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialUser::DownloadFriendsReturnData, "ZrSocialUser::DownloadFriendsReturnData",
                             ZrSocialObject::QueryReturnData, RTTI_MODULE_ONLINE, SOCIAL_CLASS_DOWNLOAD_FRIENDS,
                             ZR_SOCIAL_FLAGS_RECORD, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialUser::UploadLeaderboardReturnData, "ZrSocialUser::UploadLeaderboardReturnData",
                             ZrSocialObject::QueryReturnData, RTTI_MODULE_ONLINE, SOCIAL_CLASS_UPLOAD_LEADERBOARD,
                             ZR_SOCIAL_FLAGS_RECORD, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialUser::DownloadLeaderboardReturnData, "ZrSocialUser::DownloadLeaderboardReturnData",
                             ZrSocialObject::QueryReturnData, RTTI_MODULE_ONLINE, SOCIAL_CLASS_DOWNLOAD_LEADERBOARD,
                             ZR_SOCIAL_FLAGS_RECORD, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialUser::EnumerateDownloadableFilesReturnData,
                             "ZrSocialUser::EnumerateDownloadableFilesReturnData", ZrSocialObject::QueryReturnData,
                             RTTI_MODULE_ONLINE, SOCIAL_CLASS_ENUMERATE_DOWNLOADABLE_FILES, ZR_SOCIAL_FLAGS_RECORD,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialUser::DownloadFileReturnData, "ZrSocialUser::DownloadFileReturnData",
                             ZrSocialObject::QueryReturnData, RTTI_MODULE_ONLINE, SOCIAL_CLASS_DOWNLOAD_FILE,
                             ZR_SOCIAL_FLAGS_RECORD, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialUser::FileSubscribedReturnData, "ZrSocialUser::FileSubscribedReturnData",
                             ZrSocialObject::QueryReturnData, RTTI_MODULE_ONLINE, SOCIAL_CLASS_FILE_SUBSCRIBED,
                             ZR_SOCIAL_FLAGS_RECORD, nullptr)
