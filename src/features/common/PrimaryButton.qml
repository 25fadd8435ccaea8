import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvanta

// The full-width filled action of a form: a white progress ring instead of the label while busy.
Button {
    id: root
    property bool busy: false
    enabled: !busy
    implicitHeight: 52
    highlighted: true
    Material.background: Theme.primary
    Material.foreground: Theme.inkOnPrimary
    font.family: Theme.font
    font.pixelSize: 15
    font.weight: Font.DemiBold
    font.capitalization: Font.MixedCase
    background: Rectangle {
        radius: height / 2
        color: root.enabled || root.busy ? Theme.primary : Theme.surfaceHigh
        opacity: root.down ? 0.85 : 1
    }
    contentItem: Item {
        implicitHeight: 20
        Label {
            anchors.centerIn: parent
            visible: !root.busy
            text: root.text
            font: root.font
            color: Theme.inkOnPrimary
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: root.busy
            running: root.busy
            width: 28
            height: 28
            Material.accent: "white"
        }
    }
}
