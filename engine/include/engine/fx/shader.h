// Shader programs: sources, attribute bindings and uniform values kept as data, compiled and
// linked for real when a GL context exists.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine::fx {

// Attribute slots of every program of the engine.
inline constexpr const char* kAttributePosition = "a_position";
inline constexpr const char* kAttributeColor = "a_color";
inline constexpr const char* kAttributeTexCoord = "a_texCoord";
inline constexpr int kSlotPosition = 0;
inline constexpr int kSlotColor = 1;
inline constexpr int kSlotTexCoord = 2;

// Uniforms the renderer fills itself.
inline constexpr const char* kUniformMvp = "u_mvp";
inline constexpr const char* kUniformTexture = "u_texture";

enum class ProgramKind { Standard, Grey, Custom };

struct UniformValue {
    enum class Type { None, Float, Int, Vec4, Mat4 } type = Type::None;
    std::array<float, 16> f{};
    int i = 0;
    bool operator==(const UniformValue&) const = default;
    static UniformValue ofFloat(float v) {
        UniformValue u;
        u.type = Type::Float;
        u.f[0] = v;
        return u;
    }
    static UniformValue ofInt(int v) {
        UniformValue u;
        u.type = Type::Int;
        u.i = v;
        return u;
    }
};

class ShaderProgram : public RefCounted {
public:
    // Engine-managed program of the two sources (not yet linked).
    static ShaderProgram* createWithSources(const std::string& vertex, const std::string& fragment,
                                            const std::string& name = "",
                                            ProgramKind kind = ProgramKind::Custom);
    ~ShaderProgram() override;

    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    ProgramKind kind() const { return kind_; }
    void setKind(ProgramKind k) { kind_ = k; }
    const std::string& vertexSource() const { return vertex_; }
    const std::string& fragmentSource() const { return fragment_; }

    void bindAttribute(const std::string& attribute, int slot);
    const std::map<std::string, int>& attributes() const { return attributes_; }
    // The three standard attributes at 0, 1, 2.
    void bindStandardAttributes();

    // Compiles and links when a GL context exists (false with the compile or link log, kept in
    // linkLog(), and a log line); without one the program stays data and counts as linked when
    // both sources are present. A program linked as data is compiled at its first real use.
    bool link();
    bool isLinked() const { return linked_; }
    bool linkFailed() const { return failed_; }
    const std::string& linkLog() const { return log_; }
    // Resolves the uniforms the renderer fills (matrix and texture unit).
    void updateUniforms();
    bool uniformsUpdated() const { return uniformsUpdated_; }
    // Makes the program current (a no-op without a context).
    void use();

    // Stable ids of the uniforms declared in the sources (declaration order), -1 when unknown;
    // the same with or without a GL context.
    int uniformLocation(const std::string& uniform) const;
    const std::vector<std::string>& uniformNames() const { return uniformNames_; }
    void setUniform1f(int location, float v);
    void setUniform1i(int location, int v);
    void setUniform4f(int location, float a, float b, float c, float d);
    void setUniformMatrix4(int location, const float* m);
    // Values set so far, by uniform name (for inspection and the draw list).
    const std::map<std::string, UniformValue>& uniformValues() const { return values_; }
    UniformValue uniformValue(const std::string& uniform) const;

    // GL side, for the renderer: builds the program for the current context if needed and
    // uploads every stored uniform value. False when the program cannot be built.
    bool prepareForDraw();
    unsigned glProgram() const { return glProgram_; }
    int glUniformLocation(const std::string& uniform) const;

private:
    ShaderProgram() = default;
    bool buildGl();
    void releaseGl();
    // Records a failed link: the flag, the log, a log line. Returns false for the caller.
    bool linkFailedWith(std::string log);
    void setValue(int location, const UniformValue& v);

    std::string name_;
    ProgramKind kind_ = ProgramKind::Custom;
    std::string vertex_;
    std::string fragment_;
    std::map<std::string, int> attributes_;
    std::vector<std::string> uniformNames_;
    std::map<std::string, UniformValue> values_;
    bool linked_ = false;
    bool failed_ = false;
    bool uniformsUpdated_ = false;
    std::string log_;
    unsigned glProgram_ = 0;
    unsigned glGeneration_ = 0;
    std::map<std::string, int> glLocations_;
};

// Sources of the engine's standard programs.
const std::string& positionTextureColorVertexSource();
const std::string& positionTextureColorFragmentSource();
const std::string& positionColorVertexSource();
const std::string& positionColorFragmentSource();
// The embedded grey fragment source (NTSC weights).
const std::string& greyFragmentSource();

}  // namespace engine::fx
