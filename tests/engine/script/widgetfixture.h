#pragma once
// Engine widgets built from Lua descriptions as the window script builds
// them, inside a dialog that records the messages reaching it, with a
// clipboard and a string table of the test's own.

#include <lua.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/stringtable.h"
#include "engine/render/minivecfont.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/windowscript.h"
#include "engine/script/windowstyle.h"
#include "tests/engine/script/windowfixture.h"

// A dialog that takes every message and records its type and name.
class RecordingDialog : public KS50::TModalWindow {
public:
    bool OnMessage(KS50::TMessage* message) override {
        received.emplace_back(message->m_type, message->m_name.CStr());
        return true;
    }
    std::vector<std::pair<int32_t, std::string>> received;
};

class WidgetFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        KS50::TMiniVecFontCache::SetInstance(&fonts);
        KS50::TWindowHost host = KS50::GetWindowHost();
        host.clipboardText = [this] { return KS50::KString(clipboard.c_str()); };
        host.stringTable = [this] { return &strings; };
        KS50::SetWindowHost(std::move(host));
        Root();
        script = new KS50::TWindowScript(0);
        manager->SetWindowScript(script); // the task list owns it
        dialog = new RecordingDialog();
        dialog->SetName("dialog");
        dialog->SetSize(400, 300);
        manager->PushModal(dialog);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        KS50::TMiniVecFontCache::SetInstance(nullptr);
    }

    // The window of the type made from the Lua table text, added under the
    // parent (the dialog by default) and initialised from it.
    template <class T> T* Build(const std::string& description, KS50::TWindow* parent = nullptr) {
        lua_State* state = script->GetLuaState();
        EXPECT_EQ(luaL_dostring(state, ("return " + description).c_str()), 0) << description;
        KS50::TLuaTable table(state);
        KS50::TWindowStyle style(&table);
        auto* window = static_cast<T*>(KS50::CallWindowCreator(&T::ClassId));
        (parent ? parent : dialog)->AddChild(window, true);
        window->Init(style);
        return window;
    }
    // Runs the queued messages.
    void Deliver() { manager->Update(0); }

    KS50::TMiniVecFontCache fonts;
    KS50::TStringTable strings;
    std::string clipboard;
    KS50::TWindowScript* script = nullptr;
    RecordingDialog* dialog = nullptr;
};
