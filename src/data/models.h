/*
 * Declares the value records that server answers are read into: documents, parties, products,
 * stock, money, CRM and team. Each record has a static fromJson, or a from that returns none for a
 * non-object. DocKind and ListKind each have a metadata table reached through info, with inline
 * helpers that turn its C strings into QString. ResultPage wraps any paged list answer with a
 * caller-supplied reader. Dashboard, Lookups and ListRow keep the raw answer and read members
 * again on every accessor call, so each call builds fresh values.
 */
#pragma once

#include "core/utils/json.h"

#include <QDateTime>
#include <QHash>
#include <QRgb>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The records the server's answers are read into. Every reader is lenient: a missing or
// malformed member takes its default, so reading a record never fails.
namespace orv {

using OptString = std::optional<QString>;
using OptDate = std::optional<QDateTime>;

// ---- Enumerations --------------------------------------------------------------------------

enum class DocKind { Invoice, Quotation, Bill };

// Members point at string literals with static storage, so the returned reference stays valid for
// the whole run. partyKey and dueDateKey are used as member names by Doc::fromJson.
struct DocKindInfo {
    const char* path;       // base path of the kind's endpoints
    const char* partyKey;   // the party object's member
    const char* dueDateKey; // the due date's member
    const char* label;      // singular name
    const char* pluralLabel;
};
const DocKindInfo& info(DocKind kind);
// Paths are decoded as Latin-1, while the labels are decoded as UTF-8.
inline QString path(DocKind kind) { return QString::fromLatin1(info(kind).path); }
inline QString label(DocKind kind) { return QString::fromUtf8(info(kind).label); }
inline QString pluralLabel(DocKind kind) { return QString::fromUtf8(info(kind).pluralLabel); }

enum class SpendingKind { Expense, Income };

enum class ListKind { TaxRates, Units, ProductCategories, ExpenseCategories, IncomeCategories };

struct ListKindInfo {
    // Rows in models.cpp give the segment, display texts, an icon name and a colour.
    const char* segment; // path under "/v1/settings/"
    const char* title;
    const char* subtitle;
    const char* icon;  // Material icon name
    QRgb color;
};
const ListKindInfo& info(ListKind kind);
// Only the segment has a QString helper; the other columns are read through info directly.
inline QString segment(ListKind kind) { return QString::fromLatin1(info(kind).segment); }

// ---- Small references ----------------------------------------------------------------------

struct IdName {
    qint64 id = 0;
    OptString name;
    static std::optional<IdName> from(const Json& value); // none unless an object
    // Defaulted equality compares both id and name.
    bool operator==(const IdName&) const = default;
};

struct LookupRef {
    QString name;
    OptString key; // the machine value compared by the app ("supplier", "won")
    static std::optional<LookupRef> from(const Json& value);
    static LookupRef fromJson(const Json& map);
    bool operator==(const LookupRef&) const = default;
};

struct BizCategory {
    qint64 id = 0;
    QString name;
    OptString color;
    bool isActive = true;
    static BizCategory fromJson(const Json& map);
};

// The defaults match the fallbacks used by fromJson, so an answer without paging members reads as
// total 0, page 1, 30 per page.
template <typename T> struct ResultPage {
    QList<T> items;
    qint64 total = 0;
    qint64 page = 1;
    qint64 perPage = 30;
    // Starts as an empty object rather than null, so key lookups on a missing summary still read
    // an object.
    Json summary = Json::object();

    // Any callable from Json to T works as the reader and is forwarded to list, for example
    // Doc::reader(DocKind::Invoice) or Party::fromJson.
    template <typename Reader> static ResultPage fromJson(const Json& map, Reader&& read) {
        ResultPage out;
        out.items = JsonRead::list(map, "items", std::forward<Reader>(read));
        out.total = JsonRead::integer(map, "total", 0);
        out.page = JsonRead::integer(map, "page", 1);
        out.perPage = JsonRead::integer(map, "perPage", 30);
        out.summary = JsonRead::obj(map, "summary");
        return out;
    }
};

// ---- The signed-in user ----------------------------------------------------------------------

struct Business {
    OptString name;
    // Must match the "KES" fallback in Business::fromJson and Container::currency.
    QString currency = QStringLiteral("KES");
    bool pricesIncludeTax = false;
    OptString brandColor;
    static Business fromJson(const Json& map);
    bool operator==(const Business&) const = default;
};

struct CompanyRef {
    qint64 id = 0;
    QString name;
    bool entered = false; // a platform administrator works inside this business
    static std::optional<CompanyRef> from(const Json& value);
    bool operator==(const CompanyRef&) const = default;
};

// The signed-in user's profile, permissions and business settings.
struct Me {
    QString userName;
    QString displayName;
    QStringList roles;
    bool isAdministrator = false;
    bool isOwner = false;
    bool isPlatformAdmin = false;
    std::optional<CompanyRef> company;
    // Holds only the keys present in the answer's permissions object. A non-boolean value is
    // stored as false, which can matters for administrators.
    QHash<QString, bool> permissions;
    Business business;

    static Me fromJson(const Json& map);
    // Administrator and platform administrator: everything. Otherwise a permission listed as
    // true; an administrator also gets what is not listed at all (an explicit false denies).
    bool can(const QString& permission) const;
    // Defaulted equality compares every member, so answers that differ in a single permission
    // entry compare unequal.
    bool operator==(const Me&) const = default;
};

// ---- Documents, parties and payments -----------------------------------------------------------

struct DocLine {
    QString description;
    double quantity = 0;
    double unitPrice = 0;
    double discountPercent = 0;
    double taxPercent = 0;
    // Taken as the server sends it; nothing here recomputes it from quantity, price, discount and
    // tax.
    double lineTotal = 0;
    static DocLine fromJson(const Json& map);
};

struct Payment {
    QString code;
    OptDate date;
    double amount = 0;
    std::optional<LookupRef> paymentMode;
    OptString accountName;
    OptString reference;
    static Payment fromJson(const Json& map);
};

struct Doc {
    // Set from the kind passed to fromJson, never from the answer.
    DocKind kind = DocKind::Invoice;
    qint64 id = 0;
    QString code;
    OptDate date;
    OptDate dueDate;
    // none when the party member was not an object or had no id.
    std::optional<qint64> partyId;
    // For invoices and quotations, the written customerName if sent, else the customer object's
    // name. For bills, only the supplier object's name.
    OptString partyName;
    std::optional<LookupRef> status;
    double subtotal = 0;
    double discountTotal = 0;
    double taxTotal = 0;
    double total = 0;
    double amountPaid = 0;
    // Like the other totals, taken as sent rather than derived from total and amountPaid.
    double balance = 0;
    bool isCashSale = false;
    OptString notes;
    OptString terms;
    QList<DocLine> lines;
    QList<Payment> payments;
    // The id of the invoice this document was converted into, or none.
    std::optional<qint64> convertedInvoiceId;

    static Doc fromJson(const Json& map, DocKind kind);
    // A reader for list helpers: `Doc::reader(DocKind::Bill)`.
    static std::function<Doc(const Json&)> reader(DocKind kind);
};

struct Activity {
    qint64 id = 0;
    QString subject;
    std::optional<LookupRef> type;
    OptDate dueDate;
    bool isDone = false;
    bool isOverdue = false;
    std::optional<IdName> lead;
    std::optional<IdName> party;
    static Activity fromJson(const Json& map);
};

struct Party {
    qint64 id = 0;
    QString name;
    OptString code;
    std::optional<LookupRef> type; // key "customer" or "supplier"
    OptString phone;
    OptString email;
    OptString city;
    OptString address;
    // Optional, so a missing balance can be told apart from zero.
    std::optional<double> balance;
    OptString notes;
    QList<Doc> invoices;
    QList<Doc> bills;
    QList<Activity> activities;

    static Party fromJson(const Json& map);
    // True only when a type is present and its key equals "supplier" exactly; a type with no key
    // counts as not a supplier.
    bool isSupplier() const { return type && type->key == QStringLiteral("supplier"); }
};

// ---- Products and stock --------------------------------------------------------------------

struct Product {
    qint64 id = 0;
    QString name;
    OptString code;
    OptString barcode;
    std::optional<IdName> category;
    OptString categoryColor;
    OptString unit; // the unit's abbreviation, else its name
    bool isService = false;
    bool trackStock = true;
    double purchasePrice = 0;
    double salePrice = 0;
    double taxRate = 0; // percent
    double reorderLevel = 0;
    bool isActive = true;
    // Optional, so "no stock figure" differs from zero on hand.
    std::optional<double> onHand;
    bool isLowStock = false;
    double marginPercent = 0;
    OptString description;
    static Product fromJson(const Json& map);
};

struct StockMove {
    OptDate date;
    QString type;
    OptString code;
    OptString party;
    double quantity = 0;
    // The running stock balance as sent with the move.
    double balance = 0;
    static StockMove fromJson(const Json& map);
};

// ---- Money -----------------------------------------------------------------------------------

struct Account {
    qint64 id = 0;
    QString name;
    std::optional<LookupRef> type;
    OptString accountNumber;
    std::optional<double> balance;
    bool isDefault = false;
    static Account fromJson(const Json& map);
};

struct Spending {
    OptDate date;
    std::optional<IdName> category;
    OptString categoryColor;
    OptString description;
    double amount = 0;
    std::optional<LookupRef> paymentMode;
    static Spending fromJson(const Json& map);
};

struct DayBookRow {
    OptDate date;
    QString type;
    qint64 id = 0;
    OptString code;
    OptString party;
    OptString description;
    double amount = 0;
    // Must match the fallback in DayBookRow::fromJson.
    QString direction = QStringLiteral("none");
    std::optional<LookupRef> status;
    static DayBookRow fromJson(const Json& map);
    // Returns a fixed English label for a known type, else the type unchanged.
    QString label() const;
};

struct TrendPoint {
    QString period;
    double sales = 0;
    double expenses = 0;
    double profit = 0;
    static TrendPoint fromJson(const Json& map);
};

// ---- CRM -------------------------------------------------------------------------------------

struct Lead {
    qint64 id = 0;
    QString code;
    QString title;
    QString contactName;
    OptString companyName;
    OptString email;
    OptString phone;
    std::optional<LookupRef> stage;
    std::optional<LookupRef> source;
    std::optional<LookupRef> priority;
    double estimatedValue = 0;
    double probability = 0;
    // Read as sent; not computed here from estimatedValue and probability.
    double weightedValue = 0;
    OptDate expectedCloseDate;
    qint64 score = 0;
    OptString notes;
    OptString lostReason;
    std::optional<IdName> convertedCustomer;
    QList<Activity> activities;
    QStringList insights;
    static Lead fromJson(const Json& map);
};

struct PipelineColumn {
    LookupRef stage; // never none: a missing stage reads as an empty name
    qint64 count = 0;
    double value = 0;
    QList<Lead> leads;
    static PipelineColumn fromJson(const Json& map);
};

struct Pipeline {
    QList<PipelineColumn> columns;
    // Raw summary object, read by callers by key.
    Json summary = Json::object();
    static Pipeline fromJson(const Json& map);
};

// ---- Dashboard and lookups: kept as the answer's object, read on demand ------------------------

struct Insight {
    QString tone = QStringLiteral("info");
    QString text;
    static Insight fromJson(const Json& map);
};

// Wraps the raw dashboard answer. Each accessor reads m_raw on call, so repeated calls read the
// answer again and return new copies.
class Dashboard {
public:
    explicit Dashboard(Json raw = Json::object()) : m_raw(std::move(raw)) {}
    const Json& raw() const { return m_raw; }
    Json today() const { return JsonRead::obj(m_raw, "today"); }
    Json month() const { return JsonRead::obj(m_raw, "month"); }
    // Optional so callers can tell a missing cash section apart from an empty one; accounts()
    // builds on it.
    std::optional<Json> cash() const { return JsonRead::objOrNull(m_raw, "cash"); }
    QList<Account> accounts() const;
    double receivable() const { return JsonRead::number(m_raw, "receivable"); }
    // Unlike receivable, payable stays optional, so a missing member can be shown differently from
    // zero.
    std::optional<double> payable() const { return JsonRead::numberOrNull(m_raw, "payable"); }
    Json overdue() const { return JsonRead::obj(m_raw, "overdue"); }
    QList<TrendPoint> trend() const { return JsonRead::list(m_raw, "trend", TrendPoint::fromJson); }
    QList<Insight> insights() const { return JsonRead::list(m_raw, "insights", Insight::fromJson); }
    QList<DayBookRow> recent() const { return JsonRead::list(m_raw, "recent", DayBookRow::fromJson); }
    QList<Activity> activities() const { return JsonRead::list(m_raw, "activities", Activity::fromJson); }
    QList<Json> lowStock() const;

private:
    Json m_raw;
};

// Wraps the raw lookups answer. list reads any lookup array by key, and the named accessors fix
// the keys the app uses.
class Lookups {
public:
    explicit Lookups(Json raw = Json::object()) : m_raw(std::move(raw)) {}
    const Json& raw() const { return m_raw; }
    QList<LookupRef> list(std::string_view key) const { return JsonRead::list(m_raw, key, LookupRef::fromJson); }
    QList<LookupRef> paymentModes() const { return list("paymentMode"); }
    QList<LookupRef> adjustmentReasons() const { return list("adjustmentReason"); }
    QList<LookupRef> leadSources() const { return list("leadSource"); }
    QList<LookupRef> leadStages() const { return list("leadStage"); }
    QList<LookupRef> priorities() const { return list("priorityLevel"); }
    QList<LookupRef> activityTypes() const { return list("activityType"); }
    QList<BizCategory> productCategories() const { return categories("productCategories"); }
    QList<BizCategory> expenseCategories() const { return categories("expenseCategories"); }
    QList<BizCategory> incomeCategories() const { return categories("incomeCategories"); }
    Json company() const { return JsonRead::obj(m_raw, "company"); }

private:
    // Category arrays are read as BizCategory, keeping id, colour and the active flag, rather than
    // as LookupRef.
    QList<BizCategory> categories(std::string_view key) const {
        return JsonRead::list(m_raw, key, BizCategory::fromJson);
    }
    Json m_raw;
};

// ---- Team ------------------------------------------------------------------------------------

struct TeamUser {
    // The user's identifier as a string, required by the reader and defaulting to its empty value.
    QString oid;
    QString userName;
    OptString firstName;
    OptString lastName;
    OptString jobTitle;
    OptString phone;
    bool isActive = true;
    QStringList roles;
    std::optional<qint64> companyId;
    OptString companyName;
    OptDate lastSeen;
    static TeamUser fromJson(const Json& map);
    // Non-blank first and last names, else the user name up to '@'.
    QString displayName() const;
};

struct Team {
    QList<TeamUser> users;
    QStringList roles;
    static Team fromJson(const Json& map);
};

struct UserDeviceRow {
    qint64 id = 0;
    OptString userName;
    OptString deviceName;
    OptString platform;
    OptString appVersion;
    OptDate lastSeen;
    bool isBlocked = false;
    static UserDeviceRow fromJson(const Json& map);
};

// A row of one of the business's lists (tax rates, units, categories), read by key.
struct ListRow {
    Json raw;
    static ListRow fromJson(const Json& map) { return ListRow{map}; }
    // Reads from raw on every call, so nothing is cached.
    qint64 id() const { return JsonRead::integer(raw, "id"); }
    QString name() const { return JsonRead::str(raw, "name"); }
};

} // namespace orv

// Registers Party with Qt's meta-type system so it can be carried in a QVariant.
Q_DECLARE_METATYPE(orv::Party)
