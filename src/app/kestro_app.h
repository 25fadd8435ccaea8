#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>

namespace orv {

class Container;
class AppRouter;

// The root of the app as QML sees it: the window title, the router, the theme (mode and whether
// the dark one shows), the quick-add entries. Feeds the error reporter on every auth change and
// keeps the sync controller alive.
class KestroApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString serverUrl READ serverUrl CONSTANT)
    Q_PROPERTY(QString themeMode READ themeMode WRITE setThemeMode NOTIFY themeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY themeChanged)
    Q_PROPERTY(QObject* router READ router CONSTANT)
    Q_PROPERTY(QVariantList quickAdd READ quickAdd NOTIFY userChanged)
    Q_PROPERTY(QString startPage MEMBER m_startPage CONSTANT)
public:
    explicit KestroApp(Container& container, QObject* parent = nullptr);
    ~KestroApp() override;

    QString title() const { return QStringLiteral("Orvanta: Business Suite"); }
    QString serverUrl() const;
    QString themeMode() const;
    void setThemeMode(const QString& mode);
    bool dark() const;
    QObject* router() const;
    QVariantList quickAdd() const;
    // For start-up checks and screenshots: shows this mode without storing it.
    void overrideTheme(const QString& mode);
    // For screenshots: a sign-in page to open over the login screen ("register", "forgot", "code").
    void setStartPage(const QString& page) { m_startPage = page; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void themeChanged();
    void userChanged();

private:
    Container& m_container;
    std::unique_ptr<AppRouter> m_router;
    QString m_override;
    QString m_startPage;
};

} // namespace orv
