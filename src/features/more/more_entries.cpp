/*
 * Builds the More tab's menu rows from fixed tables, keeping each row whose permission the
 * signed-in user holds, in table order. Each table row pairs a permission name with the entry it
 * unlocks, and allowed() filters both the business and the settings tables the same way.
 */
#include "features/more/more_entries.h"

namespace orv {
namespace {

struct Gated {
    const char* permission;
    MoreEntry entry;
};

// No user gives no rows at all, not every row.
QList<MoreEntry> allowed(const std::optional<Me>& me, const QList<Gated>& table) {
    QList<MoreEntry> out;
    if (!me) return out;
    for (const auto& g : table)
        if (me->can(QString::fromLatin1(g.permission))) out.append(g.entry);
    return out;
}

} // namespace

QList<MoreEntry> businessEntries(const std::optional<Me>& me) {
    // Built once, on the first call; accents are QRgb values with the alpha in the top byte.
    static const QList<Gated> table{
        {"canViewSales", {"Sales & invoices", "Every sale, what is still owed", "receipt_long", 0xFF11677A, "invoices"}},
        {"canViewQuotations", {"Quotations", "Estimates, convert to invoices", "request_quote", 0xFF7C6CF2, "quotations"}},
        {"canViewPurchases", {"Purchases", "Supplier bills and stock in", "local_shipping", 0xFFF2A33A, "purchases"}},
        {"canViewProducts", {"Products & stock", "Prices, stock levels, stock card", "inventory_2", 0xFF1A8A9E, "products"}},
        {"canViewParties", {"Customers & suppliers", "Balances, statements, follow-ups", "groups", 0xFF3B82F6, "parties"}},
        {"canViewExpenses", {"Expenses", "Rent, wages, transport \u2026", "payments", 0xFFE5484D, "expenses"}},
        {"canViewAccounts", {"Accounts", "Till, M-Pesa and bank balances", "account_balance_wallet", 0xFF22A06B, "accounts"}},
        {"canViewReports", {"Reports", "Profit & loss, best sellers, who owes", "insights", 0xFFEC4899, "reports"}},
        {"canUseSms", {"SMS to expenses", "M-Pesa & bank messages, rules", "sms", 0xFF1A8A9E, "sms"}},
    };
    return allowed(me, table);
}

QList<MoreEntry> settingsEntries(const std::optional<Me>& me) {
    // Two rows share canManageSettings, so that one permission opens both. A zero accent becomes a
    // fully transparent colour when the view-model converts it.
    static const QList<Gated> table{
        {"canManageSettings", {"Lists & parameters", "Tax rates, units, categories", "tune", 0, "lists"}},
        {"canManageSettings", {"Export & import", "Back up, restore, sync with other copies", "import_export", 0, "data"}},
        {"canManageUsers", {"Team & roles", "People, roles and devices", "manage_accounts", 0, "team"}},
    };
    return allowed(me, table);
}

} // namespace orv
