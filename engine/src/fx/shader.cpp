// Shader programs as data, compiled with GLES 2 when a context is current.
#include "engine/fx/shader.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "engine/fx/gl_context.h"
#include "engine/log.h"

namespace engine::fx {

namespace {

// Uniform names in declaration order: "uniform [precision] type name[;|[]".
void collectUniforms(const std::string& src, std::vector<std::string>& out) {
    auto isIdent = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t pos = 0;
    while ((pos = src.find("uniform", pos)) != std::string::npos) {
        // Matches only the whole word: "uniforms" or "my_uniform" is passed over.
        bool startOk = pos == 0 || !isIdent(src[pos - 1]);
        size_t end = pos + 7;
        if (!startOk || end >= src.size() || isIdent(src[end])) {
            pos = end;
            continue;
        }
        // The name is the last identifier before the semicolon or array bracket, so it is found by
        // walking backwards from there. "uniform lowp vec4 u_tint;" gives u_tint, and "uniform
        // float u_k[4];" gives u_k.
        size_t semi = src.find_first_of(";[", end);
        if (semi == std::string::npos) break;
        size_t e = semi;
        while (e > end && std::isspace(static_cast<unsigned char>(src[e - 1]))) --e;
        size_t b = e;
        while (b > end && isIdent(src[b - 1])) --b;
        std::string name = src.substr(b, e - b);
        // Both sources are collected into one list, so a uniform declared in each keeps a single
        // entry and a single location.
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        pos = semi;
    }
}

// The compile or link log of a shader or program object.
template <class GetParameter, class GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte is reserved, since GL may report a length of 0 when there is no log. The
    // reported length counts the closing zero, which the resize below cuts off.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    getLog(object, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Returns 0 on failure and appends the reason to log, so one string can gather the messages of
// both shaders.
unsigned compileShader(GLenum type, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log += (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
               infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertex, const std::string& fragment,
                                                const std::string& name, ProgramKind kind) {
    auto* p = new ShaderProgram();
    p->vertex_ = vertex;
    p->fragment_ = fragment;
    p->name_ = name;
    p->kind_ = kind;
    // Vertex uniforms come first. The resulting order fixes the numbers that uniformLocation hands
    // out, and it needs no GL context.
    collectUniforms(vertex, p->uniformNames_);
    collectUniforms(fragment, p->uniformNames_);
    return manage(p);
}

ShaderProgram::~ShaderProgram() { releaseGl(); }

void ShaderProgram::bindAttribute(const std::string& attribute, int slot) {
    attributes_[attribute] = slot;
    glGeneration_ = 0;  // a relink is needed for the binding to apply
}

void ShaderProgram::bindStandardAttributes() {
    bindAttribute(kAttributePosition, kSlotPosition);
    bindAttribute(kAttributeColor, kSlotColor);
    bindAttribute(kAttributeTexCoord, kSlotTexCoord);
}

// Without a context this succeeds on non-empty sources alone, and real compiling waits until
// prepareForDraw. A true result therefore does not prove that the shaders compile. Calling it
// again clears an earlier failure and allows another try.
bool ShaderProgram::link() {
    failed_ = false;
    log_.clear();
    if (vertex_.empty() || fragment_.empty()) {
        linked_ = false;
        return linkFailedWith("empty shader source");
    }
    if (!hasGlContext()) {
        linked_ = true;
        return true;
    }
    linked_ = buildGl();
    return linked_;
}

bool ShaderProgram::linkFailedWith(std::string log) {
    // This flag makes prepareForDraw refuse at once, so a broken program is not recompiled and
    // logged again for each draw.
    failed_ = true;
    log_ = std::move(log);
    engine::log("ShaderProgram %s: link failed: %s\n", name_.c_str(), log_.c_str());
    return false;
}

void ShaderProgram::releaseGl() {
    // A program id means something only in the context generation that made it; in a later one the
    // number could belong to another object.
    if (glProgram_ && GlContext::current() && GlContext::current()->generation() == glGeneration_)
        glDeleteProgram(glProgram_);
    glProgram_ = 0;
    glGeneration_ = 0;
    glLocations_.clear();
}

bool ShaderProgram::buildGl() {
    releaseGl();
    std::string log;
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertex_, log);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragment_, log);
    // Both shaders are compiled before this test, so the log covers errors in either. The one that
    // did compile must still be deleted.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return linkFailedWith(log);
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots take effect only at link time, so they are bound before glLinkProgram. Names
    // that the shader does not use are harmless.
    for (const auto& [attribute, slot] : attributes_) glBindAttribLocation(program, slot, attribute.c_str());
    glLinkProgram(program);
    // GL only marks the attached shaders here and frees them together with the program, so this
    // cleanup serves success and failure alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string text = infoLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        return linkFailedWith("link: " + text);
    }
    glProgram_ = program;
    // Stored so that prepareForDraw can tell when the context has been replaced and a rebuild is
    // due.
    glGeneration_ = GlContext::current()->generation();
    for (const auto& u : uniformNames_) glLocations_[u] = glGetUniformLocation(program, u.c_str());
    return true;
}

void ShaderProgram::updateUniforms() {
    uniformsUpdated_ = true;
    // Points the sampler at texture unit 0, the unit the renderer binds to. Programs without that
    // uniform get -1 and are left alone.
    int texture = uniformLocation(kUniformTexture);
    if (texture >= 0) setUniform1i(texture, 0);
}

void ShaderProgram::use() {
    if (!hasGlContext()) return;
    if (prepareForDraw()) glUseProgram(glProgram_);
}

// The result is an index into uniformNames_, not a GL location, so it works without a context and
// survives a rebuild. Only the set functions of this class understand it; glUniformLocation gives
// the number that GL uses.
int ShaderProgram::uniformLocation(const std::string& uniform) const {
    auto it = std::find(uniformNames_.begin(), uniformNames_.end(), uniform);
    return it == uniformNames_.end() ? -1 : static_cast<int>(it - uniformNames_.begin());
}

// Values are stored by name and reach GL in prepareForDraw. An unknown location is ignored, so the
// -1 from uniformLocation can be passed straight in.
void ShaderProgram::setValue(int location, const UniformValue& v) {
    if (location < 0 || location >= static_cast<int>(uniformNames_.size())) return;
    values_[uniformNames_[location]] = v;
}

void ShaderProgram::setUniform1f(int location, float v) { setValue(location, UniformValue::ofFloat(v)); }
void ShaderProgram::setUniform1i(int location, int v) { setValue(location, UniformValue::ofInt(v)); }

void ShaderProgram::setUniform4f(int location, float a, float b, float c, float d) {
    UniformValue u;
    u.type = UniformValue::Type::Vec4;
    u.f[0] = a;
    u.f[1] = b;
    u.f[2] = c;
    u.f[3] = d;
    setValue(location, u);
}

void ShaderProgram::setUniformMatrix4(int location, const float* m) {
    UniformValue u;
    u.type = UniformValue::Type::Mat4;
    // Reads exactly 16 floats from m, sent later without transposing, so they must be in
    // column-major order.
    std::copy(m, m + 16, u.f.begin());
    setValue(location, u);
}

UniformValue ShaderProgram::uniformValue(const std::string& uniform) const {
    auto it = values_.find(uniform);
    return it == values_.end() ? UniformValue{} : it->second;
}

// Gives -1 for an unknown name and before the first build. GL also reports -1 for a declared
// uniform that the linked program does not use.
int ShaderProgram::glUniformLocation(const std::string& uniform) const {
    auto it = glLocations_.find(uniform);
    return it == glLocations_.end() ? -1 : it->second;
}

// Makes the program current and sends its stored values, building it first if there is none for
// this context generation. This is where a program linked without a context gets compiled. On
// false, nothing may be drawn with it.
bool ShaderProgram::prepareForDraw() {
    GlContext* ctx = GlContext::current();
    if (!ctx) return false;
    if (failed_) return false;
    if (!glProgram_ || glGeneration_ != ctx->generation()) {
        glProgram_ = 0;  // a program of a lost context is gone with it
        if (!buildGl()) return false;
        linked_ = true;
    }
    glUseProgram(glProgram_);
    // A rebuilt program starts with zeroed uniforms, so all stored values are sent on each call
    // and none is lost with a context.
    for (const auto& [uniform, v] : values_) {
        int loc = glUniformLocation(uniform);
        if (loc < 0) continue;
        switch (v.type) {
            case UniformValue::Type::Float:
                glUniform1f(loc, v.f[0]);
                break;
            case UniformValue::Type::Int:
                glUniform1i(loc, v.i);
                break;
            case UniformValue::Type::Vec4:
                glUniform4f(loc, v.f[0], v.f[1], v.f[2], v.f[3]);
                break;
            case UniformValue::Type::Mat4:
                glUniformMatrix4fv(loc, 1, GL_FALSE, v.f.data());
                break;
            case UniformValue::Type::None:
                break;
        }
    }
    return true;
}

namespace {
// What the textured fragment programs declare before main().
constexpr const char* kTexturedFragmentHead =
    "precision mediump float;\n"
    "varying lowp vec4 v_color;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n";
}  // namespace

// The renderer supplies only x and y for a_position; GL fills in z = 0 and w = 1, which the
// translation in the matrix relies on.
const std::string& positionTextureColorVertexSource() {
    static const std::string s =
        "attribute vec4 a_position;\n"
        "attribute vec4 a_color;\n"
        "attribute vec2 a_texCoord;\n"
        "uniform mat4 u_mvp;\n"
        "varying lowp vec4 v_color;\n"
        "varying mediump vec2 v_texCoord;\n"
        "void main() {\n"
        "    gl_Position = u_mvp * a_position;\n"
        "    v_color = a_color;\n"
        "    v_texCoord = a_texCoord;\n"
        "}\n";
    return s;
}

// The texel is multiplied by the vertex colour, so a white vertex shows the picture unchanged and
// vertex alpha fades it.
const std::string& positionTextureColorFragmentSource() {
    static const std::string s = std::string(kTexturedFragmentHead) +
                                 "void main() {\n"
                                 "    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);\n"
                                 "}\n";
    return s;
}

// Has no texture coordinate or sampler, so the renderer binds no texture for it.
const std::string& positionColorVertexSource() {
    static const std::string s =
        "attribute vec4 a_position;\n"
        "attribute vec4 a_color;\n"
        "uniform mat4 u_mvp;\n"
        "varying lowp vec4 v_color;\n"
        "void main() {\n"
        "    gl_Position = u_mvp * a_position;\n"
        "    v_color = a_color;\n"
        "}\n";
    return s;
}

const std::string& positionColorFragmentSource() {
    static const std::string s =
        "precision mediump float;\n"
        "varying lowp vec4 v_color;\n"
        "void main() {\n"
        "    gl_FragColor = v_color;\n"
        "}\n";
    return s;
}

// Tints first, then reduces the colour to one brightness and keeps alpha. The weights add up to 1,
// so white stays white, while pure red (1, 0, 0) becomes a grey of 0.299.
const std::string& greyFragmentSource() {
    static const std::string s = std::string(kTexturedFragmentHead) +
                                 "void main() {\n"
                                 "    vec4 c = v_color * texture2D(u_texture, v_texCoord);\n"
                                 "    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
                                 "    gl_FragColor = vec4(g, g, g, c.a);\n"
                                 "}\n";
    return s;
}

}  // namespace engine::fx
