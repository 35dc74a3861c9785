#include "game/menus/KeptCopyCard.h"

#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/MenuUi.h"
#include "game/presentation/Popup.h"
#include "game/progression/Game.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {

using engine::GameObject;
using namespace MenuUi;

void KeptCopyCard::Awake() {
    Popup::Register(gameObject(), true);
}

void KeptCopyCard::Close() {
    if (_closed) return;
    _closed = true;
    Game::TellKeptCopy();
    Popup::ClosePopup(&gameObject(), true);
}

KeptCopyCard* ShowKeptCopyCardIfNeeded() {
    if (!Game::KeptCopyToTell()) return nullptr;
    GameObject& root = GameObject::Create("KeptCopyCard");
    GameObject& panel = PopupRoot(root, {920, 1000});
    // Over the consent windows too: it is the first thing a damaged launch has to say.
    root.GetComponent<engine::UICanvas>()->m_sortOrder = 45;
    Ribbon(panel, {.size = {800, 150}, .text = Localized(keys::kProfileDamagedTitle), .fontSize = 64});
    GameObject& body = Node("KeptCopyBody", panel);
    Place(body, {0.5f, 0}, {0.5f, 0}, {0, 150}, {800, 520});
    Text(body, LanguageManager::GetStringForKey(keys::kProfileDamaged, Game::KeptCopy()), 46, kPanelInk)
        .m_verticalAlign = engine::UILabel::VAlign::Middle;
    auto& card = root.AddComponent<KeptCopyCard>();
    engine::UIButton& ok = Button(panel, {.name = "KeptCopyOk",
                                          .anchor = {0.5f, 1},
                                          .position = {0, -140},
                                          .size = {480, 170},
                                          .label = Localized(keys::kButtonOk),
                                          .fontSize = 72,
                                          .icon = "check"});
    ok.m_defaultFocus = true;
    ok.m_cancel = true;
    engine::Ref<KeptCopyCard> self = &card;
    ok.m_onClick = [self] {
        if (KeptCopyCard* c = self.Get()) c->Close();
    };
    return &card;
}

}  // namespace Tarvo
