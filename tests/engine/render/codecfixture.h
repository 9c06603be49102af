#pragma once
// Codec tests work in a fresh folder with the log in "log/logfile.txt"; files
// are written there and named to the codecs as native paths ("::name").

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/jpeg2000codec.h"
#include "tests/engine/files/filetree.h"
#include "tests/support/imagefixtures.h"

class CodecTest : public LoggedFileTreeTest {
protected:
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        KS50::RegisterJpeg2000Formats();
    }

    // Writes the bytes below the working folder and answers their virtual path.
    KS50::KString Place(const std::string& name, const std::string& bytes) const {
        Write(name, bytes);
        return KS50::KString("::") + name.c_str();
    }

    std::string Log() const { return Exists("log/logfile.txt") ? ReadDisk("log/logfile.txt") : ""; }
    int LogLines() const {
        const std::string log = Log();
        return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    }
};

// Largest difference of any byte of two pictures of the same size.
inline int MaxDifference(const testsupport::Picture& expected, const uint8_t* pixels) {
    int largest = 0;
    for (size_t i = 0; i < expected.bgra.size(); ++i)
        largest = std::max(largest, std::abs(int(expected.bgra[i]) - int(pixels[i])));
    return largest;
}
