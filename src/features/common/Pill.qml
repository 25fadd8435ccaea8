import QtQuick
import QtQuick.Controls
import Orvanta

// A rounded label in its colour on the colour at 13 %.
Rectangle {
    property string text
    property color tint: Theme.teal
    implicitWidth: label.implicitWidth + 20
    implicitHeight: 24
    radius: 12
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.13)
    Label {
        id: label
        anchors.centerIn: parent
        text: parent.text
        color: parent.tint
        font.family: Theme.font; font.pixelSize: 11; font.weight: Font.DemiBold
    }
}
