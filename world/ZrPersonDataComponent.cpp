// ZrPersonDataComponent: the person's row and its late look-up.
#include "world/ZrPersonDataComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "data/ZrDataTables.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPersonDataComponent, "ZrPersonDataComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPersonDataComponent, 6, nullptr)

ZrPersonDataComponent* ZrPersonDataComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? static_cast<ZrPersonDataComponent*>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPersonDataComponent::SetIdentifier(u32 identifier)
{
    m_eState = STATE_IDENTIFIER;
    m_uIdentifier = identifier;
}

void ZrPersonDataComponent::SetRow(const ZrPersonData& row)
{
    m_eState = STATE_ROW;
    m_uIdentifier = row.GetRecord();
    m_kRow = row;
}

bool ZrPersonDataComponent::Resolve()
{
    if (m_eState != STATE_IDENTIFIER)
        return m_eState == STATE_ROW;
    // A record handle outside every record block, or none, names no person.
    const bool found = m_uIdentifier != 0 && ZrPersonsDataTable::GetBound() &&
                       ZrDataTable::GetRecordIndex(m_uIdentifier) >= 0;
    if (!found) {
        m_eState = STATE_NONE;
        return false;
    }
    m_eState = STATE_ROW;
    m_kRow = ZrPersonData(m_uIdentifier);
    return true;
}
