/*
 * Builds the popup that tells the player about a kept-aside profile, and closes it again.
 * ShowKeptCopyCardIfNeeded asks Game whether there is anything to tell, lays out the window, and
 * wires OK to Close, which marks the message as told before taking the popup down.
 */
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
    // Pairs with the ClosePopup in Close, which names the same object and passes the same flag.
    Popup::Register(gameObject(), true);
}

void KeptCopyCard::Close() {
    // Only the first call goes through, so one registration is answered by one ClosePopup.
    if (_closed) return;
    _closed = true;
    Game::TellKeptCopy();
    Popup::ClosePopup(&gameObject(), true);
}

KeptCopyCard* ShowKeptCopyCardIfNeeded() {
    if (!Game::KeptCopyToTell()) return nullptr;
    GameObject& root = GameObject::Create("KeptCopyCard");
    // Over the consent windows too: it is the first thing a damaged launch has to say.
    GameObject& panel = Window(root, {.width = 920, .sortOrder = 45});
    Ribbon(panel, {.size = {800, 150},
                   .text = Localized(keys::kProfileDamagedTitle),
                   .fontSize = 64,
                   .fit = RibbonFit::Fixed});
    Line(panel, "KeptCopyBody", 46, kPanelInk, engine::TextAlign::Center, true).m_text =
        LanguageManager::GetStringForKey(keys::kProfileDamaged, Game::KeptCopy());
    auto& card = root.AddComponent<KeptCopyCard>();
    engine::UIButton& ok = Button(panel, {.name = "KeptCopyOk",
                                          .size = {480, 170},
                                          .label = Localized(keys::kButtonOk),
                                          .fontSize = 72,
                                          .icon = "check"});
    // OK is the only button, so it takes both the starting focus and the cancel action.
    ok.m_defaultFocus = true;
    ok.m_cancel = true;
    // The handler outlives this function, so it holds a Ref and checks it: a press after the card
    // is gone does nothing.
    engine::Ref<KeptCopyCard> self = &card;
    ok.m_onClick = [self] {
        if (KeptCopyCard* c = self.Get()) c->Close();
    };
    return &card;
}

}  // namespace Tarvo
