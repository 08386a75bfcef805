#pragma once
// CellPrototype: the tree of one cell layout, built from its file once and copied for every cell after,
// so a list making the cells of its rows pays a copy of nodes per cell rather than a layout build.
//
// A copy carries what the build left on the tree (kinds, properties, the texts already translated); it has
// no listeners, actions or binding component, which the caller adds as on a freshly built tree (a cell
// filler binds a copied cell at its first fill). The prototype lives as long as its owner, usually the
// panel, so a layout changed on disk reaches the next panel opened.

#include <string>

#include "engine/assets/LayoutReader.h"

namespace zq {

class CellPrototype {
public:
    // `layout` and `type` as createWidget takes them.
    explicit CellPrototype(std::string layout, int type = 1) : layout_(std::move(layout)), type_(type) {}

    // A new copy of the layout's tree. Without a tree (the file missing or broken) the root is null and
    // the error names the file; the build is tried again at the next call.
    eng::LayoutLoad make(const eng::LayoutReader& layouts);

private:
    std::string layout_;
    int type_;
    eng::NodePtr prototype_;
};

}  // namespace zq
