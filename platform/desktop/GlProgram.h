#pragma once
// A linked GL shader program from vertex and fragment source. A stage that does not compile or a
// program that does not link is one error line naming the program and the driver's first line of
// complaint; such a program is not valid and whatever would draw with it is left out.
#include <cstdint>
#include <string>

namespace desktop {

class GlProgram {
  public:
    GlProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return program_ != 0; }
    uint32_t name() const { return program_; }
    // The location of a uniform, -1 when the program has none by that name (or was optimised out).
    int Uniform(const char* uniformName) const;

  private:
    uint32_t program_ = 0;
};

}  // namespace desktop
