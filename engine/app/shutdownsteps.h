#pragma once
// The shutdown runs as named steps in a fixed order; an observer may hear
// each name as its step begins, so that tests can check the order.

#include <functional>
#include <span>

namespace KS50 {

struct TShutdownStep {
    const char* name;
    std::function<void()> run;
};

using TShutdownObserver = void (*)(const char* step);

// Null stops observing.
void SetShutdownObserver(TShutdownObserver observer);
// Runs the steps in order, naming each to the observer first.
void RunShutdownSteps(std::span<const TShutdownStep> steps);

} // namespace KS50
