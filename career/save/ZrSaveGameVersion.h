// ZrSaveGameVersion: the record every save game carries of the build that wrote it, so that a later build refuses a
// save of another layout and warns about one of another build.
#pragma once

#include "rtti/ZrRefObject.h"

class ZrSaveGameVersion : public ZrRefObject
{
public:
    // The layout of the save game; saves of another main version cannot be read.
    static constexpr u32 MAIN_VERSION = 21;

    // Filled with the running build's values.
    ZrSaveGameVersion();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // (build number << 16) XOR revision of the product identity.
    static u32 GetCurrentProjectBuild();
    // The label hash of the product identity's baseline tag, computed on each call.
    static u32 GetCurrentBaselineHash();

    bool IsMainVersionCurrent() const { return m_uSaveGameMainVersion == MAIN_VERSION; }
    // Main version, project build and baseline hash all the running build's.
    bool IsCurrent() const;
    // The check of a save being loaded. Without messages: the main version alone. With them: another main version
    // is refused with one error line; the same main version of another build is accepted after a warning line.
    bool CheckOnLoad(bool messages) const;

    u32 m_uSaveGameMainVersion;
    u32 m_uSaveGameProjectBuild;
    u32 m_uSaveGameBaselineHash;
};
