#pragma once
// Runs the built game headless, as a tester does from a shell, and keeps its exit status and output.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace e2e {

struct RunResult {
    int status;
    std::string output;
};

inline RunResult RunGame(const std::string& args) {
    std::string cmd =
        std::string(CSIM_BINARY) + " --headless --log-level off --device-memory 4096 " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

}  // namespace e2e
