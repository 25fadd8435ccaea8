/*
 * Formats money and colours for display. Amounts are formatted by Fmt in the container's currency,
 * then either get a sign for their direction or are split into prefix, whole and decimals for
 * large display. Colours and initials are passed on to AppColors and Fmt.
 */
#include "features/common/display_text.h"

#include "app/app_services.h"
#include "core/theme/app_colors.h"
#include "core/utils/formatters.h"
#include "data/providers.h"

namespace orv {

QString signedAmount(const QString& moneyText, const QString& direction) {
    if (direction == u"in") return QStringLiteral("+") + moneyText;
    // Uses the Unicode minus sign rather than a hyphen; any other direction leaves the text
    // unsigned.
    if (direction == u"out") return QStringLiteral("\u2212") + moneyText;
    return moneyText;
}

// Splits at the first space and then at the last dot: "KES 1,234.50" gives "KES ", "1,234" and
// ".50". Without a space the prefix is empty, and without a dot the decimals are empty.
AmountParts splitAmount(const QString& moneyText) {
    AmountParts parts;
    QString rest = moneyText;
    const qsizetype space = rest.indexOf(QLatin1Char(' '));
    if (space >= 0) {
        parts.prefix = rest.left(space + 1);
        rest = rest.mid(space + 1);
    }
    const qsizetype dot = rest.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        parts.decimals = rest.mid(dot);
        rest = rest.left(dot);
    }
    parts.whole = rest;
    return parts;
}

// Before the app services are ready, a fixed currency code is used.
static QString currency() { return AppServices::ready() ? AppServices::container().currency() : QStringLiteral("KES"); }

QString DisplayFormat::money(double amount, bool compact) const {
    return compact ? Fmt::moneyCompact(currency(), amount) : Fmt::money(currency(), amount);
}

QString DisplayFormat::amount(double value, const QString& direction) const {
    return signedAmount(Fmt::money(currency(), value), direction);
}

QVariantMap DisplayFormat::bigAmount(double amount) const {
    const AmountParts p = splitAmount(Fmt::money(currency(), amount));
    return {{"prefix", p.prefix}, {"whole", p.whole}, {"decimals", p.decimals}};
}

QColor DisplayFormat::statusColor(const QString& key) const {
    // An empty key is passed as none.
    return AppColors::forStatus(key.isEmpty() ? std::nullopt : std::optional<QString>(key));
}
QColor DisplayFormat::labelColor(const QString& text) const { return AppColors::forLabel(text); }
QString DisplayFormat::initials(const QString& name) const { return Fmt::initials(name); }

} // namespace orv
