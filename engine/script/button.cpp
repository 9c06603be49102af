#include "button.h"

#include <lua.hpp>

#include "engine/script/luaobjectwrapper.h"
#include "engine/script/message.h"
#include "engine/script/modalwindow.h"
#include "engine/script/text.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"

namespace KS50 {

namespace {

constexpr uint32_t kButtonLayers = 4;

bool IsInsideRoot(const TWindow* window) {
    TWindowManager* manager = TWindowManager::Instance();
    const TWindow* root = manager ? manager->GetRootScreen() : nullptr;
    for (; window; window = window->GetParent())
        if (window == root) return true;
    return false;
}

int ButtonName(lua_State* state) {
    lua_pushvalue(state, lua_upvalueindex(1));
    return 1;
}

// "GetButtonName" answers the name as a value: a name is never run as Lua.
void BindButtonName(const KString& name) {
    TWindowManager* manager = TWindowManager::Instance();
    TWindowScript* script = manager ? manager->GetWindowScript() : nullptr;
    if (!script) return;
    lua_State* state = script->GetLuaState();
    LuaPushString(state, name);
    lua_pushcclosure(state, ButtonName, 1);
    lua_setglobal(state, "GetButtonName");
}

} // namespace

TButton::LuaAction::LuaAction(TLuaFunction* function) : m_function(function) {}

TButton::LuaAction::~LuaAction() = default;

void TButton::LuaAction::Do(TButton& button) {
    TWindowManager* manager = TWindowManager::Instance();
    lua_State* state = m_function ? m_function->GetState() : nullptr;
    if (!manager || !state) return;
    BindButtonName(button.GetName());
    m_function->PushValue(state);
    auto* command = new TLuaFunction(state);
    manager->OnScriptMessage(new TMessage(kCommandOnly, "LuaAction:" + button.GetName(), nullptr),
                             command);
}

TButton::TButton() : TLayeredWindow(kButtonLayers) {}

TButton::~TButton() = default;

TWindow* TButton::ClassId() {
    return new TButton();
}

bool TButton::Click() {
    return DoAction();
}

bool TButton::DoAction() {
    TWindowManager* manager = TWindowManager::Instance();
    if (!manager) return false;
    auto* press = new TMessage(kButtonPress, GetName(), GetParent());
    if (!m_action) {
        manager->QueueMessage(press);
        return false;
    }
    m_action->Do(*this);
    if (IsInsideRoot(this)) {
        manager->QueueMessage(press);
        return false;
    }
    delete press;
    return true;
}

void TButton::SetAction(Action* action) {
    m_action.reset(action);
}

void TButton::SetToggleState(bool on) {
    m_toggle = on;
    if (TWindowManager* manager = TWindowManager::Instance()) manager->Invalidate();
}

void TButton::SetLabel(const KString& text) {
    if (auto* label = dynamic_cast<TText*>(FindWindow("label", -1))) label->SetLabel(text);
}

KString TButton::GetLabel() {
    auto* label = dynamic_cast<TText*>(FindWindow("label", -1));
    return label ? label->GetLabel() : KString();
}

} // namespace KS50
