#pragma once

#include <QObject>
#include <QString>

namespace orv {

class Container;

// The root of the app as QML sees it: the window title, the server in use and the theme mode.
// It grows into the router's host with the shell.
class KestroApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString serverUrl READ serverUrl CONSTANT)
    Q_PROPERTY(QString themeMode READ themeMode NOTIFY themeModeChanged)
public:
    explicit KestroApp(Container& container, QObject* parent = nullptr);

    QString title() const { return QStringLiteral("Orvanta: Business Suite"); }
    QString serverUrl() const;
    QString themeMode() const;

signals:
    void themeModeChanged();

private:
    Container& m_container;
};

} // namespace orv
