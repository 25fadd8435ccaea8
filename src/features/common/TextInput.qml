import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvanta

// An outlined text field with its label above, corner radius 18.
Column {
    id: root
    property alias text: field.text
    property alias placeholder: field.placeholderText
    property string label
    property string icon            // optional, in front of the text
    property bool secret: false
    property bool roomAtEnd: secret     // leaves space for a button at the field's end
    property alias field: field
    property int inputHints: Qt.ImhNone
    signal accepted()
    spacing: 6
    Label {
        text: root.label
        visible: text.length > 0
        font.family: Theme.font
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Theme.muted
    }
    TextField {
        id: field
        width: root.width
        font.family: Theme.font
        font.pixelSize: 15
        color: Theme.ink
        inputMethodHints: root.inputHints
        echoMode: root.secret && !eye.checked ? TextInput.Password : TextInput.Normal
        rightPadding: root.roomAtEnd ? 44 : 14
        leftPadding: root.icon.length > 0 ? 44 : 14
        background: Rectangle {
            implicitHeight: 52
            radius: Theme.fieldRadius
            color: Theme.dark ? "#1A12333D" : "#CCFFFFFF"
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Theme.primary : Theme.outlineVariant
        }
        onAccepted: root.accepted()
        Icon {
            visible: root.icon.length > 0
            name: root.icon
            size: 20
            color: Theme.muted
            x: 14
            anchors.verticalCenter: parent.verticalCenter
        }
        ToolButton {
            id: eye
            visible: root.secret
            checkable: true
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            contentItem: Icon { name: eye.checked ? "visibility_off" : "visibility"; size: 20; color: Theme.muted }
        }
    }
}
