/*
 * Builds the tree on the first call and returns a clone even then, so what a caller adds stays off
 * the prototype.
 */
#include "game/ui/CellPrototype.h"

#include "game/ui/ResLoaders.h"

namespace zq {

eng::LayoutLoad CellPrototype::make(const eng::LayoutReader& layouts) {
    if (!prototype_) {
        eng::LayoutLoad load = createWidget(layouts, layout_, type_);
        if (!load) return load;
        prototype_ = std::move(load.root);
    }
    eng::LayoutLoad copy;
    copy.root = prototype_->clone();
    return copy;
}

}  // namespace zq
