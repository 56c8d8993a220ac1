/*
 * Builds the small scene that the enemy tests share and the helpers that fill it. SetUp lays the
 * ground, then creates the player, the managers and the pool, hooks the player seams to the
 * fixture's own fields and runs one frame. Spawn makes a new enemy from its template and hands
 * over to Respawn, which also puts a used enemy back into play.
 */
#include "game/enemy/EnemyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBox.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace fw;

void EnemyWorld::SetUp() {
    PlayerPrefs::SetInt(Variable::ModePlaying, 1);
    Scene& s = scene();

    GameObject* ground = s.CreateObject("Ground");
    // The box is 1 thick and centred at -0.5, so its top lies at y 0, where the tests place
    // enemies.
    ground->transform.localPosition = {0.0f, -0.5f, 0.0f};
    ground->AddComponent<BoxCollider>()->size = {80.0f, 1.0f, 80.0f};
    ground->AddComponent<NavMeshBox>(NavBoxKind::Ground, glm::vec3(80.0f, 1.0f, 80.0f));

    player = s.CreateObject("Player");
    player->tag = Variable::TagPlayer;
    playerBody = s.CreateObject("BodyPlayer", player);
    playerBody->tag = Variable::TagBodyPlayer;
    auto* bodyShape = playerBody->AddComponent<CapsuleCollider>();
    bodyShape->isTrigger = true;
    bodyShape->radius = 0.4f;
    bodyShape->height = 1.8f;
    // Half of the 1.8 height, so the capsule's lower end rests at the player's own y.
    bodyShape->center = {0.0f, 0.9f, 0.0f};

    game = s.CreateObject("GameManager")->AddComponent<GameManager>();
    game->Player = player;
    spawner = s.CreateObject("EnemySpawnManager")->AddComponent<EnemySpawnManager>();

    // Created inactive so the templates are assigned before the pool is activated; activating it
    // first would start it without them.
    GameObject* poolObject = s.CreateObject("ObjectPool", nullptr, false);
    pool = poolObject->AddComponent<ObjectPool>();
    pool->bulletEnemyTemplate = BulletEnemyTemplate();
    pool->crossHairTemplate = CrossHairTemplate();
    pool->enemyPunchEfxTemplate = EnemyPunchEfxTemplate();
    poolObject->SetActive(true);

    auto& seams = GameSeams::Get();
    // Both callbacks capture the fixture, so TearDown must reset the seams before it is destroyed.
    seams.hurtPlayer = [this](float damage) { playerHits.push_back(damage); };
    seams.isPlayerDead = [this] { return playerDead; };
    harness.Frame();
}

EnemyComponent* EnemyWorld::Spawn(int kind, glm::vec3 at, float hp, float damage, float speed, float coin,
                                  float gem) {
    GameObject* o = EnemyTemplate(kind).Instantiate(scene());
    auto* enemy = o->GetComponent<EnemyComponent>();
    enemy->damageEnemy = damage;
    // Must be set before Respawn, which copies the agent's speed into the enemy.
    enemy->agent->speed = speed;
    enemy->coin = coin;
    enemy->gem = gem;
    enemy->id = kind;
    Respawn(enemy, at, hp);
    return enemy;
}

// SpawnInit comes last, once position, activation, hit points and speed are in place. Damage, coin
// and gem are not touched here, so a caller that wants other values sets them itself.
void EnemyWorld::Respawn(EnemyComponent* enemy, glm::vec3 at, float hp) {
    enemy->transform().SetPosition(at);
    enemy->gameObject()->SetActive(true);
    enemy->hp = hp;
    enemy->speed = enemy->agent->speed;
    enemy->SpawnInit();
}

Door* EnemyWorld::MakeDoor(glm::vec3 at, float hp) {
    GameObject* o = scene().CreateObject("Door");
    o->transform.SetPosition(at);
    auto* door = o->AddComponent<Door>();
    door->hp = hp;
    door->hpCurrent = hp;
    door->isOpened = false;
    return door;
}

GameObject* EnemyWorld::Volume(const std::string& tag, glm::vec3 at, float radius) {
    GameObject* o = scene().CreateObject(tag);
    o->tag = tag;
    o->transform.SetPosition(at);
    auto* shape = o->AddComponent<SphereCollider>();
    shape->isTrigger = true;
    shape->radius = radius;
    return o;
}

GameObject* EnemyWorld::Wall(glm::vec3 at, glm::vec3 size) {
    GameObject* o = scene().CreateObject("Wall");
    o->layer = Layers::Wall;
    o->transform.SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

// Height is ignored: points at (0, 0, 0) and (3, 5, 4) are 5 apart.
float EnemyWorld::Distance(const GameObject* a, const GameObject* b) const {
    glm::vec3 d = a->transform.position() - b->transform.position();
    d.y = 0.0f;
    return glm::length(d);
}
