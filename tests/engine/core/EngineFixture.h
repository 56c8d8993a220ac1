#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

// Every engine test starts from an empty scene at frame zero.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { fw::Engine::ResetForTests(); }
    void TearDown() override { fw::Engine::ResetForTests(); }
    fw::Scene& scene() { return fw::SceneManager::GetActiveScene(); }
};
