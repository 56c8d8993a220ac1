/*
 * Splits arguments in one pass, taking the word after a bare --save as its path whatever it looks
 * like; if the option repeats, the last path wins. On failure `words` keeps what was gathered.
 */
#include "app/SaveOption.h"

namespace fw {

bool SplitSaveOption(const std::vector<std::string>& args, std::vector<std::string>& words,
                     std::optional<std::string>& save, std::string& problem) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--save" || a.rfind("--save=", 0) == 0) {
            std::string path = a == "--save" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(7);
            if (path.empty()) {
                problem = "--save needs a path";
                return false;
            }
            save = path;
        } else {
            words.push_back(a);
        }
    }
    return true;
}

} // namespace fw
