import QtQuick
import QtQuick.Controls
import Orvanta

// The selling tab: search or scan, category chips, the product grid and the cart bar.
Page {
    id: page
    property real barSpace: 110
    background: null
    PosViewModel { id: vm; onToast: text => toast.show(text) }

    EmptyView {
        visible: !vm.allowed
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 360)
        icon: "lock"
        title: "Selling is not part of your role"
    }

    Flickable {
        id: scroller
        visible: vm.allowed
        anchors.fill: parent
        contentHeight: column.implicitHeight + 200 + page.barSpace
        Column {
            id: column
            x: 20; y: 24
            width: page.width - 40
            spacing: 14
            Column {
                Label { text: "Point of sale"; font.family: Theme.font; font.pixelSize: 13; color: Theme.muted }
                Label { text: "New sale"; font.family: Theme.font; font.pixelSize: 28; font.weight: Font.DemiBold; color: Theme.ink }
            }
            Item {
                width: column.width
                height: search.height
                TextInput {
                    id: search
                    width: parent.width
                    icon: "search"
                    roomAtEnd: true
                    placeholder: "Search or scan a barcode"
                    text: vm.search
                    field.inputMethodHints: Qt.ImhNoPredictiveText
                    onTextChanged: vm.search = text
                    onAccepted: vm.submitted(text)
                }
                ToolButton {
                    anchors { right: parent.right; rightMargin: 2; verticalCenter: parent.verticalCenter }
                    ToolTip.text: search.text.length > 0 ? "Clear" : "Scan with the camera"
                    ToolTip.visible: hovered
                    contentItem: Icon { name: search.text.length > 0 ? "close" : "qr_code_scanner"; size: 22; color: Theme.muted }
                    onClicked: search.text.length > 0 ? vm.search = "" : vm.scan()
                }
            }
            ChipRow {
                width: column.width
                options: vm.categories
                value: vm.category
                onPicked: v => vm.category = v
            }
            BusyIndicator { visible: vm.loading; running: vm.loading; anchors.horizontalCenter: parent.horizontalCenter }
            Column {
                visible: vm.error.length > 0 && !vm.loading
                width: column.width
                spacing: 10
                EmptyView { width: parent.width; icon: "cloud_off"; title: vm.error }
                Button { anchors.horizontalCenter: parent.horizontalCenter; text: "Try again"; onClicked: vm.retry() }
            }
            EmptyView {
                visible: !vm.loading && vm.error.length === 0 && vm.products.length === 0
                width: column.width
                icon: "inventory_2"
                title: "No products match"
            }
            Flow {
                id: grid
                width: column.width
                spacing: 12
                readonly property int columns: Math.max(2, Math.ceil((width + 12) / (220 + 12)))
                readonly property real tile: (width - (columns - 1) * 12) / columns
                Repeater {
                    model: vm.products
                    delegate: ProductCard {
                        width: grid.tile
                        height: grid.tile / 0.68
                        product: modelData
                        onTapped: vm.add(modelData.id)
                    }
                }
            }
        }
    }

    Glass {
        visible: vm.cartVisible && vm.allowed
        behind: scroller
        radius: 24
        height: 64
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; bottomMargin: page.barSpace - 10 }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            spacing: 12
            Rectangle {
                width: 40; height: 40; radius: 20; color: Theme.amber
                Label { anchors.centerIn: parent; text: vm.itemCount; color: "white"; font.family: Theme.font; font.weight: Font.DemiBold }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Label { text: vm.itemsLabel; font.family: Theme.font; font.pixelSize: 12; color: Theme.muted }
                Label { text: vm.cartTotal; font.family: Theme.font; font.pixelSize: 16; font.weight: Font.DemiBold; color: Theme.ink }
            }
        }
        PrimaryButton {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            width: 110
            implicitHeight: 44
            text: "Next"
            onClicked: Navigator.show("CheckoutScreen")
        }
    }
    Toast { id: toast }
}
