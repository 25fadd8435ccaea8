import QtQuick
import QtQuick.Controls
import Orvanta

// One product of the grid; tapping anywhere puts one into the cart.
Rectangle {
    id: card
    property var product
    signal tapped()
    radius: 22
    color: Theme.dark ? "#CC12333D" : "#E6FFFFFF"
    border.width: product.inCart.length > 0 ? 2 : 0
    border.color: Theme.amber
    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6
        Rectangle {
            width: parent.width
            height: parent.height * 0.42
            radius: 16
            color: Qt.rgba(card.product.color.r, card.product.color.g, card.product.color.b, Theme.dark ? 0.22 : 0.14)
            Icon { anchors.centerIn: parent; name: card.product.service ? "handyman" : "inventory_2"; size: 34; color: card.product.color }
            Rectangle {
                visible: card.product.inCart.length > 0
                anchors { right: parent.right; top: parent.top; margins: 6 }
                width: Math.max(24, badge.implicitWidth + 12); height: 24; radius: 12
                color: Theme.amber
                Label { id: badge; anchors.centerIn: parent; text: card.product.inCart; color: "white"; font.family: Theme.font; font.pixelSize: 12; font.weight: Font.DemiBold }
            }
        }
        Label {
            width: parent.width
            text: card.product.name
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            font.family: Theme.font; font.pixelSize: 14; font.weight: Font.Medium
            color: Theme.ink
        }
        Label {
            text: card.product.stock
            font.family: Theme.font; font.pixelSize: 12
            color: card.product.stockTone === "red" ? Theme.red : card.product.stockTone === "amber" ? Theme.amber : Theme.muted
        }
    }
    Label {
        anchors { left: parent.left; bottom: parent.bottom; margins: 12 }
        text: card.product.price
        font.family: Theme.font; font.pixelSize: 14; font.weight: Font.DemiBold
        color: Theme.ink
    }
    Rectangle {
        anchors { right: parent.right; bottom: parent.bottom; margins: 10 }
        width: 30; height: 30; radius: 15
        color: Theme.primary
        Icon { anchors.centerIn: parent; name: "add"; size: 20; color: Theme.inkOnPrimary }
    }
    MouseArea { anchors.fill: parent; onClicked: card.tapped() }
}
