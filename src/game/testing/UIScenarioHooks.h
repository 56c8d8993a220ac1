#pragma once

namespace fw {

// Lets scenarios press buttons and read elements by name on every canvas of the
// active scene and of the kept objects.
void InstallUIScenarioHooks();

} // namespace fw
