import QtQuick
import QtQuick.Controls
import Orvanta

// A message box tinted with its colour: red errors, green notices, amber test-mode codes.
Rectangle {
    id: root
    property string text
    property color tint: Theme.red
    property real tintOpacity: 0.12
    visible: text.length > 0
    radius: 16
    color: Qt.rgba(tint.r, tint.g, tint.b, tintOpacity)
    implicitHeight: visible ? label.implicitHeight + 24 : 0
    Label {
        id: label
        anchors.fill: parent
        anchors.margins: 12
        text: root.text
        wrapMode: Text.WordWrap
        font.family: Theme.font
        font.pixelSize: 13
        color: root.tint
    }
}
