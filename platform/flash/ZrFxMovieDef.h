// ZrFxMovieDef: a read movie file ("Flash/<base>.gfx", XML): size, frame rate and frames, the shared styles and
// templates of its theme and its own, labels, exported images, fonts, functions, fscommands and the node tree. Reading bounds every
// count, depth, length, number and colour, and refuses unknown kinds and elements with one line.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/flash/ZrFxLoader.h"
#include "platform/flash/ZrFxValue.h"

#include <memory>
#include <string>
#include <vector>

class ZrFxMovieView;
struct ZrFxXmlElement;

struct ZrFxResourceInfo
{
    enum : u32 { TYPE_IMAGE = 256 };
    u32 m_uType = 0;
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
};

class ZrFxMovieDef : public ZrFxRefCounted
{
public:
    static constexpr u32 MAX_NODES = 4096;
    static constexpr u32 MAX_DEPTH = 32;
    static constexpr u32 MAX_NAME = 256;
    static constexpr u32 MAX_TEXT = 4096;
    static constexpr u32 MAX_IMAGES = 256;
    static constexpr u32 MAX_FONTS = 64;
    static constexpr u32 MAX_FONT_BYTES = 64u << 20;
    static constexpr u32 MAX_FILE_BYTES = 16u << 20;
    static constexpr u32 MAX_STYLES = 1024;
    static constexpr u32 MAX_TEMPLATES = 1024;
    static constexpr u32 MAX_SETS = 256;
    static constexpr u32 MAX_CODE = (1u << 24) - 1; // codes travel exactly as 32-bit floats

    // What a node is: a widget that registers with the game, a drawing kind that never does, or the test kind.
    enum ECategory : u8 { CATEGORY_WIDGET, CATEGORY_SHAPE, CATEGORY_IMAGE, CATEGORY_TEXT, CATEGORY_SCRIPTED };

    struct Style
    {
        std::string m_strName;
        u32 m_uFill = 0, m_uBorder = 0, m_uText = 0x000000FF, m_uOver = 0, m_uDown = 0, m_uDisabled = 0,
            m_uSelected = 0;
        bool m_bFill = false, m_bBorder = false, m_bOver = false, m_bDown = false, m_bDisabled = false,
             m_bSelected = false;
        f32 m_fBorderWidth = 0.0f;
        std::string m_strFont;
        f32 m_fSize = 16.0f;
        // "fit": the smallest size a one-line text shrinks to, a pixel at a time, while it is wider than its box; 0
        // keeps the size.
        f32 m_fFitSize = 0.0f;
        u8 m_uAlign = 0; // ZrFxTextEngine::EAlign
        // "indent": the stage pixels a one-line text keeps from its box's left and right ends (a boxed control's
        // text off its border); 0 lays it from the box's ends.
        f32 m_fIndent = 0.0f;
    };
    // What a creating method makes of a name: a node of this kind, style and size (0: the method's own size).
    struct Template
    {
        std::string m_strName;
        std::string m_strKind;
        i32 m_iStyle = -1;
        f32 m_fWidth = 0.0f, m_fHeight = 0.0f;
        std::string m_strImage; // an image of the movie the made node shows (a multi-icon's strip); empty: none
        bool m_bFocusable = false; // the made node takes the focus though its kind does not (a list's rows)
    };
    // A node's initial property (<set code value>).
    struct Set
    {
        u32 m_uCode;
        ZrFxValue m_kValue;
    };
    struct Label
    {
        u32 m_uFrame;
        std::string m_strName;
    };
    struct Key
    {
        u32 m_uFrame;
        f32 m_fX, m_fY, m_fAlpha;
        bool m_bVisible;
        bool m_bHasX, m_bHasY;
    };
    // A "Scripted" node's call at a frame: name "0".."4" and arguments ("self" stands for the node's id).
    struct Send
    {
        u32 m_uFrame;
        std::string m_strCall;
        std::vector<ZrFxValue> m_aArgs;
        std::vector<bool> m_aIsSelf;
    };
    struct Node
    {
        std::string m_strName;
        std::string m_strKind;
        ECategory m_eCategory = CATEGORY_WIDGET;
        f32 m_fX = 0.0f, m_fY = 0.0f, m_fWidth = 0.0f, m_fHeight = 0.0f;
        i32 m_iStyle = -1;
        bool m_bVisible = true;
        bool m_bFocusable = false;
        bool m_bScrolls = false;
        bool m_bWindow = false;
        std::string m_strText;
        std::string m_strImage;
        u32 m_uFrames = 1;
        bool m_bLoop = true;
        // The node's keys follow the movie's own timeline (its frames and labels) instead of the node's.
        bool m_bKeysOnMovie = false;
        f32 m_fDuration = 0.0f; // seconds for the whole timeline; 0: the movie's frame rate
        // A panel's gap between its shown buttons, stacked top-down from its first button; below 0: no stacking.
        f32 m_fStackGap = -1.0f;
        std::vector<Label> m_aLabels;
        std::vector<Key> m_aKeys;
        std::vector<Send> m_aSends;
        std::vector<Set> m_aSets;
        i32 m_iParent = -1;
        std::vector<u32> m_aChildren;
    };
    struct Image
    {
        std::string m_strName;
        u32 m_uWidth, m_uHeight;
        std::string m_strSource;
        // A strip: this many frames of equal width side by side, left to right (a multi-icon shows one).
        u32 m_uFrames = 1;
    };
    struct Font
    {
        std::string m_strName;
        u32 m_uStyle;
        std::string m_strFile;
        std::shared_ptr<const std::string> m_spBytes;
    };
    struct Function
    {
        // text: the node's text becomes the first argument (a number's text too); text_color: the node and the
        // texts below it draw in the first argument's colour (r * 65536 + g * 256 + b).
        enum EBehaviour : u8
        {
            BEHAVIOUR_RECORD,
            BEHAVIOUR_GOTO,
            BEHAVIOUR_FSCOMMAND,
            BEHAVIOUR_TEXT,
            BEHAVIOUR_TEXT_COLOR
        };
        std::string m_strName;
        EBehaviour m_eBehaviour;
        std::string m_strNode;
    };
    struct FsCommand
    {
        std::string m_strNode; // empty: the root timeline
        u32 m_uFrame;          // 0: when the timeline ends
        std::string m_strCommand;
    };

    // Reads a movie from its bytes; null and one line through the context's log on refusal, or the reason in
    // error when one is given (a theme's reader reports it in its own line). themeDepth guards a theme's theme.
    static ZrFxMovieDef* Read(const std::shared_ptr<ZrFxContext>& context, const std::string& path,
                              const std::string& bytes, u32 themeDepth = 0, std::string* error = nullptr);
    // Through the context's cache and opener (the loader's road).
    static ZrFxMovieDef* Load(const std::shared_ptr<ZrFxContext>& context, const std::string& path,
                              u32 themeDepth = 0, std::string* error = nullptr);

    const ZrFxMovieInfo& GetInfo() const { return m_kInfo; }
    const std::string& GetPath() const { return m_strPath; }
    // The folder of the path, with its slash ("Flash/"), where themes and fonts are looked for.
    std::string GetFolder() const;
    // Exported images (type 256 with their declared size); false for any other name.
    bool GetResourceInfo(const char* name, ZrFxResourceInfo& info) const;
    // A new instance (count 1). With initFirstFrame its frame 1 runs now, before any handler exists.
    ZrFxMovieView* CreateInstance(bool initFirstFrame);

    const std::shared_ptr<ZrFxContext>& GetContext() const { return m_spContext; }
    const std::vector<Style>& GetStyles() const { return m_aStyles; }
    const std::vector<Template>& GetTemplates() const { return m_aTemplates; }
    // Own styles and templates come after the theme's: the last of a name wins. -1 / null for none.
    i32 FindStyle(const std::string& name) const;
    const Template* FindTemplate(const std::string& name) const;
    // What a creating method's skin, type or class argument gives: the template of that name; else a class name
    // "ZrGuiX" of a known kind gives kind X, any other name the default kind; either with the style of that name
    // when there is one. Sizes 0 leave the size to the method.
    Template ResolveTemplate(const std::string& name, const std::string& defaultKind) const;
    // Widget classes without "ZrGui" and the drawing kinds "Shape", "Image", "Text" (not the test kind).
    static bool IsKnownKind(const std::string& kind);
    // The node fields a kind implies: category, focusable (unless given), scrolls, window.
    static void ApplyKind(Node& node, bool focusGiven);
    const std::vector<Node>& GetNodes() const { return m_aNodes; }
    const std::vector<u32>& GetRootChildren() const { return m_aRootChildren; }
    const std::vector<Label>& GetLabels() const { return m_aLabels; }
    const std::vector<Image>& GetImages() const { return m_aImages; }
    const std::vector<Font>& GetFonts() const { return m_aFonts; }
    const std::vector<Function>& GetFunctions() const { return m_aFunctions; }
    const std::vector<FsCommand>& GetFsCommands() const { return m_aFsCommands; }
    const Image* FindImage(const std::string& name) const;

private:
    friend struct ZrFxMovieReader;
    std::shared_ptr<ZrFxContext> m_spContext;
    std::string m_strPath;
    ZrFxMovieInfo m_kInfo;
    std::vector<Style> m_aStyles;
    std::vector<Template> m_aTemplates;
    std::vector<Node> m_aNodes; // document order, parents before children
    std::vector<u32> m_aRootChildren;
    std::vector<Label> m_aLabels;
    std::vector<Image> m_aImages;
    std::vector<Font> m_aFonts;
    std::vector<Function> m_aFunctions;
    std::vector<FsCommand> m_aFsCommands;
};
