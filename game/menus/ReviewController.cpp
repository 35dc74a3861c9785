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
using namespace MenuUi;

// What one question shows: its stars, the question, an optional line under it and the two
// answers (yes the main action at the bottom, no above it, smaller).
struct Question {
    const char* name;
    int stars;
    const char *title, *body, *yes, *no;
};
constexpr Question kLike{"ReviewLike",       1, keys::kReviewLikeTitle, nullptr, keys::kReviewLikeYes,
                         keys::kReviewLikeNo};
constexpr Question kRate{"ReviewRate",           5,
                         keys::kReviewRateTitle, keys::kReviewRateBody,
                         keys::kReviewRateYes,   keys::kReviewRateNo};

// One big star for the first question, a row of five for the rating.
void Stars(GameObject& p_panel, int p_count) {
    GameObject& row = Node("Stars", p_panel);
    Lay(row, {.size = {kFill, kFit}, .flow = LayoutFlow::Row, .spacing = 20}).m_justify =
        engine::LayoutAlign::Center;
    const float size = p_count == 1 ? 280.0f : 130.0f;
    for (int i = 0; i < p_count; ++i) {
        GameObject& star = Node("Star" + std::to_string(i), row);
        Lay(star, {.size = {size, size}});
        Image(star, IconArt("star"), Color::White());
    }
}

GameObject& BuildPanel(GameObject& p_parent, const Question& p_question, ReviewController& p_review) {
    GameObject& panel = Node(p_question.name, p_parent);
    Lay(panel, {.size = {kFill, kFit}, .flow = LayoutFlow::Column, .spacing = 40});
    Stars(panel, p_question.stars);
    Line(panel, "Title", 80).m_text = Localized(p_question.title);
    if (p_question.body)
        Line(panel, "Body", 46, kPanelInk, engine::TextAlign::Center, true).m_text =
            Localized(p_question.body);
    engine::Ref<ReviewController> self = &p_review;
    const std::string name = p_question.name;
    engine::UIButton& no = Button(panel, {.name = name + "No",
                                          .size = {600, 140},
                                          .color = kCalm,
                                          .ink = kCalmInk,
                                          .label = Localized(p_question.no),
                                          .fontSize = 56});
    no.m_cancel = true;
    no.m_onClick = [self] {
        if (ReviewController* r = self.Get()) r->No();
    };
    engine::UIButton& yes = Button(panel, {.name = name + "Yes",
                                           .size = {640, 190},
                                           .label = Localized(p_question.yes),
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
    GameObject& panel = Window(root, {.width = 920});
    auto& review = root.AddComponent<ReviewController>();
    review.m_like = &BuildPanel(panel, kLike, review);
    review.m_rate = &BuildPanel(panel, kRate, review);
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
