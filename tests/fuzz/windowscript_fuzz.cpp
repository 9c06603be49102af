// Runs arbitrary bytes as Lua text in a fresh window script over a window
// manager with a root screen, as the game sets them up, then lets the
// manager resume what the text started: no crash in the embedding or in
// the framework's bindings. Each run has an instruction and a memory budget,
// so that loops and growing strings end as Lua errors instead of timeouts.

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/base/kstring.h"
#include "engine/base/settingsmap.h"
#include "engine/base/tasklist.h"
#include "engine/script/screen.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"

namespace {

using namespace KS50;

constexpr int kHookEvery = 1000;
constexpr int64_t kInstructionBudget = 2'000'000;
constexpr int64_t kMemoryBudget = 16 << 20;
constexpr int kUpdates = 4;

struct TBudget {
    int64_t instructions = 0;
    int64_t bytes = 0;
    lua_Alloc allocate = nullptr;
    void* allocateData = nullptr;
};
TBudget g_budget;

void CountInstructions(lua_State* state, lua_Debug*) {
    g_budget.instructions += kHookEvery;
    if (g_budget.instructions > kInstructionBudget) luaL_error(state, "instruction budget spent");
}

// Forwards to the state's own allocator; growth past the budget fails as
// Lua's out-of-memory error.
void* AllocateWithin(void*, void* block, size_t oldSize, size_t newSize) {
    const int64_t growth =
        static_cast<int64_t>(newSize) - (block ? static_cast<int64_t>(oldSize) : 0);
    if (growth > 0 && g_budget.bytes + growth > kMemoryBudget) return nullptr;
    void* moved = g_budget.allocate(g_budget.allocateData, block, oldSize, newSize);
    if (moved || newSize == 0) g_budget.bytes += growth;
    return moved;
}

void Budget(lua_State* state) {
    g_budget = TBudget();
    g_budget.allocate = lua_getallocf(state, &g_budget.allocateData);
    lua_setallocf(state, AllocateWithin, nullptr);
    lua_sethook(state, CountInstructions, LUA_MASKCOUNT, kHookEvery);
}

// Closing a state frees its whole arena only under its own allocator, and
// the shutdown may run Lua whatever the budget left.
void EndBudget(lua_State* state) {
    lua_sethook(state, nullptr, 0, 0);
    lua_setallocf(state, g_budget.allocate, g_budget.allocateData);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TTaskList tasks;
    static const bool ready = [] {
        // Compiled code never calls the count hook.
        SetSetting("nojit", "1");
        TWindowHost host;
        host.tasks = [] { return &tasks; };
        host.quit = [](int32_t) {};
        host.openUrl = [](const KString&) {};
        SetWindowHost(std::move(host));
        return true;
    }();
    (void)ready;
    auto manager = std::make_unique<TWindowManager>();
    auto* screen = new TScreen();
    manager->SetRootScreen(screen);
    screen->SetSize(640, 480);
    auto* script = new TWindowScript();
    // The task list owns the script from here on.
    manager->SetWindowScript(script);
    lua_State* state = script->GetLuaState();
    Budget(state);
    script->DoLuaString(KString(reinterpret_cast<const char*>(data), static_cast<int32_t>(size)),
                        static_cast<int>(size));
    for (int update = 0; update < kUpdates; ++update)
        manager->Update(0.0f);
    EndBudget(state);
    // The shutdown's order: the windows, then the tasks.
    manager.reset();
    tasks.DestroyAll();
    return 0;
}
