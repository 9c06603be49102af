#include "windowscript.h"

#include "engine/script/luaobjectwrapper.h"
#include "engine/script/windowmanager.h"

namespace KS50 {

TWindowScript::TWindowScript(int32_t) {
    RegisterMessageMetatable(GetLuaState());
}

TWindowScript::~TWindowScript() {
    TWindowManager* manager = TWindowManager::Instance();
    if (manager && manager->GetWindowScript() == this) manager->SetWindowScript(nullptr);
}

void TWindowScript::PushParent(TWindow* parent) {
    m_parents.push_back(parent);
}

void TWindowScript::ResetParentStack(TWindow* window) {
    m_parents.clear();
    if (window) m_parents.push_back(window);
}

TWindow* TWindowScript::GetCurrentParent() const {
    return m_parents.empty() ? nullptr : m_parents.back();
}

void TWindowScript::RegisterWindowType(const KString& name, TWindowCreator creator) {
    m_windowTypes[name] = creator;
}

TWindowCreator TWindowScript::FindWindowType(const KString& name) const {
    const auto found = m_windowTypes.find(name);
    return found == m_windowTypes.end() ? nullptr : found->second;
}

void TWindowScript::DeliverMessage(TMessage* message, TLuaFunction* command) {
    delete message;
    delete command;
}

} // namespace KS50
