#pragma once

#include "data/models.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <optional>

namespace orv {

// One entry of the quick-add sheet.
struct QuickAddEntry {
    QString permission;
    QString label;
    QString icon; // Material icon name
    QRgb color;
    QString action; // "sell", "expense", "income", "lead", "product", "stock"
};

// The entries the user may use, in their fixed order; none when no user is known.
QList<QuickAddEntry> quickAddEntries(const std::optional<Me>& me);

} // namespace orv
