#pragma once

#include "data/sync/sync_controller.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace orv {

// "Synced 5 min ago" and its kin, by whole minutes elapsed until now.
QString syncedText(const std::optional<QDateTime>& moment);
// The sync row's title: refused changes first, then "Everything is sent" or what waits.
QString syncTitle(const SyncState& state);
// "Offline - showing what is saved on this phone · Synced 5 min ago"
QString syncSubtitle(const SyncState& state);
// The sync sheet's line under a queued change: "Saved 5 min ago", or the refusal.
QString queuedSubtitle(const QueuedChange& change);
// The local check of the password sheet: the message to show, or none.
std::optional<QString> checkNewPassword(const QString& newPassword, const QString& confirmation);

} // namespace orv
