import QtQuick
import QtQuick.Controls
import Orvanta

// Shows what view-models ask the Navigator for: pages over the whole shell (its bar included),
// bottom sheets and confirmations; answers each request when it closes.
Item {
    id: host
    property var registry: ({})     // page or sheet name → Component, or the URL of a rarely used one

    function component(name) {
        const entry = registry[name]
        if (!entry) { console.warn("no page or sheet named", name); return null }
        return typeof entry === "string" ? Qt.createComponent(entry) : entry
    }
    readonly property int depth: pages.depth
    property bool alive: true
    Component.onDestruction: alive = false

    function openPage(ticket, name, properties, fullscreen) {
        const page = host.component(name)
        if (!page) { Navigator.answer(ticket, undefined); return }
        const props = Object.assign({ closable: true, fullscreen: fullscreen }, properties)
        // Forms for new records rise from the bottom; other pages slide in from the side.
        pages.pushEnter = fullscreen ? rise : slideIn
        const item = pages.push(page, props, StackView.PushTransition)
        const finish = value => Navigator.answer(ticket, value)
        item.closeRequested.connect(value => {
            pages.popExit = item.fullscreen ? sink : slideOut
            const index = item.StackView.index
            if (index <= 0) pages.clear(StackView.PopTransition)
            else pages.pop(pages.get(index - 1))
            finish(value)
        })
        item.StackView.removed.connect(() => finish(item.result))
    }
    function openSheet(ticket, name, properties) {
        const made = host.component(name)
        if (!made) { Navigator.answer(ticket, undefined); return }
        const sheet = made.createObject(host, properties)
        sheet.closed.connect(() => {
            Navigator.answer(ticket, sheet.result)
            if (host && host.alive) sheet.destroy() // at shutdown the sheet goes with the host
        })
        sheet.open()
    }

    StackView {
        id: pages
        anchors.fill: parent
        visible: depth > 0 || busy
        background: AppBackdrop {}
        focus: depth > 0
    }
    Transition {
        id: rise
        NumberAnimation { property: "y"; from: host.height; to: 0; duration: 280; easing.type: Easing.OutCubic }
    }
    Transition {
        id: sink
        NumberAnimation { property: "y"; from: 0; to: host.height; duration: 220; easing.type: Easing.InCubic }
    }
    Transition {
        id: slideIn
        NumberAnimation { property: "x"; from: host.width; to: 0; duration: 250; easing.type: Easing.OutCubic }
    }
    Transition {
        id: slideOut
        NumberAnimation { property: "x"; from: 0; to: host.width; duration: 200; easing.type: Easing.InCubic }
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
