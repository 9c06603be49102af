#pragma once
// The per-pixel lighting program pair in GLSL: lighting from a normalisation
// cube map (unit 0) and a ramp texture (unit 2) over the object's texture
// (unit 3), driven by the constant registers of the fixed-function device.

#include <cstdint>

#include "platform/gpu/states.h"

namespace platform::gpu {

// Compiles and links a GLSL program in the current context; 0 when the driver
// refuses it, with its compile or link log reported as a failure.
uint32_t BuildGlslProgram(const char* vertexSource, const char* pixelSource);

class GlLightingProgram {
public:
    // Builds the program for the current context when it has none for it yet;
    // false when the driver refuses it.
    bool Use(float ySign, const float (&vertexConstants)[kVertexConstants][4],
             const float (&pixelConstants)[kPixelConstants][4]);
    static void Stop();

private:
    bool Build();

    uint32_t m_generation = 0; // the context the program belongs to
    uint32_t m_program = 0;
    int32_t m_vertexConstants = -1, m_pixelConstants = -1, m_ySign = -1;
};

} // namespace platform::gpu
