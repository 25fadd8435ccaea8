#pragma once

#include "data/admin_models.h"
#include "data/api.h"
#include "data/models.h"

#include <QCoro/QCoroTask>
#include <memory>

namespace orv {

struct SignInResult {
    QString token;
    Me me;
};

struct ProductDetail {
    Product product;
    QList<StockMove> stockCard;
};

struct AccountsAnswer {
    QList<Account> items;
    double total = 0;
};

// Every server operation the app uses, by name: method, path, query keys and the record the
// answer is read into. Screens and state holders call these and never build paths themselves.
// (One exception: the platform console blocks a device of any business with a plain
// `Api::post` to "/v1/platform/devices/{id}/block", next to the console's other device code.)
// Every failure reaches the caller as the request layer's ApiException, except for `logout`.
class KestroApi {
public:
    explicit KestroApi(std::shared_ptr<Api> api) : m_api(std::move(api)) {}
    const std::shared_ptr<Api>& api() const { return m_api; }

    // The data as an object, or an empty object: an answer of the wrong shape reads as a
    // record of defaults instead of failing.
    static Json j(const Json& data) { return data.is_object() ? data : Json::object(); }

    // Sign-in and session. `device` is the device identity's JSON.
    QCoro::Task<SignInResult> login(const QString& email, const QString& password, const Json& device);
    QCoro::Task<Json> registerBusiness(const Json& fields); // "register" is a keyword
    QCoro::Task<SignInResult> verifyEmail(const QString& email, const QString& code, const Json& device);
    QCoro::Task<Json> sendCode(const QString& email, const QString& purpose);
    QCoro::Task<Json> resetPassword(const QString& email, const QString& code, const QString& password);
    QCoro::Task<Json> changePassword(const QString& currentPassword, const QString& newPassword);
    QCoro::Task<void> logout();
    QCoro::Task<Me> me();
    QCoro::Task<Json> signupInfo();

    // Dashboard and lookups.
    QCoro::Task<Dashboard> dashboard();
    std::optional<Dashboard> savedDashboard() const;
    QCoro::Task<Lookups> lookups();
    std::optional<Lookups> savedLookups() const;

    // Selling, documents and products.
    QCoro::Task<Doc> pos(const Json& body);
    QCoro::Task<ResultPage<Doc>> documents(DocKind kind, const QString& filter);
    QCoro::Task<Doc> document(DocKind kind, qint64 id);
    QCoro::Task<Doc> setStatus(DocKind kind, qint64 id, const QString& status);
    QCoro::Task<Doc> convertQuotation(qint64 id);
    QCoro::Task<ResultPage<Product>> products();
    QCoro::Task<ProductDetail> product(qint64 id);
    QCoro::Task<Product> saveProduct(std::optional<qint64> id, const Json& body);
    QCoro::Task<Json> adjustStock(const Json& body);

    // Customers and suppliers.
    QCoro::Task<ResultPage<Party>> parties(const QString& type);
    QCoro::Task<Party> party(qint64 id);
    QCoro::Task<Party> saveParty(std::optional<qint64> id, const Json& body);

    // Money.
    QCoro::Task<AccountsAnswer> accounts();
    QCoro::Task<ResultPage<Spending>> expenses(const QDateTime& from, const QDateTime& to);
    QCoro::Task<Json> saveExpense(const Json& body);
    QCoro::Task<Json> saveIncome(const Json& body);
    QCoro::Task<Json> receivePayment(const Json& body);
    QCoro::Task<Json> payOut(const Json& body);
    QCoro::Task<ResultPage<DayBookRow>> transactions(const QDateTime& from, const QDateTime& to, const QString& type);

    // Reports.
    QCoro::Task<Json> profitAndLoss(const QDateTime& from, const QDateTime& to);
    QCoro::Task<Json> aging(const QString& kind);
    QCoro::Task<Json> salesByProduct(const QDateTime& from, const QDateTime& to);
    QCoro::Task<QList<TrendPoint>> trend(const QDateTime& from, const QDateTime& to, const QString& by);

    // CRM.
    QCoro::Task<Pipeline> pipeline();
    QCoro::Task<Lead> lead(qint64 id);
    QCoro::Task<Lead> saveLead(std::optional<qint64> id, const Json& body);
    QCoro::Task<Lead> moveLead(qint64 id, const QString& stage, const std::optional<QString>& lostReason);
    QCoro::Task<Party> convertLead(qint64 id);
    QCoro::Task<ResultPage<Activity>> activities();
    QCoro::Task<Json> saveActivity(std::optional<qint64> id, const Json& body);

    // SMS to expenses (rows and settings are kept as the server's objects).
    QCoro::Task<Json> uploadSms(const Json& messages);
    QCoro::Task<ResultPage<Json>> smsMessages(const QString& status = QStringLiteral("pending"),
                                              const std::optional<QString>& q = std::nullopt,
                                              const std::optional<QDateTime>& from = std::nullopt,
                                              const std::optional<QDateTime>& to = std::nullopt, int perPage = 200);
    QCoro::Task<Json> postSms(qint64 id, const Json& body);
    QCoro::Task<Json> ignoreSms(qint64 id);
    QCoro::Task<Json> recategorizeSms(qint64 id, qint64 categoryId);
    QCoro::Task<Json> bulkSms(const QList<qint64>& ids, const QString& action, const Json& categories);
    QCoro::Task<QList<Json>> smsSenders();
    QCoro::Task<Json> saveSmsSender(std::optional<qint64> id, const Json& body);
    QCoro::Task<Json> deleteSmsSender(qint64 id);
    QCoro::Task<QList<Json>> smsRules();
    QCoro::Task<Json> saveSmsRule(std::optional<qint64> id, const Json& body);
    QCoro::Task<Json> deleteSmsRule(qint64 id);

    // Business settings.
    QCoro::Task<Json> dataSummary();
    QCoro::Task<Json> exportData(const std::optional<QDateTime>& since, bool images);
    QCoro::Task<Json> importData(const Json& file, bool dryRun = false);
    QCoro::Task<QList<ListRow>> listRows(ListKind kind);
    QCoro::Task<Json> saveListRow(ListKind kind, std::optional<qint64> id, const Json& body);
    QCoro::Task<Json> deleteListRow(ListKind kind, qint64 id);
    QCoro::Task<Team> team();
    QCoro::Task<Team> saveUser(const std::optional<QString>& oid, const Json& body);
    QCoro::Task<QList<UserDeviceRow>> devices();
    QCoro::Task<Json> blockDevice(qint64 id, bool blocked);

    // Platform console.
    QCoro::Task<PlatformStats> platformStats();
    QCoro::Task<QList<PlatformCompany>> platformCompanies(const QString& q);
    QCoro::Task<PlatformCompany> platformCompany(qint64 id);
    QCoro::Task<PlatformCompany> createCompany(const Json& body);
    QCoro::Task<PlatformCompany> updateCompany(qint64 id, const Json& body);
    QCoro::Task<PlatformCompany> addCompanyAdmin(qint64 id, const Json& body);
    QCoro::Task<Me> enterCompany(qint64 id);
    QCoro::Task<Me> leaveCompany();
    QCoro::Task<Team> platformUsers(const QString& status);
    QCoro::Task<Json> platformSaveUser(const std::optional<QString>& oid, const Json& body);
    QCoro::Task<Json> platformSettings();
    QCoro::Task<Json> savePlatformSettings(const Json& body);

private:
    // Creates when there is no id (POST to the collection), edits otherwise (PUT to the record).
    QCoro::Task<Json> save(const QString& collection, const std::optional<QString>& id, const Json& body);

    std::shared_ptr<Api> m_api;
};

} // namespace orv
