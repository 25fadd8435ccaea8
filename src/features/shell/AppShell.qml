import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta

// The five tabs, each with its own navigation stack: a floating glass bar below 840 wide, a
// side rail from 840.
Item {
    id: shell
    property int current: Math.max(0, ["/home", "/sell", "/activity", "/crm", "/more"].indexOf(App.router.location))
    readonly property bool wide: width >= 840
    readonly property var tabs: [
        { label: "Home", icon: "space_dashboard", selected: "space_dashboard" },
        { label: "Sell", icon: "shopping_bag", selected: "shopping_bag" },
        { label: "Activity", icon: "swap_vert", selected: "swap_vertical_circle" },
        { label: "CRM", icon: "track_changes", selected: "track_changes" },
        { label: "More", icon: "apps", selected: "apps" }
    ]
    readonly property var routes: ["/home", "/sell", "/activity", "/crm", "/more"]

    function go(index) {
        if (index === current) stacks.itemAt(index).pop(null)
        else App.router.go(routes[index])
    }

    AppBackdrop { id: backdrop; anchors.fill: parent }

    Repeater {
        id: stacks
        model: 5
        delegate: StackView {
            required property int index
            x: shell.wide ? rail.width : 0
            width: shell.width - x
            height: shell.height
            visible: index === shell.current
            initialItem: index === 4 ? moreScreen : index === 1 ? posScreen : placeholder
            Component {
                id: placeholder
                PlaceholderScreen { title: shell.tabs[index].label; barSpace: shell.wide ? 20 : 110 }
            }
            Component { id: moreScreen; MoreScreen { barSpace: shell.wide ? 20 : 120 } }
            Component { id: posScreen; PosScreen { barSpace: shell.wide ? 20 : 110 } }
        }
    }

    component TabButton: Item {
        id: tab
        required property int index
        property bool selected: index === shell.current
        implicitWidth: 64
        implicitHeight: 58
        Column {
            anchors.centerIn: parent
            spacing: 3
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 46; height: 34; radius: 20
                color: tab.selected ? Theme.inverseSurface : "transparent"
                Behavior on color { ColorAnimation { duration: 220 } }
                Icon {
                    anchors.centerIn: parent
                    name: tab.selected ? shell.tabs[tab.index].selected : shell.tabs[tab.index].icon
                    size: 22
                    color: tab.selected ? Theme.inkOnInverse : Theme.muted
                }
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: shell.tabs[tab.index].label
                font.family: Theme.font
                font.pixelSize: 10
                font.weight: tab.selected ? Font.DemiBold : Font.Medium
                color: tab.selected ? Theme.ink : Theme.muted
            }
        }
        MouseArea { anchors.fill: parent; onClicked: shell.go(tab.index) }
    }

    component AddButton: Rectangle {
        width: 52; height: 52; radius: 26
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#1A8A9E" }
            GradientStop { position: 1; color: "#11677A" }
        }
        Icon { anchors.centerIn: parent; name: "add"; size: 28; color: "white" }
        MouseArea { anchors.fill: parent; onClicked: quickAdd.open() }
    }

    // Bottom bar (narrow screens).
    Glass {
        visible: !shell.wide
        behind: backdrop
        radius: 34
        blur: 22
        height: 70
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 6; anchors.rightMargin: 6
            TabButton { index: 0; Layout.fillWidth: true }
            TabButton { index: 1; Layout.fillWidth: true }
            AddButton { Layout.alignment: Qt.AlignVCenter }
            TabButton { index: 2; Layout.fillWidth: true }
            TabButton { index: 3; Layout.fillWidth: true }
            TabButton { index: 4; Layout.fillWidth: true }
        }
    }

    // Side rail (wide screens).
    Item {
        id: rail
        visible: shell.wide
        width: shell.wide ? 96 : 0
        height: parent.height
        Column {
            y: parent.height * 0.075
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14
            AddButton { anchors.horizontalCenter: parent.horizontalCenter }
            Repeater {
                model: 5
                delegate: TabButton { anchors.horizontalCenter: parent.horizontalCenter }
            }
        }
    }

    QuickAddSheet { id: quickAdd; onSell: shell.go(1) }

    // Pages and sheets opened over the whole shell, its bar included.
    PageHost {
        anchors.fill: parent
        z: 10
        registry: ({
            CheckoutScreen: checkoutScreen,
            PartyPickerScreen: partyPicker,
            PartyForm: partyForm,
            ReceiptSheet: receiptSheet,
            // The camera's modules load on the first scan, not with the shell.
            ScannerScreen: Qt.resolvedUrl("../pos/ScannerScreen.qml")
        })
    }
    Component { id: checkoutScreen; CheckoutScreen {} }
    Component { id: partyPicker; PartyPickerScreen {} }
    Component { id: partyForm; PartyForm {} }
    Component { id: receiptSheet; ReceiptSheet {} }
}
