// ZrGuiInterfacePlayerIcons: the labels and icons drawn over one player of the club world. Until the GUI framework
// draws them, it keeps what it was asked to show, so the career's choices can be read back. Written in the header
// alone: the career below the club screens forwards to it.
#pragma once

#include "rtti/ZrRefObject.h"
#include "core/ZrTypes.h"

#include <vector>

class ZrGuiInterfacePlayerIcons : public ZrRefObject
{
public:
    enum ERequest : u32
    {
        REQUEST_MOOD_CHANGE_ICON = 0,
        REQUEST_MOOD_ICON = 1,
        REQUEST_SKILL_CHANGE_ICON = 2,
        REQUEST_INJURY_ICON = 3,
        REQUEST_MAIN_SKILL = 4,
        REQUEST_REMOVE_ICON = 5,
        REQUEST_ISSUE_ICON = 6,
        REQUEST_ACTIVITY_PROGRESS_ICON = 7,
        REQUEST_FILTER_ICON = 8,
        REQUEST_DRAG_FEEDBACK_ICON = 9,
    };
    // The icon numbers the filters of the club grounds use.
    static constexpr u32 FILTER_ICON_NUMBER = 5;
    static constexpr u32 FILTER_SECOND_ICON_NUMBER = 6;
    static constexpr u32 DRAG_FEEDBACK_ICON_NUMBER = 0;
    // One request with up to three values, as its kind gives them.
    struct Request
    {
        u32 m_eKind;
        u32 m_aValues[3];
    };
    // At most this many requests are kept; older ones go first.
    static constexpr u32 MAX_KEPT = 256;

    // The "ZrGuiPlayerMoodIcon" movie with its arrow.
    void ShowMoodChangeIcon(bool increase, bool decrease) { Keep(REQUEST_MOOD_CHANGE_ICON, increase, decrease, 0); }
    void ShowMoodIcon(u32 state, u32 direction, bool arrow) { Keep(REQUEST_MOOD_ICON, state, direction, arrow); }
    void ShowSkillChangeIcon(u32 icon, bool gain) { Keep(REQUEST_SKILL_CHANGE_ICON, icon, gain, 0); }
    void ShowInjuryIcon(u32 seriousness) { Keep(REQUEST_INJURY_ICON, seriousness, 0, 0); }
    // The player panel's main skill: the whole part, the two-digit fraction and the icon frame.
    void ShowMainSkill(u32 whole, u32 fraction, u32 frame) { Keep(REQUEST_MAIN_SKILL, whole, fraction, frame); }
    void ShowIssueIcon(u32 state) { Keep(REQUEST_ISSUE_ICON, state, 0, 0); }
    // The "ZrGuiPlayerActivity" movie's progress icon (number 11) with its rising or falling arrow.
    void ShowActivityProgressIcon(bool increase, bool decrease)
    {
        Keep(REQUEST_ACTIVITY_PROGRESS_ICON, increase, decrease, 0);
    }
    void RemoveIcon(u32 number) { Keep(REQUEST_REMOVE_ICON, number, 0, 0); }
    // The chosen filter's icon (number 5) with its multi-icon frame.
    void ShowFilterIcon(u32 frame) { Keep(REQUEST_FILTER_ICON, FILTER_ICON_NUMBER, frame, 0); }
    // Why a carried player may not be put down here: icon 0 with its multi-icon frame.
    void ShowDragFeedbackIcon(u32 frame) { Keep(REQUEST_DRAG_FEEDBACK_ICON, DRAG_FEEDBACK_ICON_NUMBER, frame, 0); }

    // The name label over a match player; the interface keeps who carries one.
    void ShowNameLabel(const void* entity)
    {
        if (!HasNameLabel(entity))
            m_kNameLabels.push_back(entity);
    }
    void RemoveNameLabel(const void* entity)
    {
        for (auto at = m_kNameLabels.begin(); at != m_kNameLabels.end(); ++at) {
            if (*at == entity) {
                m_kNameLabels.erase(at);
                return;
            }
        }
    }
    bool HasNameLabel(const void* entity) const
    {
        for (const void* labelled : m_kNameLabels) {
            if (labelled == entity)
                return true;
        }
        return false;
    }
    u32 GetNameLabelCount() const { return u32(m_kNameLabels.size()); }

    const std::vector<Request>& GetRequests() const { return m_kRequests; }
    u32 Count(u32 kind) const
    {
        u32 count = 0;
        for (const Request& request : m_kRequests)
            count += request.m_eKind == kind ? 1 : 0;
        return count;
    }
    // The last request of the kind; false when none was made.
    bool GetLast(u32 kind, Request* out) const
    {
        for (auto at = m_kRequests.rbegin(); at != m_kRequests.rend(); ++at) {
            if (at->m_eKind == kind) {
                *out = *at;
                return true;
            }
        }
        return false;
    }
    void Clear() { m_kRequests.clear(); }

private:
    void Keep(u32 kind, u32 a, u32 b, u32 c)
    {
        if (m_kRequests.size() >= MAX_KEPT)
            m_kRequests.erase(m_kRequests.begin());
        m_kRequests.push_back(Request{kind, {a, b, c}});
    }

    std::vector<Request> m_kRequests;
    std::vector<const void*> m_kNameLabels;
};
