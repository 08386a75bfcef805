#pragma once
// The player the chat manager's own tests run it for (its hooks' myUserId), and the hooks a test gives the
// manager.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/chat/ChatMgr.h"

namespace zq::test {

inline constexpr int64_t kChatMe = 500;

// Each answers as `base` does, neutral without one (no player, no union, nothing drawn, called or logged);
// a test overrides what it needs.
class FakeChatHooks : public ChatHooksIn {
public:
    explicit FakeChatHooks(std::shared_ptr<const ChatHooksIn> base = {}) : base_(std::move(base)) {}
    int64_t myUserId() const override { return base_ ? base_->myUserId() : 0; }
    bool inUnion() const override { return base_ && base_->inUnion(); }
    Value unionMembers() const override { return base_ ? base_->unionMembers() : Value(); }
    void redrawTickers() const override {
        if (base_) base_->redrawTickers();
    }
    void callKey(std::string_view key, const Value& arg) const override {
        if (base_) base_->callKey(key, arg);
    }
    void log(const std::string& line) const override {
        if (base_) base_->log(line);
    }

private:
    std::shared_ptr<const ChatHooksIn> base_;
};

}  // namespace zq::test
