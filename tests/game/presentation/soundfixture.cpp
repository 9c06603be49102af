/*
 * Helpers the sound tests use to read audio back: Decode reads an Ogg Vorbis file into interleaved
 * 16-bit samples through libvorbisfile. Rms measures the left channel of interleaved stereo
 * floats, and LoudWindows counts the 10 ms windows louder than 0.01.
 */
#include "tests/game/presentation/soundfixture.h"

#include <vorbis/vorbisfile.h>

namespace soundtest {

std::vector<int16_t> Decode(const std::string& path, int* channels) {
    OggVorbis_File file;
    std::vector<int16_t> samples;
    // If the file fails to open, the result is empty and *channels is left untouched.
    if (ov_fopen(path.c_str(), &file) != 0) return samples;
    if (channels) *channels = ov_info(&file, -1)->channels;
    char chunk[4096];
    int bitstream = 0;
    long read = 0;
    // The arguments request little-endian, 2-byte, signed samples. read is a byte count, so read /
    // 2 samples are appended.
    while ((read = ov_read(&file, chunk, sizeof chunk, 0, 2, 1, &bitstream)) > 0) {
        const auto* values = reinterpret_cast<const int16_t*>(chunk);
        samples.insert(samples.end(), values, values + read / 2);
    }
    ov_clear(&file);
    return samples;
}

double Rms(const std::vector<float>& stereo, size_t fromFrame, size_t frames) {
    double sum = 0.0;
    for (size_t frame = fromFrame; frame < fromFrame + frames; ++frame)
        sum += double(stereo[frame * 2]) * stereo[frame * 2];
    // Zero frames gives 0 instead of dividing by zero.
    return frames ? std::sqrt(sum / frames) : 0.0;
}

int LoudWindows(const std::vector<float>& stereo) {
    // At 44100 Hz a window is 441 frames. A partial window at the end is not counted.
    constexpr size_t kWindow = kRate / 100;
    int loud = 0;
    for (size_t from = 0; from + kWindow <= stereo.size() / 2; from += kWindow)
        if (Rms(stereo, from, kWindow) > 0.01) ++loud;
    return loud;
}

} // namespace soundtest
