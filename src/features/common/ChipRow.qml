import QtQuick
import QtQuick.Controls
import Orvanta

// Choice chips in one sideways-scrolling row; tapping a chip (the selected one too) picks it.
ListView {
    id: root
    property var options: [] // [{ value, label }]
    property var value
    signal picked(var value)
    height: 40
    orientation: ListView.Horizontal
    spacing: 8
    clip: true
    model: options
    delegate: Rectangle {
        required property var modelData
        readonly property bool selected: modelData.value === root.value
        height: 40
        width: chipLabel.implicitWidth + 28
        radius: 20
        color: selected ? Theme.inverseSurface : Theme.surfaceContainer
        Label {
            id: chipLabel
            anchors.centerIn: parent
            text: modelData.label
            font.family: Theme.font; font.pixelSize: 13; font.weight: Font.Medium
            color: parent.selected ? Theme.inkOnInverse : Theme.ink
        }
        MouseArea { anchors.fill: parent; onClicked: root.picked(modelData.value) }
    }
}
