import QtQuick
import QtQuick.Controls
import Orvanta

// A list row in a card: leading piece, title over subtitle, trailing pieces at the right.
Card {
    id: root
    property alias leading: leadingHolder.data
    property alias trailing: trailingHolder.data
    property string title
    property string subtitle
    signal tapped()
    padding: 12
    Item {
        width: parent.width
        height: Math.max(leadingHolder.childrenRect.height, texts.implicitHeight, trailingHolder.childrenRect.height)
        Item { id: leadingHolder; width: childrenRect.width; height: childrenRect.height; anchors.verticalCenter: parent.verticalCenter }
        Column {
            id: texts
            anchors { left: leadingHolder.right; leftMargin: 12; right: trailingHolder.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            Label { width: parent.width; elide: Text.ElideRight; text: root.title; font.family: Theme.font; font.pixelSize: 15; font.weight: Font.Medium; color: Theme.ink }
            Label { visible: text.length > 0; width: parent.width; elide: Text.ElideRight; text: root.subtitle; font.family: Theme.font; font.pixelSize: 13; color: Theme.muted }
        }
        Item { id: trailingHolder; anchors.right: parent.right; width: childrenRect.width; height: childrenRect.height; anchors.verticalCenter: parent.verticalCenter }
    }
    MouseArea { anchors.fill: parent; onClicked: root.tapped() }
}
