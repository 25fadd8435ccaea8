#pragma once

#include "core/auth/secure_store.h"

#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace orv {

struct Session {
    QString token;
    QString userName; // the user's userName; trimmed and lower-cased it is the offline scope
    bool operator==(const Session&) const = default;
};

// Keeps the signed-in session in secure storage under "kestro_token" and "kestro_user".
class SessionStorage {
public:
    explicit SessionStorage(SecureStore& store) : m_store(store) {}

    // None without a token (an empty one included). Storage that cannot be read is cleared and
    // counts as no session.
    QCoro::Task<std::optional<Session>> read();
    QCoro::Task<void> write(Session session);
    // Deletes both keys; a failure with one does not keep the other.
    QCoro::Task<void> clear();

    static constexpr const char* tokenKey = "kestro_token";
    static constexpr const char* userKey = "kestro_user";

private:
    SecureStore& m_store;
};

} // namespace orv
