import QtQuick
import QtQuick.Controls
import Orvanta

// One cart line at the checkout: icon, name, "{price} each" and a stepper. Swiping it from the
// end towards the start removes it, over a red strip with a delete icon.
Item {
    id: root
    required property var line
    signal plus()
    signal minus()
    signal removed()
    height: card.implicitHeight
    clip: true

    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.red
        opacity: Math.min(1, -card.x / 80)
        Icon { anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter } name: "delete"; color: "white" }
    }
    Card {
        id: card
        width: root.width
        Behavior on x { enabled: !drag.active; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        DragHandler {
            id: drag
            xAxis.maximum: 0
            xAxis.minimum: -root.width
            yAxis.enabled: false
            onActiveChanged: if (!active) {
                if (card.x < -root.width * 0.35) root.removed()
                else card.x = 0
            }
        }
        Row {
            width: parent.width
            spacing: 12
            IconTile { icon: root.line.service ? "handyman" : "inventory_2"; tint: root.line.color; size: 42 }
            Column {
                width: parent.width - 42 - 12 - 130
                anchors.verticalCenter: parent.verticalCenter
                Label { width: parent.width; elide: Text.ElideRight; text: root.line.name; font.family: Theme.font; font.pixelSize: 15; font.weight: Font.Medium; color: Theme.ink }
                Label { text: root.line.each; font.family: Theme.font; font.pixelSize: 13; color: Theme.muted }
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                ToolButton { contentItem: Icon { name: "remove"; size: 20; color: Theme.ink } onClicked: root.minus() }
                Label { width: 30; horizontalAlignment: Text.AlignHCenter; anchors.verticalCenter: parent.verticalCenter; text: root.line.quantity; font.family: Theme.font; font.pixelSize: 15; font.weight: Font.DemiBold; color: Theme.ink }
                ToolButton { contentItem: Icon { name: "add"; size: 20; color: Theme.ink } onClicked: root.plus() }
            }
        }
    }
}
