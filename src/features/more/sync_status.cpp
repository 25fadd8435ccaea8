/*
 * Turns sync state and timestamps into the text of the More tab's sync row and queue sheet, and
 * holds the password sheet's local check. Every relative time comes from syncedText, which
 * measures against now() from the platform clock.
 */
#include "features/more/sync_status.h"

#include "core/platform/clock.h"

namespace orv {

QString syncedText(const std::optional<QDateTime>& moment) {
    if (!moment) return QStringLiteral("Not synced yet");
    // Whole minutes, truncated: 59 s gives 0 and "just now", as does a moment in the future. 90
    // min gives "Synced 1 h ago", 1439 min is still 23 h, and 1440 min gives 1 d.
    const qint64 m = moment->secsTo(now()) / 60;
    if (m < 1) return QStringLiteral("Synced just now");
    if (m < 60) return QStringLiteral("Synced %1 min ago").arg(m);
    if (m <= 1439) return QStringLiteral("Synced %1 h ago").arg(m / 60);
    return QStringLiteral("Synced %1 d ago").arg(m / 1440);
}

QString syncTitle(const SyncState& state) {
    auto plural = [](qsizetype n) { return n == 1 ? QString() : QStringLiteral("s"); };
    const auto refused = state.refused().size();
    // The refused changes hide the pending count: 2 refused shows "2 changes need your attention"
    // whatever else waits.
    if (refused > 0) return QStringLiteral("%1 change%2 need your attention").arg(refused).arg(plural(refused));
    const int pending = state.pending();
    if (pending == 0) return QStringLiteral("Everything is sent");
    return QStringLiteral("%1 change%2 waiting to be sent").arg(pending).arg(plural(pending));
}

QString syncSubtitle(const SyncState& state) {
    QStringList parts;
    if (state.offline) parts << QStringLiteral("Offline - showing what is saved on this phone");
    parts << syncedText(state.lastSync);
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString queuedSubtitle(const QueuedChange& change) {
    if (change.error) return *change.error;
    QString since = syncedText(change.queuedAt);
    // Drops the 7 characters of "Synced ", so a queued change reads "Saved 5 min ago".
    if (since.startsWith(u"Synced ")) since = since.mid(7);
    return QStringLiteral("Saved ") + since;
}

std::optional<QString> checkNewPassword(const QString& newPassword, const QString& confirmation) {
    // The size is counted in UTF-16 units. Length is checked before the match, so a short
    // mismatched pair reports length.
    if (newPassword.size() < 8) return QStringLiteral("Use at least 8 characters.");
    if (newPassword != confirmation) return QStringLiteral("The new passwords do not match.");
    return std::nullopt;
}

} // namespace orv
