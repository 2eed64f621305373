// ZrEntityFactory: the one place where the club world's people and props come into being from data: a description
// file (an object stream whose texts may name variables) is loaded with a table of variable values and the object of
// the wanted class is picked out of it. It also fills the variable tables of players (row, kit, dress) and vehicles
// (colour, day or night), builds entities around a skinned or a simple model (the match officials and the chickens
// among them), and wraps a creation into a job that a task can run. Scripts see the stream loader, the four table
// fillers and the three enumerations.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiObject.h"
#include "world/ZrPlayerMeshCollection.h"

class Zr4thOfficialEntity;
class ZrAssistantRefereeEntity;
class ZrChickenEntity;
class ZrEntity;
class ZrModel;
class ZrObject;
class ZrParameterTable;
class ZrPlayerData;
class ZrAiAgentSetupManager;
class ZrRefereeEntity;
class ZrRttiGenericClass;
class ZrTaskContext;

class ZrEntityFactory : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum WeatherType : u32
    {
        COLD_WEATHER = 0,
        WARM_WEATHER = 1,
    };
    enum LocationType : u32
    {
        LOCATION_INDOOR = 0,
        LOCATION_OUTDOOR = 1,
    };
    enum DressingType : u32
    {
        DRESSING_SHARP = 0,
        DRESSING_FASHIONABLE = 1,
    };

    // How scripts want a player dressed for training; every field zero when new.
    class PlayerCreationData : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();

        void SetDressingMode(ZrPlayerMeshCollection::DressingMode mode) { m_eDressingMode = mode; }
        ZrPlayerMeshCollection::DressingMode GetDressingMode() const { return m_eDressingMode; }
        void SetGoalkeeperKit(bool value) { m_bGoalkeeperKit = value; }
        bool GetGoalkeeperKit() const { return m_bGoalkeeperKit; }
        void SetKit(u32 kit) { m_uKit = kit; }
        u32 GetKit() const { return m_uKit; }
        // A set of ZrPlayerMeshCollection::Bandage bits.
        void SetBandages(u32 bandages) { m_uBandages = bandages; }
        u32 GetBandages() const { return m_uBandages; }
        void SetHat(u32 hat) { m_uHat = hat; }
        u32 GetHat() const { return m_uHat; }
        void SetShowName(bool value) { m_bShowName = value; }
        bool GetShowName() const { return m_bShowName; }
        void SetScrimmageVest(bool value) { m_bScrimmageVest = value; }
        bool GetScrimmageVest() const { return m_bScrimmageVest; }
        void SetArmBand(bool value) { m_bArmBand = value; }
        bool GetArmBand() const { return m_bArmBand; }
        void SetArmsCovered(bool value) { m_bArmsCovered = value; }
        bool HasArmsCovered() const { return m_bArmsCovered; }

    private:
        ZrPlayerMeshCollection::DressingMode m_eDressingMode = ZrPlayerMeshCollection::DressingMode(0);
        bool m_bGoalkeeperKit = false;
        u32 m_uKit = 0;
        u32 m_uBandages = 0;
        u32 m_uHat = 0;
        bool m_bShowName = false;
        bool m_bScrimmageVest = false;
        bool m_bArmBand = false;
        bool m_bArmsCovered = false;
    };

    // One deferred creation: the stream path, a shared parameter table, the class to find and, once run, the object.
    class CreationJob
    {
    public:
        CreationJob(const ZrPath& path, ZrParameterTable* table, const ZrRttiGenericClass* type);
        virtual ~CreationJob();
        // The core loader without a task context; an entity made gets its post-creation hook.
        virtual void Run();
        ZrObject* GetCreated() const { return m_kCreated.Get(); }

    private:
        ZrPath m_kPath;
        ZrRefPtr<ZrParameterTable> m_kTable;
        const ZrRttiGenericClass* m_pType;
        ZrRefPtr<ZrObject> m_kCreated;
    };

    // Owns one creation job; the job goes with the handler.
    class EntityHandler : public ZrRefObject
    {
    public:
        explicit EntityHandler(CreationJob* job) : m_pJob(job), m_kTaskJob(job, &CreationJob::Run) {}
        ~EntityHandler() override;
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The job's object; empty until the job has run.
        ZrRefPtr<ZrObject> GetEntity() const;
        CreationJob* GetJob() const { return m_pJob; }
        // What a task runs: the creation job's Run, as long as the handler lives.
        ZrTaskJob* GetTaskJob() { return &m_kTaskJob; }

    private:
        CreationJob* m_pJob;
        ZrTaskMemberJob<CreationJob> m_kTaskJob;
    };

    //-----------------------------------------------------------------------------
    // loading
    //-----------------------------------------------------------------------------
    // The first object of the class (or derived) in the file loaded with the table's values; null after one line
    // ("%s\n" with the stream's error, or "Cannot find a %s in %s\n"). Table and context may be null.
    static ZrRefPtr<ZrObject> CreateFromStream(ZrParameterTable* table, const ZrPath& path,
                                               const ZrRttiGenericClass* type, ZrTaskContext* context);
    // The same with the class by name; null when FindEntityClass refuses it.
    static ZrRefPtr<ZrObject> CreateFromStream(const ZrPath& path, const ZrStringBase8& className,
                                               ZrParameterTable* table, ZrTaskContext* context);
    // The loader, then the post-creation hook of an entity made.
    static ZrRefPtr<ZrObject> CreateAndInitialize(const ZrPath& path, ZrParameterTable* table,
                                                  const ZrRttiGenericClass* type, ZrTaskContext* context);
    // The registered object class of that name; null after "Cannot find a class: \"%s\"\n" for an unknown name or a
    // value class.
    static const ZrRttiGenericClass* FindEntityClass(const ZrStringBase8& className);
    // A new entity of the class; null (silently) for a class that is not an entity.
    static ZrRefPtr<ZrEntity> InstantiateEntity(const ZrRttiGenericClass* type);
    // An entity of the class around the file's skinned model, post-created; null with "Cannot find a %s in %s\n"
    // (the skinned model's class, the path) behind the loader's own line when the file holds none.
    static ZrRefPtr<ZrEntity> CreateFromSkinnedModel(const ZrPath& path, const ZrRttiGenericClass* type,
                                                     ZrTaskContext* context);
    static ZrRefPtr<ZrEntity> CreateFromSkinnedModel(const ZrPath& path, const ZrStringBase8& className,
                                                     ZrTaskContext* context);
    // An entity of the class around a simple model of the scene file (through the scene-file cache); null when the
    // file cannot be had (the cache logs) or the class is no entity.
    static ZrRefPtr<ZrEntity> CreateSimpleModel(const ZrPath& path, const ZrRttiGenericClass* type);
    // The officials and the chicken around the file's skinned model, post-created; null as CreateFromSkinnedModel.
    static ZrRefPtr<ZrRefereeEntity> CreateRefereeEntity(const ZrPath& path, ZrTaskContext* context);
    static ZrRefPtr<ZrAssistantRefereeEntity> CreateAssistantRefereeEntity(const ZrPath& path, ZrTaskContext* context);
    static ZrRefPtr<Zr4thOfficialEntity> Create4thOfficialEntity(const ZrPath& path, ZrTaskContext* context);
    static ZrRefPtr<ZrChickenEntity> CreateChickenEntity(const ZrPath& path);
    // The same with the official's replay components when replay is set: an animation time line, then a transform
    // time line whose thresholds are the official's.
    static ZrRefPtr<ZrRefereeEntity> CreateRefereeEntity(const ZrPath& path, ZrTaskContext* context, bool replay);
    static ZrRefPtr<ZrAssistantRefereeEntity> CreateAssistantRefereeEntity(const ZrPath& path, ZrTaskContext* context,
                                                                         bool replay);
    static ZrRefPtr<Zr4thOfficialEntity> Create4thOfficialEntity(const ZrPath& path, ZrTaskContext* context,
                                                               bool replay);
    // The training dress model of the player (hat 0, no arm band); null when the file gives no model.
    static ZrRefPtr<ZrModel> LoadTrainingDressesModel(const ZrPlayerData& player, u32 dressingMode, bool goalkeeperKit,
                                                     u32 kit, u32 bandages, bool showName, bool scrimmageVest,
                                                     bool armsCovered);
    // A handler owning a new creation job; the caller makes the task that runs it.
    static ZrRefPtr<EntityHandler> NewEntityHandler(const ZrPath& path, ZrParameterTable* table,
                                                    const ZrRttiGenericClass* type);

    //-----------------------------------------------------------------------------
    // variable tables
    //-----------------------------------------------------------------------------
    // "entityClass" and "playerRowId".
    static void FillPlayerEntityParameterTable(ZrParameterTable* table, const ZrStringBase8& className,
                                               const ZrPlayerData& player);
    // "playerRowId" and "dressingMode": dressing, weather and location bits over a variant drawn from the player
    // factory's pool of count variants.
    static void FillPlayerNormalDressParamTable(ZrParameterTable* table, const ZrPlayerData& player, u32 count,
                                                WeatherType weather, LocationType location, DressingType dressing);
    static void FillPlayerTrainingDressesParameters(ZrParameterTable* table, const ZrPlayerData& player,
                                                    const PlayerCreationData& data);
    // The clothes of the day off the pitch: cold-weather clothes unless the grounds' day is warm and dry (a wet day
    // is a cold one for what a player puts on); warm when there is no set-up manager or it knows no weather.
    static WeatherType GetOutsideDressWeather(ZrAiAgentSetupManager* setups);
    // "VehicleColor" (a reference to the stream's colour_NN variable, NN = index + 1) and "Time" ("Day", "Night").
    static void FillVehicleParameterTable(ZrParameterTable* table, i32 colorIndex, bool night);

    // "0x" and the row's record index in eight upper-case hex digits; all F for a row in no table.
    static ZrString16 FormatPlayerRowId(const ZrPlayerData& player);
};

ZR_RTTI_DECLARE_EXTERNAL(ZrEntityFactory::WeatherType);
ZR_RTTI_DECLARE_EXTERNAL(ZrEntityFactory::LocationType);
ZR_RTTI_DECLARE_EXTERNAL(ZrEntityFactory::DressingType);
