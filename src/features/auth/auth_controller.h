#pragma once

#include "core/auth/session_storage.h"
#include "data/kestro_api.h"
#include "data/models.h"

#include <QObject>
#include <QCoro/QCoroTask>
#include <optional>

namespace orv {

class Preferences;
class AppSettingsController;

// Who is using the app: nobody yet (a stored session is being checked), nobody, or a
// signed-in user.
struct AuthState {
    enum class Kind { Restoring, SignedOut, SignedIn };
    Kind kind = Kind::Restoring;
    std::optional<QString> message; // SignedOut: shown on the login screen
    std::optional<Session> session; // SignedIn
    std::optional<Me> me;           // SignedIn

    static AuthState restoring() { return {}; }
    static AuthState signedOut(std::optional<QString> message = std::nullopt) {
        return {Kind::SignedOut, std::move(message), std::nullopt, std::nullopt};
    }
    static AuthState signedIn(Session session, Me me) { return {Kind::SignedIn, std::nullopt, session, me}; }
    bool isSignedIn() const { return kind == Kind::SignedIn; }
};

inline const QString kSessionExpired = QStringLiteral("Your session has expired. Please sign in again.");

class AuthController : public QObject {
    Q_OBJECT
public:
    AuthController(Preferences& prefs, AppSettingsController& settings, SessionStorage& storage,
                   QObject* parent = nullptr);

    const AuthState& state() const { return m_state; }

    // Checks the stored session; the state leaves Restoring when it ends.
    QCoro::Task<void> restore();

    QCoro::Task<void> signIn(QString email, QString password);
    // The server's data when it asks for an e-mail code ("verify" true), else none (signed in).
    QCoro::Task<std::optional<Json>> registerBusiness(Json fields);
    QCoro::Task<void> verifyEmail(QString code, QString email);
    QCoro::Task<Json> sendCode(QString email, QString purpose);
    QCoro::Task<Json> resetPassword(QString code, QString email, QString password);
    QCoro::Task<void> changePassword(QString currentPassword, QString newPassword);
    QCoro::Task<void> signOut();
    // A 401 answer to a signed-in request: back to the login screen, offline data kept.
    void handleUnauthorized();
    void applyMe(const Me& me);
    // None on any server error.
    QCoro::Task<std::optional<Json>> signupInfo();

    // The callback signed-in clients call on a 401; safe to call after this object is gone.
    std::function<void()> unauthorizedCallback();

signals:
    void stateChanged();

private:
    KestroApi client(std::optional<QString> token = std::nullopt, std::optional<QString> userName = std::nullopt);
    QCoro::Task<void> signedIn(QString token, Me me, QString typedEmail);
    void setState(AuthState state);
    Json deviceJson() const;

    Preferences& m_prefs;
    AppSettingsController& m_settings;
    SessionStorage& m_storage;
    AuthState m_state;
};

} // namespace orv
