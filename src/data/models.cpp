/*
 * Reads server JSON answers into the plain records declared in models.h, one static reader per
 * record, built on the JsonRead helpers that give a default for a missing member. Two static
 * tables turn a DocKind or ListKind into its endpoint path, member keys and display texts, indexed
 * by the enum's integer value. Nested records are read by calling the inner type's reader: Party
 * pulls in Doc and Activity, Lead pulls in Activity, and Pipeline pulls in PipelineColumn and then
 * Lead. Me also answers permission questions through can, and DayBookRow and TeamUser derive
 * display text from fields already read.
 */
#include "data/models.h"

namespace orv {

using namespace JsonRead;

namespace {
// The optional readers (IdName, LookupRef, CompanyRef) use this check so that an absent, null or
// non-object member gives none rather than a record filled with defaults.
bool isObject(const Json& value) { return value.is_object(); }
} // namespace

const DocKindInfo& info(DocKind kind) {
    // Rows must stay in the enum's declaration order (Invoice, Quotation, Bill), because the
    // lookup below indexes by the enum's integer value and does no other matching.
    static const DocKindInfo table[] = {
        {"/v1/invoices", "customer", "dueDate", "Invoice", "Sales & invoices"},
        {"/v1/quotations", "customer", "validUntil", "Quotation", "Quotations"},
        {"/v1/purchases", "supplier", "dueDate", "Purchase bill", "Purchases"},
    };
    // For example DocKind::Bill is 2, so it gets the third row: path "/v1/purchases", party member
    // "supplier" and due date member "dueDate".
    return table[int(kind)];
}

const ListKindInfo& info(ListKind kind) {
    // Rows follow ListKind's order: TaxRates, Units, ProductCategories, ExpenseCategories,
    // IncomeCategories. A new enumerator needs a row here in the same position.
    static const ListKindInfo table[] = {
        {"tax-rates", "Tax rates", "VAT, exempt, zero rated \u2026", "percent", 0xFFF2A33A},
        {"units", "Units", "Piece, box, kilogram \u2026", "straighten", 0xFF1A8A9E},
        {"product-categories", "Product categories", "Group products at the till", "category", 0xFF11677A},
        {"expense-categories", "Expense categories", "Rent, wages, transport \u2026", "receipt_long", 0xFFE5484D},
        {"income-categories", "Income categories", "Interest, commission \u2026", "savings", 0xFF22A06B},
    };
    return table[int(kind)];
}

// The name stays none when missing, while the id falls back to the integer reader's default, so an
// object without "id" still yields an IdName.
std::optional<IdName> IdName::from(const Json& value) {
    if (!isObject(value)) return std::nullopt;
    return IdName{integer(value, "id"), strOrNull(value, "name")};
}

// Delegates to fromJson so both entry points read the same members. fromJson alone is used where a
// value is always wanted, such as pipeline stages and lookup lists.
std::optional<LookupRef> LookupRef::from(const Json& value) {
    if (!isObject(value)) return std::nullopt;
    return fromJson(value);
}

LookupRef LookupRef::fromJson(const Json& map) { return LookupRef{str(map, "name"), strOrNull(map, "key")}; }

// isActive defaults to true, so a category whose answer omits the flag counts as active.
BizCategory BizCategory::fromJson(const Json& map) {
    return BizCategory{integer(map, "id"), str(map, "name"), strOrNull(map, "color"), flag(map, "isActive", true)};
}

// The currency falls back to "KES", the same default as the struct member and Container::currency.
Business Business::fromJson(const Json& map) {
    return Business{strOrNull(map, "name"), str(map, "currency", QStringLiteral("KES")), flag(map, "pricesIncludeTax"),
                    strOrNull(map, "brandColor")};
}

std::optional<CompanyRef> CompanyRef::from(const Json& value) {
    if (!isObject(value)) return std::nullopt;
    // entered is false unless the answer sets it to true.
    return CompanyRef{integer(value, "id"), str(value, "name"), flag(value, "entered")};
}

// The order of reads matters here: displayName falls back to userName and isOwner falls back to
// isAdministrator, so each of those must already be read. For example,
// {"userName":"x","isAdministrator":true} with no other members gives displayName "x" and isOwner
// true.
Me Me::fromJson(const Json& map) {
    Me me;
    me.userName = str(map, "userName");
    me.displayName = str(map, "displayName", me.userName);
    me.roles = strings(map, "roles");
    me.isAdministrator = flag(map, "isAdministrator");
    me.isOwner = flag(map, "isOwner", me.isAdministrator);
    me.isPlatformAdmin = flag(map, "isPlatformAdmin");
    // company stays none when the member is absent or not an object.
    me.company = CompanyRef::from(member(map, "company"));
    // Every member of the permissions object becomes an entry. A non-boolean value is stored as
    // false rather than skipped, so for an administrator it denies a permission that would
    // otherwise pass as unlisted.
    const Json permissions = obj(map, "permissions");
    for (auto it = permissions.begin(); it != permissions.end(); ++it)
        me.permissions.insert(qstr(it.key()), it.value().is_boolean() && it.value().get<bool>());
    me.business = Business::fromJson(obj(map, "business"));
    return me;
}

// Worked cases: an administrator with {"x": false} gets can("x") false and can("y") true, because
// "y" is not listed. A user without the administrator flag gets true only for an entry set to
// true. Being a platform administrator without the administrator flag gives no bypass.
bool Me::can(const QString& permission) const {
    if (isAdministrator && isPlatformAdmin) return true;
    const auto it = permissions.constFind(permission);
    if (it != permissions.constEnd() && it.value()) return true;
    if (isAdministrator) return it == permissions.constEnd();
    return false;
}

DocLine DocLine::fromJson(const Json& map) {
    DocLine line;
    line.description = str(map, "description");
    line.quantity = number(map, "quantity");
    // Purchase lines carry the price as "unitCost".
    line.unitPrice = numberOrNull(map, "unitPrice").value_or(number(map, "unitCost"));
    line.discountPercent = number(map, "discountPercent");
    line.taxPercent = number(map, "taxPercent");
    line.lineTotal = number(map, "lineTotal");
    return line;
}

Payment Payment::fromJson(const Json& map) {
    Payment p;
    p.code = str(map, "code");
    p.date = dateOrNull(map, "date");
    p.amount = number(map, "amount");
    p.paymentMode = LookupRef::from(member(map, "paymentMode"));
    // Reads "name" from the nested account object. A missing or non-object account leaves
    // accountName none.
    p.accountName = strOrNull(member(map, "account"), "name");
    p.reference = strOrNull(map, "reference");
    return p;
}

// The kind picks the member keys from the table, so a quotation's due date comes from "validUntil"
// and a bill's party from "supplier". The kind is stored from the caller's argument and is not
// read from the answer.
Doc Doc::fromJson(const Json& map, DocKind kind) {
    const DocKindInfo& k = info(kind);
    Doc d;
    d.kind = kind;
    d.id = integer(map, "id");
    d.code = str(map, "code");
    d.date = dateOrNull(map, "date");
    d.dueDate = dateOrNull(map, k.dueDateKey);
    const Json& party = member(map, k.partyKey);
    // partyId is none when the party member is not an object or has no id.
    d.partyId = party.is_object() ? intOrNull(party, "id") : std::nullopt;
    const OptString partyObjectName = party.is_object() ? strOrNull(party, "name") : std::nullopt;
    // Bills take the name only from the supplier object. Invoices and quotations prefer the
    // written "customerName". For example,
    // {"customerName":"Cash","customer":{"id":5,"name":"Shop"}} gives partyId 5 and partyName
    // "Cash".
    if (kind == DocKind::Bill) {
        d.partyName = partyObjectName;
    } else {
        const OptString written = strOrNull(map, "customerName");
        d.partyName = written ? written : partyObjectName;
    }
    d.status = LookupRef::from(member(map, "status"));
    d.subtotal = number(map, "subtotal");
    d.discountTotal = number(map, "discountTotal");
    d.taxTotal = number(map, "taxTotal");
    d.total = number(map, "total");
    d.amountPaid = number(map, "amountPaid");
    d.balance = number(map, "balance");
    d.isCashSale = flag(map, "isCashSale");
    d.notes = strOrNull(map, "notes");
    d.terms = strOrNull(map, "terms");
    d.lines = list(map, "lines", DocLine::fromJson);
    d.payments = list(map, "payments", Payment::fromJson);
    // Only the id of the nested convertedInvoice object is kept, and it is none when the member is
    // not an object.
    const Json& converted = member(map, "convertedInvoice");
    d.convertedInvoiceId = converted.is_object() ? intOrNull(converted, "id") : std::nullopt;
    return d;
}

// Captures the kind by value so the result fits list's one-argument reader, as in Party::fromJson
// for its invoices and bills.
std::function<Doc(const Json&)> Doc::reader(DocKind kind) {
    return [kind](const Json& map) { return fromJson(map, kind); };
}

Activity Activity::fromJson(const Json& map) {
    Activity a;
    a.id = integer(map, "id");
    a.subject = str(map, "subject");
    a.type = LookupRef::from(member(map, "type"));
    a.dueDate = dateOrNull(map, "dueDate");
    a.isDone = flag(map, "isDone");
    a.isOverdue = flag(map, "isOverdue");
    a.lead = IdName::from(member(map, "lead"));
    a.party = IdName::from(member(map, "party"));
    return a;
}

Party Party::fromJson(const Json& map) {
    Party p;
    p.id = integer(map, "id");
    p.name = str(map, "name");
    p.code = strOrNull(map, "code");
    p.type = LookupRef::from(member(map, "type"));
    p.phone = strOrNull(map, "phone");
    p.email = strOrNull(map, "email");
    p.city = strOrNull(map, "city");
    p.address = strOrNull(map, "address");
    p.balance = numberOrNull(map, "balance");
    p.notes = strOrNull(map, "notes");
    // Nested invoices are read as Invoice and bills as Bill, so each takes its due date and party
    // name from that kind's keys.
    p.invoices = list(map, "invoices", Doc::reader(DocKind::Invoice));
    p.bills = list(map, "bills", Doc::reader(DocKind::Bill));
    p.activities = list(map, "activities", Activity::fromJson);
    return p;
}

Product Product::fromJson(const Json& map) {
    Product p;
    p.id = integer(map, "id");
    p.name = str(map, "name");
    p.code = strOrNull(map, "code");
    p.barcode = strOrNull(map, "barcode");
    p.category = IdName::from(member(map, "category"));
    p.categoryColor = strOrNull(map, "categoryColor");
    const Json& unit = member(map, "unit"); // readers treat a non-object as empty
    // The abbreviation is preferred. The name is read only when the abbreviation is missing, and
    // both missing leaves unit none.
    p.unit = strOrNull(unit, "abbreviation");
    if (!p.unit) p.unit = strOrNull(unit, "name");
    p.isService = flag(map, "isService");
    // trackStock and isActive default to true when absent; isService and isLowStock default to
    // false.
    p.trackStock = flag(map, "trackStock", true);
    p.purchasePrice = number(map, "purchasePrice");
    p.salePrice = number(map, "salePrice");
    const Json& tax = member(map, "taxRate");
    // The tax percent is 0 when taxRate is not an object, and the rate reader's default when the
    // object lacks "rate".
    p.taxRate = tax.is_object() ? number(tax, "rate") : 0;
    p.reorderLevel = number(map, "reorderLevel");
    p.isActive = flag(map, "isActive", true);
    // onHand stays optional so a product with no stock figure can be told apart from one with zero
    // on hand.
    p.onHand = numberOrNull(map, "onHand");
    p.isLowStock = flag(map, "isLowStock");
    p.marginPercent = number(map, "marginPercent");
    p.description = strOrNull(map, "description");
    return p;
}

StockMove StockMove::fromJson(const Json& map) {
    // Aggregate initialisation follows the member order declared in models.h (date, type, code,
    // party, quantity, balance). Reordering either side would silently swap values of the same
    // type.
    return StockMove{dateOrNull(map, "date"), str(map, "type"),         strOrNull(map, "code"),
                     strOrNull(map, "party"), number(map, "quantity"), number(map, "balance")};
}

Account Account::fromJson(const Json& map) {
    // Arguments follow Account's declared member order. type is none when the member is not an
    // object, and balance is none when missing.
    return Account{integer(map, "id"),
                   str(map, "name"),
                   LookupRef::from(member(map, "type")),
                   strOrNull(map, "accountNumber"),
                   numberOrNull(map, "balance"),
                   flag(map, "isDefault")};
}

Spending Spending::fromJson(const Json& map) {
    // The order matches Spending's declared members, with category and paymentMode left none when
    // their members are not objects.
    return Spending{dateOrNull(map, "date"),           IdName::from(member(map, "category")),
                    strOrNull(map, "categoryColor"),   strOrNull(map, "description"),
                    number(map, "amount"),             LookupRef::from(member(map, "paymentMode"))};
}

DayBookRow DayBookRow::fromJson(const Json& map) {
    DayBookRow row;
    row.date = dateOrNull(map, "date");
    row.type = str(map, "type");
    row.id = integer(map, "id");
    row.code = strOrNull(map, "code");
    row.party = strOrNull(map, "party");
    row.description = strOrNull(map, "description");
    row.amount = number(map, "amount");
    // direction defaults to "none", matching the struct default.
    row.direction = str(map, "direction", QStringLiteral("none"));
    row.status = LookupRef::from(member(map, "status"));
    return row;
}

// Known types map to fixed English labels. Any other type, including an empty one, is returned
// unchanged, so "adjustment" is shown as "adjustment".
QString DayBookRow::label() const {
    static const QHash<QString, QString> labels{
        {QStringLiteral("sale"), QStringLiteral("Sale")},
        {QStringLiteral("paymentIn"), QStringLiteral("Payment in")},
        {QStringLiteral("purchase"), QStringLiteral("Purchase")},
        {QStringLiteral("paymentOut"), QStringLiteral("Payment out")},
        {QStringLiteral("expense"), QStringLiteral("Expense")},
        {QStringLiteral("income"), QStringLiteral("Income")},
        {QStringLiteral("return"), QStringLiteral("Return")},
        {QStringLiteral("transfer"), QStringLiteral("Transfer")},
    };
    return labels.value(type, type);
}

TrendPoint TrendPoint::fromJson(const Json& map) {
    // Each figure falls back to the number reader's default when its member is absent.
    return TrendPoint{str(map, "period"), number(map, "sales"), number(map, "expenses"), number(map, "profit")};
}

Lead Lead::fromJson(const Json& map) {
    Lead l;
    l.id = integer(map, "id");
    l.code = str(map, "code");
    l.title = str(map, "title");
    l.contactName = str(map, "contactName");
    l.companyName = strOrNull(map, "companyName");
    l.email = strOrNull(map, "email");
    l.phone = strOrNull(map, "phone");
    l.stage = LookupRef::from(member(map, "stage"));
    l.source = LookupRef::from(member(map, "source"));
    l.priority = LookupRef::from(member(map, "priority"));
    l.estimatedValue = number(map, "estimatedValue");
    l.probability = number(map, "probability");
    l.weightedValue = number(map, "weightedValue");
    l.expectedCloseDate = dateOrNull(map, "expectedCloseDate");
    // score is read as an integer. estimatedValue, probability and weightedValue are taken as
    // sent, and none is derived from the others here.
    l.score = integer(map, "score");
    l.notes = strOrNull(map, "notes");
    l.lostReason = strOrNull(map, "lostReason");
    l.convertedCustomer = IdName::from(member(map, "convertedCustomer"));
    l.activities = list(map, "activities", Activity::fromJson);
    l.insights = strings(map, "insights");
    return l;
}

PipelineColumn PipelineColumn::fromJson(const Json& map) {
    // Uses fromJson on obj instead of from, so the column always has a stage value.
    return PipelineColumn{LookupRef::fromJson(obj(map, "stage")), integer(map, "count"), number(map, "value"),
                          list(map, "leads", Lead::fromJson)};
}

Pipeline Pipeline::fromJson(const Json& map) {
    // summary is kept as the raw JSON object for callers to read by key.
    return Pipeline{list(map, "columns", PipelineColumn::fromJson), obj(map, "summary")};
}

// tone defaults to "info" when the member is absent.
Insight Insight::fromJson(const Json& map) { return Insight{str(map, "tone", QStringLiteral("info")), str(map, "text")}; }

// Accounts live inside the "cash" section. Without that section the result is an empty list rather
// than an error.
QList<Account> Dashboard::accounts() const {
    const auto c = cash();
    if (!c) return {};
    return list(*c, "accounts", Account::fromJson);
}

QList<Json> Dashboard::lowStock() const {
    // The identity reader keeps each entry as raw JSON, so callers read low-stock entries by key.
    return list(m_raw, "lowStock", [](const Json& e) { return e; });
}

TeamUser TeamUser::fromJson(const Json& map) {
    TeamUser u;
    u.oid = str(map, "oid");
    u.userName = str(map, "userName");
    u.firstName = strOrNull(map, "firstName");
    u.lastName = strOrNull(map, "lastName");
    u.jobTitle = strOrNull(map, "jobTitle");
    u.phone = strOrNull(map, "phone");
    // isActive defaults to true; companyId and lastSeen stay none when absent.
    u.isActive = flag(map, "isActive", true);
    u.roles = strings(map, "roles");
    u.companyId = intOrNull(map, "companyId");
    u.companyName = strOrNull(map, "companyName");
    u.lastSeen = dateOrNull(map, "lastSeen");
    return u;
}

// Non-blank first and last names are joined with one space, appended untrimmed. When both are
// missing or blank, the userName is returned up to its first '@', or whole if it has none. For
// example, userName "admin" with no names gives "admin".
QString TeamUser::displayName() const {
    QStringList parts;
    for (const OptString& part : {firstName, lastName})
        if (part && !part->trimmed().isEmpty()) parts.append(*part);
    const QString joined = parts.join(QLatin1Char(' '));
    if (!joined.isEmpty()) return joined;
    const qsizetype at = userName.indexOf(QLatin1Char('@'));
    return at < 0 ? userName : userName.left(at);
}

// Both the users and the role names come from the same answer object.
Team Team::fromJson(const Json& map) { return Team{list(map, "users", TeamUser::fromJson), strings(map, "roles")}; }

UserDeviceRow UserDeviceRow::fromJson(const Json& map) {
    // Arguments follow UserDeviceRow's declared member order. isBlocked defaults to false.
    return UserDeviceRow{integer(map, "id"),          strOrNull(map, "userName"), strOrNull(map, "deviceName"),
                         strOrNull(map, "platform"),  strOrNull(map, "appVersion"), dateOrNull(map, "lastSeen"),
                         flag(map, "isBlocked")};
}

} // namespace orv
