// EnDX9SDM: registration of the Direct3D 9 library with the static data manager.
#include "engine/dx9/EnDX9SDM.h"

#include "engine/dx9/EnDX9ShaderFactory.h"

namespace
{
u32 s_uDX9Registrations = 0;
} // namespace

// Registers "EnDX9" with the static data manager, after the material library.
static EnDX9SDM s_kEnDX9SDM;

EnDX9SDM::EnDX9SDM()
{
    if (s_uDX9Registrations++ == 0)
        EnStaticDataManager::AddLibrary("EnDX9", &EnDX9SDM::Init, &EnDX9SDM::Shutdown, "EnMaterial");
}

void EnDX9SDM::Init() { EnDX9ShaderFactory::LibraryStartup(); }

void EnDX9SDM::Shutdown() { EnDX9ShaderFactory::LibraryShutdown(); }
