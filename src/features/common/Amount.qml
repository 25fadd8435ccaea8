import QtQuick
import QtQuick.Controls
import Orvanta

// An amount with its direction: "+" in green for money in, "−" in red for money out.
Label {
    property real amount
    property string direction
    text: Format.amount(amount, direction)
    color: direction === "in" ? Theme.green : direction === "out" ? Theme.red : Theme.ink
    font.family: Theme.font
    font.pixelSize: 15
    font.weight: Font.DemiBold
}
