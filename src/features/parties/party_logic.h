#pragma once

#include "core/utils/json.h"
#include "data/models.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace orv {

// The search of every party list: everything passes an empty search; otherwise the name in lower
// case or the phone must contain it. `search` is already in lower case.
bool partyPasses(const Party& party, const QString& search);

// What a party tile shows, ready for the view: title, subtitle, balance (empty when the party
// has none), whether it is owed (red), and the note under it.
QVariantMap partyTile(const Party& party, const QString& currency);

// "New customer" / "New supplier" / "Edit {name}".
QString partyFormTitle(const std::optional<Party>& party, const QString& typeKey);

// The type a form starts with: the party's own, else the one its opener gave.
QString partyFormType(const std::optional<Party>& party, const QString& openerType);

struct PartyFields {
    QString name, type, phone, email, city, address, notes;
};

// The save body: every field trimmed, empty ones as empty text, in the order the server reads.
Json partyBody(const PartyFields& fields);

// The local check before saving.
std::optional<QString> partyProblem(const PartyFields& fields);

} // namespace orv
