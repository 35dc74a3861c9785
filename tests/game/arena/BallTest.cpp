/*
 * Checks the push a ball gets from a dog's contact, the pause before the next push counts, and the
 * hook that reports it. Most tests call the contact methods by hand, so no collision is needed,
 * while one lets stepped physics bring a moving dog into the ball. The world must be stepped once
 * before a contact, because the ball takes its body at Start.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/arena/Ball.h"
#include "game/core/Layers.h"

using namespace Tarvo;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class BallTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& o = GameObject::Create("ball");
        o.transform().SetPosition({2, 0, 1});
        o.AddComponent<engine::SphereCollider>(0.5f);
        body = &o.AddComponent<engine::RigidBody>();
        body->m_drag = 100;  // keeps the ball nearly in place between the kicks under test
        ball = &o.AddComponent<Ball>();
        ball->m_coef = 3;
        ball->m_onKick = [this] { ++kicks; };
        dog = &GameObject::Create("dog");
        dog->SetLayer(kLayerDog);
        world.Step(kDt);  // Start: the ball takes its body
    }
    engine::World world;
    engine::RigidBody* body = nullptr;
    Ball* ball = nullptr;
    GameObject* dog = nullptr;
    int kicks = 0;
};

TEST_F(BallTest, ImpulseIsCoefTimesBallMinusDog) {
    struct Case {
        float mass;
        Vec3 dogPos;
        Vec3 velocity;
    };
    const Case cases[] = {
        {1, {0, 0, 0}, {6, 0, 3}},
        {2, {0, 0, 0}, {3, 0, 1.5f}},
        {1, {4, 0, 1}, {-6, 0, 0}},  // dog on the other side pushes the other way
    };
    for (const Case& c : cases) {
        body->m_velocity = {};
        body->m_mass = c.mass;
        dog->transform().SetPosition(c.dogPos);
        world.Step(0.5f);  // past the kick interval
        // Read after the step and before the contact: the tight check uses the ball's real
        // position, while the table assumes (2, 0, 1). For the first case (2 - 0, 1 - 0) * 3 / 1
        // gives (6, 3).
        Vec3 ballPos = ball->transform().Position();
        ball->OnContactEnter(*dog);
        Vec3 expected = Vec3{ballPos.x - c.dogPos.x, 0, ballPos.z - c.dogPos.z} * (3 / c.mass);
        EXPECT_NEAR(body->m_velocity.x, expected.x, 1e-4f);
        EXPECT_NEAR(body->m_velocity.z, expected.z, 1e-4f);
        EXPECT_NEAR(body->m_velocity.x, c.velocity.x, 0.05f);  // the ball has barely moved
        EXPECT_NEAR(body->m_velocity.z, c.velocity.z, 0.05f);
    }
}

TEST_F(BallTest, ContactsWithinTheKickIntervalDoNothing) {
    struct Case {
        float gap;  // seconds between the two contacts
        int kicks;
    };
    // The gaps bracket the interval: 0.19 s is still ignored and 0.25 s kicks again.
    for (Case c : {Case{0, 1}, Case{0.1f, 1}, Case{0.19f, 1}, Case{0.25f, 2}, Case{1, 2}}) {
        SCOPED_TRACE(c.gap);
        world.Step(1);
        kicks = 0;
        ball->OnContactEnter(*dog);
        // Clears the first kick's velocity, so speed left at the end can only come from the second
        // contact.
        body->m_velocity = {};
        if (c.gap > 0) world.Step(c.gap);
        ball->OnContactStay(*dog);
        EXPECT_EQ(kicks, c.kicks);
        EXPECT_EQ(body->m_velocity.SqrMagnitude() > 0, c.kicks == 2);
    }
}

TEST_F(BallTest, OnlyDogsKick) {
    auto& rock = GameObject::Create("rock");
    rock.SetLayer(kLayerObstacle);
    ball->OnContactEnter(rock);
    ball->OnContactStay(rock);
    EXPECT_EQ(kicks, 0);
    EXPECT_EQ(body->m_velocity, Vec3{});
}

TEST_F(BallTest, ARunningDogKnocksTheBallAway) {
    dog->transform().SetPosition({-2, 0, 1});
    dog->AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
    dog->AddComponent<engine::RigidBody>();
    // Drag drops from 100 so the ball can travel. Twenty moves of 0.2 carry the dog from x = -2
    // towards x = 2, where the ball started.
    body->m_drag = 0.5f;
    for (int i = 0; i < 20; ++i) {
        dog->transform().SetPosition(dog->transform().Position() + Vec3{0.2f, 0, 0});
        world.Step(kDt);
    }
    EXPECT_GE(kicks, 1);
    EXPECT_GT(body->m_velocity.x, 0);
    EXPECT_GT(ball->transform().Position().x, 2.0f);
}

TEST_F(BallTest, BallWithoutBodyStillCallsItsHook) {
    auto& bare = GameObject::Create("bare").AddComponent<Ball>();
    int calls = 0;
    bare.m_onKick = [&] { ++calls; };
    // Start runs here with no body to find, and the contact must still reach the hook.
    world.Step(kDt);
    bare.OnContactEnter(*dog);
    EXPECT_EQ(calls, 1);
}

}  // namespace
