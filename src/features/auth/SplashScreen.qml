import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvanta

// Shown while a stored session is checked.
Rectangle {
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#0B3C49" }
        GradientStop { position: 0.5; color: "#11677A" }
        GradientStop { position: 1; color: "#1A8A9E" }
    }
    Column {
        anchors.centerIn: parent
        spacing: 12
        Logo { size: 64; anchors.horizontalCenter: parent.horizontalCenter }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Orvanta"
            color: "white"
            font.family: Theme.font; font.pixelSize: 30; font.weight: Font.DemiBold; font.letterSpacing: 0.5
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Business Suite"
            color: Qt.rgba(1, 1, 1, 0.7)
            font.family: Theme.font; font.pixelSize: 15
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 40
            Material.accent: "white"
        }
    }
}
