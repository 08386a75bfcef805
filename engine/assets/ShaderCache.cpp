/*
 * Keeps two maps: programs by name, with one shared state made alongside each, and nodes by
 * address, with a weak reference and the state each was given. setNodeProgram takes a state from
 * the first and records it in the second. Entries of dead nodes stay until a later successful
 * setNodeProgram prunes them, so programStateOf and assignedNodeCount test the weak reference
 * themselves.
 */
#include "engine/assets/ShaderCache.h"

namespace eng {

ShaderProgramPtr ShaderCache::addProgram(std::string name, std::string vertexSource, std::string fragmentSource) {
    if (auto it = programs_.find(name); it != programs_.end()) return it->second.program;
    // The name is copied here because the next line still needs it for the map key.
    auto p = std::make_shared<const ShaderProgram>(ShaderProgram{name, std::move(vertexSource), std::move(fragmentSource)});
    programs_.emplace(std::move(name), Entry{p, std::make_shared<ProgramState>(p)});
    return p;
}

ShaderProgramPtr ShaderCache::getProgram(std::string_view name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.program;
}

ProgramStatePtr ShaderCache::getProgramState(std::string_view name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.state;
}

ProgramStatePtr ShaderCache::setNodeProgram(Node& node, std::string_view name) {
    ProgramStatePtr st = getProgramState(name);
    if (!st) return nullptr;
    WeakNode weak = node.weak_from_this();
    if (weak.expired()) return nullptr;  // only nodes held by shared pointers can be tracked safely
    // Sweeping before each insert keeps entries of destroyed nodes from piling up.
    prune();
    assigned_[&node] = Assigned{std::move(weak), st};
    return st;
}

void ShaderCache::clearNodeProgram(const Node& node) { assigned_.erase(&node); }

ProgramStatePtr ShaderCache::programStateOf(const Node& node) const {
    auto it = assigned_.find(&node);
    if (it == assigned_.end()) return nullptr;
    auto alive = it->second.node.lock();
    return alive && alive.get() == &node ? it->second.state : nullptr;
}

size_t ShaderCache::assignedNodeCount() const {
    size_t n = 0;
    for (auto& [p, a] : assigned_)
        if (!a.node.expired()) ++n;
    return n;
}

void ShaderCache::prune() {
    for (auto it = assigned_.begin(); it != assigned_.end();) {
        if (it->second.node.expired()) it = assigned_.erase(it);
        else ++it;
    }
}

}  // namespace eng
