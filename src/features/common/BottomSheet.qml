import QtQuick
import QtQuick.Controls
import Orvanta

// A modal bottom sheet with top corners of 32, sized to its content, above the keyboard.
Popup {
    id: sheet
    default property alias content: body.data
    // What the sheet hands back to whoever opened it.
    property var result
    function finish(value) { result = value; close() }
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width, 640) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - (Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0) : 0
    height: Math.min(body.childrenRect.height + 48, parent ? parent.height * 0.92 : 0)
    padding: 24
    background: Rectangle {
        color: Theme.surface
        radius: Theme.sheetRadius
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: parent.radius; color: parent.color }
    }
    contentItem: Flickable {
        contentHeight: body.childrenRect.height
        clip: true
        Item { id: body; width: parent.width }
    }
}
