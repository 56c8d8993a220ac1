#pragma once

#include <ostream>
#include <string>

namespace fw {

// Plays scenario files headless and checks what they expect. Exit status: 0
// when everything held, 1 when an expectation failed, 2 when a file could not
// be read or used.
int RunScenarioFile(const std::string& path, std::ostream& out, std::ostream& err);
// A file, or every *.json of a folder in name order with a summary line.
int RunScenarioPath(const std::string& path, std::ostream& out, std::ostream& err);

} // namespace fw
