// ZrGuiScriptedFixture: a layout over a movie of recording nodes ("Scripted": each announces itself at frame 1 and
// keeps the methods it receives), or of nodes of the runtime's widget kinds, so that widget tests read what a widget
// sent its node: methods, properties and listeners; events and new announcements are sent as the movie would.
#pragma once

#include "app/ZrGameStream.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGui2dInterface.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiLayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ZrGuiScriptedFixture : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        m_kInterface = new ZrGui2dInterface();
    }
    void TearDown() override
    {
        m_kMovie = nullptr;
        m_kInterface = nullptr;
        ZrGuiLayoutFixture::TearDown();
    }
    // A recording node that announces itself under the movie at frame 1.
    static std::string Scripted(const std::string& name)
    {
        return R"(<node name=")" + name + R"(" kind="Scripted"><send frame="1" call="0"><arg self="1"/>)" +
               R"(<arg number="0"/><arg string=")" + name + R"("/><arg string=""/></send></node>)";
    }
    // Writes Flash/<movie>.gfx of these node texts (each from Scripted or a <node> of its own) at 640 × 360.
    void WriteMovie(const std::string& movie, const std::vector<std::string>& nodes, const char* theme = nullptr)
    {
        std::string text = R"(<movie width="640" height="360" fps="30")";
        if (theme)
            text += std::string(R"( theme=")") + theme + R"(")";
        text += ">";
        for (const std::string& node : nodes)
            text += node;
        text += "</movie>";
        WriteFile(Work() / ("Flash/" + movie + ".gfx"), text.c_str());
    }
    // Loads a layout (its text) through the interface; null when it fails.
    ZrRefPtr<ZrGuiMovie> Load(const std::string& layout)
    {
        static u32 s_uLoads = 0;
        const std::string name = "Scripted" + std::to_string(s_uLoads++);
        WriteFile(Work() / ("Flash/Gui/" + name + ".xml"), layout.c_str());
        const std::string path = "Flash\\Gui\\" + name + ".xml";
        m_kSeen.clear();
        return m_kInterface->LoadGuiFile(ZrPath(std::u16string(path.begin(), path.end()).c_str()));
    }
    // A layout whose movie is Flash/<movie>.gfx holding these objects.
    static std::string Layout(const std::string& movie, const std::string& objects)
    {
        return R"(<object class="ZrGuiMovie" name="M" swf="Flash\Gui\)" + movie + R"(.swf">)" + objects + "</object>";
    }
    template <class T> T* Find(const char* name)
    {
        T* found = ZrRttiKindCast<T>(m_kMovie->FindChildByName(ZrConstString8(name), true));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The methods the node got since the last call for it.
    std::vector<std::string> TakeMethods(const char* path)
    {
        std::vector<std::string> all = Node(m_kMovie.Get(), path).m_aMethods;
        size_t& seen = m_kSeen[path];
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())),
                                       all.end());
        seen = all.size();
        return fresh;
    }
    ZrFxValue Property(const char* path, u32 code)
    {
        ZrFxNodeInfo info = Node(m_kMovie.Get(), path);
        auto found = info.m_kProperties.find(code);
        return found == info.m_kProperties.end() ? ZrFxValue() : found->second;
    }
    bool Listens(const char* path, u32 code) { return Node(m_kMovie.Get(), path).m_kListeners.count(code) > 0; }
    static ZrFlashValue Num(f32 n)
    {
        ZrFlashValue v;
        v.SetNumber(n);
        return v;
    }
    static ZrFlashValue Text(const char16_t* t)
    {
        ZrFlashValue v;
        v.SetString(ZrConstString16(t));
        return v;
    }
    // The movie's "2" [id, code, args...] for the object.
    void Event(ZrGuiObject* object, u32 code, std::vector<ZrFlashValue> args = {})
    {
        args.insert(args.begin(), Num(static_cast<f32>(code)));
        args.insert(args.begin(), Num(static_cast<f32>(object->GetPrimaryGuiId())));
        m_kMovie->DispatchCall(ZrConstString16(u"2"), args.data(), static_cast<u32>(args.size()));
    }
    // The movie's "0" again for a node announced before.
    void Reannounce(ZrGuiObject* object, const char16_t* name)
    {
        ZrFlashValue again[] = {Num(static_cast<f32>(object->GetPrimaryGuiId())), Num(0), Text(name), Text(u"")};
        m_kMovie->DispatchCall(ZrConstString16(u"0"), again, 4);
    }

    // A descriptor loaded from an element holding these attributes; false when it refuses them.
    static bool LoadDescriptor(ZrDescriptor& descriptor, const std::vector<std::pair<const char16_t*, const char*>>& attributes)
    {
        ZrRefPtr<ZrXmlNode> node = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"object"));
        for (const auto& a : attributes)
            node->SetAttributeFromText(ZrConstString16(a.first), a.second);
        ZrGameStream stream;
        stream.PushLoadNode(node.Get());
        const bool loaded = descriptor.StreamLoad(stream);
        stream.PopLoadNode();
        return loaded;
    }
    // The attributes a descriptor saves, as "name=value" in the order of names asked.
    static std::string Saved(ZrDescriptor& descriptor, const std::vector<const char16_t*>& names)
    {
        ZrGameStream stream;
        ZrRefPtr<ZrXmlNode> node = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"object"));
        stream.PushSaveNode(node.Get());
        EXPECT_TRUE(descriptor.StreamSave(stream));
        stream.PopSaveNode();
        std::string out;
        for (const char16_t* name : names) {
            ZrString16 value;
            if (!node->GetAttribute(name, value))
                continue;
            ZrString8 name8, value8;
            name8.FromString16(ZrConstString16(name));
            value8.FromString16(value);
            out += std::string(out.empty() ? "" : " ") + name8.CStr() + "=" + value8.CStr();
        }
        return out;
    }

    ZrRefPtr<ZrGui2dInterface> m_kInterface;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
    std::map<std::string, size_t> m_kSeen;
};
