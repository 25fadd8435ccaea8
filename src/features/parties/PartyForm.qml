import QtQuick
import QtQuick.Controls
import Orvanta

// Creates or changes a customer or supplier.
PageScaffold {
    id: page
    property var party
    property string openerType: "customer"
    title: vm.title
    PartyFormViewModel {
        id: vm
        party: page.party
        openerType: page.openerType
        onToast: text => toast.show(text)
        onClosed: saved => page.close(saved)
    }
    Segmented {
        width: parent.width
        options: [{ value: "customer", label: "Customer" }, { value: "supplier", label: "Supplier" }, { value: "both", label: "Both" }]
        value: vm.type
        onPicked: v => vm.type = v
    }
    TextInput {
        width: parent.width; label: "Name"; text: vm.name
        inputHints: Qt.ImhNoPredictiveText
        onTextChanged: vm.name = text
        Component.onCompleted: if (vm.isNew) field.forceActiveFocus()
    }
    TextInput { width: parent.width; label: "Phone"; icon: "phone"; text: vm.phone; inputHints: Qt.ImhDialableCharactersOnly; onTextChanged: vm.phone = text }
    TextInput { width: parent.width; label: "Email"; icon: "mail"; text: vm.email; inputHints: Qt.ImhEmailCharactersOnly; onTextChanged: vm.email = text }
    TextInput { width: parent.width; label: "Town / city"; text: vm.city; onTextChanged: vm.city = text }
    TextInput { width: parent.width; label: "Address"; text: vm.address; onTextChanged: vm.address = text }
    Column {
        width: parent.width
        spacing: 6
        Label { text: "Notes"; font.family: Theme.font; font.pixelSize: 13; font.weight: Font.Medium; color: Theme.muted }
        TextArea {
            width: parent.width
            height: 96
            wrapMode: TextEdit.Wrap
            text: vm.notes
            onTextChanged: vm.notes = text
            font.family: Theme.font; font.pixelSize: 15; color: Theme.ink
            background: Rectangle {
                radius: Theme.fieldRadius
                color: Theme.dark ? "#1A12333D" : "#CCFFFFFF"
                border.width: parent.activeFocus ? 2 : 1
                border.color: parent.activeFocus ? Theme.primary : Theme.outlineVariant
            }
        }
    }
    footer: SaveBar {
        text: "Save"
        busy: vm.busy
        onPressed: vm.save()
    }
    Toast { id: toast }
}
