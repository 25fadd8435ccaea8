#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace orv {

class Container;

// The More tab: who is signed in, the theme, the sync row and sheet, password and sign-out.
class MoreViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString displayName READ displayName NOTIFY userChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)
    Q_PROPERTY(QStringList roles READ roles NOTIFY userChanged)
    Q_PROPERTY(QString syncTitle READ syncTitle NOTIFY syncChanged)
    Q_PROPERTY(QString syncSubtitle READ syncSubtitle NOTIFY syncChanged)
    Q_PROPERTY(QString syncedText READ syncedText NOTIFY syncChanged)
    Q_PROPERTY(QString syncIcon READ syncIcon NOTIFY syncChanged)
    Q_PROPERTY(bool syncAttention READ syncAttention NOTIFY syncChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncChanged)
    Q_PROPERTY(QVariantList queue READ queue NOTIFY syncChanged)
    Q_PROPERTY(bool passwordBusy READ passwordBusy NOTIFY passwordChanged)
    Q_PROPERTY(QVariantList businessEntries READ businessEntries NOTIFY userChanged)
    Q_PROPERTY(QVariantList settingsEntries READ settingsEntries NOTIFY userChanged)
    Q_PROPERTY(bool isPlatformAdmin READ isPlatformAdmin NOTIFY userChanged)
    Q_PROPERTY(QString workingIn READ workingIn NOTIFY userChanged)
public:
    explicit MoreViewModel(QObject* parent = nullptr);

    QString displayName() const;
    QString userName() const;
    QStringList roles() const;
    QString syncTitle() const;
    QString syncSubtitle() const;
    QString syncedText() const;
    QString syncIcon() const;
    bool syncAttention() const;
    bool syncing() const;
    QVariantList queue() const;
    bool passwordBusy() const { return m_passwordBusy; }
    QVariantList businessEntries() const;
    QVariantList settingsEntries() const;
    bool isPlatformAdmin() const;
    // "Working in {company}", for an administrator inside a business.
    QString workingIn() const;

    Q_INVOKABLE void syncNow();
    // Asks "Discard this change?" with the server's reason, then drops the refused change.
    Q_INVOKABLE void discard(const QString& key);
    // Asks "Sign out?", then signs out.
    Q_INVOKABLE void signOut();
    // The administrator goes back to the console.
    Q_INVOKABLE void leaveCompany();
    Q_INVOKABLE void showTour();
    // Checks locally, then asks the server; emits toast and, on success, passwordChanged(true).
    Q_INVOKABLE void changePassword(const QString& current, const QString& next, const QString& confirmation);

signals:
    void userChanged();
    void syncChanged();
    void passwordChanged();
    void toast(const QString& text);
    void passwordSaved();

private:
    Container& m_container;
    bool m_passwordBusy = false;
};

} // namespace orv
