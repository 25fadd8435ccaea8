import QtQuick
import QtQuick.Shapes
import Orvanta

// The page background: a flat base colour with three large soft radial glows.
Rectangle {
    id: root
    color: Theme.canvas
    readonly property real fade: Theme.dark ? 0.6 : 1.0

    component Glow: Shape {
        id: glow
        property color tint
        property real strength
        property real cx
        property real cy
        property real reach
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: glow.cx; centerY: glow.cy; centerRadius: glow.reach
                focalX: glow.cx; focalY: glow.cy
                GradientStop { position: 0; color: Qt.rgba(glow.tint.r, glow.tint.g, glow.tint.b, glow.strength * root.fade) }
                GradientStop { position: 1; color: Qt.rgba(glow.tint.r, glow.tint.g, glow.tint.b, 0) }
            }
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Glow { tint: Theme.aqua; strength: 0.3; cx: 0; cy: 0; reach: root.width * 0.9 }
    Glow { tint: Theme.teal; strength: 0.14; cx: root.width; cy: root.height * 0.25; reach: root.width * 0.8 }
    Glow { tint: Theme.violet; strength: 0.08; cx: root.width * 0.15; cy: root.height * 0.95; reach: root.width * 0.85 }
}
