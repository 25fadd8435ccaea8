/*
 * Maps an auth state and a requested location to where the app must be, and keeps a router that
 * applies that mapping until it stops redirecting. The router re-settles its current location on
 * every auth state change and on each go() call, and emits locationChanged only when the settled
 * place differs from the current one.
 */
#include "routing/app_router.h"

namespace orv {

std::optional<QString> redirect(const AuthState& state, const QString& location) {
    auto to = [&](const char* target) -> std::optional<QString> {
        const QString t = QString::fromLatin1(target);
        return location == t ? std::nullopt : std::optional<QString>(t);
    };
    switch (state.kind) {
    case AuthState::Kind::Restoring: return to("/splash");
    case AuthState::Kind::SignedOut: return to("/login");
    case AuthState::Kind::SignedIn: break;
    }
    const Me& me = *state.me;
    if (me.isPlatformAdmin && (!me.company || !me.company->entered)) return to("/platform");
    // E.g. signed in at /reports, which is no tab, lands on /home.
    if (location == u"/splash" || location == u"/login" || location == u"/platform" || !kTabRoutes.contains(location))
        return QStringLiteral("/home");
    return std::nullopt;
}

AppRouter::AppRouter(AuthController& auth, QObject* parent) : QObject(parent), m_auth(auth) {
    connect(&m_auth, &AuthController::stateChanged, this, [this] { settle(m_location); });
    settle(m_location);
}

void AppRouter::go(const QString& location) { settle(location); }

void AppRouter::settle(QString location) {
    // Stops after 5 redirects and keeps the last target even if it would still redirect.
    for (int i = 0; i < 5; ++i) {
        const auto next = redirect(m_auth.state(), location);
        if (!next) break;
        location = *next;
    }
    if (location == m_location) return;
    m_location = location;
    emit locationChanged();
}

} // namespace orv
