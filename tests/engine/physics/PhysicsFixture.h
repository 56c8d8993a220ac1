/*
 * Shared base for the physics tests: builders for tagged objects with colliders, a fixed-rate
 * stepper and a recorder of contact callbacks. The recorder reads the fixture's step counter
 * through a pointer, so each line tells when a callback came.
 */
#pragma once

#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <string>
#include <vector>

// Writes every contact callback its object receives as "<step> <kind> <other's tag>".
class ContactLog : public fw::Component {
public:
    std::vector<std::string> lines;
    // Counted apart, so that repeated stays do not clutter the exact comparisons of lines.
    int stays = 0;
    int* step = nullptr;

    void OnTriggerEnter(fw::Collider* o) override { Add("enter", o); }
    void OnTriggerStay(fw::Collider*) override { ++stays; }
    void OnTriggerExit(fw::Collider* o) override { Add("exit", o); }
    void OnCollisionEnter(fw::Collider* o) override { Add("begin", o); }
    void OnCollisionExit(fw::Collider* o) override { Add("end", o); }

private:
    void Add(const char* kind, fw::Collider* o) {
        lines.push_back(std::to_string(step ? *step : 0) + " " + kind + " " + o->gameObject()->tag);
    }
};

class PhysicsTest : public EngineTest {
protected:
    // Engine::ResetForTests does not touch this; a test that resets midway and compares step
    // numbers must zero it itself.
    int step = 0;

    fw::PhysicsWorld& physics() { return fw::PhysicsWorld::Of(scene()); }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Raised before the tick, so callbacks in the first tick read 1, and those between
            // ticks carry the last step's number.
            ++step;
            fw::Engine::Tick(0.02);
        }
    }

    fw::GameObject* Object(const std::string& tag, glm::vec3 pos, int layer = 0) {
        auto* o = scene().CreateObject(tag);
        o->tag = tag;
        o->layer = layer;
        o->transform.localPosition = pos;
        return o;
    }
    ContactLog* Log(fw::GameObject* o) {
        auto* log = o->AddComponent<ContactLog>();
        log->step = &step;
        return log;
    }
    // The size is in full edge lengths: 1 reaches 0.5 to each side.
    fw::BoxCollider* Box(fw::GameObject* o, glm::vec3 size, bool trigger = false) {
        auto* c = o->AddComponent<fw::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    fw::SphereCollider* Sphere(fw::GameObject* o, float radius, bool trigger = false) {
        auto* c = o->AddComponent<fw::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
};
