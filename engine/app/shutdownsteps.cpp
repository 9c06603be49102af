/*
 * Holds one process-wide observer pointer and runs shutdown steps in their given order, naming
 * each step to the observer before it runs.
 */
#include "engine/app/shutdownsteps.h"

namespace KS50 {

namespace {
TShutdownObserver g_observer = nullptr;
} // namespace

void SetShutdownObserver(TShutdownObserver observer) {
    g_observer = observer;
}

void RunShutdownSteps(std::span<const TShutdownStep> steps) {
    for (const TShutdownStep& step : steps) {
        if (g_observer) g_observer(step.name);
        step.run();
    }
}

} // namespace KS50
