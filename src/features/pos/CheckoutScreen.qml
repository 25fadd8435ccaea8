import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvanta

// "Confirm sale": lines, customer, payment, summary and the Charge bar.
Page {
    id: page
    signal done()
    background: AppBackdrop {}
    CheckoutViewModel {
        id: vm
        onToast: text => toast.show(text)
        onClose: page.done()
        onReceipt: (heading, total, status, statusKey, change) => {
            receipt.heading = heading; receipt.total = total; receipt.status = status
            receipt.statusKey = statusKey; receipt.change = change
            receipt.open()
        }
    }
    header: ToolBar {
        background: null
        height: 56
        ToolButton { anchors.verticalCenter: parent.verticalCenter; contentItem: Icon { name: "arrow_back" } onClicked: page.done() }
        Label {
            x: 56; anchors.verticalCenter: parent.verticalCenter
            text: "Confirm sale"; font.family: Theme.font; font.pixelSize: 18; font.weight: Font.DemiBold; color: Theme.ink
        }
        ToolButton {
            visible: vm.hasLines
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            contentItem: Label { text: "Clear"; color: Theme.red; font.family: Theme.font; font.weight: Font.Medium }
            onClicked: clearDialog.open()
        }
    }

    EmptyView { visible: !vm.hasLines; anchors.centerIn: parent; width: 300; icon: "shopping_cart"; title: "The cart is empty" }

    Flickable {
        visible: vm.hasLines
        anchors.fill: parent
        anchors.bottomMargin: 84
        contentHeight: column.implicitHeight + 40
        Column {
            id: column
            x: 20; y: 8
            width: Math.min(page.width - 40, 720)
            spacing: 12
            Repeater {
                model: vm.lines
                delegate: Card {
                    required property var modelData
                    width: column.width
                    Row {
                        width: parent.width
                        spacing: 12
                        IconTile { icon: modelData.service ? "handyman" : "inventory_2"; size: 42 }
                        Column {
                            width: parent.width - 42 - 12 - 130
                            anchors.verticalCenter: parent.verticalCenter
                            Label { width: parent.width; elide: Text.ElideRight; text: modelData.name; font.family: Theme.font; font.pixelSize: 15; font.weight: Font.Medium; color: Theme.ink }
                            Label { text: modelData.each; font.family: Theme.font; font.pixelSize: 12; color: Theme.muted }
                        }
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            ToolButton { contentItem: Icon { name: "remove"; size: 20 } onClicked: vm.minus(modelData.id) }
                            Label { width: 30; horizontalAlignment: Text.AlignHCenter; anchors.verticalCenter: parent.verticalCenter; text: modelData.quantity; font.family: Theme.font; font.pixelSize: 15; color: Theme.ink }
                            ToolButton { contentItem: Icon { name: "add"; size: 20 } onClicked: vm.plus(modelData.id) }
                        }
                    }
                }
            }
            Card {
                width: column.width
                Row {
                    spacing: 12
                    IconTile { icon: "person"; size: 42 }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Label { text: vm.customerName.length > 0 ? vm.customerName : "Walk-in customer"; font.family: Theme.font; font.pixelSize: 15; font.weight: Font.Medium; color: Theme.ink }
                        Label { text: vm.customerName.length > 0 ? "Customer" : "Tap to choose a customer"; font.family: Theme.font; font.pixelSize: 12; color: Theme.muted }
                    }
                }
            }
            SectionHeader { text: "Payment" }
            ChipRow {
                width: column.width
                options: vm.paymentChips
                value: vm.paymentMode
                onPicked: v => vm.paymentMode = v
            }
            Row {
                visible: vm.showsCash
                width: column.width
                spacing: 12
                TextInput { width: (column.width - 12) / 2; label: "Cash given"; placeholder: vm.totalHint; inputHints: Qt.ImhFormattedNumbersOnly; text: vm.cashGiven; onTextChanged: vm.cashGiven = text }
                Rectangle {
                    width: (column.width - 12) / 2; height: 76; radius: 18
                    color: Qt.rgba(0.13, 0.63, 0.42, 0.12)
                    Column {
                        anchors.centerIn: parent
                        Label { text: "Change"; font.family: Theme.font; font.pixelSize: 12; color: Theme.green }
                        Label { text: vm.change; font.family: Theme.font; font.pixelSize: 18; font.weight: Font.DemiBold; color: Theme.green }
                    }
                }
            }
            TextInput {
                visible: vm.showsReference
                width: column.width
                label: "Reference"
                placeholder: vm.referenceHint
                inputHints: Qt.ImhUppercaseOnly
                text: vm.reference
                onTextChanged: vm.reference = text
            }
            Label {
                visible: vm.showsCredit
                width: column.width; wrapMode: Text.WordWrap
                text: vm.creditText
                font.family: Theme.font; font.pixelSize: 13; color: Theme.muted
            }
            SectionHeader { text: "Summary" }
            Card {
                width: column.width
                Column {
                    width: parent.width
                    spacing: 8
                    component SummaryRow: Item {
                        property string label
                        property string value
                        width: parent.width; height: 24
                        Label { text: parent.label; font.family: Theme.font; font.pixelSize: 14; color: Theme.muted }
                        Label { anchors.right: parent.right; text: parent.value; font.family: Theme.font; font.pixelSize: 14; color: Theme.ink }
                    }
                    SummaryRow { label: "Subtotal"; value: vm.subtotal }
                    Item {
                        width: parent.width; height: 44
                        Label { anchors.verticalCenter: parent.verticalCenter; text: "Discount"; font.family: Theme.font; font.pixelSize: 14; color: Theme.muted }
                        TextField {
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            width: 120
                            horizontalAlignment: TextInput.AlignRight
                            placeholderText: "0"
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            text: vm.discountText
                            onTextEdited: vm.discountText = text
                        }
                    }
                    SummaryRow { label: vm.taxLabel; value: vm.tax }
                    Rectangle { width: parent.width; height: 1; color: Theme.outlineVariant }
                    Item {
                        width: parent.width; height: 34
                        Label { anchors.verticalCenter: parent.verticalCenter; text: "Total"; font.family: Theme.font; font.pixelSize: 16; font.weight: Font.DemiBold; color: Theme.ink }
                        Label { anchors { right: parent.right; verticalCenter: parent.verticalCenter } text: vm.total; font.family: Theme.font; font.pixelSize: 22; font.weight: Font.DemiBold; color: Theme.ink }
                    }
                }
            }
        }
    }

    PrimaryButton {
        visible: vm.hasLines
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
        text: "Charge " + vm.total
        busy: vm.busy
        onClicked: vm.charge()
    }

    Dialog {
        id: clearDialog
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: "Clear this sale?"
        footer: DialogButtonBox {
            Button { text: "Cancel"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button { text: "Clear"; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole; Material.background: Theme.red; Material.foreground: "white" }
        }
        onAccepted: vm.clearSale()
    }

    ReceiptSheet { id: receipt; onClosed: page.done() }
    Toast { id: toast }
}
