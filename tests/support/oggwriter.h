#pragma once
// Ogg Vorbis fixtures made on the spot with libvorbis's encoder.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A sine tone as interleaved 16-bit samples, the same on every channel.
std::vector<int16_t> MakeTone(double frequency, double seconds, int channels, int rate,
                              double amplitude = 0.5);
// The bytes of an Ogg Vorbis file holding the interleaved samples.
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate);

} // namespace testsupport
