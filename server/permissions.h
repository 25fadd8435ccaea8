#pragma once

#include <set>
#include <string>
#include <vector>

namespace orvs {

// Every permission the app asks about.
const std::vector<std::string>& allPermissions();
// The roles a business can give, in the order the team screen lists them.
const std::vector<std::string>& allRoles();
// What a set of roles may do: Owner everything; Manager everything but the team; Cashier the
// point of sale and payments; Accountant money in and out, purchases and reports; Storekeeper
// products, stock and receiving purchases; Sales the CRM, quotations, customers and invoices.
std::set<std::string> permissionsOf(const std::vector<std::string>& roles);

} // namespace orvs
