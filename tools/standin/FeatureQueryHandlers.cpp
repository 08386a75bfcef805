// The queries of features that keep nothing on this server yet: each answers an empty record (an empty
// list where the reply has one), so a screen that asks opens on nothing rather than waiting. They move to
// their feature's own file as the feature comes.

#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

Reply onAllyList(HandlerContext&, const json&) {
    return {.fields = {{"list", json::array()}}};
}

}  // namespace standin
