/*
 * Backs the More tab by reading the signed-in user and the sync state from the shared container on
 * every property read, so nothing is cached here. The constructor forwards the auth and sync
 * controllers' stateChanged signals as userChanged and syncChanged, and those re-evaluate every
 * dependent property. Actions that need a confirmation or a server call run as detached coroutines
 * that hold a QPointer to the view-model and check it after awaiting.
 */
#include "features/more/more_view_model.h"

#include "app/app_services.h"
#include "core/error_reporter.h"
#include "core/network/api_exception.h"
#include "data/kestro_api.h"
#include "data/providers.h"
#include "data/sync/sync_controller.h"
#include "features/auth/auth_controller.h"
#include "features/common/attempt.h"
#include "features/common/navigator.h"
#include "features/more/more_entries.h"
#include "features/more/sync_status.h"

#include <QColor>
#include <QPointer>

namespace orv {

MoreViewModel::MoreViewModel(QObject* parent) : QObject(parent), m_container(AppServices::container()) {
    connect(&m_container.auth(), &AuthController::stateChanged, this, &MoreViewModel::userChanged);
    connect(&m_container.sync(), &SyncController::stateChanged, this, &MoreViewModel::syncChanged);
}

QString MoreViewModel::displayName() const {
    const auto me = m_container.me();
    return me ? me->displayName : QString();
}
QString MoreViewModel::userName() const {
    const auto me = m_container.me();
    return me ? me->userName : QString();
}
QStringList MoreViewModel::roles() const {
    const auto me = m_container.me();
    return me ? me->roles : QStringList();
}
// Turns entries into maps for QML. The accent goes out as a QColor, so a zero accent arrives as
// transparent.
static QVariantList entriesToList(const QList<MoreEntry>& entries) {
    QVariantList out;
    for (const auto& e : entries)
        out.append(QVariantMap{{"title", e.title}, {"subtitle", e.subtitle}, {"icon", e.icon},
                               {"accent", QColor::fromRgba(e.accent)}, {"area", e.area}});
    return out;
}

QVariantList MoreViewModel::businessEntries() const { return entriesToList(orv::businessEntries(m_container.me())); }
QVariantList MoreViewModel::settingsEntries() const { return entriesToList(orv::settingsEntries(m_container.me())); }

QString MoreViewModel::syncTitle() const { return orv::syncTitle(m_container.sync().state()); }
QString MoreViewModel::syncSubtitle() const { return orv::syncSubtitle(m_container.sync().state()); }
QString MoreViewModel::syncedText() const { return orv::syncedText(m_container.sync().state().lastSync); }
// True when refused() is non-empty, the same count that syncTitle puts first.
bool MoreViewModel::syncAttention() const { return !m_container.sync().state().refused().isEmpty(); }
bool MoreViewModel::syncing() const { return m_container.sync().state().syncing; }

// Offline comes first: with 3 changes pending while offline, the icon is still cloud_off.
QString MoreViewModel::syncIcon() const {
    const SyncState& s = m_container.sync().state();
    if (s.offline) return QStringLiteral("cloud_off");
    return s.pending() == 0 ? QStringLiteral("cloud_done") : QStringLiteral("cloud_upload");
}

QVariantList MoreViewModel::queue() const {
    QVariantList out;
    for (const QueuedChange& c : m_container.sync().state().queue)
        out.append(QVariantMap{{"key", c.key},
                               {"title", c.label()},
                               {"subtitle", queuedSubtitle(c)},
                               {"refused", c.error.has_value()},
                               {"error", c.error.value_or(QString())}});
    return out;
}

void MoreViewModel::syncNow() { ErrorReporter::detach(m_container.sync().syncNow(false)); }

// The reason is read before the dialog opens. If several queued changes share the key, the last
// one's error wins, and an unknown key gives an empty message.
void MoreViewModel::discard(const QString& key) {
    QString reason;
    for (const QueuedChange& c : m_container.sync().state().queue)
        if (c.key == key) reason = c.error.value_or(QString());
    // The key and reason are coroutine parameters taken by value, so they live in the coroutine
    // frame after this call returns.
    ErrorReporter::detach([](QPointer<MoreViewModel> vm, QString key, QString reason) -> QCoro::Task<void> {
        const bool yes =
            co_await AppServices::navigator().confirm(QStringLiteral("Discard this change?"), QStringLiteral("Discard"), true, reason);
        if (vm && yes) vm->m_container.sync().discard(key);
    }(this, key, reason));
}

void MoreViewModel::signOut() {
    ErrorReporter::detach([](QPointer<MoreViewModel> vm) -> QCoro::Task<void> {
        // A dismissed dialog answers an invalid QVariant, which confirm turns into false, so
        // nothing happens.
        const bool yes = co_await AppServices::navigator().confirm(QStringLiteral("Sign out?"), QStringLiteral("Sign out"));
        if (vm && yes) co_await vm->m_container.auth().signOut();
    }(this));
}

bool MoreViewModel::isPlatformAdmin() const {
    const auto me = m_container.me();
    return me && me->isPlatformAdmin;
}

QString MoreViewModel::workingIn() const {
    const auto me = m_container.me();
    // With no user, no company or an empty company name, this gives "Working in a business".
    const QString name = me && me->company && !me->company->name.isEmpty() ? me->company->name : QStringLiteral("a business");
    return QStringLiteral("Working in %1").arg(name);
}

void MoreViewModel::leaveCompany() {
    ErrorReporter::detach([](QPointer<MoreViewModel> vm) -> QCoro::Task<void> {
        AttemptFeedback feedback;
        // Failures reach the view through this toast callback handed to attempt.
        feedback.toast = [vm](const QString& text) { emit vm->toast(text); };
        const auto me = co_await attempt<Me>(vm.data(), vm->m_container.api()->leaveCompany(), feedback);
        // The router follows the new user record back to the console.
        if (vm && me) vm->m_container.auth().applyMe(*me);
    }(this));
}

void MoreViewModel::showTour() { emit toast(QStringLiteral("This area is on its way.")); }

void MoreViewModel::changePassword(const QString& current, const QString& next, const QString& confirmation) {
    // m_passwordBusy blocks a second request while one runs. The local check comes first, so a
    // short or mismatched password never sets busy.
    if (m_passwordBusy) return;
    if (const auto problem = checkNewPassword(next, confirmation)) return emit toast(*problem);
    m_passwordBusy = true;
    emit passwordChanged();
    QPointer<MoreViewModel> self(this);
    ErrorReporter::detach([](QPointer<MoreViewModel> vm, QString current, QString next) -> QCoro::Task<void> {
        AttemptFeedback feedback{[vm](const QString& text) { emit vm->toast(text); }, {}, {}};
        const bool done = co_await attemptVoid(vm.data(), vm->m_container.auth().changePassword(current, next), feedback);
        if (!vm) co_return; // the sheet is gone: nothing to show
        // Busy is cleared whether or not the change succeeded; passwordSaved follows only on
        // success.
        vm->m_passwordBusy = false;
        emit vm->passwordChanged();
        if (!done) co_return;
        emit vm->toast(QStringLiteral("Password changed."));
        emit vm->passwordSaved();
    }(self, current, next));
}

} // namespace orv
