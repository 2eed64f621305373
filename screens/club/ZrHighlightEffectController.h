// ZrHighlightEffectController: turns named highlight styles into glows of the club grounds' entities. It keeps every
// request of an entity and shows the strongest (the smallest style id) through the entity's highlight component;
// an entity without one only has its requests kept.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"

#include <map>
#include <set>
#include <unordered_map>

class ZrEntity;
class ZrEventMessage;
class ZrHighlightComponent;

class ZrHighlightEffectController : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EStyle : u32
    {
        STYLE_DEFAULT = 0,
        STYLE_SELECTABLE = 1,
        STYLE_NON_SELECTABLE = 2,
        STYLE_CONTEXT = 3,
        STYLE_NON_DROPPABLE = 4,
        STYLE_TIMED_DEFAULT = 6,
    };
    // The style an entity shows without requests.
    static constexpr u32 NO_STYLE = 0xFFFFFFFFu;

    struct Style
    {
        u32 m_uId = 5;
        ZrColor m_kColour;
        f32 m_fIntensity = 1.0f;
        f32 m_fTimer = 0.0f; // 0: no automatic end
    };

    ZrHighlightEffectController();
    ~ZrHighlightEffectController() override;

    // Registers the styles and listens to the request and removal events.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // An unregistered style does nothing; a style is kept once per entity.
    void RequestHighlight(ZrEntity* entity, u32 style);
    void RemoveHighlight(ZrEntity* entity, u32 style);

    // The smallest requested style of the entity, or NO_STYLE.
    u32 GetShownStyle(const ZrEntity* entity) const;
    bool HasRequest(const ZrEntity* entity, u32 style) const;
    u32 GetEntityCount() const { return u32(m_kRequests.size()); }
    const Style* FindStyle(u32 id) const;

private:
    static void OnRequestEvent(void* self, const ZrEventMessage& message);
    static void OnRemovalEvent(void* self, const ZrEventMessage& message);
    void RegisterStyles();
    void Unsubscribe();
    static ZrHighlightComponent* FindComponent(ZrEntity* entity);
    // The style's colour, intensity and timer on the entity's component.
    void Apply(ZrEntity* entity, u32 style);
    static void SwitchOff(ZrEntity* entity);

    std::unordered_map<u32, Style> m_kStyles;
    // Keyed by the entity; the reference keeps a glowing entity until its last request goes.
    std::map<const ZrEntity*, std::pair<ZrRefPtr<ZrEntity>, std::set<u32>>> m_kRequests;
    bool m_bSubscribed = false;
};
