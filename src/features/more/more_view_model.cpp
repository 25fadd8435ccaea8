#include "features/more/more_view_model.h"

#include "app/app_services.h"
#include "core/error_reporter.h"
#include "core/network/api_exception.h"
#include "core/utils/formatters.h"
#include "features/common/attempt.h"
#include "data/providers.h"
#include "data/sync/sync_controller.h"
#include "features/auth/auth_controller.h"
#include "features/more/more_entries.h"
#include "features/more/sync_status.h"
#include "core/theme/app_colors.h"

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
static QVariantList entriesToList(const QList<MoreEntry>& entries) {
    QVariantList out;
    for (const auto& e : entries)
        out.append(QVariantMap{{"title", e.title}, {"subtitle", e.subtitle}, {"icon", e.icon},
                               {"accent", QColor::fromRgba(e.accent)}, {"area", e.area}});
    return out;
}

QVariantList MoreViewModel::businessEntries() const { return entriesToList(orv::businessEntries(m_container.me())); }
QVariantList MoreViewModel::settingsEntries() const { return entriesToList(orv::settingsEntries(m_container.me())); }
QColor MoreViewModel::avatarColor() const { return AppColors::forLabel(displayName()); }

QString MoreViewModel::initials() const { return Fmt::initials(displayName()); }

QString MoreViewModel::syncTitle() const { return orv::syncTitle(m_container.sync().state()); }
QString MoreViewModel::syncSubtitle() const { return orv::syncSubtitle(m_container.sync().state()); }
QString MoreViewModel::syncedText() const { return orv::syncedText(m_container.sync().state().lastSync); }
bool MoreViewModel::syncAttention() const { return !m_container.sync().state().refused().isEmpty(); }
bool MoreViewModel::syncing() const { return m_container.sync().state().syncing; }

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

void MoreViewModel::discard(const QString& key) { m_container.sync().discard(key); }

void MoreViewModel::signOut() { ErrorReporter::detach(m_container.auth().signOut()); }

void MoreViewModel::changePassword(const QString& current, const QString& next, const QString& confirmation) {
    if (m_passwordBusy) return;
    if (const auto problem = checkNewPassword(next, confirmation)) return emit toast(*problem);
    m_passwordBusy = true;
    emit passwordChanged();
    QPointer<MoreViewModel> self(this);
    ErrorReporter::detach([](QPointer<MoreViewModel> vm, QString current, QString next) -> QCoro::Task<void> {
        AttemptFeedback feedback{[vm](const QString& text) { emit vm->toast(text); }, {}, {}};
        const bool done = co_await attemptVoid(vm.data(), vm->m_container.auth().changePassword(current, next), feedback);
        if (!vm) co_return; // the sheet is gone: nothing to show
        vm->m_passwordBusy = false;
        emit vm->passwordChanged();
        if (!done) co_return;
        emit vm->toast(QStringLiteral("Password changed."));
        emit vm->passwordSaved();
    }(self, current, next));
}

} // namespace orv
