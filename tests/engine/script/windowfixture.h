#pragma once
// A window manager over a task list of the test's own, with the quit and
// link requests recorded instead of carried out, and probe windows that
// record what reaches them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/keycodes.h"
#include "engine/base/tasklist.h"
#include "engine/script/message.h"
#include "engine/script/modalwindow.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "tests/engine/files/filetree.h"

// A window that records messages, mouse-leave and pop notices, draws and its
// own deletion; it accepts messages of one type.
class ProbeWindow : public KS50::TWindow {
public:
    explicit ProbeWindow(const char* name = "", int* deletions = nullptr) : m_deletions(deletions) {
        SetName(name);
    }
    ~ProbeWindow() override {
        if (m_deletions) ++*m_deletions;
    }
    bool OnMessage(KS50::TMessage* message) override {
        messages.push_back(message->m_type);
        names.push_back(message->m_name.CStr());
        return message->m_type == accepts;
    }
    bool OnMouseLeave() override {
        ++leaves;
        return true;
    }
    void OnModalPopped() override { ++popped; }
    bool Activate() override { return activates; }
    bool Animate() override {
        ++animations;
        return true;
    }

    std::vector<int32_t> messages;
    std::vector<std::string> names;
    int32_t accepts = -1;
    int leaves = 0, popped = 0, animations = 0;
    bool activates = true;

private:
    int* m_deletions;
};

class WindowFixture : public LoggedFileTreeTest {
protected:
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        KS50::TWindowHost host;
        host.tasks = [this] { return &tasks; };
        host.quit = [this](int32_t code) { quits.push_back(code); };
        host.openUrl = [this](const KS50::KString& url) { opened.push_back(url.CStr()); };
        host.keyName = [](int32_t key) { return KS50::KeyCodeToName(key); };
        KS50::SetWindowHost(std::move(host));
        manager = std::make_unique<KS50::TWindowManager>();
    }
    void TearDown() override {
        // The shutdown's order: the windows, then the platform's tasks.
        manager.reset();
        tasks.DestroyAll();
        KS50::SetWindowHost(KS50::TWindowHost{});
        LoggedFileTreeTest::TearDown();
    }

    // A root screen of the size, as the platform makes it.
    KS50::TModalWindow* Root(int32_t width = 640, int32_t height = 480);
    // A dialog pushed on the stack, with a rectangle.
    KS50::TModalWindow* Dialog(const char* name, const KS50::TRect& rect);

    KS50::TTaskList tasks;
    std::unique_ptr<KS50::TWindowManager> manager;
    std::vector<int32_t> quits;
    std::vector<std::string> opened;
};
