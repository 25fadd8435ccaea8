import QtQuick
import QtQuick.Controls
import Orvanta

// The More tab: profile, appearance, sync, account.
Page {
    id: page
    property real barSpace: 120
    background: null
    MoreViewModel {
        id: vm
        onToast: text => toast.show(text)
        onPasswordSaved: passwordSheet.close()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + page.barSpace + 24
        Column {
            id: column
            x: 20; y: 24
            width: Math.min(page.width - 40, 720)
            spacing: 14
            Label { text: "More"; font.family: Theme.font; font.pixelSize: 28; font.weight: Font.DemiBold; color: Theme.ink }

            Card {
                width: column.width
                Row {
                    spacing: 14
                    Avatar { name: vm.displayName; size: 56 }
                    Column {
                        spacing: 4
                        width: column.width - 56 - 14 - 32
                        Label { text: vm.displayName; font.family: Theme.font; font.pixelSize: 18; font.weight: Font.DemiBold; color: Theme.ink }
                        Label { text: vm.userName; font.family: Theme.font; font.pixelSize: 13; color: Theme.muted }
                        Flow {
                            width: parent.width; spacing: 6
                            Repeater { model: vm.roles; delegate: Pill { required property string modelData; text: modelData; tint: Theme.primary } }
                        }
                    }
                }
            }

            Rectangle {
                visible: vm.isPlatformAdmin
                width: column.width
                height: adminRow.implicitHeight + 28
                radius: Theme.cardRadius
                color: Qt.rgba(0.486, 0.424, 0.949, 0.12)
                Row {
                    id: adminRow
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 14 }
                    spacing: 12
                    Icon { name: "admin_panel_settings"; color: Theme.violet; anchors.verticalCenter: parent.verticalCenter }
                    Column {
                        width: parent.width - 24 - 12 - 100
                        anchors.verticalCenter: parent.verticalCenter
                        Label { width: parent.width; elide: Text.ElideRight; text: vm.workingIn; font.family: Theme.font; font.pixelSize: 15; font.weight: Font.DemiBold; color: Theme.ink }
                        Label { text: "You are the Orvanta administrator"; font.family: Theme.font; font.pixelSize: 12; color: Theme.muted }
                    }
                    Button { flat: true; text: "Console"; anchors.verticalCenter: parent.verticalCenter; onClicked: vm.leaveCompany() }
                }
            }

            SectionHeader { text: "Business"; visible: vm.businessEntries.length > 0 }
            Grid {
                id: areas
                columns: page.width > 600 ? 3 : 2
                spacing: 12
                readonly property real cell: (column.width - (columns - 1) * spacing) / columns
                Repeater {
                    model: vm.businessEntries
                    delegate: Card {
                        required property var modelData
                        width: areas.cell
                        height: areas.cell / 1.08
                        Column {
                            width: parent.width
                            spacing: 10
                            IconTile { icon: modelData.icon; tint: modelData.accent; size: 42 }
                            Label { width: parent.width; text: modelData.title; wrapMode: Text.WordWrap; font.family: Theme.font; font.pixelSize: 15; font.weight: Font.DemiBold; color: Theme.ink }
                            Label { width: parent.width; text: modelData.subtitle; wrapMode: Text.WordWrap; maximumLineCount: 2; elide: Text.ElideRight; font.family: Theme.font; font.pixelSize: 12; color: Theme.muted }
                        }
                        MouseArea { anchors.fill: parent; onClicked: toast.show("This area is on its way.") }
                    }
                }
            }
            SectionHeader { text: "Settings"; visible: vm.settingsEntries.length > 0 }
            Card {
                visible: vm.settingsEntries.length > 0
                width: column.width
                Column {
                    width: parent.width
                    Repeater {
                        model: vm.settingsEntries
                        delegate: Item {
                            required property var modelData
                            width: parent.width
                            height: 58
                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 12
                                Icon { anchors.verticalCenter: parent.verticalCenter; name: modelData.icon; color: Theme.muted }
                                Column {
                                    Label { text: modelData.title; font.family: Theme.font; font.pixelSize: 15; color: Theme.ink }
                                    Label { text: modelData.subtitle; font.family: Theme.font; font.pixelSize: 12; color: Theme.muted }
                                }
                            }
                            Icon { anchors { right: parent.right; verticalCenter: parent.verticalCenter } name: "chevron_right"; color: Theme.muted }
                            MouseArea { anchors.fill: parent; onClicked: toast.show("This area is on its way.") }
                        }
                    }
                }
            }

            SectionHeader { text: "Appearance" }
            Segmented {
                width: column.width
                options: [{ value: "light", label: "Light" }, { value: "dark", label: "Dark" }, { value: "system", label: "Auto" }]
                value: App.themeMode
                onPicked: v => App.themeMode = v
            }

            SectionHeader { text: "Sync" }
            Card {
                width: column.width
                Row {
                    width: parent.width
                    spacing: 12
                    IconTile { icon: vm.syncIcon; tint: vm.syncAttention ? Theme.red : Theme.teal; size: 42 }
                    Column {
                        width: parent.width - 42 - 12 - 36
                        anchors.verticalCenter: parent.verticalCenter
                        Label { text: vm.syncTitle; font.family: Theme.font; font.pixelSize: 15; font.weight: Font.DemiBold; color: Theme.ink }
                        Label { width: parent.width; wrapMode: Text.WordWrap; text: vm.syncSubtitle; font.family: Theme.font; font.pixelSize: 12; color: Theme.muted }
                    }
                    Item {
                        width: 24; height: 24
                        anchors.verticalCenter: parent.verticalCenter
                        BusyIndicator { anchors.fill: parent; running: vm.syncing; visible: vm.syncing }
                        Icon { anchors.centerIn: parent; visible: !vm.syncing; name: "chevron_right"; color: Theme.muted }
                    }
                }
                MouseArea { anchors.fill: parent; onClicked: syncSheet.open() }
            }

            SectionHeader { text: "Account" }
            Card {
                width: column.width
                Column {
                    width: parent.width
                    spacing: 4
                    Repeater {
                        model: [
                            { icon: "tour", title: "Show the app tour", danger: false, action: "tour" },
                            { icon: "key", title: "Change password", danger: false, action: "password" },
                            { icon: "logout", title: "Sign out", danger: true, action: "signout" }
                        ]
                        delegate: Item {
                            required property var modelData
                            width: parent.width
                            height: 48
                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 12
                                Icon { name: modelData.icon; color: modelData.danger ? Theme.red : Theme.muted }
                                Label { text: modelData.title; font.family: Theme.font; font.pixelSize: 15; color: modelData.danger ? Theme.red : Theme.ink }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: modelData.action === "password" ? passwordSheet.open()
                                         : modelData.action === "tour" ? vm.showTour() : vm.signOut()
                            }
                        }
                    }
                }
            }
        }
    }

    BottomSheet {
        id: syncSheet
        Column {
            width: parent.width
            spacing: 12
            Label { text: "Sync"; font.family: Theme.font; font.pixelSize: 20; font.weight: Font.DemiBold; color: Theme.ink }
            Label {
                width: parent.width; wrapMode: Text.WordWrap
                text: "Without a connection the app shows what it last loaded, and saves new sales, payments and other changes on this phone. They are sent in order when you are back online - each one once, even if the connection drops mid-way."
                font.family: Theme.font; font.pixelSize: 13; color: Theme.muted
            }
            Label { text: vm.syncedText; font.family: Theme.font; font.pixelSize: 12; color: Theme.muted }
            Row {
                visible: vm.queue.length === 0
                spacing: 10
                Icon { name: "check_circle"; color: Theme.green }
                Label { text: "Nothing waiting"; font.family: Theme.font; font.pixelSize: 14; color: Theme.ink }
            }
            Repeater {
                model: vm.queue
                delegate: Row {
                    required property var modelData
                    width: parent.width
                    spacing: 10
                    Icon { name: modelData.refused ? "error" : "schedule"; color: modelData.refused ? Theme.red : Theme.muted }
                    Column {
                        width: parent.width - 80
                        Label { text: modelData.title; font.family: Theme.font; font.pixelSize: 14; font.weight: Font.Medium; color: Theme.ink }
                        Label { width: parent.width; wrapMode: Text.WordWrap; text: modelData.subtitle; font.family: Theme.font; font.pixelSize: 12; color: modelData.refused ? Theme.red : Theme.muted }
                    }
                    ToolButton {
                        visible: modelData.refused
                        ToolTip.text: "Discard"
                        ToolTip.visible: hovered
                        contentItem: Icon { name: "delete"; color: Theme.red }
                        onClicked: vm.discard(modelData.key)
                    }
                }
            }
            PrimaryButton {
                width: parent.width
                text: vm.syncing ? "Syncing..." : "Sync now"
                enabled: !vm.syncing
                onClicked: vm.syncNow()
            }
        }
    }

    BottomSheet {
        id: passwordSheet
        onClosed: { current.text = ""; next.text = ""; confirm.text = "" }
        Column {
            width: parent.width
            spacing: 12
            Label { text: "Change password"; font.family: Theme.font; font.pixelSize: 20; font.weight: Font.DemiBold; color: Theme.ink }
            TextInput { id: current; width: parent.width; label: "Current password"; secret: true }
            TextInput { id: next; width: parent.width; label: "New password"; secret: true }
            TextInput { id: confirm; width: parent.width; label: "Confirm new password"; secret: true }
            PrimaryButton { width: parent.width; text: "Update password"; busy: vm.passwordBusy; onClicked: vm.changePassword(current.text, next.text, confirm.text) }
        }
    }

    Toast { id: toast }
}
