// ZrSoccerActivity: the football activities' shared parent descriptor.
#include "match/ZrSoccerActivity.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSoccerActivity, "ZrSoccerActivity", ZrActivity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSoccerActivity, 6, nullptr)

ZrSoccerActivity::~ZrSoccerActivity() = default;
