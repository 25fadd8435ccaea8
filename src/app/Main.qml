import QtQuick
import QtQuick.Controls
import Orvanta

ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: true
    title: "Orvanta: Business Suite"
    color: "#E6EFF3"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Orvanta"
            font.family: "Outfit"
            font.pixelSize: 40
            font.weight: Font.DemiBold
            color: "#0B3C49"
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Point of sale, invoices, expenses, reports and a CRM for your business."
            font.family: "Outfit"
            font.pixelSize: 16
            color: "#5B7480"
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: App.serverUrl
            font.family: "Outfit"
            font.pixelSize: 13
            color: "#5B7480"
        }
    }
}
