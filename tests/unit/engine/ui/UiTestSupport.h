#pragma once
// A running scene with its dispatcher, fixed frame steps, and a widget context over the test fixtures.

#include <memory>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Director.h"
#include "engine/ui/UiContext.h"

namespace eng::test {

struct Stage {
    Director director;
    ScenePtr scene = Scene::create();

    Stage() { director.runWithScene(scene); }
    EventDispatcher& events() { return director.getEventDispatcher(); }
    // n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) director.step(1.0 / 60);
    }
    template <class T>
    T& add(std::shared_ptr<T> node) {
        scene->addChild(node);
        return *node;
    }
};

// Search paths on the widget fixtures; caches for textures, frames and shaders.
struct Assets {
    FileUtils files;
    std::shared_ptr<UiContext> ctx = std::make_shared<UiContext>();

    Assets() {
        files.setSearchPaths({std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/engine/ui"});
        ctx->textures = std::make_shared<TextureCache>(files);
        ctx->frames = std::make_shared<SpriteFrameCache>(files, *ctx->textures);
        ctx->shaders = std::make_shared<ShaderCache>();
    }
};

}  // namespace eng::test
