/*
 * Sends client error reports to the server's /v1/logs endpoint. All state lives in one
 * process-wide State: the server and token from setServer, the dedupe keys already sent, and the
 * Qt message handler that was installed before this one. Errors arrive by three routes: direct
 * report calls, the Qt message handler (which posts its report to the UI thread), and detach
 * (which reports a failing task's exception). Each report is redacted, deduplicated and capped
 * before a new client posts it.
 */
#include "core/error_reporter.h"

#include "core/device/device_identity.h"
#include "core/network/api_client.h"
#include "core/utils/json.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSet>
#include <QSysInfo>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace orv {
namespace {

struct State {
    std::optional<QString> serverUrl;
    std::optional<QString> token;
    // Holds the keys of reports already sent in this run. Its size is also the count checked
    // against kMaxReports, and only resetForTesting clears it.
    QSet<QString> sent;
    QtMessageHandler previous = nullptr;
};

State& state() {
    static State s;
    return s;
}

constexpr int kMaxReports = 20;

QString demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the result is freed with std::free. On failure
    // (status not 0) the raw name is kept.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    QString out = QString::fromUtf8(status == 0 && readable ? readable.get() : name);
    // Example: "orv::ApiException" becomes "ApiException", while std names keep their prefix.
    if (out.startsWith(u"orv::")) out = out.mid(5);
    return out;
}

QString errorText(std::exception_ptr error) {
    try {
        // A null exception_ptr gives "unknown error", and so does an exception that is not derived
        // from std::exception.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

bool fromQml(const QMessageLogContext& context, const QString& message) {
    // A null category or file counts as empty text, so only the message check can match then.
    const QLatin1String category(context.category ? context.category : "");
    const QLatin1String file(context.file ? context.file : "");
    return category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js")) ||
           file.endsWith(QLatin1String(".qml")) || file.endsWith(QLatin1String(".js")) ||
           message.contains(QLatin1String(".qml:"));
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    State& s = state();
    // The previous handler runs first, so it still sees every message, including those that are
    // not reported.
    if (s.previous) s.previous(type, context, message);
    const bool qmlError = (type == QtWarningMsg || type == QtCriticalMsg) && fromQml(context, message);
    // Only QML warnings and criticals, plus any critical or fatal message, go on. Other debug,
    // info and warning messages stop here.
    if (!qmlError && type != QtCriticalMsg && type != QtFatalMsg) return;
    const QString where = context.file ? QString::fromUtf8(context.file) : QString();
    const QString kind = qmlError ? QStringLiteral("QmlError") : QStringLiteral("QtCritical");
    // The lambda captures copies of the strings, because the queued call runs after this handler
    // has returned.
    auto post = [kind, message, where] {
        ErrorReporter::detach(ErrorReporter::report(kind, message, std::nullopt, QStringLiteral("error"),
                                                    where.isEmpty() ? std::nullopt : std::optional<QString>(where)));
    };
    // Messages may come from any thread; requests belong to the UI thread.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, post, Qt::QueuedConnection);
}

} // namespace

// Stores the handler Qt had before, so messageHandler can pass each message on to it.
void ErrorReporter::install() { state().previous = qInstallMessageHandler(messageHandler); }

void ErrorReporter::setServer(std::optional<QString> serverUrl, std::optional<QString> token) {
    state().serverUrl = std::move(serverUrl);
    state().token = std::move(token);
}

QString ErrorReporter::typeName(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // typeid of the caught reference gives the dynamic type, so a derived exception is named
        // by its own class.
        return demangle(typeid(e).name());
    } catch (...) {
    }
    return QStringLiteral("UnknownError");
}

QCoro::Task<void> ErrorReporter::report(std::exception_ptr error, std::optional<QString> stackTrace,
                                        QString severity, std::optional<QString> where) {
    return report(typeName(error), errorText(error), std::move(stackTrace), std::move(severity), std::move(where));
}

QCoro::Task<void> ErrorReporter::report(QString type, QString error, std::optional<QString> stackTrace,
                                        QString severity, std::optional<QString> where) {
    try {
        State& s = state();
        // Without both a server and a token (before sign-in, or after setServer with none),
        // reports are dropped silently.
        if (!s.token || !s.serverUrl) co_return;
        // The session token never travels inside a report, even when an error text quotes it.
        auto redact = [&s](QString t) {
            if (s.token && !s.token->isEmpty()) t.replace(*s.token, QStringLiteral("[redacted]"));
            return t;
        };
        const QString text = redact(type + QStringLiteral(": ") + error);
        // The stack trace gets the same redaction before it is cut to its first 40 lines.
        if (stackTrace) stackTrace = redact(*stackTrace);
        // Checked and recorded before any wait, so two overlapping reports of one error send once.
        const QString dedupe = text.left(200);
        // Once 20 keys are recorded, nothing more is sent in this run, even for new errors.
        if (s.sent.size() >= kMaxReports || s.sent.contains(dedupe)) co_return;
        // The key is recorded even if the send below then fails, so a failed report is never
        // retried.
        s.sent.insert(dedupe);

        Json description;
        // Without a stack trace the description stays JSON null.
        if (stackTrace) description = sstr(stackTrace->split(QLatin1Char('\n')).mid(0, 40).join(QLatin1Char('\n')));
        Json body{{"severity", sstr(severity)},
                  {"type", "client"},
                  {"source", "mobile"},
                  {"action", sstr(text.left(255))},
                  {"description", description},
                  {"context",
                   {{"platform", sstr(platformName())},
                    {"osVersion", sstr(QSysInfo::productVersion())},
                    {"library", where ? Json(sstr(*where)) : Json()}}}};
        // A new client is built for each report from the stored server and token.
        auto client = createClient(*s.serverUrl, s.token);
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/v1/logs");
        request.body = std::move(body);
        co_await client->send(std::move(request));
    } catch (...) {
        // A report that cannot be delivered is dropped: reporting must never fail the app.
    }
}

void ErrorReporter::detach(QCoro::Task<void> task) {
    [](QCoro::Task<void> inner) -> QCoro::Task<void> {
        std::exception_ptr failure;
        try {
            // The inner task is moved into this coroutine's parameter, so it lives in that frame
            // while it is awaited.
            co_await std::move(inner);
        } catch (...) {
            failure = std::current_exception();
        }
        // report cannot be awaited inside the catch handler, so the exception is kept and reported
        // after it.
        if (failure) co_await report(failure, std::nullopt, QStringLiteral("critical"));
    }(std::move(task));
}

void ErrorReporter::resetForTesting() {
    // The previous message handler is left in place, so the installed hook keeps working after a
    // reset.
    state().sent.clear();
    state().serverUrl.reset();
    state().token.reset();
}

} // namespace orv
