/*
 * Turns a failed check into one log line and then a call to the single process-wide handler, which
 * decides whether the program stops, throws or carries on with false.
 */
#include "engine/core/Check.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {
void DefaultHandler(const std::string&) {
#ifndef NDEBUG
    std::abort();
#endif
}
CheckHandler g_handler = &DefaultHandler;
}  // namespace

CheckHandler SetCheckHandler(CheckHandler handler) {
    CheckHandler previous = g_handler;
    g_handler = handler ? handler : &DefaultHandler;
    return previous;
}

void ThrowOnCheckFailure(const std::string& text) {
    throw CheckFailure(text);
}

bool detail::CheckFailed(const char* condition, const std::string& message, const char* file, int line) {
    std::string_view path(file);
    // The last "engine/" wins, so "/src/engine/core/A.cpp" is shown as "engine/core/A.cpp"; a path
    // without it stays whole.
    if (size_t at = path.rfind("engine/"); at != std::string_view::npos) path = path.substr(at);
    const std::string text =
        std::string(path) + ":" + std::to_string(line) + ": " + message + " [" + condition + "]";
    Log().error("{}", text);
    g_handler(text);
    return false;
}

}  // namespace engine
