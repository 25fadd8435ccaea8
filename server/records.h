#pragma once

#include "db.h"

#include <string>

namespace orvs {

// The record shapes the app reads, built from table rows.
Json productJson(Db& db, const Json& row);
Json partyJson(Db& db, const Json& row);
Json docJson(Db& db, long long id, bool withLines = true);
Json accountJson(const Json& row);
Json lookupRef(const std::string& key);

// Money owed by (customer) or to (supplier) a party: open invoice or bill balances.
double partyBalance(Db& db, long long partyId);

// "INV-00042": the next number of a kind of document within a business.
std::string nextCode(Db& db, long long companyId, const std::string& kind);

// Records a point-of-sale sale: the invoice and its lines with tax from each product, the stock
// it moves, and for anything but credit the payment into the mode's default account.
// Refuses a malformed body with 422 and its field errors; `date` is the sale's local time.
long long recordSale(Db& db, long long companyId, long long userId, const Json& body, const std::string& date);

// Records an expense or other income and moves the account.
long long recordSpending(Db& db, long long companyId, const std::string& kind, const std::string& date,
                         long long categoryId, const std::string& description, double amount, const std::string& mode);

// The account a payment of `mode` goes to: the default account of the matching type.
long long accountFor(Db& db, long long companyId, const std::string& mode);

} // namespace orvs
