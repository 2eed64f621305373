// ZrRttiCoreClasses: descriptors of the core's strings and labels, which are reflected from this folder.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiGenericType.h"

ZR_RTTI_DECLARE_EXTERNAL(ZrStringBase8);
ZR_RTTI_DECLARE_EXTERNAL(ZrStringBase16);
ZR_RTTI_DECLARE_EXTERNAL(ZrConstString8);
ZR_RTTI_DECLARE_EXTERNAL(ZrConstString16);
ZR_RTTI_DECLARE_EXTERNAL(ZrString8);
ZR_RTTI_DECLARE_EXTERNAL(ZrString16);
ZR_RTTI_DECLARE_EXTERNAL(ZrLabel8);
ZR_RTTI_DECLARE_EXTERNAL(ZrLabel16);
