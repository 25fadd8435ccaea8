/*
 * Keeps one user's offline data in the preferences store, under keys that start with
 * "offline:<scope>:". It holds three things: cached read answers, capped through an ordered index;
 * a JSON array of queued changes; and the time of the last sync. QueuedChange converts to and from
 * JSON and builds its sync-sheet label from its path and method. Every queue rewrite runs inside a
 * preferences transaction. enqueue appends to the stored array directly when every element is well
 * formed, and otherwise falls back to queue() then saveQueue(). Text that fails to decode is
 * reported, and a damaged queue is also copied aside under a "quarantine:" key named by its SHA-1
 * digest.
 */
#include "data/sync/offline_store.h"

#include "core/device/device_identity.h"
#include "core/error_reporter.h"
#include "core/platform/clock.h"
#include "core/storage/preferences.h"

#include <QCryptographicHash>
#include <QHash>
#include <algorithm>

namespace orv {
namespace {

// Parses with exceptions off, so malformed text yields a discarded value and becomes no value
// instead of throwing.
std::optional<Json> decode(const std::string& utf8) {
    Json parsed = Json::parse(utf8, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

void reportCorrupt(const QString& what, const QString& key) {
    ErrorReporter::detach(ErrorReporter::report(QStringLiteral("CorruptOfflineData"),
                                                QStringLiteral("%1 under %2 does not decode").arg(what, key)));
}

// The keys are what label() leaves of a path once it drops "v1" and numeric segments; the table is
// built once, on first call.
const QHash<QString, QString>& nouns() {
    static const QHash<QString, QString> table{
        {QStringLiteral("sales/pos"), QStringLiteral("sale")},
        {QStringLiteral("invoices"), QStringLiteral("invoice")},
        {QStringLiteral("quotations"), QStringLiteral("quotation")},
        {QStringLiteral("purchases"), QStringLiteral("purchase bill")},
        {QStringLiteral("payments-in"), QStringLiteral("payment received")},
        {QStringLiteral("payments-out"), QStringLiteral("supplier payment")},
        {QStringLiteral("returns"), QStringLiteral("return")},
        {QStringLiteral("expenses"), QStringLiteral("expense")},
        {QStringLiteral("incomes"), QStringLiteral("income")},
        {QStringLiteral("transfers"), QStringLiteral("transfer")},
        {QStringLiteral("products"), QStringLiteral("product")},
        {QStringLiteral("parties"), QStringLiteral("customer or supplier")},
        {QStringLiteral("stock/adjustments"), QStringLiteral("stock adjustment")},
        {QStringLiteral("crm/leads"), QStringLiteral("lead")},
        {QStringLiteral("crm/activities"), QStringLiteral("activity")},
    };
    return table;
}

// A segment counts as an id only if the whole of it parses as a 64-bit integer: "42" does, "42a"
// does not.
bool wholeNumber(const QString& segment) {
    bool ok = false;
    segment.toLongLong(&ok);
    return ok;
}

} // namespace

// Converts to local time and writes no zone; milliseconds always take three digits, which is what
// fromJson's exact parse expects.
QString localIso(const QDateTime& moment) {
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QueuedChange> QueuedChange::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    auto text = [&](const char* name) -> std::optional<QString> {
        const auto it = json.find(name);
        if (it == json.end() || !it->is_string()) return std::nullopt;
        return qstr(it->get<std::string>());
    };
    // All three are required; any one that is missing or not a string rejects the whole record.
    auto key = text("key"), method = text("method"), path = text("path");
    if (!key || !method || !path) return std::nullopt;
    QueuedChange change;
    change.key = *key;
    change.method = *method;
    change.path = *path;
    const auto body = json.find("body");
    // A missing body reads as JSON null, the same value a DELETE carries.
    change.body = body != json.end() ? *body : Json();
    const auto at = json.find("queuedAt");
    std::optional<QDateTime> queuedAt;
    if (at != json.end() && at->is_string()) {
        const QString text = qstr(at->get<std::string>());
        const QDateTime exact = QDateTime::fromString(text, Qt::ISODateWithMs);
        queuedAt = exact.isValid() ? std::optional<QDateTime>(exact) : JsonRead::parseDate(text);
    }
    change.queuedAt = queuedAt.value_or(now());
    // An error that is missing, null or not a string reads as none, so a null written by toJson
    // round-trips to no error.
    change.error = text("error");
    return change;
}

Json QueuedChange::toJson() const {
    return Json{{"key", sstr(key)},
                {"method", sstr(method)},
                {"path", sstr(path)},
                {"body", body},
                {"queuedAt", sstr(localIso(queuedAt))},
                {"error", error ? Json(sstr(*error)) : Json()}};
}

// Example: POST "/v1/sales/pos/17" splits into "v1", "sales", "pos" and "17", keeps "sales/pos",
// and becomes "New sale". An unlisted "v1/price-lists" gives "price lists", and a path left empty
// gives "change".
QString QueuedChange::label() const {
    QStringList kept;
    for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (segment != u"v1" && !wholeNumber(segment)) kept.append(segment);
    const QString joined = kept.join(QLatin1Char('/'));
    QString noun = nouns().value(joined);
    if (noun.isEmpty())
        noun = kept.isEmpty() ? QStringLiteral("change") : QString(kept.last()).replace(QLatin1Char('-'), QLatin1Char(' '));
    // Only DELETE and PUT have their own verbs; POST and any other method read as "New".
    const QString verb = method == u"DELETE" ? QStringLiteral("Delete")
                         : method == u"PUT"  ? QStringLiteral("Update")
                                             : QStringLiteral("New");
    return verb + QLatin1Char(' ') + noun;
}

// Returns a marked copy and leaves this change as it was.
QueuedChange QueuedChange::withError(const QString& message) const {
    QueuedChange out = *this;
    out.error = message;
    return out;
}

// The scope is the trimmed, lower-cased user name, so " Shop1 " and "shop1" share one store.
OfflineStore::OfflineStore(Preferences& prefs, const QString& userName)
    : m_prefs(&prefs), m_scope(userName.trimmed().toLower()) {}

QString OfflineStore::cachePrefix() const { return QStringLiteral("offline:%1:get:").arg(m_scope); }
QString OfflineStore::indexKey() const { return QStringLiteral("offline:%1:index").arg(m_scope); }
QString OfflineStore::queueKey() const { return QStringLiteral("offline:%1:queue").arg(m_scope); }
QString OfflineStore::lastSyncKey() const { return QStringLiteral("offline:%1:lastSync").arg(m_scope); }

// A missing key returns no value without a report; only text that is present but undecodable is
// reported.
std::optional<Json> OfflineStore::answer(const QString& requestKey) const {
    const QString key = cachePrefix() + requestKey;
    const auto text = m_prefs->getUtf8(key);
    if (!text) return std::nullopt;
    auto value = decode(*text);
    if (!value) reportCorrupt(QStringLiteral("A cached answer"), key);
    return value;
}

void OfflineStore::saveAnswer(const QString& requestKey, const Json& value) {
    const QString prefix = cachePrefix();
    // One transaction: the answer, the index and any answer dropped from it land together.
    m_prefs->transaction([&] {
        m_prefs->setUtf8(prefix + requestKey, value.dump());
        QStringList index = m_prefs->getStringList(indexKey()).value_or(QStringList());
        // Removing the key before appending moves a re-saved answer to the end instead of listing
        // it twice, so a re-save never grows the index.
        index.removeAll(requestKey);
        index.append(requestKey);
        while (index.size() > maxAnswers) m_prefs->remove(prefix + index.takeFirst());
        m_prefs->setStringList(indexKey(), index);
    });
}

QList<QueuedChange> OfflineStore::queue() const {
    QList<QueuedChange> out;
    const auto text = m_prefs->getUtf8(queueKey());
    if (!text) return out;
    const auto decoded = decode(*text);
    // The queue counts as damaged if it is undecodable, not an array, or holds an object that
    // fromJson rejects; non-object elements are skipped without counting as damage.
    bool intact = decoded && decoded->is_array();
    if (decoded && decoded->is_array()) {
        out.reserve(qsizetype(decoded->size()));
        for (const auto& element : *decoded) {
            if (!element.is_object()) continue;
            if (auto change = QueuedChange::fromJson(element)) out.append(std::move(*change));
            else intact = false;
        }
    }
    if (!intact) {
        // Keep the stored text where no rewrite of the queue (and no sign-out) can reach it,
        // once per distinct text, so that what it held can still be recovered.
        const QByteArray digest =
            QCryptographicHash::hash(QByteArrayView(text->data(), qsizetype(text->size())), QCryptographicHash::Sha1)
                .toHex();
        // The quarantine key lies outside the "offline:" prefix, so clear() never removes it.
        // Naming it by digest means each distinct damaged text is stored and reported once, even
        // though queue() is read on every sync.
        const QString aside = QStringLiteral("quarantine:%1:queue:%2").arg(m_scope, QString::fromLatin1(digest));
        if (!m_prefs->contains(aside)) {
            m_prefs->setUtf8(aside, *text);
            reportCorrupt(QStringLiteral("The queue of changes"), queueKey());
        }
    }
    return out;
}

// Replaces the whole stored array and opens no transaction of its own; updateQueue and enqueue
// call it inside theirs.
void OfflineStore::saveQueue(const QList<QueuedChange>& changes) {
    Json array = Json::array();
    for (const auto& change : changes) array.push_back(change.toJson());
    m_prefs->setUtf8(queueKey(), array.dump());
}

QList<QueuedChange> OfflineStore::updateQueue(
    const std::function<QList<QueuedChange>(QList<QueuedChange>)>& change) {
    QList<QueuedChange> result;
    m_prefs->transaction([&] {
        // The callback receives the queue as stored at this moment, not a copy read earlier.
        result = change(queue());
        saveQueue(result);
    });
    return result;
}

void OfflineStore::enqueue(const QueuedChange& change) {
    // The common case appends to the stored array as it is, without reading every change into
    // a record and back: a sale queued behind a thousand others costs one parse and one write.
    m_prefs->transaction([&] {
        const auto text = m_prefs->getUtf8(queueKey());
        // No stored text starts the queue as an empty array; text that does not decode leaves this
        // empty and takes the fallback path.
        std::optional<Json> stored = text ? decode(*text) : std::optional<Json>(Json::array());
        // Checks the same three required fields that fromJson checks; non-objects pass because
        // queue() skips them anyway.
        auto wellFormed = [](const Json& e) {
            if (!e.is_object()) return true; // skipped by readers, harmless
            for (const char* name : {"key", "method", "path"}) {
                const auto it = e.find(name);
                if (it == e.end() || !it->is_string()) return false;
            }
            return true;
        };
        if (stored && stored->is_array() && std::all_of(stored->begin(), stored->end(), wellFormed)) {
            stored->push_back(change.toJson());
            m_prefs->setUtf8(queueKey(), stored->dump());
            return;
        }
        // Damaged: queue() keeps the stored text aside and reports it; go on with what decodes.
        QList<QueuedChange> current = queue();
        current.append(change);
        saveQueue(current);
    });
}

std::optional<QDateTime> OfflineStore::lastSync() const {
    const auto text = m_prefs->getString(lastSyncKey());
    if (!text) return std::nullopt;
    // Parses strictly in the format markSynced writes; anything else reads as never synced.
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return parsed;
}

void OfflineStore::markSynced() { m_prefs->setString(lastSyncKey(), localIso(now())); }

// Every key of this scope shares this prefix, so one call removes answers, index, queue and last
// sync.
void OfflineStore::clear() { m_prefs->removePrefix(QStringLiteral("offline:%1:").arg(m_scope)); }

QString OfflineStore::newKey() { return randomHexKey(); }

} // namespace orv
