#include "engine/core/Scene.h"

namespace eng {

// Clones a scene as a Scene, carrying over its node properties.
NodePtr Scene::createClone() const {
    auto s = Scene::create();
    copyNodeProperties(*s);
    return s;
}

}  // namespace eng
