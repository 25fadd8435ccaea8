#pragma once

#include "core/utils/json.h"

#include <QObject>
#include <QCoro/QCoroTask>
#include <optional>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

namespace orv {

class Container;

// Base of the sign-in forms: busy flag, red error, green notice.
class SignInForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
public:
    explicit SignInForm(QObject* parent = nullptr);
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString notice() const { return m_notice; }

signals:
    void changed();

protected:
    Container& container() const { return *m_container; }
    // Waits for `action` with the form busy. A failure becomes the red error and gives none; none
    // too when the form is gone by then (the caller then does nothing more).
    static QCoro::Task<std::optional<Json>> guarded(QPointer<SignInForm> form, QCoro::Task<Json> action);
    static QCoro::Task<Json> asJson(QCoro::Task<void> action);
    void setBusy(bool busy);
    void setError(const QString& error);
    void setNotice(const QString& notice);

private:
    Container* m_container;
    bool m_busy = false;
    QString m_error;
    QString m_notice;
};

// The login screen: e-mail (pre-filled with the last user name), password, demo chips,
// sign-up information, sign in.
class LoginViewModel : public SignInForm {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(bool signupAllowed READ signupAllowed NOTIFY changed)
    Q_PROPERTY(bool emailCodes READ emailCodes NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(QString demoLine READ demoLine CONSTANT)
    Q_PROPERTY(QStringList demoLabels READ demoLabels CONSTANT)
public:
    explicit LoginViewModel(QObject* parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString& v);
    QString password() const { return m_password; }
    void setPassword(const QString& v);
    bool signupAllowed() const { return m_signupAllowed; }
    bool emailCodes() const { return m_emailCodes; }
    // The screen's own error, else the message the app signed out with.
    QString bannerText() const;
    QString demoLine() const;
    QStringList demoLabels() const;

    Q_INVOKABLE void loadSignupInfo();
    Q_INVOKABLE void useDemo(int index);
    Q_INVOKABLE void signIn();

signals:
    void fieldsChanged();
    void openEmailCode(const QString& email, const QString& purpose, int retryAfter, const QString& devCode,
                       const QString& notice);

private:
    QString m_email;
    QString m_password;
    bool m_signupAllowed = false;
    bool m_emailCodes = false;
};

class RegisterViewModel : public SignInForm {
    Q_OBJECT
public:
    using SignInForm::SignInForm;
    // Checks in order, then registers. Emits openEmailCode when the server asks for a code.
    Q_INVOKABLE void submit(const QString& businessName, const QString& firstName, const QString& lastName,
                            const QString& email, const QString& phone, const QString& city, const QString& password);

signals:
    void openEmailCode(const QString& email, const QString& purpose, int retryAfter, const QString& devCode,
                       const QString& notice);
    void signedIn();
};

class EmailCodeViewModel : public SignInForm {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY argsChanged)
    Q_PROPERTY(QString purpose READ purpose WRITE setPurpose NOTIFY argsChanged)
    Q_PROPERTY(int wait READ wait NOTIFY waitChanged)
    Q_PROPERTY(QString devCode READ devCode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY argsChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY argsChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY argsChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY argsChanged)
    Q_PROPERTY(QString resendText READ resendText NOTIFY waitChanged)
    Q_PROPERTY(QString testModeText READ testModeText NOTIFY changed)
public:
    explicit EmailCodeViewModel(QObject* parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString& v);
    QString purpose() const { return m_purpose; }
    void setPurpose(const QString& v);
    int wait() const { return m_wait; }
    QString devCode() const { return m_devCode; }
    QString title() const;
    QString heading() const;
    QString explanation() const;
    QString buttonText() const;
    QString resendText() const;
    QString testModeText() const;

    // Starts the screen: the wait, the test-mode code and the server's notice, if any.
    Q_INVOKABLE void start(int retryAfter, const QString& devCode, const QString& notice);
    // Called as the code is typed: the sixth digit submits at once when confirming an e-mail.
    Q_INVOKABLE void codeEdited(const QString& code, const QString& newPassword);
    Q_INVOKABLE void submit(const QString& code, const QString& newPassword);
    Q_INVOKABLE void sendNewCode();

signals:
    void argsChanged();
    void waitChanged();
    // Close every page down to the login screen; `notice` is shown there.
    void finished(const QString& notice);

private:
    void startWait(int seconds);

    QString m_email;
    QString m_purpose = QStringLiteral("verify");
    QString m_devCode;
    int m_wait = 0;
    QTimer m_timer;
};

class ForgotPasswordViewModel : public SignInForm {
    Q_OBJECT
public:
    using SignInForm::SignInForm;
    Q_INVOKABLE void submit(const QString& email);

signals:
    void openEmailCode(const QString& email, const QString& purpose, int retryAfter, const QString& devCode,
                       const QString& notice);
};

} // namespace orv
