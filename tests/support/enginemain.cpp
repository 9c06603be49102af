// Test entry: the main thread takes thread number 0 before anything else, as
// it does when the program starts. Tests run headless unless the caller chose
// otherwise: offscreen GL on Mesa, OpenAL Soft's null backend. (Set here, not
// as a test property: discovered tests take only the first variable of a list.)

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/thread.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    KS50::NumberThread();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
