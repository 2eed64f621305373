// ZrEndOfSeasonContent: the end-of-season file's elements, the choice of a page by the user's last division, and the
// continental cup's win event.
#include "career/club/ZrEndOfSeasonContent.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_SETTING_UCS2(g_kEndOfSeasonDataFile, "ENDOFSEASON_DATA_FILE", ZrSettings::CATEGORY_TUNABLE,
                u"Scripts/GUI/EndOfSeason.xml");

const char16_t* const ZrEndOfSeasonContent::NATIONS[NATION_COUNT] = {
    u"NONE", u"ITALY", u"ENGLAND", u"FRANCE", u"GERMANY", u"SPAIN", u"EUROPE", u"POLAND", u"UKRAINE", u"RUSSIA", u"USA"};
// Result 1 keeps the pattern of the others under a neutral name.
const char16_t* const ZrEndOfSeasonContent::RESULTS[RESULT_COUNT] = {
    u"USER_WON_CUP",          u"USER_WON_TOP_LEAGUE",     u"USER_WON_SECOND_LEAGUE",   u"USER_PROMOTED_TO_EURO_CUP",
    u"USER_PROMOTED_TO_LEAGUE", u"USER_WON_FRIENDLY_MATCH", u"NO_CHANGES",             u"USER_LOST_FRIENDLY_MATCH",
    u"USER_RELEGATED_TO_LEAGUE", u"USER_EXIT_FROM_CUP",    u"GAME_OVER"};

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEndOfSeasonContent, "ZrEndOfSeasonContent", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrEndOfSeasonContent, 6, nullptr)

ZrEndOfSeasonContent::ZrEndOfSeasonContent() : m_kLoader(this)
{
}

u32 ZrEndOfSeasonContent::FindText(const char16_t* const* texts, u32 count, const ZrString16& text)
{
    for (u32 i = 0; i < count; ++i)
        if (text == texts[i])
            return i;
    return count;
}

bool ZrEndOfSeasonContent::Load()
{
    // The key is writable from outside: a name that leaves the data folder falls back to the default.
    return LoadFile(
        ZrPath::FromSetting("ENDOFSEASON_DATA_FILE", g_kEndOfSeasonDataFile, u"Scripts/GUI/EndOfSeason.xml"));
}

bool ZrEndOfSeasonContent::LoadFile(const ZrPath& path)
{
    return m_kLoader.LoadFile(path);
}

const ZrEndOfSeasonContent::Pages* ZrEndOfSeasonContent::FindPages(u32 nation) const
{
    const auto found = m_kPages.find(nation);
    return found == m_kPages.end() ? nullptr : &found->second;
}

bool ZrEndOfSeasonContent::Show(Page* interface, u32 result)
{
    if (!interface)
        return false;
    ZrDivisionData division;
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (!user.GetRecord() || !user.GetSquad().GetDivisionOfLastMatch(&division) || !division.GetRecord()) {
        ZR_LOG_ERROR("%s", "No end of season content found for this nation\n");
        return false;
    }
    const ZrDbRowRef nation = ZrDivisionsDataTable::GetNation(division.GetRecord());
    const u32 index = nation.IsEmpty() ? 0 : ZrNationsDataTable::GetGuiMultiIconIndex(nation.m_uRecord);
    return ShowFor(interface, index, ZrDivisionsDataTable::GetDivisionType(division.GetRecord()), result);
}

bool ZrEndOfSeasonContent::ShowFor(Page* interface, u32 nation, u32 divisionType, u32 result)
{
    if (!interface)
        return false;
    const Pages* pages = FindPages(nation);
    if (!pages) {
        ZR_LOG_ERROR("%s", "No end of season content found for this nation\n");
        return false;
    }
    if (result >= RESULT_COUNT) {
        ZR_LOG_ERROR("ZrEndOfSeasonContent: there is no season result %u\n", result);
        return false;
    }
    *interface = (*pages)[result];
    if (result == RESULT_USER_WON_CUP && divisionType == DIVISION_TYPE_EUROPEAN_CUP) {
        ZrEventsManager* events = ZrEventsManager::Instance();
        ZrEventId* won = events ? events->GetEventIdByLabel("ZR_GAME_WIN_EUROPEAN_CUP") : nullptr;
        if (!won || !events->PostMessage(ZrEventMessage(won, nullptr)))
            ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
    }
    return true;
}

bool ZrEndOfSeasonContent::Loader::ParseNode(ZrXmlNode* node)
{
    if (!(node->GetName() == u"EndOfSeason"))
        return ZrXmlDefinitionsLoader::ParseNode(node);
    ZrString16 nationText;
    if (!ReadAttribute(node, ZrConstString16(u"Nation"), nationText, ATTRIBUTE_REQUIRED))
        return false;
    const u32 nation = FindText(NATIONS, NATION_COUNT, nationText);
    if (nation == NATION_COUNT) {
        ZR_LOG_ERROR("Unknown end of season nation \"%s\" in %s\n", ZrToUtf8(nationText).CStr(),
                     DescribeNode(node).CStr());
        return false;
    }
    if (node->GetChildCount() > MAX_CONTENTS) {
        ZR_LOG_ERROR("End of season nation %s holds more than %u pages\n", ZrToUtf8(nationText).CStr(), MAX_CONTENTS);
        return false;
    }
    Pages pages;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!(child->GetName() == u"Content")) {
            ZR_LOG_ERROR("Unexpected element in %s\n", DescribeNode(child).CStr());
            return false;
        }
        if (!ParseContent(child, pages))
            return false;
    }
    m_pContent->m_kPages[nation] = pages;
    return true;
}

bool ZrEndOfSeasonContent::Loader::ParseContent(const ZrXmlNode* node, Pages& pages)
{
    ZrString16 resultText;
    if (!ReadAttribute(node, ZrConstString16(u"Result"), resultText, ATTRIBUTE_REQUIRED))
        return false;
    const u32 result = FindText(RESULTS, RESULT_COUNT, resultText);
    if (result == RESULT_COUNT) {
        ZR_LOG_ERROR("Unknown end of season result \"%s\" in %s\n", ZrToUtf8(resultText).CStr(),
                     DescribeNode(node).CStr());
        return false;
    }
    Page page;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() == u"Text") {
            if (!ReadAttribute(child, ZrConstString16(u"Title"), page.m_strTitle, ATTRIBUTE_REQUIRED) ||
                !ReadAttribute(child, ZrConstString16(u"Description"), page.m_strDescription, ATTRIBUTE_REQUIRED))
                return false;
        } else if (child->GetName() == u"Image") {
            if (!ReadAttribute(child, ZrConstString16(u"Path"), page.m_strImage, ATTRIBUTE_REQUIRED))
                return false;
        } else {
            ZR_LOG_ERROR("Unexpected element in %s\n", DescribeNode(child).CStr());
            return false;
        }
    }
    pages[result] = page;
    return true;
}
