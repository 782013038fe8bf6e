#pragma once

#include <exception>
#include <string>

namespace rt {

// An error thrown as plain text. Listener runners, messages and tasks catch
// exactly this kind and let every other exception pass.
class TextError : public std::exception {
public:
    explicit TextError(std::string message) : message_(std::move(message)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

} // namespace rt
