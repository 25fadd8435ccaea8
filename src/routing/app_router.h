#pragma once

#include "features/auth/auth_controller.h"

#include <QObject>
#include <QString>
#include <optional>

namespace orv {

// Where the app must go from `location` for the auth state: none to stay. The splash screen
// while a stored session is checked, the login screen when nobody is signed in, the platform
// console for a platform administrator outside any business, the shell otherwise.
std::optional<QString> redirect(const AuthState& state, const QString& location);

inline const QStringList kTabRoutes{QStringLiteral("/home"), QStringLiteral("/sell"), QStringLiteral("/activity"),
                                    QStringLiteral("/crm"), QStringLiteral("/more")};

// The app's router: one location, re-checked on every change of the auth state and before every
// navigation; a redirect is followed at most 5 times in a row.
class AppRouter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
public:
    explicit AppRouter(AuthController& auth, QObject* parent = nullptr);
    const QString& location() const { return m_location; }
    Q_INVOKABLE void go(const QString& location);

signals:
    void locationChanged();

private:
    void settle(QString location);
    AuthController& m_auth;
    QString m_location = QStringLiteral("/");
};

} // namespace orv
