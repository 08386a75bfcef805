// Success, or a failure with a message for the log; the server's calls report failures this way instead of
// throwing across modules.
#pragma once

#include <string>
#include <utility>

namespace standin {

class Status {
public:
    static Status ok() { return Status(); }
    static Status fail(std::string message) { return Status(std::move(message)); }

    explicit operator bool() const { return ok_; }
    const std::string& message() const { return message_; }

private:
    Status() = default;
    explicit Status(std::string message) : ok_(false), message_(std::move(message)) {}

    bool ok_ = true;
    std::string message_;
};

}  // namespace standin
