import QtQuick
import QtQuick.Controls
import Orvanta

// Loading, error or the content: a spinner while nothing is there yet, the described error with
// "Try again", else the content. A value already shown stays while it reloads (the view-model
// reports loading only while there is no value).
Item {
    id: root
    property bool loading
    property string error
    property bool retryable: true
    default property alias content: holder.data
    signal retry()
    readonly property bool ready: !loading && error.length === 0
    implicitHeight: loading ? 96 : error.length > 0 ? failed.implicitHeight + 24 : holder.childrenRect.height

    BusyIndicator {
        visible: root.loading
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
    }
    Column {
        id: failed
        visible: !root.loading && root.error.length > 0
        width: Math.min(root.width, 420)
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        spacing: 12
        EmptyView { width: parent.width; icon: "cloud_off"; title: root.error }
        Button {
            visible: root.retryable
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            icon.width: 0
            contentItem: Row {
                spacing: 6
                Icon { name: "refresh"; size: 18; color: Theme.primary; anchors.verticalCenter: parent.verticalCenter }
                Label { text: "Try again"; color: Theme.primary; font.family: Theme.font; font.weight: Font.Medium; anchors.verticalCenter: parent.verticalCenter }
            }
            background: Rectangle { radius: height / 2; color: "transparent"; border.color: Theme.outlineVariant; implicitHeight: 40; implicitWidth: 120 }
            onClicked: root.retry()
        }
    }
    Item {
        id: holder
        visible: root.ready
        width: root.width
        height: childrenRect.height
    }
}
