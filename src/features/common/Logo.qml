import QtQuick
import QtQuick.Shapes

// The app mark, drawn on a 44-unit square scaled to `size`.
Item {
    id: root
    property real size: 44
    width: size
    height: size

    Rectangle { // the soft teal glow below the square
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.size * 0.18
        width: root.size * 0.9
        height: root.size * 0.9
        radius: width / 2
        color: "#331A8A9E"
    }
    Shape {
        anchors.fill: parent
        scale: root.size / 44
        layer.enabled: true
        layer.samples: 4
        transformOrigin: Item.TopLeft
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: 44; y2: 44
                GradientStop { position: 0; color: "#6CC5D1" }
                GradientStop { position: 0.55; color: "#1A8A9E" }
                GradientStop { position: 1; color: "#0B3C49" }
            }
            startX: 11; startY: 0
            PathLine { x: 33; y: 0 }
            PathArc { x: 44; y: 11; radiusX: 11; radiusY: 11 }
            PathLine { x: 44; y: 33 }
            PathArc { x: 33; y: 44; radiusX: 11; radiusY: 11 }
            PathLine { x: 11; y: 44 }
            PathArc { x: 0; y: 33; radiusX: 11; radiusY: 11 }
            PathLine { x: 0; y: 11 }
            PathArc { x: 11; y: 0; radiusX: 11; radiusY: 11 }
        }
        ShapePath { // the open peak
            strokeColor: "white"; strokeWidth: 4.4; fillColor: "transparent"
            capStyle: ShapePath.RoundCap; joinStyle: ShapePath.RoundJoin
            startX: 10.5; startY: 36
            PathLine { x: 22; y: 8 }
            PathLine { x: 33.5; y: 36 }
        }
        ShapePath {
            strokeColor: "#F2A33A"; strokeWidth: 2.8; fillColor: "transparent"; capStyle: ShapePath.RoundCap
            startX: 18.6; startY: 27.6
            PathLine { x: 25.4; y: 27.6 }
            PathMove { x: 18.6; y: 32.4 }
            PathLine { x: 25.4; y: 32.4 }
        }
        ShapePath { // plus and minus
            strokeColor: Qt.rgba(1, 1, 1, 0.92); strokeWidth: 2.4; fillColor: "transparent"; capStyle: ShapePath.RoundCap
            startX: 7.5; startY: 11.5
            PathLine { x: 13.5; y: 11.5 }
            PathMove { x: 10.5; y: 8.5 }
            PathLine { x: 10.5; y: 14.5 }
            PathMove { x: 30.5; y: 11.5 }
            PathLine { x: 36.5; y: 11.5 }
        }
    }
}
