#include "app/Cli.h"

namespace fw::app {

namespace {
const char* kUsage = R"(usage:
  fortwave [play] [--save PATH] [--assets DIR] [--window WxH] [--fullscreen] [--screenshot FILE --after SECONDS]
  fortwave sim --stages N [--from STAGE] [--seed S] [--save PATH] [--report FILE]
  fortwave scenario FILE|DIR
  fortwave tables check [--assets DIR]
  fortwave save dump | get KEY | set KEY int|float|string VALUE | reset [--yes]   [--save PATH]
  fortwave timeserver --port N
  fortwave analytics tail | notifications list                                   [--save PATH]
)";
} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    err << "unknown command: " << args[0] << "\n" << kUsage;
    return 2;
}

} // namespace fw::app
