// ZrAnimDescription: the shared skeleton and the motion description from which the zranim tool writes every ".kf"
// file the game plays and the four animation database documents, both from one reading, so that labels, paths,
// text keys, ball pins, contact times and speeds agree by construction.
//
// Skeleton (gamedata/Art/Character/Skeleton.xml): <skeleton> holding one <node name translation> tree, the
// accumulation root "Bip01" at its top with "Bip01 NonAccum" beneath it.
//
// Motions (gamedata/Art/Animations/Motions.xml):
//   <motions base_frequency="1.0">
//     <pose name="ready"> <bone name="Bip01 L Thigh" rotation="x y z"/> </pose>   degrees about x, then y, then z
//     <object name="ball" path="..." from_xml="NO" animated="NO"/>
//     <file path="Scripts\Animations\Locomotion.xml">                 one animation file of AnimationsInfo.xml
//       <still label="STANCE" pose="stand" duration="2" action_state="standing" .../>   a loop breathing on a pose
//       <gait label="WALK" action_state="walking" speed="1.4" ball_speed="1.3" cycle="1.1" direction="forward"
//             swing="26" knee="45" arms="14" lean="3" .../>                a locomotion cycle with root motion,
//                                                          a "sound_step" key where each foot lands
//       <move label="BALL_KICK" duration="1.2" displacement="x y" turn="deg" ...>   a one-shot move between poses
//         <key time="0.3" pose="kick_back" lift="0"/>
//         <contact time="0.45" effector="right_foot" type="BALL_KICK" speed="standing" group="foot" .../>
//         <text time="0.45" name="sound_kick"/>                 call="Class.Method": the key calls the AI's method
//                                                             (argument="label": with that one label)
//       </move>
//       <layer label="HEADROTATION" bones="Bip01 Neck,Bip01 Head" priority="10" weight="0">   looped poses
//         <variant name="up" path="Anim\Common\Head\HEADROTATION_UP.kf" pose="head_up"/>   on those bones only,
//       </layer>                                     one database path per variant at the layer's priority
//     </file>
//     <prop path="Anim\Props\ClubFlag_Wave.kf" node="D_Flag" duration="4" cycle="loop">   a prop's node turned
//       <key time="0" rotation="x y z"/> <text time="1" name="flap"/>      through its keys (degrees, as poses)
//     </prop>                                          with its text keys between "start" and "end"; no record
//                                  (translation="x y z" on every key or none: where the node stands, its parent's frame)
//   </motions>
// Every motion takes "path" (its ".kf" data path; default "Anim\Common\<label>.kf"), "targets" (people, players,
// goalkeepers), "states" (character states, default "standing"), "type" (flag words), "ball" ("YES" writes a ball
// variant too) and "frequency" (written on every path). "action_state" may name several states (each gets the motion's
// values; the first goes on its records); a seated record keeps the seated state unless "record_action_state" says.
// "switch_to" names the motion its records switch to when they end (their "switch_to_animation" post-condition).
// A motion without "label" is a file only (the fixed files). A contact's "ball_input" and "ball_output" are given in
// the skeleton's frame, as displacements are (forward -y, left +x); the ball-interaction document holds them and the
// pin as forward and left of the player, as the planners read them. A contact's "reach" (below above, default
// "0.1 0.1") is the height range about the effector's point over which its entry takes the ball.
// Anything unknown, a bone the skeleton lacks, two motions of one label or one path refuse the description.
#pragma once

#include "platform/ZrTypes.h"

#include <string>
#include <vector>

namespace ZrAnimDescription
{
struct Bone
{
    std::string m_strName;
    i32 m_iParent = -1;
    f32 m_afBind[3] = {0.0f, 0.0f, 0.0f};
};

struct Skeleton
{
    std::vector<Bone> m_kBones; // parents before children
    i32 Find(const std::string& name) const;
};

// One file the tool writes: its data path ("Anim\Common\WALK.kf", backslashes) and its bytes.
struct OutputFile
{
    std::string m_strPath;
    std::vector<u8> m_kBytes;
};

// Reads the skeleton's text; false with the reason in error.
bool ReadSkeleton(const std::string& text, Skeleton& out, std::string& error);
// Reads the motions against the skeleton and builds every file; false with the reason in error. Needs the engine
// started (the sequences are engine objects saved through its stream).
bool Build(const Skeleton& skeleton, const std::string& motions, std::vector<OutputFile>& out, std::string& error);

// Where the database documents go by default.
constexpr const char* ANIMATIONS_PATH = "Scripts\\Animations\\AnimationsInfo.xml";
constexpr const char* ACTION_STATE_INFO_PATH = "Scripts\\Animations\\ActionStateInfo.xml";
constexpr const char* OBJECTS_PATH = "Scripts\\Animations\\ObjectsInfo.xml";
constexpr const char* BALL_INTERACTION_DATA_PATH = "Scripts\\Animations\\BallInteractionAnimationsData.xml";

// The sole points of each foot in the foot bone's frame (heel and tip of the shoe), which gaits keep on the ground.
constexpr f32 SOLE_HEEL[3] = {0.0f, 0.09f, -0.03f};
constexpr f32 SOLE_TIP[3] = {0.0f, -0.17f, -0.03f};
// The point of each effector in its bone's frame: the sole under the ball of the foot, the forehead, the palm.
constexpr f32 FOOT_STRIKE[3] = {0.0f, -0.1f, -0.03f};
constexpr f32 HEAD_STRIKE[3] = {0.0f, -0.1f, 0.08f};
constexpr f32 HAND_STRIKE[3] = {0.0f, 0.0f, 0.0f};
constexpr f32 CHEST_STRIKE[3] = {0.0f, -0.15f, 0.15f};
} // namespace ZrAnimDescription
