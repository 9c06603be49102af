#pragma once
// A working folder with a log for sound tests, and Ogg fixtures written into it
// under native paths ("::" plus the absolute path).

#include <string>
#include <vector>

#include "tests/engine/files/filetree.h"
#include "tests/support/oggwriter.h"

class SoundFileTest : public LoggedFileTreeTest {
protected:
    static constexpr int kRate = 44100;

    // Writes a tone of the length as an Ogg file and returns its engine path.
    KS50::KString WriteTone(const std::string& name, double seconds, int channels = 2,
                            double frequency = 440.0) {
        return WriteOgg(name, testsupport::MakeTone(frequency, seconds, channels, kRate), channels);
    }
    KS50::KString WriteOgg(const std::string& name, const std::vector<int16_t>& samples,
                           int channels) {
        WriteBytes(name, testsupport::EncodeOgg(samples, channels, kRate));
        return EnginePath(name);
    }
    KS50::KString WriteBytes(const std::string& name, const std::string& bytes) {
        Write(name, bytes);
        return EnginePath(name);
    }
    KS50::KString EnginePath(const std::string& name) const {
        return KS50::KString("::") + Native(name);
    }
    // How many lines of the log contain the text.
    int LogLinesWith(const std::string& text) const {
        if (!Exists("log/logfile.txt")) return 0;
        const std::string log = ReadDisk("log/logfile.txt");
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
};
