/*
 * Implements the Lua window script. Construction sets up the globals, the window types, the
 * message metatable and the framework in the state, and the destructor tears down the movie and
 * the loaders. Windows are created through the registered type functions, which reach
 * GenericCreate and then AddWindowFrom. Each new window hangs under the top of m_parents and is
 * pushed there, so nested description tables build nested windows. Messages and commands resume
 * the coroutine only when it is suspended in HandleGetMessage; otherwise they are appended to Lua
 * queues through the loading state. Resume tracks m_callDepth so that a wait's depth can be
 * compared with the caller's, and after each yield it runs any command the coroutine deferred.
 */
#include "windowscript.h"

#include <lua.hpp>

#include <cctype>
#include <cstring>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/script/assetloader.h"
#include "engine/script/button.h"
#include "engine/script/flashhost.h"
#include "engine/script/image.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/luastackguard.h"
#include "engine/script/scriptrunguard.h"
#include "engine/script/slider.h"
#include "engine/script/text.h"
#include "engine/script/textedit.h"
#include "engine/script/windowframework.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowstyle.h"

namespace KS50 {

namespace {

// Makes a window-type function from the name given as the chunk's argument,
// so that no name is ever spliced into Lua text.
constexpr const char* kWindowTypeChunk = R"(
local name = ...
return function(table)
    Creating(name, table)
    table.typename = name
    return function() DoWindow(table) end
end
)";

// Each queue text reads its value from a global set just before it runs, then clears that global.
// If the queue table is absent, table.insert fails and RunText drops the error.
constexpr const char* kQueueMessage =
    "table.insert(gMessageQueue,gMessageToQueue); gMessageToQueue=nil;";
constexpr const char* kQueueCommand =
    "table.insert(gCommandQueue,gMessageCommand); gMessageCommand=nil;";
constexpr const char* kDeferCommand =
    "table.insert(gCommandQueue,__injectfunction_temp); __injectfunction_temp = nil;";

// Accepts only non-empty names made of letters, digits and '_', because the name becomes a Lua
// global: "Text_2" passes, while "my-type" and "" fail. A leading digit is not rejected. The
// unsigned char cast keeps isalnum defined for bytes above 127.
bool IsTypeName(const KString& name) {
    if (name.IsEmpty()) return false;
    for (const char* c = name.CStr(); *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_') return false;
    return true;
}

void SetGlobalNumber(lua_State* state, const char* name, double value) {
    lua_pushnumber(state, value);
    lua_setglobal(state, name);
}

} // namespace

TWindowScript::TWindowScript(lua_State* state) : TScript(state) {
    // Dialogs need no compiled code, and only interpreted code can be stopped
    // when it runs away.
    KeepJitOff();
    // RunWindowFramework comes last, after the globals it wraps and the window-type functions are
    // already in the state.
    RegisterGlobals();
    RegisterWindowTypes();
    lua_State* own = GetLuaState();
    RegisterMessageMetatable(own);
    RunWindowFramework(own);
}

TWindowScript::~TWindowScript() {
    StopMovie();
    // The collection runs while the loaders and this object are still intact; the loaders are
    // deleted only afterwards.
    if (lua_State* state = GetLuaState()) lua_gc(state, LUA_GCCOLLECT, 0);
    m_loaderList.clear();
    m_loaders.clear();
    TWindowManager* manager = TWindowManager::Instance();
    // Detaches only when the manager still points here, so a manager already switched to another
    // script keeps that script.
    if (manager && manager->GetWindowScript() == this) manager->SetWindowScript(nullptr);
}

void TWindowScript::RegisterWindowTypes() {
    // Each name becomes a Lua global function through RegisterWindowType, tied to its class's
    // creator.
    RegisterWindowType("Slider", &TSlider::ClassId);
    RegisterWindowType("Bitmap", &TImage::ClassId);
    RegisterWindowType("Button", &TButton::ClassId);
    RegisterWindowType("Text", &TText::ClassId);
    RegisterWindowType("TextEdit", &TTextEdit::ClassId);
    RegisterWindowType("Window", &TWindow::ClassId);
}

// ---- window types and creation

void TWindowScript::RegisterWindowType(const KString& name, TWindowCreator creator) {
    if (!IsTypeName(name)) {
        WriteLog(Format("RegisterWindowType: refused the type name '%s'", name));
        return;
    }
    lua_State* state = LoadingState();
    TLuaStackGuard guard(state);
    // The chunk is compiled and called with the name, and the returned type function is stored as
    // the global of that name. A load or call failure leaves no global, but the creator is still
    // recorded below; the stack guard restores the stack either way.
    if (luaL_loadbuffer(state, kWindowTypeChunk, std::strlen(kWindowTypeChunk), "WindowType") ==
        0) {
        LuaPushString(state, name);
        if (lua_pcall(state, 1, 1, 0) == 0) lua_setglobal(state, name.CStr());
    }
    m_windowTypes[name] = creator;
}

TWindowCreator TWindowScript::FindWindowType(const KString& name) const {
    const auto found = m_windowTypes.find(name);
    return found == m_windowTypes.end() ? nullptr : found->second;
}

void TWindowScript::PushParent(TWindow* parent) {
    m_parents.push_back(parent);
}

void TWindowScript::ResetParentStack(TWindow* window) {
    m_parents.clear();
    m_parents.push_back(window);
}

TWindow* TWindowScript::GetCurrentParent() const {
    return m_parents.empty() ? nullptr : m_parents.back();
}

int TWindowScript::GenericCreate(lua_State* state) {
    // Keeps only the description table at index 1 and pushes a copy for TLuaTable. The table's
    // typename field, written by the type function, selects the creator. An unknown type, or a
    // creator returning null, makes the call do nothing.
    lua_settop(state, 1);
    lua_pushvalue(state, 1);
    TLuaTable table(state);
    TWindowStyle style(&table);
    const TWindowCreator creator = FindWindowType(style.GetString("typename", ""));
    TWindow* window = creator ? CallWindowCreator(creator) : nullptr;
    if (!window) return 0;
    window->SetFlags(window->GetFlags() | kWindowCreating | kWindowScripted);
    // Nobody would own a window made without a parent.
    if (!GetCurrentParent()) {
        delete window;
        return 0;
    }
    AddWindowFrom(state, window);
    return 0;
}

bool TWindowScript::AddWindow(TWindow* window) {
    return AddWindowFrom(GetLuaState(), window);
}

bool TWindowScript::AddWindowFrom(lua_State* state, TWindow* window) {
    TWindow* parent = GetCurrentParent();
    if (!parent) return false;
    if (parent->AddChild(window, true)) {
        lua_pushvalue(state, -1);
        TLuaTable table(state);
        TWindowStyle style(&table);
        window->Init(style);
        // The new window becomes the current parent, so windows created from its nested tables go
        // inside it until PopWindow removes it. gDialogWidth and gDialogHeight report its size
        // after Init.
        m_parents.push_back(window);
        SetGlobalNumber(state, "gDialogWidth", window->GetWidth());
        SetGlobalNumber(state, "gDialogHeight", window->GetHeight());
        return true;
    }
    // AddChild deleted the refused window at once when there is no manager.
    if (TWindowManager::Instance())
        window->SetFlags(window->GetFlags() & ~(kWindowCreating | kWindowScripted));
    // A refused window is replaced by a plain TWindow added the same way. This way the table still
    // gets one parent-stack entry and the script's nesting stays balanced; the result is false
    // even though the replacement was added.
    auto* plain = new TWindow();
    plain->SetFlags(plain->GetFlags() | kWindowCreating | kWindowScripted);
    AddWindowFrom(state, plain);
    return false;
}

// ---- messages, commands and waiting

int TWindowScript::HandleGetMessage(lua_State* state) {
    // With one argument, that number is passed to Schedule; with none, Stop is called and only a
    // delivery wakes the script. m_waitDepth records the depth of this wait, and the yield hands
    // gYieldResult to the resumer.
    if (lua_gettop(state) == 1)
        Schedule(LuaNumberToInt(lua_tonumber(state, 1)), kScheduleFromRun);
    else
        Stop();
    m_waitState = TWaitState::Waiting;
    m_waitDepth = m_callDepth;
    lua_getglobal(state, "gYieldResult");
    return lua_yield(state, 1);
}

void TWindowScript::PushDelivered(lua_State* state, TMessage* message) {
    // A missing message becomes a command-only message with an empty name, so the script still
    // receives a value. Wrapper messages push the Lua value they hold and are deleted here; any
    // other message goes to PushMessage.
    if (!message) message = new TMessage(kCommandOnly, KString(), nullptr);
    if (message->IsA(TLuaMessageWrapper::ClassId())) {
        static_cast<TLuaMessageWrapper*>(message)->PushValue(state);
        delete message;
        return;
    }
    PushMessage(state, message);
}

void TWindowScript::DeliverMessage(TMessage* message, TLuaFunction* command) {
    std::unique_ptr<TLuaFunction> owned(command);
    lua_State* state = GetLuaState();
    // Resumes only when the coroutine is suspended in HandleGetMessage; a running script, or one
    // suspended in any other yield, gets the pair queued instead. For example, a delivery with a
    // command resumes with two values, (message, command).
    if (lua_status(state) != LUA_YIELD || m_waitState != TWaitState::Waiting) {
        QueueDelivery(message, owned.release());
        return;
    }
    PushDelivered(state, message);
    if (owned) owned->PushValue(state);
    owned.reset();
    // A result other than a yield marks the script Finished, so every later delivery fails the
    // Waiting test and is queued.
    if (Resume(command ? 2 : 1) != LUA_YIELD) m_waitState = TWaitState::Finished;
}

void TWindowScript::QueueDelivery(TMessage* message, TLuaFunction* command) {
    std::unique_ptr<TLuaFunction> owned(command);
    lua_State* state = LoadingState();
    // Without a loading state, the message is deleted and the command freed, so nothing is
    // delivered. Otherwise the message is queued before its command.
    if (!state) {
        delete message;
        return;
    }
    PushDelivered(state, message);
    lua_setglobal(state, "gMessageToQueue");
    RunText(state, kQueueMessage, kQueueMessage);
    if (!owned) return;
    owned->PushValue(state);
    lua_setglobal(state, "gMessageCommand");
    RunText(state, kQueueCommand, kQueueCommand);
}

bool TWindowScript::InjectFunction() {
    lua_State* state = GetLuaState();
    // Resumes at once only for the wait HandleGetMessage recorded at the current depth; a call
    // made from a nested resume or a deferred command has a different depth. The nil moved beneath
    // the function makes the resume look like a delivery of (nil, command).
    if (m_waitState == TWaitState::Waiting && lua_status(state) == LUA_YIELD &&
        m_callDepth == m_waitDepth) {
        lua_pushnil(state);
        lua_insert(state, -2);
        if (Resume(2) != LUA_YIELD) m_waitState = TWaitState::Finished;
        // Taken over even when the script ended: the command ran once.
        return true;
    }
    // A deferred command moves to the loading state and is appended to gCommandQueue; without that
    // state the function is popped and lost.
    lua_State* target = LoadingState();
    if (!target) {
        lua_pop(state, 1);
        return true;
    }
    lua_xmove(state, target, 1);
    lua_setglobal(target, "__injectfunction_temp");
    RunText(target, kDeferCommand, "InjectFunction deferring a command");
    return true;
}

int TWindowScript::Resume(int nargs) {
    // Finished is never overwritten, so a resume does not revive it. Example: called at depth 0,
    // the base resume runs at 1, and a HandleGetMessage inside records 1; afterwards both depths
    // are 0, so an InjectFunction at depth 0 matches. During RunDeferredCommand the depth is 1, so
    // injections there are deferred.
    if (m_waitState != TWaitState::Finished) m_waitState = TWaitState::Resumed;
    ++m_callDepth;
    const int status = TScript::Resume(nargs);
    --m_callDepth;
    m_waitDepth = m_callDepth;
    if (status != LUA_YIELD) return status;
    return RunDeferredCommand();
}

// A command the coroutine left in "gDeferredCommand" runs on the own state,
// outside the coroutine; its one result (nil on an error) resumes it.
int TWindowScript::RunDeferredCommand() {
    lua_State* own = LoadingState();
    lua_State* running = GetLuaState();
    // When the loading state is the coroutine's own, there is no outside state to run the command
    // on, and the yield stands.
    if (!own || own == running) return LUA_YIELD;
    const int top = lua_gettop(own);
    lua_getglobal(own, "gDeferredCommand");
    if (!lua_isfunction(own, -1)) {
        lua_settop(own, top);
        return LUA_YIELD;
    }
    lua_pushnil(own);
    lua_setglobal(own, "gDeferredCommand");
    // _ALERT is placed below the function as the pcall message handler. Any failure leaves nil as
    // the single result.
    lua_getglobal(own, "_ALERT");
    lua_insert(own, top + 1);
    ++m_callDepth;
    if (const TScriptRunGuard guard(own); lua_pcall(own, 0, 1, top + 1) != 0) {
        lua_pop(own, 1);
        lua_pushnil(own);
    }
    --m_callDepth;
    // The handler is removed so the result is on top; the result then moves to the coroutine as
    // the resume argument, and the own state returns to its entry height.
    lua_remove(own, top + 1);
    lua_xmove(own, GetLuaState(), 1);
    lua_settop(own, top);
    // The coroutine may yield again and leave another command, so a chain of deferred commands
    // unwinds through this recursion with Resume.
    return Resume(1);
}

void TWindowScript::RunText(lua_State* state, const char* text, const char* chunkName) {
    TLuaStackGuard guard(state);
    if (luaL_loadbuffer(state, text, std::strlen(text), chunkName) == 0) lua_pcall(state, 0, 0, 0);
}

// ---- loaders

void TWindowScript::LoaderReset() {
    m_loaderList.clear();
}

void TWindowScript::Load(const KString& a, const KString& b) {
    // One loader exists per "a:b" key and is reused, so Load("x","y") twice runs and starts the
    // same loader twice. Only the loader's creation adds it to m_loaderList, so a loader reused
    // after LoaderReset is not listed again.
    const KString key = a + ":" + b;
    std::unique_ptr<TAssetLoader>& loader = m_loaders[key];
    if (!loader) {
        loader = std::make_unique<TAssetLoader>();
        m_loaderList.push_back(loader.get());
    }
    loader->RunScript(a, b);
    loader->Start();
}

void TWindowScript::Unload(const KString& a, const KString& b) {
    const auto found = m_loaders.find(a + ":" + b);
    // Unloading a key that was never loaded does nothing.
    if (found == m_loaders.end()) return;
    // Nothing reads the list, but it keeps no pointer to a deleted loader.
    std::erase(m_loaderList, found->second.get());
    m_loaders.erase(found);
}

// ---- the movie

void TWindowScript::StopActiveMovie() {
    TLuaStackGuard guard(GetLuaState());
    StopMovie();
}

bool TWindowScript::StartMovie(const KString& movie, bool translate, bool allowInput) {
    // An empty name fails without touching the current movie. Otherwise the previous host is
    // replaced and the new one is kept only if Start succeeds.
    if (movie.IsEmpty()) return false;
    m_movieHost = std::make_unique<TFlashHost>(movie);
    if (m_movieHost->Start(false, translate, allowInput)) return true;
    m_movieHost.reset();
    return false;
}

bool TWindowScript::IsMoviePlaying() {
    return m_movieHost && m_movieHost->IsPlaying();
}

bool TWindowScript::IsMovieReady() {
    // True once a host exists, whether or not it is playing; IsMoviePlaying also asks the host.
    return m_movieHost != nullptr;
}

void TWindowScript::StopMovie() {
    if (!m_movieHost) return;
    m_movieHost->Stop();
    m_movieHost.reset();
}

KString TWindowScript::GetMovieVariable(const KString& name, const KString& fallback) {
    // Without a playing movie, the fallback comes back, so a script may read a variable before the
    // movie starts.
    return IsMoviePlaying() ? m_movieHost->GetVariable(name, fallback) : fallback;
}

bool TWindowScript::SetMovieVariable(const KString& name, const KString& value) {
    if (!IsMoviePlaying()) return false;
    m_movieHost->SetVariable(name, value);
    return true;
}

} // namespace KS50
