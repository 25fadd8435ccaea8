/*
 * Maps each named server operation onto Api's get, post, put or del, with its path and query, and
 * reads the answer into a model record. Every method returns a coroutine built by readAs, which
 * awaits the Api task and then applies a reader lambda from asObject, asRecord, asList or asPage.
 * Query values set to null or empty text are dropped by Api::clean before sending and before the
 * cache key is built, so optional filters can be written as null. Bodies of changes are not
 * cleaned, so nulls and booleans in them go out as they are. The request layer's caching and
 * offline queueing decide from the path alone which of these calls can be served offline or
 * queued.
 */
#include "data/kestro_api.h"

#include "core/utils/formatters.h"

namespace orv {
namespace {

// Reads the answer of `task` with `read`. Kept free of `this`: the request layer keeps itself
// alive across the wait, and the catalogue object may be gone by the time the answer comes.
template <typename Read>
auto readAs(QCoro::Task<Json> task, Read read) -> QCoro::Task<std::invoke_result_t<Read, const Json&>> {
    // Only the moved-in task and the copied reader live in this frame, so nothing here touches the
    // KestroApi after the wait.
    const Json data = co_await std::move(task);
    co_return read(data);
}

auto asObject() {
    // A non-object answer reads as an empty object, not as a failure.
    return [](const Json& data) { return KestroApi::j(data); };
}

template <typename F> auto asRecord(F fromJson) {
    return [fromJson](const Json& data) { return fromJson(KestroApi::j(data)); };
}

// The objects of an array answer; anything else reads as an empty list.
template <typename F> auto asList(F fromJson) {
    return [fromJson](const Json& data) {
        QList<std::invoke_result_t<F, const Json&>> out;
        // Non-object elements are skipped, so [ {..}, 3, {..} ] gives two records.
        if (!data.is_array()) return out;
        for (const Json& element : data)
            if (element.is_object()) out.append(fromJson(element));
        return out;
    };
}

template <typename T, typename F> auto asPage(F fromJson) {
    // The answer object is handed to ResultPage with the element reader. The page's own fields
    // come from the same object.
    return [fromJson](const Json& data) { return ResultPage<T>::fromJson(KestroApi::j(data), fromJson); };
}

SignInResult signIn(const Json& data) {
    const Json map = KestroApi::j(data);
    // A missing token or "me" entry reads through JsonRead's defaults rather than throwing.
    return SignInResult{JsonRead::str(map, "token"), Me::fromJson(JsonRead::obj(map, "me"))};
}

Json withDevice(Json body, const Json& device) {
    // Device keys overwrite body keys with the same name, so a device entry called "client" would
    // replace "mobile". A non-object device adds nothing.
    if (device.is_object())
        for (auto it = device.begin(); it != device.end(); ++it) body[it.key()] = it.value();
    return body;
}

Json dateValue(const QDateTime& d) { return sstr(Fmt::iso(d)); }

QString id(qint64 value) { return QString::number(value); }

// Keeps the server's object as is, for lists and pages kept as raw JSON.
const auto identity = [](const Json& e) { return e; };

} // namespace

QCoro::Task<Json> KestroApi::save(const QString& collection, const std::optional<QString>& recordId, const Json& body) {
    // An empty string id still counts as present and produces a PUT to "collection/".
    if (!recordId) return m_api->post(collection, body);
    return m_api->put(collection + QLatin1Char('/') + *recordId, body);
}

// ---- Sign-in and session ----

QCoro::Task<SignInResult> KestroApi::login(const QString& email, const QString& password, const Json& device) {
    // The email is trimmed and the password is sent exactly as typed.
    Json body{{"email", sstr(email.trimmed())}, {"password", sstr(password)}, {"client", "mobile"}};
    // "/v1/auth/" paths are never queued, so an offline sign-in fails with the network
    // ApiException.
    return readAs(m_api->post(QStringLiteral("/v1/auth/login"), withDevice(std::move(body), device)), signIn);
}

QCoro::Task<Json> KestroApi::registerBusiness(const Json& fields) {
    Json body{{"client", "mobile"}};
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) body[it.key()] = it.value();
    return readAs(m_api->post(QStringLiteral("/v1/auth/register"), body), asObject());
}

QCoro::Task<SignInResult> KestroApi::verifyEmail(const QString& email, const QString& code, const Json& device) {
    Json body{{"email", sstr(email.trimmed())}, {"code", sstr(code.trimmed())}, {"client", "mobile"}};
    return readAs(m_api->post(QStringLiteral("/v1/auth/verify-email"), withDevice(std::move(body), device)), signIn);
}

QCoro::Task<Json> KestroApi::sendCode(const QString& email, const QString& purpose) {
    // Any purpose other than "reset", an empty one included, goes to resend-code. The purpose is
    // sent in the body either way.
    const QString path = purpose == u"reset" ? QStringLiteral("/v1/auth/forgot-password")
                                             : QStringLiteral("/v1/auth/resend-code");
    return readAs(m_api->post(path, Json{{"email", sstr(email.trimmed())}, {"purpose", sstr(purpose)}}), asObject());
}

QCoro::Task<Json> KestroApi::resetPassword(const QString& email, const QString& code, const QString& password) {
    return m_api->post(QStringLiteral("/v1/auth/reset-password"),
                       Json{{"email", sstr(email.trimmed())}, {"code", sstr(code.trimmed())}, {"password", sstr(password)}});
}

QCoro::Task<Json> KestroApi::changePassword(const QString& currentPassword, const QString& newPassword) {
    return m_api->post(QStringLiteral("/v1/auth/change-password"),
                       Json{{"currentPassword", sstr(currentPassword)}, {"newPassword", sstr(newPassword)}});
}

QCoro::Task<void> KestroApi::logout() {
    // A local copy of the Api pointer keeps it alive through the wait even if this KestroApi is
    // destroyed meanwhile.
    auto api = m_api;
    try {
        co_await api->post(QStringLiteral("/v1/auth/logout"));
    } catch (...) {
        // Signing out goes on locally whatever the server says.
    }
}

QCoro::Task<Me> KestroApi::me() {
    // The null "refresh" value is dropped by clean, so the request has no query and is cached
    // under the bare "/v1/auth/me".
    return readAs(m_api->get(QStringLiteral("/v1/auth/me"), Json{{"refresh", nullptr}}), asRecord(Me::fromJson));
}

QCoro::Task<Json> KestroApi::signupInfo() { return readAs(m_api->get(QStringLiteral("/v1/auth/signup")), asObject()); }

// ---- Dashboard and lookups ----

QCoro::Task<Dashboard> KestroApi::dashboard() {
    // dashboard sends no query, so its answer is cached under the bare path that savedDashboard
    // reads.
    return readAs(m_api->get(QStringLiteral("/v1/dashboard")), [](const Json& d) { return Dashboard(j(d)); });
}

std::optional<Dashboard> KestroApi::savedDashboard() const {
    const auto cached = m_api->saved(QStringLiteral("/v1/dashboard"));
    // Only an object answer counts as a saved dashboard; anything else means none was saved.
    if (!cached || !cached->is_object()) return std::nullopt;
    return Dashboard(*cached);
}

QCoro::Task<Lookups> KestroApi::lookups() {
    return readAs(m_api->get(QStringLiteral("/v1/settings/lookups")), [](const Json& d) { return Lookups(j(d)); });
}

std::optional<Lookups> KestroApi::savedLookups() const {
    const auto cached = m_api->saved(QStringLiteral("/v1/settings/lookups"));
    // Same as savedDashboard: the read sends no query, so the bare-path lookup finds it.
    if (!cached || !cached->is_object()) return std::nullopt;
    return Lookups(*cached);
}

// ---- Selling, documents and products ----

QCoro::Task<Doc> KestroApi::pos(const Json& body) {
    // "/v1/sales/pos" is queueable. Offline, the sale is stored and the caller gets the queued
    // ApiException instead of a Doc.
    return readAs(m_api->post(QStringLiteral("/v1/sales/pos"), body), asRecord(Doc::reader(DocKind::Invoice)));
}

QCoro::Task<ResultPage<Doc>> KestroApi::documents(DocKind kind, const QString& filter) {
    // filter "" sends no status or open value. "open" sends open=1. Any other text is sent as
    // status. After clean and sorting, "open" gives the key suffix "?open=1&page=1&perPage=30",
    // and "X" gives "?page=1&perPage=30&status=X".
    const bool open = filter == u"open";
    const Json query{{"q", nullptr},
                     {"status", filter.isEmpty() || open ? Json() : Json(sstr(filter))},
                     {"open", open ? Json(1) : Json()},
                     {"page", 1},
                     {"perPage", 30}};
    return readAs(m_api->get(path(kind), query), asPage<Doc>(Doc::reader(kind)));
}

QCoro::Task<Doc> KestroApi::document(DocKind kind, qint64 docId) {
    // No query, so the record is cached under "path/id" and can be served offline once it has been
    // read.
    return readAs(m_api->get(path(kind) + QLatin1Char('/') + id(docId)), asRecord(Doc::reader(kind)));
}

QCoro::Task<Doc> KestroApi::setStatus(DocKind kind, qint64 docId, const QString& status) {
    return readAs(m_api->post(path(kind) + QLatin1Char('/') + id(docId) + QStringLiteral("/status"),
                              Json{{"status", sstr(status)}}),
                  asRecord(Doc::reader(kind)));
}

QCoro::Task<Doc> KestroApi::convertQuotation(qint64 quotationId) {
    // The answer is read as an invoice, whatever the kind of the quotation's own record.
    return readAs(m_api->post(QStringLiteral("/v1/quotations/%1/convert").arg(quotationId)),
                  asRecord(Doc::reader(DocKind::Invoice)));
}

QCoro::Task<ResultPage<Product>> KestroApi::products() {
    // The three null filters are dropped, so this read is cached as
    // "/v1/products?page=1&perPage=200".
    const Json query{{"q", nullptr}, {"categoryId", nullptr}, {"lowStock", nullptr}, {"page", 1}, {"perPage", 200}};
    return readAs(m_api->get(QStringLiteral("/v1/products"), query), asPage<Product>(Product::fromJson));
}

QCoro::Task<ProductDetail> KestroApi::product(qint64 productId) {
    return readAs(m_api->get(QStringLiteral("/v1/products/%1").arg(productId)), [](const Json& d) {
        const Json map = j(d);
        // The product and its stock card come from the same answer object. A missing "stockCard"
        // reads through JsonRead::list.
        return ProductDetail{Product::fromJson(map), JsonRead::list(map, "stockCard", StockMove::fromJson)};
    });
}

QCoro::Task<Product> KestroApi::saveProduct(std::optional<qint64> productId, const Json& body) {
    // The numeric id becomes the path segment. With no id, save posts a new product to the
    // collection.
    return readAs(save(QStringLiteral("/v1/products"), productId ? std::optional(id(*productId)) : std::nullopt, body),
                  asRecord(Product::fromJson));
}

QCoro::Task<Json> KestroApi::adjustStock(const Json& body) {
    // The body goes through as given. Offline it is queued like any other change outside auth and
    // data.
    return m_api->post(QStringLiteral("/v1/stock/adjustments"), body);
}

// ---- Customers and suppliers ----

QCoro::Task<ResultPage<Party>> KestroApi::parties(const QString& type) {
    // An empty type is dropped by clean, and so is the null "owing" filter. A type T gives the key
    // suffix "?page=1&perPage=50&type=T".
    const Json query{{"type", sstr(type)}, {"q", nullptr}, {"owing", nullptr}, {"page", 1}, {"perPage", 50}};
    return readAs(m_api->get(QStringLiteral("/v1/parties"), query), asPage<Party>(Party::fromJson));
}

QCoro::Task<Party> KestroApi::party(qint64 partyId) {
    return readAs(m_api->get(QStringLiteral("/v1/parties/%1").arg(partyId)), asRecord(Party::fromJson));
}

QCoro::Task<Party> KestroApi::saveParty(std::optional<qint64> partyId, const Json& body) {
    return readAs(save(QStringLiteral("/v1/parties"), partyId ? std::optional(id(*partyId)) : std::nullopt, body),
                  asRecord(Party::fromJson));
}

// ---- Money ----

QCoro::Task<AccountsAnswer> KestroApi::accounts() {
    return readAs(m_api->get(QStringLiteral("/v1/accounts")), [](const Json& d) {
        const Json map = j(d);
        // The items and total come from the same answer object. A missing total reads as
        // JsonRead::number's default.
        return AccountsAnswer{JsonRead::list(map, "items", Account::fromJson), JsonRead::number(map, "total")};
    });
}

QCoro::Task<ResultPage<Spending>> KestroApi::expenses(const QDateTime& from, const QDateTime& to) {
    // Both dates are part of the cache key, so an offline fallback finds an answer only for a
    // range already read with the exact same timestamps.
    const Json query{{"from", dateValue(from)}, {"to", dateValue(to)}, {"page", 1}, {"perPage", 40}};
    return readAs(m_api->get(QStringLiteral("/v1/expenses"), query), asPage<Spending>(Spending::fromJson));
}

// The income, payment-in and payment-out posts below follow the same pattern: body as given,
// queued when offline.
QCoro::Task<Json> KestroApi::saveExpense(const Json& body) { return m_api->post(QStringLiteral("/v1/expenses"), body); }

QCoro::Task<Json> KestroApi::saveIncome(const Json& body) { return m_api->post(QStringLiteral("/v1/incomes"), body); }

QCoro::Task<Json> KestroApi::receivePayment(const Json& body) {
    return m_api->post(QStringLiteral("/v1/payments-in"), body);
}

QCoro::Task<Json> KestroApi::payOut(const Json& body) { return m_api->post(QStringLiteral("/v1/payments-out"), body); }

QCoro::Task<ResultPage<DayBookRow>> KestroApi::transactions(const QDateTime& from, const QDateTime& to,
                                                             const QString& type) {
    // An empty type is dropped by clean, so the request then lists every type of row.
    const Json query{{"from", dateValue(from)}, {"to", dateValue(to)}, {"type", sstr(type)},
                     {"q", nullptr},            {"page", 1},           {"perPage", 40}};
    return readAs(m_api->get(QStringLiteral("/v1/transactions"), query), asPage<DayBookRow>(DayBookRow::fromJson));
}

// ---- Reports ----

QCoro::Task<Json> KestroApi::profitAndLoss(const QDateTime& from, const QDateTime& to) {
    // The report stays raw JSON: any object is returned, and any non-object becomes an empty
    // object.
    return readAs(m_api->get(QStringLiteral("/v1/reports/profit-and-loss"),
                             Json{{"from", dateValue(from)}, {"to", dateValue(to)}}),
                  asObject());
}

QCoro::Task<Json> KestroApi::aging(const QString& kind) {
    // An empty kind is dropped by clean, so the request then goes out with no query.
    return readAs(m_api->get(QStringLiteral("/v1/reports/aging"), Json{{"kind", sstr(kind)}}), asObject());
}

QCoro::Task<Json> KestroApi::salesByProduct(const QDateTime& from, const QDateTime& to) {
    return readAs(m_api->get(QStringLiteral("/v1/reports/sales-by-product"),
                             Json{{"from", dateValue(from)}, {"to", dateValue(to)}}),
                  asObject());
}

QCoro::Task<QList<TrendPoint>> KestroApi::trend(const QDateTime& from, const QDateTime& to, const QString& by) {
    // Points that are not objects are skipped by asList, and a non-array answer gives an empty
    // list.
    return readAs(m_api->get(QStringLiteral("/v1/reports/trend"),
                             Json{{"from", dateValue(from)}, {"to", dateValue(to)}, {"by", sstr(by)}}),
                  asList(TrendPoint::fromJson));
}

// ---- CRM ----

QCoro::Task<Pipeline> KestroApi::pipeline() {
    return readAs(m_api->get(QStringLiteral("/v1/crm/pipeline")), asRecord(Pipeline::fromJson));
}

QCoro::Task<Lead> KestroApi::lead(qint64 leadId) {
    return readAs(m_api->get(QStringLiteral("/v1/crm/leads/%1").arg(leadId)), asRecord(Lead::fromJson));
}

QCoro::Task<Lead> KestroApi::saveLead(std::optional<qint64> leadId, const Json& body) {
    return readAs(save(QStringLiteral("/v1/crm/leads"), leadId ? std::optional(id(*leadId)) : std::nullopt, body),
                  asRecord(Lead::fromJson));
}

QCoro::Task<Lead> KestroApi::moveLead(qint64 leadId, const QString& stage, const std::optional<QString>& lostReason) {
    // This is a body, not a query, so no lostReason still sends "lostReason": null instead of
    // leaving the key out.
    const Json body{{"stage", sstr(stage)}, {"lostReason", lostReason ? Json(sstr(*lostReason)) : Json()}};
    return readAs(m_api->post(QStringLiteral("/v1/crm/leads/%1/move").arg(leadId), body), asRecord(Lead::fromJson));
}

QCoro::Task<Party> KestroApi::convertLead(qint64 leadId) {
    return readAs(m_api->post(QStringLiteral("/v1/crm/leads/%1/convert").arg(leadId)), asRecord(Party::fromJson));
}

QCoro::Task<ResultPage<Activity>> KestroApi::activities() {
    // Unlike the other list reads, there is no "page" key. "done" is 0, which clean keeps; the two
    // nulls are dropped.
    const Json query{{"done", 0}, {"due", nullptr}, {"mine", nullptr}, {"perPage", 100}};
    return readAs(m_api->get(QStringLiteral("/v1/crm/activities"), query), asPage<Activity>(Activity::fromJson));
}

QCoro::Task<Json> KestroApi::saveActivity(std::optional<qint64> activityId, const Json& body) {
    return save(QStringLiteral("/v1/crm/activities"), activityId ? std::optional(id(*activityId)) : std::nullopt,
                body);
}

// ---- SMS to expenses ----

QCoro::Task<Json> KestroApi::uploadSms(const Json& messages) {
    // The messages are sent under a "messages" key. Paths under "/v1/sms/" are queueable like the
    // rest.
    return readAs(m_api->post(QStringLiteral("/v1/sms/messages"), Json{{"messages", messages}}), asObject());
}

QCoro::Task<ResultPage<Json>> KestroApi::smsMessages(const QString& status, const std::optional<QString>& q,
                                                     const std::optional<QDateTime>& from,
                                                     const std::optional<QDateTime>& to, int perPage) {
    // Each unset optional becomes null and is dropped by clean, and so is an empty status. With
    // defaults only, the key suffix is "?perPage=200&status=pending".
    const Json query{{"status", sstr(status)},
                     {"q", q ? Json(sstr(*q)) : Json()},
                     {"from", from ? dateValue(*from) : Json()},
                     {"to", to ? dateValue(*to) : Json()},
                     {"perPage", perPage}};
    return readAs(m_api->get(QStringLiteral("/v1/sms/messages"), query), asPage<Json>(identity));
}

QCoro::Task<Json> KestroApi::postSms(qint64 smsId, const Json& body) {
    return m_api->post(QStringLiteral("/v1/sms/messages/%1/post").arg(smsId), body);
}

QCoro::Task<Json> KestroApi::ignoreSms(qint64 smsId) {
    return m_api->post(QStringLiteral("/v1/sms/messages/%1/ignore").arg(smsId));
}

QCoro::Task<Json> KestroApi::recategorizeSms(qint64 smsId, qint64 categoryId) {
    return readAs(m_api->post(QStringLiteral("/v1/sms/messages/%1/category").arg(smsId), Json{{"categoryId", categoryId}}),
                  asObject());
}

QCoro::Task<Json> KestroApi::bulkSms(const QList<qint64>& ids, const QString& action, const Json& categories) {
    Json list = Json::array();
    for (qint64 v : ids) list.push_back(v);
    // A non-object categories value is replaced by an empty object, so the body always has an
    // object there.
    const Json body{{"ids", list}, {"action", sstr(action)}, {"categories", categories.is_object() ? categories : Json::object()}};
    return readAs(m_api->post(QStringLiteral("/v1/sms/messages/bulk"), body), asObject());
}

QCoro::Task<QList<Json>> KestroApi::smsSenders() {
    // Senders and rules stay raw objects; non-object entries are skipped.
    return readAs(m_api->get(QStringLiteral("/v1/sms/senders")), asList(identity));
}

QCoro::Task<Json> KestroApi::saveSmsSender(std::optional<qint64> senderId, const Json& body) {
    return save(QStringLiteral("/v1/sms/senders"), senderId ? std::optional(id(*senderId)) : std::nullopt, body);
}

QCoro::Task<Json> KestroApi::deleteSmsSender(qint64 senderId) {
    // Offline, the delete is queued with a null body and is later replayed without a body.
    return m_api->del(QStringLiteral("/v1/sms/senders/%1").arg(senderId));
}

QCoro::Task<QList<Json>> KestroApi::smsRules() {
    return readAs(m_api->get(QStringLiteral("/v1/sms/rules")), asList(identity));
}

QCoro::Task<Json> KestroApi::saveSmsRule(std::optional<qint64> ruleId, const Json& body) {
    return save(QStringLiteral("/v1/sms/rules"), ruleId ? std::optional(id(*ruleId)) : std::nullopt, body);
}

QCoro::Task<Json> KestroApi::deleteSmsRule(qint64 ruleId) {
    return m_api->del(QStringLiteral("/v1/sms/rules/%1").arg(ruleId));
}

// ---- Business settings ----

QCoro::Task<Json> KestroApi::dataSummary() { return readAs(m_api->get(QStringLiteral("/v1/data")), asObject()); }

QCoro::Task<Json> KestroApi::exportData(const std::optional<QDateTime>& since, bool images) {
    // since is converted to UTC ISO text with milliseconds. clean turns the images boolean into 1
    // or 0 in the query.
    const Json query{{"since", since ? Json(sstr(since->toUTC().toString(Qt::ISODateWithMs))) : Json()},
                     {"images", images}};
    return readAs(m_api->get(QStringLiteral("/v1/data/export"), query), asObject());
}

QCoro::Task<Json> KestroApi::importData(const Json& file, bool dryRun) {
    // dryRun stays a JSON boolean, since bodies are not cleaned. Import is under "/v1/data/" and
    // is never queued.
    return readAs(m_api->post(QStringLiteral("/v1/data/import"), Json{{"file", file}, {"dryRun", dryRun}}), asObject());
}

QCoro::Task<QList<ListRow>> KestroApi::listRows(ListKind kind) {
    return readAs(m_api->get(QStringLiteral("/v1/settings/") + segment(kind)), asList(ListRow::fromJson));
}

QCoro::Task<Json> KestroApi::saveListRow(ListKind kind, std::optional<qint64> rowId, const Json& body) {
    // The segment for the kind picks both the collection to post to and the record to put to.
    return save(QStringLiteral("/v1/settings/") + segment(kind), rowId ? std::optional(id(*rowId)) : std::nullopt,
                body);
}

QCoro::Task<Json> KestroApi::deleteListRow(ListKind kind, qint64 rowId) {
    // Both values are filled by chained arg calls, the segment first and then the row id.
    return m_api->del(QStringLiteral("/v1/settings/%1/%2").arg(segment(kind)).arg(rowId));
}

QCoro::Task<Team> KestroApi::team() {
    return readAs(m_api->get(QStringLiteral("/v1/settings/users")), asRecord(Team::fromJson));
}

QCoro::Task<Team> KestroApi::saveUser(const std::optional<QString>& oid, const Json& body) {
    // The string id is passed straight through, so an empty string still means an edit.
    return readAs(save(QStringLiteral("/v1/settings/users"), oid, body), asRecord(Team::fromJson));
}

QCoro::Task<QList<UserDeviceRow>> KestroApi::devices() {
    return readAs(m_api->get(QStringLiteral("/v1/settings/devices")), asList(UserDeviceRow::fromJson));
}

QCoro::Task<Json> KestroApi::blockDevice(qint64 deviceId, bool blocked) {
    // blocked is sent as a JSON boolean in the body, not as 1 or 0.
    return m_api->post(QStringLiteral("/v1/settings/devices/%1/block").arg(deviceId), Json{{"blocked", blocked}});
}

// ---- Platform console ----

QCoro::Task<PlatformStats> KestroApi::platformStats() {
    // Every company read below builds its model from the answer object, or from an empty object
    // when the answer is not one.
    return readAs(m_api->get(QStringLiteral("/v1/platform/stats")), [](const Json& d) { return PlatformStats(j(d)); });
}

QCoro::Task<QList<PlatformCompany>> KestroApi::platformCompanies(const QString& q) {
    // An empty q is dropped by clean, so the list is then cached under the bare path.
    return readAs(m_api->get(QStringLiteral("/v1/platform/companies"), Json{{"q", sstr(q)}}),
                  asList([](const Json& e) { return PlatformCompany(e); }));
}

QCoro::Task<PlatformCompany> KestroApi::platformCompany(qint64 companyId) {
    return readAs(m_api->get(QStringLiteral("/v1/platform/companies/%1").arg(companyId)),
                  [](const Json& d) { return PlatformCompany(j(d)); });
}

QCoro::Task<PlatformCompany> KestroApi::createCompany(const Json& body) {
    return readAs(m_api->post(QStringLiteral("/v1/platform/companies"), body),
                  [](const Json& d) { return PlatformCompany(j(d)); });
}

QCoro::Task<PlatformCompany> KestroApi::updateCompany(qint64 companyId, const Json& body) {
    return readAs(m_api->put(QStringLiteral("/v1/platform/companies/%1").arg(companyId), body),
                  [](const Json& d) { return PlatformCompany(j(d)); });
}

QCoro::Task<PlatformCompany> KestroApi::addCompanyAdmin(qint64 companyId, const Json& body) {
    return readAs(m_api->post(QStringLiteral("/v1/platform/companies/%1/admins").arg(companyId), body),
                  [](const Json& d) { return PlatformCompany(j(d)); });
}

QCoro::Task<Me> KestroApi::enterCompany(qint64 companyId) {
    // Entering and leaving a company both answer with the signed-in user record.
    return readAs(m_api->post(QStringLiteral("/v1/platform/companies/%1/enter").arg(companyId)),
                  asRecord(Me::fromJson));
}

QCoro::Task<Me> KestroApi::leaveCompany() {
    return readAs(m_api->post(QStringLiteral("/v1/platform/leave")), asRecord(Me::fromJson));
}

QCoro::Task<Team> KestroApi::platformUsers(const QString& status) {
    // companyId and q are always dropped, so only status, when not empty, reaches the server and
    // the cache key.
    const Json query{{"companyId", nullptr}, {"q", nullptr}, {"status", sstr(status)}};
    return readAs(m_api->get(QStringLiteral("/v1/platform/users"), query), asRecord(Team::fromJson));
}

QCoro::Task<Json> KestroApi::platformSaveUser(const std::optional<QString>& oid, const Json& body) {
    return save(QStringLiteral("/v1/platform/users"), oid, body);
}

QCoro::Task<Json> KestroApi::platformSettings() {
    return readAs(m_api->get(QStringLiteral("/v1/platform/settings")), asObject());
}

QCoro::Task<Json> KestroApi::savePlatformSettings(const Json& body) {
    // A PUT outside auth and data, so offline the settings change is queued and reported with the
    // queued ApiException.
    return readAs(m_api->put(QStringLiteral("/v1/platform/settings"), body), asObject());
}

} // namespace orv
