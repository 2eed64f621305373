// ZrPhysiotherapyExerciseComponent: the physio room's massage (energy back) and treatment (injuries healed). Players
// lie on the beds, or wait on the chairs until a bed is freed; the physiotherapist walks to a drawn occupied bed and
// treats the player there, again and again. Each due round gives the massaged player energy or the treated one
// injury progress through the career managers, and a rested or healed player leaves through his planner. Beds and
// chairs keep the location's order, so that "the first free" and the drawn bed are the same in every run.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

extern ZrConstString16 g_kPshysiotherapistModelPath;
extern ZrConstString8 g_kPshysiotherapistsModelListName;

class ZrPhysiotherapyExerciseComponent : public ZrTrainingExerciseComponent
{
public:
    enum EPhysioState : u32
    {
        PHYSIO_IDLE = 0,
        PHYSIO_WALKING = 1,
        PHYSIO_ARRIVED = 2,
        PHYSIO_TREATING = 3,
    };
    enum EMode : u32
    {
        MODE_MASSAGE = 0,
        MODE_TREATMENT = 1,
        MODE_NONE = 2,
    };
    struct Bed
    {
        ZrEntity* m_pBed = nullptr;
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
        ZrLabel8 m_kCharacterAnimation;
        ZrLabel8 m_kGetOnAnimation;
        ZrLabel8 m_kGetOffAnimation;
        ZrLabel8 m_kLayAnimation;
        ZrLabel8 m_kDoctorAnimation;
    };
    struct Chair
    {
        ZrEntity* m_pChair = nullptr;
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
    };

    ZrPhysiotherapyExerciseComponent();
    ~ZrPhysiotherapyExerciseComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The therapy rounds; with nobody left a walking physiotherapist goes back to his start.
    void Update(ZrUpdateContext& context) override;
    // The physiotherapist, the mode of the type, the beds and the chairs.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // The first free bed, else the first free chair; refused for a player already in it or when all are taken.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    // A freed bed goes to the first waiting player.
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    // The physiotherapist walks to a drawn occupied bed; nothing without players or without beds.
    void VisitBed();
    // The body part label of a treatment for the injury category bits; of a massage for a draw modulo 6.
    static ZrLabel8 TreatmentBodyPart(u32 category);
    static ZrLabel8 MassageBodyPart(u32 draw);

    u32 GetPhysioState() const { return m_uPhysioState; }
    u32 GetMode() const { return m_uMode; }
    const std::vector<Bed>& GetBeds() const { return m_kBeds; }
    const std::vector<Chair>& GetChairs() const { return m_kChairs; }
    ZrPlayerBaseEntity* GetCurrentPatient() const { return m_kPatient.Get(); }
    // The bed of the player; null for none.
    const Bed* FindBed(const ZrPlayerBaseEntity* player) const;

private:
    Bed* FindBedOf(const ZrPlayerBaseEntity* player);
    void SendPhysioBack();
    void SendToBed(Bed& bed, ZrPlayerBaseEntity* player);
    void Treat(ZrPlayerBaseEntity* patient);
    bool IsPlaying(ZrEntity* person, ZrLabel8 animation) const;

    u32 m_uPhysioState = PHYSIO_IDLE;
    u32 m_uMode = MODE_NONE;
    std::vector<Bed> m_kBeds;
    std::vector<Chair> m_kChairs;
    ZrRefPtr<ZrPlayerBaseEntity> m_kPatient;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{0.0f, 0.0f, 0.0f};
};
