import QtQuick
import QtQuick.Controls
import Orvanta

// A figure card: icon tile and label, the amount in compact money ("—" when there is none), a footnote.
Card {
    id: root
    property string label
    property var amount // a number, or undefined/null for "—"
    property string icon
    property color accent: Theme.teal
    property string footnote
    Column {
        width: parent.width
        spacing: 8
        Row {
            spacing: 10
            IconTile { icon: root.icon; tint: root.accent; size: 38 }
            Label {
                width: root.width - 38 - 10 - 2 * root.padding
                anchors.verticalCenter: parent.verticalCenter
                text: root.label; wrapMode: Text.WordWrap; maximumLineCount: 2
                font.family: Theme.font; font.pixelSize: 13; color: Theme.muted
            }
        }
        Label {
            text: root.amount === undefined || root.amount === null ? "\u2014" : Format.money(root.amount, true)
            font.family: Theme.font; font.pixelSize: 21; font.weight: Font.DemiBold; color: Theme.ink
        }
        Label {
            visible: root.footnote.length > 0
            width: parent.width; elide: Text.ElideRight
            text: root.footnote
            font.family: Theme.font; font.pixelSize: 12; color: Theme.muted
        }
    }
}
