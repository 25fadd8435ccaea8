import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvanta

// The yes/no question of the whole app: "Cancel" and a filled action, red when destructive.
// Closing it any other way (outside, Escape) answers no.
Dialog {
    id: dialog
    property int ticket: -1
    property string message
    property string action: "Delete"
    property bool destructive: true
    property bool yes: false
    function ask(t, heading, body, actionText, isDestructive) {
        ticket = t; title = heading; message = body; action = actionText; destructive = isDestructive; yes = false
        open()
    }
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    modal: true
    Label {
        width: parent.width
        visible: dialog.message.length > 0
        text: dialog.message
        wrapMode: Text.WordWrap
        font.family: Theme.font; font.pixelSize: 14; color: Theme.muted
    }
    footer: DialogButtonBox {
        Button { text: "Cancel"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
        Button {
            text: dialog.action
            highlighted: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Material.background: dialog.destructive ? Theme.red : Theme.primary
            Material.foreground: dialog.destructive ? "white" : Theme.inkOnPrimary
        }
    }
    onAccepted: yes = true
    onClosed: if (ticket >= 0) { const t = ticket; ticket = -1; Navigator.answer(t, yes) }
}
