// Plays the input as typed characters, keys and pastes into a focused text
// edit, in every phase of the cursor's blink: no crash, the shown markup
// holds no tag but the one cursor, and it shows exactly the text as typed.

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/tasklist.h"
#include "engine/script/modalwindow.h"
#include "engine/script/screen.h"
#include "engine/script/textedit.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "engine/script/windowstyle.h"
#include "platform/os/timer.h"

namespace {

using namespace KS50;

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string Bytes(size_t count) {
        std::string bytes;
        while (count-- && !Empty())
            bytes += static_cast<char>(Byte());
        return bytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// An edit that shows what it hands to its text.
class Edit : public TTextEdit {
public:
    static TWindow* ClassId() { return new Edit(); }
    KString Shown() { return TText::GetLabel(); }
};

std::string g_clipboard;

// The text the markup shows, with the cursor tag taken out; false when the
// markup holds any other tag or a second cursor.
bool ShownText(const std::string& markup, std::string& text) {
    bool cursor = false;
    for (size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] == '\\' && i + 1 < markup.size()) {
            text += markup[++i];
        } else if (markup[i] == '<') {
            if (cursor || markup.compare(i, 8, "<cursor>") != 0) return false;
            cursor = true;
            i += 7;
        } else {
            text += markup[i];
        }
    }
    return true;
}

void Play(Edit& edit, Input& input, platform::FakeTimer& timer) {
    const uint8_t op = input.Byte();
    switch (op % 4) {
    case 0: // a character of up to four bytes, control characters included
        edit.OnChar(input.Bytes(1 + op / 4 % 4).c_str());
        break;
    case 1:
        edit.OnKeyDown(static_cast<int8_t>(input.Byte()), input.Byte());
        break;
    case 2:
        g_clipboard = input.Bytes(input.Byte() % 32);
        edit.OnKeyDown(-124, 0);
        break;
    default:
        timer.Advance(op);
        edit.Animate();
        break;
    }
}

// No script reads the messages the edit posts: the script's queue is emptied
// and collected, so that a run leaves nothing behind for the next.
void DropQueuedMessages(lua_State* state) {
    if (luaL_dostring(state, "gMessageQueue = {}") != 0) std::abort();
    lua_gc(state, LUA_GCCOLLECT, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::FakeTimer timer(0);
    // The manager deletes popped dialogs and hands on messages in its
    // update, which runs only with the platform's task list.
    static TTaskList tasks;
    static TWindowManager* manager = [] {
        TWindowHost host;
        host.tasks = [] { return &tasks; };
        host.clipboardText = [] { return KString(g_clipboard.c_str()); };
        SetWindowHost(std::move(host));
        auto* made = new TWindowManager();
        made->SetRootScreen(new TScreen());
        made->SetWindowScript(new TWindowScript(0));
        return made;
    }();
    Input input(data, size);
    lua_State* state = manager->GetWindowScript()->GetLuaState();
    const std::string options = input.Byte() & 1 ? "utf8 = false" : "password = true";
    if (luaL_dostring(
            state,
            ("return { w = 300, h = 40, length = 24, ignore = 'x', " + options + " }").c_str()) !=
        0)
        std::abort();
    auto* dialog = new TModalWindow();
    manager->PushModal(dialog);
    Edit* edit = static_cast<Edit*>(CallWindowCreator(&Edit::ClassId));
    {
        TLuaTable description(state);
        TWindowStyle style(&description);
        dialog->AddChild(edit, true);
        edit->Init(style);
    }
    manager->SetFocus(edit);
    while (!input.Empty()) {
        Play(*edit, input, timer);
        std::string shown;
        if (!ShownText(edit->Shown().CStr(), shown)) std::abort();
        const KString typed = edit->GetLabel();
        const bool password = options[0] == 'p';
        if (!password && shown != typed.CStr()) std::abort();
        if (password && KString(shown.c_str()).Length() != typed.Length()) std::abort();
    }
    manager->PopModal();
    manager->Update(0);
    DropQueuedMessages(state);
    return 0;
}
