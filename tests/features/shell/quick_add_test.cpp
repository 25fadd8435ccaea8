/*
 * Checks quickAddEntries: no user gives no entries, an ordinary user gets one entry for each
 * permission set to true in a fixed order, an administrator gets all six, and a user with no
 * permissions gets none.
 */
#include "features/shell/quick_add.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(QuickAdd, EntriesFollowThePermissionsInOrder) {
    EXPECT_TRUE(quickAddEntries(std::nullopt).isEmpty());
    Me cashier;
    // The false permission gives no entry, and the two true ones come back in the entries' own
    // order.
    cashier.permissions = {{"canSell", true}, {"canManageExpenses", false}, {"canAdjustStock", true}};
    QStringList labels;
    for (const auto& e : quickAddEntries(cashier)) labels << e.label;
    EXPECT_EQ(labels, (QStringList{"New sale", "Adjust stock"}));

    Me owner;
    owner.isAdministrator = true;
    // An administrator gets all six with no permissions set at all.
    EXPECT_EQ(quickAddEntries(owner).size(), 6);
    EXPECT_EQ(quickAddEntries(owner).at(3).label, "New lead");

    Me nobody;
    EXPECT_TRUE(quickAddEntries(nobody).isEmpty()); // the sheet then says "Nothing to add for your role"
}
