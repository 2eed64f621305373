// ZrIds: the animation database's instance, the readers of its four documents and its look-ups. The documents are
// outside input (user-replaceable archives): every reader bounds what it keeps and reports a bad element once.
#include "animation/ZrIds.h"

#include "animation/ZrIdsSettings.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cmath>
#include <string>

namespace
{
ZrIds* s_pIds = nullptr;

constexpr f32 UNSET = 3.4028235e38f;
// What one document may hold: far above what the game's data needs, low enough that a damaged file cannot exhaust
// memory through the tables.
constexpr u32 MAX_ELEMENTS = 1u << 16;

std::string Narrow(const ZrStringBase16& text)
{
    std::string out;
    out.reserve(text.Length());
    for (u32 i = 0; i < text.Length(); ++i)
        out.push_back(char(text.CStr()[i]));
    return out;
}

// Whether the UTF-16 text is exactly the ASCII name; no copy, since the readers compare every element and attribute.
bool Equals(const ZrStringBase16& text, const char* name)
{
    const char16_t* units = text.CStr();
    const u32 length = text.Length();
    u32 i = 0;
    for (; i < length && name[i]; ++i)
        if (units[i] != char16_t(u8(name[i])))
            return false;
    return i == length && !name[i];
}

bool IsNamed(const ZrXmlNode* node, const char* name) { return Equals(node->GetName(), name); }

const ZrString16* Find(const ZrXmlNode* node, const char* name)
{
    for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
        const ZrXmlNode::Attribute* attribute = node->GetAttributeAt(i);
        if (Equals(attribute->m_strName, name))
            return &attribute->m_strValue;
    }
    return nullptr;
}

// Each unit cut to 8 bits, hashed as the label of that text.
ZrLabel8 LabelOf(const ZrStringBase16& text)
{
    char buffer[256];
    if (text.Length() >= sizeof buffer)
        return ZrLabel8(Narrow(text).c_str());
    u32 n = 0;
    for (; n < text.Length() && text.CStr()[n]; ++n)
        buffer[n] = char(text.CStr()[n]);
    return ZrLabel8::FromValue(ZrLabel8::HashNameN(buffer, n));
}

bool Label(const ZrXmlNode* node, const char* name, ZrLabel8& out)
{
    const ZrString16* value = Find(node, name);
    if (!value)
        return false;
    out = LabelOf(*value);
    return true;
}

ZrLabel8 LabelOr(const ZrXmlNode* node, const char* name, const char* fallback)
{
    ZrLabel8 label(fallback);
    Label(node, name, label);
    return label;
}

// "YES" or "NO"; any other text logs and gives false.
bool Bool(const ZrXmlNode* node, const char* name, bool fallback)
{
    const ZrString16* value = Find(node, name);
    if (!value)
        return fallback;
    if (Equals(*value, "YES"))
        return true;
    if (!Equals(*value, "NO"))
        ZR_LOG_ERROR("Animation has wrong bool value!\n");
    return false;
}

bool Float(const ZrXmlNode* node, const char* name, f32& out)
{
    const ZrString16* value = Find(node, name);
    if (!value)
        return false;
    const char16_t* cursor = value->CStr();
    f32 parsed = 0.0f;
    if (!ZrParseFloat16(&cursor, &parsed))
        return false;
    out = parsed;
    return true;
}

f32 FloatOr(const ZrXmlNode* node, const char* name, f32 fallback)
{
    Float(node, name, fallback);
    return fallback;
}

// A number without a sign that fits in 32 bits, else the default.
i32 IntegerOr(const ZrXmlNode* node, const char* name, i32 fallback)
{
    const ZrString16* value = Find(node, name);
    if (!value || value->Length() == 0 || value->CStr()[0] < u'0' || value->CStr()[0] > u'9')
        return fallback;
    const char16_t* cursor = value->CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger16(&cursor, &magnitude, &negative, 10) || negative || magnitude > 0xFFFFFFFFull)
        return fallback;
    return i32(u32(magnitude));
}

ZrString8 Text(const ZrXmlNode* node, const char* name)
{
    const ZrString16* value = Find(node, name);
    return value ? ZrString8(Narrow(*value).c_str()) : ZrString8();
}

bool Fail(const char* message)
{
    ZR_LOG_ERROR("%s", message);
    return false;
}

bool CheckRoot(const ZrXmlNode* root)
{
    if (!root)
        return false;
    if (!IsNamed(root, "config")) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <config />\n", Narrow(root->GetName()).c_str());
        return false;
    }
    return root->GetChildCount() <= MAX_ELEMENTS;
}

ZrRefPtr<ZrXmlNode> Document(const ZrStringBase16& path)
{
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = manager ? manager->GetDocument(ZrPath(path)) : ZrRefPtr<ZrXmlNode>();
    if (!root)
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", Narrow(path).c_str(), ZrXmlDocManager::GetLastFormatError());
    return root;
}

// The database reads the base frequency by its key: its declaration lives with the game's tunables.
f32 BaseFrequency()
{
    f32 value = 1.0f;
    if (ZrSettings::Find("ZR_CHARACTER_BASE_FREQ"))
        ZrSettings::GetFloat("ZR_CHARACTER_BASE_FREQ", 1, &value);
    return value;
}

bool ReadConditions(const ZrXmlNode* holder, std::vector<ZrIds::Condition>& out)
{
    for (u32 i = 0; i < holder->GetChildCount(); ++i) {
        const ZrXmlNode* element = holder->GetChild(i);
        if (!IsNamed(element, "condition"))
            continue;
        ZrIds::Condition condition;
        if (!Label(element, "name", condition.m_kName))
            return Fail("Condition has no type!\n");
        condition.m_kType = LabelOr(element, "type", "");
        condition.m_kInfo = LabelOr(element, "info", "");
        condition.m_strNodeName = Text(element, "node_name");
        out.push_back(condition);
    }
    return true;
}

bool ReadSequence(const ZrXmlNode* element, f32 baseFrequency, ZrIds::AnimationStep& step)
{
    step.m_bLooped = Bool(element, "is_looped", false);
    const ZrLabel8 blend = LabelOr(element, "blend_type", "blend");
    step.m_fEaseInTime = FloatOr(element, "ease_in_time", 0.0f);
    step.m_fEaseOutTime = FloatOr(element, "ease_out_time", 0.0f);
    step.m_kSkill = LabelOr(element, "skill", "");
    step.m_kSpecial = LabelOr(element, "special", "");
    for (u32 i = 0; i < element->GetChildCount(); ++i) {
        const ZrXmlNode* child = element->GetChild(i);
        if (IsNamed(child, "path")) {
            ZrLabel8 name;
            if (!Label(child, "name", name))
                return Fail("path has no name!\n");
            const ZrString16* path = Find(child, "path");
            if (!path)
                return Fail("Animation has no path!\n");
            ZrIds::SequenceEntry entry;
            entry.m_kFile = ZrPath(*path);
            entry.m_kInfo = LabelOr(child, "info", "");
            entry.m_fWeight = FloatOr(child, "sequence_weight", 1.0f);
            entry.m_iPriority = IntegerOr(child, "sequence_priority", 0);
            if (Find(child, "sequence_start_time") && !Float(child, "sequence_start_time", entry.m_fStartTime))
                entry.m_strStartTime = Text(child, "sequence_start_time");
            entry.m_kBlendType = LabelOr(child, "blend_type", "");
            if (!Find(child, "blend_type"))
                entry.m_kBlendType = blend;
            entry.m_fEaseInTime = FloatOr(child, "ease_in_time", UNSET);
            // The default is the base frequency itself, a given value is divided by it.
            f32 frequency = 0.0f;
            entry.m_fFrequency = Float(child, "frequency", frequency) ? frequency / baseFrequency : baseFrequency;
            entry.m_strRelatedTag = Text(child, "sequence_tag_related_tag");
            entry.m_fDuration = FloatOr(child, "sequence_duration", UNSET);
            entry.m_bTimeReference = Bool(child, "time_reference", true);
            entry.m_bHighHeels = Text(child, "heels_type") == ZrString8("high_heels");
            if (step.m_kEntries.size() >= MAX_ELEMENTS)
                return Fail("Animation has too many paths!\n");
            step.m_kEntries.emplace_back(name, entry);
        } else if (IsNamed(child, "tag")) {
            const ZrString16* name = Find(child, "name");
            if (!name)
                return Fail("path has no name!\n");
            ZrIds::TagEntry tag;
            tag.m_kInfo = LabelOr(child, "info", "");
            tag.m_kObject = LabelOr(child, "object", "");
            tag.m_kCharacterDummy = LabelOr(child, "character_dummy", "");
            tag.m_kSpecial = LabelOr(child, "special", "");
            tag.m_kExtraData = LabelOr(child, "extra_data", "");
            tag.m_strObjectNode = Text(child, "object_node");
            tag.m_iIndex = IntegerOr(child, "index", 0);
            if (step.m_kTags.size() >= MAX_ELEMENTS)
                return Fail("Animation has too many tags!\n");
            step.m_kTags.emplace_back(ZrString8(Narrow(*name).c_str()), tag);
        }
    }
    return true;
}

bool ReadState(const ZrXmlNode* element, u32 flags, f32 baseFrequency, ZrIds::AnimationRecord& record)
{
    record.m_uFlags = flags;
    record.m_bHeadRotationAvailable = Bool(element, "is_head_rotation_available", false);
    record.m_bFacialExpressionAvailable = Bool(element, "is_facial_expression_available", false);
    record.m_bAnimationStoppable = Bool(element, "is_animation_stoppable", false);
    record.m_bUpBodyAnimationDisabled = Bool(element, "disable_up_body_animation", false);
    record.m_kActionState = LabelOr(element, "action_state", "standing");
    const ZrLabel8 repeat("repeat_sequence");
    for (u32 i = 0; i < element->GetChildCount(); ++i) {
        const ZrXmlNode* child = element->GetChild(i);
        if (IsNamed(child, "sequence")) {
            ZrIds::AnimationStep step;
            if (!ReadSequence(child, baseFrequency, step))
                return Fail("Animation failed to load a sequence!\n");
            record.m_bLoops = record.m_bLoops || step.m_bLooped || step.m_kSpecial == repeat;
            if (record.m_kSteps.size() >= MAX_ELEMENTS)
                return Fail("Animation has too many sequences!\n");
            record.m_kSteps.push_back(std::move(step));
        } else if (IsNamed(child, "pre-condition")) {
            if (!ReadConditions(child, record.m_kPreConditions))
                return Fail("Animation failed to load an animation pre-condition!\n");
        } else if (IsNamed(child, "post-condition")) {
            if (!ReadConditions(child, record.m_kPostConditions))
                return Fail("Animation failed to load an animation post-condition!\n");
        }
    }
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// instance
//-----------------------------------------------------------------------------

namespace
{
void BuildIds(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrIds::Instance>(type, "Instance");
    ZrRttiRegisterMethod<ZrIds, &ZrIds::Create>(type, "LoadAnimations");
    ZrRttiRegisterMethod<ZrIds, &ZrIds::AreAnimationsLoaded>(type, "AreAnimationsLoaded");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrIds, "ZrIds", ZrRttiVirtualObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrIds,
                             ZR_RTTI_FLAGS_NEVER_CREATED, BuildIds)

ZrIds* ZrIds::CreateInstance()
{
    if (s_pIds)
        return nullptr;
    s_pIds = new ZrIds();
    return s_pIds;
}

void ZrIds::DestroyInstance()
{
    delete s_pIds;
    s_pIds = nullptr;
}

ZrIds* ZrIds::Instance()
{
    return s_pIds;
}

ZrIds::ZrIds()
    : m_kDragStart(u"Anim\\Common\\DragNDrop\\DRAG_S_N_0_0_0.kf"),
      m_kDragLoop(u"Anim\\Common\\DragNDrop\\DRAG_0_N_0_0_0.kf"), m_kDrop(u"Anim\\Common\\DragNDrop\\DROP_0_N_0_0_0.kf"),
      m_kDropEnd(u"Anim\\Common\\DragNDrop\\DROP_E_N_0_0_0.kf"),
      m_kCameramanTurnStartLeft(u"Anim\\PressConference\\Cameraman\\TURNCAM_S_N_0_0_LS.kf"),
      m_kCameramanTurnEndLeft(u"Anim\\PressConference\\Cameraman\\TURNCAM_E_N_0_0_LS.kf"),
      m_kCameramanTurnStartRight(u"Anim\\PressConference\\Cameraman\\TURNCAM_S_N_0_0_RS.kf"),
      m_kCameramanTurnEndRight(u"Anim\\PressConference\\Cameraman\\TURNCAM_E_N_0_0_RS.kf"),
      m_kCameramanSecondTurnStartLeft(u"Anim\\PressConference\\Cameraman\\TURNCAMS_S_N_0_0_LS.kf"),
      m_kCameramanSecondTurnEndLeft(u"Anim\\PressConference\\Cameraman\\TURNCAMS_E_N_0_0_LS.kf")
{
}

ZrIds::~ZrIds() = default;

u32 ZrIds::ParseFlags(const ZrStringBase16& text)
{
    static const struct
    {
        const char* m_pcWord;
        u32 m_uBit;
    } words[] = {{"stance", 0x1},
                 {"side_movement", 0x2},
                 {"backward_movement", 0x4},
                 {"turn", 0x8},
                 {"forced", 0x10},
                 {"random", 0x20},
                 {"up_body", 0x40},
                 {"idle_action", 0x80},
                 {"state_not_stoppable", 0x100},
                 {"fall", 0x200},
                 {"kick_ball", 0x400},
                 {"kick_ball_foot", 0x800},
                 {"kick_ball_chest", 0x1000},
                 {"kick_ball_head", 0x2000},
                 {"kick_ball_hand", 0x4000},
                 {"control_ball", 0x8000},
                 {"control_ball_foot", 0x10000},
                 {"control_ball_chest", 0x20000},
                 {"save_ball", 0x40000},
                 {"save_ball_cross", 0x80000},
                 {"random_sequence", 0x100000}};
    const std::string narrow = Narrow(text);
    u32 flags = 0;
    for (const auto& word : words)
        if (narrow.find(word.m_pcWord) != std::string::npos)
            flags |= word.m_uBit;
    return flags;
}

//-----------------------------------------------------------------------------
// loading
//-----------------------------------------------------------------------------

void ZrIds::Create()
{
    ++m_uLoadRequests;
    const f32 base = BaseFrequency();
    m_kAnimations.clear();
    if (!LoadAnimations(base)) {
        ZR_LOG_ERROR("ZrIds::Create(), xml file not found!\n");
        return;
    }
    m_kActionStates.clear();
    ZrRefPtr<ZrXmlNode> states = Document(g_kIdsActionStateInfoPath);
    if (!LoadActionStates(states.Get()))
        ZR_LOG_ERROR("ZrIds::Create(), xml file not found!\n");
    m_kObjects.clear();
    ZrRefPtr<ZrXmlNode> objects = Document(g_kIdsObjectsPath);
    if (!LoadObjects(objects.Get())) {
        ZR_LOG_ERROR("ZrIds::Create(), xml file not found!\n");
        return;
    }
    m_kBallGroups.clear();
    ZrRefPtr<ZrXmlNode> ball = Document(g_kIdsBallInteractionDataPath);
    if (!LoadBallInteractions(ball.Get(), base))
        ZR_LOG_ERROR("ZrIds::Create(), xml file not found!\n");
}

bool ZrIds::LoadAnimations(f32 baseFrequency)
{
    ZrRefPtr<ZrXmlNode> list = Document(g_kIdsAnimationsPath);
    if (!CheckRoot(list.Get()))
        return false;
    std::vector<ZrString16> paths;
    for (u32 i = 0; i < list->GetChildCount(); ++i) {
        const ZrXmlNode* open = list->GetChild(i);
        if (!IsNamed(open, "open"))
            continue;
        const ZrString16* path = Find(open, "path");
        if (!path)
            return Fail("File has no path!\n");
        paths.push_back(*path);
    }
    // The last listed first: an earlier file's definitions win.
    for (size_t i = paths.size(); i-- > 0;) {
        ZrRefPtr<ZrXmlNode> file = Document(paths[i]);
        if (!LoadAnimationFile(file.Get(), baseFrequency)) {
            ZR_LOG_ERROR("Unable to open file %s\n", Narrow(paths[i]).c_str());
            return false;
        }
    }
    BuildFrequencyFactors();
    return true;
}

bool ZrIds::LoadAnimationFile(const ZrXmlNode* root, f32 baseFrequency)
{
    if (!CheckRoot(root))
        return false;
    for (u32 a = 0; a < root->GetChildCount(); ++a) {
        const ZrXmlNode* animation = root->GetChild(a);
        if (!IsNamed(animation, "animation"))
            continue;
        ZrLabel8 name;
        if (!Label(animation, "name", name))
            return Fail("Animation has no name!\n");
        for (u32 t = 0; t < animation->GetChildCount(); ++t) {
            const ZrXmlNode* target = animation->GetChild(t);
            if (!IsNamed(target, "target"))
                continue;
            ZrLabel8 targetName;
            if (!Label(target, "name", targetName))
                return Fail("Target has no name!\n") || Fail("Animation failed to load a target type!\n");
            const ZrString16* type = Find(target, "type");
            const u32 flags = type ? ParseFlags(*type) : 0;
            for (u32 g = 0; g < target->GetChildCount(); ++g) {
                const ZrXmlNode* gender = target->GetChild(g);
                if (!IsNamed(gender, "gender"))
                    continue;
                ZrLabel8 genderName;
                if (!Label(gender, "name", genderName)) {
                    Fail("Gender has no name!\n");
                    Fail("Animation failed to load a gender type!\n");
                    return Fail("Animation failed to load a target type!\n");
                }
                for (u32 s = 0; s < gender->GetChildCount(); ++s) {
                    const ZrXmlNode* state = gender->GetChild(s);
                    if (!IsNamed(state, "character_state"))
                        continue;
                    ZrLabel8 stateName;
                    AnimationRecord record;
                    const bool named = Label(state, "name", stateName);
                    if (!named)
                        Fail("Character state has no name!\n");
                    if (!named || !ReadState(state, flags, baseFrequency, record)) {
                        Fail("Animation failed to load a character state type!\n");
                        Fail("Animation failed to load a gender type!\n");
                        return Fail("Animation failed to load a target type!\n");
                    }
                    m_kAnimations[name.Hash()][targetName.Hash()][genderName.Hash()][stateName.Hash()] =
                        std::move(record);
                }
            }
        }
    }
    return true;
}

bool ZrIds::LoadActionStates(const ZrXmlNode* root)
{
    if (!CheckRoot(root))
        return false;
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        const ZrXmlNode* element = root->GetChild(i);
        if (!IsNamed(element, "action_state"))
            continue;
        ZrLabel8 name;
        if (!Label(element, "name", name))
            return Fail("Action state has no name!\n");
        ActionStateInfo info;
        for (u32 v = 0; v < element->GetChildCount(); ++v) {
            const ZrXmlNode* values = element->GetChild(v);
            if (!IsNamed(values, "values"))
                return Fail("invalid chindren tag for ActionState!\n");
            if (!Label(values, "animation_name", info.m_kAnimationName))
                return Fail("ActionState has no animation name!\n");
            if (!Label(values, "animation_type", info.m_kAnimationType))
                return Fail("ActionState has wrong attribute animation_type!\n");
            if (!Float(values, "speed_value", info.m_fSpeedValue))
                return Fail("ActionState has wrong attribute speed_value!\n");
            info.m_fSpeedValueWithBall = FloatOr(values, "speed_value_with_ball", info.m_fSpeedValue);
            if (!Label(values, "frequency_used", info.m_kFrequencyUsed))
                return Fail("ActionState has wrong attribute frequency_used!\n");
        }
        m_kActionStates[name.Hash()] = info;
    }
    return true;
}

bool ZrIds::LoadObjects(const ZrXmlNode* root)
{
    if (!CheckRoot(root))
        return false;
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        const ZrXmlNode* element = root->GetChild(i);
        if (!IsNamed(element, "object"))
            continue;
        ZrLabel8 name;
        if (!Label(element, "name", name))
            return Fail("Object has no name!\n");
        ObjectInfo info;
        for (u32 c = 0; c < element->GetChildCount(); ++c) {
            const ZrXmlNode* child = element->GetChild(c);
            if (!IsNamed(child, "info"))
                return Fail("invalid chindren tag for object!\n");
            const ZrString16* path = Find(child, "path");
            if (!path)
                return Fail("Object has no path!\n");
            info.m_kFile = ZrPath(*path);
            if (!Find(child, "from_xml"))
                return Fail("Object has wrong attribute from_xml!\n");
            info.m_bFromXml = Bool(child, "from_xml", false);
            if (!Find(child, "animated"))
                return Fail("Object has wrong attribute animated!\n");
            info.m_bAnimated = Bool(child, "animated", false);
        }
        m_kObjects[name.Hash()] = info;
    }
    return true;
}

bool ZrIds::LoadBallInteractions(const ZrXmlNode* root, f32 baseFrequency)
{
    if (!CheckRoot(root))
        return false;
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        const ZrXmlNode* type = root->GetChild(i);
        if (!IsNamed(type, "type"))
            continue;
        ZrLabel8 typeName;
        if (!Label(type, "type", typeName))
            return Fail("type name not valid!\n");
        const bool handsOnly = Bool(type, "just_hands_animations", false);
        for (u32 s = 0; s < type->GetChildCount(); ++s) {
            const ZrXmlNode* speed = type->GetChild(s);
            if (!IsNamed(speed, "speed"))
                continue;
            BallInteractionGroup group;
            group.m_kType = typeName;
            group.m_bHandsOnly = handsOnly;
            if (!Label(speed, "speed", group.m_kSpeed))
                return Fail("Speed name not valid!\n");
            if (m_kBallGroups.size() >= MAX_ELEMENTS)
                return Fail("Too many ball interaction groups!\n");
            m_kBallGroups.push_back(group);
            for (u32 a = 0; a < speed->GetChildCount(); ++a) {
                const ZrXmlNode* element = speed->GetChild(a);
                if (!IsNamed(element, "animation"))
                    continue;
                BallAnimation animation;
                if (!Label(element, "name", animation.m_kName))
                    return Fail("name tag not found!\n");
                if (!Float(element, "time_to_touch_ball", animation.m_fTimeToTouchBall))
                    return Fail("time_to_touch_ball tag not found!\n");
                animation.m_fTimeToTouchBall /= baseFrequency;
                animation.m_fTimeToHitBall = FloatOr(element, "time_to_hit_ball", -1.0f) / baseFrequency;
                if (!Float(element, "ball_pin_x", animation.m_fBallPinX))
                    return Fail("ball_pin_x tag not found!\n");
                if (!Float(element, "ball_pin_y", animation.m_fBallPinY))
                    return Fail("ball_pin_y tag not found!\n");
                if (!Float(element, "ball_pin_z_max", animation.m_fBallPinZMax))
                    return Fail("ball_pin_z_max tag not found!\n");
                if (!Float(element, "ball_pin_z_min", animation.m_fBallPinZMin))
                    return Fail("ball_pin_z_min tag not found!\n");
                animation.m_fDistanceAfterBallControl = FloatOr(element, "distance_after_ball_control", 0.0f);
                animation.m_bAbsoluteValue = Bool(element, "is_absolute_value", false);
                if (!Label(element, "group", animation.m_kGroup))
                    return Fail("group tag not found!\n");
                animation.m_kSideOrFoot = LabelOr(element, "side_or_foot", "none");
                animation.m_bUsedJustWithBall = Bool(element, "used_just_with_ball", false);
                // A direction is taken only whole, and then at unit length.
                for (const auto& direction : {std::make_pair("ball_input", &animation.m_kBallInput),
                                              std::make_pair("ball_output", &animation.m_kBallOutput)}) {
                    f32 x = 0.0f, y = 0.0f;
                    const std::string base = direction.first;
                    if (!Float(element, (base + "_x").c_str(), x) || !Float(element, (base + "_y").c_str(), y))
                        continue;
                    const f32 length = std::sqrt(x * x + y * y);
                    if (length > 0.0f && std::isfinite(length))
                        *direction.second = ZrVec3(x / length, y / length, 0.0f);
                }
                animation.m_fInputConeAngle = FloatOr(element, "ball_input_cone_angle", 360.0f);
                animation.m_fOutputConeAngle = FloatOr(element, "ball_output_cone_angle", 360.0f);
                animation.m_fTargetDistance = FloatOr(element, "target_distance", UNSET);
                animation.m_bSkipInPointComputation = Bool(element, "skip_in_point_computation", false);
                if (animation.m_fBallPinZMax > m_fMaxBallPinZ)
                    m_fMaxBallPinZ = animation.m_fBallPinZMax;
                if (!handsOnly && animation.m_fBallPinZMax > m_fMaxBallPinZWithoutHands)
                    m_fMaxBallPinZWithoutHands = animation.m_fBallPinZMax;
                if (m_kBallGroups.back().m_kAnimations.size() >= MAX_ELEMENTS)
                    return Fail("Too many ball interaction animations!\n");
                m_kBallGroups.back().m_kAnimations.push_back(animation);
            }
        }
    }
    return true;
}

void ZrIds::BuildFrequencyFactors()
{
    static const char* const states[IDS_LOCOMOTION_COUNT] = {
        "standing",           "walking",           "slowrunning",          "running",
        "sprinting",          "walking_side_left", "walking_side_right",   "slowrunning_side_left",
        "slowrunning_side_right", "running_side_left", "running_side_right", "walking_backward",
        "slowrunning_backward", "running_backward"};
    m_kFrequencyFactors.clear();
    for (u32 i = 0; i < IDS_LOCOMOTION_COUNT; ++i) {
        FrequencyFactor factor;
        const AnimationRecord* record =
            FindRecord(g_akIdsLocomotionActions[i], ZrLabel8("People"), ZrLabel8("male"), ZrLabel8("standing"));
        // Without the record, its first step or its generic entry the factors stay 1.0.
        if (record && !record->m_kSteps.empty()) {
            const AnimationStep& step = record->m_kSteps.front();
            const std::vector<const SequenceEntry*> generic = step.FindEntries(ZrLabel8("generic"));
            const std::vector<const SequenceEntry*> ball = step.FindEntries(ZrLabel8("ball"));
            if (!generic.empty())
                factor.m_fFrequency = generic.front()->m_fFrequency;
            if (!ball.empty())
                factor.m_fFrequencyWithBall = ball.front()->m_fFrequency;
        }
        m_kFrequencyFactors[ZrLabel8(states[i]).Hash()] = factor;
    }
}

//-----------------------------------------------------------------------------
// queries
//-----------------------------------------------------------------------------

bool ZrIds::AreAnimationsLoaded() const
{
    return !m_kAnimations.empty() && !m_kActionStates.empty() && !m_kObjects.empty() && !m_kBallGroups.empty();
}

std::vector<const ZrIds::SequenceEntry*> ZrIds::AnimationStep::FindEntries(ZrLabel8 label) const
{
    std::vector<const SequenceEntry*> found;
    for (const auto& entry : m_kEntries)
        if (entry.first == label)
            found.push_back(&entry.second);
    return found;
}

const ZrIds::TargetTable* ZrIds::FindAnimation(ZrLabel8 animation) const
{
    const auto found = m_kAnimations.find(animation.Hash());
    return found == m_kAnimations.end() ? nullptr : &found->second;
}

const ZrIds::AnimationRecord* ZrIds::FindRecord(ZrLabel8 animation, ZrLabel8 target, ZrLabel8 gender,
                                                ZrLabel8 state) const
{
    const TargetTable* targets = FindAnimation(animation);
    if (!targets)
        return nullptr;
    const auto genders = targets->find(target.Hash());
    if (genders == targets->end())
        return nullptr;
    const auto states = genders->second.find(gender.Hash());
    if (states == genders->second.end())
        return nullptr;
    const auto record = states->second.find(state.Hash());
    return record == states->second.end() ? nullptr : &record->second;
}

const ZrIds::ActionStateInfo* ZrIds::FindActionState(ZrLabel8 state) const
{
    const auto found = m_kActionStates.find(state.Hash());
    return found == m_kActionStates.end() ? nullptr : &found->second;
}

const ZrIds::ObjectInfo* ZrIds::FindObject(ZrLabel8 object) const
{
    const auto found = m_kObjects.find(object.Hash());
    return found == m_kObjects.end() ? nullptr : &found->second;
}

const std::vector<ZrIds::BallAnimation>* ZrIds::FindBallInteractionAnimations(ZrLabel8 type, ZrLabel8 speed) const
{
    const ZrLabel8 wanted = speed == ZrLabel8("") ? ZrLabel8("standing") : speed;
    for (const BallInteractionGroup& group : m_kBallGroups)
        if (group.m_kType == type && group.m_kSpeed == wanted)
            return &group.m_kAnimations;
    return nullptr;
}

f32 ZrIds::GetFrequencyFactor(ZrLabel8 state, bool withBall)
{
    // An unknown label gets neutral factors rather than values nothing set.
    const FrequencyFactor& factor = m_kFrequencyFactors.try_emplace(state.Hash()).first->second;
    return withBall ? factor.m_fFrequencyWithBall : factor.m_fFrequency;
}

bool ZrIds::GetAiComponentClassName(ZrLabel8 label, ZrString8& out)
{
    for (const char* name : {"ZrPersonAiComponent", "ZrPlayerAiComponent", "ZrCoachAiComponent"})
        if (label == ZrLabel8(name)) {
            out = name;
            return true;
        }
    ZR_LOG_ERROR("Class type not specified.\n");
    return false;
}
