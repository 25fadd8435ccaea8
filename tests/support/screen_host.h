#pragma once

#include "app/app_services.h"
#include "features/common/navigator.h"

#include <QObject>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace orv::test {

// Stands where the QML shell stands: records every page, sheet and confirmation a view-model
// opens and answers it at once, as the test says (by default pages close with nothing and
// confirmations are accepted).
class ScreenHost {
public:
    struct Shown {
        QString kind; // "page", "sheet" or "confirm"
        QString name; // the page or sheet, or the confirmation's title
        QVariantMap properties;
        bool fullscreen = false;
    };

    std::vector<Shown> shown;
    std::function<QVariant(const Shown&)> reply = [](const Shown& s) {
        return s.kind == "confirm" ? QVariant(true) : QVariant();
    };

    ScreenHost() {
        Navigator& nav = AppServices::navigator();
        m_connections = {
            QObject::connect(&nav, &Navigator::pageRequested, &nav,
                             [this](int t, const QString& page, const QVariantMap& props, bool full) {
                                 answer(t, {"page", page, props, full});
                             }),
            QObject::connect(&nav, &Navigator::sheetRequested, &nav,
                             [this](int t, const QString& sheet, const QVariantMap& props) { answer(t, {"sheet", sheet, props}); }),
            QObject::connect(&nav, &Navigator::confirmRequested, &nav,
                             [this](int t, const QString& title, const QString& message, const QString& action, bool destructive) {
                                 answer(t, {"confirm", title, {{"message", message}, {"action", action}, {"destructive", destructive}}});
                             }),
        };
    }
    ~ScreenHost() {
        for (const auto& c : m_connections) QObject::disconnect(c);
    }
    ScreenHost(const ScreenHost&) = delete;
    ScreenHost& operator=(const ScreenHost&) = delete;

    size_t count(const QString& kind) const {
        size_t n = 0;
        for (const Shown& s : shown) n += s.kind == kind;
        return n;
    }

private:
    void answer(int ticket, Shown s) {
        shown.push_back(s);
        AppServices::navigator().answer(ticket, reply(shown.back()));
    }
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace orv::test
