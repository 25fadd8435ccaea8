/*
 * Tests that the More screen's entries follow the user's permissions. A cashier who can view sales
 * and products gets just those two business entries and no settings entries. An administrator gets
 * nine business entries and three settings entries, and no user gets none.
 */
#include "features/more/more_entries.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
QStringList titles(const QList<MoreEntry>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.title;
    return out;
}
} // namespace

TEST(MoreEntries, FollowTheRole) {
    Me cashier;
    cashier.permissions = {{"canViewSales", true}, {"canViewProducts", true}, {"canManageSettings", false}};
    EXPECT_EQ(titles(businessEntries(cashier)), (QStringList{"Sales & invoices", "Products & stock"}));
    EXPECT_TRUE(settingsEntries(cashier).isEmpty());

    Me owner;
    owner.isAdministrator = true;
    EXPECT_EQ(businessEntries(owner).size(), 9);
    EXPECT_EQ(titles(settingsEntries(owner)), (QStringList{"Lists & parameters", "Export & import", "Team & roles"}));
    EXPECT_TRUE(businessEntries(std::nullopt).isEmpty());
}
