#pragma once
// The owner's side of one registration in a keyed table (otherHandler keys, native entries): dropping
// the handle removes that registration, unless the key has been set again since, so an owner that is gone
// can neither be called nor take away what somebody else registered under the same key.

#include <functional>
#include <utility>

namespace zq {

class [[nodiscard]] OwnerHandle {
public:
    OwnerHandle() = default;
    explicit OwnerHandle(std::function<void()> drop) : drop_(std::move(drop)) {}
    OwnerHandle(const OwnerHandle&) = delete;
    OwnerHandle& operator=(const OwnerHandle&) = delete;
    OwnerHandle(OwnerHandle&& other) noexcept : drop_(std::exchange(other.drop_, nullptr)) {}
    OwnerHandle& operator=(OwnerHandle&& other) noexcept {
        if (this != &other) {
            reset();
            drop_ = std::exchange(other.drop_, nullptr);
        }
        return *this;
    }
    ~OwnerHandle() { reset(); }

    bool active() const { return static_cast<bool>(drop_); }
    void reset() {
        if (auto drop = std::exchange(drop_, nullptr)) drop();
    }

private:
    std::function<void()> drop_;
};

}  // namespace zq
