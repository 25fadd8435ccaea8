import QtQuick
import QtQuick.Controls
import Orvanta

// "Sale complete": stays until "New sale" or a drag down; tapping outside does not close it.
BottomSheet {
    id: sheet
    property string heading
    property real amount
    property string status
    property string statusKey
    property string change
    closePolicy: Popup.CloseOnEscape
    Column {
        width: parent.width
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64; height: 64; radius: 32
            color: Qt.rgba(0.13, 0.63, 0.42, 0.14)
            scale: sheet.opened ? 1 : 0.4
            Behavior on scale { NumberAnimation { duration: 400; easing.type: Easing.OutBack } }
            Icon { anchors.centerIn: parent; name: "check"; size: 36; color: Theme.green }
        }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: "Sale complete"; font.family: Theme.font; font.pixelSize: 20; font.weight: Font.DemiBold; color: Theme.ink }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: sheet.heading; font.family: Theme.font; font.pixelSize: 13; color: Theme.muted }
        BigAmount { anchors.horizontalCenter: parent.horizontalCenter; amount: sheet.amount; size: 34 }
        StatusPill { anchors.horizontalCenter: parent.horizontalCenter; name: sheet.status; key: sheet.statusKey }
        Banner { width: parent.width; text: sheet.change; tint: Theme.green }
        PrimaryButton { width: parent.width; text: "New sale"; onClicked: sheet.close() }
    }
}
