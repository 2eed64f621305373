// ZrSaveGameVersion: the current values from the product identity, the checks and the reflection of the record.
#include "career/save/ZrSaveGameVersion.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrProductIdentity.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

namespace
{
void BuildSaveGameVersion(ZrRttiGenericClass* type)
{
    using V = ZrSaveGameVersion;
    ZrRttiRegisterField(type, "m_uSaveGameMainVersion", &V::m_uSaveGameMainVersion);
    ZrRttiRegisterField(type, "m_uSaveGameProjectBuild", &V::m_uSaveGameProjectBuild);
    ZrRttiRegisterField(type, "m_uSaveGameBaselineHash", &V::m_uSaveGameBaselineHash);
    ZrRttiRegisterMethod<V, &V::IsMainVersionCurrent>(type, "IsMainVersionCurrent");
    ZrRttiRegisterMethod<V, &V::IsCurrent>(type, "IsCurrent");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSaveGameVersion, "ZrSaveGameVersion", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSaveGameVersion, 0, BuildSaveGameVersion)

ZrSaveGameVersion::ZrSaveGameVersion()
    : m_uSaveGameMainVersion(MAIN_VERSION), m_uSaveGameProjectBuild(GetCurrentProjectBuild()),
      m_uSaveGameBaselineHash(GetCurrentBaselineHash())
{
}

u32 ZrSaveGameVersion::GetCurrentProjectBuild()
{
    const ZrProductIdentity& identity = ZrGetProductIdentity();
    return (identity.m_uBuildNumber << 16) ^ identity.m_uRevision;
}

u32 ZrSaveGameVersion::GetCurrentBaselineHash()
{
    return ZrLabel8::HashName(ZrGetProductIdentity().m_pBranchTag);
}

bool ZrSaveGameVersion::IsCurrent() const
{
    return IsMainVersionCurrent() && m_uSaveGameProjectBuild == GetCurrentProjectBuild() &&
           m_uSaveGameBaselineHash == GetCurrentBaselineHash();
}

bool ZrSaveGameVersion::CheckOnLoad(bool messages) const
{
    const bool main = IsMainVersionCurrent();
    if (!messages)
        return main;
    if (!main) {
        ZR_LOG_ERROR("Wrong save file version.\nSave Game Main Version = %d.\nLastest Main Version = %d.\n",
                     m_uSaveGameMainVersion, MAIN_VERSION);
        return false;
    }
    if (!IsCurrent())
        ZR_LOG_ERROR("The save is latest main version but not sub version. There could be compatibility problems.\n"
                     "Save Game Project Build = 0x%08x BaselineHash = 0x%08x.\n"
                     "Lastest Project Build = 0x%08x BaselineHash = 0x%08x.\n",
                     m_uSaveGameProjectBuild, m_uSaveGameBaselineHash, GetCurrentProjectBuild(),
                     GetCurrentBaselineHash());
    return true;
}
