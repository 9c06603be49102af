#pragma once
// A window script attached to a window manager over the test's own task
// list, with a root screen, as the platform sets them up.

#include <lua.hpp>

#include <initializer_list>
#include <string>

#include "engine/script/screen.h"
#include "engine/script/windowscript.h"
#include "tests/engine/script/windowfixture.h"

class WindowScriptFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        root = Root(640, 480);
        script = new KS50::TWindowScript();
        // The task list owns the script from here on.
        manager->SetWindowScript(script);
    }

    // Runs Lua text in the script, failing the test on a Lua error.
    void Run(const std::string& text) {
        const int errors = CountInLog("Lua error");
        script->DoLuaString(text.c_str());
        EXPECT_EQ(CountInLog("Lua error"), errors) << text << "\n" << Log();
    }
    // A global as text ("nil" for nil, "true"/"false" for booleans).
    std::string Global(const char* name) {
        lua_State* state = script->GetLuaState();
        lua_getglobal(state, name);
        std::string value;
        if (lua_isboolean(state, -1))
            value = lua_toboolean(state, -1) ? "true" : "false";
        else if (lua_isnil(state, -1))
            value = "nil";
        else
            value = KS50::LuaToString(state, -1).CStr();
        lua_pop(state, 1);
        return value;
    }
    // Lua's answer to an expression, as Global reads it.
    std::string Eval(const std::string& expression) {
        Run("answer = " + expression);
        return Global("answer");
    }
    struct LuaCase {
        const char* expression;
        const char* value;
    };
    // Each expression's answer against its expected value.
    void ExpectAnswers(std::initializer_list<LuaCase> cases) {
        for (const LuaCase& c : cases) {
            SCOPED_TRACE(c.expression);
            EXPECT_EQ(Eval(c.expression), c.value);
        }
    }
    // One update of the window manager: due script wake-ups, then messages.
    void Step() { manager->Update(0.0f); }

    KS50::TModalWindow* root = nullptr;
    KS50::TWindowScript* script = nullptr;
};
