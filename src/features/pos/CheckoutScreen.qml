import QtQuick
import QtQuick.Controls
import Orvanta

// "Confirm sale": lines, customer, payment, summary and the Charge bar.
PageScaffold {
    id: page
    title: "Confirm sale"
    property string initialMode
    barSpace: 24
    CheckoutViewModel {
        id: vm
        onToast: text => toast.show(text)
        onClose: page.close(undefined)
        Component.onCompleted: if (page.initialMode.length > 0) paymentMode = page.initialMode
    }
    actions: ToolButton {
        visible: vm.hasLines
        contentItem: Label { text: "Clear"; color: Theme.red; font.family: Theme.font; font.weight: Font.Medium }
        onClicked: vm.askClear()
    }

    EmptyView { visible: !vm.hasLines; width: parent.width; topPadding: 80; icon: "shopping_cart"; title: "The cart is empty" }

    Column {
        visible: vm.hasLines
        width: parent.width
        spacing: 12
        Repeater {
            model: vm.lines
            delegate: LineTile {
                required property var modelData
                line: modelData
                width: parent.width
                onPlus: vm.plus(modelData.id)
                onMinus: vm.minus(modelData.id)
                onRemoved: vm.remove(modelData.id)
            }
        }
        MoneyTile {
            width: parent.width
            title: vm.hasCustomer ? vm.customerName : "Walk-in customer"
            subtitle: vm.customerSubtitle
            leading: Loader {
                sourceComponent: vm.hasCustomer ? avatar : walkIn
                Component { id: avatar; Avatar { name: vm.customerName; size: 42 } }
                Component { id: walkIn; IconTile { icon: "person"; size: 42 } }
            }
            trailing: ToolButton {
                contentItem: Icon { name: vm.hasCustomer ? "close" : "chevron_right"; size: 20; color: Theme.muted }
                onClicked: vm.hasCustomer ? vm.clearCustomer() : vm.pickCustomer()
            }
            onTapped: vm.pickCustomer()
        }
        SectionHeader { text: "Payment" }
        ChipRow {
            width: parent.width
            options: vm.paymentChips
            value: vm.paymentMode
            onPicked: v => vm.paymentMode = v
        }
        Row {
            visible: vm.showsCash
            width: parent.width
            spacing: 12
            TextInput { width: (parent.width - 12) / 2; label: "Cash given"; placeholder: vm.totalHint; inputHints: Qt.ImhFormattedNumbersOnly; text: vm.cashGiven; onTextChanged: vm.cashGiven = text }
            Rectangle {
                width: (parent.width - 12) / 2; height: 76; radius: 18
                anchors.bottom: parent.bottom
                color: Qt.rgba(0.13, 0.63, 0.42, 0.12)
                Column {
                    anchors.centerIn: parent
                    Label { anchors.horizontalCenter: parent.horizontalCenter; text: "Change"; font.family: Theme.font; font.pixelSize: 12; color: Theme.green }
                    Label { anchors.horizontalCenter: parent.horizontalCenter; text: vm.change; font.family: Theme.font; font.pixelSize: 18; font.weight: Font.DemiBold; color: Theme.green }
                }
            }
        }
        TextInput {
            visible: vm.showsReference
            width: parent.width
            label: "Reference"
            placeholder: vm.referenceHint
            inputHints: Qt.ImhUppercaseOnly
            text: vm.reference
            onTextChanged: vm.reference = text
        }
        Label {
            visible: vm.showsCredit
            width: parent.width; wrapMode: Text.WordWrap
            text: vm.creditText
            font.family: Theme.font; font.pixelSize: 13; color: Theme.muted
        }
        SectionHeader { text: "Summary" }
        Card {
            width: parent.width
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
                    width: parent.width; height: 40
                    Label { anchors.verticalCenter: parent.verticalCenter; text: "Total"; font.family: Theme.font; font.pixelSize: 16; font.weight: Font.DemiBold; color: Theme.ink }
                    BigAmount { anchors { right: parent.right; verticalCenter: parent.verticalCenter } amount: vm.totalValue; size: 26 }
                }
            }
        }
    }

    footer: SaveBar {
        visible: vm.hasLines
        text: "Charge " + vm.total
        busy: vm.busy
        onPressed: vm.charge()
    }
    Toast { id: toast }
}
