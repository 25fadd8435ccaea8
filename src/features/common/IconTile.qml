import QtQuick
import Orvanta

// A rounded square tinted with the pastel of its colour, the icon at 48 % of the size.
Rectangle {
    property string icon
    property color tint: Theme.teal
    property real size: 42
    width: size
    height: size
    radius: size * 0.34
    color: Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.22 : 0.14)
    Icon { anchors.centerIn: parent; name: parent.icon; size: parent.size * 0.48; color: parent.tint }
}
