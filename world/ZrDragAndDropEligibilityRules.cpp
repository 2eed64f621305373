// ZrDragAndDropEligibilityRules: the rules file's reader and the judgement of the carried people.
#include "world/ZrDragAndDropEligibilityRules.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrInjuryManager.h"
#include "club/ZrVice.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
const ZrLabel8 ELIGIBILITY_GROUND("Ground");

// The role groups by their filter type (1 defenders, 2 attackers, 3 midfielders, 4 goalkeepers).
const char* const ELIGIBILITY_ROLE_NAMES[] = {"", "Defenders", "Attackers", "Midfielders", "Goalkeepers"};

bool EligibilityEquals(const ZrStringBase16& text, u32 begin, u32 end, const char* name)
{
    const u32 length = u32(std::strlen(name));
    if (end - begin != length)
        return false;
    for (u32 i = 0; i < length; ++i)
        if (text.CStr()[begin + i] != char16_t(u8(name[i])))
            return false;
    return true;
}

// Calls take(begin, end) for each piece between commas, spaces trimmed; false as soon as one piece is refused.
template <typename Take>
bool EligibilitySplit(const ZrStringBase16& text, Take take)
{
    const char16_t* s = text.CStr();
    for (u32 start = 0, at = 0; at <= text.Length(); ++at) {
        if (at < text.Length() && s[at] != u',')
            continue;
        u32 begin = start, end = at;
        while (begin < end && s[begin] == u' ')
            ++begin;
        while (end > begin && s[end - 1] == u' ')
            --end;
        if (!take(begin, end))
            return false;
        start = at + 1;
    }
    return true;
}
// The number the whole text spells, within 0..100; -1 for anything else.
f32 EligibilityParsePercent(const ZrStringBase16& text)
{
    char digits[32];
    if (text.Length() == 0 || text.Length() >= sizeof(digits))
        return -1.0f;
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = text.CStr()[i];
        if (!((c >= u'0' && c <= u'9') || c == u'.'))
            return -1.0f;
        digits[i] = char(c);
    }
    digits[text.Length()] = 0;
    char* end = nullptr;
    const f32 value = std::strtof(digits, &end);
    return end == digits + text.Length() && value <= 100.0f ? value : -1.0f;
}
} // namespace

bool ZrDragAndDropEligibilityRules::Load(const ZrPath& path)
{
    m_kRules.clear();
    // A file read before is read again, not skipped.
    bool loaded = false;
    for (u32 i = 0; i < GetLoadedFileCount() && !loaded; ++i)
        loaded = GetLoadedFile(i) == path.ToAbsolute();
    // The loader has said what failed.
    return loaded ? ReloadAll() : LoadFile(path);
}

bool ZrDragAndDropEligibilityRules::ParseNode(ZrXmlNode* node)
{
    if (!(node->GetName() == u"Rule"))
        return ZrXmlDefinitionsLoader::ParseNode(node);
    if (m_kRules.size() >= MAX_RULES) {
        ZR_LOG_ERROR("Drag and drop eligibility: more than %u rules, %s refused\n", MAX_RULES, DescribeNode(node).CStr());
        return false;
    }
    Rule rule;
    if (!ParseRule(node, &rule)) {
        ZR_LOG_ERROR("Drag and drop eligibility: invalid rule %s\n", DescribeNode(node).CStr());
        return false;
    }
    for (const Rule& other : m_kRules)
        if (other.m_kTarget == rule.m_kTarget)
            return true; // the first rule of a target holds
    m_kRules.push_back(rule);
    return true;
}

bool ZrDragAndDropEligibilityRules::ParseRule(const ZrXmlNode* node, Rule* rule)
{
    if (!ReadLabelAttribute(node, ZrConstString16(u"Target"), rule->m_kTarget, ATTRIBUTE_REQUIRED))
        return false;
    ZrString16 text;
    if (ReadAttribute(node, ZrConstString16(u"Injured"), text, ATTRIBUTE_OPTIONAL)) {
        if (text == u"Allow")
            rule->m_eInjured = INJURED_ALLOW;
        else if (text == u"Refuse")
            rule->m_eInjured = INJURED_REFUSE;
        else if (text == u"Require")
            rule->m_eInjured = INJURED_REQUIRE;
        else
            return false;
    }
    for (auto [name, out] : {std::pair<const char16_t*, f32*>{u"MinEnergy", &rule->m_fMinEnergy},
                             std::pair<const char16_t*, f32*>{u"MaxEnergy", &rule->m_fMaxEnergy}}) {
        if (!ReadAttribute(node, ZrConstString16(name), text, ATTRIBUTE_OPTIONAL))
            continue;
        // Energies are percentages: anything else, or text that is not wholly a number, is refused.
        const f32 value = EligibilityParsePercent(text);
        if (!(value >= 0.0f))
            return false;
        *out = value;
    }
    if (ReadAttribute(node, ZrConstString16(u"Roles"), text, ATTRIBUTE_OPTIONAL) &&
        !EligibilitySplit(text, [&](u32 begin, u32 end) {
            for (u32 type = 1; type <= 4; ++type)
                if (EligibilityEquals(text, begin, end, ELIGIBILITY_ROLE_NAMES[type])) {
                    rule->m_uRoleTypes |= 1u << type;
                    return true;
                }
            return false;
        }))
        return false;
    if (ReadAttribute(node, ZrConstString16(u"Vices"), text, ATTRIBUTE_OPTIONAL) &&
        !EligibilitySplit(text, [&](u32 begin, u32 end) {
            const ZrVice vice = ZrParseViceName(ZrStringBase16(text.CStr() + begin, end - begin));
            if (!IsVice(vice))
                return false;
            rule->m_uVices |= 1u << (vice - VICE_FIRST);
            return true;
        }))
        return false;
    ReadBoolAttribute(node, ZrConstString16(u"PlayersOnly"), rule->m_bPlayersOnly, ATTRIBUTE_OPTIONAL);
    return true;
}

const ZrDragAndDropEligibilityRules::Rule* ZrDragAndDropEligibilityRules::FindRule(const ZrEntity* hotSpot) const
{
    for (const Rule& rule : m_kRules) {
        if (!hotSpot ? rule.m_kTarget == ELIGIBILITY_GROUND : ZrTagList::HasTag(hotSpot->GetTags(), rule.m_kTarget))
            return &rule;
    }
    return nullptr;
}

u32 ZrDragAndDropEligibilityRules::Check(const Rule& rule, const Person& person, bool* eligible)
{
    u32 flags = 0;
    *eligible = true;
    if (!person.m_bPlayer) {
        *eligible = !rule.m_bPlayersOnly;
        return 0;
    }
    if (rule.m_eInjured == INJURED_REFUSE && person.m_bInjured)
        flags |= FLAG_INJURED;
    if (rule.m_eInjured == INJURED_REQUIRE && !person.m_bInjured)
        flags |= FLAG_INJURY_REQUIRED;
    if (rule.m_uRoleTypes && !(person.m_uRoleType <= 4 && (rule.m_uRoleTypes & (1u << person.m_uRoleType))))
        flags |= FLAG_WRONG_ROLE;
    if (rule.m_fMinEnergy >= 0.0f && person.m_fEnergy < rule.m_fMinEnergy)
        flags |= FLAG_NO_ENERGY;
    if (rule.m_fMaxEnergy >= 0.0f && person.m_fEnergy >= rule.m_fMaxEnergy)
        flags |= FLAG_MAX_ENERGY;
    if (rule.m_uVices && !(rule.m_uVices & person.m_uVices))
        flags |= FLAG_NO_MATCHING_VICE;
    *eligible = flags == 0;
    return flags;
}

ZrDragAndDropEligibilityRules::Person ZrDragAndDropEligibilityRules::Describe(const ZrEntity* entity, ZrLevel* level)
{
    Person person;
    const ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(const_cast<ZrEntity*>(entity));
    if (!player)
        return person;
    person.m_bPlayer = true;
    person.m_fEnergy = player->GetEnergy();
    ZrInjuryManager* injuries = player->GetInjuryManager();
    if (!injuries && level)
        injuries = static_cast<ZrInjuryManager*>(level->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()));
    person.m_bInjured = injuries && injuries->IsPlayerInjured(player);
    const ZrPlayerDataComponent* data = player->GetDataComponent();
    if (data && data->HasPlayer()) {
        person.m_uRoleType = ZrPlayerBaseEntity::RoleFilterType(data->GetPlayerData().GetFirstRole());
        for (u32 vice = VICE_FIRST; vice <= VICE_LAST; ++vice)
            if (player->GetAttributeValue(vice) > 0.0f)
                person.m_uVices |= 1u << (vice - VICE_FIRST);
    }
    return person;
}

ZrDragAndDropEligibilityRules::Result ZrDragAndDropEligibilityRules::Evaluate(
    const ZrEntity* hotSpot, const std::vector<ZrRefPtr<ZrEntity>>& people, ZrLevel* level) const
{
    Result result;
    const Rule* rule = FindRule(hotSpot);
    for (const ZrRefPtr<ZrEntity>& person : people) {
        bool eligible = true;
        const u32 flags = rule ? Check(*rule, Describe(person.Get(), level), &eligible) : 0;
        if (eligible)
            result.m_kEligible.push_back(person);
        else
            result.m_kFlags[person.Get()] = flags;
    }
    return result;
}
