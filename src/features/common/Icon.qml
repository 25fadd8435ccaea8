import QtQuick
import Orvanta

// A Material icon by name ("home", "point_of_sale").
Text {
    property string name
    property real size: 22
    text: name
    font.family: Theme.icons
    font.pixelSize: size
    color: Theme.ink
    renderType: Text.QtRendering
}
