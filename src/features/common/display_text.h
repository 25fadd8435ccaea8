#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace orv {

// Signed amount text: "in" → "+KES 250.00", "out" → "−KES 250.00" (U+2212), else no sign.
QString signedAmount(const QString& moneyText, const QString& direction);

// The three parts a large amount is set in: the currency prefix with its space, the whole
// part, and the decimals from the last "." on.
struct AmountParts {
    QString prefix;
    QString whole;
    QString decimals;
};
AmountParts splitAmount(const QString& moneyText);

// Formatting for QML pieces, in the signed-in business's currency.
class DisplayFormat : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString money(double amount, bool compact = false) const;
    Q_INVOKABLE QString amount(double amount, const QString& direction) const;
    Q_INVOKABLE QVariantMap bigAmount(double amount) const;
    Q_INVOKABLE QColor statusColor(const QString& key) const;
    Q_INVOKABLE QColor labelColor(const QString& text) const;
    Q_INVOKABLE QString initials(const QString& name) const;
};

} // namespace orv
