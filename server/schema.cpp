#include "schema.h"

namespace orvs {
namespace {

// Each step moves the database one version up; steps are never edited once released.
const char* const kSteps[] = {
    R"SQL(
CREATE TABLE companies(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, currency TEXT NOT NULL DEFAULT 'KES',
  prices_include_tax INTEGER NOT NULL DEFAULT 0, brand_color TEXT, email TEXT, phone TEXT, city TEXT,
  address TEXT, tax_pin TEXT, notes TEXT, is_active INTEGER NOT NULL DEFAULT 1, created_on TEXT NOT NULL);
CREATE TABLE users(
  id INTEGER PRIMARY KEY, oid TEXT NOT NULL UNIQUE, company_id INTEGER REFERENCES companies(id),
  email TEXT NOT NULL UNIQUE COLLATE NOCASE, password_hash TEXT NOT NULL, first_name TEXT, last_name TEXT,
  job_title TEXT, phone TEXT, is_active INTEGER NOT NULL DEFAULT 1, is_platform_admin INTEGER NOT NULL DEFAULT 0,
  email_verified INTEGER NOT NULL DEFAULT 1, last_seen TEXT, created_on TEXT NOT NULL);
CREATE TABLE user_roles(user_id INTEGER NOT NULL REFERENCES users(id), role TEXT NOT NULL, PRIMARY KEY(user_id, role));
CREATE TABLE tokens(hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id), created_on TEXT NOT NULL);
CREATE TABLE devices(
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id), device_id TEXT NOT NULL,
  device_name TEXT, platform TEXT, app_version TEXT, last_seen TEXT, is_blocked INTEGER NOT NULL DEFAULT 0,
  UNIQUE(user_id, device_id));
CREATE TABLE email_codes(email TEXT NOT NULL COLLATE NOCASE, purpose TEXT NOT NULL, code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL, sent_at INTEGER NOT NULL, PRIMARY KEY(email, purpose));
CREATE TABLE platform_settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE categories(id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL REFERENCES companies(id),
  kind TEXT NOT NULL, name TEXT NOT NULL, color TEXT, is_active INTEGER NOT NULL DEFAULT 1);
CREATE TABLE units(id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL REFERENCES companies(id), name TEXT NOT NULL,
  abbreviation TEXT);
CREATE TABLE tax_rates(id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL REFERENCES companies(id),
  name TEXT NOT NULL, rate REAL NOT NULL);
CREATE TABLE products(
  id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL REFERENCES companies(id), name TEXT NOT NULL, code TEXT,
  barcode TEXT, category_id INTEGER REFERENCES categories(id), unit_id INTEGER REFERENCES units(id),
  tax_rate_id INTEGER REFERENCES tax_rates(id), is_service INTEGER NOT NULL DEFAULT 0,
  track_stock INTEGER NOT NULL DEFAULT 1, purchase_price REAL NOT NULL DEFAULT 0, sale_price REAL NOT NULL DEFAULT 0,
  reorder_level REAL NOT NULL DEFAULT 0, on_hand REAL NOT NULL DEFAULT 0, is_active INTEGER NOT NULL DEFAULT 1,
  description TEXT);
CREATE INDEX products_company ON products(company_id, name);
CREATE TABLE stock_moves(id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL, product_id INTEGER NOT NULL REFERENCES products(id),
  date TEXT NOT NULL, type TEXT NOT NULL, code TEXT, party TEXT, quantity REAL NOT NULL, balance REAL NOT NULL);
CREATE INDEX stock_moves_product ON stock_moves(product_id, id);
CREATE TABLE parties(id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL REFERENCES companies(id), type TEXT NOT NULL,
  name TEXT NOT NULL, code TEXT, phone TEXT, email TEXT, city TEXT, address TEXT, notes TEXT);
CREATE TABLE accounts(id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL REFERENCES companies(id), name TEXT NOT NULL,
  type TEXT NOT NULL, account_number TEXT, balance REAL NOT NULL DEFAULT 0, is_default INTEGER NOT NULL DEFAULT 0);
CREATE TABLE documents(
  id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL REFERENCES companies(id), kind TEXT NOT NULL, code TEXT NOT NULL,
  date TEXT NOT NULL, due_date TEXT, party_id INTEGER REFERENCES parties(id), customer_name TEXT, status TEXT NOT NULL,
  subtotal REAL NOT NULL DEFAULT 0, discount_total REAL NOT NULL DEFAULT 0, tax_total REAL NOT NULL DEFAULT 0,
  total REAL NOT NULL DEFAULT 0, cost_total REAL NOT NULL DEFAULT 0, amount_paid REAL NOT NULL DEFAULT 0,
  is_cash_sale INTEGER NOT NULL DEFAULT 0, notes TEXT, terms TEXT, created_by INTEGER);
CREATE INDEX documents_company ON documents(company_id, kind, date);
CREATE TABLE document_lines(id INTEGER PRIMARY KEY, document_id INTEGER NOT NULL REFERENCES documents(id),
  product_id INTEGER REFERENCES products(id), description TEXT NOT NULL, quantity REAL NOT NULL, unit_price REAL NOT NULL,
  unit_cost REAL NOT NULL DEFAULT 0, discount_percent REAL NOT NULL DEFAULT 0, tax_percent REAL NOT NULL DEFAULT 0,
  line_total REAL NOT NULL);
CREATE TABLE payments(id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL, code TEXT NOT NULL, date TEXT NOT NULL,
  direction TEXT NOT NULL, party_id INTEGER, document_id INTEGER, account_id INTEGER, payment_mode TEXT NOT NULL,
  amount REAL NOT NULL, reference TEXT);
CREATE TABLE spendings(id INTEGER PRIMARY KEY, company_id INTEGER NOT NULL, kind TEXT NOT NULL, date TEXT NOT NULL,
  category_id INTEGER, description TEXT, amount REAL NOT NULL, payment_mode TEXT NOT NULL, account_id INTEGER);
CREATE TABLE idempotency(user_id INTEGER NOT NULL, key TEXT NOT NULL, request_hash TEXT NOT NULL, status INTEGER NOT NULL,
  response TEXT NOT NULL, created_at INTEGER NOT NULL, PRIMARY KEY(user_id, key));
CREATE INDEX idempotency_age ON idempotency(created_at);
CREATE TABLE logs(id INTEGER PRIMARY KEY, user_id INTEGER, received_at TEXT NOT NULL, body TEXT NOT NULL);
)SQL",
};

} // namespace

// Steps are applied strictly in order, one transaction call per step, starting from the version
// the database reports.
void migrate(Db& db) {
    // user_version is 0 on a database that has never been migrated, so a new file starts from the
    // first step.
    const long long version = db.scalar("PRAGMA user_version").get<long long>();
    // The step count comes from the array size, so appending a string to kSteps raises the target
    // with no other change; with the one step shown, target is 1.
    const long long target = sizeof(kSteps) / sizeof(kSteps[0]);
    // A database already at or above target skips the loop, so a file written with more steps than
    // this array holds is left as it is. Example: version 0 and target 1 runs v = 0 only, leaving
    // version 1.
    for (long long v = version; v < target; ++v) {
        db.transaction([&] {
            // Steps are indexed from zero, so kSteps[v] is the script that takes version v to v +
            // 1.
            db.script(kSteps[v]);
            // The new version is written inside the same transaction call as its step and only
            // after the script returns, so the recorded number counts only steps whose script ran
            // through, and the next start resumes from there.
            db.script("PRAGMA user_version = " + std::to_string(v + 1));
        });
    }
}

} // namespace orvs
