// A game-state handler module, as a module author would build one: it answers
// "answer" with "42", takes "claimed" messages and says yes to a restart.

#include <cstring>

#include "engine/app/gamestatehandler.h"

namespace {

class AnsweringHandler : public KS50::TGameStateHandler {
public:
    bool OnMessage(const char* name, const char*) override {
        return std::strcmp(name, "claimed") == 0;
    }
    const char* Query(const char* name, const char* value) override {
        return std::strcmp(name, "answer") == 0 ? "42" : value;
    }
    bool QueryRestartMode() override { return true; }
};

} // namespace

extern "C" KS50::TGameStateHandler* CreateHandler() {
    return new AnsweringHandler();
}

extern "C" void DestroyHandler(KS50::TGameStateHandler* handler) {
    delete handler;
}
