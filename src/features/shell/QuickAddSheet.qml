import QtQuick
import QtQuick.Controls
import Orvanta

// The quick-add menu: the forms the user's role may open, three to a row.
Popup {
    id: sheet
    signal sell()
    parent: Overlay.overlay
    modal: true
    width: parent ? parent.width : 0
    height: Math.min(implicitHeight, parent ? parent.height * 0.8 : 0)
    y: parent ? parent.height - height : 0
    padding: 20
    background: Rectangle { color: Theme.surface; radius: Theme.sheetRadius; Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: parent.radius; color: parent.color } }
    contentItem: Column {
        spacing: 16
        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 40; height: 4; radius: 2; color: Theme.outlineVariant }
        Grid {
            visible: App.quickAdd.length > 0
            columns: 3
            spacing: 12
            width: parent.width
            Repeater {
                model: App.quickAdd
                delegate: Rectangle {
                    required property var modelData
                    width: (sheet.width - 40 - 24) / 3
                    height: width / 0.95
                    radius: 20
                    color: Theme.surfaceLow
                    Column {
                        anchors.centerIn: parent
                        spacing: 8
                        IconTile { anchors.horizontalCenter: parent.horizontalCenter; icon: modelData.icon; tint: modelData.color; size: 48 }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.label
                            font.family: Theme.font; font.pixelSize: 13; font.weight: Font.Medium
                            color: Theme.ink
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: { sheet.close(); if (modelData.action === "sell") sheet.sell() }
                    }
                }
            }
        }
        EmptyView {
            visible: App.quickAdd.length === 0
            width: parent.width
            icon: "lock"
            title: "Nothing to add for your role"
        }
    }
}
