// ZrAnimDescription: reading the skeleton and the motions, posing the skeleton by forward kinematics at 30 samples a
// second, and writing the sequences through the engine stream and the documents through the XML writer.
#include "tools/anim/ZrAnimDescription.h"

#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnQuaternion.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTransform.h"
#include "tools/ZrToolFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace ZrAnimDescription
{
namespace
{
constexpr f32 PI = 3.14159265358979f;
constexpr f32 SAMPLES_PER_SECOND = 30.0f;
// Joints other than the legs' stay this far above the ground (the body's thickness).
constexpr f32 BODY_RADIUS = 0.1f;

using Euler = std::array<f32, 3>;
using Pose = std::vector<Euler>; // degrees per bone

std::string Name(const ZrXmlNode* node) { return ZrToUtf8(node->GetName()).CStr(); }

bool Attribute(const ZrXmlNode* node, const char* name, std::string& out)
{
    ZrString16 key;
    key.FromUtf8(name);
    const ZrString16* value = node->FindAttributeValue(key);
    if (!value)
        return false;
    out = ZrToUtf8(*value).CStr();
    return true;
}

std::string Where(const ZrXmlNode* node)
{
    std::string label;
    if (Attribute(node, "label", label) || Attribute(node, "name", label) || Attribute(node, "path", label))
        return "<" + Name(node) + "> \"" + label + "\"";
    return "<" + Name(node) + ">";
}

bool Fail(std::string& error, const ZrXmlNode* node, const std::string& reason)
{
    error = Where(node) + ": " + reason;
    return false;
}

bool CheckAttributes(const ZrXmlNode* node, std::initializer_list<const char*> allowed, std::string& error)
{
    for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
        const std::string name = ZrToUtf8(node->GetAttributeAt(i)->m_strName).CStr();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; }))
            return Fail(error, node, "unknown attribute \"" + name + "\"");
    }
    return true;
}

bool Floats(const std::string& text, f32* out, u32 count)
{
    const char* p = text.c_str();
    for (u32 i = 0; i < count; ++i) {
        char* end = nullptr;
        out[i] = std::strtof(p, &end);
        if (end == p || !std::isfinite(out[i]))
            return false;
        p = end;
    }
    while (*p == ' ')
        ++p;
    return *p == 0;
}

bool FloatsAttribute(const ZrXmlNode* node, const char* name, f32* out, u32 count, bool required,
                     std::string& error)
{
    std::string text;
    if (!Attribute(node, name, text))
        return required ? Fail(error, node, std::string("needs \"") + name + "\"") : true;
    if (!Floats(text, out, count))
        return Fail(error, node, std::string("\"") + name + "\" is not " + std::to_string(count) + " number(s)");
    return true;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find(' ', at);
        const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!word.empty())
            words.push_back(word);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return words;
}

// Shortest text that reads back as the same float.
std::string Number(f32 value)
{
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return text;
}

EnQuaternion Rotation(const Euler& degrees)
{
    EnQuaternion axes[3];
    const EnPoint3 axis[3] = {EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        const f32 half = degrees[i] * PI / 360.0f;
        axes[i] = EnQuaternion(std::cos(half), axis[i].m_fX * std::sin(half), axis[i].m_fY * std::sin(half),
                               axis[i].m_fZ * std::sin(half));
    }
    // About x first, then y, then z.
    return EnQuaternion::Multiply(axes[2], EnQuaternion::Multiply(axes[1], axes[0]));
}

// One sampled frame: every bone's local rotation and translation.
struct Frame
{
    std::vector<EnQuaternion> m_kRotations;
    std::vector<EnPoint3> m_kTranslations;
};

std::vector<EnTransform> WorldOf(const Skeleton& skeleton, const Frame& frame)
{
    std::vector<EnTransform> world(skeleton.m_kBones.size());
    for (size_t i = 0; i < skeleton.m_kBones.size(); ++i) {
        EnTransform local;
        local.m_kRotate = frame.m_kRotations[i].ToRotation();
        local.m_kTranslate = frame.m_kTranslations[i];
        const i32 parent = skeleton.m_kBones[i].m_iParent;
        world[i] = parent < 0 ? local : world[parent] * local;
    }
    return world;
}

EnPoint3 PointOf(const EnTransform& bone, const f32* local)
{
    return bone.TransformPoint(EnPoint3(local[0], local[1], local[2]));
}

struct Contact
{
    f32 m_fTime = 0.0f;
    std::string m_strEffector;
    std::string m_strType;
    std::string m_strSpeed;
    std::string m_strGroup;
    std::string m_strSide;
    std::string m_strHands;
    std::string m_strJustWithBall;
    std::string m_strHit;
    f32 m_afInput[2] = {1.0f, 0.0f};
    f32 m_afOutput[2] = {1.0f, 0.0f};
    bool m_bInput = false, m_bOutput = false;
    // How far below and above the effector's point the entry reaches the ball.
    f32 m_afReach[2] = {0.1f, 0.1f};
    std::string m_strInputCone, m_strOutputCone, m_strTargetDistance, m_strDistanceAfterControl;
};

struct Key
{
    f32 m_fTime = 0.0f;
    Pose m_kPose;
    f32 m_fLift = 0.0f;
};

struct Motion
{
    std::string m_strKind; // still, gait, move
    std::string m_strLabel;
    std::string m_strPath;
    std::string m_strFile; // animation file of its record
    std::vector<std::string> m_kTargets;
    std::vector<std::string> m_kStates;
    std::string m_strType;
    std::string m_strActionState = "standing";
    std::string m_strFrequencyUsed;
    std::string m_strAnimationType;
    std::string m_strSkill;
    bool m_bLoop = false;
    bool m_bBall = false;
    bool m_bMorph = false;
    std::string m_strFrequency = "1";
    f32 m_fDuration = 1.0f;
    f32 m_fSpeed = 0.0f, m_fBallSpeed = 0.0f;
    bool m_bActionState = false;
    std::vector<std::string> m_kActionStates; // every action state it stands for; the first goes on its records
    std::string m_strRecordActionState;       // the records' action state when it differs from its own
    std::string m_strSwitchTo;                // the animation its records switch to when it ends
    // gait
    std::string m_strDirection = "forward";
    f32 m_fSwing = 20.0f, m_fKnee = 40.0f, m_fArms = 12.0f, m_fLean = 0.0f, m_fBounce = 0.015f;
    // still and move
    Pose m_kPose;
    std::vector<Key> m_kKeys;
    f32 m_afDisplacement[2] = {0.0f, 0.0f};
    f32 m_fTurn = 0.0f;
    std::vector<Contact> m_kContacts;
    std::vector<std::pair<f32, std::string>> m_kTexts;
    // Text keys that call a script method of the person's AI: the key's name, the class and the method.
    struct Call
    {
        std::string m_strTag, m_strClass, m_strMethod;
        // The one label the method takes; empty for a method without one.
        std::string m_strArgument;
    };
    std::vector<Call> m_kCalls;
    // layer: a looped pose per variant on a few bones only, played over the body at its priority
    struct Variant
    {
        std::string m_strName, m_strPath;
        Pose m_kPose;
    };
    std::vector<Variant> m_kVariants;
    // move: the same motion keyed otherwise, each of its own file, played when asked for by its name
    struct KeyedVariant
    {
        std::string m_strName, m_strPath;
        std::vector<Key> m_kKeys;
    };
    std::vector<KeyedVariant> m_kKeyedVariants;
    // Set on the copy written for a keyed variant: its sequence is named by its file.
    bool m_bNamedByFile = false;
    std::set<i32> m_kBones;
    i32 m_iPriority = 0;
    std::string m_strWeight = "1"; // the weight a variant starts at
};

struct ObjectInfo
{
    std::string m_strName, m_strPath, m_strFromXml, m_strAnimated;
};

class Builder
{
public:
    Builder(const Skeleton& skeleton, std::string& error) : m_kSkeleton(skeleton), m_strError(error)
    {
        m_iAccum = skeleton.Find("Bip01");
        m_iNonAccum = skeleton.Find("Bip01 NonAccum");
        m_iBall = skeleton.Find("Ball");
        for (const char* side : {"L", "R"}) {
            m_kFeet.push_back(skeleton.Find(std::string("Bip01 ") + side + " Foot"));
            for (const char* leg : {"Thigh", "Calf", "Foot", "Toe0"})
                m_kLegs.insert(skeleton.Find(std::string("Bip01 ") + side + " " + leg));
        }
    }

    bool Read(ZrXmlNode* root)
    {
        if (m_iAccum != 0 || m_iNonAccum < 0 || m_iBall < 0 || m_kFeet[0] < 0 || m_kFeet[1] < 0)
            return Fail(m_strError, root, "the skeleton needs \"Bip01\" at its top, \"Bip01 NonAccum\", \"Ball\" and "
                                          "both feet");
        if (Name(root) != "motions" || !CheckAttributes(root, {"base_frequency"}, m_strError))
            return Fail(m_strError, root, "the root element must be <motions base_frequency>");
        std::string base;
        if (!Attribute(root, "base_frequency", base) || !Floats(base, &m_fBaseFrequency, 1) ||
            !(m_fBaseFrequency > 0.0f))
            return Fail(m_strError, root, "\"base_frequency\" is a number above 0");
        m_kPoses["stand"] = Pose(m_kSkeleton.m_kBones.size(), Euler{0.0f, 0.0f, 0.0f});
        for (u32 i = 0; i < root->GetChildCount(); ++i) {
            ZrXmlNode* child = root->GetChild(i);
            const std::string name = Name(child);
            if (name == "pose") {
                if (!ReadPose(child))
                    return false;
            } else if (name == "object") {
                if (!ReadObject(child))
                    return false;
            } else if (name == "file") {
                if (!ReadFile(child))
                    return false;
            } else if (name == "prop") {
                if (!ReadProp(child))
                    return false;
            } else {
                return Fail(m_strError, child, "only <pose>, <object>, <file> and <prop> stand at the top");
            }
        }
        for (const Motion& motion : m_kMotions)
            if (!motion.m_strSwitchTo.empty() && !m_kLabels.count(motion.m_strSwitchTo))
                return Fail(m_strError, root, "\"" + motion.m_strLabel + "\" switches to the unknown \"" +
                                                  motion.m_strSwitchTo + "\"");
        return true;
    }

    bool Write(std::vector<OutputFile>& out)
    {
        for (const Motion& motion : m_kMotions) {
            if (motion.m_strKind == "layer") {
                for (const Motion::Variant& variant : motion.m_kVariants) {
                    Motion one = motion;
                    one.m_strPath = variant.m_strPath;
                    one.m_kPose = variant.m_kPose;
                    if (!WriteSequence(one, false, out))
                        return false;
                }
                continue;
            }
            if (!WriteSequence(motion, false, out))
                return false;
            if (motion.m_bBall && !WriteSequence(motion, true, out))
                return false;
            for (const Motion::KeyedVariant& variant : motion.m_kKeyedVariants) {
                Motion one = motion;
                one.m_strPath = variant.m_strPath;
                one.m_kKeys = variant.m_kKeys;
                one.m_bNamedByFile = true;
                if (!WriteSequence(one, false, out))
                    return false;
            }
        }
        for (const Prop& prop : m_kProps)
            if (!WriteProp(prop, out))
                return false;
        WriteDocuments(out);
        return true;
    }

private:
    // A prop's keyed turn of one of its nodes: no skeleton, no database record.
    struct Prop
    {
        std::string m_strPath, m_strNode;
        f32 m_fDuration = 0.0f;
        bool m_bLoop = true;
        std::vector<std::pair<f32, Euler>> m_kKeys;
        // Where the node stands at each key (metres, its parent's frame): all keys or none carry one.
        std::vector<EnPoint3> m_kTranslations;
        std::vector<std::pair<f32, std::string>> m_kTexts;
    };

    bool ReadProp(ZrXmlNode* element)
    {
        Prop prop;
        std::string cycle = "loop";
        if (!CheckAttributes(element, {"path", "node", "duration", "cycle"}, m_strError))
            return false;
        if (!Attribute(element, "path", prop.m_strPath) || prop.m_strPath.size() < 4 ||
            prop.m_strPath.compare(prop.m_strPath.size() - 3, 3, ".kf") != 0)
            return Fail(m_strError, element, "a prop needs a \".kf\" \"path\"");
        if (!Attribute(element, "node", prop.m_strNode) || prop.m_strNode.empty())
            return Fail(m_strError, element, "a prop needs the \"node\" it turns");
        if (!FloatsAttribute(element, "duration", &prop.m_fDuration, 1, true, m_strError))
            return false;
        if (!(prop.m_fDuration > 0.0f && prop.m_fDuration <= 3600.0f))
            return Fail(m_strError, element, "a prop's \"duration\" is above 0 and at most an hour");
        Attribute(element, "cycle", cycle);
        if (cycle != "loop" && cycle != "clamp")
            return Fail(m_strError, element, "a prop's \"cycle\" is \"loop\" or \"clamp\"");
        prop.m_bLoop = cycle == "loop";
        if (!m_kPaths.insert(prop.m_strPath).second)
            return Fail(m_strError, element, "two motions write one path");
        for (u32 i = 0; i < element->GetChildCount(); ++i) {
            ZrXmlNode* child = element->GetChild(i);
            f32 time = 0.0f;
            if (Name(child) == "key") {
                Euler rotation{0.0f, 0.0f, 0.0f};
                f32 at[3] = {0.0f, 0.0f, 0.0f};
                if (!CheckAttributes(child, {"time", "rotation", "translation"}, m_strError) ||
                    !FloatsAttribute(child, "time", &time, 1, true, m_strError) ||
                    !FloatsAttribute(child, "rotation", rotation.data(), 3, true, m_strError) ||
                    !FloatsAttribute(child, "translation", at, 3, false, m_strError))
                    return false;
                if (time < 0.0f || time > prop.m_fDuration ||
                    (!prop.m_kKeys.empty() && !(time > prop.m_kKeys.back().first)))
                    return Fail(m_strError, child, "keys rise in time within the duration");
                std::string given;
                if (Attribute(child, "translation", given))
                    prop.m_kTranslations.push_back(EnPoint3(at[0], at[1], at[2]));
                prop.m_kKeys.emplace_back(time, rotation);
            } else if (Name(child) == "text") {
                std::string name;
                if (!CheckAttributes(child, {"time", "name"}, m_strError) ||
                    !FloatsAttribute(child, "time", &time, 1, true, m_strError) || !Attribute(child, "name", name) ||
                    name.empty())
                    return Fail(m_strError, child, "a text needs a \"time\" and a \"name\"");
                if (time < 0.0f || time > prop.m_fDuration)
                    return Fail(m_strError, child, "a text's time is within the duration");
                prop.m_kTexts.emplace_back(time, name);
            } else {
                return Fail(m_strError, child, "a prop holds <key> and <text> only");
            }
        }
        if (prop.m_kKeys.size() < 2)
            return Fail(m_strError, element, "a prop needs two keys at least");
        if (!prop.m_kTranslations.empty() && prop.m_kTranslations.size() != prop.m_kKeys.size())
            return Fail(m_strError, element, "all of a prop's keys or none give a \"translation\"");
        m_kProps.push_back(std::move(prop));
        return true;
    }

    bool WriteProp(const Prop& prop, std::vector<OutputFile>& out)
    {
        const size_t slash = prop.m_strPath.find_last_of('\\');
        std::string label = prop.m_strPath.substr(slash == std::string::npos ? 0 : slash + 1);
        label = label.substr(0, label.size() - 3);
        EnPointer<EnSequenceData> sequence = new EnSequenceData(
            EnFixedString(label.c_str()), prop.m_fDuration, prop.m_bLoop ? EnSequenceData::LOOP : EnSequenceData::CLAMP);
        auto* evaluator = new EnTransformEvaluator;
        evaluator->SetIDTag(EnEvaluator::IDTag(EnFixedString(prop.m_strNode.c_str()), EnFixedString(),
                                               EnFixedString("EnTransformController"), EnFixedString(),
                                               EnFixedString()));
        const u32 n = u32(prop.m_kKeys.size());
        auto* rotations = static_cast<EnRotKey*>(
            EnAnimationKey::GetCell(EnAnimationKey::ROTATION_KEY, EnAnimationKey::LINEAR).m_pfnNewArray(n));
        for (u32 k = 0; k < n; ++k) {
            rotations[k].m_fTime = prop.m_kKeys[k].first;
            rotations[k].m_kQuat = Rotation(prop.m_kKeys[k].second);
        }
        evaluator->SetRotKeys(rotations, n, EnAnimationKey::LINEAR);
        if (!prop.m_kTranslations.empty()) {
            auto* positions = static_cast<EnPosKey*>(
                EnAnimationKey::GetCell(EnAnimationKey::POINT3_KEY, EnAnimationKey::LINEAR).m_pfnNewArray(n));
            for (u32 k = 0; k < n; ++k) {
                positions[k].m_fTime = prop.m_kKeys[k].first;
                positions[k].m_kValue = prop.m_kTranslations[k];
            }
            evaluator->SetPosKeys(positions, n, EnAnimationKey::LINEAR);
        }
        EnQuatTransform pose;
        pose.SetScale(1.0f);
        evaluator->SetPoseValue(pose);
        sequence->AddEvaluator(evaluator);
        std::vector<std::pair<f32, std::string>> keys = prop.m_kTexts;
        keys.insert(keys.begin(), {0.0f, "start"});
        keys.push_back({prop.m_fDuration, "end"});
        std::stable_sort(keys.begin(), keys.end(),
                         [](const std::pair<f32, std::string>& a, const std::pair<f32, std::string>& b) {
                             return a.first < b.first;
                         });
        std::vector<EnTextKey> texts;
        for (const auto& [time, name] : keys)
            texts.emplace_back(time, EnFixedString(name.c_str()));
        sequence->SetTextKeys(new EnTextKeyExtraData(texts.data(), u32(texts.size())));
        EnStream stream;
        stream.AddTopObject(EnPointer<EnObject>(sequence.Get()));
        u8* buffer = nullptr;
        u32 size = 0;
        if (!stream.SaveToMemory(buffer, size)) {
            m_strError = "cannot save the sequence " + prop.m_strPath;
            return false;
        }
        OutputFile file;
        file.m_strPath = prop.m_strPath;
        file.m_kBytes.assign(buffer, buffer + size);
        EnMemFree(buffer);
        out.push_back(std::move(file));
        return true;
    }

    bool ReadPose(ZrXmlNode* element)
    {
        std::string name;
        if (!CheckAttributes(element, {"name", "base"}, m_strError) || !Attribute(element, "name", name) ||
            name.empty())
            return Fail(m_strError, element, "a pose needs a \"name\"");
        if (m_kPoses.count(name))
            return Fail(m_strError, element, "two poses of one name");
        Pose pose(m_kSkeleton.m_kBones.size(), Euler{0.0f, 0.0f, 0.0f});
        std::string base;
        if (Attribute(element, "base", base)) {
            if (!m_kPoses.count(base))
                return Fail(m_strError, element, "unknown base pose \"" + base + "\"");
            pose = m_kPoses[base];
        }
        for (u32 i = 0; i < element->GetChildCount(); ++i) {
            ZrXmlNode* bone = element->GetChild(i);
            std::string boneName;
            if (Name(bone) != "bone" || !CheckAttributes(bone, {"name", "rotation"}, m_strError) ||
                !Attribute(bone, "name", boneName))
                return Fail(m_strError, bone, "a pose holds <bone name rotation> only");
            const i32 index = m_kSkeleton.Find(boneName);
            if (index < 0)
                return Fail(m_strError, bone, "the skeleton has no bone \"" + boneName + "\"");
            if (!FloatsAttribute(bone, "rotation", pose[index].data(), 3, true, m_strError))
                return false;
        }
        m_kPoses[name] = pose;
        return true;
    }

    bool ReadObject(ZrXmlNode* element)
    {
        ObjectInfo info;
        if (!CheckAttributes(element, {"name", "path", "from_xml", "animated"}, m_strError) ||
            !Attribute(element, "name", info.m_strName) || !Attribute(element, "path", info.m_strPath) ||
            !Attribute(element, "from_xml", info.m_strFromXml) || !Attribute(element, "animated", info.m_strAnimated))
            return Fail(m_strError, element, "an object needs \"name\", \"path\", \"from_xml\" and \"animated\"");
        m_kObjects.push_back(info);
        return true;
    }

    bool ReadFile(ZrXmlNode* element)
    {
        std::string path;
        if (!CheckAttributes(element, {"path"}, m_strError) || !Attribute(element, "path", path) || path.empty())
            return Fail(m_strError, element, "a file needs a \"path\"");
        // The file is written under the output folder beside the sequences: a plain data path of its own kind.
        if (path.size() < 5 || path.compare(path.size() - 4, 4, ".xml") != 0 || path.find("..") != std::string::npos ||
            path.find('/') != std::string::npos)
            return Fail(m_strError, element, "a file's \"path\" is a data path ending in \".xml\"");
        if (std::find(m_kFiles.begin(), m_kFiles.end(), path) != m_kFiles.end())
            return Fail(m_strError, element, "two files of one path");
        m_kFiles.push_back(path);
        for (u32 i = 0; i < element->GetChildCount(); ++i)
            if (!ReadMotion(element->GetChild(i), path))
                return false;
        return true;
    }

    bool ReadBool(const ZrXmlNode* element, const char* name, bool& out)
    {
        std::string text;
        if (!Attribute(element, name, text))
            return true;
        if (text != "YES" && text != "NO")
            return Fail(m_strError, element, std::string("\"") + name + "\" is YES or NO");
        out = text == "YES";
        return true;
    }

    bool ReadMotion(ZrXmlNode* element, const std::string& file)
    {
        Motion motion;
        motion.m_strKind = Name(element);
        motion.m_strFile = file;
        if (motion.m_strKind == "layer")
            return ReadLayer(element, motion);
        if (motion.m_strKind != "still" && motion.m_strKind != "gait" && motion.m_strKind != "move")
            return Fail(m_strError, element, "a file holds <still>, <gait>, <move> and <layer>");
        if (!CheckAttributes(element,
                             {"label", "path", "targets", "states", "type", "action_state", "frequency_used",
                              "animation_type", "skill", "loop", "ball", "morph", "frequency", "duration", "speed",
                              "ball_speed", "cycle", "direction", "swing", "knee", "arms", "lean", "bounce", "pose",
                              "displacement", "turn", "record_action_state", "switch_to"},
                             m_strError))
            return false;
        Attribute(element, "label", motion.m_strLabel);
        if (!Attribute(element, "path", motion.m_strPath)) {
            if (motion.m_strLabel.empty())
                return Fail(m_strError, element, "a motion needs a \"label\" or a \"path\"");
            motion.m_strPath = "Anim\\Common\\" + motion.m_strLabel + ".kf";
        }
        if (motion.m_strPath.size() < 4 || motion.m_strPath.compare(motion.m_strPath.size() - 3, 3, ".kf") != 0 ||
            motion.m_strPath.find("..") != std::string::npos || motion.m_strPath.find('/') != std::string::npos)
            return Fail(m_strError, element, "a motion's \"path\" is a data path ending in \".kf\"");
        if (!m_kPaths.insert(motion.m_strPath).second)
            return Fail(m_strError, element, "two motions write one path");
        if (!motion.m_strLabel.empty() && !m_kLabels.insert(motion.m_strLabel).second)
            return Fail(m_strError, element, "two motions of one label");
        std::string text;
        motion.m_kTargets = Words(Attribute(element, "targets", text) ? text : "people players goalkeepers");
        for (const std::string& target : motion.m_kTargets)
            if (target != "people" && target != "players" && target != "goalkeepers")
                return Fail(m_strError, element, "targets are people, players and goalkeepers");
        motion.m_kStates = Words(Attribute(element, "states", text) ? text : "standing");
        Attribute(element, "type", motion.m_strType);
        motion.m_bActionState = Attribute(element, "action_state", motion.m_strActionState);
        if (motion.m_bActionState) {
            motion.m_kActionStates = Words(motion.m_strActionState);
            if (motion.m_kActionStates.empty())
                return Fail(m_strError, element, "\"action_state\" names at least one state");
            motion.m_strActionState = motion.m_kActionStates.front();
        }
        Attribute(element, "record_action_state", motion.m_strRecordActionState);
        if (Attribute(element, "switch_to", motion.m_strSwitchTo) && motion.m_strSwitchTo.empty())
            return Fail(m_strError, element, "\"switch_to\" names an animation");
        Attribute(element, "frequency_used", motion.m_strFrequencyUsed);
        Attribute(element, "animation_type", motion.m_strAnimationType);
        Attribute(element, "skill", motion.m_strSkill);
        Attribute(element, "frequency", motion.m_strFrequency);
        f32 frequency = 0.0f;
        if (!Floats(motion.m_strFrequency, &frequency, 1) || !(frequency > 0.0f))
            return Fail(m_strError, element, "\"frequency\" is a number above 0");
        motion.m_bLoop = motion.m_strKind != "move";
        if (!ReadBool(element, "loop", motion.m_bLoop) || !ReadBool(element, "ball", motion.m_bBall) ||
            !ReadBool(element, "morph", motion.m_bMorph))
            return false;
        if (!FloatsAttribute(element, "duration", &motion.m_fDuration, 1, motion.m_strKind != "gait", m_strError) ||
            !FloatsAttribute(element, "cycle", &motion.m_fDuration, 1, motion.m_strKind == "gait", m_strError) ||
            !FloatsAttribute(element, "speed", &motion.m_fSpeed, 1, motion.m_strKind == "gait", m_strError))
            return false;
        motion.m_fBallSpeed = motion.m_fSpeed;
        if (!FloatsAttribute(element, "ball_speed", &motion.m_fBallSpeed, 1, false, m_strError) ||
            !FloatsAttribute(element, "swing", &motion.m_fSwing, 1, false, m_strError) ||
            !FloatsAttribute(element, "knee", &motion.m_fKnee, 1, false, m_strError) ||
            !FloatsAttribute(element, "arms", &motion.m_fArms, 1, false, m_strError) ||
            !FloatsAttribute(element, "lean", &motion.m_fLean, 1, false, m_strError) ||
            !FloatsAttribute(element, "bounce", &motion.m_fBounce, 1, false, m_strError) ||
            !FloatsAttribute(element, "displacement", motion.m_afDisplacement, 2, false, m_strError) ||
            !FloatsAttribute(element, "turn", &motion.m_fTurn, 1, false, m_strError))
            return false;
        if (!(motion.m_fDuration > 0.0f && motion.m_fDuration <= 60.0f))
            return Fail(m_strError, element, "a motion lasts above 0 and at most 60 seconds");
        if (Attribute(element, "direction", motion.m_strDirection) && motion.m_strDirection != "forward" &&
            motion.m_strDirection != "backward" && motion.m_strDirection != "left" && motion.m_strDirection != "right")
            return Fail(m_strError, element, "\"direction\" is forward, backward, left or right");
        std::string pose = "stand";
        Attribute(element, "pose", pose);
        if (!m_kPoses.count(pose))
            return Fail(m_strError, element, "unknown pose \"" + pose + "\"");
        motion.m_kPose = m_kPoses[pose];
        for (u32 i = 0; i < element->GetChildCount(); ++i) {
            ZrXmlNode* child = element->GetChild(i);
            if (motion.m_strKind == "move" && Name(child) == "key") {
                if (!ReadKey(child, motion))
                    return false;
            } else if (motion.m_strKind == "move" && Name(child) == "contact") {
                if (!ReadContact(child, motion))
                    return false;
            } else if (motion.m_strKind == "move" && Name(child) == "variant") {
                if (!ReadKeyedVariant(child, motion))
                    return false;
            } else if (Name(child) == "text") {
                f32 time = 0.0f;
                std::string name;
                if (!CheckAttributes(child, {"time", "name", "call", "argument"}, m_strError) ||
                    !FloatsAttribute(child, "time", &time, 1, true, m_strError) || !Attribute(child, "name", name) ||
                    name.empty() || time < 0.0f || time > motion.m_fDuration)
                    return Fail(m_strError, child, "a text key needs a \"name\" and a \"time\" within the motion");
                motion.m_kTexts.push_back({time, name});
                // "Class.Method": the AI's script method the key calls (a tag action of the records).
                std::string call;
                if (Attribute(child, "call", call)) {
                    const size_t dot = call.find('.');
                    if (dot == std::string::npos || dot == 0 || dot + 1 >= call.size() ||
                        call.find('.', dot + 1) != std::string::npos)
                        return Fail(m_strError, child, "a text key's \"call\" is Class.Method");
                    std::string argument;
                    if (Attribute(child, "argument", argument) && argument.empty())
                        return Fail(m_strError, child, "a text key's \"argument\" names a label");
                    motion.m_kCalls.push_back({name, call.substr(0, dot), call.substr(dot + 1), argument});
                } else if (Attribute(child, "argument", call)) {
                    return Fail(m_strError, child, "a text key's \"argument\" goes with a \"call\"");
                }
            } else {
                return Fail(m_strError, child, "unknown element in a motion");
            }
        }
        m_kMotions.push_back(motion);
        return true;
    }

    // <layer label bones="A,B" priority duration targets states type frequency>
    //   <variant name path pose/> ...
    bool ReadLayer(ZrXmlNode* element, Motion& motion)
    {
        if (!CheckAttributes(element, {"label", "targets", "states", "type", "frequency", "duration", "bones", "priority", "weight"},
                             m_strError))
            return false;
        if (!Attribute(element, "label", motion.m_strLabel) || motion.m_strLabel.empty())
            return Fail(m_strError, element, "a layer needs a \"label\"");
        if (!m_kLabels.insert(motion.m_strLabel).second)
            return Fail(m_strError, element, "two motions of one label");
        std::string text;
        motion.m_kTargets = Words(Attribute(element, "targets", text) ? text : "people players goalkeepers");
        for (const std::string& target : motion.m_kTargets)
            if (target != "people" && target != "players" && target != "goalkeepers")
                return Fail(m_strError, element, "targets are people, players and goalkeepers");
        motion.m_kStates = Words(Attribute(element, "states", text) ? text : "standing");
        Attribute(element, "type", motion.m_strType);
        Attribute(element, "frequency", motion.m_strFrequency);
        f32 frequency = 0.0f;
        if (!Floats(motion.m_strFrequency, &frequency, 1) || !(frequency > 0.0f))
            return Fail(m_strError, element, "\"frequency\" is a number above 0");
        motion.m_bLoop = true;
        if (!FloatsAttribute(element, "duration", &motion.m_fDuration, 1, true, m_strError))
            return false;
        if (!(motion.m_fDuration > 0.0f && motion.m_fDuration <= 60.0f))
            return Fail(m_strError, element, "a motion lasts above 0 and at most 60 seconds");
        f32 priority = 0.0f;
        if (!FloatsAttribute(element, "priority", &priority, 1, true, m_strError) || !(priority >= 0.0f) ||
            priority > 100.0f || priority != std::floor(priority))
            return Fail(m_strError, element, "\"priority\" is a whole number from 0 to 100");
        motion.m_iPriority = i32(priority);
        f32 weight = 1.0f;
        if (Attribute(element, "weight", motion.m_strWeight) &&
            (!Floats(motion.m_strWeight, &weight, 1) || !(weight >= 0.0f && weight <= 1.0f)))
            return Fail(m_strError, element, "\"weight\" is a number from 0 to 1");
        if (!Attribute(element, "bones", text))
            return Fail(m_strError, element, "a layer needs \"bones\"");
        for (size_t start = 0; start <= text.size();) {
            const size_t comma = std::min(text.find(',', start), text.size());
            const i32 bone = m_kSkeleton.Find(text.substr(start, comma - start));
            if (bone < 0 || bone == m_iAccum || bone == m_iNonAccum || bone == m_iBall)
                return Fail(m_strError, element, "a layer's bones are body bones of the skeleton");
            motion.m_kBones.insert(bone);
            start = comma + 1;
        }
        motion.m_kPose = m_kPoses["stand"];
        std::set<std::string> names;
        for (u32 i = 0; i < element->GetChildCount(); ++i) {
            ZrXmlNode* child = element->GetChild(i);
            Motion::Variant variant;
            std::string pose;
            if (Name(child) != "variant" || !CheckAttributes(child, {"name", "path", "pose"}, m_strError) ||
                !Attribute(child, "name", variant.m_strName) || variant.m_strName.empty() ||
                !Attribute(child, "path", variant.m_strPath) || !Attribute(child, "pose", pose) ||
                !m_kPoses.count(pose))
                return Fail(m_strError, child, "a layer holds <variant name path pose> with a known pose");
            if (!names.insert(variant.m_strName).second)
                return Fail(m_strError, child, "two variants of one name");
            const std::string& path = variant.m_strPath;
            if (path.size() < 4 || path.compare(path.size() - 3, 3, ".kf") != 0 || path.find("..") != std::string::npos ||
                path.find('/') != std::string::npos)
                return Fail(m_strError, child, "a variant's \"path\" is a data path ending in \".kf\"");
            if (!m_kPaths.insert(path).second)
                return Fail(m_strError, child, "two motions write one path");
            variant.m_kPose = m_kPoses[pose];
            motion.m_kVariants.push_back(variant);
        }
        if (motion.m_kVariants.empty())
            return Fail(m_strError, element, "a layer needs a <variant>");
        motion.m_strPath = motion.m_kVariants.front().m_strPath;
        m_kMotions.push_back(motion);
        return true;
    }

    bool ReadKey(ZrXmlNode* element, Motion& motion)
    {
        Key key;
        std::string pose;
        if (!CheckAttributes(element, {"time", "pose", "lift"}, m_strError) ||
            !FloatsAttribute(element, "time", &key.m_fTime, 1, true, m_strError) ||
            !FloatsAttribute(element, "lift", &key.m_fLift, 1, false, m_strError))
            return false;
        if (!Attribute(element, "pose", pose) || !m_kPoses.count(pose))
            return Fail(m_strError, element, "a key needs a known \"pose\"");
        if (key.m_fTime <= 0.0f || key.m_fTime > motion.m_fDuration ||
            (!motion.m_kKeys.empty() && key.m_fTime <= motion.m_kKeys.back().m_fTime))
            return Fail(m_strError, element, "key times rise within the motion");
        key.m_kPose = m_kPoses[pose];
        motion.m_kKeys.push_back(key);
        return true;
    }

    // <variant name path> holding its own <key>s: the move keyed otherwise over the same duration.
    bool ReadKeyedVariant(ZrXmlNode* element, Motion& motion)
    {
        Motion::KeyedVariant variant;
        if (!CheckAttributes(element, {"name", "path"}, m_strError))
            return false;
        if (!Attribute(element, "name", variant.m_strName) || variant.m_strName.empty() ||
            variant.m_strName == "generic" || variant.m_strName == "ball")
            return Fail(m_strError, element, "a move's <variant> needs a \"name\" of its own");
        for (const Motion::KeyedVariant& other : motion.m_kKeyedVariants)
            if (other.m_strName == variant.m_strName)
                return Fail(m_strError, element, "two variants of one name");
        const std::string& path = Attribute(element, "path", variant.m_strPath) ? variant.m_strPath : "";
        if (path.size() < 4 || path.compare(path.size() - 3, 3, ".kf") != 0 || path.find("..") != std::string::npos ||
            path.find('/') != std::string::npos)
            return Fail(m_strError, element, "a variant's \"path\" is a data path ending in \".kf\"");
        if (!m_kPaths.insert(path).second)
            return Fail(m_strError, element, "two motions write one path");
        Motion keys;
        keys.m_fDuration = motion.m_fDuration;
        for (u32 i = 0; i < element->GetChildCount(); ++i) {
            ZrXmlNode* child = element->GetChild(i);
            if (Name(child) != "key")
                return Fail(m_strError, child, "a move's <variant> holds <key>s only");
            if (!ReadKey(child, keys))
                return false;
        }
        if (keys.m_kKeys.empty())
            return Fail(m_strError, element, "a move's <variant> needs a <key>");
        variant.m_kKeys = keys.m_kKeys;
        motion.m_kKeyedVariants.push_back(variant);
        return true;
    }

    bool ReadContact(ZrXmlNode* element, Motion& motion)
    {
        Contact c;
        if (!CheckAttributes(element,
                             {"time", "effector", "type", "speed", "group", "side_or_foot", "just_hands_animations",
                              "used_just_with_ball", "hit", "ball_input", "ball_output", "ball_input_cone_angle",
                              "ball_output_cone_angle", "target_distance", "distance_after_ball_control", "reach"},
                             m_strError) ||
            !FloatsAttribute(element, "time", &c.m_fTime, 1, true, m_strError) ||
            !FloatsAttribute(element, "reach", c.m_afReach, 2, false, m_strError))
            return false;
        if (!(c.m_afReach[0] >= 0.0f) || !(c.m_afReach[1] > 0.0f))
            return Fail(m_strError, element, "\"reach\" is how far below (0 or more) and above (more than 0) it reaches");
        if (c.m_fTime <= 0.0f || c.m_fTime >= motion.m_fDuration)
            return Fail(m_strError, element, "a contact lies inside its motion");
        if (!Attribute(element, "effector", c.m_strEffector) || !Effector(c.m_strEffector, nullptr))
            return Fail(m_strError, element, "\"effector\" is right_foot, left_foot, head, chest, right_hand, "
                                             "left_hand or hands");
        if (!Attribute(element, "type", c.m_strType) || !Attribute(element, "speed", c.m_strSpeed) ||
            !Attribute(element, "group", c.m_strGroup) || motion.m_strLabel.empty())
            return Fail(m_strError, element, "a contact of a labelled motion needs \"type\", \"speed\" and \"group\"");
        Attribute(element, "side_or_foot", c.m_strSide);
        Attribute(element, "just_hands_animations", c.m_strHands);
        Attribute(element, "used_just_with_ball", c.m_strJustWithBall);
        Attribute(element, "hit", c.m_strHit);
        Attribute(element, "ball_input_cone_angle", c.m_strInputCone);
        Attribute(element, "ball_output_cone_angle", c.m_strOutputCone);
        Attribute(element, "target_distance", c.m_strTargetDistance);
        Attribute(element, "distance_after_ball_control", c.m_strDistanceAfterControl);
        std::string text;
        c.m_bInput = Attribute(element, "ball_input", text);
        if (c.m_bInput && !Floats(text, c.m_afInput, 2))
            return Fail(m_strError, element, "\"ball_input\" is two numbers");
        c.m_bOutput = Attribute(element, "ball_output", text);
        if (c.m_bOutput && !Floats(text, c.m_afOutput, 2))
            return Fail(m_strError, element, "\"ball_output\" is two numbers");
        motion.m_kContacts.push_back(c);
        return true;
    }

    // The bone and point of an effector; false for an unknown one.
    bool Effector(const std::string& name, std::vector<std::pair<i32, const f32*>>* out) const
    {
        std::vector<std::pair<i32, const f32*>> points;
        if (name == "right_foot")
            points = {{m_kSkeleton.Find("Bip01 R Foot"), FOOT_STRIKE}};
        else if (name == "left_foot")
            points = {{m_kSkeleton.Find("Bip01 L Foot"), FOOT_STRIKE}};
        else if (name == "head")
            points = {{m_kSkeleton.Find("Bip01 Head"), HEAD_STRIKE}};
        else if (name == "chest")
            points = {{m_kSkeleton.Find("Bip01 Spine1"), CHEST_STRIKE}};
        else if (name == "right_hand")
            points = {{m_kSkeleton.Find("HandleDummyR"), HAND_STRIKE}};
        else if (name == "left_hand")
            points = {{m_kSkeleton.Find("HandleDummyL"), HAND_STRIKE}};
        else if (name == "hands")
            points = {{m_kSkeleton.Find("HandleDummyL"), HAND_STRIKE}, {m_kSkeleton.Find("HandleDummyR"), HAND_STRIKE}};
        else
            return false;
        for (const auto& point : points)
            if (point.first < 0)
                return false;
        if (out)
            *out = points;
        return true;
    }

    //--- posing

    static f32 Smooth(f32 t) { return t * t * (3.0f - 2.0f * t); }

    // The pose of a motion at a time, before grounding; lift is added after it.
    Pose PoseAt(const Motion& motion, f32 time, f32& lift, f32& bounce) const
    {
        lift = 0.0f;
        bounce = 0.0f;
        Pose pose = motion.m_kPose;
        const u32 count = u32(pose.size());
        if (motion.m_strKind == "still") {
            // Breathing: the spine and arms sway once a loop.
            const f32 s = std::sin(2.0f * PI * time / motion.m_fDuration);
            Bend(pose, Index("Bip01 Spine1"), 0, 1.5f * s);
            Bend(pose, Index("Bip01 L UpperArm"), 1, -1.0f * s);
            Bend(pose, Index("Bip01 R UpperArm"), 1, 1.0f * s);
            return pose;
        }
        if (motion.m_strKind == "layer")
            return pose;
        if (motion.m_strKind == "move") {
            f32 t0 = 0.0f, l0 = 0.0f;
            const Pose* p0 = &motion.m_kPose;
            for (const Key& key : motion.m_kKeys) {
                if (time <= key.m_fTime) {
                    const f32 w = Smooth((time - t0) / (key.m_fTime - t0));
                    for (u32 b = 0; b < count; ++b)
                        for (int a = 0; a < 3; ++a)
                            pose[b][a] = (*p0)[b][a] + ((key.m_kPose[b][a] - (*p0)[b][a]) * w);
                    lift = l0 + (key.m_fLift - l0) * w;
                    return pose;
                }
                t0 = key.m_fTime, l0 = key.m_fLift, p0 = &key.m_kPose;
            }
            pose = *p0;
            lift = l0;
            return pose;
        }
        // A gait: the legs swing in opposition about the axis across the direction of travel, the swinging leg's
        // knee bends, the arms swing against the legs, the body bobs twice a cycle.
        const f32 phase = 2.0f * PI * time / motion.m_fDuration;
        const f32 swing = motion.m_fSwing * std::sin(phase);
        const f32 swingSpeed = std::cos(phase);
        const bool sideways = motion.m_strDirection == "left" || motion.m_strDirection == "right";
        const f32 sign = motion.m_strDirection == "backward" || motion.m_strDirection == "right" ? -1.0f : 1.0f;
        const i32 thigh[2] = {Index("Bip01 L Thigh"), Index("Bip01 R Thigh")};
        const i32 calf[2] = {Index("Bip01 L Calf"), Index("Bip01 R Calf")};
        const i32 arm[2] = {Index("Bip01 L UpperArm"), Index("Bip01 R UpperArm")};
        for (int leg = 0; leg < 2; ++leg) {
            const f32 legSwing = leg == 0 ? swing : -swing;
            // The leg moving along the travel swings; its knee bends.
            const f32 travel = leg == 0 ? swingSpeed : -swingSpeed;
            if (sideways)
                Bend(pose, thigh[leg], 1, sign * legSwing);
            else
                Bend(pose, thigh[leg], 0, -sign * legSwing);
            Bend(pose, calf[leg], 0, motion.m_fKnee * std::max(0.0f, travel) * std::max(0.0f, travel));
            Bend(pose, arm[leg], 0,
                 sideways ? 0.0f : sign * motion.m_fArms * std::sin(phase) * (leg == 0 ? 1.0f : -1.0f));
        }
        Bend(pose, Index("Bip01 Spine"), 0, motion.m_fLean);
        bounce = motion.m_fBounce * (1.0f - std::cos(2.0f * phase)) * 0.5f;
        return pose;
    }

    i32 Index(const char* name) const { return m_kSkeleton.Find(name); }
    // Whether the bone is the top one or hangs beneath it.
    bool IsWithin(i32 bone, i32 top) const
    {
        for (u32 depth = 0; bone >= 0 && depth <= m_kSkeleton.m_kBones.size(); ++depth) {
            if (bone == top)
                return true;
            bone = m_kSkeleton.m_kBones[size_t(bone)].m_iParent;
        }
        return false;
    }
    // A skeleton may lack a bone the gaits bend: it is left out.
    static void Bend(Pose& pose, i32 bone, int axis, f32 degrees)
    {
        if (bone >= 0)
            pose[bone][axis] += degrees;
    }

    // The frame of a motion at a time: pose, root motion, and the height that puts the lowest point on the ground.
    Frame FrameAt(const Motion& motion, f32 time, bool ball) const
    {
        f32 lift = 0.0f, bounce = 0.0f;
        const Pose pose = PoseAt(motion, time, lift, bounce);
        Frame frame;
        const size_t count = m_kSkeleton.m_kBones.size();
        frame.m_kRotations.resize(count);
        frame.m_kTranslations.resize(count);
        for (size_t b = 0; b < count; ++b) {
            const f32* bind = m_kSkeleton.m_kBones[b].m_afBind;
            frame.m_kTranslations[b] = EnPoint3(bind[0], bind[1], bind[2]);
            frame.m_kRotations[b] = Rotation(pose[b]);
        }
        // Root motion on the accumulation root: the displacement along the travel and the turn, both at an even
        // rate, so that the accumulated speed is the action state's.
        const f32 u = time / motion.m_fDuration;
        f32 dx = motion.m_afDisplacement[0] * u, dy = motion.m_afDisplacement[1] * u, yaw = motion.m_fTurn * u;
        if (motion.m_strKind == "gait") {
            const f32 distance = motion.m_fSpeed * time;
            if (motion.m_strDirection == "forward")
                dy = -distance;
            else if (motion.m_strDirection == "backward")
                dy = distance;
            else if (motion.m_strDirection == "left")
                dx = distance;
            else
                dx = -distance;
        }
        frame.m_kTranslations[m_iAccum] = EnPoint3(dx, dy, 0.0f);
        frame.m_kRotations[m_iAccum] = Rotation(Euler{0.0f, 0.0f, yaw});
        if (ball) {
            // The ball rolls ahead of the feet, at the foot's height.
            const EnPoint3 ahead(0.0f, -0.45f - 0.1f * std::sin(2.0f * PI * u), 0.11f);
            frame.m_kTranslations[m_iBall] = ahead;
        }
        // Grounding: the lowest sole point, or a joint's body above it, comes to the ground.
        frame.m_kTranslations[m_iNonAccum] = EnPoint3(0.0f, 0.0f, 0.0f);
        const std::vector<EnTransform> world = WorldOf(m_kSkeleton, frame);
        f32 lowest = 1e9f;
        for (i32 foot : m_kFeet)
            for (const f32* point : {SOLE_HEEL, SOLE_TIP})
                lowest = std::min(lowest, PointOf(world[foot], point).m_fZ - world[m_iAccum].m_kTranslate.m_fZ);
        for (size_t b = 0; b < count; ++b)
            if (i32(b) != m_iAccum && i32(b) != m_iNonAccum && i32(b) != m_iBall && !m_kLegs.count(i32(b)))
                lowest = std::min(lowest, world[b].m_kTranslate.m_fZ - BODY_RADIUS);
        frame.m_kTranslations[m_iNonAccum] = EnPoint3(0.0f, 0.0f, lift + bounce - lowest);
        return frame;
    }

    //--- writing

    static std::vector<f32> SampleTimes(const Motion& motion)
    {
        const u32 intervals = std::max(1u, u32(std::lround(motion.m_fDuration * SAMPLES_PER_SECOND)));
        std::vector<f32> times;
        for (u32 k = 0; k <= intervals; ++k)
            times.push_back(k == intervals ? motion.m_fDuration : motion.m_fDuration * f32(k) / f32(intervals));
        for (const Contact& contact : motion.m_kContacts)
            times.push_back(contact.m_fTime);
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        return times;
    }

    static std::string BallPath(const std::string& path) { return path.substr(0, path.size() - 3) + "_BALL.kf"; }

    bool WriteSequence(const Motion& motion, bool ball, std::vector<OutputFile>& out)
    {
        const std::vector<f32> times = SampleTimes(motion);
        std::vector<Frame> frames;
        for (size_t k = 0; k < times.size(); ++k) {
            // A loop's last key is its first, exactly.
            const bool closing = motion.m_bLoop && k + 1 == times.size();
            frames.push_back(FrameAt(motion, closing ? 0.0f : times[k], ball));
            if (closing) {
                // The accumulation root keeps moving: its last key is where the cycle ends.
                const Frame end = FrameAt(motion, times[k], ball);
                frames.back().m_kTranslations[m_iAccum] = end.m_kTranslations[m_iAccum];
                frames.back().m_kRotations[m_iAccum] = end.m_kRotations[m_iAccum];
            }
        }
        std::string label = motion.m_strLabel;
        // A layer's and a move's variants are named by their files, so that each is told apart: the engine finds a
        // sequence by its name, and a variant named as its move would play the move's generic motion.
        if (label.empty() || motion.m_strKind == "layer" || motion.m_bNamedByFile) {
            const size_t slash = motion.m_strPath.find_last_of('\\');
            label = motion.m_strPath.substr(slash == std::string::npos ? 0 : slash + 1);
            label = label.substr(0, label.size() - 3);
        }
        EnPointer<EnSequenceData> sequence = new EnSequenceData(EnFixedString(label.c_str()), motion.m_fDuration,
                                                                motion.m_bLoop ? EnSequenceData::LOOP
                                                                               : EnSequenceData::CLAMP);
        const bool layer = motion.m_strKind == "layer";
        // An upper-body move plays over the body's own motion (sitting, walking): it moves the spine and what hangs
        // from it only, so it neither lifts a seated pelvis nor stops the legs.
        const std::vector<std::string> types = Words(motion.m_strType);
        const bool upper = motion.m_strKind == "move" && Index("Bip01 Spine") >= 0 &&
                           std::find(types.begin(), types.end(), "up_body") != types.end();
        // A layer moves its own bones only, so the body beneath it shows through; it carries no root motion.
        if (!layer && !upper)
            sequence->SetAccumRootName(EnFixedString(m_kSkeleton.m_kBones[m_iAccum].m_strName.c_str()));
        for (size_t b = 0; b < m_kSkeleton.m_kBones.size(); ++b) {
            if ((i32(b) == m_iBall && !ball) || (layer && !motion.m_kBones.count(i32(b))) ||
                (upper && !IsWithin(i32(b), Index("Bip01 Spine"))))
                continue;
            const EnEvaluator::IDTag tag(EnFixedString(m_kSkeleton.m_kBones[b].m_strName.c_str()), EnFixedString(),
                                         EnFixedString("EnTransformController"), EnFixedString(), EnFixedString());
            bool still = true;
            for (const Frame& frame : frames)
                still = still && frame.m_kRotations[b] == frames[0].m_kRotations[b] &&
                        frame.m_kTranslations[b] == frames[0].m_kTranslations[b];
            if (still) {
                EnQuatTransform value;
                value.SetTranslate(frames[0].m_kTranslations[b]);
                value.SetRotate(frames[0].m_kRotations[b]);
                value.SetScale(1.0f);
                auto* evaluator = new EnConstTransformEvaluator(value);
                evaluator->SetIDTag(tag);
                sequence->AddEvaluator(evaluator);
                continue;
            }
            auto* evaluator = new EnTransformEvaluator;
            evaluator->SetIDTag(tag);
            const u32 n = u32(frames.size());
            auto* positions = static_cast<EnPosKey*>(
                EnAnimationKey::GetCell(EnAnimationKey::POINT3_KEY, EnAnimationKey::LINEAR).m_pfnNewArray(n));
            auto* rotations = static_cast<EnRotKey*>(
                EnAnimationKey::GetCell(EnAnimationKey::ROTATION_KEY, EnAnimationKey::LINEAR).m_pfnNewArray(n));
            for (u32 k = 0; k < n; ++k) {
                positions[k].m_fTime = rotations[k].m_fTime = times[k];
                positions[k].m_kValue = frames[k].m_kTranslations[b];
                rotations[k].m_kQuat = frames[k].m_kRotations[b];
            }
            evaluator->SetPosKeys(positions, n, EnAnimationKey::LINEAR);
            evaluator->SetRotKeys(rotations, n, EnAnimationKey::LINEAR);
            EnQuatTransform pose;
            pose.SetScale(1.0f);
            evaluator->SetPoseValue(pose);
            sequence->AddEvaluator(evaluator);
        }
        sequence->SetTextKeys(TextKeys(motion, ball));
        EnStream stream;
        stream.AddTopObject(EnPointer<EnObject>(sequence.Get()));
        u8* buffer = nullptr;
        u32 size = 0;
        if (!stream.SaveToMemory(buffer, size)) {
            m_strError = "cannot save the sequence " + motion.m_strPath;
            return false;
        }
        OutputFile file;
        file.m_strPath = ball ? BallPath(motion.m_strPath) : motion.m_strPath;
        file.m_kBytes.assign(buffer, buffer + size);
        EnMemFree(buffer);
        out.push_back(std::move(file));
        return true;
    }

    EnTextKeyExtraData* TextKeys(const Motion& motion, bool ball) const
    {
        std::vector<std::pair<f32, std::string>> keys = {{0.0f, "start"}};
        if (motion.m_strKind == "gait") {
            // A foot lands when its leg stops swinging along the travel: the left at a quarter, the right at three.
            keys.push_back({motion.m_fDuration * 0.25f, "footstep_left"});
            keys.push_back({motion.m_fDuration * 0.75f, "footstep_right"});
            // Each footfall sounds: the person's sound definitions play "sound_step".
            keys.push_back({motion.m_fDuration * 0.25f, "sound_step"});
            keys.push_back({motion.m_fDuration * 0.75f, "sound_step"});
            if (motion.m_bMorph) {
                keys.push_back({0.0f, "morph:left"});
                keys.push_back({motion.m_fDuration * 0.5f, "morph:right"});
            }
        }
        for (const Contact& contact : motion.m_kContacts)
            keys.push_back({contact.m_fTime, "touchball"});
        for (const auto& text : motion.m_kTexts)
            keys.push_back(text);
        if (ball && motion.m_strKind == "gait")
            keys.push_back({motion.m_fDuration * 0.5f, "ball_touch_loop"});
        keys.push_back({motion.m_fDuration, "end"});
        std::stable_sort(keys.begin(), keys.end(),
                         [](const std::pair<f32, std::string>& a, const std::pair<f32, std::string>& b) {
                             return a.first < b.first;
                         });
        std::vector<EnTextKey> textKeys;
        for (const auto& key : keys)
            textKeys.emplace_back(key.first, EnFixedString(key.second.c_str()));
        return new EnTextKeyExtraData(textKeys.data(), u32(textKeys.size()));
    }

    static ZrXmlNode* Add(ZrXmlNode* parent, const char* name,
                          std::initializer_list<std::pair<const char*, std::string>> attributes)
    {
        ZrString16 key;
        key.FromUtf8(name);
        ZrRefPtr<ZrXmlNode> child = parent->AddChild(key);
        for (const auto& attribute : attributes) {
            ZrString16 attributeName;
            attributeName.FromUtf8(attribute.first);
            child->SetAttributeFromText(attributeName, attribute.second.c_str());
        }
        return child.Get();
    }

    static ZrRefPtr<ZrXmlNode> Config()
    {
        ZrString16 name;
        name.FromUtf8("config");
        return ZrXmlNode::CreateNode(nullptr, name);
    }

    static bool Append(void* context, const u8* bytes, u32 count)
    {
        auto* out = static_cast<std::vector<u8>*>(context);
        out->insert(out->end(), bytes, bytes + count);
        return true;
    }

    static void Emit(const std::string& path, const ZrXmlNode* root, std::vector<OutputFile>& out)
    {
        OutputFile file;
        file.m_strPath = path;
        ZrXmlNode::ExportDocument(&Append, &file.m_kBytes, root);
        out.push_back(std::move(file));
    }

    // The pin of a contact: its effector's point at the contact time, in the frame of the accumulation root at the
    // start of the motion.
    EnPoint3 PinOf(const Motion& motion, const Contact& contact) const
    {
        const Frame frame = FrameAt(motion, contact.m_fTime, false);
        const std::vector<EnTransform> world = WorldOf(m_kSkeleton, frame);
        std::vector<std::pair<i32, const f32*>> points;
        Effector(contact.m_strEffector, &points);
        EnPoint3 sum(0.0f, 0.0f, 0.0f);
        for (const auto& point : points)
            sum = sum + PointOf(world[point.first], point.second);
        return sum * (1.0f / f32(points.size()));
    }

    void WriteDocuments(std::vector<OutputFile>& out)
    {
        // AnimationsInfo.xml lists every animation file; the records of each file follow the motions' order.
        ZrRefPtr<ZrXmlNode> list = Config();
        for (const std::string& path : m_kFiles) {
            // A file of file-only motions (the fixed files) holds no record: it is neither listed nor written.
            if (std::none_of(m_kMotions.begin(), m_kMotions.end(), [&](const Motion& motion) {
                    return motion.m_strFile == path && !motion.m_strLabel.empty();
                }))
                continue;
            Add(list.Get(), "open", {{"path", path}});
            ZrRefPtr<ZrXmlNode> file = Config();
            for (const Motion& motion : m_kMotions)
                if (motion.m_strFile == path && !motion.m_strLabel.empty())
                    WriteRecord(file.Get(), motion);
            Emit(path, file.Get(), out);
        }
        Emit(ANIMATIONS_PATH, list.Get(), out);

        // Action states: every motion that names one, with its speeds.
        ZrRefPtr<ZrXmlNode> states = Config();
        for (const Motion& motion : m_kMotions) {
            if (!motion.m_bActionState || motion.m_strLabel.empty())
                continue;
            for (const std::string& name : motion.m_kActionStates) {
                ZrXmlNode* state = Add(states.Get(), "action_state", {{"name", name}});
                Add(state, "values",
                    {{"animation_name", motion.m_strLabel},
                     {"animation_type",
                      motion.m_strAnimationType.empty() ? motion.m_strKind : motion.m_strAnimationType},
                     {"speed_value", Number(motion.m_fSpeed)},
                     {"speed_value_with_ball", Number(motion.m_fBallSpeed)},
                     {"frequency_used",
                      motion.m_strFrequencyUsed.empty() ? motion.m_strLabel : motion.m_strFrequencyUsed}});
            }
        }
        Emit(ACTION_STATE_INFO_PATH, states.Get(), out);

        ZrRefPtr<ZrXmlNode> objects = Config();
        for (const ObjectInfo& object : m_kObjects) {
            ZrXmlNode* element = Add(objects.Get(), "object", {{"name", object.m_strName}});
            Add(element, "info",
                {{"path", object.m_strPath}, {"from_xml", object.m_strFromXml}, {"animated", object.m_strAnimated}});
        }
        Emit(OBJECTS_PATH, objects.Get(), out);

        // Ball interactions by type, then speed, in the order they first appear.
        ZrRefPtr<ZrXmlNode> ball = Config();
        std::vector<std::string> types;
        for (const Motion& motion : m_kMotions)
            for (const Contact& contact : motion.m_kContacts)
                if (std::find(types.begin(), types.end(), contact.m_strType) == types.end())
                    types.push_back(contact.m_strType);
        for (const std::string& type : types) {
            ZrXmlNode* typeNode = Add(ball.Get(), "type", {{"type", type}});
            std::vector<std::string> speeds;
            for (const Motion& motion : m_kMotions)
                for (const Contact& contact : motion.m_kContacts) {
                    if (contact.m_strType != type)
                        continue;
                    if (!contact.m_strHands.empty() && !typeNode->HasAttribute(ZrString16().FromUtf8(
                                                           "just_hands_animations")))
                        typeNode->SetAttributeFromText(ZrString16().FromUtf8("just_hands_animations"),
                                                       contact.m_strHands.c_str());
                    if (std::find(speeds.begin(), speeds.end(), contact.m_strSpeed) == speeds.end())
                        speeds.push_back(contact.m_strSpeed);
                }
            for (const std::string& speed : speeds) {
                ZrXmlNode* speedNode = Add(typeNode, "speed", {{"speed", speed}});
                for (const Motion& motion : m_kMotions)
                    for (const Contact& contact : motion.m_kContacts)
                        if (contact.m_strType == type && contact.m_strSpeed == speed)
                            WriteBallEntry(speedNode, motion, contact);
            }
        }
        Emit(BALL_INTERACTION_DATA_PATH, ball.Get(), out);
    }

    void WriteBallEntry(ZrXmlNode* parent, const Motion& motion, const Contact& contact) const
    {
        const EnPoint3 pin = PinOf(motion, contact);
        // Contact times are seconds at the base frequency. The database's pins and directions are forward and left
        // of the player: the skeleton faces -y with its left at +x.
        ZrXmlNode* entry = Add(parent, "animation",
                               {{"name", motion.m_strLabel},
                                {"time_to_touch_ball", Number(contact.m_fTime * m_fBaseFrequency)},
                                {"ball_pin_x", Number(0.0f - pin.m_fY)},
                                {"ball_pin_y", Number(pin.m_fX)},
                                {"ball_pin_z_max", Number(pin.m_fZ + contact.m_afReach[1])},
                                {"ball_pin_z_min", Number(pin.m_fZ - contact.m_afReach[0])},
                                {"group", contact.m_strGroup}});
        auto set = [entry](const char* name, const std::string& value) {
            if (!value.empty())
                entry->SetAttributeFromText(ZrString16().FromUtf8(name), value.c_str());
        };
        if (!contact.m_strHit.empty()) {
            f32 hit = 0.0f;
            Floats(contact.m_strHit, &hit, 1);
            set("time_to_hit_ball", Number(hit * m_fBaseFrequency));
        }
        set("side_or_foot", contact.m_strSide);
        set("used_just_with_ball", contact.m_strJustWithBall);
        if (contact.m_bInput) {
            set("ball_input_x", Number(0.0f - contact.m_afInput[1]));
            set("ball_input_y", Number(contact.m_afInput[0]));
        }
        set("ball_input_cone_angle", contact.m_strInputCone);
        if (contact.m_bOutput) {
            set("ball_output_x", Number(0.0f - contact.m_afOutput[1]));
            set("ball_output_y", Number(contact.m_afOutput[0]));
        }
        set("ball_output_cone_angle", contact.m_strOutputCone);
        set("target_distance", contact.m_strTargetDistance);
        set("distance_after_ball_control", contact.m_strDistanceAfterControl);
    }

    // A seated variant keeps the seated state unless the motion names where it leaves the person.
    static std::string RecordActionState(const Motion& motion, const std::string& state)
    {
        if (!motion.m_strRecordActionState.empty())
            return motion.m_strRecordActionState;
        if (!motion.m_bActionState && state.compare(0, 3, "sit") == 0)
            return "keep_same_state";
        return motion.m_strActionState;
    }

    void WriteRecord(ZrXmlNode* file, const Motion& motion) const
    {
        ZrXmlNode* animation = Add(file, "animation", {{"name", motion.m_strLabel}});
        for (const std::string& target : motion.m_kTargets) {
            const char* name = target == "people" ? "People" : target == "players" ? "Players" : "Goalkeepers";
            ZrXmlNode* targetNode = Add(animation, "target", {{"name", name}, {"type", motion.m_strType}});
            const std::vector<const char*> genders =
                target == "people" ? std::vector<const char*>{"male", "female", "kid"} : std::vector<const char*>{"male"};
            for (const char* gender : genders) {
                ZrXmlNode* genderNode = Add(targetNode, "gender", {{"name", gender}});
                for (const std::string& state : motion.m_kStates) {
                    ZrXmlNode* stateNode =
                        Add(genderNode, "character_state",
                            {{"name", state},
                             {"is_head_rotation_available", motion.m_strKind == "move" ? "NO" : "YES"},
                             {"is_facial_expression_available", "YES"},
                             {"is_animation_stoppable", motion.m_bLoop ? "YES" : "NO"},
                             {"action_state", RecordActionState(motion, state)}});
                    ZrXmlNode* sequence = Add(stateNode, "sequence",
                                              {{"is_looped", motion.m_bLoop ? "YES" : "NO"},
                                               {"blend_type", motion.m_bMorph ? "morph" : "blend"},
                                               {"ease_in_time", "0.2"},
                                               {"ease_out_time", "0.2"}});
                    if (!motion.m_strSkill.empty())
                        sequence->SetAttributeFromText(ZrString16().FromUtf8("skill"), motion.m_strSkill.c_str());
                    for (const Motion::Variant& variant : motion.m_kVariants)
                        Add(sequence, "path",
                            {{"name", variant.m_strName},
                             {"path", variant.m_strPath},
                             {"frequency", motion.m_strFrequency},
                             {"sequence_priority", std::to_string(motion.m_iPriority)},
                             {"sequence_weight", motion.m_strWeight}});
                    if (motion.m_kVariants.empty())
                        Add(sequence, "path",
                            {{"name", "generic"}, {"path", motion.m_strPath}, {"frequency", motion.m_strFrequency}});
                    for (const Motion::KeyedVariant& variant : motion.m_kKeyedVariants)
                        Add(sequence, "path",
                            {{"name", variant.m_strName}, {"path", variant.m_strPath}, {"frequency", motion.m_strFrequency}});
                    if (motion.m_bBall)
                        Add(sequence, "path",
                            {{"name", "ball"}, {"path", BallPath(motion.m_strPath)}, {"frequency", motion.m_strFrequency}});
                    for (const Motion::Call& call : motion.m_kCalls) {
                        ZrXmlNode* tag = Add(sequence, "tag",
                                             {{"name", call.m_strTag},
                                              {"info", "function"},
                                              {"object", call.m_strClass},
                                              {"extra_data", call.m_strMethod}});
                        if (!call.m_strArgument.empty()) {
                            ZrString16 special;
                            special.FromUtf8("special");
                            tag->SetAttributeFromText(special, call.m_strArgument.c_str());
                        }
                    }
                    // The AI plays the next animation of a chain (sitting down, then sitting) when this one ends.
                    if (!motion.m_strSwitchTo.empty())
                        Add(Add(stateNode, "post-condition", {}), "condition",
                            {{"name", "switch_to_animation"}, {"type", motion.m_strSwitchTo}});
                }
            }
        }
    }

    const Skeleton& m_kSkeleton;
    std::string& m_strError;
    f32 m_fBaseFrequency = 1.0f;
    i32 m_iAccum = -1, m_iNonAccum = -1, m_iBall = -1;
    std::vector<i32> m_kFeet;
    std::set<i32> m_kLegs;
    std::map<std::string, Pose> m_kPoses;
    std::vector<ObjectInfo> m_kObjects;
    std::vector<std::string> m_kFiles;
    std::vector<Prop> m_kProps;
    std::vector<Motion> m_kMotions;
    std::set<std::string> m_kPaths, m_kLabels;
};

ZrRefPtr<ZrXmlNode> Parse(const std::string& text, std::string& error)
{
    return ZrToolParseDescription(reinterpret_cast<const u8*>(text.data()), u32(text.size()), error);
}

bool ReadBones(const ZrXmlNode* node, i32 parent, Skeleton& out, std::string& error)
{
    Bone bone;
    if (Name(node) != "node" || !CheckAttributes(node, {"name", "translation"}, error) ||
        !Attribute(node, "name", bone.m_strName) || bone.m_strName.empty())
        return Fail(error, node, "a skeleton holds <node name translation> only");
    if (out.Find(bone.m_strName) >= 0)
        return Fail(error, node, "two bones of one name");
    bone.m_iParent = parent;
    if (!FloatsAttribute(node, "translation", bone.m_afBind, 3, false, error))
        return false;
    if (out.m_kBones.size() >= 256)
        return Fail(error, node, "a skeleton has at most 256 bones");
    out.m_kBones.push_back(bone);
    const i32 self = i32(out.m_kBones.size() - 1);
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        if (!ReadBones(node->GetChild(i), self, out, error))
            return false;
    return true;
}
} // namespace

i32 Skeleton::Find(const std::string& name) const
{
    for (size_t i = 0; i < m_kBones.size(); ++i)
        if (m_kBones[i].m_strName == name)
            return i32(i);
    return -1;
}

bool ReadSkeleton(const std::string& text, Skeleton& out, std::string& error)
{
    out.m_kBones.clear();
    ZrRefPtr<ZrXmlNode> root = Parse(text, error);
    if (!root)
        return false;
    if (Name(root.Get()) != "skeleton" || root->GetAttributeCount() != 0 || root->GetChildCount() != 1)
        return Fail(error, root.Get(), "the root element must be <skeleton> holding one tree");
    return ReadBones(root->GetChild(0), -1, out, error);
}

bool Build(const Skeleton& skeleton, const std::string& motions, std::vector<OutputFile>& out, std::string& error)
{
    out.clear();
    ZrRefPtr<ZrXmlNode> root = Parse(motions, error);
    if (!root)
        return false;
    Builder builder(skeleton, error);
    if (!builder.Read(root.Get()) || !builder.Write(out)) {
        out.clear();
        return false;
    }
    return true;
}
} // namespace ZrAnimDescription
