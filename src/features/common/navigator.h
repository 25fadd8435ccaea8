#pragma once

#include <QObject>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVariantMap>
#include <QCoro/QCoroTask>

namespace orv {

// How view-models open pages, sheets and confirmation dialogs and wait for what they give back.
// The view-model asks; whoever hosts the screens (the QML shell, or a test) shows the page by its
// name and answers the ticket when it closes. A page that closes without a value answers an
// invalid QVariant.
class Navigator : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A full page over the shell, its bar included; `fullscreen` rises from the bottom with a
    // close control (forms for new records).
    QCoro::Task<QVariant> openPage(QString page, QVariantMap properties = {}, bool fullscreen = false);
    // A modal bottom sheet, kept above the keyboard.
    QCoro::Task<QVariant> openSheet(QString sheet, QVariantMap properties = {});
    // Yes/no: "Cancel" and a filled `action` button (red when destructive). Dismissing is no.
    QCoro::Task<bool> confirm(QString title, QString action = QStringLiteral("Delete"), bool destructive = true,
                              QString message = {});

    // Opens a page from a view without waiting for what it gives back.
    Q_INVOKABLE void show(const QString& page, const QVariantMap& properties = {}, bool fullscreen = false) {
        emit pageRequested(++m_next, page, properties, fullscreen);
    }

    // The host's answer for a ticket; later answers for the same ticket are ignored.
    Q_INVOKABLE void answer(int ticket, const QVariant& value);
    int waiting() const { return int(m_waiting.size()); }

signals:
    void pageRequested(int ticket, const QString& page, const QVariantMap& properties, bool fullscreen);
    void sheetRequested(int ticket, const QString& sheet, const QVariantMap& properties);
    void confirmRequested(int ticket, const QString& title, const QString& message, const QString& action,
                          bool destructive);
    void answered(int ticket);

private:
    QCoro::Task<QVariant> wait(int ticket);
    int m_next = 0;
    QHash<int, QVariant> m_answers;
    QSet<int> m_waiting;
};

} // namespace orv
