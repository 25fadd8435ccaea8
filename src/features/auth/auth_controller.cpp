/*
 * Tracks who is signed in and moves the app between the restoring, signed-out and signed-in
 * states. At start, restore checks a stored session against the server. signIn, verifyEmail and
 * registerBusiness (when no code is asked for) all end in signedIn, which writes the session,
 * caches "me" and sets the state; signOut and handleUnauthorized clear it again. Every server call
 * goes through client, which builds a fresh API for the configured server URL. Every state change
 * goes through setState, which emits stateChanged. restore, signedIn and signOut hold a QPointer
 * to the controller and stop after an await that outlives it.
 */
#include "features/auth/auth_controller.h"

#include "core/config/app_settings.h"
#include "core/device/device_identity.h"
#include "core/error_reporter.h"
#include "core/network/api_exception.h"
#include "core/storage/preferences.h"

#include <QPointer>

namespace orv {

AuthController::AuthController(Preferences& prefs, AppSettingsController& settings, SessionStorage& storage,
                               QObject* parent)
    : QObject(parent), m_prefs(prefs), m_settings(settings), m_storage(storage) {}

std::function<void()> AuthController::unauthorizedCallback() {
    // The QPointer turns null when the controller is destroyed, so a client that outlives it and
    // gets a 401 does nothing.
    QPointer<AuthController> self(this);
    return [self] {
        if (self) self->handleUnauthorized();
    };
}

KestroApi AuthController::client(std::optional<QString> token, std::optional<QString> userName) {
    std::function<void()> onUnauthorized;
    // Only clients given a token get the 401 hook; anonymous calls such as login or sendCode
    // cannot reach handleUnauthorized.
    if (token) onUnauthorized = unauthorizedCallback();
    auto http = createClient(m_settings.settings().serverUrl, token, onUnauthorized);
    std::optional<OfflineStore> store;
    // With a user name the Api gets that user's offline store from preferences; without one it is
    // built with none.
    if (userName) store.emplace(m_prefs, *userName);
    return KestroApi(std::make_shared<Api>(http, store));
}

Json AuthController::deviceJson() const { return DeviceIdentity::current(m_prefs).toJson(); }

void AuthController::setState(AuthState state) {
    m_state = std::move(state);
    emit stateChanged();
}

QCoro::Task<void> AuthController::restore() {
    QPointer<AuthController> self(this);
    const std::optional<Session> session = co_await m_storage.read();
    if (!self) co_return;
    // No stored session: signed out at once, with no message on the login screen.
    if (!session) {
        setState(AuthState::signedOut());
        co_return;
    }
    std::optional<AuthState> next;
    // The outcome is collected in these variables and acted on after the try, because C++ forbids
    // co_await inside a catch handler, and an expired session needs an awaited storage clear.
    bool expired = false;
    std::exception_ptr unexpected;
    try {
        const Me me = co_await client(session->token, session->userName).me();
        next = AuthState::signedIn(*session, me);
    } catch (const ApiException& e) {
        // Only a 401 drops the stored session; any other server refusal signs out with the
        // server's message.
        if (e.unauthorized) expired = true;
        else next = AuthState::signedOut(e.message); // the stored session stays for the next start
    } catch (...) {
        // Not a server refusal (an answer that cannot be read, say): do not hang on the splash
        // screen. Sign out with a readable message, keep the session for the next start, and
        // report what happened.
        unexpected = std::current_exception();
        // describeError turns the exception into readable text for the login banner; the exception
        // itself is kept to be reported once the state is set.
        next = AuthState::signedOut(describeError(unexpected));
    }
    if (!self) co_return;
    if (expired) {
        co_await m_storage.clear();
        if (!self) co_return;
        next = AuthState::signedOut(kSessionExpired);
    }
    // A sign-in that finished while the check was under way wins.
    if (m_state.kind == AuthState::Kind::Restoring) setState(*next);
    // The report is detached, so restore ends without waiting for it.
    if (unexpected) ErrorReporter::detach(ErrorReporter::report(unexpected));
}

QCoro::Task<void> AuthController::signedIn(QString token, Me me, QString typedEmail) {
    QPointer<AuthController> self(this);
    // The session keeps the server's user name, not what was typed, and that name also selects the
    // offline store.
    const Session session{token, me.userName};
    // The session is persisted before the state changes, so the next start can restore it.
    co_await m_storage.write(session);
    if (!self) co_return;
    // A server refusal here is swallowed: the user still signs in with the "me" from the login
    // answer. Other exceptions propagate to the caller.
    try {
        // Caches "me" in the user's offline store, so a later start without a connection works.
        co_await client(token, me.userName).me();
    } catch (const ApiException&) {
    }
    if (!self) co_return;
    // The trimmed typed e-mail becomes the last user name, which LoginViewModel pre-fills on the
    // next visit.
    m_settings.setLastUserName(typedEmail.trimmed());
    setState(AuthState::signedIn(session, me));
}

QCoro::Task<void> AuthController::signIn(QString email, QString password) {
    // An anonymous client; a refused login propagates as ApiException to the caller.
    const SignInResult result = co_await client().login(email, password, deviceJson());
    co_await signedIn(result.token, result.me, email);
}

QCoro::Task<std::optional<Json>> AuthController::registerBusiness(Json fields) {
    // Fields that are not a JSON object are replaced by an empty one, and device keys overwrite
    // fields of the same name.
    Json body = fields.is_object() ? fields : Json::object();
    const Json device = deviceJson();
    for (auto it = device.begin(); it != device.end(); ++it) body[it.key()] = it.value();
    const Json data = co_await client().registerBusiness(body);
    const Json* verify = JsonRead::lookup(data, "verify");
    // Only a boolean true "verify" hands the data back for the code screen; a missing or
    // non-boolean value goes on to sign in.
    if (verify && verify->is_boolean() && verify->get<bool>()) co_return data;
    const Me me = Me::fromJson(JsonRead::obj(data, "me"));
    // When the fields have no "email", the server's user name stands in as the typed text.
    const QString typed = JsonRead::str(fields, "email", me.userName);
    co_await signedIn(JsonRead::str(data, "token"), me, typed);
    co_return std::nullopt;
}

QCoro::Task<void> AuthController::verifyEmail(QString code, QString email) {
    const SignInResult result = co_await client().verifyEmail(email, code, deviceJson());
    co_await signedIn(result.token, result.me, email);
}

QCoro::Task<Json> AuthController::sendCode(QString email, QString purpose) {
    co_return co_await client().sendCode(email, purpose);
}

QCoro::Task<Json> AuthController::resetPassword(QString code, QString email, QString password) {
    co_return co_await client().resetPassword(email, code, password);
}

QCoro::Task<void> AuthController::changePassword(QString currentPassword, QString newPassword) {
    // Does nothing when signed out; server errors propagate to the caller.
    if (!m_state.isSignedIn()) co_return;
    co_await client(m_state.session->token).changePassword(currentPassword, newPassword);
}

QCoro::Task<void> AuthController::signOut() {
    QPointer<AuthController> self(this);
    // If logout throws, the coroutine ends there, and the stored session and state stay as they
    // were.
    if (m_state.isSignedIn()) {
        const Session session = *m_state.session;
        co_await client(session.token).logout();
        if (!self) co_return;
        // The store is cleared only when its queue is empty.
        OfflineStore store(m_prefs, session.userName);
        // Changes still waiting stay, with everything else of this user, until they are sent.
        if (store.queue().isEmpty()) store.clear();
    }
    // Storage is cleared even when nobody was signed in, and the state then goes to SignedOut with
    // no message.
    co_await m_storage.clear();
    if (!self) co_return;
    setState(AuthState::signedOut());
}

void AuthController::handleUnauthorized() {
    // Only while signed in, so several 401s from parallel requests clear storage and emit once.
    if (!m_state.isSignedIn()) return;
    // The clear is detached because this is a plain function; the state changes at once, without
    // waiting for it.
    ErrorReporter::detach(m_storage.clear());
    setState(AuthState::signedOut(kSessionExpired));
}

void AuthController::applyMe(const Me& me) {
    // Keeps the current session and replaces only the user data; does nothing when signed out.
    if (!m_state.isSignedIn()) return;
    setState(AuthState::signedIn(*m_state.session, me));
}

QCoro::Task<std::optional<Json>> AuthController::signupInfo() {
    try {
        // A server refusal gives none; other exceptions propagate.
        co_return co_await client().signupInfo();
    } catch (const ApiException&) {
    }
    co_return std::nullopt;
}

} // namespace orv
