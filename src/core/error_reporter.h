#pragma once

#include <QString>
#include <QCoro/QCoroTask>
#include <exception>
#include <optional>

namespace orv {

// Uploads unexpected errors to the server while someone is signed in: each distinct error once
// per run (distinct by its first 200 characters), at most 20 per run. Never throws, never shows
// anything, and never sends the session token or a password in the report itself.
class ErrorReporter {
public:
    // Hooks Qt's message handler (QML errors, critical messages). Call once at start.
    static void install();

    // Set on every change of the auth state; `std::nullopt` stops reporting.
    static void setServer(std::optional<QString> serverUrl, std::optional<QString> token);

    // Reports a failure; the type name comes from the exception.
    static QCoro::Task<void> report(std::exception_ptr error, std::optional<QString> stackTrace = std::nullopt,
                                    QString severity = QStringLiteral("error"),
                                    std::optional<QString> where = std::nullopt);
    // Reports an error known by its type name and text ("QmlError", "...").
    static QCoro::Task<void> report(QString type, QString text, std::optional<QString> stackTrace = std::nullopt,
                                    QString severity = QStringLiteral("error"),
                                    std::optional<QString> where = std::nullopt);

    // Runs `task` detached; an exception that would otherwise vanish with it is reported as
    // critical instead.
    static void detach(QCoro::Task<void> task);

    // The readable type name of an exception ("ApiException", "std::runtime_error").
    static QString typeName(std::exception_ptr error);

    // Forgets this run's reports (as a restart would) and clears the server. For tests.
    static void resetForTesting();
};

} // namespace orv
