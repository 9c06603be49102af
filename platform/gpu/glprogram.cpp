// Compiles one GLSL vertex and pixel shader pair, links them into a program and keeps that program
// for whichever GL context is current. Use is the entry point: it checks the context generation,
// builds the program on first need or after a context change, binds it, then uploads the vertex
// and pixel constant arrays and the y sign in a single call each. Build runs once per program
// object; it fixes the sampler units and caches the uniform locations that Use then writes. Stop
// unbinds any program, which returns the compatibility profile to fixed-function drawing.
#define GL_GLEXT_PROTOTYPES 1
#include "glprogram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "platform/frame/framelayer.h"
#include "platform/os/failurereport.h"

namespace platform::gpu {

namespace {

// Registers as the fixed-function device numbers them: c0..c3 the transposed
// world-view-projection, c4..c6 the inverse world, c7 and c8 the light
// vectors. Clip space is turned into GL's: depth 0..1 to -w..w, y by the sign.
constexpr const char* kVertexSource = R"(#version 120
uniform vec4 vc[9];
uniform float ySign;
varying vec3 normal;
varying vec4 light1;
varying vec4 light2;
varying vec2 uv;
void main() {
    vec4 p = gl_Vertex;
    vec4 clip = vec4(dot(p, vc[0]), dot(p, vc[1]), dot(p, vc[2]), dot(p, vc[3]));
    gl_Position = vec4(clip.x, clip.y * ySign, 2.0 * clip.z - clip.w, clip.w);
    vec3 n = gl_Normal;
    normal = normalize(vec3(dot(n, vc[4].xyz), dot(n, vc[5].xyz), dot(n, vc[6].xyz)));
    light1 = vc[7];
    light2 = vc[8];
    uv = gl_MultiTexCoord0.xy;
}
)";

// c2 the material colour, c3 the light's colour.
constexpr const char* kPixelSource = R"(#version 120
uniform samplerCube normals;
uniform sampler2D ramp;
uniform sampler2D image;
uniform vec4 pc[4];
varying vec3 normal;
varying vec4 light1;
varying vec4 light2;
varying vec2 uv;
void main() {
    vec3 n = textureCube(normals, normal).rgb * 2.0 - 1.0;
    float x = clamp(dot(light1.xyz, n), 0.0, 1.0);
    float y = clamp(dot(light2.xyz, n), 0.0, 1.0);
    vec3 shade = texture2D(ramp, vec2(x, y)).rgb;
    vec3 texel = texture2D(image, uv).rgb;
    gl_FragColor = vec4(pc[3].rgb * pc[2].rgb * texel * shade, 1.0);
}
)";

// The driver's info log of a shader or a program.
std::string InfoLog(GLuint object, bool program) {
    // GL_INFO_LOG_LENGTH counts the terminating NUL, so a length of 1 means an empty log.
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "no log";
    // The string is filled with NULs, so whatever the driver does not write stays a terminator.
    std::string log(static_cast<size_t>(length), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    // Cuts the string at the first NUL, because the driver may write fewer characters than it
    // announced.
    log.resize(std::char_traits<char>::length(log.c_str()));
    return log;
}

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    // glCreateShader returns 0 on failure, so 0 also serves as this function's failure value.
    if (!shader) {
        ReportFailure("glCreateShader failed: GL error 0x%x", glGetError());
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    ReportFailure("GLSL %s shader failed to compile: %s",
                  type == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false).c_str());
    // The shader that failed is deleted here, so the caller only ever holds 0 or a compiled
    // shader.
    glDeleteShader(shader);
    return 0;
}

GLuint Link(GLuint vertex, GLuint pixel) {
    const GLuint program = glCreateProgram();
    if (!program) {
        ReportFailure("glCreateProgram failed: GL error 0x%x", glGetError());
        return 0;
    }
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // The program keeps its attached shaders; the caller deletes its own shader names afterwards.
    if (linked) return program;
    ReportFailure("GLSL program failed to link: %s", InfoLog(program, true).c_str());
    glDeleteProgram(program);
    return 0;
}

} // namespace

uint32_t BuildGlslProgram(const char* vertexSource, const char* pixelSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint pixel = Compile(GL_FRAGMENT_SHADER, pixelSource);
    // Link runs only when both shaders compiled, so a compile failure reports its own log and no
    // link error follows.
    const GLuint program = vertex && pixel ? Link(vertex, pixel) : 0;
    // The program keeps what it needs of its shaders; deleting 0 does nothing.
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    return program;
}

bool GlLightingProgram::Use(float ySign, const float (&vertexConstants)[kVertexConstants][4],
                            const float (&pixelConstants)[kPixelConstants][4]) {
    // A new context (the device re-created) knows nothing of the old program.
    if (m_generation != CurrentContextGeneration()) {
        m_generation = CurrentContextGeneration();
        // The old name is dropped without glDeleteProgram, since it belongs to the context that is
        // gone.
        m_program = 0;
    }
    // A failed Build leaves m_program at 0, so each later Use tries the build again.
    if (!m_program && !Build()) return false;
    // glUniform writes to the bound program, so the uniforms below must follow this bind.
    glUseProgram(m_program);
    // The whole register file goes up as one array starting at the cached location of element 0.
    glUniform4fv(m_vertexConstants, kVertexConstants, &vertexConstants[0][0]);
    glUniform4fv(m_pixelConstants, kPixelConstants, &pixelConstants[0][0]);
    // ySign multiplies clip-space y in the vertex shader: 1 keeps y as it is and -1 turns it over.
    glUniform1f(m_ySign, ySign);
    return true;
}

void GlLightingProgram::Stop() {
    glUseProgram(0);
}

bool GlLightingProgram::Build() {
    const GLuint program = BuildGlslProgram(kVertexSource, kPixelSource);
    if (!program) return false;
    m_program = program;
    // The program is bound so that the sampler uniforms below apply to it; they stay in the
    // program object, so they are set only here.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "normals"), kLightingNormalStage);
    glUniform1i(glGetUniformLocation(program, "ramp"), kLightingRampStage);
    glUniform1i(glGetUniformLocation(program, "image"), kLightingImageStage);
    // A location is -1 when the name is absent or optimised away, and GL silently ignores
    // glUniform calls at location -1.
    m_vertexConstants = glGetUniformLocation(program, "vc[0]");
    m_pixelConstants = glGetUniformLocation(program, "pc[0]");
    m_ySign = glGetUniformLocation(program, "ySign");
    return true;
}

} // namespace platform::gpu
