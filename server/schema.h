#pragma once

#include "db.h"

namespace orvs {
// Creates the tables on a new database and brings an older one up to date (PRAGMA user_version).
void migrate(Db& db);
} // namespace orvs
