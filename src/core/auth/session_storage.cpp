/*
 * Reads, writes and clears the session as two entries of the given secure store, the token and the
 * user name.
 */
#include "core/auth/session_storage.h"

namespace orv {

QCoro::Task<std::optional<Session>> SessionStorage::read() {
    bool failed = false;
    try {
        const auto token = co_await m_store.read(QString::fromLatin1(tokenKey));
        if (!token || token->isEmpty()) co_return std::nullopt;
        // A stored token without a user name still makes a session, with an empty name.
        const auto user = co_await m_store.read(QString::fromLatin1(userKey));
        co_return Session{*token, user.value_or(QString())};
    } catch (...) {
        // co_await is not allowed inside a catch handler, so the failure is only flagged here and
        // the clearing happens after the block.
        failed = true;
    }
    if (failed) co_await clear();
    co_return std::nullopt;
}

QCoro::Task<void> SessionStorage::write(Session session) {
    // The token is written first. If writing the user name then throws, the token stays stored
    // without its name.
    co_await m_store.write(QString::fromLatin1(tokenKey), session.token);
    co_await m_store.write(QString::fromLatin1(userKey), session.userName);
}

QCoro::Task<void> SessionStorage::clear() {
    for (const char* key : {tokenKey, userKey}) {
        try {
            co_await m_store.remove(QString::fromLatin1(key));
        } catch (...) {
            // The other key still goes.
        }
    }
}

} // namespace orv
