#pragma once
// The Lua side of the engine's window system: one Lua state in which dialog
// scripts describe windows as nested tables, wait for the windows' messages
// and react to them. It binds the window-script globals, registers the
// window types, creates windows from description tables under a stack of
// parents, hands messages and commands to the waiting script, and loads the
// Lua window framework.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/script/message.h"
#include "engine/script/script.h"
#include "engine/script/window.h"

struct lua_State;

namespace KS50 {

class TAssetLoader;
class TFlashHost;
class TLuaFunction;
class TLuaTable;

// What the script is doing, as HandleGetMessage and the deliveries see it.
enum class TWaitState : int32_t {
    Finished = 0, // a delivery found the script ended
    Created = 1,  // never waited yet
    Resumed = 2,  // running since the last resume
    Waiting = 3,  // suspended in HandleGetMessage
};

class TWindowScript : public TScript {
public:
    // Over the given state, or a state of its own: the globals, the window
    // types, the message metatable and the framework are set up in it.
    explicit TWindowScript(lua_State* state = nullptr);
    // Stops the movie, collects the state's garbage, deletes the loaders, and
    // detaches itself from the window manager that points at it.
    ~TWindowScript() override;

    // Makes `name` a Lua window-type function and records the creator (a
    // second registration replaces both). Names other than letters, digits
    // and "_" are refused with a log line.
    void RegisterWindowType(const KString& name, TWindowCreator creator);
    // The creator, or null for an unknown name.
    TWindowCreator FindWindowType(const KString& name) const;
    // Windows created from now on go under the window.
    void PushParent(TWindow* parent);
    // The stack then holds only the window (null included).
    void ResetParentStack(TWindow* window);
    // The window new windows go under; null when there is none.
    TWindow* GetCurrentParent() const;
    // Adds the window under the current parent, initialises it from the table
    // on top of the Lua stack and makes it the current parent. A window the
    // parent refuses is replaced by a plain window (false). False, and nothing
    // added, without a current parent.
    bool AddWindow(TWindow* window);
    // Takes the message and the command: resumes the waiting script with
    // them, or queues them for its next wait.
    void DeliverMessage(TMessage* message, TLuaFunction* command);
    // Runs the function on top of the stack as a command: at once when the
    // script sits in its own wait, else queued. Always takes the call over.
    bool InjectFunction() override;
    // The base's resume plus the wait bookkeeping; a command left in
    // "gDeferredCommand" runs outside the coroutine and its result resumes it.
    int Resume(int nargs) override;
    // Stops and deletes the movie, leaving the Lua stack as it was.
    void StopActiveMovie();
    TWaitState GetWaitState() const { return m_waitState; }

    // The window-script globals; the Lua names are in the registration
    // table. Those named "_..." are wrapped by the framework.
    int32_t RandRange(int32_t low, int32_t high);
    float RandFloat();
    void LoaderReset();
    void Load(const KString& a, const KString& b);
    void Unload(const KString& a, const KString& b);
    void PostCreate(TLuaTable* table, const KString& typeName);
    KString GetLabel(const KString& name);
    void RegisterHotkey(const KString& key, const KString& buttonName);
    void SetLabel(const KString& name, const KString& label);
    KString TagHotKey(const KString& key, const KString& label, const KString& unused);
    void SetBitmap(const KString& name, const KString& image, float scale);
    void SetPosition(const KString& name, int32_t x, int32_t y);
    void PlaySound(const KString& name);
    int SetCommand(lua_State* state);
    int StripKeyFromLabel(lua_State* state);
    void SetWindowName(const KString& name);
    void FillRect(TLuaTable* rect, TLuaTable* color);
    uint32_t GetTimer();
    void DoSelectLayer(int32_t layer);
    bool SetWindowVisible(const KString& name, bool visible);
    bool GetButtonToggleState(const KString& name);
    void SetButtonToggleState(const KString& name, bool on);
    void PopWindow();
    void RealSetFocus(const KString& name);
    bool StringToClipboard(const KString& text);
    void UpdateWindow();
    KString PushModal(const KString& name);
    void ClearModalChildren();
    int32_t GetWindowDepth();
    void DoPopModal(const KString& name);
    int HandleGetMessage(lua_State* state);
    int GenericCreate(lua_State* state);
    TMessage* CreateCloseMessage();
    int PostMessage(lua_State* state);
    int PostMessageToParent(lua_State* state);
    KString GetString(const KString& label, const KString& a1, const KString& a2, const KString& a3,
                      const KString& a4, const KString& a5);
    bool StartMovie(const KString& movie, bool translate, bool allowInput);
    bool IsMoviePlaying();
    bool IsMovieReady();
    void StopMovie();
    KString GetMovieVariable(const KString& name, const KString& fallback);
    bool SetMovieVariable(const KString& name, const KString& value);
    bool ImageLoaded(const KString& name);
    void DestroyWindow(const KString& name);
    void DoFitToChildren();

    // Whether window labels are looked up in the string table.
    bool m_translateLabels = false;

private:
    void RegisterGlobals();
    void RegisterWindowTypes();
    // AddWindow with the description table on top of that state.
    bool AddWindowFrom(lua_State* state, TWindow* window);
    // Where text runs and globals are set now: the running state unless it
    // is suspended, then the own state.
    lua_State* CallableState() const;
    // Runs fixed Lua text; failures are ignored.
    void RunText(lua_State* state, const char* text, const char* chunkName);
    // Pushes the message as Lua sees it, taking it; no message pushes a
    // command-only one.
    void PushDelivered(lua_State* state, TMessage* message);
    void QueueDelivery(TMessage* message, TLuaFunction* command);
    int RunDeferredCommand();
    int Post(lua_State* state, bool toParent);

    std::vector<TWindow*> m_parents;
    std::vector<TAssetLoader*> m_loaderList; // started since LoaderReset; not owned
    std::map<KString, std::unique_ptr<TAssetLoader>> m_loaders;
    std::map<KString, TWindowCreator> m_windowTypes;
    TWaitState m_waitState = TWaitState::Created;
    // Resumes and deferred commands in progress: the nesting the script last
    // waited or was resumed at tells a call from its own wait from a nested one.
    int32_t m_callDepth = 0;
    int32_t m_waitDepth = -1;
    std::unique_ptr<TFlashHost> m_movieHost;
};

} // namespace KS50
