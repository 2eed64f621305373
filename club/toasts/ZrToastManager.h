// ZrToastManager: the club-grounds level component that owns the toast definitions (read from "Scripts/Toasts"),
// the log of raised toasts and the active ones on screen, counts them down and carries out clicks.
#pragma once

#include "club/toasts/ZrToast.h"
#include "core/ZrDelegateList.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "scene/ZrComponent.h"

#include <list>
#include <map>
#include <string>
#include <vector>

class ZrPlayerBaseEntity;
class ZrToastManager;
class ZrUpdateContext;

// Reads the "Event" elements of the definition files into its manager's definitions.
class ZrToastDefinitionsLoader : public ZrXmlDefinitionsLoader
{
public:
    explicit ZrToastDefinitionsLoader(ZrToastManager* manager) : m_pManager(manager) {}
    bool ParseNode(ZrXmlNode* node) override;

    ZrToastManager* m_pManager;
};

class ZrToastManager : public ZrLevelComponent
{
public:
    ZrToastManager();
    ~ZrToastManager() override;
    ZrToastManager(const ZrToastManager&) = delete;
    ZrToastManager& operator=(const ZrToastManager&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The definition stored under name (exact, case-sensitive); an unknown name stores a default toast and answers it.
    ZrToast& GetDefinition(const ZrStringBase16& name);
    // Raises a toast and answers its id.
    u32 AddToast(const ZrStringBase16& text, ZrToastAction* action, u32 icon, f32 remainingTime,
                 ZrToast::Functions function, bool blockFastForward);
    // The first logged toast with the id; null when none.
    ZrToast* FindToast(u32 id);
    // Appends the active toasts, in raising order.
    void GetActiveToasts(std::vector<ZrToast*>& out) const;
    // A click: the owner's club-grounds interface opens the market or the club information, else the action runs.
    void PerformToastFunction(ZrObject* owner, ZrToast& toast);
    // Tells the cleared-log listeners, then empties the active list and the log; the next id is 1 again.
    void ClearLog();
    void Update(ZrUpdateContext& context) override;
    bool OnTargetDetach(bool bulk) override;

    // The script raise of "JustToast": the named definition as defined.
    u32 JustToast(ZrString16 name);
    void ClearLogScript() { ClearLog(); }

    ZrToastDefinitionsLoader& GetDefinitionsLoader() { return m_kDefinitionsLoader; }
    u32 GetLogCount() const { return static_cast<u32>(m_kLog.size()); }
    // The toasts to display, oldest first, without a copy.
    const std::vector<ZrToast*>& GetActiveList() const { return m_kActive; }
    u32 GetDefinitionCount() const { return static_cast<u32>(m_kDefinitions.size()); }
    // Stores a definition unless the name has one already: the first definition of a name wins.
    void InsertDefinition(const ZrStringBase16& name, const ZrToast& toast);

    ZrToastDefinitionsLoader m_kDefinitionsLoader;
    std::list<ZrToast> m_kLog;
    std::vector<ZrToast*> m_kActive;
    ZrDelegateList m_kToastExpiredDelegates;
    ZrDelegateList m_kToastAddedDelegates;
    ZrDelegateList m_kLogClearedDelegates;
    // Ordered by name so that walks see one order on every run.
    std::map<std::u16string, ZrToast> m_kDefinitions;
    bool m_bFirstUpdate = true;
};

// The raise paths of the other systems, over the manager's definitions (remaining time ZrToast::ONSCREEN_TIME).
// The named definition with its own text, action, icon, function and block flag; 0 without a manager.
u32 RaiseDefinedToast(ZrToastManager* manager, const ZrStringBase16& name);
// The level's toast manager raises the named definition; the anchor's level is searched, and without an anchor
// nothing is raised (0).
u32 ShowToast(const ZrStringBase16& name, ZrObject* anchor);
// The player toast: the named definition with the first player's display short name, then the second's, put into
// its text, and, with a first player, an action that selects him; 0 without a manager. A second player counts only
// with a first.
u32 RaiseNamedToast(ZrToastManager* manager, const ZrStringBase16& name, ZrPlayerBaseEntity* first,
                    ZrPlayerBaseEntity* second = nullptr);
// The named definition as defined, with an action that selects the target (none without one); 0 without a manager.
u32 RaiseTargetToast(ZrToastManager* manager, const ZrStringBase16& name, ZrObject* target);
// The player's display short name, then the number in decimal, put into the text; the action selects him.
u32 RaisePlayerNumberToast(ZrToastManager* manager, const ZrStringBase16& name, ZrPlayerBaseEntity* player,
                           i32 number);
// The player's display short name, then the text, put into the definition's text; the action selects him in the
// interface.
u32 RaisePlayerTextToast(ZrToastManager* manager, const ZrStringBase16& name, ZrPlayerBaseEntity* player,
                         const ZrStringBase16& text);
