/*
 * Builds the app's two error types and turns raw transport failures into ApiExceptions a user can
 * read. fromTransport maps each failure kind, and for answered requests each status code, to a
 * sentence, preferring the server's own "message" found by serverMessage. It attaches the 403
 * answer's data or the 422 answer's field errors from fields. describeError sends any
 * exception_ptr through the same mapping, so callers get one sentence for any failure.
 */
#include "core/network/api_exception.h"

namespace orv {

TransportFailure::TransportFailure(Kind k, std::optional<int> s, Json b, QString d)
    : kind(k), status(s), body(std::move(b)), detail(std::move(d)) {
    // what() hands out a pointer into m_what, so the UTF-8 bytes are kept as a member that lives
    // as long as the exception.
    m_what = (QStringLiteral("transport failure: ") + detail).toUtf8();
}

std::optional<QString> FieldErrors::value(const QString& field) const {
    // Linear scan in insertion order; when a field name appears twice, the first text wins.
    for (const auto& [name, text] : m_items)
        if (name == field) return text;
    return std::nullopt;
}

ApiException::ApiException(QString m, std::optional<int> s, bool u, bool n, std::optional<Json> d, bool q,
                           FieldErrors f)
    : message(std::move(m)), statusCode(s), unauthorized(u), network(n), data(std::move(d)), queued(q),
      fields(std::move(f)) {
    m_what = message.toUtf8();
}

ApiException ApiException::queuedChange() {
    return ApiException(
        QStringLiteral("You're offline. Saved on this phone - it will be sent when you're back online."),
        std::nullopt, false, true, std::nullopt, true);
}

std::optional<QString> ApiException::code() const {
    // The code is read only from object-shaped data; a 403 without a "data" key stores a null
    // Json, which ends here as no code, and so does a null "code".
    if (!data || !data->is_object()) return std::nullopt;
    const auto it = data->find("code");
    if (it == data->end() || it->is_null()) return std::nullopt;
    return JsonRead::stringForm(*it);
}

std::optional<QString> serverMessage(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    const auto it = body.find("message");
    // A non-string message (a number, an object) is ignored, so the caller's fixed text is used.
    if (it == body.end() || !it->is_string()) return std::nullopt;
    const QString text = qstr(it->get<std::string>()).trimmed();
    // A message of only whitespace also falls back: "   " trims to empty and gives nullopt.
    if (text.isEmpty()) return std::nullopt;
    return text;
}

FieldErrors fields(const Json& body) {
    FieldErrors out;
    if (!body.is_object()) return out;
    // Errors may sit in data.errors, directly in data, or in a top-level errors; taken points into
    // body at whichever applies, so nothing is copied.
    const Json* taken = nullptr;
    const auto data = body.find("data");
    if (data != body.end() && data->is_object()) {
        const auto errors = data->find("errors");
        // {"data":{"errors":{...}}} takes errors, while {"data":{"email":["taken"]}} takes data
        // itself; once data is an object, a top-level errors is never looked at.
        taken = (errors == data->end() || errors->is_null()) ? &*data : &*errors;
    } else {
        const auto errors = body.find("errors");
        if (errors != body.end()) taken = &*errors;
    }
    if (!taken || !taken->is_object()) return out;
    for (auto it = taken->begin(); it != taken->end(); ++it) {
        const Json& v = it.value();
        // Only the first text of an array is kept, so {"name":["too short","required"]} gives name
        // → "too short"; a scalar or an empty array is passed on as it is.
        const Json& first = (v.is_array() && !v.empty()) ? v.front() : v;
        out.insert(qstr(it.key()), JsonRead::stringForm(first));
    }
    return out;
}

ApiException ApiException::fromTransport(const TransportFailure& failure) {
    using Kind = TransportFailure::Kind;
    // Timeout, Cancelled and Connection ignore status and body; Timeout and Connection are flagged
    // as network problems, Cancelled is not.
    switch (failure.kind) {
    case Kind::Timeout:
        return ApiException(QStringLiteral("The server took too long to respond. Please try again."), std::nullopt,
                            false, true);
    case Kind::Cancelled: return ApiException(QStringLiteral("Request cancelled."));
    case Kind::Connection:
        return ApiException(QStringLiteral("Can't reach Orvanta. Check your internet connection and try again."),
                            std::nullopt, false, true);
    case Kind::Response:
    // Response and Other fall through to the status mapping; one without a status reaches the
    // final general apology.
    case Kind::Other: break;
    }
    const std::optional<int> status = failure.status;
    const auto said = serverMessage(failure.body);
    // The server's trimmed message, when there is one, replaces the fixed sentence of every status
    // branch below.
    auto text = [&](const char* fixed) { return said.value_or(QString::fromUtf8(fixed)); };
    // Only a 401 sets unauthorized.
    if (status == 401) return ApiException(text("Your session has expired. Please sign in again."), status, true);
    if (status == 403) {
        std::optional<Json> data;
        if (failure.body.is_object()) {
            const auto it = failure.body.find("data");
            // An object body without "data" still gives a present but null Json; a body that is
            // not an object leaves data empty.
            data = it != failure.body.end() ? *it : Json();
        }
        return ApiException(text("Your role doesn't allow that."), status, false, false, data);
    }
    if (status == 404) return ApiException(text("Not found."), status);
    if (status == 422)
        return ApiException(text("Please check the details and try again."), status, false, false, std::nullopt,
                            false, orv::fields(failure.body));
    if (status == 429) return ApiException(text("Too many attempts. Wait a minute and try again."), status);
    // Any status from 500 up names its number when the server sent no message: 503 gives "The
    // server ran into a problem (503). Please try again shortly."
    if (status && *status >= 500)
        return ApiException(
            said.value_or(QStringLiteral("The server ran into a problem (%1). Please try again shortly.").arg(*status)),
            status);
    // Every other status (400, 409, a 3xx) or no status at all ends here.
    return ApiException(text("Something went wrong. Please try again."), status);
}

QString describeError(std::exception_ptr error) {
    try {
        // A null pointer skips the rethrow and falls to the general apology below.
        if (error) std::rethrow_exception(error);
    } catch (const ApiException& e) {
        return e.message;
    } catch (const TransportFailure& e) {
        // A TransportFailure that was never converted gets the same text it would have had as an
        // ApiException.
        return ApiException::fromTransport(e).message;
    } catch (...) {
    }
    return QStringLiteral("Something went wrong. Please try again.");
}

} // namespace orv
