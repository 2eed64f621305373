// ZrFormationInformation: the pitch boxes of the formation boxes file, each standing for one role and admitting a
// number of players; answers which role a place on the pitch has and whether a box can take one more player.
#pragma once

#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "db/ZrDbStlAllocator.h"

class ZrXmlNode;
class ZrFormationData;

class ZrFormationInformation
{
public:
    // Set by the game application around parsing and shutdown.
    enum EState : u32
    {
        STATE_CREATED = 0,
        STATE_INITIALISING = 1,
        STATE_READY = 2,
        STATE_SHUTTING_DOWN = 3,
    };

    struct Box
    {
        u32 m_uRole;
        // A coordinate that was missing or did not parse is NaN, so the box contains no point.
        f32 m_fMinX, m_fMaxX, m_fMinY, m_fMaxY;
        // 0 when missing or unusable; a box of 0 never refuses.
        u32 m_uNumPlayersAllowed;

        // The bounds belong to the box; a coordinate that is not a number lies in no box.
        bool Contains(f32 x, f32 y) const { return m_fMinX <= x && x <= m_fMaxX && m_fMinY <= y && y <= m_fMaxY; }
    };

    // The single instance the data module creates; null before and after.
    static ZrFormationInformation* Instance() { return s_pInstance; }
    static void CreateInstance();
    static void DestroyInstance();

    ZrFormationInformation() = default;
    virtual ~ZrFormationInformation() = default;
    ZrFormationInformation(const ZrFormationInformation&) = delete;
    ZrFormationInformation& operator=(const ZrFormationInformation&) = delete;

    // Reads the file the path setting names, once: a second call logs and answers true. False when the file cannot
    // be read or any child of the root is not a complete "box" (the others are still read).
    virtual bool Parse();
    virtual void Shutdown() {}
    // The children of a document's root; what Parse does once the document is read. A document that yields no box
    // with four number bounds gets one warning naming it (name: the file's, for that line).
    bool ParseRoot(const ZrXmlNode* root, const char* name = nullptr);

    // The role of the first box, in file order, that contains the point; 0 (and a warning) when none does.
    u32 GetRoleFromPosition(f32 x, f32 y) const;
    // Whether the box containing the point can take one more of the formation's pitch players, not counting the
    // excluded player (a Players record) and those in the ignore list. False when no box contains the point.
    bool IsBoxAvailable(const ZrVec2& point, const ZrFormationData& formation, u32 excludedPlayer,
                        const u32* ignoredPlayers, u32 ignoredCount) const;
    // The same over the places of the players counted, taken once (a drag asks for every cursor move).
    bool IsBoxAvailable(const ZrVec2& point, const ZrVec2* places, u32 placeCount) const;

    // The code of a role text, 0 for a text that names no role.
    static u32 GetRoleCode(const ZrStringBase16& text);

    u32 GetBoxCount() const { return static_cast<u32>(m_vBoxes.size()); }
    const Box& GetBox(u32 index) const { return m_vBoxes[index]; }
    bool IsParsed() const { return m_bParsed; }

    EState m_eState = STATE_CREATED;

private:
    bool ParseBox(const ZrXmlNode* node);
    const Box* FindBox(f32 x, f32 y) const;

    ZrDbVector<Box> m_vBoxes;
    bool m_bParsed = false;

    static ZrFormationInformation* s_pInstance;
};
