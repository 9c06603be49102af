// Test entry: the main thread takes thread number 0 before anything else, as
// it does when the program starts.

#include <gtest/gtest.h>

#include "engine/base/thread.h"

int main(int argc, char** argv) {
    KS50::NumberThread();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
