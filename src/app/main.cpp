#include "app/Cli.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return fw::app::RunCli(args, std::cout, std::cerr);
}
