/*
 * Holds the party screens' stateless logic: filtering by search, building tile maps, choosing form
 * titles and types, building the save body and the local check. The view-models call these and
 * keep only the state.
 */
#include "features/parties/party_logic.h"

#include "core/utils/formatters.h"

namespace orv {

bool partyPasses(const Party& party, const QString& search) {
    if (search.isEmpty()) return true;
    // Only the name is lowered and the phone is matched as stored. A missing phone becomes empty
    // text, which matches only the empty search handled above.
    return party.name.toLower().contains(search) || party.phone.value_or(QString()).contains(search);
}

QVariantMap partyTile(const Party& party, const QString& currency) {
    QStringList where;
    if (party.phone && !party.phone->isEmpty()) where << *party.phone;
    if (party.city && !party.city->isEmpty()) where << *party.city;
    // Phone and city are joined by a middle dot. With neither, the subtitle is the party code, or
    // empty text if there is no code.
    const QString subtitle = where.isEmpty() ? party.code.value_or(QString()) : where.join(QStringLiteral(" \u00B7 "));
    // Only a positive balance counts as owing; isSupplier decides whether the note says the user
    // owes or is owed.
    const bool owing = party.balance && *party.balance > 0;
    QString note;
    if (owing) note = party.isSupplier() ? QStringLiteral("You owe") : QStringLiteral("Owes you");
    return {{"id", party.id},
            {"title", party.name},
            {"subtitle", subtitle},
            {"balance", party.balance ? Fmt::money(currency, *party.balance) : QString()},
            {"owing", owing},
            {"note", note}};
}

QString partyFormTitle(const std::optional<Party>& party, const QString& typeKey) {
    if (party) return QStringLiteral("Edit %1").arg(party->name);
    return typeKey == u"supplier" ? QStringLiteral("New supplier") : QStringLiteral("New customer");
}

QString partyFormType(const std::optional<Party>& party, const QString& openerType) {
    if (party && party->type && party->type->key && !party->type->key->isEmpty()) return *party->type->key;
    return openerType;
}

Json partyBody(const PartyFields& f) {
    // Text fields are trimmed, but the type is sent as given.
    const auto t = [](const QString& s) { return s.trimmed().toStdString(); };
    Json body = Json::object();
    body["name"] = t(f.name);
    body["type"] = f.type.toStdString();
    body["phone"] = t(f.phone);
    body["email"] = t(f.email);
    body["city"] = t(f.city);
    body["address"] = t(f.address);
    body["notes"] = t(f.notes);
    return body;
}

std::optional<QString> partyProblem(const PartyFields& fields) {
    if (fields.name.trimmed().isEmpty()) return QStringLiteral("Enter a name.");
    return std::nullopt;
}

} // namespace orv
