/*
 * Plays the popup open animation behind a shield, answers a close at once, and sorts items into
 * use modes. playOpenAnim gets the shield child from shieldSlot, stores the back-key raise in the
 * slot shared with that child's exit handler, and then starts the sequence. The sequence ends by
 * removing the shield child, so a finished animation and a popup leaving mid-way clean up through
 * the same handler.
 */
#include "game/ui/PopupAnim.h"

#include <any>
#include <memory>

#include "engine/core/Actions.h"
#include "engine/ui/Widget.h"
#include "game/core/Define.h"
#include "game/ui/ShieldLayer.h"

namespace zq {

namespace {

// What the shield holder keeps: the raise of the animation running, if any.
using GuardSlot = std::shared_ptr<OwnerHandle>;

GuardSlot shieldSlot(eng::Node& holder) {
    if (eng::Node* shield = holder.getChildByName(kOpenAnimShieldHolder)) {
        if (auto* slot = std::any_cast<GuardSlot>(&shield->userData())) return *slot;
    }
    auto shield = eng::Widget::create();
    auto slot = std::make_shared<OwnerHandle>();
    shield->userData() = slot;
    // Leaving the screen (the end of the animation, or the popup closing mid-way) lowers the guard and
    // takes the shield away; a freed child drops its raise with its slot.
    shield->setNodeEventHandler([slot](eng::Node& self, eng::NodeEvent e) {
        if (e != eng::NodeEvent::Exit) return;
        slot->reset();
        closeShieldLayer(self, kOpenAnimShield);
    });
    holder.addChild(shield, ShieldLayerZOrder, std::string(kOpenAnimShieldHolder));
    return slot;
}

}  // namespace

void playOpenAnim(eng::Node* node, int openType, std::function<void()> playOpenAnimEnd,
                  eng::Node* needShieldLayer, ReturnKeyGuard& guard) {
    if (!node || openType != 1) return;
    eng::WeakNode holder;
    if (needShieldLayer) {
        // Held weakly, so the running action neither keeps the holder alive nor touches a freed
        // one.
        holder = needShieldLayer->weak_from_this();
        GuardSlot slot = shieldSlot(*needShieldLayer);
        *slot = guard.addAndroidReturnKeyCount("playOpenAnim");
        openShieldLayer(*needShieldLayer->getChildByName(kOpenAnimShieldHolder), kOpenAnimShield);
    }
    // A reopen mid-way must not leave two sequences writing scale and opacity; the stopped one
    // never reaches its end callback.
    node->stopAllActions();
    node->setScale(0.5f);
    node->setOpacity(0);
    node->setVisible(true);
    const bool shielded = needShieldLayer != nullptr;
    node->runAction(
        eng::Sequence::create(eng::Spawn::create(eng::ScaleTo::create(kOpenAnimSeconds / 2, 1.1f),
                                                 eng::FadeIn::create(kOpenAnimSeconds / 2)),
                              eng::ScaleTo::create(kOpenAnimSeconds / 2, 1.0f),
                              eng::CallFunc::create([holder, shielded, end = std::move(playOpenAnimEnd)] {
                                  if (shielded) {
                                      eng::NodePtr h = holder.lock();
                                      // The shield goes first, so the end callback already runs
                                      // with its raise dropped.
                                      if (h) h->removeChildByName(kOpenAnimShieldHolder, true);
                                  }
                                  if (end) end();
                              })));
}

bool playCloseAnim(eng::Node* node, const std::function<void()>& callback, int) {
    if (!node) return false;
    // Calling an empty std::function would throw; without a callback the result is still true.
    if (callback) callback();
    return true;
}

int isCanUseInPackage(const CfgMgr& cfg, int64_t id) {
    const conf::t_kd_cfg_props_row* row = cfg.get_t_kd_cfg_props_by(id);
    if (!row) return 10;
    // Type is tested before Use: a Type 19 item with Use 1 gives 5, not 4.
    if (row->Type == 19 || row->Type == 20) return 5;
    if (row->Use > 0) return 4;
    return 10;
}

}  // namespace zq
