import QtQuick
import QtQuick.Controls
import Orvanta

// A large amount: small currency prefix, the whole part at full size, decimals at half size.
Row {
    id: root
    property real amount
    property real size: 36
    property color tint: Theme.ink
    readonly property var parts: Format.bigAmount(amount)
    Label {
        anchors.baseline: whole.baseline
        text: root.parts.prefix
        color: root.tint; opacity: 0.6
        font.family: Theme.font; font.pixelSize: Math.round(root.size * 0.42); font.weight: Font.Medium
    }
    Label {
        id: whole
        text: root.parts.whole
        color: root.tint
        font.family: Theme.font; font.pixelSize: Math.round(root.size); font.weight: Font.DemiBold
        font.letterSpacing: -0.03 * root.size
    }
    Label {
        anchors.baseline: whole.baseline
        text: root.parts.decimals
        color: root.tint; opacity: 0.8
        font.family: Theme.font; font.pixelSize: Math.round(root.size * 0.5); font.weight: Font.DemiBold
    }
}
