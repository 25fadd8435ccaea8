#pragma once

#include "core/auth/secure_store.h"
#include "core/auth/session_storage.h"
#include "core/network/api_client.h"
#include "core/state/holder.h"
#include "data/kestro_api.h"
#include "data/models.h"

#include <QObject>
#include <memory>
#include <optional>
#include <utility>

namespace orv {

class Preferences;
class AppSettingsController;
class AuthController;
class SyncController;
class CartController;

// The app-wide container of shared state holders, created once at start with the opened
// preferences store. Holders are made on first use and live as long as the container.
// Every data holder loads through `api()`; when the session (token or user name) or the server
// changes, the request layer is rebuilt and every data holder is invalidated, so watched ones
// load again through the new user's request layer and nobody sees another user's answers.
class Container : public QObject {
    Q_OBJECT
public:
    struct Options {
        Preferences* preferences = nullptr;       // the start-up override
        std::optional<QString> serverOverride;    // the --server address, when given
        std::shared_ptr<SecureStore> secureStore; // default: the platform keychain
        std::optional<TimeLimits> timeLimits;     // default: the transport's limits
        bool restoreSession = true;               // check a stored session right away
    };

    explicit Container(Options options, QObject* parent = nullptr);
    ~Container() override;

    // The opened preferences store. Has no value of its own: reading it without the start-up
    // override is a programming error and fails at once.
    Preferences& preferences() const;
    AppSettingsController& appSettings();
    SessionStorage& sessionStorage();
    AuthController& auth();
    SyncController& sync();
    // The sale being built at the counter; in memory only, for as long as the app runs.
    CartController& cart();

    std::optional<Me> me();
    // The signed-in business's currency, "KES" when nobody is signed in.
    QString currency();
    // The catalogue over the request layer of the current session (rebuilt only when the token,
    // the user name or the server address changes).
    std::shared_ptr<KestroApi> api();

    // Shared data holders.
    FutureHolder<Dashboard>& dashboard();
    FutureHolder<Lookups>& lookups();
    FutureHolder<QList<Product>>& products();
    FutureHolder<ProductDetail>& product(qint64 id);
    FutureHolder<QList<Party>>& parties(const QString& type);
    FutureHolder<Party>& party(qint64 id);
    FutureHolder<ResultPage<Doc>>& documents(DocKind kind, const QString& filter);
    FutureHolder<Doc>& document(DocKind kind, qint64 id);
    FutureHolder<AccountsAnswer>& accounts();
    FutureHolder<Pipeline>& pipeline();
    FutureHolder<Lead>& lead(qint64 id);
    FutureHolder<QList<Activity>>& dueActivities();

    // After anything that moves money or stock.
    void invalidateMoney();
    // After a party was created or changed: every list and every single party.
    void invalidateParties();
    // After a sync run sent changes, or one the user started.
    void refreshScreens();

signals:
    void apiChanged();
    void meChanged();

private:
    struct Holders;
    void onAuthChanged();
    std::shared_ptr<KestroApi> buildApi();
    Holders& holders();

    Options m_options;
    std::unique_ptr<AppSettingsController> m_appSettings;
    std::unique_ptr<SessionStorage> m_sessionStorage;
    std::unique_ptr<AuthController> m_auth;
    std::unique_ptr<SyncController> m_sync;
    std::unique_ptr<CartController> m_cart;
    std::shared_ptr<KestroApi> m_api;
    std::tuple<std::optional<QString>, std::optional<QString>, QString> m_apiKey;
    std::unique_ptr<Holders> m_holders;
};

} // namespace orv
