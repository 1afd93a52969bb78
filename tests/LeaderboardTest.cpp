// The leaderboard client (requests, the ranking's conversion) and the ranking screen (connection,
// name rules, rows), against a scripted HTTP client with a fixed frame time.
#include "data/PreferenceKey.h"
#include "online/LeaderboardManager.h"
#include "online/RankingConversion.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/factory/StandardEngine.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/LeaderboardViewBuilder.h"
#include "screens/leaderboard/LeaderboardItemController.h"
#include "screens/leaderboard/LeaderboardViewController.h"
#include "services/ServicesManager.h"
#include "tests/Contrast.h"
#include "tests/ScriptedHttp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using Tarnwick::PlayerLeaderboardData;
using Tarnwick::PreferenceKey;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The trailing slash matters, because the client's addresses are this base followed directly by a
// code.
constexpr const char* kBase = "http://127.0.0.1:9/lb/";
constexpr const char* kWriteCode = "WriteCodeWriteCodeWriteCodeWriteCodeWriteC_1";
constexpr const char* kReadCode = "0123456789abcdef01234567";

// Built from the constants above, which the tests use again to spell out the addresses they
// expect.
std::unique_ptr<engine::Settings> leaderboardSettings() {
    std::string error;
    const std::string json = std::string(R"({"leaderboard": {"baseUrl": ")") + kBase +
                             R"(", "writeCode": ")" + kWriteCode + R"(", "readCode": ")" + kReadCode +
                             R"(", "probeUrl": "http://probe.example.invalid"}})";
    return std::make_unique<engine::Settings>(*engine::Settings::fromJson(json, error));
}

// The script is shared: the engine owns the HTTP client, while the test keeps its own hold on the
// script to change the rule or read the requested addresses in the middle of a run.
engine::EngineBackends backendsWith(const std::shared_ptr<fixtures::ScriptedHttp::Script>& script) {
    engine::EngineBackends backends;
    backends.http = std::make_unique<fixtures::ScriptedHttp>(script);
    backends.settings = leaderboardSettings();
    return backends;
}

// A ranking body of `count` players, best first: "P<i>|<count - i>|extra".
std::string rankingOf(int count) {
    // The name also carries a letter that goes round the alphabet: rankingOf(7) starts with
    // "Pa0|7|x" and ends with "Pg6|1|x", and index 20 is "Pu20".
    std::string body;
    for (int i = 0; i < count; ++i)
        body += "P" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i) + "|" +
                std::to_string(count - i) + "|x\n";
    return body;
}

// As large a ranking as the HTTP client accepts: 200,000 lines of a one-letter name and a level below
// 100, in no order, so that most levels are shared by thousands of entries.
std::string rankingAtTheBodyCap() {
    // 37 and 100 share no factor, so each level from 0 to 99 comes up exactly 2,000 times. The
    // 180,000 lines of five bytes and 20,000 of four make 980,000 bytes.
    std::string body;
    for (int i = 0; i < 200000; ++i)
        body += std::string(1, static_cast<char>('a' + i % 26)) + "|" + std::to_string(i * 37 % 100) + "\n";
    return body;
}

// A whole game in small: the engine on scripted HTTP, the client registered with the services, and
// the ranking screen under a canvas. Each Board has its own preferences and script, so tests that
// need a clean start make a new one.
struct Board {
    Board() : engine(backendsWith(script)) {
        engine::World::BuildScope build(engine.world());
        engine::GameObject* registry = engine.world().createObject("ServicesManager");
        auto* services = registry->addComponent<Tarnwick::ServicesManager>();
        client = registry->addComponent<LeaderboardManager>();
        client->ConfigureFrom(engine.settings());
        services->leaderboardManager = client;
        engine::GameObject* canvas = engine.world().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        view = scenes::buildLeaderboardView(engine.world(), &canvas->transform());
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
    }
    // Shows the screen and runs 1.5 s of game time. That covers 20 rows, which take 1 s, but not
    // 35, which take 1.75 s, so tests with longer lists or large bodies run further frames.
    void Open() {
        view->gameObject().setActive(true);
        view->OnShow();
        Frames(90);  // the probe, a download and every row at 0.05 s each
    }
    // The rows shown now, in pool order.
    std::vector<LeaderboardItemController*> ShownRows() const {
        std::vector<LeaderboardItemController*> shown;
        // Rows stay in the pool when they are not shown, and activeInHierarchy also leaves out
        // those whose screen is closed.
        for (LeaderboardItemController* row : view->listLeaderboardItemControl)
            if (row->gameObject().activeInHierarchy()) shown.push_back(row);
        return shown;
    }
    // Addresses ending in "/pipe" get the ranking; the probe and the posting of a score get an
    // empty success. The ranking is fixed, so a name posted during a test does not appear in later
    // downloads.
    void Serve(std::string ranking) {
        script->rule = [ranking](const std::string& url) {
            return url.ends_with("/pipe") ? fixtures::ScriptedHttp::ok(ranking)
                                          : fixtures::ScriptedHttp::ok("");
        };
    }

    // Has to stay above engine: members are initialised in the order of declaration, and the
    // engine's initialiser passes this script on.
    std::shared_ptr<fixtures::ScriptedHttp::Script> script =
        std::make_shared<fixtures::ScriptedHttp::Script>();
    engine::StandardEngine engine;
    LeaderboardManager* client = nullptr;
    LeaderboardViewController* view = nullptr;
};

// Turns entries into "name=level" strings, so that one comparison checks names, levels and order,
// and a failure prints readably.
std::vector<std::string> namesOf(const std::vector<PlayerLeaderboardData>& entries) {
    std::vector<std::string> names;
    for (const PlayerLeaderboardData& entry : entries)
        names.push_back(entry.Name + "=" + std::to_string(entry.Level));
    return names;
}

}  // namespace

TEST(LeaderboardConversion, SortsHighestFirstAndSkipsOnlyTheLinesThatCannotBeRead) {
    struct Case {
        const char* body;
        std::vector<std::string> expected;
    };
    // The level is the second field and later ones are ignored. It may have spaces around it and a
    // sign, but has to be a number that fits: "three", an empty field and 99999999999 each cost
    // their own line and leave the neighbours in place.
    const Case cases[] = {
        {"", {}},
        {"\n\n", {}},
        {"low|7|a|b\nhigh|12|c\n", {"high=12", "low=7"}},
        {"spaced| +5 \nminus|-3\r\n", {"spaced=5", "minus=-3"}},
        {"cr|4\r\n", {"cr=4"}},  // the carriage return ends the last field, around which space is allowed
        {"good|3\nbad|three\nnobar\nempty|\nhuge|99999999999\nalso|9\n", {"also=9", "good=3"}},
        {"|2\n", {"=2"}},  // the name exactly as received, even empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(namesOf(LeaderboardManager::ConvertData(c.body)), c.expected);
    }
    // "b|x" has no number and "c" no bar, so two lines are counted, and they are reported together
    // in one message.
    engine::log::ScopedCapture log;
    LeaderboardManager::ConvertData("a|1\nb|x\nc\n");
    EXPECT_TRUE(log.contains("2 malformed line(s)"));
}

TEST(LeaderboardConversion, GivesTheSameEntriesInSlicesOfAnySizeWithEqualLevelsInTheBodysOrder) {
    // Six lines to read (one empty, one bad) and four entries to place: ten steps.
    const std::string body = "b|2\na|5\n\nc|2\nbad\nd|5|x\n";
    // Equal levels keep the order of the body: a comes before d at 5, and b before c at 2.
    const std::vector<std::string> expected = {"a=5", "d=5", "b=2", "c=2"};
    struct Case {
        std::size_t steps;
        int calls;  // advance() calls until done
    };
    // The calls are ten steps divided by the slice, rounded up: slices of 3 need four calls, and
    // slices of 9 need a second call for the one step left over. A slice larger than the work
    // finishes in one.
    for (const Case c : {Case{1, 10}, Case{3, 4}, Case{9, 2}, Case{10, 1}, Case{1000, 1}}) {
        SCOPED_TRACE(c.steps);
        RankingConversion conversion(body);
        // Starts at 1 because the call that returns true ends the loop without being counted in
        // its body.
        int calls = 1;
        while (!conversion.advance(c.steps)) {
            // Asking too early must also do no harm, since the same conversion still has to give
            // the full result below.
            EXPECT_TRUE(conversion.takeEntries().empty()) << "nothing is handed over before the end";
            ++calls;
        }
        EXPECT_EQ(calls, c.calls);
        // Only "bad" counts as skipped; the empty line costs a step but is no error.
        EXPECT_EQ(conversion.skippedLines(), 1);
        EXPECT_EQ(namesOf(conversion.takeEntries()), expected);
    }
    EXPECT_EQ(namesOf(LeaderboardManager::ConvertData(body)), expected);
}

TEST(LeaderboardClient, ARankingAtTheBodyCapArrivesWholeAndSortedAFewFramesLaterThanASmallOne) {
    const std::string large = rankingAtTheBodyCap();
    // Keeps the test body within what the default settings accept, so that it stands for a reply
    // the game could really receive.
    ASSERT_LE(large.size(), engine::HttpSettings{}.maxBodyBytes);
    // The frame of its answer, and the entries, for a ranking served as `body`.
    const auto download = [](const std::string& body, int& frame) {
        // A new board for each download, so both counts start from the same state and can be
        // compared.
        Board board;
        board.Serve(body);
        std::optional<std::vector<PlayerLeaderboardData>> entries;
        board.client->GetPlayerLeaderboardData(
            [&](std::vector<PlayerLeaderboardData> list) { entries = list; });
        // The count includes the frame that brought the answer; 600 means that none came.
        for (frame = 0; !entries && frame < 600; ++frame) board.Frames(1);
        return entries.value_or(std::vector<PlayerLeaderboardData>{});
    };
    int smallFrame = 0;
    int largeFrame = 0;
    EXPECT_EQ(download(rankingOf(3), smallFrame).size(), 3u);
    const std::vector<PlayerLeaderboardData> entries = download(large, largeFrame);
    EXPECT_GT(largeFrame, smallFrame + 1) << "converted over several frames, not in one";
    EXPECT_LT(largeFrame, 600);
    // The client's sliced conversion has to agree with the one done in a single call, down to the
    // order of equal levels.
    EXPECT_EQ(namesOf(entries), namesOf(LeaderboardManager::ConvertData(large)));
    ASSERT_EQ(entries.size(), 200000u);
    EXPECT_EQ(entries.front().Level, 99);
    EXPECT_EQ(entries.back().Level, 0);
    // The comparison is strict, so equal neighbours pass and only a level higher than the one
    // before it fails.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const auto& x, const auto& y) { return x.Level > y.Level; }));
}

TEST(LeaderboardClient, TwoRankingsAtTheBodyCapInFlightAreHandedOverWholeInFramesOfTheirOwn) {
    Board board;
    board.Serve(rankingAtTheBodyCap());
    struct Arrival {
        int frame;
        std::size_t entries;
    };
    std::vector<Arrival> arrivals;
    int frame = 0;
    // Both requests go out before the first frame runs, so the two conversions compete for the
    // same frames.
    for (int i = 0; i < 2; ++i)
        board.client->GetPlayerLeaderboardData([&](std::vector<PlayerLeaderboardData> list) {
            // frame is captured by reference and raised only after Frames(1) returns, so this
            // records the frame in which the callback ran.
            arrivals.push_back({frame, list.size()});
        });
    for (; arrivals.size() < 2 && frame < 600; ++frame) board.Frames(1);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].entries, 200000u);
    EXPECT_EQ(arrivals[1].entries, 200000u);
    EXPECT_LT(arrivals[0].frame, arrivals[1].frame) << "two hand-overs never share a frame";
}

TEST(LeaderboardScreen, ARankingAtTheBodyCapFillsTheRowsAndItsNamesAreChecked) {
    Board board;
    // With a name saved the screen goes to the ranking; without one it would ask for a name and
    // show no rows.
    board.engine.preferences().setString(PreferenceKey::SAVED_USER_NAME_PPK, "b");
    board.Serve(rankingAtTheBodyCap());
    board.Open();
    // The conversion works to a time budget per frame, so a loaded machine takes more frames.
    for (int frame = 0; board.ShownRows().size() < 20 && frame < 3000; ++frame) board.Frames(1);
    const std::vector<LeaderboardItemController*> rows = board.ShownRows();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0]->levelTxt->text(), "Level: 99");
    EXPECT_EQ(rows[19]->levelTxt->text(), "Level: 99") << "some 2,000 entries share the best level";
    // Level 99 falls on i = 27, 127, 227 and so on, where i * 37 ends in 99. Their letters start
    // with b, x, t and repeat after 13, so b stands at ranks 1 and 14; the next would be rank 27,
    // beyond the 20 rows.
    EXPECT_EQ(board.view->localUsernameTxt->text(), "14. b")
        << "the last shown row of the name: the best level's lines come 100 apart, a name's 26 apart";

    std::vector<bool> answers;
    // Every letter from a to z is in the ranking, but no longer name is, so "z" exists and "Ann"
    // does not.
    for (const char* name : {"z", "Ann"})
        board.client->CheckUsernameExists(name, [&](bool exists) { answers.push_back(exists); });
    for (int frame = 0; answers.size() < 2 && frame < 3000; ++frame) board.Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST(LeaderboardClient, PostsTheEscapedNameAndSavedLevelAndReadsThePipeRanking) {
    Board board;
    // Holds the two characters that need escaping: the space is sent as "+" and the bar as "%7c".
    // No level is saved, so the address ends in 0.
    board.engine.preferences().setString(PreferenceKey::SAVED_USER_NAME_PPK, "a b|c");
    board.client->SetPlayerLeaderboardData();
    // An empty callback still sends the request.
    board.client->GetPlayerLeaderboardData({});
    board.Frames(2);
    ASSERT_EQ(board.script->urls.size(), 2u);
    // Posting uses the write code and reading uses the read code; swapping them would show up
    // here.
    EXPECT_EQ(board.script->urls[0], std::string(kBase) + kWriteCode + "/add-pipe/a+b%7cc/0");
    EXPECT_EQ(board.script->urls[1], std::string(kBase) + kReadCode + "/pipe");
}

TEST(LeaderboardClient, AFailedDownloadLogsItsErrorAndNeverAnswers) {
    Board board;
    board.script->rule = [](const std::string&) { return fixtures::ScriptedHttp::down(); };
    engine::log::ScopedCapture log;
    bool answered = false;
    board.client->GetPlayerLeaderboardData([&](auto) { answered = true; });
    board.client->CheckUsernameExists("Ann", [&](bool) { answered = true; });
    // Starts as true so that the false below proves the callback ran. The connection check answers
    // on failure, while the two downloads above stay silent.
    bool connected = true;
    board.client->CheckConnectedInternet([&](bool answer) { connected = answer; });
    board.Frames(3);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(connected);
    EXPECT_TRUE(log.contains("Error downloading: could not connect to 127.0.0.1 port 9"));
    // Both codes are part of the addresses requested, so the message has to describe the failure
    // without quoting the address.
    EXPECT_FALSE(log.contains(kWriteCode));
    EXPECT_FALSE(log.contains(kReadCode));
}

TEST(LeaderboardClient, ANameExistsOnlyWithTheSameLetterCase) {
    Board board;
    board.Serve("Ann|3\nbob|2\n");
    std::vector<bool> answers;
    // Four checks are in flight at once, and comparing the list also checks that they answer in
    // the order they were asked.
    for (const char* name : {"Ann", "ann", "bob", "Bob"})
        board.client->CheckUsernameExists(name, [&](bool exists) { answers.push_back(exists); });
    board.Frames(2);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(board.client->IsSetUsername());
    // An empty saved name counts the same as none.
    board.engine.preferences().setString(PreferenceKey::SAVED_USER_NAME_PPK, "");
    EXPECT_FALSE(board.client->IsSetUsername());
}

TEST(LeaderboardScreen, OfflineShowsTheNoConnectionPanelAndOnlineAsksAFirstTimePlayerForAName) {
    Board board;
    board.script->rule = [](const std::string&) { return fixtures::ScriptedHttp::down(); };
    board.Open();
    EXPECT_TRUE(board.view->noInternetConectionView->activeSelf());
    EXPECT_FALSE(board.view->setUsernameView->activeSelf());

    // An empty ranking is still a successful reply, so the same screen now finds itself online.
    board.Serve("");
    board.Open();
    EXPECT_FALSE(board.view->noInternetConectionView->activeSelf());
    EXPECT_TRUE(board.view->setUsernameView->activeSelf());
    EXPECT_FALSE(board.view->leaderboardView->activeSelf());
    EXPECT_FALSE(board.view->errorTxt->gameObject().activeSelf());
}

TEST(LeaderboardScreen, NamesAreCheckedSavedWithoutTrailingSpaceAndRefusedWhenTaken) {
    struct Case {
        const char* typed;
        const char* error;  // nullptr: accepted
        const char* saved;
    };
    const char* rejected = "Please Choose A Different Username !";
    // Space is treated differently at the two ends: "Al " is accepted and saved as "Al", while "
    // Al" is refused. A digit is refused at any place, as in "4ever" and "Al2".
    const Case cases[] = {
        {"Al", nullptr, "Al"},
        {"Al ", nullptr, "Al"},
        {"J.R. Smith", nullptr, "J.R. Smith"},
        {"snake_case", nullptr, "snake_case"},
        {"A", rejected, ""},
        {"4ever", rejected, ""},
        {" Al", rejected, ""},
        {"Al2", rejected, ""},
        {"Al|Bo", rejected, ""},   // a bar would split the ranking's fields
        {"Al\tBo", rejected, ""},  // a tab or a line feed would break its lines
        {"Al\nBo", rejected, ""},
        {"Taken", "The Username Already Exists !", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new board per case, because a name saved by an accepted case would keep the next one
        // from being asked.
        Board board;
        board.Serve("Taken|4\n");
        board.Open();
        board.view->usernameInputField->setText(c.typed);
        board.view->ConfirmBtn();
        // Accepting a name takes a download of the ranking to see whether it is taken, so the
        // result is there only after some frames.
        board.Frames(3);
        EXPECT_EQ(board.engine.preferences().getString(PreferenceKey::SAVED_USER_NAME_PPK, ""), c.saved);
        EXPECT_EQ(board.view->errorTxt->gameObject().activeSelf(), c.error != nullptr);
        if (c.error) {
            EXPECT_EQ(board.view->errorTxt->text(), c.error);
        }
        EXPECT_EQ(board.view->leaderboardView->activeSelf(), c.error == nullptr);
        // Counts the scores sent: one for an accepted name, none for a refused one, even when the
        // refusal came only after the download.
        const auto posts =
            std::count_if(board.script->urls.begin(), board.script->urls.end(),
                          [](const std::string& url) { return url.find("/add-pipe/") != url.npos; });
        EXPECT_EQ(posts, c.error ? 0 : 1);
    }
}

TEST(LeaderboardScreen, TheNamePanelShowsTheRuleAndEveryOpeningStartsAnEmptyName) {
    Board board;
    board.Serve("");
    board.Open();
    const engine::GameObject* rule =
        board.engine.world().find("Canvas/LeaderboardViewController/setUsernameView/NameRule");
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(rule->activeInHierarchy());
    EXPECT_EQ(rule->getComponent<engine::Text>()->text(), "AT LEAST 2: LETTERS, FULL STOPS, SPACES");
    // The exclamation mark gets the name refused, which leaves both a text and an error behind for
    // the next opening to clear.
    board.view->usernameInputField->setText("abc!");
    board.view->ConfirmBtn();
    EXPECT_EQ(board.view->errorTxt->text(), "Please Choose A Different Username !");

    board.view->CloseBtn();
    board.Open();
    EXPECT_EQ(board.view->usernameInputField->text(), "") << "not the last attempt's \"abc!\"";
    EXPECT_FALSE(board.view->errorTxt->gameObject().activeSelf());
}

TEST(LeaderboardScreen, RetryOnTheNoConnectionPanelTestsTheConnectionAgain) {
    Board board;
    board.script->rule = [](const std::string&) { return fixtures::ScriptedHttp::down(); };
    board.Open();
    ASSERT_TRUE(board.view->noInternetConectionView->activeSelf());
    const engine::GameObject* retry =
        board.engine.world().find("Canvas/LeaderboardViewController/noInternetConectionView/RetryBtn");
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->activeInHierarchy());
    // The button only starts a new probe; the frames after it let the answer arrive. With the
    // service still down, the panel has to be up at the end.
    board.view->RetryBtn();
    board.Frames(90);
    EXPECT_TRUE(board.view->noInternetConectionView->activeSelf()) << "still offline";

    board.Serve("");
    board.view->RetryBtn();
    board.Frames(90);
    EXPECT_FALSE(board.view->noInternetConectionView->activeSelf());
    // No name is saved on this board, so a connection regained leads to the name panel and not to
    // the ranking.
    EXPECT_TRUE(board.view->setUsernameView->activeSelf());
}

TEST(LeaderboardScreen, EveryRanksColourReadsOnItsRowAtFourAndAHalfToOne) {
    Board board;
    board.engine.preferences().setString(PreferenceKey::SAVED_USER_NAME_PPK, "Pa0");
    // Seven rows cover the five coloured ranks and two more without a rank colour.
    board.Serve(rankingOf(7));
    board.Open();
    const std::vector<LeaderboardItemController*> rows = board.ShownRows();
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const engine::Color row = rows[i]->rowImg->color();
        // The contrast below is worked out from the text and row colours alone, which holds only
        // if nothing shows through the row.
        EXPECT_EQ(row.a, 1.0f) << "rank " << i + 1 << ": an opaque row, whatever lies behind it";
        EXPECT_GE(fixtures::contrast(rows[i]->usernameTxt->color(), row), 4.5) << "rank " << i + 1;
    }
}

TEST(LeaderboardScreen, ShowsAtMostMaxUserRowsReusesThemAndColoursTheTopFive) {
    struct Case {
        int maxUser;
        int entries;
        std::size_t shown;
    };
    // The three cases are a ranking longer than the limit, one shorter than it, and a limit of -1,
    // which shows all 35 entries.
    for (const Case c : {Case{20, 35, 20}, Case{20, 3, 3}, Case{-1, 35, 35}}) {
        SCOPED_TRACE(c.maxUser);
        Board board;
        board.client->maxUser = c.maxUser;
        board.engine.preferences().setString(PreferenceKey::SAVED_USER_NAME_PPK, "Pa0");
        board.Serve(rankingOf(c.entries));
        board.Open();
        // 35 rows at 0.05 s each take 1.75 s, more than the 1.5 s that Open() runs.
        board.Frames(60);
        ASSERT_EQ(board.ShownRows().size(), c.shown);
        EXPECT_EQ(board.ShownRows()[0]->usernameTxt->text(), "1. Pa0");
        EXPECT_EQ(board.ShownRows()[0]->levelTxt->text(), "Level: " + std::to_string(c.entries));
        EXPECT_EQ(board.view->localUsernameTxt->text(), "1. Pa0");

        board.view->gameObject().setActive(false);
        board.Open();
        board.Frames(60);
        // Counts the whole pool and not just the visible rows, so rows created anew while the old
        // ones stay hidden would be noticed.
        EXPECT_EQ(board.view->listLeaderboardItemControl.size(), c.shown) << "reopening makes no new row";
    }
    Board board;
    // Index 5 of seven is rank 6 with level 7 - 5 = 2, the values expected of the player's own
    // line at the end.
    board.engine.preferences().setString(PreferenceKey::SAVED_USER_NAME_PPK, "Pf5");
    board.Serve(rankingOf(7));
    board.Open();
    const std::vector<LeaderboardItemController*> rows = board.ShownRows();
    ASSERT_EQ(rows.size(), 7u);
    const engine::Color expected[] = {
        {1, 0, 0, 1}, {1, 235.0f / 255, 4.0f / 255, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i]->usernameTxt->color(), expected[i]) << "rank " << i + 1;
        EXPECT_EQ(rows[i]->levelTxt->color(), expected[i]) << "rank " << i + 1;
    }
    // Rank 7 is past the five colours and is not the player's own row, which is rank 6.
    EXPECT_EQ(rows[6]->usernameTxt->color(), engine::Color::white()) << "the template's own colour";
    EXPECT_EQ(board.view->localUsernameTxt->text(), "6. Pf5");
    EXPECT_EQ(board.view->localLevelTxt->text(), "Level: 2");
}

TEST(LeaderboardScreen, TheRowsSitInTheMiddleOfTheListTheirTextInLineWithTheOwnLine) {
    Board board;
    board.engine.preferences().setString(PreferenceKey::SAVED_USER_NAME_PPK, "Pa0");
    board.Serve(rankingOf(3));
    board.Open();
    const auto screenRect = [](const engine::Component* part) {
        return part->gameObject().getComponent<engine::RectTransform>()->screenRect();
    };
    // The parent of contentTrans is the area the list occupies; the rows are measured against it
    // and not against the content that holds them.
    const engine::Rect list = board.view->contentTrans->transform()
                                  .parent()
                                  ->gameObject()
                                  .getComponent<engine::RectTransform>()
                                  ->screenRect();
    ASSERT_EQ(board.ShownRows().size(), 3u);
    for (const LeaderboardItemController* row : board.ShownRows()) {
        EXPECT_NEAR(screenRect(row).center().x, list.center().x, 0.5f);
        // Compares left edges, to within half a unit, so that the names in the rows and the
        // player's own name below or above them form one column.
        EXPECT_NEAR(screenRect(row->usernameTxt).x, screenRect(board.view->localUsernameTxt).x, 0.5f);
    }
}

TEST(LeaderboardScreen, APlayerBelowTheShownRowsGetsNoLocalLineButIsToldSo) {
    Board board;
    // Index 20 has level 30 - 20 = 10 and is the first entry beyond the 20 rows, the nearest a
    // player can come without being shown.
    board.engine.preferences().setString(PreferenceKey::SAVED_USER_NAME_PPK, "Pu20");  // 21st
    board.Serve(rankingOf(30));
    board.Open();
    board.Frames(60);
    EXPECT_EQ(board.ShownRows().size(), 20u);
    EXPECT_EQ(board.view->localUsernameTxt->text(), "NOT LISTED YET") << "not an empty bar";
    EXPECT_EQ(board.view->localLevelTxt->text(), "");
}

TEST(LeaderboardScreen, ARankingThatArrivesAfterTheScreenClosedFillsNoRow) {
    Board board;
    board.engine.preferences().setString(PreferenceKey::SAVED_USER_NAME_PPK, "Pa0");
    board.Serve(rankingOf(5));
    // Done by hand because Open() would run 90 frames and the download would be over before the
    // screen could close.
    board.view->gameObject().setActive(true);
    board.view->OnShow();
    board.Frames(1);  // the probe answered; the download is in flight
    board.view->CloseBtn();
    board.Frames(30);
    EXPECT_TRUE(board.ShownRows().empty());
    // The closed screen alone would make the check above pass; an empty pool proves that the late
    // ranking created no rows at all.
    EXPECT_TRUE(board.view->listLeaderboardItemControl.empty());
}

TEST(LeaderboardScreen, ANameThatCannotBeCheckedShowsTheNoConnectionPanel) {
    Board board;
    // Only the ranking fails while the probe succeeds, so the screen gets as far as the name panel
    // and loses the service when the name is checked.
    board.script->rule = [](const std::string& url) {
        return url.ends_with("/pipe") ? fixtures::ScriptedHttp::down() : fixtures::ScriptedHttp::ok("");
    };
    board.Open();
    ASSERT_TRUE(board.view->setUsernameView->activeSelf()) << "the probe answered";
    board.view->usernameInputField->setText("Ann");
    engine::log::ScopedCapture log;
    board.view->ConfirmBtn();
    board.Frames(3);
    EXPECT_TRUE(log.contains("Error downloading: "));
    EXPECT_TRUE(board.view->noInternetConectionView->activeSelf());
    EXPECT_FALSE(board.view->setUsernameView->activeSelf());
    EXPECT_FALSE(board.view->leaderboardView->activeSelf());
    // A name that could not be checked must not be saved, or the next opening would take it for
    // the player's and skip the question.
    EXPECT_EQ(board.engine.preferences().getString(PreferenceKey::SAVED_USER_NAME_PPK, ""), "");
    EXPECT_EQ(board.view->usernameInputField->text(), "Ann") << "kept for the next opening";

    board.Serve("");
    board.Open();
    EXPECT_FALSE(board.view->noInternetConectionView->activeSelf());
    EXPECT_TRUE(board.view->setUsernameView->activeSelf()) << "asked again once the service answers";
}
