// APIManager: the dialog and its button by kind, the input blocker, the connectivity check on the fake
// transport, and picture downloads with their cache and placeholder.
#include "marketplace/client/APIManager.h"

#include "engine/config/Settings.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "marketplace/client/MarketplaceClientComponents.h"
#include "tests/marketplace/client/SceneFixture.h"

namespace Halvorn {
namespace {

using engine::FakeHttpReply;
using engine::HttpFailure;

// The dialog as content authors it: a button with a caption child, a message label, the blocker.
constexpr const char* kScene = R"({"name": "Marketplace", "objects": [
  {"name": "Halvorn", "components": [{"type": "APIManager", "fields": {
      "okayButton": "#okay", "errorText": "#message", "errorDialog": "#dialog",
      "raycastBlocker": "#blocker", "type": "CustomMessage"}}],
   "children": [
     {"name": "ErrorDialog", "id": "dialog", "active": false, "children": [
        {"name": "Message", "id": "message", "components": [{"type": "TextLabel"}]},
        {"name": "OkayButton", "id": "okay", "components": [{"type": "Button"}], "children": [
           {"name": "Caption", "id": "caption", "components": [{"type": "TextLabel"}]}]}]},
     {"name": "RaycastBlocker", "id": "blocker", "active": false}]}]})";

// Loads a small scene and drives the manager through it, with a fake transport in place of the
// network. Handles to the dialog and the blocker are looked up once, after loading.
class APIManagerTest : public test::SceneFixture {
  protected:
    APIManagerTest() {
        // The scene text refers to components by type name, so the types must be registered before
        // it is loaded.
        engine::RegisterRenderComponents(engine_.Registry());
        engine::RegisterUiComponents(engine_.Registry());
        RegisterMarketplaceClientComponents(engine_.Registry());
        const engine::ContentStatus loaded = engine_.LoadSceneText(kScene);
        EXPECT_TRUE(loaded.Ok()) << (loaded.Ok() ? "" : loaded.Error().Message());
        // The manager is created by loading the scene, so the instance can be fetched only
        // afterwards. It stays null if loading failed, which LoadsFromContent checks.
        manager_ = APIManager::Instance();
        dialog_ = Scene().FindById("dialog");
        blocker_ = Scene().FindById("blocker");
        // AnswerProbe and the connectivity test compare with this exact URL, so all three must
        // change together.
        engine::Settings::Current().Set("connectivity.probeUrl", "http://probe.test/health");
    }

    // The id must name an object that carries a TextLabel; the result of the lookup is used
    // without a check.
    std::string Label(const char* id) {
        return Object(Scene().FindById(id)).GetComponent<engine::TextLabel>()->Text;
    }
    void ClickOkay() { Object(Scene().FindById("okay")).GetComponent<engine::Button>()->Click(); }

    // The fake answers the probe with `reply` and every other URL with a 404.
    void AnswerProbe(FakeHttpReply reply) {
        // The reply is captured by value because the handler runs in later frames, after
        // AnswerProbe has returned.
        fake_->SetHandler([reply](const engine::HttpRequest& request) {
            return request.url == "http://probe.test/health" ? reply : FakeHttpReply::Answer(404, "");
        });
    }

    engine::ObjectHandle dialog_;
    engine::ObjectHandle blocker_;
    APIManager* manager_ = nullptr;
};

TEST_F(APIManagerTest, LoadsFromContent) {
    ASSERT_NE(manager_, nullptr);
    EXPECT_EQ(manager_->type, ErrorType::CustomMessage);
    EXPECT_FALSE(manager_->IsDialogShown());
    EXPECT_FALSE(manager_->IsInputBlocked());
}

// Goes through the scene's real labels and button, so it also proves that the "#okay", "#message"
// and "#dialog" references were resolved. The next test calls the handler directly.
TEST_F(APIManagerTest, DialogShowsMessageAndCaptionAndItsButtonCloses) {
    manager_->SetError("Something went wrong!", "Okay", ErrorType::CustomMessage);
    EXPECT_TRUE(manager_->IsDialogShown());
    EXPECT_EQ(Label("message"), "Something went wrong!");
    EXPECT_EQ(Label("caption"), "Okay");
    ClickOkay();
    EXPECT_FALSE(manager_->IsDialogShown());
    EXPECT_TRUE(fake_->Requests().empty()) << "closing sends nothing";
}

TEST_F(APIManagerTest, ButtonClosesCustomAndServerMessages) {
    for (const ErrorType kind : {ErrorType::CustomMessage, ErrorType::ServerError}) {
        manager_->SetError("Something went wrong!", "Okay", kind);
        EXPECT_TRUE(manager_->IsDialogShown());
        EXPECT_EQ(manager_->ErrorMessage(), "Something went wrong!");
        EXPECT_EQ(manager_->ButtonCaption(), "Okay");
        manager_->OkayButton();
        EXPECT_FALSE(manager_->IsDialogShown());
        EXPECT_TRUE(fake_->Requests().empty()) << "closing sends nothing";
    }
}

// The first dialog is not closed in between: text, caption and kind must all be overwritten, since
// the kind decides what the button does next.
TEST_F(APIManagerTest, SecondErrorReplacesTheFirst) {
    manager_->SetError("Not sufficient balance.", "Okay", ErrorType::CustomMessage);
    manager_->SetError("Internet connection is required.", "Try Again", ErrorType::InternetError);
    EXPECT_EQ(manager_->ErrorMessage(), "Internet connection is required.");
    EXPECT_EQ(manager_->ButtonCaption(), "Try Again");
    EXPECT_EQ(manager_->type, ErrorType::InternetError);
}

// Two raises followed by one lowering must leave input free. A counter would still stand at 1
// here, so the blocker has to act as a plain on/off state.
TEST_F(APIManagerTest, BlockerDoesNotNest) {
    manager_->RaycastBlock(true);
    manager_->RaycastBlock(true);
    EXPECT_TRUE(manager_->IsInputBlocked());
    manager_->RaycastBlock(false);
    EXPECT_FALSE(manager_->IsInputBlocked());
}

TEST_F(APIManagerTest, ConnectivityCheckOutcomes) {
    struct Case {
        const char* name;
        FakeHttpReply reply;
        bool connected;
    };
    const Case cases[] = {
        {"answer", FakeHttpReply::Answer(200, "ok"), true},
        {"no connection", FakeHttpReply::Fail(HttpFailure::Connection), false},
        {"timeout", FakeHttpReply::Fail(HttpFailure::Timeout), false},
        {"error status", FakeHttpReply::Answer(503, "down"), false},
    };
    // All rounds share one manager. SetError at the top brings text, caption and kind back to the
    // same start before the button is clicked.
    for (const auto& c : cases) {
        AnswerProbe(c.reply);
        manager_->SetError("Internet connection is required.", "Try Again", ErrorType::InternetError);
        ClickOkay();  // starts the check; the dialog stays
        // Checked before any frame has run, so the blocker must go up within the click itself and
        // not when the task is next resumed.
        EXPECT_TRUE(manager_->IsInputBlocked()) << c.name;
        EXPECT_TRUE(manager_->IsDialogShown()) << c.name;
        // Gives the waiting task and the fake transport enough turns to finish. The checks below
        // are the same for each outcome, a successful probe included: blocker down, dialog still
        // open, text unchanged.
        Frames(3);
        EXPECT_FALSE(manager_->IsInputBlocked()) << c.name;
        EXPECT_TRUE(manager_->IsDialogShown()) << c.name;
        EXPECT_EQ(Label("caption"), "Try Again") << c.name;
        EXPECT_EQ(Label("message"), "Internet connection is required.") << c.name;
        // Requests pile up over the rounds, so the last one is the one that belongs to this click.
        EXPECT_EQ(fake_->Requests().back().url, "http://probe.test/health");
    }
}

TEST_F(APIManagerTest, CheckInternetReportsAndLeavesTheBlockerOnSuccess) {
    for (const bool online : {true, false}) {
        AnswerProbe(online ? FakeHttpReply::Answer(200, "ok") : FakeHttpReply::Fail(HttpFailure::Connection));
        // The online round ends with the blocker still up. Without this reset the offline round
        // would start blocked.
        manager_->RaycastBlock(false);
        std::vector<bool> told;
        manager_->StartTask(manager_->CheckInternet([&](bool connected) { told.push_back(connected); }));
        Frames(3);
        // Comparing the whole list checks both the value and that the callback ran exactly once.
        EXPECT_EQ(told, std::vector<bool>{online});
        EXPECT_EQ(manager_->IsInputBlocked(), online) << "only the failure path lowers the blocker itself";
        EXPECT_EQ(manager_->IsDialogShown(), !online);
        // A failed check opens the dialog; it is closed directly so that no round hands it on to
        // the next.
        Object(dialog_).SetActive(false);
    }
}

TEST_F(APIManagerTest, PictureDownloads) {
    // The explicit length of 8 covers the PNG signature. What follows is not real image data, so a
    // picture is accepted here by its first bytes and not by a full decode.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-image";
    // Any URL not listed fails like a dead connection, which matters for the last row of the table
    // below.
    fake_->SetHandler([&](const engine::HttpRequest& request) {
        if (request.url == "http://img.test/a.png") {
            return FakeHttpReply::Answer(200, png);
        }
        if (request.url == "http://img.test/html") {
            return FakeHttpReply::Answer(200, "<html>not a picture</html>");
        }
        if (request.url == "http://img.test/missing") {
            return FakeHttpReply::Answer(404, "gone");
        }
        return FakeHttpReply::Fail(HttpFailure::Connection, "Could not connect to server");
    });
    struct Case {
        const char* url;
        int callbacks;
        bool placeholder;
    };
    // Three kinds of result: a good picture, a placeholder when an answer came but held no
    // picture, and no callback when the connection failed. The file URL would also reach the
    // failing branch of the handler if it were sent, giving 0 callbacks; its 1 placeholder shows
    // that it is turned away before the transport.
    const Case cases[] = {
        {"http://img.test/a.png", 1, false},  {"http://img.test/html", 1, true},
        {"http://img.test/missing", 1, true}, {"http://unreachable.test/a.png", 0, false},
        {"file:///etc/passwd", 1, true},
    };
    for (const auto& c : cases) {
        std::vector<DownloadedPicture> got;
        const std::size_t logLinesBefore = logLines_.size();
        manager_->StartTask(APIManager::GetImageFromUrl(
            c.url, [&](const DownloadedPicture& picture) { got.push_back(picture); }));
        Frames(3);
        ASSERT_EQ(static_cast<int>(got.size()), c.callbacks) << c.url;
        if (c.callbacks > 0) {
            EXPECT_EQ(got[0].IsPlaceholder(), c.placeholder) << c.url;
        }
        // Each outcome other than a good picture writes exactly one log line: a.png adds 0, the
        // unreachable host adds 1 although its callback did not run.
        EXPECT_EQ(logLines_.size(), logLinesBefore + ((c.callbacks == 0 || c.placeholder) ? 1u : 0u))
            << c.url;
    }
    // The good picture is served from the cache from now on.
    const std::size_t requestsBefore = fake_->Requests().size();
    std::vector<DownloadedPicture> again;
    // No frame runs between starting the task and the check, so a cached picture must be delivered
    // within StartTask itself. The unchanged request count proves that the transport was not
    // asked.
    manager_->StartTask(APIManager::GetImageFromUrl(
        "http://img.test/a.png", [&](const DownloadedPicture& picture) { again.push_back(picture); }));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(*again[0].bytes, png);
    EXPECT_EQ(fake_->Requests().size(), requestsBefore);
}

}  // namespace
}  // namespace Halvorn
