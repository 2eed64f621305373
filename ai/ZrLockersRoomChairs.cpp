#include "ai/ZrLockersRoomChairs.h"

#include "ai/ZrObjectOwnershipManager.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"

const ZrLabel8 ZrLockersRoomChairs::ROOM("LockersRoom");
const ZrLabel8 ZrLockersRoomChairs::SIT_IN("SitIn");
const ZrLabel8 ZrLockersRoomChairs::OWNERSHIP("CurrentSit");

ZrObject* ZrLockersRoomChairs::TakeFreeChair(ZrEntity* person) const
{
    ZrObjectOwnershipManager* ownership = ZrObjectOwnershipManager::FindInLevel(m_pLevel);
    if (!ownership || !person) {
        ZR_LOG_ERROR("%s", "ZrLockersRoomChairs: a chair asked without the ownership manager or a person\n");
        return nullptr;
    }
    // The nearest keeps the choice free of the game's generator and walks short.
    ZrRefPtr<ZrObjectOwnershipManager::Query> query(new ZrObjectOwnershipManager::Query(
        person, new ZrObjectOwnershipManager::NearestChooseMethod(person)));
    query->PushTagPair(SIT_IN, ROOM);
    query->SetInfiniteOwnership();
    ZrObject* chair = ownership->GetAvailableObject(query.Get());
    if (chair)
        ownership->AssignObjectOwnership(chair, query.Get(), OWNERSHIP, false);
    return chair;
}

bool ZrLockersRoomChairs::ReleaseChair(ZrEntity* person) const
{
    ZrObjectOwnershipManager* ownership = ZrObjectOwnershipManager::FindInLevel(m_pLevel);
    if (!ownership) {
        ZR_LOG_ERROR("%s", "ZrLockersRoomChairs: a chair given back without the ownership manager\n");
        return false;
    }
    ownership->RemoveObjectOwnershipByIdentifier(person, OWNERSHIP);
    return true;
}
