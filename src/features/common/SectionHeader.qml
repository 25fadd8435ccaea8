import QtQuick
import QtQuick.Controls
import Orvanta

Label {
    font.family: Theme.font
    font.pixelSize: 18
    font.weight: Font.DemiBold
    color: Theme.ink
    topPadding: 8
}
