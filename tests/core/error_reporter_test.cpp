/*
 * Tests the error reporter against a local fixture server that answers POST /v1/logs. The fixture
 * resets the reporter around each test, and signIn gives it a server and bearer token; until then,
 * reports are dropped. report awaits each send, so its request is recorded once the call returns,
 * while the detached-task and message-handler cases poll the server instead.
 */
#include "core/error_reporter.h"
#include "core/utils/json.h"
#include "support/await.h"
#include "support/fixture_server.h"

#include <QTimer>
#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

class Reporter : public ::testing::Test {
protected:
    FixtureServer server;
    void SetUp() override {
        ErrorReporter::resetForTesting();
        // Each test starts with an answering log endpoint; a test may replace it, as the
        // dropped-connection case does.
        server.on("POST", "/v1/logs", Scripted::envelope(nullptr));
    }
    void TearDown() override { ErrorReporter::resetForTesting(); }
    void signIn() { ErrorReporter::setServer(server.baseUrl(), QStringLiteral("secret-token")); }
    std::vector<RecordedRequest> logs() { return server.requests("POST", "/v1/logs"); }
    void report(const QString& text, std::optional<QString> trace = std::nullopt) {
        await(ErrorReporter::report(QStringLiteral("StateError"), text, std::move(trace)));
    }
};

} // namespace

TEST_F(Reporter, OnlyWhileSignedInAndOncePerError) {
    // A report made before signIn sends nothing and does not block the same text from being sent
    // afterwards.
    report("Bad state: cart");
    EXPECT_TRUE(logs().empty());
    signIn();
    report("Bad state: cart");
    report("Bad state: cart");
    ASSERT_EQ(logs().size(), 1u);
    const Json body = logs()[0].json();
    // The action is the type and text joined by ": ", description is null with no trace, and
    // osVersion is copied from the body since it varies by machine.
    EXPECT_EQ(body.dump(), Json({{"severity", "error"},
                                 {"type", "client"},
                                 {"source", "mobile"},
                                 {"action", "StateError: Bad state: cart"},
                                 {"description", nullptr},
                                 {"context", {{"platform", "linux"}, {"osVersion", body["context"]["osVersion"]}, {"library", nullptr}}}})
                               .dump());
    EXPECT_EQ(logs()[0].header("Authorization"), "Bearer secret-token");
    // Clearing both address and token stops sending again.
    ErrorReporter::setServer(std::nullopt, std::nullopt); // signed out
    report("Another");
    EXPECT_EQ(logs().size(), 1u);
}

TEST_F(Reporter, CutsAndDedupesLongTexts) {
    signIn();
    const QString longText = QString(290, QLatin1Char('x'));
    // The action "StateError: " plus 291 characters is 303 long and is cut to 255.
    report(longText + "A");
    report(longText + "B"); // differs only after character 200 of the whole text
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(logs()[0].json()["action"].get<std::string>().size(), 255u);

    QStringList lines;
    for (int i = 0; i < 100; ++i) lines << QStringLiteral("#%1 frame").arg(i);
    // A 100-line trace keeps only its first 40 lines, #0 to #39.
    report("With trace", lines.join('\n'));
    const auto description = QString::fromStdString(logs().back().json()["description"].get<std::string>());
    EXPECT_EQ(description.split('\n').size(), 40);
    EXPECT_TRUE(description.endsWith("#39 frame"));
}

TEST_F(Reporter, AtMostTwentyPerRun) {
    signIn();
    // The 21st report, error 20, is dropped by the limit of 20 per run.
    for (int i = 0; i < 21; ++i) report(QStringLiteral("error %1").arg(i));
    EXPECT_EQ(logs().size(), 20u);
    EXPECT_EQ(logs().back().json()["action"], "StateError: error 19");
}

TEST_F(Reporter, OverlappingReportsOfOneErrorSendOnce) {
    signIn();
    // Both tasks are started before either is awaited, so the duplicate is caught while the first
    // send is still pending.
    auto a = ErrorReporter::report(QStringLiteral("E"), QStringLiteral("same"));
    auto b = ErrorReporter::report(QStringLiteral("E"), QStringLiteral("same"));
    await(std::move(a));
    await(std::move(b));
    EXPECT_EQ(logs().size(), 1u);
}

TEST_F(Reporter, NeverFailsAndNeverSendsTheToken) {
    signIn();
    // The report's send hits a dropped connection and still returns without throwing.
    server.on("POST", "/v1/logs", Scripted::dropped());
    EXPECT_NO_THROW(report("one"));
    server.on("POST", "/v1/logs", Scripted::envelope(nullptr));
    // The token appears in both the text and the trace; the sent body must hold none of it and
    // show [redacted] instead.
    report("Request with Bearer secret-token failed", QStringLiteral("token=secret-token"));
    const std::string sent = logs().back().body;
    EXPECT_EQ(sent.find("secret-token"), std::string::npos);
    EXPECT_NE(sent.find("[redacted]"), std::string::npos);
}

TEST_F(Reporter, ExceptionsOfDetachedTasksAreReportedAsCritical) {
    signIn();
    ErrorReporter::detach([]() -> QCoro::Task<void> {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(10ms);
        co_await timer;
        throw std::runtime_error("lost in a detached task");
    }());
    // Polls up to 200 times 10 ms, about two seconds, since the task fails only after its timer
    // fires on the event loop.
    for (int i = 0; i < 200 && logs().empty(); ++i) pump(10ms);
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(logs()[0].json()["severity"], "critical");
    EXPECT_EQ(logs()[0].json()["action"], "std::runtime_error: lost in a detached task");
}

TEST_F(Reporter, QmlErrorsReachItThroughTheMessageHandler) {
    // install sets the Qt message handler: a warning is reported as QmlError with its file in
    // context.library, while debug output is not sent.
    ErrorReporter::install();
    signIn();
    QMessageLogger("qrc:/qt/qml/Orvanta/app/Main.qml", 12, nullptr)
        .warning("qrc:/qt/qml/Orvanta/app/Main.qml:12: TypeError: Cannot read property 'x' of null");
    qDebug("plain debug output is not an error");
    for (int i = 0; i < 200 && logs().empty(); ++i) pump(10ms);
    ASSERT_EQ(logs().size(), 1u);
    const Json body = logs()[0].json();
    EXPECT_EQ(body["action"], "QmlError: qrc:/qt/qml/Orvanta/app/Main.qml:12: TypeError: Cannot read property 'x' of null");
    EXPECT_EQ(body["context"]["library"], "qrc:/qt/qml/Orvanta/app/Main.qml");
}
