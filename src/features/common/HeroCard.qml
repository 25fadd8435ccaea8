import QtQuick
import Orvanta

// A card with 30 corners, a diagonal gradient, a soft shadow and two faint circles.
Item {
    id: root
    property var stops: ["#0B3C49", "#11677A", "#1A8A9E"]
    property real padding: 24
    default property alias content: body.data
    implicitHeight: body.childrenRect.height + padding * 2

    Rectangle { // shadow
        anchors.fill: parent
        anchors.topMargin: 8
        radius: 30
        color: "#2611677A"
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: 30
        clip: true
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.stops[0] }
            GradientStop { position: 0.6; color: root.stops[1] }
            GradientStop { position: 1; color: root.stops[2] }
        }
        Rectangle { width: 180; height: 180; radius: 90; x: parent.width - 110; y: -70; color: "#14FFFFFF" }
        Rectangle { width: 140; height: 140; radius: 70; x: -60; y: parent.height - 70; color: "#0FFFFFFF" }
    }
    Item {
        id: body
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
