// Every message that travels on the bus. A message is a plain record built right before
// publication and only read by handlers; its type is the dispatch key.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "game/core/NotificationSystem.h"

namespace Tarvo {

class Player;
struct SkinSetting;

// The match state changed; handlers read GameController::State().
struct GameStateUpdateEvent {};

// A dog dug a treasure up.
struct CollectEvent {
    CollectEvent(Player* p_player, engine::Vec3 p_pos) : m_player(p_player), m_pos(p_pos) {}
    Player* m_player;    // the dog that dug
    engine::Vec3 m_pos;  // the dig spot, three units ahead of the dog along its facing
};

// The treasure field is ready; the menu may start the next match.
struct TreasureInitEvent {};

// The joystick gave its first non-zero heading in this scene.
struct FirstInteractionEvent {};

struct NewSkinEvent {
    explicit NewSkinEvent(int p_id) : m_id(p_id) {}
    int m_id;  // id of the skin just granted
};

struct NewCosmeticEvent {
    explicit NewCosmeticEvent(int p_id) : m_id(p_id) {}
    int m_id;  // id of the hat or glasses just granted
};

struct SkinSelectionEvent {
    explicit SkinSelectionEvent(const SkinSetting* p_setting) : m_setting(p_setting) {}
    const SkinSetting* m_setting;  // the skin now shown or granted
};

struct CustomizeEvent {
    explicit CustomizeEvent(int p_id) : m_id(p_id) {}
    int m_id;  // id of the skin whose hat or glasses changed
};

struct NewGiftEvent {};
struct ClaimGiftEvent {};
struct RankAnimationEndEvent {};
struct VideoAdDisplayEvent {};

struct VideoAdCompleteEvent {
    VideoAdCompleteEvent(bool p_complete, const void* p_sender)
        : m_complete(p_complete), m_sender(p_sender) {}
    bool m_complete;       // true when the network rewarded it; false when closed early or not shown
    const void* m_sender;  // whoever asked for the video, so a handler can tell its own request
};

struct AudioMuteEvent {};
struct VibrationMuteEvent {};
struct PopupDisplayEvent {};
struct PopupHideEvent {};
struct DataPrivacyEvent {};
// The player picked another language: every label showing a text key writes it again.
struct LanguageChangedEvent {};

// The catalogue, once: it gives both the type list that Subscribe walks and the IsBusEvent marks
// that Publish checks, so the two can never disagree.
// clang-format off
#define SNOUT_BUS_EVENTS(X) \
    X(GameStateUpdateEvent) \
    X(CollectEvent) \
    X(TreasureInitEvent) \
    X(FirstInteractionEvent) \
    X(NewSkinEvent) \
    X(NewCosmeticEvent) \
    X(SkinSelectionEvent) \
    X(CustomizeEvent) \
    X(NewGiftEvent) \
    X(ClaimGiftEvent) \
    X(RankAnimationEndEvent) \
    X(VideoAdDisplayEvent) \
    X(VideoAdCompleteEvent) \
    X(AudioMuteEvent) \
    X(VibrationMuteEvent) \
    X(PopupDisplayEvent) \
    X(PopupHideEvent) \
    X(DataPrivacyEvent) \
    X(LanguageChangedEvent)
// clang-format on

#define SNOUT_MARK_BUS_EVENT(E) \
    template <>                 \
    struct IsBusEvent<E> : std::true_type {};
SNOUT_BUS_EVENTS(SNOUT_MARK_BUS_EVENT)
#undef SNOUT_MARK_BUS_EVENT

#define SNOUT_LIST_BUS_EVENT(E) , E
namespace bus_detail {
template <class First, class... Rest>
using DropFirst = TypeList<Rest...>;
struct Unused {};
}  // namespace bus_detail
using GameEvents = bus_detail::DropFirst<bus_detail::Unused SNOUT_BUS_EVENTS(SNOUT_LIST_BUS_EVENT)>;
#undef SNOUT_LIST_BUS_EVENT

struct GameEventList {
    using type = GameEvents;
};

}  // namespace Tarvo
