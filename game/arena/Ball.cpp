/*
 * Turns contacts with dogs into rate-limited kicks. CreateBall assembles the collider, body and
 * audio source and hooks the kick sound to m_onKick; after that, contacts reach Touch, which
 * passes the dog's position to Kick.
 */
#include "game/arena/Ball.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Shape2D.h"
#include "game/core/Layers.h"
#include "game/presentation/Art.h"
#include "game/presentation/AudioSystem.h"

namespace Tarvo {

void Ball::Start() {
    _body = GetComponent<engine::RigidBody>();
}

void Ball::Touch(engine::GameObject& p_other) {
    if (p_other.Layer() == kLayerDog) Kick(p_other.transform().Position());
}

bool Ball::Kick(engine::Vec3 p_from) {
    double now = engine::Time::TimeSinceLevelLoad();
    // A gap of exactly kKickInterval is still refused. _kicked is needed because _lastTs starts at
    // 0, which alone would block kicks in the first 0.2 seconds after loading.
    if (_kicked && now - _lastTs <= kKickInterval) return false;
    _kicked = true;
    _lastTs = now;
    if (m_onKick) m_onKick();
    if (!_body) _body = GetComponent<engine::RigidBody>();  // touched before its first frame
    // With the ball at x = 2, the dog at x = 1.5 and m_coef 4, the impulse is 2 along +x.
    if (engine::RigidBody* body = _body.Get()) body->AddImpulse((transform().Position() - p_from) * m_coef);
    return true;
}

engine::GameObject& CreateBall(const BallDesc& p_desc, bool p_presentation) {
    engine::GameObject& ball = engine::GameObject::Create("Ball");
    ball.transform().SetPosition(p_desc.position);
    // The centre is one radius up, so the sphere's lowest point is the object's origin.
    ball.AddComponent<engine::SphereCollider>(0.35f, engine::Vec3{0, 0.35f, 0});
    auto& body = ball.AddComponent<engine::RigidBody>();
    body.m_drag = p_desc.drag;
    body.m_bounciness = p_desc.bounciness;
    auto& kick = ball.AddComponent<Ball>();
    kick.m_coef = p_desc.kick;
    auto& voice = ball.AddComponent<engine::AudioSource>();
    voice.m_spatial = true;
    engine::Ref<engine::AudioSource> voiceRef = &voice;
    kick.m_onKick = [voiceRef] { AudioSystem::PlaySFX("Kick", voiceRef.Get(), false); };
    if (p_presentation) {
        AttachPropArt(ball, "Ball");
        ball.AddComponent<engine::Shape2D>(engine::Shape2D::Kind::Circle, engine::Color::FromHex(0xFF6B6B),
                                           engine::Vec2{0.7f, 0.7f}, 9);
    }
    return ball;
}

}  // namespace Tarvo
