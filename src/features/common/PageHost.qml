import QtQuick
import QtQuick.Controls
import Orvanta

// Shows what view-models ask the Navigator for: pages over the whole shell (its bar included),
// bottom sheets and confirmations; answers each request when it closes.
Item {
    id: host
    property var registry: ({})     // page or sheet name → Component
    readonly property int depth: pages.depth

    function openPage(ticket, name, properties, fullscreen) {
        const component = registry[name]
        if (!component) { console.warn("no page named", name); Navigator.answer(ticket, undefined); return }
        const props = Object.assign({ closable: true, fullscreen: fullscreen }, properties)
        const item = pages.push(component, props, StackView.PushTransition)
        const finish = value => Navigator.answer(ticket, value)
        item.closeRequested.connect(value => {
            const index = item.StackView.index
            if (index <= 0) pages.clear(StackView.PopTransition)
            else pages.pop(pages.get(index - 1))
            finish(value)
        })
        item.StackView.removed.connect(() => finish(item.result))
    }
    function openSheet(ticket, name, properties) {
        const component = registry[name]
        if (!component) { console.warn("no sheet named", name); Navigator.answer(ticket, undefined); return }
        const sheet = component.createObject(host, properties)
        sheet.closed.connect(() => { Navigator.answer(ticket, sheet.result); sheet.destroy() })
        sheet.open()
    }

    StackView {
        id: pages
        anchors.fill: parent
        visible: depth > 0 || busy
        background: AppBackdrop {}
        focus: depth > 0
    }
    ConfirmDialog { id: confirmDialog }
    Connections {
        target: Navigator
        function onPageRequested(ticket, name, properties, fullscreen) { host.openPage(ticket, name, properties, fullscreen) }
        function onSheetRequested(ticket, name, properties) { host.openSheet(ticket, name, properties) }
        function onConfirmRequested(ticket, title, message, action, destructive) {
            confirmDialog.ask(ticket, title, message, action, destructive)
        }
    }
}
