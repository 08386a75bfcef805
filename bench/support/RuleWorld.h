#pragma once
// The shipped design tables, an empty player store and a rule context over them, without a Game: the
// benchmarks of pure rules fill the store themselves. Texts are not looked up (every id is unknown).

#include <cstdlib>

#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "game/config/CfgMgr.h"
#include "game/data/RuleContext.h"
#include "game/data/handleMgr.h"

namespace bench {

class NoTexts final : public zq::LangSource {
public:
    std::optional<int64_t> textId(std::string_view) const override { return std::nullopt; }
    std::optional<zq::Value> langField(int64_t, std::string_view) const override { return std::nullopt; }
};

struct RuleWorld {
    eng::FileUtils files;
    zq::CfgMgr cfg{
        zq::CfgMgrOptions{.read = zq::cfgReaderFor(files), .phone = false, .log = {}, .onError = {}}};
    NoTexts noTexts;
    zq::TextLookup text{noTexts, "en"};
    zq::handleMgr handles;
    zq::dataMgr store{handles};
    zq::PushState push;
    zq::RuleContext ctx{cfg, store, text, [] { return 0.0; }, [this] { return &push; }, {}};

    RuleWorld() {
        files.setSearchPaths({ZQ_RES_DIR});
        if (!cfg.load()) std::abort();
    }
};

}  // namespace bench
