import QtQuick
import QtQuick.Controls
import Orvanta

// A circle in the name's colour with its initials.
Rectangle {
    property string name             // gives the initials and the name's colour
    property string initials: Format.initials(name)
    property color tint: name.length > 0 ? Format.labelColor(name) : Theme.teal
    property real size: 56
    width: size
    height: size
    radius: size / 2
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: tint }
        GradientStop { position: 1; color: Qt.rgba(tint.r, tint.g, tint.b, 0.8) }
    }
    Label {
        anchors.centerIn: parent
        text: parent.initials
        color: "white"
        font.family: Theme.font; font.pixelSize: parent.size * 0.36; font.weight: Font.DemiBold
    }
}
