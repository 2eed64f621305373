// ZrPositionsTool: the zrpositions command; writes the match players' positions file (a header, then one row of 31
// fields for every role, side and adjust) and the throw-in positions file (a header, then rows by ascending ball
// position, 19 fields each) from the hand-written shape description, the same bytes for the same description.
// Nothing is written unless the whole description reads; each file goes through a temporary name.
//
// zrpositions DESCRIPTION.xml OUTDIR
#include "core/ZrString.h"
#include "core/ZrText.h"
#include "tools/ZrToolFiles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace
{
const char* const ROLES[16] = {"GOALKEEPER",         "WINGBACK",           "FULLBACK",   "CENTREBACKOF1",
                               "CENTREBACKOF2",      "CENTREBACKOF3",      "SWEEPER",    "WINGER",
                               "WIDEMIDFIELD",       "CENTRALMIDFIELDOF1", "CENTRALMIDFIELDOF2",
                               "CENTRALMIDFIELDOF3", "FORWARDOF1",         "FORWARDOF2", "FORWARDOF3", "SUB"};
const char* const SIDES[3] = {"RIGHT", "LEFT", "CENTRE"};
const char* const ADJUSTS[3] = {"NORMAL", "ATTACKING", "DEFENSIVE"};
const char* const LINES[3] = {"DEFENDER", "MIDFIELDER", "ATTACKER"};
// The throw-in rows' ball positions: the ball's length fraction from the pitch centre, as the look-up is given it.
const double BALL_POSITIONS[5] = {-0.5, -0.25, 0.0, 0.25, 0.5};
// The pitch the kick-off places keep their distance on, and the distance they keep from its centre.
const double LENGTH = 105.0;
const double WIDTH = 68.0;
const double KICK_OFF_CLEARANCE = 10.5;
// The y values of a row, and the formation's touch-line pairs a mirror swaps.
const int Y_VALUES[] = {2, 3, 6, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 26, 27};

struct Role
{
    bool m_bSet = false;
    bool m_bCopy = false;
    double m_fX = 0.0;
    double m_fY = 0.0;
    double m_fCentre = 0.0;
};

double Clamp(double v, double low, double high)
{
    return v < low ? low : v > high ? high : v;
}

int IndexOf(const std::string& name, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        if (name == names[i])
            return i;
    return -1;
}

bool Attribute(const ZrXmlNode* node, const char16_t* name, std::string& out)
{
    ZrString16 text;
    if (!node->GetAttribute(name, text))
        return false;
    out = ZrNarrow(text).CStr();
    return true;
}

bool Number(const ZrXmlNode* node, const char16_t* name, double& out, std::string& error)
{
    std::string text;
    float value = 0.0f;
    const char* cursor = nullptr;
    if (Attribute(node, name, text)) {
        cursor = text.c_str();
        if (ZrParseFloat8(&cursor, &value) && *cursor == 0 && std::isfinite(value) && std::fabs(value) <= 1.0f) {
            out = value;
            return true;
        }
    }
    error = std::string("a number between -1 and 1 is needed for ") + ZrNarrow(ZrString16(name)).CStr() + " of " +
            ZrNarrow(node->GetName()).CStr();
    return false;
}

// Kick-off places keep their distance from the centre spot; x stays in the own half. Those moved out stand the
// deeper the deeper their place, so that two of them never meet on one point.
void KeepClear(double& x, double y, double place)
{
    const double across = y * WIDTH;
    if (x * x * LENGTH * LENGTH + across * across >= KICK_OFF_CLEARANCE * KICK_OFF_CLEARANCE)
        return;
    if (std::fabs(across) < KICK_OFF_CLEARANCE)
        x = -std::sqrt(KICK_OFF_CLEARANCE * KICK_OFF_CLEARANCE - across * across) / LENGTH - 0.02 * (0.5 - place);
}

// The 28 numbers of a role's row for one side's y and the adjust's shift: formation ends and touch lines, kick-off
// places, restart places, corner and free-kick points, the line-up place and the throw-in y of both blocks.
void MakeRow(int role, double x, double y, double shift, double (&v)[28])
{
    const bool keeper = role == 0;
    // A goalkeeper follows the play a little only.
    const double spread = keeper ? 0.3 : 1.0;
    const double X = Clamp(x + shift * spread, -0.47, 0.47);
    v[0] = Clamp(X + 0.10 * spread, -0.47, 0.47);
    v[1] = Clamp(X - 0.10 * spread, -0.47, 0.47);
    v[2] = y - 0.10 * spread;
    v[3] = y + 0.10 * spread;
    v[4] = Clamp(X + 0.24 * spread, -0.47, 0.47);
    v[5] = Clamp(X - 0.04 * spread, -0.47, 0.47);
    v[6] = y * 1.1 - 0.08 * spread;
    v[7] = y * 1.1 + 0.08 * spread;
    double out = keeper ? X : std::fmin(0.5 * X - 0.04, -0.03);
    double in = keeper ? X : std::fmin(0.5 * X - 0.02, -0.02);
    KeepClear(out, y, X);
    KeepClear(in, y, X);
    v[8] = out;
    v[9] = y;
    v[10] = in;
    v[11] = y;
    // Back towards the own goal line by a part of the way there, so that deep places stay apart.
    v[12] = X - 0.08 * spread * (X + 0.5);
    v[13] = y * 0.9;
    v[14] = Clamp(X + 0.06 * spread, -0.47, 0.47);
    v[15] = y * 1.05;
    // Corner and free-kick points inside the boxes (the own one, then the attacked one), ordered as the shape is.
    const double depth = X + 0.5;
    v[16] = Clamp(-0.48 + 0.12 * depth, -0.48, -0.36);
    v[17] = 0.6 * y;
    v[18] = Clamp(0.36 + 0.12 * depth, 0.36, 0.48);
    v[19] = 0.6 * y;
    v[20] = Clamp(-0.47 + 0.10 * depth, -0.47, -0.36);
    v[21] = 0.5 * y;
    v[22] = Clamp(0.37 + 0.10 * depth, 0.37, 0.47);
    v[23] = 0.5 * y;
    // A goalkeeper stays in his own box at every set piece.
    if (keeper) {
        v[18] = v[16];
        v[22] = v[20];
    }
    v[24] = -0.02 - 0.004 * role;
    v[25] = y;
    v[26] = Clamp(y * 0.6 - 0.10, -0.46, 0.3);
    v[27] = Clamp(y * 0.7 - 0.14, -0.46, 0.3);
}

void Append(std::string& out, double value)
{
    char text[32];
    // Never "-0.0000": the same bytes whatever the sign of a zero.
    if (std::fabs(value) < 0.00005)
        value = 0.0;
    std::snprintf(text, sizeof(text), ",%.4f", value);
    out += text;
}

bool WriteText(const std::string& path, const std::string& text)
{
    return ZrToolWriteFile(path, std::vector<u8>(text.begin(), text.end()));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zrpositions DESCRIPTION.xml OUTDIR\n");
        return 2;
    }
    std::string text;
    const char* reason = nullptr;
    if (!ZrToolReadFile(argv[1], &text, &reason)) {
        std::fprintf(stderr, "zrpositions: cannot read %s: %s\n", argv[1], reason);
        return 1;
    }
    std::string error;
    ZrRefPtr<ZrXmlNode> root = ZrToolParseDescription(reinterpret_cast<const u8*>(text.data()), u32(text.size()), error);
    if (root && !(root->GetName() == u"positions"))
        error = "the root is not <positions>";
    Role roles[16];
    double shifts[3] = {};
    bool shiftSet[3] = {};
    double nearLine[3] = {};
    double farLine[3] = {};
    double follow[3] = {};
    bool lineSet[3] = {};
    std::vector<std::pair<int, int>> copies;
    for (u32 i = 0; root && error.empty() && i < root->GetChildCount(); ++i) {
        const ZrXmlNode* node = root->GetChild(i);
        std::string name;
        if (node->GetName() == u"adjust") {
            const int a = Attribute(node, u"name", name) ? IndexOf(name, ADJUSTS, 3) : -1;
            if (a < 0 || shiftSet[a])
                error = "an adjust unknown or given twice: " + name;
            else if (Number(node, u"shift", shifts[a], error))
                shiftSet[a] = true;
        } else if (node->GetName() == u"role") {
            const int r = Attribute(node, u"name", name) ? IndexOf(name, ROLES, 16) : -1;
            std::string copy;
            if (r < 0 || roles[r].m_bSet) {
                error = "a role unknown or given twice: " + name;
            } else if (Attribute(node, u"copy", copy)) {
                const int from = IndexOf(copy, ROLES, 16);
                if (from < 0)
                    error = "a role copies an unknown role: " + copy;
                copies.emplace_back(r, from);
                roles[r].m_bSet = true;
                roles[r].m_bCopy = true;
            } else if (Number(node, u"x", roles[r].m_fX, error) && Number(node, u"y", roles[r].m_fY, error) &&
                       Number(node, u"centre", roles[r].m_fCentre, error)) {
                roles[r].m_bSet = true;
            }
        } else if (node->GetName() == u"throwin") {
            const int l = Attribute(node, u"line", name) ? IndexOf(name, LINES, 3) : -1;
            if (l < 0 || lineSet[l])
                error = "a throw-in line unknown or given twice: " + name;
            else if (Number(node, u"near", nearLine[l], error) && Number(node, u"far", farLine[l], error) &&
                     Number(node, u"follow", follow[l], error))
                lineSet[l] = true;
        }
    }
    // A copy takes a role's own place (not another copy).
    for (const auto& copy : copies)
        if (error.empty() && copy.second >= 0) {
            if (roles[copy.second].m_bSet && !roles[copy.second].m_bCopy) {
                roles[copy.first] = roles[copy.second];
                roles[copy.first].m_bCopy = true;
            } else {
                error = std::string("a role copies one without its own place: ") + ROLES[copy.first];
            }
        }
    for (int i = 0; error.empty() && i < 16; ++i)
        if (!roles[i].m_bSet)
            error = std::string("no place for ") + ROLES[i];
    for (int i = 0; error.empty() && i < 3; ++i)
        if (!shiftSet[i] || !lineSet[i])
            error = std::string("an adjust or throw-in line is missing: ") + (shiftSet[i] ? LINES[i] : ADJUSTS[i]);
    if (!error.empty()) {
        std::fprintf(stderr, "zrpositions: %s: %s\n", argv[1], error.c_str());
        return 1;
    }

    std::string positions = "Role,Side,Adjust";
    for (int i = 0; i < 28; ++i)
        positions += ",V" + std::to_string(i);
    positions += "\n";
    for (int r = 0; r < 16; ++r)
        for (int s = 0; s < 3; ++s)
            for (int a = 0; a < 3; ++a) {
                // The right side as described, the left its mirror, the centre leaning towards the right.
                const double y = s == 2 ? roles[r].m_fY * roles[r].m_fCentre : roles[r].m_fY;
                double v[28];
                MakeRow(r, roles[r].m_fX, y, shifts[a], v);
                if (s == 1) {
                    for (int i : Y_VALUES)
                        v[i] = -v[i];
                    std::swap(v[2], v[3]);
                    std::swap(v[6], v[7]);
                }
                positions += std::string(ROLES[r]) + "," + SIDES[s] + "," + ADJUSTS[a];
                for (double value : v)
                    Append(positions, value);
                positions += "\n";
            }

    std::string throwins = "Ball";
    for (int i = 0; i < 18; ++i)
        throwins += ",V" + std::to_string(i);
    throwins += "\n";
    for (double ball : BALL_POSITIONS) {
        char first[32];
        std::snprintf(first, sizeof(first), "%.2f", ball);
        throwins += first;
        // The near block (the team with the ball), then the far block; each by line, then adjust.
        for (int block = 0; block < 2; ++block)
            for (int l = 0; l < 3; ++l)
                for (int a = 0; a < 3; ++a)
                    Append(throwins,
                           Clamp((block == 0 ? nearLine[l] : farLine[l]) + shifts[a] + follow[l] * ball, -0.47, 0.47));
        throwins += "\n";
    }

    const std::string out = argv[2];
    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (!WriteText(out + "/PlayerPositions.csv", positions) || !WriteText(out + "/ThrowinPositions.csv", throwins)) {
        std::fprintf(stderr, "zrpositions: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
