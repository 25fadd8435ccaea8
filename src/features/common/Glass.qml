import QtQuick
import Qt5Compat.GraphicalEffects
import Orvanta

// A frosted panel: blurs what lies behind it (`behind`: the item it floats over), then a
// translucent fill and a hairline border.
Item {
    id: root
    property Item behind
    property real radius: Theme.cardRadius
    property real blur: 18
    property real padding: 0
    default property alias content: holder.data

    ShaderEffectSource {
        id: backdrop
        anchors.fill: parent
        visible: false
        sourceItem: root.behind
        sourceRect: root.behind ? root.mapToItem(root.behind, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
        live: true
    }
    FastBlur {
        id: blurred
        anchors.fill: parent
        source: backdrop
        radius: root.blur * 2
        visible: false
    }
    Rectangle {
        id: mask
        anchors.fill: parent
        radius: root.radius
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        source: blurred
        maskSource: mask
        visible: root.behind !== null
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Theme.glassFill
        border.color: Theme.glassBorder
        border.width: 1
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
