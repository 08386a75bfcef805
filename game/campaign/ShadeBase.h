#pragma once
// ShadeBase: a district's shaded area on the campaign's world map, touchable only where its picture is
// not transparent. The picture is stored at a tenth of the map's scale and drawn ten times enlarged; the
// hit test reads its pixels (alpha below 40 is a hole), decoding the picture once and keeping it until the
// shade changes its picture.
//
// A press inside runs the callback at once (on the press, not on the release) and claims the touch; the
// touch listener does not swallow, so the map under it still scrolls. While one shade holds a touch every
// other shade refuses new ones (a second finger is ignored). The claim is shared by the page's shades and
// given back when the touch ends or is cancelled, and also when its holder is built, hidden, given a new
// picture or destroyed, so a touch cut short (the view switched, the page closed) never leaves the shades
// dead.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"
#include "game/core/LogHook.h"
#include "game/ui/widget/TouchBase.h"

namespace eng {
class FileUtils;
}

namespace zq {

class refMgr;

// Shared by all shades of one map.
struct ShadeClaim {
    const void* holder = nullptr;
    bool held() const { return holder != nullptr; }
};

struct ShadeEnv {
    std::shared_ptr<ShadeClaim> claim = {};
    refMgr* refs = nullptr;  // keeps the decoded pictures; null: no pixel test (all solid)
    const eng::FileUtils* files = nullptr;
    eng::UiContextPtr ui = {};
    LogHook log = {};
};

class ShadeBase : public TouchBase {
public:
    using Callback = std::function<void(ShadeBase& shade)>;
    static constexpr float kPictureScale = 10;
    static constexpr int kAlphaHole = 40;

    static std::shared_ptr<ShadeBase> create(ShadeEnv env, Callback callback);
    ShadeBase(ShadeEnv env, Callback callback);
    ~ShadeBase() override;
    std::string_view kind() const override { return "ShadeBase"; }

    // The same path again does nothing. Otherwise the picture kept for the old path is released and the
    // sprite shows `path`, or the transparent picture for "0" (a page being released).
    void setShadeFrame(std::string_view path);
    const std::string& shadePath() const { return path_; }
    eng::Sprite* picture() const { return sprite_.get(); }
    // `point` in world coordinates.
    bool isTouchInFrame(eng::Vec2 point) const;
    void setVisible(bool visible) override;

private:
    void giveBack();

    ShadeEnv env_;
    Callback callback_;
    std::string path_;
    std::shared_ptr<eng::Sprite> sprite_;
};

}  // namespace zq
