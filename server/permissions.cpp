/*
 * Holds the fixed permission and role names and maps a list of roles to the union of their
 * permissions. The role table is built once, on first use, and the Owner and Manager sets are
 * derived from allPermissions. A permission added to that list therefore reaches both of them,
 * while the other roles keep their literal sets. Role names missing from the table add nothing.
 */
#include "permissions.h"

#include <map>

namespace orvs {

const std::vector<std::string>& allPermissions() {
    static const std::vector<std::string> all{
        "canSell",          "canViewSales",      "canViewQuotations", "canManageQuotations", "canViewPurchases",
        "canReceivePayments", "canPaySuppliers", "canExportPdf",      "canViewProducts",     "canManageProducts",
        "canViewStock",     "canAdjustStock",    "canViewParties",    "canManageParties",    "canViewExpenses",
        "canManageExpenses", "canManageIncome",  "canViewAccounts",   "canViewReports",      "canViewCrm",
        "canManageCrm",     "canManageActivities", "canUseSms",       "canManageUsers",      "canManageSettings",
    };
    return all;
}

const std::vector<std::string>& allRoles() {
    static const std::vector<std::string> roles{"Owner", "Manager", "Cashier", "Accountant", "Storekeeper", "Sales"};
    return roles;
}

std::set<std::string> permissionsOf(const std::vector<std::string>& roles) {
    // A function-local static, so the table is built once, on the first call.
    static const std::map<std::string, std::set<std::string>> table = [] {
        std::map<std::string, std::set<std::string>> t;
        std::set<std::string> everything(allPermissions().begin(), allPermissions().end());
        t["Owner"] = everything;
        // The erase happens after Owner has received its copy, so only Manager lacks
        // canManageUsers.
        everything.erase("canManageUsers");
        t["Manager"] = everything;
        t["Cashier"] = {"canSell", "canViewSales", "canReceivePayments", "canExportPdf", "canViewProducts",
                        "canViewParties"};
        t["Accountant"] = {"canViewSales", "canViewPurchases", "canReceivePayments", "canPaySuppliers", "canExportPdf",
                           "canViewParties", "canViewExpenses", "canManageExpenses", "canManageIncome",
                           "canViewAccounts", "canViewReports", "canUseSms", "canViewProducts"};
        t["Storekeeper"] = {"canViewProducts", "canManageProducts", "canViewStock", "canAdjustStock",
                            "canViewPurchases", "canViewParties", "canExportPdf"};
        t["Sales"] = {"canSell", "canViewSales", "canViewQuotations", "canManageQuotations", "canViewParties",
                      "canManageParties", "canViewCrm", "canManageCrm", "canManageActivities", "canViewProducts",
                      "canExportPdf"};
        return t;
    }();
    std::set<std::string> out;
    // The result is the union of the roles' sets. For example, {"Cashier", "Storekeeper"} gives
    // canSell together with canAdjustStock, shared names appear once, and an empty list gives an
    // empty set.
    for (const auto& role : roles) {
        const auto it = table.find(role);
        if (it != table.end()) out.insert(it->second.begin(), it->second.end());
    }
    return out;
}

} // namespace orvs
