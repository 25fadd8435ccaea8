import QtQuick
import Orvanta

// The save button at the bottom of a form, over a blurred strip.
Glass {
    id: root
    property alias text: button.text
    property alias busy: button.busy
    signal pressed()
    radius: 0
    implicitHeight: 52 + 24
    PrimaryButton {
        id: button
        anchors { fill: parent; margins: 12 }
        onClicked: root.pressed()
    }
}
