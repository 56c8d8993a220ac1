#pragma once

#include "app/Harness.h"
#include "engine/core/Task.h"
#include "game/GameSeams.h"
#include "game/data/Config.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsSink.h"
#include "game/services/SaveDatabase.h"
#include "game/services/Services.h"
#include "game/testing/ScenarioHooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// A fresh engine and in-memory save with the analytics recorder installed. Start()
// creates the kept services with the chosen ads mode and runs a few frames.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::GameSeams::Reset();
        // The old harness goes first: its teardown resets the engine the new one uses.
        harness.reset();
        harness = std::make_unique<fw::Harness>(fw::Harness::Options{7, "2026-12-22T10:00:00"});
        fw::SaveDatabase::Close();
        fw::AnalyticsManager::ResetEventCounts();
        fw::Analytics::SetSink(&fw::Analytics::Recorder());
        fw::Analytics::Recorder().Clear();
        fw::AnalyticsManager::checkDependencies = nullptr;
    }
    void TearDown() override {
        harness.reset();
        fw::Analytics::SetSink(nullptr);
        fw::Analytics::Recorder().Clear();
        fw::AnalyticsManager::checkDependencies = nullptr;
        fw::ScenarioHooks::Get().adsMode.reset();
        fw::GameSeams::Reset();
        // Run-wide flags the services set; the next suite may not start from a harness.
        fw::Config::FIRST_LOAD_ADS_DONE = false;
        fw::Config::currLevel = 0;
    }

    void Start(std::optional<std::string> adsMode, bool consentPopup = false) {
        fw::ScenarioHooks::Get().adsMode = std::move(adsMode);
        fw::CreateKeptServices();
        if (consentPopup) fw::CreateConsentPopup();
        harness->Frames(5);
    }

    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& r : fw::Analytics::Recorder().Of(fw::AnalyticsRecorder::Kind::Event)) names.push_back(r.name);
        return names;
    }
    static const fw::AnalyticsRecorder::Record* LastEvent(const std::string& name) {
        const fw::AnalyticsRecorder::Record* found = nullptr;
        for (const auto& r : fw::Analytics::Recorder().Records())
            if (r.kind == fw::AnalyticsRecorder::Kind::Event && r.name == name) found = &r;
        return found;
    }

    std::unique_ptr<fw::Harness> harness;
};

// Pumps the main queue until a task that waits on another thread is done.
template <class T> bool AwaitTask(const fw::Task<T>& task, double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!task.IsDone() && std::chrono::steady_clock::now() < end) {
        fw::MainQueue::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return task.IsDone();
}
