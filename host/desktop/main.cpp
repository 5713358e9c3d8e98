// The desktop program: see DesktopProgram.h and `lumo --help`.
#include <chrono>

#include "host/desktop/DesktopProgram.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    DesktopProgram program(start);
    return program.run(argc, argv);
}
