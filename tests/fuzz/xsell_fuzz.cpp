// Reads the input as the cross-sell file of a dialog with every named window
// and fills it: no crash, no hang, and only web links reach the opener.

#include <lua.hpp>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/fileregistry.h"
#include "engine/script/screen.h"
#include "engine/script/text.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "engine/script/windowstyle.h"
#include "engine/script/xsellwindow.h"

namespace {

using namespace KS50;

bool IsWeb(const KString& url) {
    const std::string text = url.CStr();
    const auto starts = [&](const char* prefix) {
        for (size_t i = 0; prefix[i]; ++i)
            if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
                return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// Evaluates the table text, wraps the returned table as a style, then creates a T through its
// class creator, attaches it to the parent and initialises it from that style. A Lua error in the
// text aborts the run.
template <class T> T* Build(TWindowScript& script, TWindow* parent, const std::string& table) {
    lua_State* state = script.GetLuaState();
    if (luaL_dostring(state, ("return " + table).c_str()) != 0) std::abort();
    TLuaTable description(state);
    TWindowStyle style(&description);
    auto* window = static_cast<T*>(CallWindowCreator(&T::ClassId));
    parent->AddChild(window, true);
    window->Init(style);
    return window;
}

// A 200 by 40 box at (10, 10) under the given name. The name sits inside single quotes, so it must
// not contain one.
std::string Place(const std::string& name) {
    return "{ name = '" + name + "', x = 10, y = 10, w = 200, h = 40 }";
}

// The dialog lives for the whole run; each input refills it.
TXSellWindow* Dialog() {
    // Built once per process. The host's URL opener aborts on any link that is not http or https,
    // which is how the runs check what reaches the opener.
    static TWindowManager* manager = [] {
        TWindowHost host;
        host.openUrl = [](const KString& url) {
            if (!IsWeb(url)) std::abort();
        };
        SetWindowHost(std::move(host));
        auto* made = new TWindowManager();
        made->SetRootScreen(new TScreen());
        made->GetRootScreen()->SetSize(800, 600);
        made->SetWindowScript(new TWindowScript(0));
        return made;
    }();
    // The dialog fills the whole 800 by 600 root. It has eight description texts and eight buttons
    // numbered from 1, plus three texts and two windows under fixed names.
    static TXSellWindow* window = [] {
        TWindowScript& script = *manager->GetWindowScript();
        auto* xsell = Build<TXSellWindow>(script, manager->GetRootScreen(),
                                          "{ w = 800, h = 600, autoexpand = true }");
        for (int n = 1; n <= 8; ++n) {
            Build<TText>(script, xsell, Place("descrip" + std::to_string(n)));
            Build<TWindow>(script, xsell, Place("xsellbutton" + std::to_string(n)));
        }
        for (const char* name : {"centertext1", "centertext2", "gamesite"})
            Build<TText>(script, xsell, Place(name));
        for (const char* name : {"sitelogo", "quillonlogo"})
            Build<TWindow>(script, xsell, Place(name));
        return xsell;
    }();
    return window;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TXSellWindow* xsell = Dialog();
    // Re-registered with each input and dropped after the run, while the dialog and its children
    // persist.
    RegisterMemoryFile("xsell/xsell.xml", data, size);
    xsell->SetupXSell();
    // Indices -1, 0 and 9 lie outside the buttons numbered 1 to 8, so the out-of-range paths run
    // as well.
    for (int32_t n = -1; n <= 9; ++n)
        xsell->LaunchGameLink(n);
    RegisterMemoryFile("xsell/xsell.xml", nullptr, 0);
    return 0;
}
