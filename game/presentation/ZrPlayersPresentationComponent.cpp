// ZrPlayersPresentationComponent: the squad's players, their pictures for the save slot and the presented player.
#include "game/presentation/ZrPlayersPresentationComponent.h"

#include "career/ZrGameClassIndex.h"
#include "club/squad/ZrPersonalityTraitsManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPlayerData.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrBakingManagers.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

ZR_SETTING_UINT(g_uTotMottoesPerTrait, "ZR_TOT_MOTTOES_PER_TRAIT", ZrSettings::CATEGORY_TUNABLE, 3);

const char16_t* const ZrPlayersPresentationComponent::DEFAULT_LIGHT_SET =
    u"Level\\PlayerPresentation\\LightingSets\\Default.xml";

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayersPresentationComponent, "ZrPlayersPresentationComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayersPresentationComponent, 6, nullptr)

namespace
{
// A present attribute of bounded length.
bool ReadText(const ZrXmlNode* node, const char16_t* name, ZrString16& out)
{
    return node && node->GetAttribute(name, out) && out.Length() <= ZrPlayersPresentationComponent::MAX_TEXT_LENGTH;
}

// Filter 1 presents the players whose user record carries the notice flag: the newly arrived.
bool PassesFilter(const ZrPlayerData& player, i32 filter)
{
    return filter != 1 || (player.GetUserPlayerRecord() && player.GetUserPlayerData().IsNoticeFlagSet());
}
} // namespace

void ZrPlayersPresentationComponent::CollectPlayers()
{
    m_vPlayers.clear();
    ZrGameApplication* app = ZrGameApplication::Instance();
    const ZrDbRowRef squad = app ? app->GetUserCurrentSquad() : ZrDbRowRef{0, 0};
    if (!squad.IsEmpty())
        ZrSquadData(squad.m_uRecord).GetPlayers(m_vPlayers);
}

u32 ZrPlayersPresentationComponent::PrepareBaking(ZrTaskContext* context)
{
    ZrPlayersPresentationBakingManager* baking = ZrPlayersPresentationBakingManager::Instance();
    if (!baking || !AssignPresentations())
        return 0;
    u32 queued = 0;
    for (const ZrPlayerData& player : m_vPlayers) {
        const u32 presentation = player.GetOrCreatePresentation();
        if (!presentation)
            continue;
        ZrPlayersPresentationBakingManager::PresentationData data;
        data.m_kDescription.m_strScene = ZrString16(u"Level\\PlayerPresentation\\PresentationCharacter.xml");
        data.m_kDescription.m_kParameters.emplace_back(
            ZrString8("playerRowId"), ZrString16(u"0x%1").Arg(player.GetRecord(), 8, 16, u'0'));
        data.m_uFileIndex = ZrPlayersPresentationDataTable::GetFileIndex(presentation);
        queued += baking->BakePresentation(data, context);
    }
    return queued;
}

bool ZrPlayersPresentationComponent::Present(i32 filter)
{
    m_iFilter = filter;
    for (u32 i = 0; i < m_vPlayers.size(); ++i) {
        if (PassesFilter(m_vPlayers[i], filter)) {
            m_iCurrent = i32(i);
            m_bSlideShow = true;
            return true;
        }
    }
    ZR_LOG_WARNING("ZrPlayersPresentationComponent::Present: no player to present with filter %d\n", filter);
    return false;
}

void ZrPlayersPresentationComponent::Move(i32 step)
{
    if (m_iCurrent == NO_PLAYER || m_vPlayers.empty())
        return;
    const i32 count = i32(m_vPlayers.size());
    for (i32 tried = 1; tried <= count; ++tried) {
        const i32 index = ((m_iCurrent + step * tried) % count + count) % count;
        if (PassesFilter(m_vPlayers[u32(index)], m_iFilter)) {
            m_iCurrent = index;
            return;
        }
    }
}

//-----------------------------------------------------------------------------
// Trait definitions and assignment
//-----------------------------------------------------------------------------

u32 ZrPlayersPresentationComponent::ReadTraitDefinitions(const ZrXmlNode* root, TraitDefinitions& out)
{
    out.clear();
    const u32 count = root ? std::min(root->GetChildCount(), MAX_TRAIT_ELEMENTS) : 0;
    for (u32 i = 0; i < count; ++i) {
        const ZrXmlNode* node = root->GetChild(i);
        const ZrString8 element = ZrToUtf8(node->GetName());
        if (element != "trait") {
            ZR_LOG_WARNING("Invalid top-level node '%s'.\n", element.CStr());
            continue;
        }
        ZrString16 name;
        if (!ReadText(node, u"name", name)) {
            ZR_LOG_WARNING("%s", "Trait node is missing the name attribute.\n");
            continue;
        }
        const ZrString8 trait = ZrToUtf8(name);
        ZrPersonalityTraitsManager::Traits id = ZrPersonalityTraitsManager::NIL;
        if (!ZrPersonalityTraitsManager::ParseTraitName(trait, &id) || u32(id) >= TRAIT_IDS) {
            ZR_LOG_WARNING("Invalid trait name '%s'.\n", trait.CStr());
            continue;
        }
        const ZrXmlNode* player = node->FindChild(ZrConstString16(u"player"));
        const ZrXmlNode* prop = node->FindChild(ZrConstString16(u"prop"));
        const ZrXmlNode* background = node->FindChild(ZrConstString16(u"background"));
        TraitDefinition definition;
        ZrString16 props;
        ZrString16 picture;
        const char* missing = nullptr;
        if (!player)
            missing = "Trait '%s': player node is missing.\n";
        else if (!ReadText(player, u"dress", definition.m_strDress))
            missing = "Trait '%s': player node is missing the dress row attribute.\n";
        else if (!ReadText(player, u"animation", definition.m_strAnimation))
            missing = "Trait '%s': player node is missing mandatory animation attribute.\n";
        else if (!prop)
            missing = "Trait '%s': prop node is missing.\n";
        else if (!ReadText(prop, u"path", props))
            missing = "Trait '%s': prop node is missing the mandatory path attribute.\n";
        else if (!background)
            missing = "Trait '%s': background node is missing.\n";
        else if (!ReadText(background, u"path", picture))
            missing = "Trait '%s': background node is missing the mandatory path attribute.\n";
        if (missing) {
            ZR_LOG_WARNING(missing, trait.CStr());
            continue;
        }
        if (!ReadText(player, u"animation_state", definition.m_strAnimationState))
            definition.m_strAnimationState = ZrString16(u"default");
        ZrString16 time;
        f32 seconds = 0.0f;
        if (ReadText(player, u"snapshot_time", time) && time.ToFloat(&seconds) && seconds == seconds)
            definition.m_fSnapshotTime = seconds;
        definition.m_kPropsPath = ZrPath(props);
        definition.m_kBackgroundPath = ZrPath(picture);
        ZrString16 lightSet;
        definition.m_kLightSetPath =
            ZrPath(ReadText(background, u"light_set", lightSet) ? lightSet : ZrString16(DEFAULT_LIGHT_SET));
        out[u32(id)] = definition;
    }
    return u32(out.size());
}

bool ZrPlayersPresentationComponent::ChooseTraits(const TraitUsage& usage, const u8 traits[3], u8 out[3])
{
    bool found = false;
    u32 best = 0;
    for (u32 a = 0; a < 3; ++a) {
        for (u32 b = 0; b < 3; ++b) {
            for (u32 c = 0; c < 3; ++c) {
                const u8 costume = traits[a], background = traits[b], props = traits[c];
                if (costume == background || costume == props || background == props || costume >= TRAIT_IDS ||
                    background >= TRAIT_IDS || props >= TRAIT_IDS)
                    continue;
                const u32 cost = usage[costume][0] + usage[background][1] + usage[props][2];
                if (!found || cost < best) {
                    found = true;
                    best = cost;
                    out[0] = costume;
                    out[1] = background;
                    out[2] = props;
                }
            }
        }
    }
    return found;
}

ZrString8 ZrPlayersPresentationComponent::MakeMottoKey(u32 trait, u32 number)
{
    const char* name = ZrPersonalityTraitsManager::GetTraitName(trait);
    if (number >= g_uTotMottoesPerTrait || trait >= TRAIT_IDS || !name)
        return ZrString8();
    ZrString8 key("ZR_PLAYERS_PRESENTATION_MOTTO_");
    for (const char* c = name; *c; ++c)
        key.AppendChar(char(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c));
    key.AppendChar('_');
    key.Append(ZrString8("%1").Arg(number + 1, 2, 10, '0'));
    return key;
}

bool ZrPlayersPresentationComponent::AssignPresentations()
{
    if (m_vPlayers.empty())
        CollectPlayers();
    if (m_vPlayers.empty()) {
        ZR_LOG_WARNING("%s", "The user current squad is not valid.\n");
        return false;
    }
    using T = ZrPlayersPresentationDataTable;
    TraitUsage usage = {};
    std::vector<const ZrPlayerData*> unassigned;
    for (const ZrPlayerData& player : m_vPlayers) {
        if (const u32 record = player.GetPresentation()) {
            const u32 chosen[3] = {T::GetCharacterIndex(record), T::GetBackgroundIndex(record), T::GetPropsIndex(record)};
            for (u32 k = 0; k < 3; ++k)
                usage[chosen[k] < TRAIT_IDS ? chosen[k] : 0][k] += 1;
        } else {
            unassigned.push_back(&player);
        }
    }
    for (const ZrPlayerData* player : unassigned) {
        const u32 record = player->GetOrCreatePresentation();
        u8 traits[3];
        ZrPersonalityTraitsManager::ReadTraits(player->GetRecord(), traits);
        u8 chosen[3] = {traits[0], traits[1], traits[2]};
        if (!record)
            continue;
        if (ChooseTraits(usage, traits, chosen)) {
            for (u32 k = 0; k < 3; ++k)
                usage[chosen[k]][k] += 1;
        }
        T::SetCharacterIndex(record, chosen[0]);
        T::SetBackgroundIndex(record, chosen[1]);
        T::SetPropsIndex(record, chosen[2]);
        T::SetMottoIndex1(record, chosen[0]);
        T::SetMottoIndex2(record, 0);
    }
    return true;
}
