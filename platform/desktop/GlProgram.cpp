/*
 * Turns two source strings into a linked GL program in the constructor: both stages pass through
 * one compile helper, the link is tried when both gave a shader, and the program is kept if the
 * link succeeds. Zero stands for failure throughout, so a failed build leaves 0 in program_, which
 * the destructor and the uniform lookup both accept. Building and destroying need a current GL
 * context.
 */
#define GL_GLEXT_PROTOTYPES
#include "platform/desktop/GlProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <vector>

#include "platform/services/Services.h"

namespace desktop {
namespace {

// The driver's log can run over many lines; the first says what went wrong.
std::string FirstLine(std::string log) {
    // A log that opens with a line break is cut to nothing and gets the fallback text.
    const auto end = log.find_first_of("\r\n");
    if (end != std::string::npos) log.resize(end);
    return log.empty() ? "no reason given" : log;
}

// A shader's or a program's log, through the getters of its kind.
std::string InfoLog(GLuint object, void (*getValue)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    getValue(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminator and is 0 without a log, so one zeroed byte at
    // least keeps the result a terminated string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return FirstLine(log.data());
}

GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // The log is read before the shader is deleted, as it goes with it.
    services::LogError("render: the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                       " shader of '" + name +
                       "' does not compile: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const std::string& vertexSource,
                     const std::string& fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run reports the errors of both.
    if (vertex != 0 && fragment != 0) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE) {
            program_ = program;
        } else {
            services::LogError("render: the program '" + name +
                               "' does not link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog));
            glDeleteProgram(program);
        }
    }
    // GL keeps an attached shader until its program goes, so a linked program still works; a 0
    // from a failed stage is ignored.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

GlProgram::~GlProgram() {
    glDeleteProgram(program_);
}

int GlProgram::Uniform(const char* uniformName) const {
    return program_ == 0 ? -1 : glGetUniformLocation(program_, uniformName);
}

}  // namespace desktop
