/*
 * Container creates the app's services lazily and owns them: settings, session storage, auth,
 * sync, cart and the API client, each built on first call and held in a unique_ptr. Holders groups
 * the FutureHolder caches for each server read, as single holders or as Family members keyed by
 * id, filter or kind. Each loader calls Container::api() when it runs, so it always uses the
 * current client. onAuthChanged compares the token, user name and server URL with those the client
 * was built for. On a change it drops the client, rebuilds sync, invalidates every holder and
 * emits apiChanged. The invalidate methods let edits mark just the affected caches stale.
 */
#include "data/providers.h"

#include "core/config/app_settings.h"
#include "core/error_reporter.h"
#include "core/storage/preferences.h"
#include "data/sync/sync_controller.h"
#include "features/auth/auth_controller.h"
#include "features/pos/cart.h"

namespace orv {

// Members are initialised in declaration order, with c first, so the loader lambdas can capture
// this and use c when they later run.
struct Container::Holders {
    explicit Holders(Container& c) : c(c) {}
    Container& c;

    // Only dashboard and lookups pass a second function that returns a saved copy from the API;
    // the other holders leave it empty.
    template <typename T> std::unique_ptr<FutureHolder<T>> make(std::function<QCoro::Task<T>()> load,
                                                               std::function<std::optional<T>()> cached = {}) {
        return std::make_unique<FutureHolder<T>>(std::move(load), std::move(cached));
    }

    std::unique_ptr<FutureHolder<Dashboard>> dashboard =
        make<Dashboard>([this] { return c.api()->dashboard(); }, [this] { return c.api()->savedDashboard(); });
    std::unique_ptr<FutureHolder<Lookups>> lookups =
        make<Lookups>([this] { return c.api()->lookups(); }, [this] { return c.api()->savedLookups(); });
    // Only the page's items are kept; total, paging and summary are dropped.
    std::unique_ptr<FutureHolder<QList<Product>>> products = make<QList<Product>>([this]() -> QCoro::Task<QList<Product>> {
        co_return (co_await c.api()->products()).items;
    });
    // The factory builds a holder per key, and the key is captured by value into its loader.
    Family<qint64, ProductDetail> product{[this](const qint64& id) {
        return make<ProductDetail>([this, id] { return c.api()->product(id); });
    }};
    Family<QString, QList<Party>> parties{[this](const QString& type) {
        return make<QList<Party>>([this, type]() -> QCoro::Task<QList<Party>> {
            co_return (co_await c.api()->parties(type)).items;
        });
    }};
    Family<qint64, Party> party{[this](const qint64& id) {
        return make<Party>([this, id] { return c.api()->party(id); });
    }};
    // Keyed by the DocKind's integer value and the filter text, converted back with
    // DocKind(key.first), so the same filter for invoices and bills gives separate caches.
    Family<std::pair<int, QString>, ResultPage<Doc>> documents{[this](const std::pair<int, QString>& key) {
        return make<ResultPage<Doc>>([this, key] { return c.api()->documents(DocKind(key.first), key.second); });
    }};
    Family<std::pair<int, qint64>, Doc> document{[this](const std::pair<int, qint64>& key) {
        return make<Doc>([this, key] { return c.api()->document(DocKind(key.first), key.second); });
    }};
    std::unique_ptr<FutureHolder<AccountsAnswer>> accounts = make<AccountsAnswer>([this] { return c.api()->accounts(); });
    std::unique_ptr<FutureHolder<Pipeline>> pipeline = make<Pipeline>([this] { return c.api()->pipeline(); });
    Family<qint64, Lead> lead{[this](const qint64& id) { return make<Lead>([this, id] { return c.api()->lead(id); }); }};
    std::unique_ptr<FutureHolder<QList<Activity>>> dueActivities =
        make<QList<Activity>>([this]() -> QCoro::Task<QList<Activity>> { co_return (co_await c.api()->activities()).items; });

    // Every holder and family must be listed here. One left out would keep the previous session's
    // data after sign-in, sign-out or a server change.
    void invalidateAll() {
        dashboard->invalidate();
        lookups->invalidate();
        products->invalidate();
        product.invalidateAll();
        parties.invalidateAll();
        party.invalidateAll();
        documents.invalidateAll();
        document.invalidateAll();
        accounts->invalidate();
        pipeline->invalidate();
        lead.invalidateAll();
        dueActivities->invalidate();
    }
};

// Restore runs only when a preferences store is supplied, since auth() needs preferences() and
// that throws without one. It is deferred to the event loop with singleShot(0), and its task is
// handed to ErrorReporter::detach.
Container::Container(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    if (m_options.preferences && m_options.restoreSession)
        QTimer::singleShot(0, this, [this] { ErrorReporter::detach(auth().restore()); });
}

Container::~Container() = default;

// Every service that needs preferences reaches them through here, so starting without a store
// fails on first use with logic_error.
Preferences& Container::preferences() const {
    if (!m_options.preferences)
        throw std::logic_error("preferencesProvider must be overridden at start with the opened preferences store");
    return *m_options.preferences;
}

AppSettingsController& Container::appSettings() {
    if (!m_appSettings)
        m_appSettings = std::make_unique<AppSettingsController>(preferences(), m_options.serverOverride);
    return *m_appSettings;
}

SessionStorage& Container::sessionStorage() {
    if (!m_sessionStorage) {
        // A keychain store is made only when none was passed in, and it is written back into the
        // options so later uses share it.
        if (!m_options.secureStore) m_options.secureStore = std::make_shared<KeychainSecureStore>();
        m_sessionStorage = std::make_unique<SessionStorage>(*m_options.secureStore);
    }
    return *m_sessionStorage;
}

AuthController& Container::auth() {
    if (!m_auth) {
        m_auth = std::make_unique<AuthController>(preferences(), appSettings(), sessionStorage());
        // The connection is made once, when the controller is created, so every later state change
        // reaches onAuthChanged.
        connect(m_auth.get(), &AuthController::stateChanged, this, &Container::onAuthChanged);
    }
    return *m_auth;
}

SyncController& Container::sync() {
    if (!m_sync) {
        // The hooks call api() on each use, so sync follows client rebuilds; a sync-triggered
        // refresh clears every cache.
        SyncController::Hooks hooks{[this] { return api(); }, [this] { refreshScreens(); }};
        m_sync = std::make_unique<SyncController>(preferences(), std::move(hooks));
        const AuthState& s = auth().state();
        // Sync starts bound to the signed-in user's name, or to none when signed out.
        m_sync->rebuild(s.isSignedIn() ? std::optional<QString>(s.session->userName) : std::nullopt);
    }
    return *m_sync;
}

CartController& Container::cart() {
    if (!m_cart) m_cart = std::make_unique<CartController>();
    return *m_cart;
}

std::optional<Me> Container::me() { return auth().state().me; }

QString Container::currency() {
    const auto user = me();
    // Falls back to "KES" when no user profile is loaded.
    return user ? user->business.currency : QStringLiteral("KES");
}

// When signed out, the token and user are none and no offline store is made. A signed-in user gets
// an OfflineStore bound to the preferences and their user name.
std::shared_ptr<KestroApi> Container::buildApi() {
    const AuthState& s = auth().state();
    const std::optional<QString> token = s.isSignedIn() ? std::optional(s.session->token) : std::nullopt;
    const std::optional<QString> user = s.isSignedIn() ? std::optional(s.session->userName) : std::nullopt;
    auto client = createClient(appSettings().settings().serverUrl, token, auth().unauthorizedCallback(),
                               m_options.timeLimits);
    std::optional<OfflineStore> store;
    if (user) store.emplace(preferences(), *user);
    // The reload callback holds a QPointer, so if the Container is destroyed first the callback
    // does nothing.
    QPointer<Container> self(this);
    auto api = std::make_shared<Api>(client, store, [self] {
        if (self) self->sync().reload();
    });
    return std::make_shared<KestroApi>(api);
}

std::shared_ptr<KestroApi> Container::api() {
    if (!m_api) {
        const AuthState& s = auth().state();
        // The key recorded here is what onAuthChanged compares against to decide whether the
        // client is out of date.
        m_apiKey = {s.isSignedIn() ? std::optional(s.session->token) : std::nullopt,
                    s.isSignedIn() ? std::optional(s.session->userName) : std::nullopt,
                    appSettings().settings().serverUrl};
        m_api = buildApi();
    }
    // Callers share the pointer, so a client reset by onAuthChanged stays alive in any caller
    // still holding it.
    return m_api;
}

void Container::onAuthChanged() {
    const AuthState& s = auth().state();
    const auto key = std::make_tuple(s.isSignedIn() ? std::optional(s.session->token) : std::nullopt,
                                     s.isSignedIn() ? std::optional(s.session->userName) : std::nullopt,
                                     appSettings().settings().serverUrl);
    // Having no client yet counts as a change too. A token refresh alone also changes the key, so
    // it clears the caches and rebuilds the client just as sign-out or a server switch does.
    const bool sessionChanged = !m_api || key != m_apiKey;
    if (sessionChanged) {
        // Reset before the sync rebuild and the invalidation, so any reload they start builds a
        // client for the new session.
        m_api.reset(); // rebuilt on next use, with the new session
        // The sync controller follows the session: a run of the previous one stops at once.
        if (m_sync) m_sync->rebuild(std::get<1>(key));
        if (m_holders) m_holders->invalidateAll();
        emit apiChanged();
    }
    // Emitted on every auth state change, even when the session key is unchanged.
    emit meChanged();
}

Container::Holders& Container::holders() {
    // Built on first use, so no cache exists until a screen asks for one.
    if (!m_holders) m_holders = std::make_unique<Holders>(*this);
    return *m_holders;
}

// Each accessor forwards to the Holders. The keyed ones pass their key to the family's get.
FutureHolder<Dashboard>& Container::dashboard() { return *holders().dashboard; }
FutureHolder<Lookups>& Container::lookups() { return *holders().lookups; }
FutureHolder<QList<Product>>& Container::products() { return *holders().products; }
FutureHolder<ProductDetail>& Container::product(qint64 id) { return holders().product.get(id); }
FutureHolder<QList<Party>>& Container::parties(const QString& type) { return holders().parties.get(type); }
FutureHolder<Party>& Container::party(qint64 id) { return holders().party.get(id); }
FutureHolder<ResultPage<Doc>>& Container::documents(DocKind kind, const QString& filter) {
    return holders().documents.get({int(kind), filter});
}
FutureHolder<Doc>& Container::document(DocKind kind, qint64 id) { return holders().document.get({int(kind), id}); }
FutureHolder<AccountsAnswer>& Container::accounts() { return *holders().accounts; }
FutureHolder<Pipeline>& Container::pipeline() { return *holders().pipeline; }
FutureHolder<Lead>& Container::lead(qint64 id) { return holders().lead.get(id); }
FutureHolder<QList<Activity>>& Container::dueActivities() { return *holders().dueActivities; }

// Clears what money-affecting edits can change: dashboard, product list, document lists and
// documents, accounts and parties. Lookups, single products, pipeline, leads and due activities
// are left as they are.
void Container::invalidateMoney() {
    Holders& h = holders();
    h.dashboard->invalidate();
    h.products->invalidate();
    h.documents.invalidateAll();
    h.document.invalidateAll();
    h.accounts->invalidate();
    h.parties.invalidateAll();
    h.party.invalidateAll();
}

// Clears only the party lists and single parties.
void Container::invalidateParties() {
    holders().parties.invalidateAll();
    holders().party.invalidateAll();
}

// This is the sync controller's refresh hook, and it clears every cache like a session change
// does.
void Container::refreshScreens() { holders().invalidateAll(); }

} // namespace orv
