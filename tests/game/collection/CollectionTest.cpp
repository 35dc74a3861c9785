// The dog collection and the dress-up screen, driven through the game scene: which dog each of the
// four recycled cells shows as the carousel goes, what a centred dog does to the selection and the
// buttons, the dog a video unlocks (the one asked for, and only for this screen's own completed
// video), the cosmetic carousels' choices and what the profile keeps of them (ids beyond the
// catalogue included), the previews' event handlers, and the name field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "game/collection/Collection.h"
#include "game/collection/CustomizeController.h"
#include "game/collection/Previews.h"
#include "game/config/AssetNames.h"
#include "game/flow/MenuController.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "game/progression/Utf16.h"
#include "game/rewards/AdSystem.h"
#include "game/rewards/RewardSystem.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/privacy/ConsentStore.h"

namespace Tarvo {
namespace {

// A null pointer counts as hidden, so the result of a Get() can be passed in unchecked. A false
// answer therefore does not tell a missing object from one that is switched off.
bool Shown(engine::GameObject* p_go) {
    return p_go && p_go->ActiveInHierarchy();
}

// The built-in catalogue with dogs 6..11 added: twelve pages, owned ones (1 and 101) first.
GameData TwelveDogs() {
    // Six dogs are built in (1, 101, 2, 3, 4, 5), so ids 6 to 11 bring the list to twelve. With
    // the owned ones first, page 0 is dog 1, page 1 is dog 101, and from page 2 on the page number
    // equals the dog's id.
    GameData data = BuiltInGameData();
    for (int id = 6; id <= 11; ++id) {
        // Taken by value, so growing the vector below cannot disturb it. The added dogs differ
        // from the first one in id and default name alone.
        SkinSetting s = data.m_skins.front();
        s.m_id = id;
        s.m_defaultName = "Dog" + std::to_string(id);
        data.m_skins.push_back(s);
    }
    return data;
}

// Keeps the ids in order of arrival, repeats included, so a test can check how many events one
// move published as well as which dog they named.
struct CustomizeLog final {
    std::vector<int> ids;
    void HandleEvent(const CustomizeEvent& p_event) { ids.push_back(p_event.m_id); }
};

// Tests call Launch first, then one of the Open helpers, then Centre or Tap. Nothing is loaded by
// SetUp itself, which leaves each test free to choose the profile and the catalogue before the
// boot scene runs.
class CollectionTest : public MatchFixture {
protected:
    // The order matters: the base fixture's reset puts the local kits back, so the fakes have to
    // be installed after it. The consent answer is stored before a scene loads.
    void SetUp() override {
        MatchFixture::SetUp();
        kits.Install();
        fakes::AnsweredConsentStore(true).Save();
    }
    // Data and profile are put in place and saved before the boot scene is loaded. The waits then
    // follow the start-up in order: the game scene becomes active, the fade ends, the home screen
    // is ready. An ASSERT that fails here leaves this helper only; the calling test goes on.
    void Launch(UserData p_user, const GameData& p_data = BuiltInGameData()) {
        Game::SetData(p_data);
        // Raises low counts and leaves higher ones alone: a new profile's 0 becomes 3, while 7
        // stays 7. The profile is a copy, so the caller's own is not changed.
        p_user.m_gameCount = std::max(p_user.m_gameCount, 3);
        Game::User() = p_user;
        ASSERT_TRUE(Game::SaveUser());
        RegisterGameContent(*world, {.presentation = false});
        world->LoadSceneNow("SceneBoot");
        ASSERT_TRUE(backend->RunUntil([&] { return world->ActiveSceneName() == "SceneGame"; }, 600));
        backend->Step(2);
        ASSERT_TRUE(backend->RunUntil([] { return !SceneSystem::Instance()->Fading(); }, 120));
        ASSERT_TRUE(Menu().HomeReady());
    }
    MenuController& Menu() { return *MenuController::Instance(); }
    // Returns void because gtest's ASSERT macros need that. The object must be active as well as
    // present, so a tap also proves that the player could see the button at that moment.
    void Tap(const char* p_name) {
        engine::GameObject* go = world->Find(p_name);
        ASSERT_NE(go, nullptr) << p_name;
        ASSERT_TRUE(go->ActiveInHierarchy()) << p_name;
        TapMiddleOf(*go);
    }
    // Uses EXPECT because a function that returns a value cannot contain ASSERT. The collection
    // must be reachable from the current screen through its button, and the two steps give it time
    // to be built.
    Collection& OpenCollection() {
        Tap("CollectionButton");
        backend->Step(2);
        Collection* c = world->FindComponent<Collection>();
        EXPECT_TRUE(c && c->Built());
        return *c;
    }
    CustomizeController& OpenDressUp() {
        Tap("CustomizeButton");
        backend->Step(2);
        CustomizeController* c = world->FindComponent<CustomizeController>();
        EXPECT_TRUE(c && c->Placed());
        return *c;
    }
    // The page change takes effect in the frame that follows it, so the step belongs to the move.
    // Checks made right after GoToPage would still see the previous selection and labels.
    void Centre(engine::UIPageView& p_view, int p_page) {
        p_view.GoToPage(p_page);
        backend->Step(1);
    }
    // A missing object or label gives "(none)", which differs from the empty text of a label that
    // exists. A comparison then fails with a readable value.
    std::string LabelText(const char* p_name) {
        engine::GameObject* go = world->Find(p_name);
        engine::UILabel* label = go ? go->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->m_text : "(none)";
    }
    fakes::FakeKits kits;
};

// --- the four cells ---

struct RecycleStep {
    int page;        // the page centred next
    int skins[4];    // what cells 0..3 (in creation order) show; 0: nothing yet
    bool unused[4];  // which cells are free
};

TEST_F(CollectionTest, FourCellsFollowTheCentreAcrossTwelvePages) {
    Launch(UserData{}, TwelveDogs());
    Collection& c = OpenCollection();
    // Each row starts from the cells the row before left behind, so the order of the rows matters.
    // The window is the centre's page minus 2 to plus 1. Going from 4 (pages 2 to 5) to 11 (pages
    // 9 to 12) frees all four cells; pages 9, 10 and 11 take cells 0, 1 and 2, and page 12 does
    // not exist. Centring 10 then needs page 8, which goes to the free cell 3.
    const RecycleStep steps[] = {
        {0, {1, 101, 0, 0}, {false, false, true, true}},  // pages -2 and -1 do not exist
        {1, {1, 101, 2, 0}, {false, false, false, true}},
        {2, {1, 101, 2, 3}, {false, false, false, false}},
        {3, {4, 101, 2, 3}, {false, false, false, false}},  // cell 0 left page 0 for page 4
        {4, {4, 5, 2, 3}, {false, false, false, false}},
        {11, {9, 10, 11, 3}, {false, false, false, true}},  // the last page: the fourth cell stays put
        {10, {9, 10, 11, 8}, {false, false, false, false}},
        {0, {1, 101, 11, 8}, {false, false, true, true}},
    };
    for (const RecycleStep& s : steps) {
        Centre(*c.m_pageView, s.page);
        ASSERT_EQ(c.Index(), s.page);
        ASSERT_EQ(c._cells.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            CollectionCell* cell = c._cells[static_cast<size_t>(i)].Get();
            ASSERT_NE(cell, nullptr);
            // A freed cell keeps its last dog: after page 11 the fourth cell still reports dog 3
            // while marked unused. Null means the cell has not been given a dog yet and is
            // compared as 0.
            const SkinSetting* shown = cell->GetComponent<SkinSettingDisplay>()->Setting();
            EXPECT_EQ(shown ? shown->m_id : 0, s.skins[i]) << "page " << s.page << " cell " << i;
            EXPECT_EQ(cell->m_unused, s.unused[i]) << "page " << s.page << " cell " << i;
            // A cell always sits in the holder of its own page.
            const auto& holders = c.m_root->transform().Children();
            EXPECT_EQ(&cell->transform().Parent()->gameObject(),
                      &holders[static_cast<size_t>(cell->m_index)]->gameObject());
        }
    }
}

TEST_F(CollectionTest, CellsShrinkAndSlideAwayFromTheCentre) {
    Launch(UserData{}, TwelveDogs());
    Collection& c = OpenCollection();
    // Page 1 is the first page with a neighbour on both sides, so one cell of each kind can be
    // found.
    Centre(*c.m_pageView, 1);
    backend->Step(1);
    CollectionCell* centre = nullptr;
    CollectionCell* right = nullptr;
    CollectionCell* left = nullptr;
    // Cells are recycled and their position in the list says nothing about where they sit, so they
    // are told apart by the page they hold.
    for (auto& ref : c._cells) {
        if (ref->m_index == 1) centre = ref.Get();
        if (ref->m_index == 2) right = ref.Get();
        if (ref->m_index == 0) left = ref.Get();
    }
    ASSERT_TRUE(centre && right && left);
    const float s = centre->m_maxScaleDown, w = centre->m_cellWidth;
    // Half the width lost by shrinking, in whole units: the cast drops the fraction and the
    // division by 2 is an integer one. With a width of 300 and a scale of 0.75, 75 is lost and the
    // offset is 37, not 37.5. The right neighbour gets it with a plus sign, the left one with a
    // minus.
    const float o = static_cast<float>(static_cast<int>(w - s * w) / 2);
    EXPECT_FLOAT_EQ(centre->AppliedScale(), 1);
    EXPECT_FLOAT_EQ(centre->AppliedOffset(), 0);
    EXPECT_FLOAT_EQ(right->AppliedScale(), s);
    EXPECT_FLOAT_EQ(right->AppliedOffset(), o);
    EXPECT_FLOAT_EQ(left->AppliedOffset(), -o);
}

TEST_F(CollectionTest, ACentredDogIsSelectedALockedOneSaysWhyAndClosingKeepsAnOwnedOne) {
    Launch(UserData{});
    Collection& c = OpenCollection();
    // Owned first: 1, 101, then 2, 3, 4 (a video), 5.
    Centre(*c.m_pageView, 1);
    // The selection in the profile follows the carousel at once, without a button to confirm it.
    EXPECT_EQ(Game::User().m_skinSelected, 101);
    EXPECT_EQ(LabelText("DogName"), "Sparkle");
    EXPECT_TRUE(Shown(c.m_playButton.Get()));
    Centre(*c.m_pageView, 2);
    EXPECT_EQ(Game::User().m_skinSelected, 2) << "a dog not owned is selected while centred";
    EXPECT_EQ(LabelText("DogName"), LanguageManager::GetStringForKey(keys::kCollectionUnknown));
    EXPECT_EQ(LabelText("LockedReason"), LanguageManager::GetStringForKey(keys::kLockedGift));
    EXPECT_FALSE(Shown(c.m_playButton.Get()));
    EXPECT_FALSE(Shown(c.m_customizeButton.Get()));
    EXPECT_TRUE(Shown(c.m_locked.Get()));
    EXPECT_FALSE(Shown(c.m_lockedWatchAd.Get()));
    // Page 4 holds dog 4. A dog won by a video shows the watch button in place of the plain lock,
    // so the two are checked as exclusive.
    Centre(*c.m_pageView, 4);
    EXPECT_TRUE(Shown(c.m_lockedWatchAd.Get()));
    EXPECT_FALSE(Shown(c.m_locked.Get()));
    EXPECT_EQ(LabelText("LockedReason"), LanguageManager::GetStringForKey(keys::kLockedWatchAd));
    // The count starts at one for the player: page index 4 reads as "5 / 6" with the six built-in
    // dogs.
    EXPECT_EQ(LabelText("PageCount"), "5 / " + std::to_string(c.Skins().size())) << "the count follows";
    Tap("BackButton");
    EXPECT_EQ(Game::User().m_skinSelected, 101) << "leaving on a locked dog keeps the last owned one";
    EXPECT_TRUE(Menu().HomeReady());
    UserData saved = Game::User();
    // The profile in memory is replaced before loading, so the selection checked next comes from
    // the save and not from what the screen left in memory.
    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_EQ(Game::User().m_skinSelected, 101) << "the changed choice is saved";
}

// --- the rewarded unlock ---

struct VideoCase {
    const char* name;
    bool ownRequest;  // asked for by the collection's button (else by another screen)
    bool rewarded;    // the network reported the reward
    bool scrollAway;  // the player moved the carousel while the video played
    bool stray;       // a completed video of another screen is announced meanwhile
    bool granted;
};

// gtest finds this overload by argument lookup and prints the case's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const VideoCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

// A grant needs both an own request and a reported reward. In the last row the network reports no
// reward for our video, so a grant could only come from the other screen's announcement, which is
// what the row is there to exclude.
const VideoCase kVideoCases[] = {
    {"ACompleteVideoGrantsTheDogAndRefreshesTheScreen", true, true, false, false, true},
    {"TheDogAskedForIsGrantedWhereverTheCarouselWent", true, true, true, false, true},
    {"AVideoClosedBeforeItsRewardGrantsNothing", true, false, false, false, false},
    {"AnotherScreensVideoGrantsNothingEvenOnAVideoDog", false, true, false, false, false},
    {"AnotherScreensCompletionWhileOursPlaysGrantsNothing", true, false, false, true, false},
};

// Adds the parameter on top of the plain fixture, so the helpers are shared while CollectionTest
// itself stays usable with TEST_F.
class CollectionVideoTest : public CollectionTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(CollectionVideoTest, OnlyItsOwnCompletedVideoUnlocks) {
    const VideoCase& c = GetParam();
    // Set before Launch, so a video is on offer from the moment the game starts.
    kits.ads->ready = true;
    Launch(UserData{});
    Collection& screen = OpenCollection();
    Centre(*screen.m_pageView, 4);  // Ginger, unlocked by a video
    // Ties the page number to the dog's id. If the catalogue's order changed, the test would stop
    // here instead of checking the wrong dog further down.
    ASSERT_EQ(screen.Skins()[4]->m_id, 4);
    backend->Step(1);
    // Its address stands for another screen: it is passed as the requester of a video and as the
    // sender of a completion. The test makes no use of the value.
    const int other = 0;
    if (c.ownRequest) {
        Tap("WatchAdButton");
        EXPECT_EQ(screen.RequestedSkin(), 4);
    } else {
        AdSystem::DisplayAdVideo(&other);
    }
    // Holds for both branches and proves that a video is really playing before the listener is
    // told anything about it.
    ASSERT_EQ(kits.ads->shows, 1);
    // Moves to dog 5 after the request was made for dog 4. A grant that read the centred page at
    // completion would give dog 5, which is checked below.
    if (c.scrollAway) Centre(*screen.m_pageView, 5);
    if (c.stray) NotificationSystem::Publish(VideoAdCompleteEvent(true, &other));
    // The reward is reported before the close. Without it the close alone has to settle the
    // request with no grant.
    if (c.rewarded) kits.ads->listener->RewardedVideoAdRewardedEvent("rewarded");
    kits.ads->listener->RewardedVideoAdClosedEvent();
    // Waits half a second beyond the grace period, counted at 60 steps a second, so a decision
    // that takes the whole grace has been made by then. A grace of 2 seconds would give 150 steps.
    backend->Step(static_cast<int>(60 * (AdSystem::kRewardGrace + 0.5f)));
    EXPECT_FALSE(AdSystem::Watching());
    EXPECT_EQ(RewardSystem::HasSkin(4), c.granted);
    EXPECT_FALSE(RewardSystem::HasSkin(5)) << "the dog centred at the end is not the one paid for";
    EXPECT_EQ(screen.RequestedSkin(), 0) << "settled";
    // The list of grants shows more than ownership does: a dog granted twice would still count as
    // owned once, but would leave two entries here.
    const auto& grants = RewardSystem::Grants();
    if (c.granted) {
        ASSERT_EQ(grants.size(), 1u);
        EXPECT_EQ(grants[0].kind, RewardType::Skin);
        EXPECT_EQ(grants[0].id, 4);
        EXPECT_EQ(grants[0].from, "video");
    } else {
        EXPECT_TRUE(grants.empty());
    }
    // After scrolling away the labels describe dog 5, so the refresh can be checked only where dog
    // 4 is still centred.
    if (c.granted && !c.scrollAway) {
        // The unlock screen shows over the collection; the labels are fresh under it.
        EXPECT_EQ(LabelText("DogName"), "Ginger");
        EXPECT_TRUE(Shown(screen.m_playButton.Get()));
        EXPECT_FALSE(Shown(screen.m_lockedWatchAd.Get()));
        EXPECT_FALSE(Shown(Menu().m_home.Get())) << "the home screen stays behind the collection";
    }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits; gtest rejects spaces and punctuation in them.
INSTANTIATE_TEST_SUITE_P(Videos, CollectionVideoTest, ::testing::ValuesIn(kVideoCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

TEST_F(CollectionTest, WithoutAReadyVideoTheOfferSaysSoAndAsksForNothing) {
    Launch(UserData{});
    Collection& screen = OpenCollection();
    // The fake's ready flag is left as it starts. The button stays tappable without a video, since
    // Tap insists on an active object; the tap just leads to no show and no request.
    Centre(*screen.m_pageView, 4);
    backend->Step(1);
    EXPECT_TRUE(Shown(screen.m_noVideo.Get()));
    Tap("WatchAdButton");
    EXPECT_EQ(kits.ads->shows, 0);
    EXPECT_EQ(screen.RequestedSkin(), 0);
}

// --- dress-up ---

TEST(CosmeticPage, IsAlwaysAPageOfTheListAndNoneForIdsItCannotShow) {
    // Page 0 means wearing nothing, so an item's page is its place in the list plus one. With 2,
    // 1, 3 in the list, id 2 is on page 1, id 1 on page 2 and id 3 on page 3.
    const CosmeticSetting one{1, "Hat_01"}, two{2, "Hat_02"}, three{3, "Hat_03"};
    const std::vector<const CosmeticSetting*> list = {&two, &one, &three};  // owned first
    const struct {
        int stored, page;
    } cases[] = {{0, 0}, {-1, 0}, {2, 1}, {1, 2}, {3, 3}, {4, 0}, {99, 0}, {1 << 30, 0}};
    for (const auto& c : cases) EXPECT_EQ(CosmeticPage(list, c.stored, 3), c.page) << c.stored;
    // Id 3 is in the list, at what would be page 3, yet the answer is 0: the count passed in
    // limits the ids before their place in the list matters.
    EXPECT_EQ(CosmeticPage(list, 3, 2), 0) << "an id past a shorter catalogue";
}

// Each row gives what is stored, the pages it should lead to, and what the profile holds
// afterwards. An id that cannot be shown is replaced by 0 in the profile too, not merely displayed
// as none.
struct StoredCase {
    const char* name;
    int hat, glasses;  // stored for the dog before the screen opens
    int pageHat, pageGlasses;
    int keptHat, keptGlasses;  // stored once the screen has placed its carousels
};

TEST_F(CollectionTest, StoredChoicesCentreTheirPagesAndIdsBeyondTheCatalogueShowNone) {
    const StoredCase cases[] = {
        {"Nothing", 0, 0, 0, 0, 0, 0},
        {"OwnedItemsComeFirst", 2, 3, 1, 1, 2, 3},
        {"BeyondTheCatalogue", 99, 4, 0, 0, 0, 0},
        {"Negative", -5, -1, 0, 0, 0, 0},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        UserData user;
        // Owning hat 2 and glasses 3 moves them to the front of their lists, so both sit on page 1
        // in the second row although their ids differ.
        user.m_hats = {2};
        user.m_glasses = {3};
        // Filled by position: dog 1, an empty name, 0, then the hat and the glasses. The entry has
        // to be for the dog selected on the next line, because the dress-up screen works on the
        // selected dog.
        user.m_customs.push_back({1, "", 0, c.hat, c.glasses});
        user.m_skinSelected = 1;
        // Gives each row a fresh world inside one test. gtest has already run SetUp once, so the
        // teardown comes first; gtest's own TearDown at the end closes the last row.
        TearDown();
        SetUp();
        Launch(user);
        CustomizeController& screen = OpenDressUp();
        EXPECT_EQ(screen.IndexHat(), c.pageHat);
        EXPECT_EQ(screen.IndexGlasses(), c.pageGlasses);
        // The setting is looked up in the game data and not in the profile, so it can still be
        // used after the profile is replaced below.
        const SkinSetting& dog = *Game::Data().FindSkin(1);
        EXPECT_EQ(Game::User().HatSelected(dog), c.keptHat);
        EXPECT_EQ(Game::User().GlassesSelected(dog), c.keptGlasses);
        Game::User() = UserData{};
        Game::LoadUser();
        EXPECT_EQ(Game::User().HatSelected(dog), c.keptHat) << "saved at once";
        EXPECT_EQ(Game::User().GlassesSelected(dog), c.keptGlasses);
    }
}

TEST_F(CollectionTest, CentredItemsAreWornAtOnceAndOnesNotOwnedAsNone) {
    UserData user;
    user.m_hats = {2};
    user.m_glasses = {1};
    Launch(user);
    auto log = std::make_shared<CustomizeLog>();
    NotificationSystem::Subscribe(log);
    CustomizeController& screen = OpenDressUp();
    auto* preview = world->Find("PreviewCard")->GetComponent<SkinSettingDisplay>();
    const SkinSetting& dog = *Game::User().SkinSelected();
    // Hats: none, 2 (owned), 1, 3.
    ASSERT_EQ(screen.Hats().front()->m_id, 2);
    // Opening the screen may already have stored choices and published events, so the log is
    // emptied to count those of the next move alone.
    log->ids.clear();
    Centre(*screen.m_pageViewHats, 1);
    EXPECT_EQ(Game::User().HatSelected(dog), 2);
    EXPECT_EQ(preview->ShownHat(), 2) << "the preview wears it";
    EXPECT_EQ(GameController::UserPlayer()->Hat(), 2) << "and so does the dog in the arena";
    EXPECT_EQ(log->ids, (std::vector<int>{dog.m_id, dog.m_id})) << "both choices stored on any move";
    // Page 2 is hat 1, which this profile does not own. The carousel's page and the worn hat part
    // ways here: index 2 stays centred while the profile stores 0.
    Centre(*screen.m_pageViewHats, 2);
    EXPECT_EQ(screen.IndexHat(), 2) << "the carousel keeps the item centred";
    EXPECT_EQ(Game::User().HatSelected(dog), 0) << "an item not owned is worn as none";
    EXPECT_EQ(preview->ShownHat(), 0);
    log->ids.clear();
    Centre(*screen.m_pageViewGlasses, 1);
    EXPECT_EQ(Game::User().GlassesSelected(dog), 1);
    // The hat carousel still rests on hat 1. Storing it again along with the glasses must repeat
    // the ownership check, or the unowned hat would be put on by a move of the other carousel.
    EXPECT_EQ(Game::User().HatSelected(dog), 0);
    EXPECT_EQ(log->ids.size(), 2u) << "moving only the glasses stores the hat again too";
    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_EQ(Game::User().GlassesSelected(dog), 1);
    EXPECT_FALSE(Game::User().m_newCosmetic);
}

TEST_F(CollectionTest, TheCoatButtonCyclesTheStripesAndTheWindowIsClippedAtTheStart) {
    Launch(UserData{});
    CustomizeController& screen = OpenDressUp();
    const SkinSetting& dog = *Game::User().SkinSelected();  // Buddy: two stripe variants
    auto* preview = world->Find("PreviewCard")->GetComponent<SkinSettingDisplay>();
    EXPECT_EQ(preview->CoatTexture(), AssetNames::CoatTextureName(dog.m_textureId));
    EXPECT_NE(world->Find("DressCoatButton")->transform().FindDeep("Icon"), nullptr)
        << "the coat's swatch, as on the collection's coat button";
    // Two variants plus the dog's own coat make a cycle of three, so the third tap is the one that
    // wraps round to 0.
    const int wants[] = {1, 2, 0};
    for (int want : wants) {
        Tap("DressCoatButton");
        EXPECT_EQ(Game::User().StrippingSelected(dog), want);
        // A variant's number is itself the texture id, while 0 stands for the dog's own texture. A
        // want of 2 expects the name for texture 2, a want of 0 the name for the dog's
        // m_textureId.
        EXPECT_EQ(preview->CoatTexture(), AssetNames::CoatTextureName(want == 0 ? dog.m_textureId : want));
        EXPECT_EQ(GameController::UserPlayer()->Stripping(), want);
    }
    // Page 0 centred: pages 0..3 hold cells; the four built-in hats' pages are all there is.
    int placed = 0;
    // The none page and three hats make four pages. All four have a cell with page 0 centred, so
    // this window reaches further right than the collection's, which fills two cells at its first
    // page.
    for (const auto& ref : screen.Cells(true)) placed += ref->m_unused ? 0 : 1;
    EXPECT_EQ(placed, 4);
}

// --- what the words sit on ---

// WCAG's contrast of two colours (their alpha left out).
float Contrast(engine::Color p_a, engine::Color p_b) {
    // Each channel is turned from sRGB to linear light before weighting. Black on white gives 1.05
    // / 0.05 = 21 and two equal colours give 1; the larger value is put on top, so the order of
    // the arguments does not matter.
    auto lum = [](engine::Color c) {
        auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const float a = lum(p_a), b = lum(p_b);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// The fill a label is drawn on: the nearest face of a panel (its "Face") or image around it.
const engine::UIImage* FillBehind(const engine::GameObject& p_label) {
    // The search starts at the label's parent and goes outwards, so the closest fill wins. At each
    // level a direct child named Face comes before the object's own image, and a Face without an
    // image is passed over. Null means that no ancestor offers a fill.
    for (const engine::Transform* t = p_label.transform().Parent(); t; t = t->Parent()) {
        for (const engine::Transform* c : t->Children())
            if (c->gameObject().Name() == "Face")
                if (const auto* face = c->gameObject().GetComponent<engine::UIImage>()) return face;
        if (const auto* own = t->gameObject().GetComponent<engine::UIImage>()) return own;
    }
    return nullptr;
}

TEST_F(CollectionTest, EveryWordOfTheCollectionAndDressUpSitsOnAnOpaqueFillItReadsOn) {
    Launch(UserData{});
    OpenCollection();
    // The collection is closed before the dress-up screen is opened. Its labels are still looked
    // up below, by name and without asking whether they are visible.
    Tap("BackButton");
    OpenDressUp();
    const char* labels[] = {"DogName",
                            "LockedReason",
                            "PageCount",
                            "NoVideoText",
                            "NameCaption",
                            "HatCarouselCaption",
                            "GlassesCarouselCaption",
                            "NameText"};
    for (const char* name : labels) {
        const engine::GameObject* go = world->Find(name);
        ASSERT_NE(go, nullptr) << name;
        const engine::UIImage* fill = FillBehind(*go);
        ASSERT_NE(fill, nullptr) << name << " is drawn straight on the world";
        // Checked apart from the contrast, which leaves alpha out: a half-transparent fill could
        // pass the next line while the scene behind it changed the real colour.
        EXPECT_GE(fill->m_color.a, 0.99f) << name << ": the world shows through its panel";
        // 4.5 to 1 is the ratio WCAG asks for text of normal size at level AA.
        EXPECT_GE(Contrast(go->GetComponent<engine::UILabel>()->m_color, fill->m_color), 4.5f) << name;
    }
}

// Upright, the dogs' band runs from one edge of the screen to the other, so the cards peeking in
// at the sides lie on it; sideways it is a panel of its own, inside the window and beside the
// dog's name and buttons.
TEST_F(CollectionTest, TheDogsBandSpansAnUprightScreenAndIsAPanelSideways) {
    const struct { int w, h; } cases[] = {{390, 844}, {720, 1280}, {1688, 780}, {1920, 1080}};
    Launch(UserData{});
    OpenCollection();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Device::SetScreenSize(c.w, c.h);
        // The layout gets a few frames to follow the new size, and the draw list is then built for
        // that size before the rectangles are read. The list's contents are not examined.
        backend->Step(3);
        engine::UIDrawList list;
        engine::BuildUIDrawList(*world, c.w, c.h, list);
        const engine::UIRectPx band = world->Find("Band")->GetComponent<engine::UIRect>()->ScreenRect();
        const bool upright = c.h > c.w;
        if (upright) {
            // One pixel of tolerance allows for rounding at either edge.
            EXPECT_NEAR(band.x, 0, 1);
            EXPECT_NEAR(band.x + band.width, c.w, 1);
        } else {
            EXPECT_GT(band.x, 0);
            const engine::UIRectPx name =
                world->Find("NamePlate")->GetComponent<engine::UIRect>()->ScreenRect();
            EXPECT_LE(band.x + band.width, name.x) << "beside the name, not under it";
        }
        EXPECT_GT(band.height, 0);
    }
    // The screen size is shared by the whole process and would carry over into later tests. The
    // loop has no ASSERT of its own, so this line is reached even when a size fails.
    engine::Device::Reset();
}

// --- preview handlers ---

TEST_F(CollectionTest, PreviewsActOnlyOnEventsForWhatTheyShow) {
    Launch(UserData{});
    // Carries both kinds of preview with nothing set, so each event below reaches a display that
    // has no dog or item to compare it with.
    engine::GameObject& empty = engine::GameObject::Create("EmptyPreview");
    auto& display = empty.AddComponent<SkinSettingDisplay>();
    auto& item = empty.AddComponent<CosmeticSettingDisplay>();
    NotificationSystem::Publish(NewSkinEvent(1));
    NotificationSystem::Publish(CustomizeEvent(1));
    NotificationSystem::Publish(NewCosmeticEvent(1));
    EXPECT_EQ(display.Setting(), nullptr);
    EXPECT_EQ(display.ModelBuilds(), 0) << "an empty preview builds nothing";
    EXPECT_FALSE(item.Shown());

    const SkinSetting& pip = *Game::Data().FindSkin(2);
    // Set before the dog is, so that the first display of it already takes ownership into account.
    display.m_displayUnknownState = true;
    display.SetSetting(&pip);
    display.SetSetting(&pip);
    EXPECT_EQ(display.ModelBuilds(), 1) << "the same dog twice builds one model";
    EXPECT_EQ(display.Tint(), Game::Data().m_colorUnknown) << "a dog not owned is a silhouette";
    // Hat 1 put on Pip behind the display's back: only Pip's own event shows it.
    for (SkinCustom& custom : Game::User().m_customs)
        if (custom.m_skinId == 2) custom.m_hatId = 1;
    // The profile already holds hat 1 for dog 2 here. The display must keep showing 0, which
    // proves that it compares the event's dog with its own before reading the profile again.
    NotificationSystem::Publish(CustomizeEvent(3));
    EXPECT_EQ(display.ShownHat(), 0) << "another dog's change";
    NotificationSystem::Publish(CustomizeEvent(2));
    EXPECT_EQ(display.ShownHat(), 1);
    // SetSetting is not called again, so the new tint has to come from the display's reaction to
    // the grant.
    RewardSystem::AddSkin(2);
    EXPECT_EQ(display.Tint(), engine::Color::White()) << "won while shown: in colour at once";
}

TEST_F(CollectionTest, DogHousesTakeTheirDogsHouseAndColourDisplaysFollowTheSelection) {
    Launch(UserData{});
    engine::GameObject& houses = engine::GameObject::Create("Houses");
    auto& paint = houses.AddComponent<engine::MeshRenderer>();
    auto& mine = houses.AddComponent<DogHouseDisplay>();
    mine.m_meshRenderers.emplace_back(&paint);
    auto& far = houses.AddComponent<DogHouseDisplay>();
    // Set on a second house of the same object, so one event reaches both: the first takes the
    // player's dog, this one finds no opponent and stays without a setting.
    far.m_index = 99;  // more than the opponents in play
    auto& label = houses.AddComponent<engine::UILabel>();
    auto& tint = houses.AddComponent<SkinColorDisplay>();
    tint.m_text = &label;
    // Lets the new components start. The colour is checked before an event is published, so it has
    // to come from the selection in the profile.
    backend->Step(1);
    const SkinSetting& selected = *Game::User().SkinSelected();
    EXPECT_EQ(label.m_color, selected.m_color) << "the selected dog's colour from the start";
    NotificationSystem::Publish(GameStateUpdateEvent{});
    const SkinSetting* dog = GameController::UserPlayer()->GetSkinSetting();
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(mine.m_skinSetting, dog);
    EXPECT_EQ(paint.m_material.m_mainTextureName, AssetNames::DoghouseTextureName(dog->m_textureId));
    EXPECT_EQ(far.m_skinSetting, nullptr) << "no such opponent: the house keeps its own look";
    const SkinSetting& pip = *Game::Data().FindSkin(2);
    // Publishes the event without changing the profile, so the expected colour can come only from
    // the setting carried by the event.
    NotificationSystem::Publish(SkinSelectionEvent(&pip));
    EXPECT_EQ(label.m_color, pip.m_color);
}

// --- the name ---

struct NameCase {
    const char* name;
    const char* typed;
    const char* stored;
};

TEST(EditNameClean, CutsBeforeAPairWouldSplitThenTrims) {
    // The limit is 13 UTF-16 units, not bytes, and the cut comes before the trim. "  Bartholomew
    // Rexford" is cut to two spaces and eleven letters, then trimmed to "Bartholomew"; trimming
    // first would leave "Bartholomew R". Twelve letters and a surrogate pair make 14 units, and a
    // cut at 13 would halve the pair, so 12 are kept. The literal before "Bo" is split because B
    // is a hex digit and would be read into the escape.
    const NameCase cases[] = {
        {"Empty", "", ""},
        {"SpacesOnly", "     ", ""},
        {"CutThenTrimmed", "  Bartholomew Rexford", "Bartholomew"},  // 13 units: "  Bartholomew"
        {"VeryLong", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLM"},
        {"Cjk",
         "\xE3\x83\x9D\xE3\x83\x81\xE5\xA4\xAA\xE9\x83\x8E\xE3\x83\x9D\xE3\x83\x81\xE5\xA4\xAA\xE9\x83\x8E"
         "\xE3\x83\x9D\xE3\x83\x81\xE5\xA4\xAA\xE9\x83\x8E\xEB\xA9\x8D\xEB\xA9\x8D",
         "\xE3\x83\x9D\xE3\x83\x81\xE5\xA4\xAA\xE9\x83\x8E\xE3\x83\x9D\xE3\x83\x81\xE5\xA4\xAA\xE9\x83\x8E"
         "\xE3\x83\x9D\xE3\x83\x81\xE5\xA4\xAA\xE9\x83\x8E\xEB\xA9\x8D"},
        {"PairAtTheCut", "ABCDEFGHIJKL\xF0\x9F\x90\xB6", "ABCDEFGHIJKL"},
        {"IdeographicSpaceOnly", "\xE3\x80\x80", ""},
        {"IdeographicSpaces", "\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80", ""},
        {"NoBreakSpacesAround", "\xC2\xA0Rex\xC2\xA0\xE2\x80\xAF", "Rex"},
        {"TypographicSpacesAround",
         "\xE2\x80\x83\xE2\x80\x8A"
         "Bo\xE2\x80\x89",
         "Bo"},
        {"LineSeparatorAndTab", "\tMax\xE2\x80\xA8", "Max"},
        {"InnerSpaceKept", "\xE3\x80\x80\xE3\x83\x9D\xE3\x80\x80\xE3\x83\x81\xE3\x80\x80",
         "\xE3\x83\x9D\xE3\x80\x80\xE3\x83\x81"},
        {"ZeroWidthSpaceIsNotWhiteSpace", "\xE2\x80\x8BZ", "\xE2\x80\x8BZ"},
        {"OnlyPairs",
         "\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6"
         "\xF0\x9F\x90\xB6",
         "\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6"},
    };
    for (const NameCase& c : cases) {
        const std::string stored = EditName::CleanName(c.typed);
        EXPECT_EQ(stored, c.stored) << c.name;
        // Half a surrogate pair has no valid UTF-8 form, so a cut in the wrong place would show up
        // here whatever the expected text says.
        EXPECT_TRUE(Utf16::FromUtf8(stored).Ok()) << c.name << ": the save file can hold it";
    }
}

TEST_F(CollectionTest, TheNameFieldRenamesTheDogAndAnEmptyNameFallsBackOnItsOwn) {
    Launch(UserData{});
    OpenDressUp();
    const SkinSetting& dog = *Game::User().SkinSelected();
    auto* field = world->Find("NameField")->GetComponent<engine::UITextField>();
    EXPECT_EQ(field->Text(), dog.m_defaultName);
    // The steps build on each other: the second starts from the name the first one saved. Five
    // letters and a surrogate pair are seven UTF-16 units or six characters, so seven presses
    // empty the field whichever way it counts. The two spaces typed then are trimmed to nothing.
    struct Step {
        int backspaces;
        const char* typed;
        const char* shown;
        const char* saved;
    } steps[] = {
        {0, "\xF0\x9F\x90\xB6", "Buddy\xF0\x9F\x90\xB6", "Buddy\xF0\x9F\x90\xB6"},
        {7, "  ", "Buddy", ""},  // emptied: stored empty, shown as the dog's own name
    };
    for (const Step& s : steps) {
        Tap("NameField");
        ASSERT_TRUE(field->Editing());
        for (int i = 0; i < s.backspaces; ++i) {
            // The key is held for one frame and released for another, so each round counts as a
            // new press and not as one long hold.
            engine::Input::SetKey(engine::Key::Backspace, true);
            backend->Step(1);
            engine::Input::SetKey(engine::Key::Backspace, false);
            backend->Step(1);
        }
        engine::Input::AddText(s.typed);
        backend->Step(1);
        // Enter ends the editing, and with it the name is cleaned and stored. The profile is
        // therefore read back only after the field reports that it is no longer editing.
        engine::Input::SetKey(engine::Key::Enter, true);
        backend->Step(1);
        engine::Input::SetKey(engine::Key::Enter, false);
        backend->Step(1);
        EXPECT_FALSE(field->Editing());
        EXPECT_EQ(field->Text(), s.shown);
        Game::User() = UserData{};
        Game::LoadUser();
        // Reads the stored entry itself and not a name prepared for display, as the two differ in
        // the second step: the field shows "Buddy" while the entry holds an empty name.
        const auto custom = std::find_if(Game::User().m_customs.begin(), Game::User().m_customs.end(),
                                         [&](const SkinCustom& p) { return p.m_skinId == dog.m_id; });
        ASSERT_NE(custom, Game::User().m_customs.end());
        EXPECT_EQ(custom->m_name, s.saved);
    }
}

}  // namespace
}  // namespace Tarvo
