#pragma once

#include "db.h"

#include <string>
#include <vector>

namespace orvs {

// A new business with its starting lists (categories, units, tax rates) and money accounts.
long long createBusiness(Db& db, const std::string& name, const std::string& phone, const std::string& city,
                         const std::string& email);
long long createUser(Db& db, long long companyId, const std::string& email, const std::string& passwordHash,
                     const std::string& firstName, const std::string& lastName, const std::vector<std::string>& roles,
                     bool verified, bool platformAdmin = false);

// On an empty database: the demo business (products, customers, suppliers, accounts and about
// 60 days of sales and expenses), its four demo accounts and a platform administrator.
void seedDemo(Db& db, const std::string& demoPassword);

} // namespace orvs
