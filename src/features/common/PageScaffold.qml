import QtQuick
import QtQuick.Controls
import Orvanta

// The frame of a page: a thin or 56-high top bar (back arrow or close control when the page can
// be left, toolbar actions at the right), the small subtitle over the large title, then the body,
// always scrollable so pulling down refreshes even a short page.
HostedPage {
    id: page
    property string subtitle
    property real barSpace: 24              // room left under the body (the shell's bar, a save bar)
    property bool refreshable: false
    property bool refreshing: false
    property real maxBodyWidth: 760
    property alias actions: actionRow.data
    property alias flickable: scroller
    default property alias body: column.data
    signal refresh()

    header: Item {
        implicitHeight: page.closable || actionRow.children.length > 0 ? 56 : 8
        ToolButton {
            visible: page.closable
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            contentItem: Icon { name: page.fullscreen ? "close" : "arrow_back"; color: Theme.ink }
            onClicked: page.close(undefined)
        }
        Row {
            id: actionRow
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 4
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true // nothing slides under a save bar
        contentHeight: Math.max(column.implicitHeight + 12 + page.barSpace, height + 1)
        boundsBehavior: page.refreshable ? Flickable.DragOverBounds : Flickable.StopAtBounds
        onDragEnded: if (page.refreshable && contentY < -72 && !page.refreshing) page.refresh()
        BusyIndicator {
            visible: page.refreshing || (page.refreshable && scroller.contentY < -24)
            running: visible
            width: 32; height: 32
            anchors.horizontalCenter: parent.horizontalCenter
            y: -scroller.contentY - 40
        }
        Column {
            id: column
            x: Math.max(20, (page.width - page.maxBodyWidth) / 2)
            width: Math.min(page.width - 40, page.maxBodyWidth)
            spacing: 12
            Column {
                width: parent.width
                bottomPadding: 4
                Label {
                    visible: page.subtitle.length > 0
                    text: page.subtitle
                    font.family: Theme.font; font.pixelSize: 13; color: Theme.muted
                }
                Label {
                    width: parent.width
                    elide: Text.ElideRight
                    text: page.title
                    font.family: Theme.font; font.pixelSize: 28; font.weight: Font.DemiBold; color: Theme.ink
                }
            }
        }
        ScrollIndicator.vertical: ScrollIndicator {}
    }
}
