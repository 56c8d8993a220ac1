/*
 * Checks the order in which the engine calls a component's callbacks through creation, activation,
 * frames, destruction and scene loads. Recorder components append their name and callback to one
 * shared journal, and the tests compare it with an exact list after driving the engine by hand
 * with Tick. Some clear the journal midway, so that the list covers just the steps after that
 * point. The last tests look at object lookup and parent transforms instead.
 */
#include "EngineFixture.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace fw;

namespace {

// Shared by the recorders, the scene builders and the tests, so its order is the true call order
// across objects.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    void Awake() override { journal.push_back(name + ".Awake"); }
    void OnEnable() override { journal.push_back(name + ".OnEnable"); }
    void Start() override { journal.push_back(name + ".Start"); }
    void FixedUpdate() override { journal.push_back(name + ".FixedUpdate"); }
    void Update() override { journal.push_back(name + ".Update"); }
    void LateUpdate() override { journal.push_back(name + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(name + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(name + ".OnDestroy"); }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        // The engine is reset first, so anything a leftover component writes while it goes is
        // cleared with the rest.
        EngineTest::SetUp();
        journal.clear();
    }
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdateThenFrameOrder) {
    auto* o = scene().CreateObject("a");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();
    // 0.02 s frames give exactly one fixed step each.
    Engine::Tick(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Overrides nothing itself, so its callbacks are found only if the engine also sees those declared
// in Recorder.
struct QuietRecorder : Recorder {
    QuietRecorder() : Recorder("quiet") {}
};

TEST_F(LifecycleTest, ACallbackInheritedFromABaseIsStillStepped) {
    scene().CreateObject("q")->AddComponent<QuietRecorder>();
    journal.clear();
    Engine::Tick(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"quiet.Start", "quiet.FixedUpdate", "quiet.Update",
                                                 "quiet.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    auto* o = scene().CreateObject("a", nullptr, false);
    o->AddComponent<Recorder>("a");
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndActiveInHierarchy) {
    auto* parent = scene().CreateObject("p");
    auto* child = scene().CreateObject("c", parent);
    child->AddComponent<Recorder>("c");
    journal.clear();
    parent->SetActive(false);
    // The child's own flag is untouched; only its state through the parent changes, and that is
    // what drives OnDisable and the frame callbacks.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    Engine::Tick(0.02);
    EXPECT_EQ(journal.size(), 1u) << "an inactive child must not update";
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrame) {
    auto* o = scene().CreateObject("a");
    o->AddComponent<Recorder>("a");
    Ref<GameObject> ref(o);
    // This frame uses up Start, so it is absent from the list below.
    Engine::Tick(0.02);
    journal.clear();
    scene().Destroy(o);
    EXPECT_TRUE(ref);
    // The object marked for destruction still gets its whole frame; OnDisable and OnDestroy follow
    // LateUpdate, and after the frame the Ref tests false.
    Engine::Tick(0.02);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                                                 "a.OnDestroy"}));
}

// Makes two components after this frame's starts have run and destroys one of
// them (or its object) in the same frame, as a hit reaction made late in a frame does.
struct LateMaker : Component {
    bool destroyObject = true;
    bool done = false;
    void LateUpdate() override {
        // Without this guard each further frame would make another pair, and kept.Start would be
        // counted more than once.
        if (done) return;
        done = true;
        auto* kept = scene()->CreateObject("kept");
        kept->AddComponent<Recorder>("kept");
        auto* doomed = scene()->CreateObject("doomed");
        auto* c = doomed->AddComponent<Recorder>("doomed");
        if (destroyObject)
            scene()->Destroy(doomed);
        else
            scene()->Destroy(c);
    }
};

TEST_F(LifecycleTest, AComponentDestroyedBeforeItsStartNeverStarts) {
    for (bool destroyObject : {true, false}) {
        SCOPED_TRACE(destroyObject ? "object destroyed" : "component destroyed");
        // The fixture resets once per test, so each pass clears the engine itself.
        Engine::ResetForTests();
        scene().CreateObject("maker")->AddComponent<LateMaker>()->destroyObject = destroyObject;
        Engine::Tick(0.02);
        journal.clear();
        // Kept must start in these frames exactly once, which shows that the pending starts are
        // run and that only the doomed one was dropped.
        Engine::RunFrames(2, 0.02);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "kept.Start"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "doomed.Start"), 0);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "doomed.Update"), 0);
    }
}

TEST_F(LifecycleTest, SceneBuildWakesEveryComponentAfterAllExist) {
    SceneManager::Register("Two", [](Scene& s) {
        s.CreateObject("x")->AddComponent<Recorder>("x");
        // Inside a build AddComponent does not wake the component at once, so this entry comes
        // ahead of x.Awake.
        journal.push_back("between");
        s.CreateObject("y")->AddComponent<Recorder>("y");
    });
    SceneManager::LoadScene("Two");
    // The load is carried out within this frame, and the list holds no Start or Update: the new
    // components are woken but not stepped yet.
    Engine::Tick(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"between", "x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
}

TEST_F(LifecycleTest, KeptObjectsSurviveALoadOthersAreDestroyed) {
    SceneManager::Register("Next", [](Scene&) {});
    auto* kept = scene().CreateObject("kept");
    kept->AddComponent<Recorder>("kept");
    auto* gone = scene().CreateObject("gone");
    gone->AddComponent<Recorder>("gone");
    SceneManager::DontDestroyOnLoad(kept);
    Ref<GameObject> keptRef(kept), goneRef(gone);
    SceneManager::LoadScene("Next");
    // Kept also has its Start here, which is why the next frame lists only the stepping callbacks.
    Engine::Tick(0.02);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    journal.clear();
    Engine::Tick(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"kept.FixedUpdate", "kept.Update", "kept.LateUpdate"}));
    EXPECT_EQ(SceneManager::Find("kept"), kept);
}

// Leaves the scene being built while its components are still being woken.
struct KeepsItself : Component {
    void Awake() override {
        journal.push_back("keep.Awake");
        SceneManager::DontDestroyOnLoad(gameObject());
    }
};

TEST_F(LifecycleTest, AnObjectKeptFromItsAwakeDuringABuildSkipsNobody) {
    SceneManager::Register("Keeper", [](Scene& s) {
        auto* kept = s.CreateObject("kept");
        kept->AddComponent<KeepsItself>();
        kept->AddComponent<Recorder>("later");
        s.CreateObject("next")->AddComponent<Recorder>("next");
    });
    SceneManager::LoadScene("Keeper");
    Engine::Tick(0.02);
    // Moving the object in the middle of the waking must not lose its second component or the
    // object after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"keep.Awake", "later.Awake", "later.OnEnable", "next.Awake",
                                                 "next.OnEnable"}));
    EXPECT_EQ(SceneManager::PersistentScene().Find("kept"), SceneManager::Find("kept"));
}

TEST_F(LifecycleTest, AsyncLoadWaitsForActivation) {
    SceneManager::Register("Late", [](Scene&) {});
    auto op = SceneManager::LoadSceneAsync("Late");
    op->allowSceneActivation = false;
    Engine::RunFrames(10);
    // Ten frames pass and progress still rests at 0.9, because activation is refused; allowing it
    // lets the next frame finish the load.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(SceneManager::GetActiveScene().name(), "Late");
    op->allowSceneActivation = true;
    Engine::Tick(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Late");
}

TEST_F(LifecycleTest, LookupsByNamePathTagAndComponent) {
    auto* root = scene().CreateObject("Base");
    auto* door = scene().CreateObject("Door", root);
    door->tag = "Enemy";
    door->AddComponent<Recorder>("d");
    auto* hidden = scene().CreateObject("Hidden", root, false);
    EXPECT_EQ(root->Find("Door"), door);
    EXPECT_EQ(scene().Find("Base/Door"), door);
    // Inactive objects are passed over unless the second argument asks for them.
    EXPECT_EQ(scene().Find("Hidden"), nullptr);
    EXPECT_EQ(scene().Find("Hidden", true), hidden);
    EXPECT_EQ(scene().FindWithTag("Enemy"), door);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), door->GetComponent<Recorder>());
    EXPECT_EQ(door->GetComponentInParent<Recorder>(), door->GetComponent<Recorder>());
    EXPECT_EQ(scene().CountActiveWithTag("Enemy"), 1);
}

TEST_F(LifecycleTest, ChildFollowsParentTransform) {
    auto* parent = scene().CreateObject("p");
    auto* child = scene().CreateObject("c", parent);
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localScale = glm::vec3(2.0f);
    child->transform.localPosition = {1, 0, 0};
    // Parent at 10 plus the child's 1 scaled by 2 gives 12.
    EXPECT_NEAR(child->transform.position().x, 12.0f, 1e-5);
    // By default SetParent adjusts the local position to hold the world one, so x is still 12
    // without the parent.
    child->SetParent(nullptr);
    EXPECT_NEAR(child->transform.position().x, 12.0f, 1e-5) << "world position stays when unparented";
}

} // namespace
