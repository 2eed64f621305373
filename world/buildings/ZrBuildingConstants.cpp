// ZrBuildingConstants: the building visibility context, the part node names and the part settings.
#include "world/buildings/ZrBuildingConstants.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/main/EnSharedString.h"
#include "scene/ZrSceneGraphNode.h"

ZR_SETTING_FLOAT(g_fBuildingPartFadeInTime, "ZR_BUILDING_PART_FADE_IN_TIME", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fBuildingPartFadeOutTime, "ZR_BUILDING_PART_FADE_OUT_TIME", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fBuildingWallCosThreshold, "ZR_BUILDING_WALL_COS_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, -0.1f);

namespace
{
u8 s_uVisibilityContext = 0;
// Interned handles live in the engine's string table: held from CreateStatic to DestroyStatic only, never past the
// table's end at exit.
EnFixedString& Name(u32 index)
{
    static EnFixedString* s_pNames = new EnFixedString[4];
    return s_pNames[index];
}
} // namespace

void ZrBuildingConstants::CreateStatic()
{
    // The allocator hands out five contexts for the whole process: a restarted game module keeps its own.
    if (s_uVisibilityContext == 0) {
        s_uVisibilityContext = ZrNodeVisibility::AllocateVisibilityContext(true, false, true);
        if (s_uVisibilityContext == 0)
            ZR_LOG_ERROR("%s", "ZrBuildingConstants::CreateStatic error - no more visibility contexts available\n");
    }
    Name(0) = "Wall";
    Name(1) = "Roof";
    Name(2) = "Interiors";
    Name(3) = "WallName";
}

void ZrBuildingConstants::DestroyStatic()
{
    for (u32 i = 0; i < 4; ++i)
        Name(i).Release();
}

u8 ZrBuildingConstants::GetVisibilityContext()
{
    return s_uVisibilityContext;
}

const EnFixedString& ZrBuildingConstants::GetWallName()
{
    return Name(0);
}

const EnFixedString& ZrBuildingConstants::GetRoofName()
{
    return Name(1);
}

const EnFixedString& ZrBuildingConstants::GetInteriorsName()
{
    return Name(2);
}

const EnFixedString& ZrBuildingConstants::GetWallNameName()
{
    return Name(3);
}

f32 ZrBuildingConstants::GetPartFadeInTime()
{
    return g_fBuildingPartFadeInTime;
}

f32 ZrBuildingConstants::GetPartFadeOutTime()
{
    return g_fBuildingPartFadeOutTime;
}

f32 ZrBuildingConstants::GetWallCosThreshold()
{
    return g_fBuildingWallCosThreshold;
}
