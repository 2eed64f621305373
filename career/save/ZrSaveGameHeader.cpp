// ZrSaveGameHeader: the header's own member visit by class version, the save stamp and its reflection.
#include "career/save/ZrSaveGameHeader.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiProcess.h"

// The game timer's start year (app/).
extern u32 g_uGameTimerStartYear;

namespace
{
// The members in stream order; the content packs came with version 1, the start year with version 2.
template <class Visit>
void VisitHeader(ZrSaveGameHeader& header, u32 version, Visit&& visit)
{
    visit(ZrRttiType<ZrRefObject>::Get(), static_cast<ZrRefObject*>(&header));
    visit(ZrRttiType<bool>::Get(), &header.m_bTutorialGame);
    visit(ZrRttiType<u32>::Get(), &header.m_eDayType);
    visit(ZrRttiType<ZrDate>::Get(), &header.m_kRealWorldDate);
    visit(ZrRttiType<ZrString16>::Get(), &header.m_strUserName);
    visit(ZrRttiType<ZrString16>::Get(), &header.m_strUserTeam);
    visit(ZrRttiType<ZrString8>::Get(), &header.m_strTeamLogo);
    visit(ZrRttiType<u32>::Get(), &header.m_uSeason);
    visit(ZrRttiType<u32>::Get(), &header.m_uWeek);
    if (version >= 1)
        visit(ZrRttiType<ZrString8>::Get(), &header.m_strDLCs);
    if (version >= 2)
        visit(ZrRttiType<u32>::Get(), &header.m_uStartYear);
}

void WriteHeaders(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    auto* headers = static_cast<ZrSaveGameHeader*>(data);
    const u32 version = process->GetClassVersion(type);
    for (u32 i = 0; i < count; ++i)
        VisitHeader(headers[i], version,
                    [writer](const ZrRttiGenericType* t, const void* member) { writer->WriteObject(t, member, 1); });
}

void ReadHeaders(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* headers = static_cast<ZrSaveGameHeader*>(data);
    const u32 version = process->GetClassVersion(type);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i)
        VisitHeader(headers[i], version,
                    [reader](const ZrRttiGenericType* t, void* member) { reader->ReadObject(t, member, 1); });
}

void BuildSaveGameHeader(ZrRttiGenericClass* type)
{
    using H = ZrSaveGameHeader;
    type->m_uReserved = H::CLASS_VERSION;
    ZrRttiRegisterField(type, "m_bTutorialGame", &H::m_bTutorialGame);
    ZrRttiRegisterField(type, "m_eDayType", &H::m_eDayType);
    ZrRttiRegisterField(type, "m_kRealWorldDate", &H::m_kRealWorldDate);
    ZrRttiRegisterField(type, "m_strUserName", &H::m_strUserName);
    ZrRttiRegisterField(type, "m_strUserTeam", &H::m_strUserTeam);
    ZrRttiRegisterField(type, "m_strTeamLogo", &H::m_strTeamLogo);
    ZrRttiRegisterField(type, "m_uSeason", &H::m_uSeason);
    ZrRttiRegisterField(type, "m_uWeek", &H::m_uWeek);
    ZrRttiRegisterField(type, "m_strDLCs", &H::m_strDLCs);
    ZrRttiRegisterField(type, "m_uStartYear", &H::m_uStartYear);
    type->m_pWriteWalker = WriteHeaders;
    type->m_pReadWalker = ReadHeaders;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSaveGameHeader, "ZrSaveGameHeader", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSaveGameHeader, 0, BuildSaveGameHeader)

void ZrSaveGameHeader::SetContentPacks(const std::vector<ZrString8>& names)
{
    m_strDLCs.Clear();
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            m_strDLCs.AppendChar('#');
        m_strDLCs.Append(names[i].CStr(), names[i].Length());
    }
}

void ZrSaveGameHeader::SetTeamLogo(const u8 (&logo)[LOGO_BYTES])
{
    static const char DIGITS[] = "0123456789ABCDEF";
    char text[2 + 2 * LOGO_BYTES];
    text[0] = '0';
    text[1] = 'x';
    for (u32 i = 0; i < LOGO_BYTES; ++i) {
        text[2 + 2 * i] = DIGITS[logo[i] >> 4];
        text[3 + 2 * i] = DIGITS[logo[i] & 15];
    }
    m_strTeamLogo.Clear();
    m_strTeamLogo.Append(text, sizeof(text));
}

void ZrSaveGameHeader::StampForSave(i64 unixSeconds)
{
    m_kRealWorldDate = ZrDate::FromUnixTime(unixSeconds);
    m_uStartYear = g_uGameTimerStartYear;
}
