/*
 * Turns each request to show a page, sheet or confirmation into a numbered ticket, emits it for
 * the host, and suspends the caller until answer() stores a value for that ticket. m_next counts
 * tickets, m_waiting holds tickets still expecting an answer, and m_answers holds values that have
 * arrived but that wait() has not yet taken.
 */
#include "features/common/navigator.h"

#include "core/state/holder.h"

#include <QPointer>

namespace orv {

QCoro::Task<QVariant> Navigator::wait(int ticket) {
    // The QPointer lets the loop notice the navigator being destroyed while suspended; the caller
    // then gets an invalid QVariant.
    QPointer<Navigator> self(this);
    // The host may answer synchronously inside the request signal (tests do).
    while (self && !m_answers.contains(ticket))
        if (!co_await nextSignal(self.data(), &Navigator::answered)) break;
    if (!self) co_return QVariant();
    // Dropping the ticket from m_waiting makes any later answer() for it a no-op.
    m_waiting.remove(ticket);
    co_return m_answers.take(ticket);
}

QCoro::Task<QVariant> Navigator::openPage(QString page, QVariantMap properties, bool fullscreen) {
    // The ticket is registered before the signal, so a host that answers inside pageRequested
    // finds it waiting.
    const int ticket = ++m_next;
    m_waiting.insert(ticket);
    emit pageRequested(ticket, page, properties, fullscreen);
    co_return co_await wait(ticket);
}

QCoro::Task<QVariant> Navigator::openSheet(QString sheet, QVariantMap properties) {
    const int ticket = ++m_next;
    m_waiting.insert(ticket);
    emit sheetRequested(ticket, sheet, properties);
    co_return co_await wait(ticket);
}

QCoro::Task<bool> Navigator::confirm(QString title, QString action, bool destructive, QString message) {
    const int ticket = ++m_next;
    m_waiting.insert(ticket);
    emit confirmRequested(ticket, title, message, action, destructive);
    const QVariant yes = co_await wait(ticket);
    co_return yes.toBool();
}

void Navigator::answer(int ticket, const QVariant& value) {
    // Tickets from show() never enter m_waiting, so answers to them are dropped here.
    if (!m_waiting.contains(ticket) || m_answers.contains(ticket)) return;
    m_answers.insert(ticket, value);
    emit answered(ticket);
}

} // namespace orv
