#pragma once
// The standard cells over the shipped world without a Game: the shipped catalogue, a store, the client's
// resource roots (layouts and the generated sample art, with the shared sheets loaded as the login loads
// them), the widget factories, and a CellEnv whose hooks a test sets. Log lines are kept.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/Skeleton.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/BuildPaths.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/UiFactories.h"
#include "game/core/Lang.h"
#include "game/data/dataMgr.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ResLoaders.h"
#include "unit/config/CfgTestFiles.h"

namespace zq::test {

class NoTextLang final : public LangSource {
public:
    std::optional<int64_t> textId(std::string_view) const override { return std::nullopt; }
    std::optional<Value> langField(int64_t id, std::string_view) const override {
        return Value("text" + std::to_string(id));
    }
};

struct CellWorld {
    ShippedCatalogue world{true};
    eng::FileUtils files;
    std::shared_ptr<eng::UiContext> ui = std::make_shared<eng::UiContext>();
    eng::LayoutReader layouts{files};
    eng::SkeletonCache skeletons{files};
    handleMgr handles;
    dataMgr data{handles};
    NoTextLang lang;
    TextLookup text{lang, "en"};
    std::vector<std::string> lines;
    LogHook log{[this](LogHook::Level, std::string_view l) { lines.emplace_back(l); }};
    std::unique_ptr<CellEnv> env;

    CellWorld() {
        files.setSearchPaths(resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR));
        ui->textures = std::make_shared<eng::TextureCache>(files);
        ui->frames = std::make_shared<eng::SpriteFrameCache>(files, *ui->textures);
        for (const char* sheet : {"ui/plist/common.plist", "ui/plist/common2.plist"})
            if (files.isFileExist(sheet)) ui->frames->addSpriteFramesWithFile(sheet);
        eng::registerUiWidgets(layouts.factories(), ui);
        env = std::make_unique<CellEnv>(world.cfg, data, text, layouts,
                                        BindEnv{.text = &text, .skeletons = &skeletons, .log = log}, log);
    }

    // A template's tree (kept alive by the world) and the cell `name` inside it.
    eng::Node* cell(std::string_view layout, std::string_view name) {
        eng::LayoutLoad load = createWidget(layouts, layout);
        EXPECT_TRUE(load) << load.error;
        if (!load) return nullptr;
        trees.push_back(load.root);
        return name.empty() ? load.root.get() : load.root->findChildByName(name);
    }
    int logged(std::string_view part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<eng::NodePtr> trees;
};

// The picture an image or button of the cell shows, "" for none.
inline std::string picOf(eng::Node* cell, std::string_view child) {
    eng::Node* n = cell ? cell->findChildByName(child) : nullptr;
    if (auto* image = dynamic_cast<eng::PictureWidget*>(n)) return image->getPicture().name;
    return "";
}
inline bool shown(eng::Node* cell, std::string_view child) {
    eng::Node* n = cell ? cell->findChildByName(child) : nullptr;
    return n && n->isVisible();
}

}  // namespace zq::test
