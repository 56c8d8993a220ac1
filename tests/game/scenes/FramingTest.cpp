/*
 * Checks on several window shapes that the camera keeps the doors of the active rooms between the
 * HUD's bars, first with the opening room and then with all rooms switched on. Door positions are
 * projected into window coordinates and compared with the HUD limits converted to the same
 * coordinates. The distance the camera rig has fitted is sampled before, one frame after and some
 * seconds after the change, which shows both the widening and its smoothness.
 */
#include "../stage/GamePlayFixture.h"

#include "engine/ui/UI.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraRig.h"
#include "game/ui/HudKit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Aspect {
    const char* name;
    glm::vec2 window;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const Aspect& a, std::ostream* os) { *os << a.name; }

// Every shape of screen the game meets: a phone, a tall phone, a tablet, a desktop window.
const Aspect kAspects[] = {
    {"phone 9:16", {540.0f, 960.0f}},
    {"tall phone 9:19.5", {720.0f, 1560.0f}},
    {"tablet 3:4", {768.0f, 1024.0f}},
    {"landscape 16:9", {1280.0f, 720.0f}},
};

class Framing : public GamePlayTest, public ::testing::WithParamInterface<Aspect> {
protected:
    static fw::CameraRig* Rig() { return fw::Camera::main()->gameObject()->GetComponent<fw::CameraRig>(); }
    // The doors of the built rooms, as their sides show them.
    std::vector<glm::vec3> Doors() {
        // The point is lifted by 1 on the y axis, so the check is made above the door's origin and
        // not at it.
        std::vector<glm::vec3> at;
        for (fw::BaseTower* t : towers().listBaseTower) {
            if (!t->isActive)
                continue;
            for (auto side : t->Sides())
                if (side.index == fw::BaseTower::kDoor)
                    at.push_back(side.shown->transform.position() + glm::vec3(0.0f, 1.0f, 0.0f));
        }
        return at;
    }

    // Each door inside the window and between the HUD's top bar and bottom buttons.
    void ExpectDoorsInView(const std::string& when) {
        const Aspect& a = GetParam();
        // Window y grows downwards, so a door in view has a y greater than top and less than
        // bottom.
        float top = fw::UI::ReferenceToWindow({0.0f, fw::hud::kPlayFieldTop}).y;
        float bottom = fw::UI::ReferenceToWindow({0.0f, fw::hud::kPlayFieldBottom}).y;
        std::vector<glm::vec3> doors = Doors();
        // With no doors the loop below would check nothing and pass.
        ASSERT_FALSE(doors.empty());
        for (glm::vec3 d : doors) {
            auto p = fw::Camera::main()->WorldToWindow(d, a.window);
            ASSERT_TRUE(p) << when;
            EXPECT_GT(p->x, 0.0f) << a.name << ", " << when << ": door at " << d.x << ", " << d.z;
            EXPECT_LT(p->x, a.window.x) << a.name << ", " << when << ": door at " << d.x << ", " << d.z;
            EXPECT_GT(p->y, top) << a.name << ", " << when << ": door at " << d.x << ", " << d.z;
            EXPECT_LT(p->y, bottom) << a.name << ", " << when << ": door at " << d.x << ", " << d.z;
        }
    }
};

TEST_P(Framing, EveryDoorOfTheBuiltRoomsIsInViewAndTheViewWidensAsRoomsAreBuilt) {
    // The window gets its shape before the scene is loaded, so the first fit is already made for
    // it.
    fw::UI::SetWindowSize(GetParam().window);
    Play();
    harness->RunSeconds(1.0);
    ExpectDoorsInView("the first room");
    float before = Rig()->fittedDistance();

    // All rooms are marked active before any doors are updated, so each update sees the final set
    // of rooms.
    for (fw::BaseTower* t : towers().listBaseTower) {
        t->isActive = true;
        t->gameObject()->SetActive(true);
    }
    for (fw::BaseTower* t : towers().listBaseTower)
        t->UpdateDoorAfterUpdate();
    // A frame later the view has only begun to widen: it glides, it does not jump.
    harness->Frame();
    float glide = Rig()->fittedDistance();
    harness->RunSeconds(3.0);
    float after = Rig()->fittedDistance();
    EXPECT_GT(after, before + 1.0f);
    // If the distance goes from 20 to 30, the first frame may add less than 2 of those 10.
    EXPECT_LT(glide - before, (after - before) * 0.2f);
    ExpectDoorsInView("every room built");
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique:
// "phone 9:16" becomes "phone916".
INSTANTIATE_TEST_SUITE_P(Aspects, Framing, ::testing::ValuesIn(kAspects), [](const auto& info) {
    std::string n;
    for (char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c)))
            n += c;
    return n;
});

} // namespace
