#pragma once
// CSIM_CHECK(condition, message): a check on how the engine is used, whose message tells the
// caller how to fix the misuse. A failed check logs "file:line: message" as an error and then
// runs the check handler: debug builds abort, release builds go on (the expression is false so
// the caller can back out), and tests install a throwing handler to assert on the message.
// Keep conditions cheap: they are evaluated in every build; the message only on failure.
#include <stdexcept>
#include <string>

namespace engine {

/// Thrown by ThrowOnCheckFailure, the handler tests install.
class CheckFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Runs after the log line of a failed check with the full text of the line.
using CheckHandler = void (*)(const std::string& text);
/// Installs a handler (null restores the build's default) and returns the one it replaces.
CheckHandler SetCheckHandler(CheckHandler handler);
[[noreturn]] void ThrowOnCheckFailure(const std::string& text);

namespace detail {
bool CheckFailed(const char* condition, const std::string& message, const char* file, int line);
}  // namespace detail

}  // namespace engine

#define CSIM_CHECK(condition, message) \
    ((condition) ? true : ::engine::detail::CheckFailed(#condition, (message), __FILE__, __LINE__))
