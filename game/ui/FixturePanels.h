#pragma once
// Fixture panels for screen tests, the screenshot runs and the benchmarks: a full-screen page, a popup and
// a small box under several rows (closable, free, cached barrier, locked, old parameters, a child of the
// page, a titled top bar). They are registered only by tests and by the client's --fixtures option; their
// layouts live in tests/fixtures/screens/layouts (kFixtureSearchPath), their rows here.
//
// Every lifecycle call lands in the journal as "<panel>.<hook>" (init, onEnter, onStart, playOpenAnimEnd,
// onReturn, onEnd, onExit), so a test reads the order in which the manager drove them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "game/ui/PanelFactory.h"
#include "game/ui/PopInfo.h"

namespace zq {

inline const std::string kFixtureSearchPath = (std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/screens");

struct FixtureJournal {
    std::vector<std::string> events;
    // The events of one panel, without its name.
    std::vector<std::string> of(std::string_view panel) const;
    void clear() { events.clear(); }
};

// The fixture names, page first.
const std::vector<std::string>& fixturePanelNames();
// Adds the fixtures' rows and classes; the journal is optional.
void registerFixturePanels(popInfo& rows, PanelFactory& panels,
                           std::shared_ptr<FixtureJournal> journal = nullptr);

}  // namespace zq
