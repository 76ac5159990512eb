#include <cstdio>

int main() {
    std::puts("construction-sim");
    return 0;
}
