#pragma once

#include "core/state/holder.h"
#include "data/models.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>

namespace orv {

class Container;

// "Choose customer": the first page of customers searched on the device; "New" creates one and
// returns it straight away.
class PartyPickerViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(QVariantList parties READ parties NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
public:
    explicit PartyPickerViewModel(QObject* parent = nullptr);

    QString search() const { return m_search; }
    void setSearch(const QString& text);
    QVariantList parties() const;
    bool loading() const;
    QString error() const;

    Q_INVOKABLE void choose(qint64 id);
    Q_INVOKABLE void createNew();
    Q_INVOKABLE void retry();

signals:
    void changed();
    // The page closes with the chosen party.
    void closed(const QVariant& party);

private:
    Container& m_container;
    Watch m_parties;
    QString m_search;
};

// Creates or changes a party. Given the party (or nothing) and the type its opener asks for.
class PartyFormViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant party READ party WRITE setParty NOTIFY changed)
    Q_PROPERTY(QString openerType MEMBER m_openerType NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString type MEMBER m_type NOTIFY changed)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY changed)
    Q_PROPERTY(QString phone MEMBER m_phone NOTIFY changed)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY changed)
    Q_PROPERTY(QString city MEMBER m_city NOTIFY changed)
    Q_PROPERTY(QString address MEMBER m_address NOTIFY changed)
    Q_PROPERTY(QString notes MEMBER m_notes NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    explicit PartyFormViewModel(QObject* parent = nullptr);

    QVariant party() const;
    void setParty(const QVariant& party);
    QString title() const;
    bool isNew() const { return !m_party.has_value(); }
    bool busy() const { return m_busy; }

    void classBegin() override {}
    void componentComplete() override;
    // Without QML: fills the fields as the page would when it opens.
    void start() { componentComplete(); }

    Q_INVOKABLE void save();

signals:
    void changed();
    void toast(const QString& text);
    void closed(const QVariant& party);

private:
    Container& m_container;
    std::optional<Party> m_party;
    QString m_openerType = QStringLiteral("customer");
    QString m_type, m_name, m_phone, m_email, m_city, m_address, m_notes;
    bool m_busy = false;
};

} // namespace orv
