/*
 * Runs the game in a window when the arguments ask for play, and otherwise, or failing that,
 * through RunCli.
 */
#include "app/Cli.h"
#include "app/WindowApp.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (fw::app::WantsWindow(args)) {
        std::string whyNot;
        if (auto status = fw::app::RunWindowed(args, std::cout, std::cerr, whyNot))
            return *status;
        // Stays empty when the options are not the window's own.
        if (!whyNot.empty())
            std::cerr << "fortwave: " << whyNot << "; falling back to the headless loop\n";
    }
    return fw::app::RunCli(args, std::cout, std::cerr);
}
