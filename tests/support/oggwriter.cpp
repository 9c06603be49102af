/*
 * Makes sine-tone test samples and turns interleaved 16-bit samples into Ogg Vorbis bytes with
 * libvorbis and libogg. EncodeOgg sets up a VBR encoder and writes the three Vorbis header
 * packets, flushed onto pages of their own. It then feeds the samples as floats, kChunkFrames
 * frames at a time, and passes every finished block through DrainBlocks into the Ogg stream,
 * appending pages to the output as they fill. Writing zero frames ends the input, and a last flush
 * emits the final partial page.
 */
#include "tests/support/oggwriter.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include <vorbis/vorbisenc.h>

namespace testsupport {

namespace {

// The VBR quality given to vorbis_encode_init_vbr.
constexpr float kQuality = 0.6f;
// Frames per vorbis_analysis_buffer request; the last chunk may be shorter, e.g. 2500 frames go in
// as 1024, 1024 and 452.
constexpr int kChunkFrames = 1024;

// Without flush, ogg_stream_pageout yields only full pages. With flush, ogg_stream_flush also
// forces out a partial page, which ends the header pages before the audio begins and empties the
// stream at the end.
void AppendPages(ogg_stream_state& stream, std::string& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

// Takes each block the analysis state has ready, analyses it and hands it to the bitrate manager,
// then moves every packet the manager releases into the stream.
void DrainBlocks(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
                 std::string& out) {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            AppendPages(stream, out, false);
        }
    }
}

} // namespace

std::vector<int16_t> MakeTone(double frequency, double seconds, int channels, int rate,
                              double amplitude) {
    // Rounds to whole frames, e.g. 0.5 s at 44100 Hz gives 22050 frames, so 44100 samples in
    // stereo.
    const auto frames = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<int16_t> samples(frames * channels);
    for (size_t frame = 0; frame < frames; ++frame) {
        // The default amplitude 0.5 peaks at lround(0.5 * 32767) = 16384.
        const double value =
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * frame / rate);
        for (int channel = 0; channel < channels; ++channel)
            samples[frame * channels + channel] = static_cast<int16_t>(std::lround(value * 32767));
    }
    return samples;
}

std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Any failure to set up the encoder aborts the process, so callers never get partial bytes.
    if (vorbis_encode_init_vbr(&info, channels, rate, kQuality) != 0) std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Forces the headers out now so that the first audio packet starts a new page.
    AppendPages(stream, out, true);

    // Samples left over that do not fill a whole frame are never encoded.
    const size_t frames = samples.size() / channels;
    for (size_t start = 0; start < frames; start += kChunkFrames) {
        const size_t count = std::min<size_t>(kChunkFrames, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        // Deinterleaves into one float array per channel; dividing by 32768 maps samples into [-1,
        // 1).
        for (size_t frame = 0; frame < count; ++frame)
            for (int channel = 0; channel < channels; ++channel)
                buffer[channel][frame] = samples[(start + frame) * channels + channel] / 32768.0f;
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        DrainBlocks(dsp, block, stream, out);
    }
    // Zero frames marks the end of the input, so the encoder releases its last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    DrainBlocks(dsp, block, stream, out);
    AppendPages(stream, out, true);

    // The states are cleared in the reverse of the order they were made.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace testsupport
