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
        // Full width on a phone; on a wide window it lines up with the page's body.
        width: Math.min(parent.width - 24, 760)
        height: parent.height - 24
        anchors.centerIn: parent
        onClicked: root.pressed()
    }
}
