#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <exception>
#include <optional>
#include <utility>

namespace orv {

// Why an exchange with the server failed before it produced a usable answer.
class TransportFailure : public std::exception {
public:
    enum class Kind {
        Timeout,    // the connect, send or receive time limit ran out
        Cancelled,  // the request was cancelled
        Connection, // no connection: host unreachable, refused, dropped
        Response,   // an answer came with a status outside 200..299
        Other,      // anything else (bad certificate, protocol error)
    };

    TransportFailure(Kind kind, std::optional<int> status, Json body, QString detail);
    const char* what() const noexcept override { return m_what.constData(); }

    Kind kind;
    std::optional<int> status;
    Json body; // the decoded answer body (null without one)
    QString detail;

private:
    QByteArray m_what;
};

// Field name → first error text, in the order the server gave them.
class FieldErrors {
public:
    void insert(const QString& field, const QString& text) { m_items.append({field, text}); }
    bool isEmpty() const { return m_items.isEmpty(); }
    qsizetype size() const { return m_items.size(); }
    std::optional<QString> value(const QString& field) const;
    const QList<std::pair<QString, QString>>& items() const { return m_items; }
    bool operator==(const FieldErrors&) const = default;

private:
    QList<std::pair<QString, QString>> m_items;
};

// The one error of server access. `message` is always a sentence a user can read.
class ApiException : public std::exception {
public:
    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt, bool unauthorized = false,
                          bool network = false, std::optional<Json> data = std::nullopt, bool queued = false,
                          FieldErrors fields = {});

    static ApiException fromTransport(const TransportFailure& failure);
    // The change could not reach the server and waits in the queue.
    static ApiException queuedChange();

    // The "code" of a 403 answer's data ("email_unverified"), when there is one.
    std::optional<QString> code() const;
    const char* what() const noexcept override { return m_what.constData(); }

    QString message;
    std::optional<int> statusCode;
    bool unauthorized = false;
    bool network = false;
    std::optional<Json> data;
    bool queued = false;
    FieldErrors fields;

private:
    QByteArray m_what;
};

// The "message" of an answer body when it is a non-blank string, trimmed.
std::optional<QString> serverMessage(const Json& body);
// The field errors of a 422 answer body.
FieldErrors fields(const Json& body);
// A sentence for any failure: ApiException's message, the mapped message of a transport
// failure, and a general apology for anything else.
QString describeError(std::exception_ptr error);

} // namespace orv
