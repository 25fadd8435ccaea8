/*
 * Runs the sign-in screens: login, registration, e-mail code entry and forgotten password. All of
 * them share SignInForm's busy flag, error and notice, and each setter emits changed. The
 * submitting actions refuse while busy, check their input where needed, set busy and detach a
 * coroutine. That coroutine holds a QPointer to the form, calls AuthController through the app
 * container and returns early when the form is gone after the await. guarded turns a failure into
 * the form's error, while LoginViewModel catches its own errors so that an unverified e-mail can
 * open the code screen. Screens move on through the openEmailCode, signedIn and finished signals.
 */
#include "features/auth/sign_in_view_models.h"

#include "app/app_services.h"
#include "core/config/app_settings.h"
#include "core/config/build_config.h"
#include "core/error_reporter.h"
#include "core/network/api_exception.h"
#include "data/providers.h"
#include "features/auth/auth_controller.h"

namespace orv {
namespace {

QStringList demoAccounts() {
    // SkipEmptyParts drops empty entries, so an empty list or a trailing semicolon adds no blank
    // account.
    return QString::fromUtf8(build::demoAccounts).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

int wholeNumber(const Json& map, std::string_view key, int fallback) {
    const auto v = JsonRead::intOrNull(map, key);
    // Falls back whenever JsonRead::intOrNull gives none; a present value is narrowed to int.
    return v ? int(*v) : fallback;
}

QString textOrEmpty(const Json& map, std::string_view key) { return JsonRead::strOrNull(map, key).value_or(QString()); }

// The arguments of the e-mail code screen from a server answer (or a 403's data).
struct CodeScreen {
    QString email;
    // Seconds before a new code may be requested.
    int retryAfter;
    // The code shown by testModeText; empty when the server sends none.
    QString devCode;
};
CodeScreen codeScreenFrom(const Json& data, const QString& typedEmail) {
    // An e-mail in the server's data wins over the trimmed typed one, and retryAfter defaults to
    // 60.
    return {JsonRead::strOrNull(data, "email").value_or(typedEmail.trimmed()), wholeNumber(data, "retryAfter", 60),
            textOrEmpty(data, "devCode")};
}

} // namespace

// The container is taken once, at construction, and container() dereferences this pointer.
SignInForm::SignInForm(QObject* parent) : QObject(parent), m_container(&AppServices::container()) {}

// On success busy is cleared and the answer returned, but only if the form still exists. A failure
// becomes the error text, and none is returned in every failing or vanished case, so callers just
// stop.
QCoro::Task<std::optional<Json>> SignInForm::guarded(QPointer<SignInForm> form, QCoro::Task<Json> action) {
    std::exception_ptr failure;
    try {
        Json answer = co_await std::move(action);
        if (form) form->setBusy(false);
        co_return form ? std::optional<Json>(std::move(answer)) : std::nullopt;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!form) co_return std::nullopt;
    form->setBusy(false);
    form->setError(describeError(failure));
    co_return std::nullopt;
}

// Lets void actions go through guarded: the null Json it yields is still wrapped in an engaged
// optional, so callers read it as success.
QCoro::Task<Json> SignInForm::asJson(QCoro::Task<void> action) {
    co_await std::move(action);
    co_return Json();
}

void SignInForm::setBusy(bool busy) {
    m_busy = busy;
    emit changed();
}
void SignInForm::setError(const QString& error) {
    m_error = error;
    emit changed();
}
void SignInForm::setNotice(const QString& notice) {
    m_notice = notice;
    emit changed();
}

// ---- Login ----

LoginViewModel::LoginViewModel(QObject* parent) : SignInForm(parent) {
    // Empty when no user name has been saved.
    m_email = container().appSettings().settings().lastUserName.value_or(QString());
    // bannerText reads the auth state, so each auth change re-emits changed to refresh it.
    connect(&container().auth(), &AuthController::stateChanged, this, &SignInForm::changed);
}

void LoginViewModel::setEmail(const QString& v) {
    // Unchanged values emit nothing.
    if (v == m_email) return;
    m_email = v;
    emit fieldsChanged();
}

void LoginViewModel::setPassword(const QString& v) {
    if (v == m_password) return;
    m_password = v;
    emit fieldsChanged();
}

QString LoginViewModel::bannerText() const {
    if (!error().isEmpty()) return error();
    const AuthState& s = container().auth().state();
    // A SignedOut message, for example kSessionExpired after a 401; Restoring and SignedIn show no
    // banner.
    return s.kind == AuthState::Kind::SignedOut ? s.message.value_or(QString()) : QString();
}

QString LoginViewModel::demoLine() const {
    return QStringLiteral("Try the demo business (password %1):").arg(QString::fromUtf8(build::demoPassword));
}

QStringList LoginViewModel::demoLabels() const {
    static const QStringList labels{QStringLiteral("Owner"), QStringLiteral("Cashier"), QStringLiteral("Sales"),
                                    QStringLiteral("Store")};
    // One label per account, in order: two accounts give Owner and Cashier. With more than four
    // accounts, mid returns all four labels.
    return labels.mid(0, demoAccounts().size());
}

void LoginViewModel::useDemo(int index) {
    const QStringList accounts = demoAccounts();
    // An index outside the account list is ignored.
    if (index < 0 || index >= accounts.size()) return;
    setEmail(accounts[index]);
    setPassword(QString::fromUtf8(build::demoPassword));
}

void LoginViewModel::loadSignupInfo() {
    QPointer<LoginViewModel> self(this);
    // The pointer is passed as a parameter rather than captured, so it lives in the coroutine
    // frame; the lambda object itself is destroyed as soon as it returns the task.
    ErrorReporter::detach([](QPointer<LoginViewModel> vm) -> QCoro::Task<void> {
        const auto info = co_await vm->container().auth().signupInfo();
        if (!vm) co_return;
        // No info, because the server refused, leaves both flags false.
        vm->m_signupAllowed = info && JsonRead::flag(*info, "allowed");
        vm->m_emailCodes = info && JsonRead::flag(*info, "emailCodes");
        emit vm->changed();
    }(self));
}

void LoginViewModel::signIn() {
    if (busy()) return;
    setBusy(true);
    setError({});
    QPointer<LoginViewModel> self(this);
    // Email and password are copied at launch, so edits made during the request do not change what
    // is sent.
    ErrorReporter::detach([](QPointer<LoginViewModel> vm, QString email, QString password) -> QCoro::Task<void> {
        std::optional<ApiException> refused;
        std::exception_ptr other;
        try {
            co_await vm->container().auth().signIn(email, password);
        } catch (const ApiException& e) {
            refused = e;
        } catch (...) {
            other = std::current_exception();
        }
        if (!vm) co_return; // the router has moved on
        // Busy is cleared on every outcome, success included.
        vm->setBusy(false);
        // An unverified e-mail opens the code screen with the error's data (an empty object when
        // it has none), and the server's message becomes the notice.
        if (refused && refused->code() == QStringLiteral("email_unverified")) {
            const CodeScreen c = codeScreenFrom(refused->data.value_or(Json::object()), email);
            emit vm->openEmailCode(c.email, QStringLiteral("verify"), c.retryAfter, c.devCode, refused->message);
        } else if (refused) {
            vm->setError(refused->message);
        } else if (other) {
            vm->setError(describeError(other));
        }
    }(self, m_email, m_password));
}

// ---- Registration ----

void RegisterViewModel::submit(const QString& businessName, const QString& firstName, const QString& lastName,
                               const QString& email, const QString& phone, const QString& city,
                               const QString& password) {
    // The checks run in order and only the first failure is shown: an empty business name with a
    // bad e-mail reports only the name. A failed check never sets busy.
    if (busy()) return;
    if (businessName.trimmed().isEmpty() || firstName.trimmed().isEmpty())
        return setError(QStringLiteral("Enter the business name and your first name."));
    if (!email.contains(QLatin1Char('@'))) return setError(QStringLiteral("Enter your email - you sign in with it."));
    if (password.size() < 6) return setError(QStringLiteral("Use a password of at least 6 characters."));
    // A blank optional field is sent as JSON null, not as an empty string.
    auto orNull = [](const QString& t) { return t.trimmed().isEmpty() ? Json() : Json(sstr(t.trimmed())); };
    const Json fields{{"businessName", sstr(businessName.trimmed())},
                      {"firstName", sstr(firstName.trimmed())},
                      {"lastName", orNull(lastName)},
                      {"email", sstr(email.trimmed())},
                      {"phone", orNull(phone)},
                      {"city", orNull(city)},
                      {"password", sstr(password)}};
    setBusy(true);
    setError({});
    QPointer<RegisterViewModel> self(this);
    ErrorReporter::detach([](QPointer<RegisterViewModel> vm, Json body, QString typed) -> QCoro::Task<void> {
        // A server that wants an e-mail code answers with data; a plain sign-up with none.
        auto registering = [](Container& c, Json body) -> QCoro::Task<Json> {
            co_return (co_await c.auth().registerBusiness(body)).value_or(Json());
        };
        // The container and body are passed as arguments for the same frame-lifetime reason as the
        // outer lambda.
        const auto asked = co_await guarded(vm.data(), registering(vm->container(), body));
        if (!vm || !asked) co_return;
        if (asked->is_object()) {
            const CodeScreen c = codeScreenFrom(*asked, typed);
            emit vm->openEmailCode(c.email, QStringLiteral("verify"), c.retryAfter, c.devCode, QString());
        } else {
            emit vm->signedIn();
        }
    }(self, fields, email));
}

// ---- E-mail code ----

EmailCodeViewModel::EmailCodeViewModel(QObject* parent) : SignInForm(parent) {
    // Drives the resend countdown one second at a time.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Counts down to zero and stops there: 60 stops after 60 ticks. Each tick emits
        // waitChanged so resendText follows.
        if (m_wait > 0) --m_wait;
        if (m_wait == 0) m_timer.stop();
        emit waitChanged();
    });
}

// The argument setters emit even when the value is unchanged.
void EmailCodeViewModel::setEmail(const QString& v) {
    m_email = v;
    emit argsChanged();
}

void EmailCodeViewModel::setPurpose(const QString& v) {
    m_purpose = v;
    emit argsChanged();
}

QString EmailCodeViewModel::title() const {
    // Any purpose other than "reset" gets the wording for confirming an e-mail.
    return m_purpose == u"reset" ? QStringLiteral("New password") : QStringLiteral("Confirm your email");
}
QString EmailCodeViewModel::heading() const {
    return m_purpose == u"reset" ? QStringLiteral("Check your email") : QStringLiteral("Enter your code");
}
QString EmailCodeViewModel::explanation() const {
    return m_purpose == u"reset"
               ? QStringLiteral("We sent a 6-digit code to %1. Enter it with your new password.").arg(m_email)
               : QStringLiteral("We sent a 6-digit code to %1. It confirms your email and opens your business.").arg(m_email);
}
QString EmailCodeViewModel::buttonText() const {
    return m_purpose == u"reset" ? QStringLiteral("Change password") : QStringLiteral("Confirm email");
}
QString EmailCodeViewModel::resendText() const {
    return m_wait > 0 ? QStringLiteral("Send a new code in %1s").arg(m_wait) : QStringLiteral("Send a new code");
}
QString EmailCodeViewModel::testModeText() const {
    return m_devCode.isEmpty() ? QString() : QStringLiteral("Test mode (no mail server): your code is %1").arg(m_devCode);
}

void EmailCodeViewModel::startWait(int seconds) {
    // Negative seconds clamp to 0, which stops the timer.
    m_wait = std::max(0, seconds);
    if (m_wait > 0) m_timer.start();
    else m_timer.stop();
    emit waitChanged();
}

void EmailCodeViewModel::start(int retryAfter, const QString& devCode, const QString& notice) {
    // devCode emits nothing itself; the changed from setNotice refreshes testModeText.
    m_devCode = devCode;
    setNotice(notice);
    startWait(retryAfter);
}

void EmailCodeViewModel::codeEdited(const QString& code, const QString& newPassword) {
    // Auto-submit is for confirming an e-mail only, since a reset still needs the new password.
    // The check is six trimmed characters, not digits.
    if (m_purpose == u"verify" && code.trimmed().size() == 6 && !busy()) submit(code, newPassword);
}

void EmailCodeViewModel::submit(const QString& code, const QString& newPassword) {
    if (busy()) return;
    if (code.trimmed().size() != 6) return setError(QStringLiteral("Enter the 6-digit code from the email."));
    const bool reset = m_purpose == u"reset";
    // The password rule applies only to a reset.
    if (reset && newPassword.size() < 6) return setError(QStringLiteral("Use a password of at least 6 characters."));
    setBusy(true);
    setError({});
    QPointer<EmailCodeViewModel> self(this);
    ErrorReporter::detach([](QPointer<EmailCodeViewModel> vm, QString code, QString email, QString password,
                             bool reset) -> QCoro::Task<void> {
        AuthController& auth = vm->container().auth();
        // Both branches become Task<Json>: the reset answer directly, the verification through
        // asJson.
        auto action = reset ? auth.resetPassword(code, email, password) : asJson(auth.verifyEmail(code, email));
        const auto done = co_await guarded(vm.data(), std::move(action));
        if (!vm || !done) co_return;
        // A verification finishes with no notice, because verifyEmail has already signed in; a
        // reset sends the user back to sign in.
        emit vm->finished(reset ? QStringLiteral("Password changed. Sign in with your new password.") : QString());
    }(self, code.trimmed(), m_email, newPassword, reset));
}

void EmailCodeViewModel::sendNewCode() {
    // Blocked while the countdown runs.
    if (busy() || m_wait > 0) return;
    setBusy(true);
    setError({});
    QPointer<EmailCodeViewModel> self(this);
    ErrorReporter::detach([](QPointer<EmailCodeViewModel> vm, QString email, QString purpose) -> QCoro::Task<void> {
        const auto answer = co_await guarded(vm.data(), vm->container().auth().sendCode(email, purpose));
        if (!vm || !answer) co_return;
        // Replaced by the answer's code, or emptied when it has none; the changed from setNotice
        // refreshes testModeText.
        vm->m_devCode = textOrEmpty(*answer, "devCode");
        vm->setNotice(QStringLiteral("A new code is on its way."));
        // The countdown restarts from the server's retryAfter, or 60 when it has none.
        vm->startWait(wholeNumber(*answer, "retryAfter", 60));
    }(self, m_email, m_purpose));
}

// ---- Forgot password ----

void ForgotPasswordViewModel::submit(const QString& email) {
    if (busy()) return;
    // The trimmed e-mail is both checked and sent.
    const QString trimmedEmail = email.trimmed();
    if (!trimmedEmail.contains(QLatin1Char('@'))) return setError(QStringLiteral("Enter the email you sign in with."));
    setBusy(true);
    setError({});
    QPointer<ForgotPasswordViewModel> self(this);
    ErrorReporter::detach([](QPointer<ForgotPasswordViewModel> vm, QString email) -> QCoro::Task<void> {
        const auto answer = co_await guarded(vm.data(), vm->container().auth().sendCode(email, QStringLiteral("reset")));
        if (!vm || !answer) co_return;
        // Opens the code screen for a reset with the server's wait and test code, and no notice.
        emit vm->openEmailCode(email, QStringLiteral("reset"), wholeNumber(*answer, "retryAfter", 60),
                               textOrEmpty(*answer, "devCode"), QString());
    }(self, trimmedEmail));
}

} // namespace orv
