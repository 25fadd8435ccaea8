import QtQuick
import QtQuick.Controls
import Orvanta

// A tab whose screens are still to come: names the area.
Page {
    id: screen
    property real barSpace: 110
    background: null
    Label {
        x: 20; y: 24
        text: screen.title
        font.family: Theme.font; font.pixelSize: 28; font.weight: Font.DemiBold
        color: Theme.ink
    }
    EmptyView {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -screen.barSpace / 2
        width: Math.min(screen.width - 40, 360)
        icon: "construction"
        title: screen.title
        message: "This area is on its way."
    }
}
