// ZrIds: the process's one animation database, the in-memory form of the four animation documents: which records play
// a named animation for a kind of character, a gender and a character state; the action states with their speeds;
// the objects; the ball interaction animations with their pins; the locomotion frequency factors; and the ten fixed
// files. The game module creates it at start and destroys it at exit; it is empty until Create reads the documents.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

#include <unordered_map>
#include <utility>
#include <vector>

class ZrXmlNode;

// Reflected: scripts reach it by "Instance", "LoadAnimations" and "AreAnimationsLoaded".
class ZrIds : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    //--- records (labels are ZrLabel8 values)
    struct SequenceEntry
    {
        ZrLabel8 m_kInfo;
        ZrLabel8 m_kBlendType;
        i32 m_iPriority = 0;
        f32 m_fWeight = 1.0f;
        f32 m_fDuration = 3.4028235e38f;
        f32 m_fStartTime = 0.0f;
        f32 m_fEaseInTime = 3.4028235e38f;
        f32 m_fFrequency = 1.0f;
        bool m_bTimeReference = true;
        bool m_bHighHeels = false;
        ZrPath m_kFile;
        ZrString8 m_strStartTime; // the start time's text when it is not a number
        ZrString8 m_strRelatedTag;
    };
    struct TagEntry
    {
        ZrLabel8 m_kInfo, m_kObject, m_kCharacterDummy, m_kSpecial, m_kExtraData;
        ZrString8 m_strObjectNode;
        i32 m_iIndex = 0;
    };
    struct AnimationStep
    {
        // Entries by their label ("generic", "ball", ...), in file order; several may share one.
        std::vector<std::pair<ZrLabel8, SequenceEntry>> m_kEntries;
        bool m_bLooped = false;
        f32 m_fEaseInTime = 0.0f, m_fEaseOutTime = 0.0f;
        ZrLabel8 m_kSkill, m_kSpecial;
        std::vector<std::pair<ZrString8, TagEntry>> m_kTags;
        // The entries of one label, in file order.
        std::vector<const SequenceEntry*> FindEntries(ZrLabel8 label) const;
    };
    struct Condition
    {
        ZrLabel8 m_kName, m_kType, m_kInfo;
        ZrString8 m_strNodeName;
    };
    struct AnimationRecord
    {
        std::vector<AnimationStep> m_kSteps;
        u32 m_uFlags = 0;
        ZrLabel8 m_kActionState;
        bool m_bLoops = false;
        bool m_bHeadRotationAvailable = false, m_bFacialExpressionAvailable = false, m_bAnimationStoppable = false,
             m_bUpBodyAnimationDisabled = false;
        std::vector<Condition> m_kPreConditions, m_kPostConditions;
    };
    using StateTable = std::unordered_map<u32, AnimationRecord>;
    using GenderTable = std::unordered_map<u32, StateTable>;
    using TargetTable = std::unordered_map<u32, GenderTable>;

    struct ActionStateInfo
    {
        f32 m_fSpeedValue = 0.0f, m_fSpeedValueWithBall = 0.0f;
        ZrLabel8 m_kAnimationName, m_kAnimationType, m_kFrequencyUsed;
    };
    struct ObjectInfo
    {
        ZrPath m_kFile;
        bool m_bFromXml = false, m_bAnimated = false;
    };
    struct BallAnimation
    {
        ZrVec3 m_kBallInput{1.0f, 0.0f, 0.0f};
        ZrVec3 m_kBallOutput{1.0f, 0.0f, 0.0f};
        f32 m_fInputConeAngle = 360.0f, m_fOutputConeAngle = 360.0f;
        f32 m_fTargetDistance = 3.4028235e38f;
        f32 m_fTimeToTouchBall = 0.0f, m_fTimeToHitBall = -1.0f;
        f32 m_fBallPinX = 0.0f, m_fBallPinY = 0.0f, m_fBallPinZMin = 0.0f, m_fBallPinZMax = 0.0f;
        f32 m_fDistanceAfterBallControl = 0.0f;
        ZrLabel8 m_kName, m_kGroup, m_kSideOrFoot;
        bool m_bAbsoluteValue = false, m_bUsedJustWithBall = false, m_bSkipInPointComputation = false;
    };
    struct BallInteractionGroup
    {
        ZrLabel8 m_kType, m_kSpeed;
        bool m_bHandsOnly = false;
        std::vector<BallAnimation> m_kAnimations;
    };
    struct FrequencyFactor
    {
        f32 m_fFrequency = 1.0f, m_fFrequencyWithBall = 1.0f;
    };

    // The flag words of a target's "type": each word found anywhere in the text sets its bit.
    static u32 ParseFlags(const ZrStringBase16& text);

    //--- instance
    // Creates the database when there is none and returns it; null (nothing changed) when one exists.
    static ZrIds* CreateInstance();
    static void DestroyInstance();
    static ZrIds* Instance();

    ZrIds();
    ~ZrIds() override;

    // Loads the four documents at their settings' paths (animations, action states, objects, ball data), logging
    // what fails; parts loaded before a failure stay.
    void Create();
    // The animation, action-state and object tables all hold something and one ball group exists.
    bool AreAnimationsLoaded() const;
    u32 GetLoadRequestCount() const { return m_uLoadRequests; }

    //--- queries
    // Null when the animation is not in the table.
    const TargetTable* FindAnimation(ZrLabel8 animation) const;
    // The record of (animation, target, gender, state), or null.
    const AnimationRecord* FindRecord(ZrLabel8 animation, ZrLabel8 target, ZrLabel8 gender, ZrLabel8 state) const;
    const ActionStateInfo* FindActionState(ZrLabel8 state) const;
    const ObjectInfo* FindObject(ZrLabel8 object) const;
    // The first group of the type and speed (the empty speed finds "standing"), or null.
    const std::vector<BallAnimation>* FindBallInteractionAnimations(ZrLabel8 type, ZrLabel8 speed) const;
    static bool HasFlag(const AnimationRecord* record, u32 mask) { return record && (record->m_uFlags & mask) != 0; }
    // A label outside the table gets an entry of {1.0, 1.0}, which it then answers.
    f32 GetFrequencyFactor(ZrLabel8 state, bool withBall);
    f32 GetMaxBallPinZ() const { return m_fMaxBallPinZ; }
    f32 GetMaxBallPinZWithoutHands() const { return m_fMaxBallPinZWithoutHands; }
    // "ZrPersonAiComponent", "ZrPlayerAiComponent" or "ZrCoachAiComponent" by its label; else false, logged.
    static bool GetAiComponentClassName(ZrLabel8 label, ZrString8& out);
    const std::vector<BallInteractionGroup>& GetBallInteractionGroups() const { return m_kBallGroups; }
    u32 GetActionStateCount() const { return u32(m_kActionStates.size()); }
    u32 GetFrequencyFactorCount() const { return u32(m_kFrequencyFactors.size()); }

    //--- the loaders, each over a whole document (the root); false when the document fails, logged
    bool LoadAnimationFile(const ZrXmlNode* root, f32 baseFrequency);
    bool LoadActionStates(const ZrXmlNode* root);
    bool LoadObjects(const ZrXmlNode* root);
    bool LoadBallInteractions(const ZrXmlNode* root, f32 baseFrequency);
    // The fourteen locomotion states' factors from the "People" "male" "standing" records.
    void BuildFrequencyFactors();

    // The ten fixed files.
    ZrPath m_kDragStart, m_kDragLoop, m_kDrop, m_kDropEnd;
    ZrPath m_kCameramanTurnStartLeft, m_kCameramanTurnEndLeft, m_kCameramanTurnStartRight, m_kCameramanTurnEndRight;
    ZrPath m_kCameramanSecondTurnStartLeft, m_kCameramanSecondTurnEndLeft;

private:
    bool LoadAnimations(f32 baseFrequency);

    std::unordered_map<u32, TargetTable> m_kAnimations;
    std::unordered_map<u32, ActionStateInfo> m_kActionStates;
    std::unordered_map<u32, ObjectInfo> m_kObjects;
    std::vector<BallInteractionGroup> m_kBallGroups;
    f32 m_fMaxBallPinZ = 0.0f;
    f32 m_fMaxBallPinZWithoutHands = 0.0f;
    std::unordered_map<u32, FrequencyFactor> m_kFrequencyFactors;
    u32 m_uLoadRequests = 0;
};
