#pragma once
// Scene: the root of a running node tree. The Director runs one scene at a time; a scene's size is the
// window size in design units when it is run.

#include <memory>

#include "engine/core/Node.h"

namespace eng {

class Scene;
using ScenePtr = std::shared_ptr<Scene>;

class Scene : public Node {
public:
    static ScenePtr create() { return std::make_shared<Scene>(); }
    std::string_view kind() const override { return "Scene"; }

protected:
    NodePtr createClone() const override;
};

}  // namespace eng
