import QtQuick
import Orvanta

// A card: corner radius 26, no elevation.
Rectangle {
    default property alias content: body.data
    property real padding: 16
    implicitHeight: body.childrenRect.height + padding * 2
    radius: Theme.cardRadius
    color: Theme.dark ? "#CC12333D" : "#E6FFFFFF"
    border.color: Theme.outlineVariant
    border.width: Theme.dark ? 1 : 0
    Item { id: body; anchors.fill: parent; anchors.margins: parent.padding }
}
