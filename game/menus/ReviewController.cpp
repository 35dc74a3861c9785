#include "game/menus/ReviewController.h"

#include <algorithm>

#include "game/core/Utils.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/MenuUi.h"
#include "game/platform/Kits.h"
#include "game/presentation/SceneSystem.h"
#include "game/progression/Game.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace MenuUi;

// One panel: a row of stars, the question, an optional line under it, and the two answers (yes
// the main action at the bottom, no above it, smaller).
GameObject& BuildPanel(GameObject& p_parent, const char* p_name, int p_stars, const char* p_title,
                       const char* p_body, const char* p_yes, const char* p_no, ReviewController& p_review) {
    GameObject& panel = Node(p_name, p_parent);
    Fill(panel);
    const float step = 150;
    for (int i = 0; i < p_stars; ++i) {
        GameObject& star = Node("Star" + std::to_string(i), panel);
        const float x = (static_cast<float>(i) - static_cast<float>(p_stars - 1) / 2) * step;
        const float size = p_stars == 1 ? 280.0f : 130.0f;
        Place(star, {0.5f, 0}, {0.5f, 0.5f}, {x, p_stars == 1 ? 250.0f : 160.0f}, {size, size});
        Image(star, IconArt("star"), Color::White());
    }
    GameObject& title = Node("Title", panel);
    // Without a line under it the question sits lower, nearer its answers.
    Place(title, {0.5f, 0}, {0.5f, 0}, {0, p_body ? 320.0f : 440.0f}, {800, 200});
    Text(title, Localized(p_title), 80, kPanelInk);
    if (p_body) {
        GameObject& body = Node("Body", panel);
        Place(body, {0.5f, 0}, {0.5f, 0}, {0, 520}, {780, 180});
        Text(body, Localized(p_body), 46, kPanelInk);
    }
    engine::Ref<ReviewController> self = &p_review;
    engine::UIButton& no = Button(panel, {.name = std::string(p_name) + "No",
                                          .anchor = {0.5f, 1},
                                          .position = {0, -330},
                                          .size = {600, 140},
                                          .color = kCalm,
                                          .ink = kCalmInk,
                                          .label = Localized(p_no),
                                          .fontSize = 56});
    no.m_cancel = true;
    no.m_onClick = [self] {
        if (ReviewController* r = self.Get()) r->No();
    };
    engine::UIButton& yes = Button(panel, {.name = std::string(p_name) + "Yes",
                                           .anchor = {0.5f, 1},
                                           .position = {0, -145},
                                           .size = {640, 190},
                                           .label = Localized(p_yes),
                                           .fontSize = 72,
                                           .icon = "check"});
    yes.m_defaultFocus = true;
    yes.m_onClick = [self] {
        if (ReviewController* r = self.Get()) r->Yes();
    };
    return panel;
}

GameObject& BuildReview() {
    GameObject& root = GameObject::Create(kReviewScreen);
    GameObject& panel = PopupRoot(root, {920, 1180});
    auto& review = root.AddComponent<ReviewController>();
    review.m_like = &BuildPanel(panel, "ReviewLike", 1, keys::kReviewLikeTitle, nullptr, keys::kReviewLikeYes,
                                keys::kReviewLikeNo, review);
    review.m_rate = &BuildPanel(panel, "ReviewRate", 5, keys::kReviewRateTitle, keys::kReviewRateBody,
                                keys::kReviewRateYes, keys::kReviewRateNo, review);
    return root;
}

}  // namespace

void ReviewController::Start() {
    _askLike = !Game::User().m_like;
    SetActiveIfChanged(m_like.Get(), _askLike);
    SetActiveIfChanged(m_rate.Get(), !_askLike);
}

bool ReviewController::TakeAnswer() {
    if (_answered) return false;
    _answered = true;
    return true;
}

void ReviewController::Yes() {
    if (!TakeAnswer()) return;
    UserData& user = Game::User();
    if (_askLike) {
        user.m_like = true;
        // "From the next level" counts from where the player is now: a prompt that came late
        // (level 5 with m_askLike 3) must not turn into the rating request at the very next check.
        user.m_askLike = std::max(user.m_askLike, user.m_level) + 1;
        Game::SaveUser();
    } else {
        // The request counts as made before the store takes over: a player who never comes back
        // from it is not asked again.
        Game::SaveUser();
        Kits::StoreReview().OpenStorePage(Game::Data().m_storeReviewUrl);
    }
    SceneSystem::Load("SceneGame");
}

void ReviewController::No() {
    if (!TakeAnswer()) return;
    UserData& user = Game::User();
    // Three levels on from the level it was refused at, however late it came.
    user.m_askLike = std::max(user.m_askLike, user.m_level) + 3;
    Game::SaveUser();
    SceneSystem::Load("SceneGame");
}

void RegisterReviewTemplate(engine::World& p_world) {
    p_world.RegisterTemplate({kReviewScreen, []() -> GameObject& { return BuildReview(); }});
}

}  // namespace Tarvo
