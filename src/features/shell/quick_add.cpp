/*
 * Filters a fixed table of quick-add actions down to those the user's permissions allow, keeping
 * the table's order; with no user the result is empty.
 */
#include "features/shell/quick_add.h"

namespace orv {

QList<QuickAddEntry> quickAddEntries(const std::optional<Me>& me) {
    // Built once, on the first call; each row pairs the permission key checked through Me::can
    // with a label, an icon name, an opaque ARGB colour and an action tag.
    static const QList<QuickAddEntry> all{
        {"canSell", "New sale", "point_of_sale", 0xFF11677A, "sell"},
        {"canManageExpenses", "Record expense", "receipt_long", 0xFFE5484D, "expense"},
        {"canManageIncome", "Other income", "savings", 0xFF22A06B, "income"},
        {"canManageCrm", "New lead", "person_add", 0xFF7C6CF2, "lead"},
        {"canManageProducts", "Add product", "inventory_2", 0xFFF2A33A, "product"},
        {"canAdjustStock", "Adjust stock", "tune", 0xFF1A8A9E, "stock"},
    };
    QList<QuickAddEntry> out;
    if (!me) return out;
    for (const auto& entry : all)
        if (me->can(entry.permission)) out.append(entry);
    return out;
}

} // namespace orv
