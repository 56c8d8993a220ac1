#pragma once

namespace fw {

class Scene;
class UIManager;

// The inventory's tabs, slots and carousel inside the HUD's InventoryPanel, the shop
// stage that CameraUI frames, and the try-a-weapon offer in tryGunPanel.
void BuildShop(Scene& scene, UIManager& ui);

} // namespace fw
