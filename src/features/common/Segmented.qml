import QtQuick
import QtQuick.Controls
import Orvanta

// A pill-shaped track of equal segments; the thumb slides to the chosen one.
Rectangle {
    id: root
    property var options: [] // [{ value, label }]
    property string value
    signal picked(string value)
    readonly property int index: Math.max(0, options.findIndex(o => o.value === value))
    implicitHeight: 46
    radius: height / 2
    color: Theme.surfaceContainer
    Rectangle {
        id: thumb
        width: (root.width - 8) / Math.max(1, root.options.length)
        height: root.height - 8
        y: 4
        x: 4 + root.index * width
        radius: height / 2
        color: Theme.inverseSurface
        Behavior on x { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
    }
    Row {
        x: 4
        Repeater {
            model: root.options
            delegate: Item {
                required property var modelData
                required property int index
                width: thumb.width
                height: root.height
                Label {
                    anchors.centerIn: parent
                    text: modelData.label
                    elide: Text.ElideRight
                    font.family: Theme.font
                    font.pixelSize: 13
                    font.weight: index === root.index ? Font.DemiBold : Font.Medium
                    color: index === root.index ? Theme.inkOnInverse : Theme.muted
                }
                MouseArea { anchors.fill: parent; onClicked: root.picked(modelData.value) }
            }
        }
    }
}
