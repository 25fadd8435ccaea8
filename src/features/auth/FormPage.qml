import QtQuick
import QtQuick.Controls
import Orvanta

// The frame of the sign-in forms: centred on the backdrop, scrollable, at most `maxWidth` wide.
Page {
    id: page
    property real maxWidth: 460
    property bool showBack: true
    default property alias content: column.data
    readonly property StackView stack: StackView.view
    background: AppBackdrop { id: backdrop }
    header: ToolBar {
        visible: page.showBack && page.stack && page.stack.depth > 1
        background: null
        Row {
            spacing: 4
            ToolButton {
                contentItem: Icon { name: "arrow_back"; color: Theme.ink }
                onClicked: page.stack.pop()
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: page.title
                font.family: Theme.font; font.pixelSize: 18; font.weight: Font.DemiBold
                color: Theme.ink
            }
        }
    }
    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 40)
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: Math.min(page.maxWidth, page.width - 40)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(20, (parent.height - implicitHeight) / 2)
            spacing: 16
        }
    }
    readonly property Item backdropItem: backdrop
}
