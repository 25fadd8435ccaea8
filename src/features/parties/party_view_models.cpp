/*
 * Holds two QML view-models around parties: a picker over the cached customer list and a form that
 * creates or edits one party. The picker reads the container's customer holder on every property
 * read and re-emits its changed signal; choosing or creating a party ends in closed(party). The
 * form fills its fields once QML has set its properties, and save() posts the body, invalidates
 * the cached party lists and closes with the saved party.
 */
#include "features/parties/party_view_models.h"

#include "app/app_services.h"
#include "core/error_reporter.h"
#include "data/providers.h"
#include "features/common/attempt.h"
#include "features/common/navigator.h"
#include "features/parties/party_logic.h"

#include <QPointer>

namespace orv {
namespace {
const QString kCustomer = QStringLiteral("customer");
}

// ---- Picker ------------------------------------------------------------------------------------

PartyPickerViewModel::PartyPickerViewModel(QObject* parent)
    : QObject(parent), m_container(AppServices::container()), m_parties(&m_container.parties(kCustomer)) {
    // Holder changes re-emit as changed, refreshing every property of the picker at once.
    connect(&m_container.parties(kCustomer), &HolderBase::changed, this, &PartyPickerViewModel::changed);
}

void PartyPickerViewModel::setSearch(const QString& text) {
    // Lowered once here, because partyPasses expects a lower-case search.
    m_search = text.toLower();
    emit changed();
}

QVariantList PartyPickerViewModel::parties() const {
    QVariantList out;
    const auto& state = m_container.parties(kCustomer).peek();
    // With no loaded value, the list is empty; loading and error tell the view why.
    if (!state.value) return out;
    const QString currency = m_container.currency();
    for (const Party& p : *state.value)
        if (partyPasses(p, m_search)) out.append(partyTile(p, currency));
    return out;
}

bool PartyPickerViewModel::loading() const { return m_container.parties(kCustomer).peek().firstLoad(); }
QString PartyPickerViewModel::error() const { return m_container.parties(kCustomer).peek().errorText(); }

void PartyPickerViewModel::choose(qint64 id) {
    const auto& state = m_container.parties(kCustomer).peek();
    if (!state.value) return;
    for (const Party& p : *state.value)
        if (p.id == id) return emit closed(QVariant::fromValue(p));
}

void PartyPickerViewModel::createNew() {
    QVariantMap properties;
    properties.insert(QStringLiteral("openerType"), kCustomer);
    ErrorReporter::detach([](QPointer<PartyPickerViewModel> vm, QVariantMap properties) -> QCoro::Task<void> {
        // Opens the form fullscreen as a new customer. Only a returned Party closes the picker, so
        // a form closed without saving leaves the picker open.
        const QVariant party = co_await AppServices::navigator().openPage(QStringLiteral("PartyForm"), properties, true);
        // A customer made here is the one the cashier wanted: no second tap.
        if (vm && party.canConvert<Party>()) emit vm->closed(party);
    }(this, properties));
}

void PartyPickerViewModel::retry() { m_container.parties(kCustomer).invalidate(); }

// ---- Form --------------------------------------------------------------------------------------

PartyFormViewModel::PartyFormViewModel(QObject* parent) : QObject(parent), m_container(AppServices::container()) {}

QVariant PartyFormViewModel::party() const { return m_party ? QVariant::fromValue(*m_party) : QVariant(); }

void PartyFormViewModel::setParty(const QVariant& party) {
    // Anything that is not a Party clears the party, which turns the form into a new one.
    if (party.canConvert<Party>()) m_party = party.value<Party>();
    else m_party.reset();
    emit changed();
}

void PartyFormViewModel::componentComplete() {
    // Runs after QML has set party and openerType, so the order of those assignments does not
    // matter. An existing party's own non-empty type wins over the opener's.
    m_type = partyFormType(m_party, m_openerType);
    if (m_party) {
        const auto text = [](const OptString& s) { return s.value_or(QString()); };
        m_name = m_party->name;
        m_phone = text(m_party->phone);
        m_email = text(m_party->email);
        m_city = text(m_party->city);
        m_address = text(m_party->address);
        m_notes = text(m_party->notes);
    }
    emit changed();
}

// Before componentComplete, m_type is empty, so the title falls back to the opener's type.
QString PartyFormViewModel::title() const { return partyFormTitle(m_party, m_type.isEmpty() ? m_openerType : m_type); }

void PartyFormViewModel::save() {
    if (m_busy) return;
    const PartyFields fields{m_name, m_type, m_phone, m_email, m_city, m_address, m_notes};
    if (const auto problem = partyProblem(fields)) return emit toast(*problem);
    m_busy = true;
    emit changed();
    // The id is captured by value now, so it is fixed for the whole request.
    const std::optional<qint64> id = m_party ? std::optional<qint64>(m_party->id) : std::nullopt;
    ErrorReporter::detach([](QPointer<PartyFormViewModel> vm, std::optional<qint64> id, Json body) -> QCoro::Task<void> {
        // vm is used here before any await, while save() is still on the stack; after the await,
        // it is checked before use.
        Container& c = vm->m_container;
        AttemptFeedback feedback;
        feedback.toast = [vm](const QString& t) { emit vm->toast(t); };
        feedback.close = [vm] { emit vm->closed(QVariant()); };
        const auto saved = co_await attempt<Party>(vm.data(), c.api()->saveParty(id, body), feedback);
        if (!vm) co_return;
        vm->m_busy = false;
        emit vm->changed();
        if (!saved) co_return;
        // Cached party lists are invalidated only after a successful save.
        c.invalidateParties();
        emit vm->closed(QVariant::fromValue(*saved));
    }(this, id, partyBody(fields)));
}

} // namespace orv
