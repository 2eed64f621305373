// ZrRttiCoreClasses: the string and label descriptors of module 0 (roots outside the ZrRttiObject tree).
#include "rtti/ZrRttiCoreClasses.h"

#include "rtti/ZrRttiClass.h"

namespace
{
// Bases own nothing and are never made on their own (flags 7); their walkers do nothing.
constexpr u16 FLAGS_BASE = 7;
} // namespace

ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrStringBase8, "ZrStringBase8", void, RTTI_MODULE_CORE, 59,
                              FLAGS_BASE, nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrStringBase16, "ZrStringBase16", void, RTTI_MODULE_CORE, 61,
                              FLAGS_BASE, nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrConstString8, "ZrConstString8", ZrStringBase8, RTTI_MODULE_CORE,
                              58, 0, nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrConstString16, "ZrConstString16", ZrStringBase16,
                              RTTI_MODULE_CORE, 60, 0, nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrString8, "ZrString8", ZrStringBase8, RTTI_MODULE_CORE, 57, 0,
                              nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrString16, "ZrString16", ZrStringBase16, RTTI_MODULE_CORE, 56, 0,
                              nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrLabel16, "ZrLabel16", void, RTTI_MODULE_CORE, 67, 0, nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrLabel8, "ZrLabel8", void, RTTI_MODULE_CORE, 68, 0, nullptr)
