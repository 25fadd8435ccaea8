#pragma once

#include "data/models.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <optional>

namespace orv {

struct MoreEntry {
    QString title;
    QString subtitle;
    QString icon;
    QRgb accent = 0;
    QString area; // which page it opens
};

// The business areas the user's role opens, in their fixed order.
QList<MoreEntry> businessEntries(const std::optional<Me>& me);
// The settings rows the user's role opens.
QList<MoreEntry> settingsEntries(const std::optional<Me>& me);

} // namespace orv
