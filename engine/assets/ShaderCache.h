#pragma once
// Shader programs by name, one uniform state per program, and the program each node is drawn with.
//
// Headless nothing is compiled: a program is its name and its two source texts, and a state is the
// uniform values last set on it. The renderer builds the programs it knows (grey, highlight, blur, water)
// from the same records. One state per program, shared by every node drawn with it: a value set for one
// node holds for all of them until it is set again.
//
// Index
// - UniformValue, ProgramState   uniforms by name (float, vec2, vec3, vec4, int, texture name)
// - ShaderProgram                name, vertex and fragment source
// - ShaderCache                  add / get programs, the per-program state, the per-node assignment

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace eng {

using UniformValue = std::variant<float, int, Vec2, Vec3, Vec4, std::string>;

struct ShaderProgram {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
};
using ShaderProgramPtr = std::shared_ptr<const ShaderProgram>;

class ProgramState {
public:
    explicit ProgramState(ShaderProgramPtr program) : program_(std::move(program)) {}
    const ShaderProgram& program() const { return *program_; }
    const std::string& programName() const { return program_->name; }

    void setUniform(std::string name, UniformValue v) {
        uniforms_[std::move(name)] = std::move(v);
        ++version_;
    }
    // Moves with every uniform set: what the state draws may have changed.
    uint64_t version() const { return version_; }
    void setUniformFloat(std::string name, float v) { setUniform(std::move(name), v); }
    void setUniformVec2(std::string name, Vec2 v) { setUniform(std::move(name), v); }
    void setUniformTexture(std::string name, std::string texture) { setUniform(std::move(name), std::move(texture)); }
    const UniformValue* uniform(std::string_view name) const {
        auto it = uniforms_.find(name);
        return it == uniforms_.end() ? nullptr : &it->second;
    }
    template <class T>
    const T* uniformAs(std::string_view name) const {
        const UniformValue* v = uniform(name);
        return v ? std::get_if<T>(v) : nullptr;
    }
    const std::map<std::string, UniformValue, std::less<>>& uniforms() const { return uniforms_; }

private:
    ShaderProgramPtr program_;
    std::map<std::string, UniformValue, std::less<>> uniforms_;
    uint64_t version_ = 0;
};
using ProgramStatePtr = std::shared_ptr<ProgramState>;

class ShaderCache {
public:
    ShaderCache() = default;
    ShaderCache(const ShaderCache&) = delete;
    ShaderCache& operator=(const ShaderCache&) = delete;

    // Adding a name that is there already keeps the first program and its state.
    ShaderProgramPtr addProgram(std::string name, std::string vertexSource, std::string fragmentSource);
    ShaderProgramPtr getProgram(std::string_view name) const;
    bool hasProgram(std::string_view name) const { return programs_.find(name) != programs_.end(); }
    // The one state of a program; null for an unknown name.
    ProgramStatePtr getProgramState(std::string_view name) const;

    // Draws the node with the named program from now on and returns the program's state; null (and the
    // node unchanged) for an unknown name or a node not held by a shared pointer. clearNodeProgram puts the node back on the default drawing.
    ProgramStatePtr setNodeProgram(Node& node, std::string_view name);
    void clearNodeProgram(const Node& node);
    // The state the node is drawn with, or null for the default drawing.
    ProgramStatePtr programStateOf(const Node& node) const;
    size_t assignedNodeCount() const;

private:
    struct Entry {
        ShaderProgramPtr program;
        ProgramStatePtr state;
    };
    struct Assigned {
        WeakNode node;  // guards against a later node at the same address
        ProgramStatePtr state;
    };
    void prune();

    std::map<std::string, Entry, std::less<>> programs_;
    std::unordered_map<const Node*, Assigned> assigned_;
};

}  // namespace eng
