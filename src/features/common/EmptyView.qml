import QtQuick
import QtQuick.Controls
import Orvanta

// A centred empty state: icon in a tinted square, title, optional message.
Column {
    id: root
    property string icon: "inbox"
    property string title
    property string message
    spacing: 10
    opacity: 0
    Component.onCompleted: opacity = 1
    Behavior on opacity { NumberAnimation { duration: 300 } }
    IconTile { anchors.horizontalCenter: parent.horizontalCenter; icon: root.icon; tint: Theme.primary; size: 64 }
    Label {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.title
        font.family: Theme.font; font.pixelSize: 16; font.weight: Font.DemiBold
        color: Theme.ink
    }
    Label {
        visible: root.message.length > 0
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.message
        font.family: Theme.font; font.pixelSize: 13
        color: Theme.muted
    }
}
