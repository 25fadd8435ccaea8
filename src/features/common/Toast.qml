import QtQuick
import QtQuick.Controls
import Orvanta

// A two-second notice at the bottom; a new one replaces the one showing.
Popup {
    id: toast
    property string text
    function show(message) {
        close()
        text = message
        open()
        timer.restart()
    }
    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 100 : 0
    width: Math.min(label.implicitWidth + 32, parent ? parent.width - 32 : 400)
    padding: 14
    closePolicy: Popup.NoAutoClose
    background: Rectangle { radius: 14; color: Theme.inverseSurface }
    contentItem: Label {
        id: label
        text: toast.text
        wrapMode: Text.WordWrap
        color: Theme.inkOnInverse
        font.family: Theme.font; font.pixelSize: 14
    }
    Timer { id: timer; interval: 2000; onTriggered: toast.close() }
}
