/*
 * Keeps a fixed table of looks and one process-wide index into it. Select moves the index only
 * within the table, so Selected can use it without a check of its own.
 */
#include "engine/view/WorldLook.h"

namespace fw {
namespace {
int selected = 0;
} // namespace

// Built on the first call and kept from then on, so the references Selected hands out stay valid
// across later selections.
const std::vector<WorldLook>& WorldLook::All() {
    // Worlds one to three: a green morning, a dusty afternoon, a cold evening.
    static const std::vector<WorldLook> looks = {
        {"Meadow",
         {0.55f, 0.78f, 0.95f},
         {0.70f, 0.84f, 0.95f},
         35.0f,
         110.0f,
         {-0.45f, -1.0f, 0.35f},
         {1.0f, 0.96f, 0.88f},
         {0.42f, 0.45f, 0.50f},
         0.55f},
        {"Dunes",
         {0.95f, 0.80f, 0.58f},
         {0.93f, 0.80f, 0.62f},
         30.0f,
         100.0f,
         {0.5f, -1.0f, 0.25f},
         {1.0f, 0.90f, 0.72f},
         {0.50f, 0.42f, 0.36f},
         0.50f},
        {"Frost",
         {0.36f, 0.42f, 0.60f},
         {0.45f, 0.50f, 0.66f},
         25.0f,
         90.0f,
         {-0.3f, -1.0f, -0.4f},
         {0.80f, 0.86f, 1.0f},
         {0.36f, 0.40f, 0.52f},
         0.60f},
    };
    return looks;
}

void WorldLook::Select(int index) {
    // With three looks, 0 to 2 are taken; -1 or 3 leaves `selected` as it was.
    if (index >= 0 && index < static_cast<int>(All().size()))
        selected = index;
}

int WorldLook::SelectedIndex() {
    return selected;
}

const WorldLook& WorldLook::Selected() {
    return All()[static_cast<size_t>(selected)];
}

} // namespace fw
