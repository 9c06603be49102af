#pragma once
// The window system's script host. Its Lua state holds the window system's
// globals. So far it keeps the parent stack and the window types and drops
// the messages delivered to it: the Lua window framework comes later.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/script/message.h"
#include "engine/script/script.h"
#include "engine/script/window.h"

namespace KS50 {

class TLuaFunction;

class TWindowScript : public TScript {
public:
    explicit TWindowScript(int32_t);
    // Detaches itself from the window manager that points at it.
    ~TWindowScript() override;

    // Stops a playing movie window; none can play yet, so there is nothing to stop.
    void StopActiveMovie() {}

    // Windows created from now on go under the window.
    void PushParent(TWindow* parent);
    // The stack then holds only the window; nothing for null.
    void ResetParentStack(TWindow* window);
    // The window new windows go under; null when the stack is empty.
    TWindow* GetCurrentParent() const;
    // Records the creator under the name; a second registration replaces it.
    void RegisterWindowType(const KString& name, TWindowCreator creator);
    // The creator, or null for an unknown name.
    TWindowCreator FindWindowType(const KString& name) const;
    // Takes the message and the command over; without the framework to wait
    // for them they are deleted.
    void DeliverMessage(TMessage* message, TLuaFunction* command);

    // Whether window labels are looked up in the string table.
    bool m_translateLabels = false;

private:
    std::vector<TWindow*> m_parents;
    std::map<KString, TWindowCreator> m_windowTypes;
};

} // namespace KS50
